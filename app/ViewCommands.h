// The view, run and print commands' pieces that stand apart from the main window: which
// control Refresh and Select All act on, opening the document with its associated program,
// Execute Command, and handing an editor to the printing component.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QAbstractItemView;
class QWidget;
class TEditorControl;
class TEditorPrint;

// ---- The focused control

// The editor that holds the keyboard focus (`focus` or one of its parents), or none.
TEditorControl* FocusedEditor(QWidget* focus);
// The explorer's folder tree or file list when it holds the focus, or none.
QAbstractItemView* FocusedExplorerView(QWidget* focus, const QWidget* explorerPanel);
// The explorer's file list (the view whose rows can be selected together) when it holds the
// focus, or none.
QAbstractItemView* FocusedFileList(QWidget* focus, const QWidget* explorerPanel);

// ---- Running

// Asks the shell to open `path` with its associated program; an empty path (a document
// never saved) opens nothing. Returns the hint-line text when nothing could be started.
std::optional<QString> OpenWithAssociatedProgram(const QString& path);

// Starts `program` with `arguments` as a process of its own, without a shell; false when
// it could not be started.
using TProcessStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
// Replaces how processes are started (tests record them instead); none goes back to
// QProcess::startDetached.
void SetProcessStarter(TProcessStarter starter);

// Asks for a command line, puts the document's path in for its first "%f" and starts it.
// An empty answer does nothing. A program that cannot be started is told in the returned
// text ("Cannot run \"NAME\": No such file or directory."), for the hint line: no box
// stands between the user and a corrected command.
std::optional<QString> AskExecuteCommand(QWidget* parent, const QString& documentPath);

// ---- Printing

// Gives the printing component the editor's lines, highlighter, font, tab width and
// selection, the title that names the job, and the editor's font for the text and for the
// header and footer.
void PreparePrint(TEditorPrint& print, const TEditorControl& editor, const QString& title);
