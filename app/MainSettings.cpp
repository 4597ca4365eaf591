// The settings glue of the main window. Defaults for reading come from the window as it is
// before reading (its bounds, its check marks, the font dialog's font), so a value that is
// missing leaves that part of the window as it was built.
#include "app/MainSettings.h"

#include <QAction>
#include <QDataStream>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <algorithm>
#include <cmath>

#include "app/FormMain.h"
#include "app/FormSplash.h"
#include "app/TabSheet.h"

namespace {

constexpr int kCharsetMax = 255;
constexpr int kFontPointsMin = 1;
constexpr int kFontPointsMax = 400;
// What the panels beside a remembered size keep at least: the editor its width, the file
// list and filter strip their height, the window the room for its menu and a few lines.
constexpr int kEditorWidthMin = 120;
constexpr int kFileListHeightMin = 180;  // counted from the window: menu, toolbar, status bar
constexpr int kWindowWidthMin = 200;
constexpr int kWindowHeightMin = 150;
constexpr int kFilenameWidthMin = 16;

// The check marks the store keeps, with the field each one goes to.
std::vector<std::pair<QAction*, bool TSettingsValues::*>> CheckItems(const TFormMain& form) {
  return {
      {form.MenuOptionsLastOpened, &TSettingsValues::restoreLastOpened},
      {form.MenuOptionsAutoIndent, &TSettingsValues::autoIndent},
      {form.MenuOptionsDragDropEditing, &TSettingsValues::dragDropEditing},
      {form.MenuOptionsKeepCaretX, &TSettingsValues::keepCaretX},
      {form.MenuOptionsScrollPastEOF, &TSettingsValues::scrollPastEof},
      {form.MenuOptionsScrollPastEOL, &TSettingsValues::scrollPastEol},
      {form.MenuOptionsShowScrollHint, &TSettingsValues::showScrollHint},
      {form.MenuOptionsShowSpecialChars, &TSettingsValues::showSpecialChars},
      {form.MenuOptionsRightMouseMovesCursor, &TSettingsValues::rightMouseMovesCursor},
      {form.MenuViewToolbar, &TSettingsValues::showToolbar},
      {form.MenuViewExplorer, &TSettingsValues::showExplorer},
      {form.MenuViewStatusBar, &TSettingsValues::showStatusBar},
      {form.MenuOptionsMatch, &TSettingsValues::matchDialogs},
      {form.MenuViewWordWrap, &TSettingsValues::wordWrap},
  };
}

// A window placed where no screen shows any of it (a monitor that is gone) could never be
// reached; it keeps the place the window system gives it instead.
bool OnSomeScreen(const QRect& bounds) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.isEmpty()) return true;
  return std::any_of(screens.cbegin(), screens.cend(), [&bounds](const QScreen* screen) {
    return screen->availableGeometry().intersects(bounds);
  });
}

// The available area of the screen the stored bounds are on, else of the main screen.
QRect ScreenAreaFor(const QRect& bounds) {
  const QScreen* screen = QGuiApplication::screenAt(bounds.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

void RestoreGeometry(TFormMain& form, const TSettingsValues& stored) {
  const QRect& bounds = stored.windowBounds;
  if (bounds.topLeft() != form.pos() && OnSomeScreen(bounds)) form.move(bounds.topLeft());
  if (bounds.width() > 0 && bounds.height() > 0) form.resize(bounds.size());
  if (stored.windowMaximized) form.setWindowState(form.windowState() | Qt::WindowMaximized);
}

void RestoreExplorerWidth(TFormMain& form, int stored) {
  // A panel of no width could never be dragged back out.
  const int width = std::max(stored, 1);
  // The splitter is not laid out yet: the window's width stands for its own.
  const int total = std::max(form.width(), width + 1);
  form.Splitter1->setSizes({width, total - width});
}

// The explorer panel's width, also while it is hidden: the splitter then reports 0 for it
// but keeps the width it gives the panel back when shown, which its saved state holds.
int ExplorerWidth(const TFormMain& form) {
  const QSplitter& splitter = *form.Splitter1;
  const int index = splitter.indexOf(form.ExplorerPanel);
  if (!form.ExplorerPanel->isHidden() && index >= 0) return splitter.sizes().value(index);
  QByteArray state = splitter.saveState();
  QDataStream stream(&state, QIODevice::ReadOnly);
  qint32 marker = 0;
  qint32 version = 0;
  QList<int> sizes;
  stream >> marker >> version >> sizes;
  if (stream.status() == QDataStream::Ok && index >= 0 && index < sizes.size() && sizes[index] > 0)
    return sizes[index];
  return form.ExplorerPanel->width();
}

void RestoreFont(TFormMain& form, const TSettingsValues& stored, int defaultSize) {
  const QFont& current = form.DlgFont.font;
  const int size = stored.fontSize > 0 ? stored.fontSize : defaultSize;
  // A font given in pixels stays so while the stored size is the one it has on this screen.
  QFont font = current;
  if (stored.fontName != current.family() || size != PointSizeOf(current)) {
    font = QFont(stored.fontName);
    font.setPointSize(size);
  }
  form.DlgFont.font = font;
  form.DlgFont.charset =
      stored.fontCharset >= 0 && stored.fontCharset <= kCharsetMax ? stored.fontCharset : 0;
}

}  // namespace

int PointSizeOf(const QFont& font) {
  if (font.pointSize() > 0) return font.pointSize();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  const int pixels = font.pixelSize() > 0 ? font.pixelSize() : 12;
  return std::max(1, int(std::lround(pixels * 72.0 / dpi)));
}

TSettingsValues ClampedSettings(TSettingsValues v, const QRect& screenArea) {
  QRect& bounds = v.windowBounds;
  if (screenArea.isValid()) {
    if (bounds.width() > screenArea.width()) bounds.setWidth(std::max(screenArea.width(), 1));
    if (bounds.height() > screenArea.height()) bounds.setHeight(std::max(screenArea.height(), 1));
    for (auto& column : v.filesColumnWidths) column = std::min(column, screenArea.width());
  }
  if (bounds.width() > 0) bounds.setWidth(std::max(bounds.width(), kWindowWidthMin));
  if (bounds.height() > 0) bounds.setHeight(std::max(bounds.height(), kWindowHeightMin));
  if (screenArea.isValid()) {
    bounds.setWidth(std::min(bounds.width(), screenArea.width()));
    bounds.setHeight(std::min(bounds.height(), screenArea.height()));
    // Partly on the screen: moved in, so that the menu and the toolbar can be reached.
    if (bounds.width() > 0 && bounds.height() > 0 && bounds.intersects(screenArea)) {
      if (bounds.right() > screenArea.right()) bounds.moveRight(screenArea.right());
      if (bounds.bottom() > screenArea.bottom()) bounds.moveBottom(screenArea.bottom());
      if (bounds.left() < screenArea.left()) bounds.moveLeft(screenArea.left());
      if (bounds.top() < screenArea.top()) bounds.moveTop(screenArea.top());
    }
  }
  // Sizes of a window that keeps its built size are measured against that size.
  const int windowWidth = bounds.width() > 0 ? bounds.width() : 632;
  const int windowHeight = bounds.height() > 0 ? bounds.height() : 488;

  if (v.fontSize > 0) v.fontSize = std::clamp(v.fontSize, kFontPointsMin, kFontPointsMax);
  v.explorerWidth = std::min(v.explorerWidth, std::max(windowWidth - kEditorWidthMin, 1));
  v.treeHeight = std::clamp(v.treeHeight, 1, std::max(windowHeight - kFileListHeightMin, 1));
  for (auto& column : v.filesColumnWidths) column = std::max(column, 0);
  v.filesColumnWidths[0] = std::max(v.filesColumnWidths[0], kFilenameWidthMin);
  return v;
}

TSettingsValues CurrentSettings(const TFormMain& form, const TExplorerSettings& explorer) {
  TSettingsValues v;
  v.windowBounds = QRect(form.pos(), form.size());
  v.windowMaximized = form.isMaximized();

  v.explorerWidth = ExplorerWidth(form);
  v.treeHeight = explorer.TreeHeight();
  v.treeFolder = explorer.TreeFolder();

  for (const auto& [item, field] : CheckItems(form)) v.*field = item->isChecked();

  for (int i = 0; i < int(v.filesColumnWidths.size()); ++i)
    v.filesColumnWidths[size_t(i)] = explorer.ColumnWidth(i);

  v.timestamp = form.TimestampFormat;
  v.fontName = form.DlgFont.font.family();
  v.fontSize = PointSizeOf(form.DlgFont.font);
  v.fontCharset = form.DlgFont.charset;

  v.highlighter = !form.MenuViewHighlightingDisable->isChecked();
  v.modernSyntax = form.MenuViewHighlightingModern->isChecked();
  for (const QAction* item : form.MenuViewHighlightingDialects)
    if (item->isChecked()) v.sqlDialect = item->data().toString();
  v.colourScheme = form.ColourSchemeChoice();

  v.filterEntries = explorer.FilterEntries();
  v.filterActive = explorer.FilterText();

  for (int i = 0; i < form.DocumentCount(); ++i) v.openFiles << form.Document(i)->Hint();
  if (const TTabSheet* current = form.CurrentDocument()) v.activePage = current->Hint();
  return v;
}

TSettingsValues RestoreSettings(TFormMain& form, const TSettings& store,
                                TExplorerSettings& explorer) {
  TSettingsValues defaults = CurrentSettings(form, explorer);
  // Sizes as the panel is built: nothing is laid out yet to tell them.
  const TSettingsValues built;
  defaults.explorerWidth = built.explorerWidth;
  defaults.treeHeight = built.treeHeight;
  defaults.filesColumnWidths = built.filesColumnWidths;
  const TSettingsValues read = store.Read(defaults);
  const TSettingsValues stored = ClampedSettings(read, ScreenAreaFor(read.windowBounds));

  RestoreGeometry(form, stored);

  RestoreExplorerWidth(form, stored.explorerWidth);
  explorer.SetTreeHeight(stored.treeHeight);
  explorer.SetTreeFolder(stored.treeFolder);

  for (const auto& [item, field] : CheckItems(form)) item->setChecked(stored.*field);

  for (int i = 0; i < int(stored.filesColumnWidths.size()); ++i)
    explorer.SetColumnWidth(i, stored.filesColumnWidths[size_t(i)]);
  explorer.UpdateColumnChecks();

  form.TimestampFormat = stored.timestamp;
  RestoreFont(form, stored, defaults.fontSize);

  for (const QString& entry : stored.filterEntries) explorer.AddFilterEntry(entry);
  explorer.SetFilterText(stored.filterActive);

  if (!stored.highlighter) form.MenuViewHighlightingDisable->setChecked(true);
  form.ApplySyntaxChoice(stored.modernSyntax, stored.sqlDialect);
  form.ApplyWordWrap();
  form.ApplyColourSchemeChoice(stored.colourScheme);
  return stored;
}

void RestoreLastOpened(TFormMain& form, const TSettingsValues& stored, TFormSplash* splash) {
  if (!form.MenuOptionsLastOpened->isChecked() || stored.openFiles.isEmpty()) return;
  if (splash) splash->SetStatus(QStringLiteral("Loading Last Opened..."));
  const qsizetype last = stored.openFiles.size() - 1;
  for (qsizetype i = 0; i <= last; ++i) {
    const QString& path = stored.openFiles[i];
    if (path.isEmpty() || !QFileInfo(path).isFile()) continue;
    form.RunCommand([&form, &path, refresh = i == last] { form.OpenDocument(path, refresh); });
  }
  form.ActivateDocument(stored.activePage);
}

void ReportSettingsProblem(TFormMain& form, TSettings& store) {
  if (const std::optional<QString> problem = store.TakeProblem())
    UserInterface().MessageBox(&form, TMsgKind::mtWarning, *problem, mbOK);
}
