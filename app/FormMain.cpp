// The main window: creation in its fixed order, the layout, the hint line, the standard
// error box around every command, and the Help commands.
#include "app/FormMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QMenuBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

#include "app/AppConfig.h"
#include "app/ColourSchemes.h"
#include "app/CommandLine.h"
#include "app/DialogFilters.h"
#include "app/EditOptions.h"
#include "app/FileAttributes.h"
#include "app/FormSplash.h"
#include "app/Highlighters.h"
#include "app/MainSettings.h"
#include "app/Settings.h"
#include "app/StatusBar.h"
#include "app/TabRow.h"
#include "app/TabSheet.h"
#include "app/ToolbarImages.h"
#include "app/explorer/DropFileTarget.h"
#include "app/session/Session.h"
#include "platform/print/EditorPrint.h"

// Set at the start of the constructor, so code called during construction can already reach the
// window through it, though its members may still be unset.
TFormMain* FormMain = nullptr;

namespace {

constexpr int kInitialWidth = 632;
constexpr int kInitialHeight = 488;
constexpr int kExplorerWidth = 165;

QFont WindowFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(8);
  return font;
}

// Header, footer and body text share one font of 12 pixels. The loop runs over pointers so that
// the printer's own header and footer are changed, not copies.
void ConfigurePrint(TEditorPrint& print) {
  print.SetCopies(1);
  QFont font(QStringLiteral("Courier New"));
  font.setPixelSize(12);
  for (TPrintHeaderFooter* part : {&print.Header(), &print.Footer()}) {
    part->text.clear();
    part->frame = false;
    part->shaded = false;
    part->defaultFont = font;
    part->fontColor = Qt::black;
  }
  TPrintMargins margins;
  margins.left = 25;
  margins.right = 15;
  margins.top = 25;
  margins.bottom = 25;
  margins.header = 15;
  margins.footer = 15;
  margins.leftHeaderFooterIndent = 2;
  margins.rightHeaderFooterIndent = 2;
  margins.headerFooterInternal = 0.5;
  margins.mirror = false;
  print.SetMargins(margins);
  print.SetFont(font);
  print.SetHighlight(false);
  print.SetTabWidth(4);
  print.SetColor(Qt::white);
  print.SetWrap(true);
  print.SetLineNumbers(false);
}

}  // namespace

// BuildLayout must come before FormCreate, which uses the explorer panel, the tabs and the Tools
// menu without testing for null. The highlighters and colour schemes are made earlier still, in
// the initializer list.
TFormMain::TFormMain(const QStringList& arguments, TFormSplash* splash, QWidget* parent)
    : QMainWindow(parent),
      m_highlighters(std::make_unique<THighlighters>()),
      m_colourSchemes(std::make_unique<TColourSchemes>()) {
  FormMain = this;
  setObjectName(QStringLiteral("FormMain"));
  setWindowTitle(QStringLiteral(QM_PRODUCT_NAME));
  setWindowIcon(ProductIcon());
  setFont(WindowFont());
  resize(kInitialWidth, kInitialHeight);

  QFont editorFont(QStringLiteral("Courier New"));
  editorFont.setPixelSize(12);
  DlgFont.font = editorFont;
  Print = new TEditorPrint(this);
  ConfigurePrint(*Print);

  BuildLayout();
  FormCreate(arguments, splash);
}

// The tabs have to go in this body. Members such as m_highlighters are destroyed right after it,
// while child widgets are deleted only later by the base class, so editors left to that would
// outlive their highlighters. The loop ends only because DestroyTab takes the page out of the tab
// widget.
TFormMain::~TFormMain() {
  // Tabs going with the window are no documents closed by the user: their journals stay.
  m_session = nullptr;
  // Editors drop their highlighters before the instances go.
  while (Page->count() > 0) DestroyTab(Page->count() - 1);
  // Left alone if another window has put itself there since.
  if (FormMain == this) FormMain = nullptr;
}

// From the outside in: a column of toolbar, results splitter and status bar; the results splitter
// holds Splitter1 above the Find in Files panel; Splitter1 holds the explorer beside the tabs.
void TFormMain::BuildLayout() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  BuildToolbar();
  column->addWidget(Toolbar);

  Splitter1 = new QSplitter(Qt::Horizontal, central);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setHandleWidth(2);
  Splitter1->setOpaqueResize(true);
  Splitter1->setChildrenCollapsible(false);
  ExplorerPanel = new TExplorerPanel(*this, Splitter1);
  // Together with the splitter's ban on collapsing, a minimum of 1 keeps a drag from closing
  // either pane completely.
  ExplorerPanel->setMinimumWidth(1);
  Page = new QTabWidget(Splitter1);
  Page->setObjectName(QStringLiteral("Page"));
  Page->setMinimumWidth(1);
  Page->tabBar()->setAttribute(Qt::WA_Hover);
  Page->setElideMode(Qt::ElideNone);
  Page->setTabsClosable(true);
  Page->setMovable(true);
  PageTabs = new TTabRow(*Page->tabBar());
  // Closing can be asked for by the tab widget or by the tab row; both end in PageCloseClick. Each
  // goes through RunCommand because an exception must not escape from a slot into Qt's event loop.
  connect(Page, &QTabWidget::tabCloseRequested, this,
          [this](int index) { RunCommand([this, index] { PageCloseClick(index); }); });
  connect(PageTabs, &TTabRow::CloseRequested, this,
          [this](int index) { RunCommand([this, index] { PageCloseClick(index); }); });
  connect(Page->tabBar(), &QTabBar::tabMoved, this,
          [this] { RunCommand([this] { PageTabMoved(); }); });
  Splitter1->addWidget(ExplorerPanel);
  Splitter1->addWidget(Page);
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  // The explorer starts with 165 and the tabs with 632 - 165 = 467. By the stretch factors above,
  // extra width goes to the tabs.
  Splitter1->setSizes({kExplorerWidth, kInitialWidth - kExplorerWidth});
  // The Find in Files results stand below the explorer and the editors, with a handle of
  // their own.
  auto* resultsSplitter = new QSplitter(Qt::Vertical, central);
  resultsSplitter->setObjectName(QStringLiteral("SplitterResults"));
  resultsSplitter->setHandleWidth(2);
  resultsSplitter->setChildrenCollapsible(false);
  resultsSplitter->addWidget(Splitter1);
  FindInFiles = new TFindInFiles(*this, this, resultsSplitter);
  resultsSplitter->addWidget(FindInFiles->Panel());
  // Index 0 is Splitter1 and 1 the results panel, from the order of the addWidget calls; swapping
  // those would give the spare height to the results.
  resultsSplitter->setStretchFactor(0, 1);
  resultsSplitter->setStretchFactor(1, 0);
  column->addWidget(resultsSplitter, 1);
  // Slots run in the order they were connected, so UpdateMarks comes before PageChange. It is
  // called outside RunCommand, and so does not by itself note a settings change.
  connect(Page, &QTabWidget::currentChanged, this, [this] { UpdateMarks(); });
  connect(Page, &QTabWidget::currentChanged, this,
          [this] { RunCommand([this] { PageChange(); }); });

  Status = new TStatusBar(central);
  Status->setObjectName(QStringLiteral("Status"));
  column->addWidget(Status);

  setCentralWidget(central);
  BuildMenus();
  // The menu bar speaks in the desktop's menu font, as menus do everywhere; the window's
  // own small font is for its panels.
  Menu->setFont(QApplication::font("QMenuBar"));
}

// The order matters. The store comes first because the options, the restored settings and the zoom
// are read from it, and the options are set before the calls below open documents. The filters,
// drop target and column checks follow, and m_created is set only when all of that is done.
void TFormMain::FormCreate(const QStringList& arguments, TFormSplash* splash) {
  if (splash) splash->SetStatus(QStringLiteral("Loading Settings..."));
  // The store stays open for the program's life.
  m_settings = std::make_unique<TSettings>();
  m_editOptions = new TEditOptions(*this, *MenuTools);
  m_editOptions->SetValues(ReadEditOptions(*m_settings));
  const TSettingsValues stored = RestoreSettings(*this, *m_settings, *ExplorerPanel);
  ReadZoom();
  RestoreLastOpened(*this, stored, splash);
  OpenCommandLineFiles(arguments);
  BuildDialogFilters();
  // Neither the last session nor the command line left a document, so one is opened with an empty
  // path and the window does not start without a tab.
  if (DocumentCount() == 0) OpenDocument(QString(), false);
  Target = new TDropFileTarget(this);
  connect(Target, &TDropFileTarget::Drop, ExplorerPanel, &TExplorerPanel::TargetDrop);
  ExplorerPanel->ApplyColumnChecks();
  MenuViewShowClick();
  PageChange();
  m_created = true;
  if (splash) splash->hide();
  ReportSettingsProblem(*this, *m_settings);
}

// The arguments go to UTF-8 and back because CommandLineFiles works on std::string. The isFile
// test handed to it is false for folders and for paths that do not exist.
void TFormMain::OpenCommandLineFiles(const QStringList& arguments) {
  std::vector<std::string> pieces;
  pieces.reserve(size_t(arguments.size()));
  for (const QString& argument : arguments) pieces.push_back(argument.toStdString());
  const auto isFile = [](const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).isFile();
  };
  // One unreadable file is reported and the rest still open.
  for (const std::string& file : CommandLineFiles(pieces, isFile))
    RunCommand([this, &file] { OpenDocument(QString::fromStdString(file), false); });
}

void TFormMain::BuildDialogFilters() {
  DlgOpen.title = QStringLiteral("Open file for editing");
  DlgOpen.filters = DialogFilterEntries(m_highlighters->OpenFilter());
  DlgOpen.filterIndex = 0;
  DlgOpen.multiSelect = true;
  DlgOpen.fileMustExist = true;
  DlgSave.title = QStringLiteral("Save file to disk");
  DlgSave.filters = DialogFilterEntries(m_highlighters->SaveFilter());
  DlgSave.filterIndex = 0;
  DlgSave.overwritePrompt = true;
  DlgSave.pathMustExist = true;
  // Save As asks its read-only question about such a file; the dialog's own replace
  // question would make it two.
  DlgSave.callerAsksAbout = [](const QString& path) { return IsReadOnlyFile(path); };
}

// The change is noted before the command runs, so it counts even if the command then fails.
// m_session can be null, and the note is then skipped. Exceptions end here: a caller that needs to
// know whether the command succeeded must have it set a variable, as closeEvent does.
void TFormMain::RunCommand(const std::function<void()>& command) {
  if (m_session) m_session->NoteSettingsChanged();
  try {
    command();
  } catch (const std::exception& error) {
    // The text of what() is read as UTF-8, so messages thrown by commands have to be in that
    // encoding.
    UserInterface().ShowException(this, QString::fromUtf8(error.what()));
  } catch (...) {
    UserInterface().ShowException(this, QStringLiteral("An unexpected error stopped the command."));
  }
}

bool TFormMain::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && m_session) m_session->WindowActivated();
  // "Follow System" follows the desktop when its colours change while the program runs.
  if (event->type() == QEvent::ApplicationPaletteChange && m_colourSchemes &&
      m_colourSchemes->Kind() == TColourSchemeKind::FollowSystem)
    ApplyColourScheme();
  // Handled completely here, since hints go to the Status widget and not to a status bar of
  // QMainWindow. The other two events above still reach the base class.
  if (event->type() == QEvent::StatusTip) {
    EventsHint(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

// Qt sends an empty tip when the pointer leaves an item; ignoring it keeps the last hint on show.
void TFormMain::EventsHint(const QString& hint) {
  if (!hint.isEmpty()) Status->SetPanelText(TStatusBar::HintPanel, hint);
}

// `allowed` starts as false, so if FormCloseQuery throws, RunCommand shows the error and the
// window stays open with its documents.
void TFormMain::closeEvent(QCloseEvent* event) {
  bool allowed = false;
  RunCommand([this, &allowed] { allowed = FormCloseQuery(); });
  if (allowed)
    event->accept();
  else
    event->ignore();
}

void TFormMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (m_session) m_session->NoteSettingsChanged();
  FormResize();
}

void TFormMain::FormResize() {
  // A panel of no width could never be dragged back out.
  if (!ExplorerPanel->isHidden() && ExplorerPanel->width() == 0) {
    // A hidden panel rightly has no width and is passed over by the test above. For a visible one,
    // sizes of 0 and 630 become 1 and 630, and the splitter fits them to its real width.
    QList<int> sizes = Splitter1->sizes();
    if (!sizes.isEmpty() && sizes[0] == 0) {
      sizes[0] = 1;
      Splitter1->setSizes(sizes);
    }
  }
}

QString TFormMain::ExplorerFolder() const {
  return ExplorerPanel->TreeFolder();
}

void TFormMain::ExplorerRefresh() {
  ExplorerPanel->ExplorerTreeChange();
}

QString TFormMain::OpenDialogFilter() const {
  return QString::fromStdString(m_highlighters->OpenFilter());
}

// Valid only once FormCreate has made m_settings; the reference must not be kept beyond the
// window's life.
QSettings& TFormMain::Settings() const {
  return m_settings->Store();
}

// With a read-only store nothing is written, the session's part included. Otherwise all parts are
// written before the single Flush, and the report comes last so that it can cover a failure in any
// of them.
void TFormMain::WriteSettings() {
  if (m_settings->IsReadOnly()) return;
  m_settings->Write(CurrentSettings(*this, *ExplorerPanel));
  WriteZoom();
  if (m_editOptions) WriteEditOptions(*m_settings, m_editOptions->Values());
  if (m_session) m_session->WriteSettings();
  m_settings->Flush();
  ReportSettingsProblem(*this, *m_settings);
}

// close() leads to closeEvent, so Exit asks the same questions as the window's close button.
void TFormMain::MenuFileExitClick() {
  close();
}

void TFormMain::MenuHelpVisitHomepageClick() {
  UserInterface().OpenUrl(QUrl(QStringLiteral(QM_HOMEPAGE_URL)));
}

void TFormMain::MenuHelpEmailAuthorClick() {
  UserInterface().OpenUrl(QUrl(QStringLiteral("mailto:" QM_AUTHOR_EMAIL)));
}

void TFormMain::MenuHelpAboutClick() {
  // The pieces are joined at compile time, so each QM_ macro must expand to a plain string
  // literal; a variable would not compile here.
  const QString text = QStringLiteral(
      QM_PRODUCT_NAME " " QM_PRODUCT_VERSION
                      "\r\n"
                      "A text editor for web pages and scripts.\r\n"
                      "Written by " QM_MAKER_NAME
                      ".\r\n\r\n"
                      "Please visit the web site for updates, and send your comments.\r\n\r\n"
                      "Web: " QM_HOMEPAGE_URL
                      "\r\n"
                      "Email: " QM_AUTHOR_EMAIL);
  UserInterface().MessageBox(this, TMsgKind::mtCustom, text, mbOK);
}
