// Between the settings store and the main window: what the store holds is put on the
// window's controls while the window is created (the values in their fixed order, then the
// remembered files), and taken from them when the program closes.
//
// The explorer's values go through TExplorerSettings, which has the explorer panel's names
// for them (tree height and folder, column widths and checks, filter list and text).
#pragma once

#include <QFont>

#include "app/explorer/ExplorerPanel.h"
#include "app/Settings.h"

class TFormMain;
class TFormSplash;

// Whatever holds the explorer's values in the main window.
using TExplorerSettings = TExplorerPanel;

// Reads the store and applies every value but the remembered files: geometry, explorer
// sizes and folder, check marks, column widths, time stamp, font, view toggles, filters,
// the highlighting flag. Returns what was read.
TSettingsValues RestoreSettings(TFormMain& form, const TSettings& store,
                                TExplorerSettings& explorer);

// Reopens the remembered files and the remembered active tab, when restoring is checked
// and there are any; the splash says so meanwhile. Missing files are skipped; one that
// cannot be read is reported and the others still open.
void RestoreLastOpened(TFormMain& form, const TSettingsValues& stored, TFormSplash* splash);

// Sizes the screen and the font system can show, whatever the store held: the window
// within `screenArea`, fonts of 1 to 400 points, an explorer panel and a folder tree that
// leave the editor and the file list room to be used, columns no wider than the screen.
// Positions and what is already within bounds stay as they are.
TSettingsValues ClampedSettings(TSettingsValues stored, const QRect& screenArea);

// The window's state as the store keeps it.
TSettingsValues CurrentSettings(const TFormMain& form, const TExplorerSettings& explorer);

// Shows the store's problem, if there is one not yet shown.
void ReportSettingsProblem(TFormMain& form, TSettings& store);

// The point size a font has on the screen: its own, or its pixel size at the screen's
// logical resolution (12 pixels are 9 points at 96 dots per inch).
int PointSizeOf(const QFont& font);
