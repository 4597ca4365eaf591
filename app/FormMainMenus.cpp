// The main window's menus, toolbar and popup menus: every item's place, caption, access
// letter, shortcut, check and hint. Shortcuts of the popup menus are only shown there: the
// main menu's items of the same commands carry the working keys, and a second live binding
// of one key would make both ambiguous.
#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

#include "app/FormMain.h"
#include "app/Highlighters.h"
#include "app/StatusBar.h"
#include "app/ToolbarImages.h"
#include "app/search/KeyUpWatcher.h"
#include "app/search/SearchHistory.h"
#include "platform/editor/EditorControl.h"

namespace {

// The language items of the Highlighting menu and their instances: the eleven classic
// languages, then the script and data languages.
constexpr std::pair<const char*, const char*> kLanguageItems[] = {
    {"ASP", "MultiASP"},
    {"C/C++", "SynCPP"},
    {"CSS", "SynCSS"},
    {"HTML", "MultiHTML"},
    {"Java", "SynJava"},
    {"JavaScript", "SynJavaScript"},
    {"Perl", "SynPerl"},
    {"PHP", "MultiPHP"},
    {"SQL", "SynSQL"},
    {"VBScript", "SynVBScript"},
    {"XML", "SynXML"},
    {"JSON", "SynJSON"},
    {"Markdown", "MultiMarkdown"},
    {"Python", "SynPython"},
    {"Shell", "SynShell"},
    {"TypeScript", "SynTypeScript"},
    {"YAML", "SynYAML"},
};

// Takes a QKeyCombination, to which a lone key converts implicitly, so Keys(Qt::Key_F3) and
// Keys(Qt::CTRL | Qt::Key_N) both work.
QKeySequence Keys(QKeyCombination keys) {
  return QKeySequence(keys);
}

// Builds a gap as tall as the buttons with a sunken line in its middle. Across, 3 pixels, the
// line's 2 and 3 more make 8; down, 1, 21 and 1 make 23. The parent owns the gap and the gap owns
// the line, so the caller has nothing to delete.
QWidget* ToolbarSeparator(QWidget* parent) {
  auto* gap = new QWidget(parent);
  gap->setFixedSize(8, 23);
  auto* line = new QFrame(gap);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(3, 1, 2, 21);
  return gap;
}

}  // namespace

// Routes an action to a window method through RunCommand, the same path that buttons and popup
// menus take. It listens to triggered, which comes from a click, a shortcut or a call of trigger
// but not from setChecked, so code can restore a check mark without running the command. The
// handler is captured by value, because the connection outlives this call.
void TFormMain::Bind(QAction* action, void (TFormMain::*handler)()) {
  connect(action, &QAction::triggered, this,
          [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
}

// The common way to make a menu item: it is created, described, appended to the end of the menu
// and bound. The order of calls is therefore the order on screen. A null handler leaves the item
// unconnected, for callers that connect it themselves or need no command at all.
QAction* TFormMain::AddItem(QMenu* menu, const char* name, const QString& caption,
                            const QKeySequence& shortcut, const QString& hint,
                            void (TFormMain::*handler)()) {
  // Parented to the window, so that the hint of a highlighted item reaches the hint panel
  // from popup menus as well as from the menu bar.
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  // An empty sequence, passed as {} by many callers, gives the item no shortcut.
  action->setShortcut(shortcut);
  action->setStatusTip(hint);
  menu->addAction(action);
  if (handler) Bind(action, handler);
  return action;
}

// Adds a check mark to what AddItem builds. Qt flips the mark before it emits triggered, so a
// handler that reads isChecked sees the new state, not the old one.
QAction* TFormMain::AddCheck(QMenu* menu, const char* name, const QString& caption,
                             const QKeySequence& shortcut, bool checked, const QString& hint,
                             void (TFormMain::*handler)()) {
  // The handler is held back here and bound once at the end. Passing it on as well would connect
  // it twice and run the command twice for one click.
  QAction* action = AddItem(menu, name, caption, shortcut, hint, nullptr);
  action->setCheckable(true);
  action->setChecked(checked);
  if (handler) Bind(action, handler);
  return action;
}

// The handler must not be null: unlike AddItem, this connects without a test and would call
// through the null pointer on a click. The image is a TToolbarImage value passed as an int and
// cast back here.
QToolButton* TFormMain::AddButton(const char* name, int image, const QString& hint,
                                  void (TFormMain::*handler)()) {
  auto* button = new QToolButton(Toolbar);
  button->setObjectName(QString::fromLatin1(name));
  button->setFixedSize(24, 23);
  button->setIconSize(QSize(17, 17));
  button->setIcon(ToolbarIcon(static_cast<TToolbarImage>(image)));
  button->setAutoRaise(true);
  // A click leaves the keyboard focus where it was, so the caret stays in the text and Cut or
  // Paste can be followed by typing.
  button->setFocusPolicy(Qt::NoFocus);
  button->setStatusTip(hint);
  connect(button, &QToolButton::clicked, this,
          [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
  // Appends to the row, so buttons appear from left to right in the order of the calls. The
  // toolbar must already have its layout.
  Toolbar->layout()->addWidget(button);
  return button;
}

// Creates the frame and its row first, then fills the row from left to right: file buttons, undo
// and redo, clipboard, the search box and the search buttons. The buttons call the same methods as
// the menu items, so a command behaves alike from both places.
void TFormMain::BuildToolbar() {
  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("Toolbar"));
  frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  frame->setLineWidth(1);
  // Toolbar and its layout must be in place before the first AddButton, which uses the one as
  // parent and adds to the other.
  Toolbar = frame;
  auto* row = new QHBoxLayout(Toolbar);
  row->setContentsMargins(1, 1, 1, 1);
  row->setSpacing(0);

  using I = TToolbarImage;
  BtnNew = AddButton("BtnNew", int(I::New), QStringLiteral("Create new file"),
                     &TFormMain::MenuFileNewClick);
  BtnOpen = AddButton("BtnOpen", int(I::Open), QStringLiteral("Open existing file from disk"),
                      &TFormMain::MenuFileOpenClick);
  BtnSave = AddButton("BtnSave", int(I::Save), QStringLiteral("Save file to disk"),
                      &TFormMain::MenuFileSaveClick);
  BtnSaveAll =
      AddButton("BtnSaveAll", int(I::SaveAll), QStringLiteral("Save all open files to disk"),
                &TFormMain::MenuFileSaveAllClick);
  BtnPrint =
      AddButton("BtnPrint", int(I::Print), QStringLiteral("Print"), &TFormMain::MenuFilePrintClick);
  row->addWidget(ToolbarSeparator(Toolbar));
  BtnUndo = AddButton("BtnUndo", int(I::Undo), QStringLiteral("Undo last operation"),
                      &TFormMain::MenuEditUndoClick);
  BtnRedo = AddButton("BtnRedo", int(I::Redo), QStringLiteral("Redo last operation"),
                      &TFormMain::MenuEditRedoClick);
  row->addWidget(ToolbarSeparator(Toolbar));
  BtnCut = AddButton("BtnCut", int(I::Cut), QStringLiteral("Cut selected text to clipboard"),
                     &TFormMain::MenuEditCutClick);
  BtnCopy = AddButton("BtnCopy", int(I::Copy), QStringLiteral("Copy selected text to disk"),
                      &TFormMain::MenuEditCopyClick);
  BtnPaste = AddButton("BtnPaste", int(I::Paste), QStringLiteral("Paste text from clipboard"),
                       &TFormMain::MenuEditPasteClick);
  // The clipboard changes without the caret moving: a Copy here, or in another program.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
    // Just the Paste button depends on what the clipboard holds. Without an open document its
    // state is left as it was.
    if (const TEditorControl* editor = CurrentEditor()) BtnPaste->setEnabled(editor->CanPaste());
  });
  row->addWidget(ToolbarSeparator(Toolbar));

  // The caption and the box are placed by hand inside this panel, and the row treats the panel as
  // one widget of fixed size.
  PanelFind = new QWidget(Toolbar);
  PanelFind->setObjectName(QStringLiteral("PanelFind"));
  PanelFind->setStatusTip(QStringLiteral("Find text in current file"));
  auto* caption = new QLabel(QStringLiteral(" Search:"), PanelFind);
  caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The box stands 42 pixels in, or further where the caption's font is wider than that.
  const int boxLeft = std::max(42, caption->sizeHint().width() + 1);
  // The caption fills the space up to the box. If its text needs 50 pixels, boxLeft is 51; if it
  // needs 30, boxLeft stays at 42.
  caption->setGeometry(0, 0, boxLeft, 23);
  ComboFind = new QComboBox(PanelFind);
  ComboFind->setObjectName(QStringLiteral("ComboFind"));
  ComboFind->setEditable(true);
  // Pressing Enter in the box does not make Qt add the text to the list. Entries have to be added
  // by code.
  ComboFind->setInsertPolicy(QComboBox::NoInsert);
  ComboFind->setGeometry(boxLeft, 1, 109, 21);
  SearchHistory::Prepare(*ComboFind);
  // What the box holds is marked wherever it stands in the current document.
  connect(ComboFind, &QComboBox::editTextChanged, this, [this] { UpdateMarks(); });
  new TKeyUpWatcher(ComboFind,
                    [this](int key) { RunCommand([this, key] { ComboFindKeyUp(key); }); });
  // The box is 109 pixels wide, so 2 remain free to its right. With boxLeft at 42 the box ends at
  // 151 and the panel at 153.
  PanelFind->setFixedSize(boxLeft + 111, 23);
  row->addWidget(PanelFind);

  BtnFindNext =
      AddButton("BtnFindNext", int(I::FindNext), QStringLiteral("Find next occurance of text"),
                &TFormMain::MenuSearchFindNextClick);
  BtnFind = AddButton("BtnFind", int(I::Find), QStringLiteral("Find text in current file"),
                      &TFormMain::MenuSearchFindClick);
  BtnReplace =
      AddButton("BtnReplace", int(I::Replace), QStringLiteral("Replace text in current file"),
                &TFormMain::MenuSearchReplaceClick);
  // The stretch takes up the spare width, so the buttons stay together at the left when the window
  // grows.
  row->addStretch(1);
}

// The order matters. The popup menus come last because the encoding popup reuses items and the
// line-break group made with the File menu. The explorer panel, the status bar and the page
// control must exist before this is called, as BuildPopupMenus uses all three without a test.
void TFormMain::BuildMenus() {
  Menu = new QMenuBar(this);
  Menu->setObjectName(QStringLiteral("Menu"));
  BuildFileAndEditMenus();
  BuildSearchAndViewMenus();
  BuildOptionsAndHelpMenus();
  BuildPopupMenus();
  setMenuBar(Menu);
}

// Builds File and Edit, with each action kept in a member so that other code can reach it. Items
// with a toolbar button share the button's handler. The two encoding items and the line-break
// items made here are shown a second time by the status bar's popup.
void TFormMain::BuildFileAndEditMenus() {
  // An empty hint, used for Date/Time, which therefore has no status text.
  const QString none;
  using M = TFormMain;
  MenuFile = Menu->addMenu(QStringLiteral("&File"));
  MenuFile->setObjectName(QStringLiteral("MenuFile"));
  MenuFileNew =
      AddItem(MenuFile, "MenuFileNew", QStringLiteral("&New..."), Keys(Qt::CTRL | Qt::Key_N),
              QStringLiteral("Create new file"), &M::MenuFileNewClick);
  MenuFileOpen =
      AddItem(MenuFile, "MenuFileOpen", QStringLiteral("&Open..."), Keys(Qt::CTRL | Qt::Key_O),
              QStringLiteral("Open existing file from disk"), &M::MenuFileOpenClick);
  MenuFile->addSeparator();
  MenuFileSave =
      AddItem(MenuFile, "MenuFileSave", QStringLiteral("&Save"), Keys(Qt::CTRL | Qt::Key_S),
              QStringLiteral("Save file to disk"), &M::MenuFileSaveClick);
  MenuFileSaveAs = AddItem(MenuFile, "MenuFileSaveAs", QStringLiteral("Save &As..."), {},
                           QStringLiteral("Save current file as..."), &M::MenuFileSaveAsClick);
  MenuFileSaveAll =
      AddItem(MenuFile, "MenuFileSaveAll", QStringLiteral("Save All"), {},
              QStringLiteral("Save all open files to disk"), &M::MenuFileSaveAllClick);
  MenuFile->addSeparator();
  MenuFileClose =
      AddItem(MenuFile, "MenuFileClose", QStringLiteral("&Close"), Keys(Qt::CTRL | Qt::Key_W),
              QStringLiteral("Close current file"), &M::MenuFileCloseClick);
  MenuFileCloseAll = AddItem(MenuFile, "MenuFileCloseAll", QStringLiteral("Close All"), {},
                             QStringLiteral("Close all open files"), &M::MenuFileCloseAllClick);
  MenuFile->addSeparator();
  MenuFilePrint =
      AddItem(MenuFile, "MenuFilePrint", QStringLiteral("Print..."), Keys(Qt::CTRL | Qt::Key_P),
              QStringLiteral("Print..."), &M::MenuFilePrintClick);
  MenuFile->addSeparator();
  MenuFileReopenEncoding = AddItem(
      MenuFile, "MenuFileReopenEncoding", QStringLiteral("Reopen with Encoding..."), {},
      QStringLiteral("Read the file again in another encoding"), &M::MenuFileReopenEncodingClick);
  MenuFileSaveEncoding =
      AddItem(MenuFile, "MenuFileSaveEncoding", QStringLiteral("Save with Encoding..."), {},
              QStringLiteral("Save the file in another encoding"), &M::MenuFileSaveEncodingClick);
  MenuFileLineBreak = MenuFile->addMenu(QStringLiteral("Line Breaks"));
  MenuFileLineBreak->setObjectName(QStringLiteral("MenuFileLineBreak"));
  // A QActionGroup is exclusive by default, so at most one line break is checked. All three start
  // unchecked, because the line break belongs to a document and not to the window.
  m_lineBreakGroup = new QActionGroup(this);
  // Each row holds the address of the member that is to receive its action, so the loop can fill
  // three different members. A new line break needs a row here, a member for its action and a
  // handler.
  const struct {
    const char* name;
    const char* caption;
    const char* hint;
    QAction** item;
    void (M::*handler)();
  } breaks[] = {
      {"MenuFileLineBreakLF", "LF", "End lines with LF (Linux, macOS)", &MenuFileLineBreakLF,
       &M::MenuFileLineBreakLFClick},
      {"MenuFileLineBreakCRLF", "CR LF", "End lines with CR LF (Windows)", &MenuFileLineBreakCRLF,
       &M::MenuFileLineBreakCRLFClick},
      {"MenuFileLineBreakCR", "CR", "End lines with CR (classic Mac OS)", &MenuFileLineBreakCR,
       &M::MenuFileLineBreakCRClick},
  };
  for (const auto& b : breaks) {
    *b.item = AddCheck(MenuFileLineBreak, b.name, QString::fromLatin1(b.caption), {}, false,
                       QString::fromLatin1(b.hint), b.handler);
    // The order of joining counts: BuildPopupMenus takes the actions from the group, so the popup
    // also lists LF, CR LF and CR in that order.
    m_lineBreakGroup->addAction(*b.item);
  }
  MenuFile->addSeparator();
  MenuFileExit = AddItem(MenuFile, "MenuFileExit", QStringLiteral("E&xit"), {},
                         QStringLiteral("Exit Quillmere"), &M::MenuFileExitClick);

  MenuEdit = Menu->addMenu(QStringLiteral("&Edit"));
  MenuEdit->setObjectName(QStringLiteral("MenuEdit"));
  MenuEditUndo =
      AddItem(MenuEdit, "MenuEditUndo", QStringLiteral("&Undo"), Keys(Qt::CTRL | Qt::Key_Z),
              QStringLiteral("Undo last operation"), &M::MenuEditUndoClick);
  MenuEditRedo = AddItem(MenuEdit, "MenuEditRedo", QStringLiteral("&Redo"),
                         Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                         QStringLiteral("Redo last operation"), &M::MenuEditRedoClick);
  MenuEdit->addSeparator();
  MenuEditCut = AddItem(MenuEdit, "MenuEditCut", QStringLiteral("C&ut"), Keys(Qt::CTRL | Qt::Key_X),
                        QStringLiteral("Cut selected text to clipboard"), &M::MenuEditCutClick);
  MenuEditCopy =
      AddItem(MenuEdit, "MenuEditCopy", QStringLiteral("&Copy"), Keys(Qt::CTRL | Qt::Key_C),
              QStringLiteral("Copy selected text to disk"), &M::MenuEditCopyClick);
  MenuEditPaste =
      AddItem(MenuEdit, "MenuEditPaste", QStringLiteral("&Paste"), Keys(Qt::CTRL | Qt::Key_V),
              QStringLiteral("Paste text from clipboard"), &M::MenuEditPasteClick);
  MenuEditSelectAll = AddItem(
      MenuEdit, "MenuEditSelectAll", QStringLiteral("Select &All"), Keys(Qt::CTRL | Qt::Key_A),
      QStringLiteral("Select all text in current file"), &M::MenuEditSelectAllClick);
  MenuEdit->addSeparator();
  MenuEditJump = AddItem(MenuEdit, "MenuEditJump", QStringLiteral("Jump to line..."),
                         Keys(Qt::CTRL | Qt::Key_J),
                         QStringLiteral("Jump to specified line in file"), &M::MenuEditJumpClick);
  MenuEditTimestamp = AddItem(MenuEdit, "MenuEditTimestamp", QStringLiteral("Date/Time"),
                              Keys(Qt::Key_F7), none, &M::MenuEditTimestampClick);
  MenuEdit->addSeparator();
  MenuEditIndent = AddItem(MenuEdit, "MenuEditIndent", QStringLiteral("&Indent"),
                           Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Period),
                           QStringLiteral("Indent text"), &M::MenuEditIndentClick);
  MenuEditUnindent = AddItem(MenuEdit, "MenuEditUnindent", QStringLiteral("Unindent"),
                             Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Comma),
                             QStringLiteral("Unindent text"), &M::MenuEditUnindentClick);
  MenuEdit->addSeparator();
  MenuEditLowercase =
      AddItem(MenuEdit, "MenuEditLowercase", QStringLiteral("To Lower Case"), {},
              QStringLiteral("Convert Text to Lower Case"), &M::MenuEditLowercaseClick);
  MenuEditUppercase =
      AddItem(MenuEdit, "MenuEditUppercase", QStringLiteral("To Upper Case"), {},
              QStringLiteral("Convert Text to Upper Case"), &M::MenuEditUppercaseClick);
}

// Builds Search and then View. The View menu ends with parts made by four other methods, all of
// which add to menus that must already exist when they are called.
void TFormMain::BuildSearchAndViewMenus() {
  const QString none;
  using M = TFormMain;
  MenuSearch = Menu->addMenu(QStringLiteral("&Search"));
  MenuSearch->setObjectName(QStringLiteral("MenuSearch"));
  MenuSearchFind =
      AddItem(MenuSearch, "MenuSearchFind", QStringLiteral("&Find..."), Keys(Qt::CTRL | Qt::Key_F),
              QStringLiteral("Find text in current file"), &M::MenuSearchFindClick);
  MenuSearchFindNext =
      AddItem(MenuSearch, "MenuSearchFindNext", QStringLiteral("Find Next"), Keys(Qt::Key_F3),
              QStringLiteral("Find next occurance of text"), &M::MenuSearchFindNextClick);
  MenuSearchReplace = AddItem(
      MenuSearch, "MenuSearchReplace", QStringLiteral("&Replace..."), Keys(Qt::CTRL | Qt::Key_R),
      QStringLiteral("Replace text in current file"), &M::MenuSearchReplaceClick);
  // The separator gets an object name, so that code can find this place in the menu without
  // counting items.
  MenuSearch->addSeparator()->setObjectName(QStringLiteral("MenuSearchGap1"));
  MenuSearchFindInFiles = AddItem(MenuSearch, "MenuSearchFindInFiles",
                                  QStringLiteral("Find in F&iles..."),
                                  Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
                                  QStringLiteral("Find text in the files of a folder"),
                                  &M::MenuSearchFindInFilesClick);
  MenuSearchNextResult = AddItem(MenuSearch, "MenuSearchNextResult", QStringLiteral("Next Result"),
                                 Keys(Qt::Key_F4), QStringLiteral("Go to the next found line"),
                                 &M::MenuSearchNextResultClick);
  MenuSearchPreviousResult =
      AddItem(MenuSearch, "MenuSearchPreviousResult", QStringLiteral("Previous Result"),
              Keys(Qt::SHIFT | Qt::Key_F4), QStringLiteral("Go to the previous found line"),
              &M::MenuSearchPreviousResultClick);
  MenuSearchShowResults = AddItem(MenuSearch, "MenuSearchShowResults",
                                  QStringLiteral("Show Find Results"), Keys(Qt::Key_F12),
                                  QStringLiteral("Show or hide the Find in Files results"),
                                  &M::MenuSearchShowResultsClick);

  MenuView = Menu->addMenu(QStringLiteral("&View"));
  MenuView->setObjectName(QStringLiteral("MenuView"));
  MenuViewPrevious =
      AddItem(MenuView, "MenuViewPrevious", QStringLiteral("Previous File"),
              Keys(Qt::CTRL | Qt::ALT | Qt::Key_Left),
              QStringLiteral("Goto previously opened file"), &M::MenuViewPreviousClick);
  MenuViewNext = AddItem(MenuView, "MenuViewNext", QStringLiteral("Next File"),
                         Keys(Qt::CTRL | Qt::ALT | Qt::Key_Right),
                         QStringLiteral("Goto next opened file"), &M::MenuViewNextClick);
  // Window managers commonly take Ctrl+Alt+arrows for their workspaces: the keys tabs use
  // elsewhere do the same. Ctrl+Tab and Ctrl+Shift+Tab stay the tab control's own.
  MenuViewPrevious->setShortcuts({MenuViewPrevious->shortcut(), Keys(Qt::CTRL | Qt::Key_PageUp)});
  // setShortcuts replaces the whole list, so the key given to AddItem is passed in again. It stays
  // first, and the menu shows the first one.
  MenuViewNext->setShortcuts({MenuViewNext->shortcut(), Keys(Qt::CTRL | Qt::Key_PageDown)});
  MenuView->addSeparator();
  // The three Show items share one handler, and Bind passes it no argument that names the clicked
  // item. All three start checked, matching a window with its parts visible.
  MenuViewToolbar = AddCheck(MenuView, "MenuViewToolbar", QStringLiteral("Show Toolbar"), {}, true,
                             QStringLiteral("Show Toolbar"), &M::MenuViewShowClick);
  MenuViewExplorer =
      AddCheck(MenuView, "MenuViewExplorer", QStringLiteral("Show Explorer"), Keys(Qt::Key_F8),
               true, QStringLiteral("Show Explorer"), &M::MenuViewShowClick);
  MenuViewStatusBar = AddCheck(MenuView, "MenuViewStatusBar", QStringLiteral("Show Status Bar"), {},
                               true, QStringLiteral("Show Status Bar"), &M::MenuViewShowClick);
  MenuView->addSeparator();
  MenuViewRefresh =
      AddItem(MenuView, "MenuViewRefresh", QStringLiteral("Refresh"), Keys(Qt::Key_F5),
              QStringLiteral("Refresh file tree/list and edit window"), &M::MenuViewRefreshClick);
  MenuViewExecute =
      AddItem(MenuView, "MenuViewExecute", QStringLiteral("Execute File..."), Keys(Qt::Key_F9),
              QStringLiteral("Execute (Run) file in default handler"), &M::MenuViewExecuteClick);
  MenuViewExecute2 =
      AddItem(MenuView, "MenuViewExecute2", QStringLiteral("Execute Command..."), Keys(Qt::Key_F10),
              QStringLiteral("Run a specific command"), &M::MenuViewExecute2Click);
  MenuView->addSeparator();

  MenuViewHighlighting = MenuView->addMenu(QStringLiteral("Highlighting"));
  MenuViewHighlighting->setObjectName(QStringLiteral("MenuViewHighlighting"));
  // One exclusive group spans Disable, Automatic and all the languages, although separators divide
  // them in the menu. Choosing a language therefore clears Automatic, and the reverse. Automatic
  // is the one that starts checked.
  m_highlightingGroup = new QActionGroup(this);
  m_highlightingGroup->setExclusive(true);
  MenuViewHighlightingDisable = AddCheck(
      MenuViewHighlighting, "MenuViewHighlightingDisable", QStringLiteral("Disable"), {}, false,
      QStringLiteral("Turn syntax highlighting off"), &M::MenuViewHighlightingDisableClick);
  m_highlightingGroup->addAction(MenuViewHighlightingDisable);
  MenuViewHighlighting->addSeparator();
  MenuViewHighlightingAutomatic =
      AddCheck(MenuViewHighlighting, "MenuViewHighlightingAutomatic", QStringLiteral("Automatic"),
               {}, true, QStringLiteral("Enable automatic syntax highlighting"),
               &M::MenuViewHighlightingAutomaticClick);
  m_highlightingGroup->addAction(MenuViewHighlightingAutomatic);
  MenuViewHighlighting->addSeparator();
  for (const auto& [caption, instance] : kLanguageItems) {
    // The object name is made from the instance name and not from the caption, since a caption
    // such as C/C++ makes a poor identifier. That row gives MenuViewHighlightingSynCPP.
    const QByteArray name = QByteArray("MenuViewHighlighting") + instance;
    QAction* item = AddCheck(MenuViewHighlighting, name.constData(), QString::fromLatin1(caption),
                             {}, false, none, nullptr);
    // The instance name travels with the item, so the caption can be reworded without touching
    // whatever looks up the highlighter.
    item->setData(QString::fromLatin1(instance));
    m_highlightingGroup->addAction(item);
    // These items are connected here rather than through Bind, because their shared handler needs
    // the item as an argument. The pointer is captured by value, as the loop variable is gone by
    // the time of a click.
    connect(item, &QAction::triggered, this,
            [this, item] { RunCommand([this, item] { MenuViewHighlightingItemClick(item); }); });
    MenuViewHighlightingItems.push_back(item);
  }
  // The order of these four calls is the order of their parts in the View menu. The colour schemes
  // bring their own separator and come last.
  BuildSyntaxItems();
  BuildWrapItem();
  BuildZoomItems();
  BuildColourSchemeItems();
}

// Builds Options, Tools, Window and Help, the last four menus of the bar. Options holds three
// kinds of check items: an exclusive choice, plain marks without a command, and editor options
// that share one handler.
void TFormMain::BuildOptionsAndHelpMenus() {
  using M = TFormMain;
  MenuOptions = Menu->addMenu(QStringLiteral("&Options"));
  MenuOptions->setObjectName(QStringLiteral("MenuOptions"));
  MenuOptionsFont =
      AddItem(MenuOptions, "MenuOptionsFont", QStringLiteral("Set Editor Font..."), {},
              QStringLiteral("Set Default Editor Font"), &M::MenuOptionsFontClick);
  MenuOptionsDateTime =
      AddItem(MenuOptions, "MenuOptionsDateTime", QStringLiteral("Date/Time Format..."), {},
              QStringLiteral("Customize Date/Time Format"), &M::MenuOptionsDateTimeClick);
  MenuOptions->addSeparator();
  // The three selection modes exclude each other, and Normal Select starts checked. They share one
  // handler, which gets no argument naming the mode.
  m_selectGroup = new QActionGroup(this);
  m_selectGroup->setExclusive(true);
  MenuOptionsNormalSelect =
      AddCheck(MenuOptions, "MenuOptionsNormalSelect", QStringLiteral("Normal Select"),
               Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_N), true, QStringLiteral("Normal Select"),
               &M::MenuOptionsSelectClick);
  MenuOptionsLineSelect =
      AddCheck(MenuOptions, "MenuOptionsLineSelect", QStringLiteral("Line Select"),
               Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_L), false, QStringLiteral("Line Select"),
               &M::MenuOptionsSelectClick);
  MenuOptionsColumnSelect =
      AddCheck(MenuOptions, "MenuOptionsColumnSelect", QStringLiteral("Column Select"),
               Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_C), false, QStringLiteral("Column Select"),
               &M::MenuOptionsSelectClick);
  // Runs after the three members are set, since the list copies the pointers as they are at this
  // moment.
  for (QAction* item : {MenuOptionsNormalSelect, MenuOptionsLineSelect, MenuOptionsColumnSelect})
    m_selectGroup->addAction(item);
  MenuOptions->addSeparator();
  // This item and the next have no handler. A click merely flips the mark, and code that needs the
  // option reads it from the item.
  MenuOptionsLastOpened =
      AddCheck(MenuOptions, "MenuOptionsLastOpened", QStringLiteral("Restore Last Opened Files"),
               {}, true, QStringLiteral("Option to Restore Last Opened Files on Startup"), nullptr);
  MenuOptionsMatch =
      AddCheck(MenuOptions, "MenuOptionsMatch", QStringLiteral("Match Dialogs with Explorer"), {},
               false, QStringLiteral("Match Dialogs with Explorer"), nullptr);
  MenuOptions->addSeparator();
  // The eight editor options differ in name, caption, starting state and hint alone, so this
  // helper supplies the rest. They need no group, as any number of them can be on together. The
  // starting states here hold until something sets the marks anew.
  const auto option = [this](const char* name, const char* caption, bool on, const char* hint) {
    return AddCheck(MenuOptions, name, QString::fromLatin1(caption), {}, on,
                    QString::fromLatin1(hint), &TFormMain::MenuOptionsItemClick);
  };
  MenuOptionsAutoIndent =
      option("MenuOptionsAutoIndent", "Auto Indent", true, "Auto Indent new lines");
  MenuOptionsDragDropEditing = option("MenuOptionsDragDropEditing", "Drag and Drop Editing", true,
                                      "Enabled Drag and Drop Editing");
  MenuOptionsKeepCaretX = option("MenuOptionsKeepCaretX", "Keep Caret X", true,
                                 "Keep Horizontal Position when moving between lines");
  MenuOptionsRightMouseMovesCursor =
      option("MenuOptionsRightMouseMovesCursor", "Right Click Sensitive", false,
             "Be Right Click Sensitive on selection");
  MenuOptionsScrollPastEOF =
      option("MenuOptionsScrollPastEOF", "Scroll Past EOF", false, "Scroll Past End of File");
  MenuOptionsScrollPastEOL =
      option("MenuOptionsScrollPastEOL", "Scroll Past EOL", false, "Scroll Past End of Line");
  MenuOptionsShowScrollHint =
      option("MenuOptionsShowScrollHint", "Show Scroll Hint", false, "Show Scroll Hint");
  MenuOptionsShowSpecialChars = option("MenuOptionsShowSpecialChars", "Show Special Characters",
                                       false, "Show Special Characters (Tabs, Spaces etc.)");

  // Commands on whole lines, beyond the classic menus.
  MenuTools = Menu->addMenu(QStringLiteral("&Tools"));
  MenuTools->setObjectName(QStringLiteral("MenuTools"));
  MenuToolsToggleComment =
      AddItem(MenuTools, "MenuToolsToggleComment", QStringLiteral("Toggle Comment"),
              Keys(Qt::CTRL | Qt::Key_Slash), QStringLiteral("Comment or uncomment the selected lines"),
              &M::MenuToolsToggleCommentClick);
  // The gaps in this menu are named. BuildMatchBracketItem adds MenuToolsGap5 below, so the
  // numbers do not follow the order on screen, and code should look a gap up by name.
  MenuTools->addSeparator()->setObjectName(QStringLiteral("MenuToolsGap1"));
  MenuToolsDuplicateLine =
      AddItem(MenuTools, "MenuToolsDuplicateLine", QStringLiteral("Duplicate Line"),
              Keys(Qt::CTRL | Qt::Key_D), QStringLiteral("Duplicate the selected lines"),
              &M::MenuToolsDuplicateLineClick);
  MenuToolsDeleteLine =
      AddItem(MenuTools, "MenuToolsDeleteLine", QStringLiteral("Delete Line"),
              Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_K), QStringLiteral("Delete the selected lines"),
              &M::MenuToolsDeleteLineClick);
  MenuToolsMoveLineUp =
      AddItem(MenuTools, "MenuToolsMoveLineUp", QStringLiteral("Move Line Up"),
              Keys(Qt::ALT | Qt::Key_Up), QStringLiteral("Move the selected lines up"),
              &M::MenuToolsMoveLineUpClick);
  MenuToolsMoveLineDown =
      AddItem(MenuTools, "MenuToolsMoveLineDown", QStringLiteral("Move Line Down"),
              Keys(Qt::ALT | Qt::Key_Down), QStringLiteral("Move the selected lines down"),
              &M::MenuToolsMoveLineDownClick);
  MenuTools->addSeparator()->setObjectName(QStringLiteral("MenuToolsGap2"));
  // Unlike the commands above, its hint speaks of all lines and not of the selected ones. It also
  // has no shortcut.
  MenuToolsTrimTrailing =
      AddItem(MenuTools, "MenuToolsTrimTrailing", QStringLiteral("Trim Trailing Whitespace"), {},
              QStringLiteral("Remove blanks at the ends of all lines"),
              &M::MenuToolsTrimTrailingClick);
  // Must stay after MenuTools is created and after the last whole-line command, because it appends
  // its separator and item at the menu's present end.
  BuildMatchBracketItem();

  MenuWindow = Menu->addMenu(QStringLiteral("&Window"));
  MenuWindow->setObjectName(QStringLiteral("MenuWindow"));
  // The Window menu is left empty here. The group is ready for its entries, and being exclusive it
  // lets at most one of them be checked.
  m_windowGroup = new QActionGroup(this);
  m_windowGroup->setExclusive(true);

  MenuHelp = Menu->addMenu(QStringLiteral("&Help"));
  MenuHelp->setObjectName(QStringLiteral("MenuHelp"));
  MenuHelpVisitHomepage =
      AddItem(MenuHelp, "MenuHelpVisitHomepage", QStringLiteral("Visit Homepage..."), {},
              QStringLiteral("Visit my homepage for updates, comments etc."),
              &M::MenuHelpVisitHomepageClick);
  MenuHelpEmailAuthor =
      AddItem(MenuHelp, "MenuHelpEmailAuthor", QStringLiteral("Email Author..."), {},
              QStringLiteral("Send me an Email"), &M::MenuHelpEmailAuthorClick);
  MenuHelp->addSeparator();
  MenuHelpAbout = AddItem(MenuHelp, "MenuHelpAbout", QStringLiteral("&About..."), {},
                          QStringLiteral("Show About box"), &M::MenuHelpAboutClick);
}

// Sets up the menus for the file list, the page tabs, the editor and the status bar's encoding
// panel. They get their items in three ways: the first belongs to the explorer panel, the next two
// have actions of their own, and the last shares actions with the File menu.
void TFormMain::BuildPopupMenus() {
  using M = TFormMain;
  const QString none;
  // WidgetShortcut confines the key to the focus of the widget that the action belongs to, in
  // place of the default reach over the whole window, while the menu still prints it. The action
  // is returned so that the call can wrap AddItem. Popup items with a shortcut need this wrapper;
  // those without one do not.
  const auto shown = [](QAction* action) {
    action->setShortcutContext(Qt::WidgetShortcut);
    return action;
  };

  // The file list's menu is the explorer panel's own.
  PopupFiles = ExplorerPanel->PopupFiles();
  // The window keeps plain pointers to the panel's actions and creates none itself. They are valid
  // for as long as the panel keeps them.
  PopupFilesOpen = ExplorerPanel->PopupFilesOpen();
  PopupFilesRename = ExplorerPanel->PopupFilesRename();
  PopupFilesDelete = ExplorerPanel->PopupFilesDelete();
  PopupFilesRefresh = ExplorerPanel->PopupFilesRefresh();
  PopupFilesNewFolder = ExplorerPanel->PopupFilesNewFolder();
  PopupFilesSize = ExplorerPanel->PopupFilesSize();
  PopupFilesDate = ExplorerPanel->PopupFilesDate();

  // These are new actions that call the File menu's handlers, not the File menu's actions. They
  // name the current document in their hints and get no argument saying which tab was clicked.
  PopupPage = new QMenu(this);
  PopupPage->setObjectName(QStringLiteral("PopupPage"));
  shown(AddItem(PopupPage, "PopupPageSave", QStringLiteral("&Save"), Keys(Qt::CTRL | Qt::Key_S),
                QStringLiteral("Save file to disk"), &M::MenuFileSaveClick));
  AddItem(PopupPage, "PopupPageSaveAs", QStringLiteral("Save &As..."), {},
          QStringLiteral("Save current file as..."), &M::MenuFileSaveAsClick);
  AddItem(PopupPage, "PopupPageSaveAll", QStringLiteral("Save All"), {},
          QStringLiteral("Save all open files to disk"), &M::MenuFileSaveAllClick);
  PopupPage->addSeparator();
  shown(AddItem(PopupPage, "PopupPageClose", QStringLiteral("&Close"), Keys(Qt::CTRL | Qt::Key_W),
                QStringLiteral("Close current file"), &M::MenuFileCloseClick));
  AddItem(PopupPage, "PopupPageCloseAll", QStringLiteral("Close All"), {},
          QStringLiteral("Close all open files"), &M::MenuFileCloseAllClick);

  // As separate actions, these have an enabled state of their own. Disabling MenuEditCut does not
  // grey out PopupEditorCut, so code that updates one has to update the other too.
  PopupEditor = new QMenu(this);
  PopupEditor->setObjectName(QStringLiteral("PopupEditor"));
  shown(AddItem(PopupEditor, "PopupEditorUndo", QStringLiteral("&Undo"), Keys(Qt::CTRL | Qt::Key_Z),
                QStringLiteral("Undo last operation"), &M::MenuEditUndoClick));
  shown(AddItem(PopupEditor, "PopupEditorRedo", QStringLiteral("&Redo"),
                Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QStringLiteral("Redo last operation"),
                &M::MenuEditRedoClick));
  PopupEditor->addSeparator();
  shown(AddItem(PopupEditor, "PopupEditorCut", QStringLiteral("C&ut"), Keys(Qt::CTRL | Qt::Key_X),
                QStringLiteral("Cut selected text to clipboard"), &M::MenuEditCutClick));
  shown(AddItem(PopupEditor, "PopupEditorCopy", QStringLiteral("&Copy"), Keys(Qt::CTRL | Qt::Key_C),
                QStringLiteral("Copy selected text to disk"), &M::MenuEditCopyClick));
  shown(AddItem(PopupEditor, "PopupEditorPaste", QStringLiteral("&Paste"),
                Keys(Qt::CTRL | Qt::Key_V), QStringLiteral("Paste text from clipboard"),
                &M::MenuEditPasteClick));
  shown(AddItem(PopupEditor, "PopupEditorSelectAll", QStringLiteral("Select &All"),
                Keys(Qt::CTRL | Qt::Key_A), QStringLiteral("Select all text in current file"),
                &M::MenuEditSelectAllClick));

  // The File menu's own items, so that their check marks and hints stay one.
  PopupEncoding = new QMenu(this);
  PopupEncoding->setObjectName(QStringLiteral("PopupEncoding"));
  // A QAction can stand in several menus at once. Here the window's existing actions are added, so
  // enabling or checking one shows in both places, and no second shortcut or handler arises.
  PopupEncoding->addAction(MenuFileReopenEncoding);
  PopupEncoding->addAction(MenuFileSaveEncoding);
  PopupEncoding->addSeparator();
  // Adds the three line-break items in the order in which they joined the group. The group still
  // keeps them exclusive, whichever menu the click comes from.
  PopupEncoding->addActions(m_lineBreakGroup->actions());
  // The status bar reports the clicked panel and the place, and StatusPanelClick decides whether a
  // menu opens. Both values are captured by value, so the inner function does not depend on the
  // signal's reference to the point.
  connect(Status, &TStatusBar::PanelClicked, this, [this](int panel, const QPoint& at) {
    RunCommand([this, panel, at] { StatusPanelClick(panel, at); });
  });

  // With this policy the tab bar emits a signal on a right click instead of handling the menu
  // itself. Without it the connection below would never be called.
  Page->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
  // The point is in the tab bar's own coordinates, unlike the global position that
  // StatusPanelClick receives, so PagePopup has to map it before it shows a menu on the screen.
  connect(Page->tabBar(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PagePopup(at); });
}
