// Documents in tabs: opening, activating, New and Open, moving between tabs, the Window
// menu, the page-change refresh and the status panels.
//
// The page control's change event is the user's: it runs the page-change refresh. Tab
// changes the program makes itself (opening, closing, activating) go through SelectTab and
// DestroyTab, which keep that event quiet, and each command refreshes once at its end.
#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMenu>
#include <QSettings>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <memory>
#include <string_view>
#include <vector>

#include "app/BusyCursor.h"
#include "app/ColourSchemes.h"
#include "app/DocumentRules.h"
#include "app/EditOptions.h"
#include "app/FormMain.h"
#include "app/FrozenDrawing.h"
#include "app/Highlighters.h"
#include "app/LocaleFormats.h"
#include "app/NumberGrouping.h"
#include "app/PathShortening.h"
#include "app/Settings.h"
#include "app/StatusBar.h"
#include "app/TabSheet.h"
#include "app/session/FileState.h"
#include "app/session/Session.h"
#include "platform/editor/EditorControl.h"
#include "platform/editor/SafeSave.h"
#include "platform/editor/TextBuffer.h"

namespace {

// Documents live as sheets in the page control, and a sheet's Hint, its full path or empty for an
// untitled one, is the identity that lookups, the Window menu and the title all read. Opening
// first looks for a tab that already holds the file; otherwise it fills a new sheet outside the
// page control, adds it, selects it and tells the session. The refresh then pushes the menu's
// checked options, the zoomed fonts and the highlighter into the current editor alone, so other
// editors catch up when they are next shown. Code that switches or opens tabs without a refresh
// leaves the title, menu and panels stale until PageChange runs. Window menu items match tabs by
// index.
constexpr int kWindowMenuPathWidth = 300;

// Paths are kept absolute, clean and in the platform's own separators, so that one file
// has one identity whichever way it was named.
QString NormalPath(const QString& path) {
  // An empty path stands for an untitled document and has to stay empty, because ActivateDocument
  // and OpenDocument test for it.
  if (path.isEmpty()) return path;
  // "." and ".." are resolved in the text alone: "/a/b/../c.txt" becomes "/a/c.txt". Links are not
  // followed here; ActivateDocument's second pass deals with them.
  return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

}  // namespace

QString FolderOf(const QString& file) {
  QString folder = QFileInfo(file).absolutePath();
  // absolutePath ends in a slash only at a root, so the test keeps "/" from becoming "//", while
  // "/a/b.txt" gives "/a/". It runs before the separators turn native because Qt's own paths use
  // "/".
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return QDir::toNativeSeparators(folder);
}

namespace {

// "&" in a caption would mark an access letter.
QString LiteralCaption(QString text) {
  // "R&D.txt" becomes "R&&D.txt", which a tab or menu shows as "R&D.txt". Only captions go through
  // here; the stored path keeps its single "&".
  return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A font the editor can use: the family asked for, or the system's fixed font at the same
// size where that family is missing.
QFont Available(const QFont& wanted) {
  if (QFontDatabase::hasFamily(wanted.family())) return wanted;
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // A QFont is sized in pixels or in points and reports -1 for the other, so whichever is set gets
  // copied. Only the size carries over to the substitute, not weight or slant.
  if (wanted.pixelSize() > 0)
    fixed.setPixelSize(wanted.pixelSize());
  else if (wanted.pointSizeF() > 0)
    fixed.setPointSizeF(wanted.pointSizeF());
  return fixed;
}

}  // namespace

int TFormMain::DocumentCount() const {
  return Page->count();
}

// Null for an index outside the tabs, since widget() returns null there and the cast passes it on.
TTabSheet* TFormMain::Document(int index) const {
  return qobject_cast<TTabSheet*>(Page->widget(index));
}

TTabSheet* TFormMain::CurrentDocument() const {
  return qobject_cast<TTabSheet*>(Page->currentWidget());
}

TEditorControl* TFormMain::CurrentEditor() const {
  const TTabSheet* sheet = CurrentDocument();
  return sheet ? sheet->Editor() : nullptr;
}

void TFormMain::SelectTab(int index) {
  // Only the page control's own signals are blocked. Its inner tab bar still signals, which is
  // what makes the page control show the chosen sheet.
  const QSignalBlocker quiet(Page);
  Page->setCurrentIndex(index);
}

void TFormMain::DestroyTab(int index) {
  TTabSheet* sheet = Document(index);
  // The session hears of the closing while the sheet is still alive and still in its tab.
  if (m_session && sheet) m_session->DocumentClosing(*sheet);
  {
    const QSignalBlocker quiet(Page);
    // removeTab takes the page out without deleting it, so the sheet is deleted separately below.
    // Another tab may become current here without any refresh; the caller has to see to that.
    Page->removeTab(index);
  }
  delete sheet;
}

bool TFormMain::ActivateDocument(const QString& path) {
  if (path.isEmpty()) return false;
  const std::string wanted = path.toStdString();
  const bool foldCase = FileNamesIgnoreCase();
  // All tabs are compared by name before any is compared on disk, so a tab opened under exactly
  // this name wins over one that reaches the same file through a link.
  for (int i = 0; i < DocumentCount(); ++i) {
    if (SameDocumentPath(Document(i)->Hint().toStdString(), wanted, foldCase)) {
      SelectTab(i);
      return true;
    }
  }
  // The same file under another name: a symbolic link, a hard link, "..".
  for (int i = 0; i < DocumentCount(); ++i) {
    if (SameFileOnDisk(Document(i)->Hint(), path)) {
      SelectTab(i);
      return true;
    }
  }
  return false;
}

void TFormMain::SetDocumentName(TTabSheet& sheet, const QString& path) {
  sheet.SetHint(path);
  sheet.SetCaption(path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path).fileName());
  // OpenDocument names a sheet before adding it, when indexOf gives -1; the tab then gets its text
  // from addTab instead.
  const int index = Page->indexOf(&sheet);
  if (index >= 0) Page->setTabText(index, LiteralCaption(sheet.Caption()));
}

TTabSheet* TFormMain::CreateDocument() {
  // The sheet has no parent yet, so the caller owns it until the page control takes it over.
  auto* sheet = new TTabSheet();
  ConfigureEditor(*sheet->Editor());
  return sheet;
}

void TFormMain::ConfigureEditor(TEditorControl& editor) {
  editor.SetColor(Qt::white);
  editor.SetBookmarkKeys(false);
  editor.SetBookmarkGlyphs(false);
  editor.SetEditorFont(EditorFont());
  editor.SetFontCharset(DlgFont.charset);
  editor.SetFontColor(Qt::black);
  // This is a copy: nothing changes in the editor until SetGutter hands the whole record back.
  TEditorGutter gutter = editor.Gutter();
  gutter.autoSize = true;
  gutter.digitCount = 3;
  gutter.leftOffset = 4;
  gutter.rightOffset = 5;
  gutter.showLineNumbers = true;
  gutter.color = QColor(234, 234, 234);
  gutter.font = GutterFont();
  gutter.fontColor = Qt::black;
  editor.SetGutter(gutter);
  editor.SetRightEdge(0);
  editor.SetSelectedColor(QColor(80, 86, 165), Qt::white);
  editor.SetTabWidth(4);
  editor.SetWantTabs(true);
  // Comes after the fixed tab settings above, so that the user's editing options have the last
  // word.
  if (m_editOptions) m_editOptions->ApplyTo(editor);
  editor.SetPopupMenu(PopupEditor);
  // Starting options only; the first PageChange sets those checked in the menu.
  editor.SetOptions(eoAutoIndent | eoDragDropEditing | eoAutoSizeMaxLeftChar);
  // Applied after the fixed colours above so that the scheme in force can override them.
  m_colourSchemes->ApplyTo(editor);
  // The signal does not say which editor sent it, and EditorStatusChange reads the current
  // document, so the panels describe the current one whichever editor changed.
  connect(&editor, &TEditorControl::StatusChange, this,
          [this] { RunCommand([this] { EditorStatusChange(); }); });
  connect(&editor, &TEditorControl::ZoomRequested, this,
          [this](int steps) { RunCommand([this, steps] { ZoomEditors(steps); }); });
  editor.SetOnReplaceText(
      [this](const std::string& search, const std::string& replacement, int line, int column) {
        return EditorReplaceText(search, replacement, line, column);
      });
}

QFont TFormMain::StoredEditorFont() const {
  return Available(DlgFont.font);
}

QFont TFormMain::GutterFont() const {
  // Where this family is missing, Available gives the system's fixed font at the same 6 points,
  // and the zoom is then applied to that.
  QFont font(QStringLiteral("Terminal"));
  font.setPointSize(6);
  return ZoomedGutterFont(Available(font));
}

bool TFormMain::IsBlankUntitled(const TTabSheet& sheet) const {
  const TEditorControl& editor = *sheet.Editor();
  // All three conditions are needed because callers destroy such a tab without asking. An empty
  // file that has been saved has a path and so is kept, as is an untitled text that was emptied
  // but still counts as modified.
  return sheet.Hint().isEmpty() && !editor.Modified() &&
         (editor.LineCount() == 0 || (editor.LineCount() == 1 && editor.Line(0).empty()));
}

void TFormMain::OpenDocument(const QString& requested, bool refresh) {
  const QString path = NormalPath(requested);
  // An empty path never matches, so each New adds a tab. On a match the method returns before the
  // refresh, whatever `refresh` says, so a caller that needs the window in step calls PageChange
  // itself.
  if (ActivateDocument(path)) {
    // ActivateDocument has just selected the tab, so there is a current document. Its own Hint is
    // noted, not the requested path, which may be another name for the same file.
    if (m_session) m_session->NoteRecent(CurrentDocument()->Hint());
    return;
  }
  // The sheet stays out of the page control until it is filled: a file that cannot be read
  // leaves no half-built tab behind.
  std::unique_ptr<TTabSheet> sheet(CreateDocument());
  // A folder or a missing file fails this test and ends up as an untitled document that does not
  // keep the requested name.
  if (!path.isEmpty() && QFileInfo(path).isFile()) {
    // Has to come before loading, so that a backup the user puts back is the text the editor
    // reads.
    OfferLeftoverBackups(path);
    sheet->Editor()->LoadFromFile(path);
    // Named before the double-spacing question, which shows the sheet's caption.
    SetDocumentName(*sheet, path);
    AskDoubleSpaced(*sheet);
  } else {
    SetDocumentName(*sheet, QString());
  }
  // From here the page control takes the sheet over; nothing between release and addTab may throw,
  // or the sheet would leak.
  TTabSheet* added = sheet.release();
  {
    const QSignalBlocker quiet(Page);
    Page->addTab(added, LiteralCaption(added->Caption()));
  }
  // A page control makes only its first added tab current by itself; later ones need selecting.
  SelectTab(Page->indexOf(added));
  if (m_session) m_session->DocumentOpened(*added);
  if (refresh) PageChange();
}

void TFormMain::OfferLeftoverBackups(const QString& path) {
  // The safe-save functions take the name as bytes in the system's file name encoding, hence
  // encodeName here and decodeName for display.
  const std::string file = QFile::encodeName(path).toStdString();
  for (const std::string& backup : TSafeSave::Leftovers(file)) {
    const QString text =
        QStringLiteral("A save of the file \"") + QFileInfo(path).fileName() +
        QStringLiteral(
            "\" did not finish, so the file may be cut short. Its text from before "
            "that save is kept in \"") +
        QFile::decodeName(backup.c_str()) +
        QStringLiteral("\".\r\n\r\nPut that text back into the file?");
    // No leaves the copy where it is, for the user to look at.
    if (UserInterface().MessageBox(this, TMsgKind::mtWarning, text, mbYes | mbNo) == mbYes)
      TSafeSave::PutBack(file, backup);
  }
}

void TFormMain::AskDoubleSpaced(TTabSheet& sheet) {
  TEditorControl& editor = *sheet.Editor();
  const int lines = editor.LineCount();
  // With fewer than two lines there is no spacing pattern to judge.
  if (lines < 2) return;
  const TTextBuffer& buffer = editor.Model().Buffer();
  // The views point into the buffer's chunks, so counting copies no text. They go stale once the
  // text changes, and SetText below runs only after their last use.
  std::vector<std::string_view> blocks;
  blocks.reserve(static_cast<size_t>(buffer.ChunkCount()));
  for (int b = 0; b < buffer.ChunkCount(); ++b) blocks.push_back(buffer.Chunk(b).bytes);
  if (!IsDoubleSpaced(lines, EmptyLineCount(blocks))) return;
  const QString text = QStringLiteral("The file \"") + sheet.Caption() +
                       QStringLiteral(
                           "\" contains double-space UNIX-style lines.\r\n\r\n"
                           "Convert to single-space style (recommended)?");
  if (UserInterface().MessageBox(this, TMsgKind::mtWarning, text, mbYes | mbNo) != mbYes) return;
  editor.SetText(RemoveLineFeedCarriageReturns(editor.Text()));
  // The file on disk still holds the old text, so the converted document counts as changed until
  // it is saved.
  editor.SetModified(true);
  // Paint the converted text before the next file is opened; keys and clicks wait.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFormMain::MenuFileNewClick() {
  OpenDocument(QString(), true);
}

QString TFormMain::InitialDialogFolder(const QString& settingName) const {
  // With this option checked the explorer's folder wins and the stored one is not read.
  if (MenuOptionsMatch->isChecked()) return ExplorerFolder();
  const QString stored = m_settings->ReadString(QString(), settingName, QString());
  // A stored folder that has since been deleted or renamed is passed over, and the empty result
  // names no folder.
  if (!stored.isEmpty() && QFileInfo(stored).isDir()) return stored;
  return QString();
}

void TFormMain::MenuFileOpenClick() {
  DlgOpen.folder = InitialDialogFolder(QStringLiteral("Open Dir"));
  const QStringList files = UserInterface().OpenFiles(this, DlgOpen);
  if (files.isEmpty()) return;
  {
    TBusyCursor busy;
    TFrozenDrawing frozen(this);
    // Stored before any file is opened, so the folder is remembered even when a file fails.
    m_settings->SetOpenDir(FolderOf(files.first()));
    // The blank tab goes first, which can leave the page control with no tabs at all until a file
    // opens; the handler below covers a failure in that gap.
    if (TTabSheet* current = CurrentDocument(); current && IsBlankUntitled(*current))
      DestroyTab(Page->indexOf(current));
    try {
      // No refresh per file: one PageChange after the loop serves them all.
      for (const QString& file : files) OpenDocument(file, false);
    } catch (...) {
      // The command stops at the file that failed; the window still needs a document and a
      // caption that matches it.
      if (DocumentCount() == 0) OpenDocument(QString(), false);
      // The failed file added no tab, so the last tab is the newest that did open, or the untitled
      // one just made.
      SelectTab(DocumentCount() - 1);
      PageChange();
      throw;
    }
  }
  // Outside the block, so the busy cursor and the frozen drawing have ended before the window is
  // refreshed.
  SelectTab(DocumentCount() - 1);
  PageChange();
}

void TFormMain::OpenDocuments(const QStringList& paths, bool replaceBlankTab) {
  if (TTabSheet* current = CurrentDocument();
      replaceBlankTab && current && IsBlankUntitled(*current))
    DestroyTab(Page->indexOf(current));
  try {
    for (const QString& path : paths) OpenDocument(path, false);
  } catch (...) {
    // If the blank tab was the only one and the first file failed, an untitled document takes its
    // place. The refresh is left to the caller, on success as on failure.
    if (DocumentCount() == 0) OpenDocument(QString(), false);
    throw;
  }
}

void TFormMain::FocusCurrentEditor() {
  if (TEditorControl* editor = CurrentEditor()) editor->setFocus();
}

void TFormMain::MenuViewPreviousClick() {
  const int index = Page->currentIndex();
  // Stops at the first tab without wrapping round; -1 means there are no tabs.
  if (index <= 0) return;
  SelectTab(index - 1);
  PageChange();
}

void TFormMain::MenuViewNextClick() {
  const int index = Page->currentIndex();
  // With three tabs and index 2, 2 + 1 reaches the count and nothing happens, so there is no
  // wrapping here either.
  if (index < 0 || index + 1 >= DocumentCount()) return;
  SelectTab(index + 1);
  PageChange();
}

void TFormMain::PagePopup(const QPoint& at) {
  // The popup's commands act on the current tab: the tab clicked becomes it first.
  if (const int index = Page->tabBar()->tabAt(at); index >= 0 && index != Page->currentIndex()) {
    SelectTab(index);
    PageChange();
  }
  // Also reached when the click hit no tab; the commands then apply to the tab that was already
  // current.
  PopupPage->popup(Page->tabBar()->mapToGlobal(at));
}

void TFormMain::PageTabMoved() {
  // The current tab stays current wherever it went; only the menu's numbering changed.
  RefreshWindowMenu();
  // The number of tabs is unchanged, so the items were reused by position and the checked one may
  // now name a different tab. The check has to move to the current index.
  const int index = Page->currentIndex();
  if (index >= 0 && index < int(m_windowItems.size()))
    m_windowItems[size_t(index)]->setChecked(true);
}

void TFormMain::MenuWindowItemClick(QAction* item) {
  const int index = item->data().toInt();
  // The index was fixed when the item was made, so it is tested against the tabs there are now.
  if (index < 0 || index >= DocumentCount()) return;
  SelectTab(index);
  PageChange();
}

void TFormMain::RefreshWindowMenu() {
  const QFontMetrics metrics(font());
  // ShortenPath works on std::string and knows nothing of fonts; this measures its candidates in
  // pixels of the window's font.
  const auto width = [&metrics](const std::string& text) {
    return metrics.horizontalAdvance(QString::fromStdString(text));
  };
#ifdef _WIN32
  const bool windowsPaths = true;
#else
  const bool windowsPaths = false;
#endif
  const int count = DocumentCount();
  // Items are rebuilt only when the count differs. Choosing a Window item leads back here through
  // PageChange, and with the count unchanged the item is not deleted while its own signal is still
  // being handled.
  if (int(m_windowItems.size()) != count) {
    // Deleting an action also takes it out of its menu and group.
    for (QAction* item : m_windowItems) delete item;
    m_windowItems.clear();
    for (int i = 0; i < count; ++i) {
      auto* item = new QAction(this);
      item->setCheckable(true);
      item->setData(i);
      m_windowGroup->addAction(item);
      MenuWindow->addAction(item);
      connect(item, &QAction::triggered, this,
              [this, item] { RunCommand([this, item] { MenuWindowItemClick(item); }); });
      m_windowItems.push_back(item);
    }
  }
  // Captions are renewed whenever a tab's path changed under an unchanged number of tabs,
  // so that the menu never names a file the tab no longer holds.
  for (int i = 0; i < count; ++i) {
    const QString path = Document(i)->Hint();
    const QString shown = path.isEmpty()
                              ? QStringLiteral("Untitled")
                              : QString::fromStdString(ShortenPath(
                                    path.toStdString(), kWindowMenuPathWidth, width, windowsPaths));
    // Numbering starts at 1 while the data holds the index from 0: the tab at index 2 reads "3 - "
    // and its path.
    const QString caption = QString::number(i + 1) + QStringLiteral(" - ") + LiteralCaption(shown);
    QAction* item = m_windowItems[size_t(i)];
    if (item->text() != caption) item->setText(caption);
    // The modified mark, as the tab shows it.
    item->setIcon(Page->tabIcon(i));
    item->setStatusTip(QStringLiteral("Switch to \"") + path + QLatin1Char('"'));
  }
}

TEditorOptions TFormMain::CheckedEditorOptions() const {
  const std::pair<QAction*, TEditorOptions> items[] = {
      {MenuOptionsAutoIndent, eoAutoIndent},
      {MenuOptionsDragDropEditing, eoDragDropEditing},
      {MenuOptionsKeepCaretX, eoKeepCaretX},
      {MenuOptionsShowScrollHint, eoShowScrollHint},
      {MenuOptionsScrollPastEOF, eoScrollPastEof},
      {MenuOptionsRightMouseMovesCursor, eoRightMouseMovesCursor},
      {MenuOptionsShowSpecialChars, eoShowSpecialChars},
      {MenuOptionsScrollPastEOL, eoScrollPastEol},
  };
  // Starts from nothing, so an unchecked item clears its option. With only Auto Indent and Keep
  // Caret X checked the result is eoAutoIndent | eoKeepCaretX. A further option needs its own row
  // in the table above.
  TEditorOptions options = 0;
  for (const auto& [item, option] : items)
    if (item->isChecked()) options |= option;
  return options;
}

TSelectionMode TFormMain::CheckedSelectionMode() const {
  if (MenuOptionsLineSelect->isChecked()) return TSelectionMode::smLine;
  if (MenuOptionsColumnSelect->isChecked()) return TSelectionMode::smColumn;
  // Normal is the fallback, so its menu item needs no test.
  return TSelectionMode::smNormal;
}

void TFormMain::PageChange() {
  TTabSheet* sheet = CurrentDocument();
  if (!sheet) return;
  TEditorControl& editor = *sheet->Editor();
  // The menu items are the one source for these settings; setting them at each page change brings
  // a tab up to date that was in the background when an item was toggled.
  editor.SetOptions(CheckedEditorOptions());
  ApplyZoom(editor);
  editor.SetFontCharset(DlgFont.charset);
  editor.SetWordWrap(MenuViewWordWrap->isChecked());
  editor.SetSelectionMode(CheckedSelectionMode());
  // Must run before the item is checked below, because it may delete and recreate the items.
  RefreshWindowMenu();
  ChooseHighlighter(editor, sheet->Hint());
  const int index = Page->currentIndex();
  if (index >= 0 && index < int(m_windowItems.size()))
    m_windowItems[size_t(index)]->setChecked(true);
  // "[*]" would be read as the modified mark.
  QString title = QStringLiteral("Quillmere - ") +
                  (sheet->Hint().isEmpty() ? QStringLiteral("Untitled") : sheet->Hint());
  // Qt shows a doubled placeholder as one literal "[*]", so a file named "a[*].txt" appears in the
  // title under its real name.
  setWindowTitle(title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
  EditorStatusChange();
  // The focus also matters to commands: Undo, Cut, Copy and Paste act only while the current
  // editor has it.
  editor.setFocus();
}

void TFormMain::EditorStatusChange() {
  const TTabSheet* sheet = CurrentDocument();
  if (!sheet) return;
  const TEditorControl& editor = *sheet->Editor();
  const QFileInfo file(sheet->Hint());
  // False for an untitled document and for a file deleted since it was opened; both show 0 bytes
  // and "New File".
  const bool onDisk = !sheet->Hint().isEmpty() && file.isFile();
  // The size of the file on disk, read afresh at each status change, so unsaved typing does not
  // alter it.
  const auto size = onDisk ? std::uint64_t(file.size()) : 0;
  Status->SetPanelText(TStatusBar::SizePanel,
                       QString::fromStdString(GroupDigits(size, UserThousandSeparator())) +
                           QStringLiteral(" bytes"));
  Status->SetPanelText(
      TStatusBar::DatePanel,
      onDisk ? FormatDateTimeText(QStringLiteral("d/mm/yy h:nn:ss"), file.lastModified())
             : QStringLiteral("New File"));
  Status->SetPanelText(TStatusBar::PositionPanel,
                       QStringLiteral("Line %1 Col %2").arg(editor.CaretY()).arg(editor.CaretX()));
  Status->SetPanelText(TStatusBar::ModePanel,
                       editor.InsertMode() ? QStringLiteral("INS") : QStringLiteral("OVR"));
  // Two tests are enough for the name below: whatever is neither LF nor CR reads as "CR LF".
  const TLineBreak lineBreak = editor.LineBreak();
  const QString breakName = lineBreak == TLineBreak::lbLF   ? QStringLiteral("LF")
                            : lineBreak == TLineBreak::lbCR ? QStringLiteral("CR")
                                                            : QStringLiteral("CR LF");
  Status->SetPanelText(
      TStatusBar::EncodingPanel,
      QString::fromStdString(EncodingLabel(editor.Encoding())) + QLatin1Char(' ') + breakName);
  // Each document has its own line break, so the menu's checks follow the current one.
  MenuFileLineBreakLF->setChecked(lineBreak == TLineBreak::lbLF);
  MenuFileLineBreakCRLF->setChecked(lineBreak == TLineBreak::lbCRLF);
  MenuFileLineBreakCR->setChecked(lineBreak == TLineBreak::lbCR);

  const bool selected = editor.SelAvail();
  // Only the toolbar buttons are switched here; the menu commands make their own checks when they
  // run.
  BtnCut->setEnabled(selected);
  BtnCopy->setEnabled(selected);
  BtnPaste->setEnabled(editor.CanPaste());
  BtnUndo->setEnabled(editor.CanUndo());
  BtnRedo->setEnabled(editor.CanRedo());
  BtnSave->setEnabled(editor.Modified());
}
