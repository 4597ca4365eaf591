// The main window: the frame every command lives in. It owns the menus, the toolbar, the
// status bar, the explorer panel's place, the page control whose tabs are the documents,
// the standard dialogs' settings, the printing component and the thirteen highlighter
// instances; it opens, saves and closes documents and keeps the window in step with the
// current one (the page-change refresh).
//
// The implementation is split by subject: FormMain.cpp (creation, layout, hints, help),
// FormMainMenus.cpp (menus, toolbar, popups), FormMainDocuments.cpp (tabs, opening, the
// page-change refresh, the status panels), FormMainSaving.cpp (saving and closing),
// FormMainCommands.cpp (the highlighting choice and the editing and view commands).
#pragma once

#include <QFont>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "app/explorer/ExplorerHost.h"
#include "app/explorer/ExplorerPanel.h"
#include "app/search/FindInFiles.h"
#include "app/search/SearchHost.h"
#include "platform/editor/EditorTypes.h"
#include "platform/text/TextEncoding.h"
#include "platform/ui/UserInterface.h"

class QAction;
class QActionGroup;
class QComboBox;
class QFrame;
class QMenu;
class QMenuBar;
class QSettings;
class QSplitter;
class QTabWidget;
class QToolButton;
class TEditorControl;
class TEditOptions;
class TDropFileTarget;
class TEditorPrint;
class TFormSplash;
class TSession;
class TSettings;
class THighlighters;
class TColourSchemes;
class TStatusBar;
class TSynCustomHighlighter;
class TBusyCursor;
class TTabRow;
class TTabSheet;

// The font dialog's current font: the editor font every document takes.
struct TFontDialogState {
  QFont font;
  int charset = 0;
};

class TFormMain : public QMainWindow,
                  public TExplorerHost,
                  public TSearchHost,
                  public TFindInFilesHost {
  Q_OBJECT

 public:
  // Builds the window and runs its creation steps: `arguments` are the command line's
  // arguments after the program name; `splash`, when given, shows the progress and is
  // hidden at the end.
  explicit TFormMain(const QStringList& arguments, TFormSplash* splash = nullptr,
                     QWidget* parent = nullptr);
  ~TFormMain() override;

  // ---- Documents ----
  int DocumentCount() const;
  TTabSheet* Document(int index) const;
  TTabSheet* CurrentDocument() const;
  TEditorControl* CurrentEditor() const override;
  // Makes the tab holding `path` active (without the page-change refresh); false when no
  // tab holds it or the path is empty.
  bool ActivateDocument(const QString& path);
  // Opens `path` in a new tab (an empty path, or one naming no file, gives an untitled
  // document), or only activates the tab that already holds it. Throws when the file
  // cannot be read; no tab is then added.
  void OpenDocument(const QString& path, bool refresh);
  // The explorer's opening: see TExplorerHost.
  void OpenDocuments(const QStringList& paths, bool replaceBlankTab) override;
  void PageChange() override;
  void FocusCurrentEditor() override;
  QString OpenDialogFilter() const override;
  void EditorStatusChange();

  // ---- Commands ----
  void MenuFileNewClick();
  void MenuFileOpenClick();
  void MenuFileSaveClick();
  void MenuFileSaveAsClick();
  void MenuFileSaveAllClick();
  void MenuFileCloseClick();
  void MenuFileCloseAllClick();
  // A tab's close button or a middle click on it: that document closes as File > Close
  // closes the current one, and the current one stays current.
  void PageCloseClick(int index);
  void MenuFilePrintClick();
  void MenuFileReopenEncodingClick();
  void MenuFileSaveEncodingClick();
  void MenuFileLineBreakLFClick();
  void MenuFileLineBreakCRLFClick();
  void MenuFileLineBreakCRClick();
  void MenuFileExitClick();
  // A click on the status bar: the encoding panel offers the encoding and break commands.
  void StatusPanelClick(int panel, const QPoint& globalPos);
  void MenuEditUndoClick();
  void MenuEditRedoClick();
  void MenuEditCutClick();
  void MenuEditCopyClick();
  void MenuEditPasteClick();
  void MenuEditSelectAllClick();
  void MenuEditJumpClick();
  void MenuEditTimestampClick();
  void MenuEditIndentClick();
  void MenuEditUnindentClick();
  void MenuEditLowercaseClick();
  void MenuEditUppercaseClick();
  void MenuSearchFindClick();
  void MenuSearchFindNextClick();
  void MenuSearchReplaceClick();
  void ComboFindKeyUp(int key);
  void MenuViewPreviousClick();
  void MenuViewNextClick();
  // The tab row's popup at `at` (tab bar coordinates), over the tab there.
  void PagePopup(const QPoint& at);
  // A tab dragged to another place: the Window menu follows the new order.
  void PageTabMoved();
  void MenuViewShowClick();
  void MenuViewRefreshClick();
  void MenuViewExecuteClick();
  void MenuViewExecute2Click();
  void MenuViewHighlightingDisableClick();
  void MenuViewHighlightingAutomaticClick();
  void MenuViewHighlightingItemClick(QAction* item);
  void MenuViewHighlightingModernClick();
  void MenuViewHighlightingDialectClick(QAction* item);
  // Puts the stored syntax and SQL dialect on the menu items and the highlighters.
  void ApplySyntaxChoice(bool modern, const QString& dialect);
  void MenuViewColourSchemeClick(QAction* item);
  // Checks the item of that scheme name and applies it; an unknown name leaves the scheme.
  void ApplyColourSchemeChoice(const QString& name);
  QString ColourSchemeChoice() const;
  void MenuToolsMatchBracketClick();
  void MenuViewWordWrapClick();
  // Puts the Word Wrap check on every editor and on the selection items.
  void ApplyWordWrap();
  // ---- Zoom (FormMainZoom.cpp) ----
  void MenuViewZoomInClick();
  void MenuViewZoomOutClick();
  void MenuViewZoomResetClick();
  // Steps the zoom of every editor (positive larger); the current editor shows it at once,
  // the others when they are next shown.
  void ZoomEditors(int steps);
  // Points from the chosen font's size; 0 shows the chosen font.
  int ZoomOffset() const { return m_zoom; }
  // The font the Font dialog holds, where it exists; editors show it zoomed.
  QFont StoredEditorFont() const;
  void MenuOptionsFontClick();
  void MenuOptionsDateTimeClick();
  void MenuOptionsSelectClick();
  void MenuOptionsItemClick();
  void MenuToolsToggleCommentClick();
  void MenuToolsDuplicateLineClick();
  void MenuToolsDeleteLineClick();
  void MenuToolsMoveLineUpClick();
  void MenuToolsMoveLineDownClick();
  void MenuToolsTrimTrailingClick();
  void MenuWindowItemClick(QAction* item);
  void MenuHelpVisitHomepageClick();
  void MenuHelpEmailAuthorClick();
  void MenuHelpAboutClick();
  // The close sequence: asks for every modified document; true when the window may close.
  bool FormCloseQuery();
  // Shows a hint in the hint panel; an empty hint leaves the old one.
  void EventsHint(const QString& hint);

  // Runs one command: an error it does not handle itself stops it and is shown in the
  // standard error box, and the program goes on. Every control's command goes through here.
  void RunCommand(const std::function<void()>& command) override;
  QComboBox* SearchBox() const override { return ComboFind; }
  void SearchHint(const QString& hint) override { EventsHint(hint); }

  // ---- Find in Files (FormMainFindInFiles.cpp) ----
  void MenuSearchFindInFilesClick();
  void MenuSearchNextResultClick();
  void MenuSearchPreviousResultClick();
  void MenuSearchShowResultsClick();
  QString FindInFilesFolder() const override;
  std::vector<TOpenDocument> FindInFilesOpenDocuments() const override;
  void OpenSearchResult(const QString& path, std::int64_t line, std::int64_t byteOffset,
                        int length) override;
  void RunFindInFilesCommand(const std::function<void()>& command) override {
    RunCommand(command);
  }
  // Marks the toolbar box's text (or the word at the caret) in the current editor.
  void UpdateMarks();
  TFindInFiles* FindInFiles = nullptr;
  QAction* MenuSearchFindInFiles = nullptr;
  QAction* MenuSearchNextResult = nullptr;
  QAction* MenuSearchPreviousResult = nullptr;
  QAction* MenuSearchShowResults = nullptr;

  // The session's watching, journals and recovery; none in tests that do without.
  void AttachSession(TSession* session) { m_session = session; }
  TSession* Session() const { return m_session; }

  THighlighters& Highlighters() const { return *m_highlighters; }
  QSettings& Settings() const;
  TSettings& SettingsStore() const { return *m_settings; }
  // The Tools menu's editing options (tab width, spaces, auto-close, trim on save).
  TEditOptions* EditOptions() const { return m_editOptions; }

  // ---- Components, by the names the rest of the program uses ----
  QWidget* Toolbar = nullptr;
  QToolButton* BtnNew = nullptr;
  QToolButton* BtnOpen = nullptr;
  QToolButton* BtnSave = nullptr;
  QToolButton* BtnSaveAll = nullptr;
  QToolButton* BtnPrint = nullptr;
  QToolButton* BtnUndo = nullptr;
  QToolButton* BtnRedo = nullptr;
  QToolButton* BtnCut = nullptr;
  QToolButton* BtnCopy = nullptr;
  QToolButton* BtnPaste = nullptr;
  QWidget* PanelFind = nullptr;
  QComboBox* ComboFind = nullptr;
  QToolButton* BtnFindNext = nullptr;
  QToolButton* BtnFind = nullptr;
  QToolButton* BtnReplace = nullptr;
  TStatusBar* Status = nullptr;
  TExplorerPanel* ExplorerPanel = nullptr;
  QSplitter* Splitter1 = nullptr;
  QTabWidget* Page = nullptr;
  // The tab row's middle click and wheel.
  TTabRow* PageTabs = nullptr;

  QMenuBar* Menu = nullptr;
  QMenu* MenuFile = nullptr;
  QAction* MenuFileNew = nullptr;
  QAction* MenuFileOpen = nullptr;
  QAction* MenuFileSave = nullptr;
  QAction* MenuFileSaveAs = nullptr;
  QAction* MenuFileSaveAll = nullptr;
  QAction* MenuFileClose = nullptr;
  QAction* MenuFileCloseAll = nullptr;
  QAction* MenuFilePrint = nullptr;
  QAction* MenuFileReopenEncoding = nullptr;
  QAction* MenuFileSaveEncoding = nullptr;
  QMenu* MenuFileLineBreak = nullptr;
  QAction* MenuFileLineBreakLF = nullptr;
  QAction* MenuFileLineBreakCRLF = nullptr;
  QAction* MenuFileLineBreakCR = nullptr;
  QAction* MenuFileExit = nullptr;
  QMenu* MenuEdit = nullptr;
  QAction* MenuEditUndo = nullptr;
  QAction* MenuEditRedo = nullptr;
  QAction* MenuEditCut = nullptr;
  QAction* MenuEditCopy = nullptr;
  QAction* MenuEditPaste = nullptr;
  QAction* MenuEditSelectAll = nullptr;
  QAction* MenuEditJump = nullptr;
  QAction* MenuEditTimestamp = nullptr;
  QAction* MenuEditIndent = nullptr;
  QAction* MenuEditUnindent = nullptr;
  QAction* MenuEditLowercase = nullptr;
  QAction* MenuEditUppercase = nullptr;
  QMenu* MenuSearch = nullptr;
  QAction* MenuSearchFind = nullptr;
  QAction* MenuSearchFindNext = nullptr;
  QAction* MenuSearchReplace = nullptr;
  QMenu* MenuView = nullptr;
  QAction* MenuViewPrevious = nullptr;
  QAction* MenuViewNext = nullptr;
  QAction* MenuViewToolbar = nullptr;
  QAction* MenuViewExplorer = nullptr;
  QAction* MenuViewStatusBar = nullptr;
  QAction* MenuViewRefresh = nullptr;
  QAction* MenuViewExecute = nullptr;
  QAction* MenuViewExecute2 = nullptr;
  QMenu* MenuViewHighlighting = nullptr;
  QAction* MenuViewHighlightingDisable = nullptr;
  QAction* MenuViewHighlightingAutomatic = nullptr;
  // The eleven language items in menu order, ASP to XML.
  std::vector<QAction*> MenuViewHighlightingItems;
  QAction* MenuViewHighlightingModern = nullptr;
  QMenu* MenuViewHighlightingSQLDialect = nullptr;
  QAction* MenuViewZoomIn = nullptr;
  QAction* MenuViewZoomOut = nullptr;
  QAction* MenuViewZoomReset = nullptr;
  // One item per SQL dialect in THighlighters::SQLDialectNames order.
  std::vector<QAction*> MenuViewHighlightingDialects;
  // View > Colour Scheme: Classic, Light, Dark, Follow System; the item's data is its name.
  QMenu* MenuViewColourScheme = nullptr;
  std::vector<QAction*> MenuViewColourSchemeItems;
  QAction* MenuToolsMatchBracket = nullptr;
  QAction* MenuViewWordWrap = nullptr;
  QMenu* MenuOptions = nullptr;
  QAction* MenuOptionsFont = nullptr;
  QAction* MenuOptionsDateTime = nullptr;
  QAction* MenuOptionsNormalSelect = nullptr;
  QAction* MenuOptionsLineSelect = nullptr;
  QAction* MenuOptionsColumnSelect = nullptr;
  QAction* MenuOptionsLastOpened = nullptr;
  QAction* MenuOptionsMatch = nullptr;
  QAction* MenuOptionsAutoIndent = nullptr;
  QAction* MenuOptionsDragDropEditing = nullptr;
  QAction* MenuOptionsKeepCaretX = nullptr;
  QAction* MenuOptionsRightMouseMovesCursor = nullptr;
  QAction* MenuOptionsScrollPastEOF = nullptr;
  QAction* MenuOptionsScrollPastEOL = nullptr;
  QAction* MenuOptionsShowScrollHint = nullptr;
  QAction* MenuOptionsShowSpecialChars = nullptr;
  QMenu* MenuTools = nullptr;
  QAction* MenuToolsToggleComment = nullptr;
  QAction* MenuToolsDuplicateLine = nullptr;
  QAction* MenuToolsDeleteLine = nullptr;
  QAction* MenuToolsMoveLineUp = nullptr;
  QAction* MenuToolsMoveLineDown = nullptr;
  QAction* MenuToolsTrimTrailing = nullptr;
  QMenu* MenuWindow = nullptr;
  QMenu* MenuHelp = nullptr;
  QAction* MenuHelpVisitHomepage = nullptr;
  QAction* MenuHelpEmailAuthor = nullptr;
  QAction* MenuHelpAbout = nullptr;

  QMenu* PopupFiles = nullptr;
  // The file list's items; their commands come with the explorer panel.
  QAction* PopupFilesOpen = nullptr;
  QAction* PopupFilesRename = nullptr;
  QAction* PopupFilesDelete = nullptr;
  QAction* PopupFilesRefresh = nullptr;
  QAction* PopupFilesNewFolder = nullptr;
  QAction* PopupFilesSize = nullptr;
  QAction* PopupFilesDate = nullptr;
  QMenu* PopupPage = nullptr;
  QMenu* PopupEditor = nullptr;
  // Shown by a click on the encoding panel.
  QMenu* PopupEncoding = nullptr;

  TFileDialogOptions DlgOpen;
  TFileDialogOptions DlgSave;
  TFontDialogState DlgFont;
  TEditorPrint* Print = nullptr;
  TDropFileTarget* Target = nullptr;

  // The instance chosen last from a language item of the Highlighting menu.
  TSynCustomHighlighter* ManualHighlighter = nullptr;
  // The Date/Time command's picture.
  QString TimestampFormat = QStringLiteral("h:nn:ss d/mm/yyyy");

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class TSession;

  // Creation.
  void BuildLayout();
  void BuildToolbar();
  void BuildMenus();
  void BuildFileAndEditMenus();
  void BuildSearchAndViewMenus();
  void BuildOptionsAndHelpMenus();
  void BuildPopupMenus();
  void BuildSyntaxItems();
  void BuildColourSchemeItems();
  // Tools > Go to Matching Bracket, after the line commands (the typing options follow).
  void BuildMatchBracketItem();
  // The scheme in force, on every editor, the highlighters and the explorer's lists.
  void ApplyColourScheme();
  void BuildWrapItem();
  void BuildZoomItems();
  void ReadZoom();
  void WriteZoom();
  // Line states of one syntax or dialect mean nothing to another: every editor that shows a
  // highlighter scans its text again.
  void RescanHighlightedEditors();
  void FormCreate(const QStringList& arguments, TFormSplash* splash);
  void OpenCommandLineFiles(const QStringList& arguments);
  void BuildDialogFilters();
  void FormResize();

  // Menu and toolbar helpers: every item's command runs through RunCommand.
  QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                   const QKeySequence& shortcut, const QString& hint, void (TFormMain::*handler)());
  QAction* AddCheck(QMenu* menu, const char* name, const QString& caption,
                    const QKeySequence& shortcut, bool checked, const QString& hint,
                    void (TFormMain::*handler)());
  QToolButton* AddButton(const char* name, int image, const QString& hint,
                         void (TFormMain::*handler)());
  void Bind(QAction* action, void (TFormMain::*handler)());

  // Documents.
  TTabSheet* CreateDocument();
  void ConfigureEditor(TEditorControl& editor);
  void SetDocumentName(TTabSheet& sheet, const QString& path);
  bool IsBlankUntitled(const TTabSheet& sheet) const;
  void AskDoubleSpaced(TTabSheet& sheet);
  // A save of the file that died may have left it cut short: offers its backup back.
  void OfferLeftoverBackups(const QString& path);
  // Tab changes the program makes itself, without the page control's change event.
  void SelectTab(int index);
  void DestroyTab(int index);
  void RefreshWindowMenu();
  void ChooseHighlighter(TEditorControl& editor, const QString& path);
  TEditorOptions CheckedEditorOptions() const;
  TSelectionMode CheckedSelectionMode() const;
  // The stored font at the zoomed size, and the gutter's font in proportion.
  QFont EditorFont() const;
  QFont GutterFont() const;
  QFont ZoomedGutterFont(QFont font) const;
  // Gives the current editor the zoomed fonts; each font change measures once.
  void ApplyZoom(TEditorControl& editor);
  QString InitialDialogFolder(const QString& settingName) const;
  // The explorer tree's selected folder, and listing it again, until the explorer panel
  // lands: the root folder, and nothing to list.
  QString ExplorerFolder() const;
  void ExplorerRefresh();

  // Saving and closing. Each returns whether the document was written.
  bool SaveDocument(TTabSheet& sheet);
  bool SaveDocumentAs(TTabSheet& sheet);
  // False when the file on disk changed and the user chose not to write over it.
  // A busy cursor around the write is released while the user is asked.
  bool WriteDocument(TTabSheet& sheet, const QString& path, TBusyCursor* busy = nullptr);
  bool AskReadOnly(const QString& path);
  // When the document's encoding cannot hold its text, asks whether to save it as UTF-8
  // instead; false (nothing to write) on No.
  bool SettleEncoding(TTabSheet& sheet);
  void SetDocumentLineBreak(TLineBreak lineBreak);
  int ChooseEncoding(const QString& caption, const TEncoding& current);
  TMsgButton AskChanged(TTabSheet& sheet, TMsgKind kind, TMsgButtons buttons);
  void CloseDocument(TTabSheet& sheet);
  void WriteSettings();

  TReplaceAction EditorReplaceText(const std::string& search, const std::string& replacement,
                                   int line, int column);

  std::unique_ptr<THighlighters> m_highlighters;
  std::unique_ptr<TColourSchemes> m_colourSchemes;
  std::unique_ptr<TSettings> m_settings;
  // The explorer's stored values, kept until the panel holds them.
  QActionGroup* m_highlightingGroup = nullptr;
  QActionGroup* m_selectGroup = nullptr;
  QActionGroup* m_windowGroup = nullptr;
  QActionGroup* m_lineBreakGroup = nullptr;
  std::vector<QAction*> m_windowItems;
  bool m_created = false;
  int m_zoom = 0;
  TSession* m_session = nullptr;
  TEditOptions* m_editOptions = nullptr;
};

// The folder of a file, with its trailing separator, as the dialog folders are stored.
QString FolderOf(const QString& file);

// The one main window of the program (none before it is created and after it is gone).
extern TFormMain* FormMain;
