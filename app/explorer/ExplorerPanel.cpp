// The explorer panel: layout, listing, opening, the file commands and the keys. Every command
// the user starts runs through the host, so an error it raises reaches the standard error box;
// file-system failures of rename, delete and new folder are silent, the list afterwards being
// the only feedback.
#include "app/explorer/ExplorerPanel.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>
#include <filesystem>
#include <string>

#include "app/BusyCursor.h"
#include "app/FrozenDrawing.h"
#include "app/LocaleFormats.h"
#include "app/explorer/ExplorerFilesModel.h"
#include "app/explorer/ExplorerHost.h"
#include "app/explorer/FileOperations.h"
#include "app/explorer/FolderListing.h"
#include "app/explorer/SystemTreeView.h"
#include "platform/ui/UserInterface.h"

namespace {

// The starting width of the panel; the resize in the constructor sets nothing fixed, so a
// surrounding layout or splitter may change it.
constexpr int kPanelWidth = 165;
constexpr int kTreeHeight = 180;
constexpr int kFilterPanelHeight = 23;
constexpr int kFilterLeft = 32;
constexpr int kFilterWidthLess = 31;
constexpr int kSizeWidth = 70;
constexpr int kModifiedWidth = 90;  // the least; the font may ask for more
constexpr int kColumnPadding = 8;
constexpr int kFilenameWidthLeast = 40;

// Already in the order of FilterLess, which AddFilterEntry relies on when it looks for the place
// of a new entry.
const QStringList kFirstFilters = {"*.*",  "*.asp", "*.cgi", "*.ht*", "*.java",
                                   "*.js", "*.php", "*.pl",  "*.txt"};

// Uses wide characters on Windows and the file system's own encoding elsewhere, so that names
// beyond ASCII reach the file functions unharmed.
std::filesystem::path ToPath(const QString& path) {
#ifdef _WIN32
  return std::filesystem::path(path.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// The filter in the form the listing matches names in: see NameText in the list's model.
std::string PatternBytes(const QString& filter) {
#ifdef _WIN32
  return filter.toStdString();
#else
  return QFile::encodeName(filter).toStdString();
#endif
}

// Folds A to Z only and leaves other letters as they are. One character always gives one
// character, so the text keeps its length and the cursor its place when the validator rewrites
// what was typed.
QChar FoldAscii(QChar c) {
  return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() - u'A' + u'a') : c;
}

QString LowerAscii(QString text) {
  for (QChar& c : text) c = FoldAscii(c);
  return text;
}

// The order of the filter box's list: letters without regard to case, as the box sorts.
bool FilterLess(const QString& a, const QString& b) {
  // Texts that differ only in case compare equal once folded, and the plain comparison then
  // decides: "*.C" comes before "*.c". Two different texts thus have a definite order.
  const int order = LowerAscii(a).compare(LowerAscii(b));
  return order != 0 ? order < 0 : a < b;
}

// Turns typed capitals into small letters as they are typed.
class TLowerCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Refuses nothing, not even an empty text; the work is done by changing `input` in place.
  State validate(QString& input, int&) const override {
    input = LowerAscii(input);
    return Acceptable;
  }
};

// The keypad flag is masked out because the keypad's Enter and Delete carry it. Other modifiers
// make the test fail, so Shift+Delete is not a plain Delete.
bool IsPlainKey(const QKeyEvent* event, int key) {
  return event->key() == key && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

// The tree is created before the file list because their places in the splitter count: index 0 is
// the tree, whose height TreeHeight reads, and index 1 the list. The starting height is set last,
// when both are there to share the space.
TExplorerPanel::TExplorerPanel(TExplorerHost& host, QWidget* parent)
    : QFrame(parent), m_host(host) {
  setObjectName(QStringLiteral("ExplorerPanel"));
  setFrameShape(QFrame::NoFrame);
  resize(kPanelWidth, height());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);

  m_splitter2 = new QSplitter(Qt::Vertical, this);
  m_splitter2->setObjectName(QStringLiteral("Splitter2"));
  m_splitter2->setHandleWidth(2);
  m_splitter2->setOpaqueResize(true);
  m_splitter2->setChildrenCollapsible(false);
  layout->addWidget(m_splitter2, 1);
  CreateTree();
  CreateFileList();
  CreateFilterBox();
  layout->addWidget(m_explorerFilterPanel);
  CreatePopupFiles();
  SetTreeHeight(kTreeHeight);
}

void TExplorerPanel::CreateTree() {
  m_explorerTree = new TSystemTreeView(m_splitter2);
  m_explorerTree->setObjectName(QStringLiteral("ExplorerTree"));
  m_explorerTree->setMinimumSize(1, 1);
  m_explorerTree->installEventFilter(this);
  m_splitter2->addWidget(m_explorerTree);
  // With stretch 0 here and 1 for the list, a change of the panel's height goes to the list and
  // the tree keeps the height the user gave it.
  m_splitter2->setStretchFactor(0, 0);
  connect(m_explorerTree, &TSystemTreeView::Change, this,
          [this] { Run(&TExplorerPanel::ExplorerTreeChange); });
}

void TExplorerPanel::CreateFileList() {
  m_filesModel = new TExplorerFilesModel(this);
  m_explorerFiles = new QTableView(m_splitter2);
  m_explorerFiles->setObjectName(QStringLiteral("ExplorerFiles"));
  m_explorerFiles->setModel(m_filesModel);
  m_explorerFiles->setMinimumSize(1, 1);
  m_explorerFiles->setShowGrid(true);
  m_explorerFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_explorerFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_explorerFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The model has no sorting of its own; rows stay in the order the listing delivered.
  m_explorerFiles->setSortingEnabled(false);
  m_explorerFiles->setWordWrap(false);
  m_explorerFiles->setIconSize(QSize(14, 13));
  m_explorerFiles->setStatusTip(QStringLiteral("Double click to open a file"));
  m_explorerFiles->setContextMenuPolicy(Qt::CustomContextMenu);
  QHeaderView* rows = m_explorerFiles->verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setMinimumSectionSize(1);
  // A row has to hold the 13 pixel icon as well as the text: a font 10 high gives max(10, 13) + 3
  // = 16, one 17 high gives 20.
  rows->setDefaultSectionSize(std::max(fontMetrics().height(), 13) + 3);
  QHeaderView* columns = m_explorerFiles->horizontalHeader();
  columns->setSectionsClickable(false);
  columns->setHighlightSections(false);
  columns->setStretchLastSection(false);
  // Closed columns are columns of width 0. With a larger minimum the header would not let them
  // shrink to 0, and the tests for a width of 0 in UpdateColumnChecks and ExplorerPanelResize
  // would fail.
  columns->setMinimumSectionSize(0);
  columns->setSectionResizeMode(QHeaderView::Interactive);
  columns->resizeSection(TExplorerFilesModel::kFilename, 130);
  columns->resizeSection(TExplorerFilesModel::kSize, 0);
  columns->resizeSection(TExplorerFilesModel::kModified, 0);
  m_explorerFiles->installEventFilter(this);
  // The list and its viewport are watched separately: keys arrive at the list, while a change of
  // the client width arrives as a resize of the viewport.
  m_explorerFiles->viewport()->installEventFilter(this);
  m_splitter2->addWidget(m_explorerFiles);
  m_splitter2->setStretchFactor(1, 1);
  connect(m_explorerFiles, &QAbstractItemView::doubleClicked, this,
          &TExplorerPanel::ExplorerFilesDblClick);
  connect(m_explorerFiles, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The position of the signal is in viewport coordinates, below the header, so it is the
    // viewport that maps it. The menu is created after this connection, which is fine because the
    // member is read when the signal comes.
    m_popupFiles->popup(m_explorerFiles->viewport()->mapToGlobal(at));
  });
}

void TExplorerPanel::CreateFilterBox() {
  m_explorerFilterPanel = new QFrame(this);
  m_explorerFilterPanel->setObjectName(QStringLiteral("ExplorerFilterPanel"));
  m_explorerFilterPanel->setFixedHeight(kFilterPanelHeight);
  m_filterCaption = new QLabel(QStringLiteral(" Filter:"), m_explorerFilterPanel);
  m_filterCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_explorerFilter = new QComboBox(m_explorerFilterPanel);
  m_explorerFilter->setObjectName(QStringLiteral("ExplorerFilter"));
  m_explorerFilter->setEditable(true);
  // The box adds nothing by itself; ExplorerFilterKeyUp puts the text into the list when Enter is
  // released.
  m_explorerFilter->setInsertPolicy(QComboBox::NoInsert);
  m_explorerFilter->setDuplicatesEnabled(true);
  // A completer would add characters the user has not typed, and as each change of the text lists
  // the folder again, it would be listed with a filter nobody entered.
  m_explorerFilter->setCompleter(nullptr);
  m_explorerFilter->setValidator(new TLowerCaseValidator(m_explorerFilter));
  m_explorerFilter->setStatusTip(QStringLiteral("File list filter"));
  m_explorerFilter->lineEdit()->setStatusTip(QStringLiteral("File list filter"));
  m_explorerFilter->addItems(kFirstFilters);
  m_explorerFilter->setEditText(QStringLiteral("*.*"));
  // Keys typed into the box reach the combo box, which hands them to its line edit without
  // passing the line edit's filters; keys sent to the line edit itself stay there.
  m_explorerFilter->installEventFilter(this);
  m_explorerFilter->lineEdit()->installEventFilter(this);
  m_explorerFilterPanel->installEventFilter(this);
  // Connected after the entries and the first text are in, so filling the box does not start a
  // listing. From here on each change of the text lists the folder again, whether typed, picked
  // from the list or set by SetFilterText.
  connect(m_explorerFilter, &QComboBox::editTextChanged, this,
          [this] { Run(&TExplorerPanel::PopupFilesRefreshClick); });
}

void TExplorerPanel::CreatePopupFiles() {
  m_popupFiles = new QMenu(this);
  m_popupFiles->setObjectName(QStringLiteral("PopupFiles"));
  // Makes one menu entry whose command runs through Run, so that the menu and the keys of the list
  // take the same way to the same method.
  auto item = [this](const char* name, const QString& caption, void (TExplorerPanel::*command)(),
                     const QKeySequence& key = {}) {
    QAction* action = m_popupFiles->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    // The keys are shown here and taken by the list itself while it has the focus.
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetShortcut);
    connect(action, &QAction::triggered, this, [this, command] { Run(command); });
    return action;
  };
  m_popupFilesOpen = item("PopupFilesOpen", "Open", &TExplorerPanel::PopupFilesOpenClick);
  m_popupFiles->setDefaultAction(m_popupFilesOpen);
  m_popupFiles->addSeparator();
  m_popupFilesRename = item("PopupFilesRename", "Rename...", &TExplorerPanel::PopupFilesRenameClick,
                            QKeySequence(Qt::Key_F2));
  m_popupFilesDelete = item("PopupFilesDelete", "Delete...", &TExplorerPanel::PopupFilesDeleteClick,
                            QKeySequence(Qt::Key_Delete));
  m_popupFilesRefresh = item("PopupFilesRefresh", "Refresh",
                             &TExplorerPanel::PopupFilesRefreshClick, QKeySequence(Qt::Key_F5));
  m_popupFiles->addSeparator();
  m_popupFilesNewFolder =
      item("PopupFilesNewFolder", "New Folder...", &TExplorerPanel::PopupFilesNewFolderClick);
  m_popupFiles->addSeparator();
  QMenu* columns = m_popupFiles->addMenu(QStringLiteral("Columns"));
  columns->setObjectName(QStringLiteral("PopupFilesColumns"));
  m_popupFilesSize = columns->addAction(QStringLiteral("File Size"));
  m_popupFilesSize->setObjectName(QStringLiteral("PopupFilesSize"));
  m_popupFilesDate = columns->addAction(QStringLiteral("Date Modified"));
  m_popupFilesDate->setObjectName(QStringLiteral("PopupFilesDate"));
  for (QAction* check : {m_popupFilesSize, m_popupFilesDate}) {
    check->setCheckable(true);
    // Bound to `triggered`, which only a user's choice sends. SetFileSizeChecked and
    // SetDateModifiedChecked can therefore move the ticks without changing any column width.
    connect(check, &QAction::triggered, this, &TExplorerPanel::PopupFilesViewClick);
  }
  connect(m_popupFiles, &QMenu::aboutToShow, this, &TExplorerPanel::PopupFilesPopup);
}

// For commands started from a signal or a key. A method already running as a command calls others
// directly, as the rename does with ExplorerTreeChange, so that an error ends the whole command
// and not just its last step.
void TExplorerPanel::Run(void (TExplorerPanel::*command)()) {
  m_host.RunCommand([this, command] { (this->*command)(); });
}

// ---- settings values ----

int TExplorerPanel::TreeHeight() const {
  return m_splitter2->sizes().value(0);
}

void TExplorerPanel::SetTreeHeight(int height) {
  // Before the first layout the splitter may be lower than the height asked for. At 400 pixels a
  // tree of 180 leaves 220 for the list; at 100 the total becomes 182 and the list gets 2, and
  // gains height later through its stretch factor.
  const int total = std::max(m_splitter2->height(), height + 2);
  m_splitter2->setSizes({height, std::max(total - height, 1)});
}

QString TExplorerPanel::TreeFolder() const {
  return m_explorerTree->Selection();
}

void TExplorerPanel::SetTreeFolder(const QString& folder) {
  m_explorerTree->SetSelection(folder);
}

int TExplorerPanel::ColumnWidth(int column) const {
  return m_explorerFiles->horizontalHeader()->sectionSize(column);
}

void TExplorerPanel::SetColumnWidth(int column, int width) {
  m_explorerFiles->horizontalHeader()->resizeSection(column, std::max(width, 0));
}

bool TExplorerPanel::FileSizeChecked() const {
  return m_popupFilesSize->isChecked();
}
// Moves the tick only; the column follows when ApplyColumnChecks is called.
void TExplorerPanel::SetFileSizeChecked(bool checked) {
  m_popupFilesSize->setChecked(checked);
}
bool TExplorerPanel::DateModifiedChecked() const {
  return m_popupFilesDate->isChecked();
}
void TExplorerPanel::SetDateModifiedChecked(bool checked) {
  m_popupFilesDate->setChecked(checked);
}

int TExplorerPanel::ModifiedColumnWidth() const {
  // The widest time the column shows, in the list's font, with the header's padding.
  const QFontMetrics metrics(m_explorerFiles->font());
  // Which digit is widest depends on the font, so this date is measured as it stands and again
  // with zeros for all its digits, and the wider one counts.
  const QString widest = FormatDateTimeText(QStringLiteral("dd/mm/yy hh:nn"),
                                            QDateTime(QDate(2000, 12, 28), QTime(20, 58)));
  QString digits = widest;
  for (QChar& c : digits)
    if (c.isDigit()) c = QLatin1Char('0');
  const int text = std::max(metrics.horizontalAdvance(widest), metrics.horizontalAdvance(digits));
  // With a text of 80 and an average character of 6 this is 80 + 12 + 8 = 100, above the least
  // width of 90; a text of 60 gives 80 and the column stays at 90.
  return std::max(kModifiedWidth, text + 2 * metrics.averageCharWidth() + kColumnPadding);
}

// Carries the ticks over to the widths. A column that is ticked gets its standard width again,
// even if the user had dragged it to another.
void TExplorerPanel::ApplyColumnChecks() {
  const int size = FileSizeChecked() ? kSizeWidth : 0;
  const int modified = DateModifiedChecked() ? ModifiedColumnWidth() : 0;
  SetColumnWidth(TExplorerFilesModel::kSize, size);
  SetColumnWidth(TExplorerFilesModel::kModified, modified);
}

// The opposite of ApplyColumnChecks: a column the user dragged open or shut has changed its width
// but not its tick, so the widths decide here.
void TExplorerPanel::UpdateColumnChecks() {
  SetFileSizeChecked(ColumnWidth(TExplorerFilesModel::kSize) > 0);
  SetDateModifiedChecked(ColumnWidth(TExplorerFilesModel::kModified) > 0);
}

QStringList TExplorerPanel::FilterEntries() const {
  QStringList entries;
  for (int i = 0; i < m_explorerFilter->count(); ++i) entries.append(m_explorerFilter->itemText(i));
  return entries;
}

// An empty entry, or one already present in any mix of ASCII case, is ignored. Otherwise it goes
// before the first entry that sorts after it: "*.cpp" passes "*.*", "*.asp" and "*.cgi" and lands
// at index 3, before "*.ht*". The entry keeps its capitals.
void TExplorerPanel::AddFilterEntry(const QString& entry) {
  if (entry.isEmpty()) return;
  const QString folded = LowerAscii(entry);
  const QStringList entries = FilterEntries();
  for (const QString& present : entries)
    if (LowerAscii(present) == folded) return;
  int at = 0;
  while (at < entries.size() && !FilterLess(entry, entries[at])) ++at;
  m_explorerFilter->insertItem(at, entry);
}

QString TExplorerPanel::FilterText() const {
  return m_explorerFilter->currentText();
}

void TExplorerPanel::SetFilterText(const QString& text) {
  // If this changes the text, the folder is listed again at once through editTextChanged.
  m_explorerFilter->setEditText(text);
  m_explorerFilter->lineEdit()->deselect();
}

// ---- listing ----

QString TExplorerPanel::FolderWithSeparator() const {
  QString folder = m_explorerTree->Selection();
  // A root folder such as "/" ends with the separator already and must not get a second one.
  if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
  return folder;
}

QString TExplorerPanel::RowPath(int row) const {
  // Built on the folder that was listed, not on the tree's selection, so a row's path belongs to
  // the listing the row came from.
  return m_listedFolder + m_filesModel->FileName(row);
}

std::vector<int> TExplorerPanel::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : m_explorerFiles->selectionModel()->selectedRows())
    rows.push_back(index.row());
  // The selection model reports rows in no promised order; sorted, the files are opened and
  // deleted as they stand in the list.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void TExplorerPanel::ExplorerTreeChange() {
  const QString folder = m_explorerTree->Selection();
  m_explorerTree->setStatusTip(folder);
  // Painting is held back until the new rows are in, so the emptied list does not flash up.
  m_explorerFiles->setUpdatesEnabled(false);
  // The old rows go before the folder changes, so that RowPath cannot join an old name to the new
  // folder.
  m_filesModel->Clear();
  // The empty selection is tested here because FolderWithSeparator would turn it into a bare
  // separator, which is the root folder on Linux.
  m_listedFolder = folder.isEmpty() ? QString() : FolderWithSeparator();
  std::vector<TFolderFile> files;
  if (!folder.isEmpty())
    files = ListFolderFiles(ToPath(m_listedFolder), PatternBytes(FilterText()));
  m_filesModel->SetFiles(std::move(files), m_host.OpenDialogFilter().toUtf8());
  m_explorerFiles->setUpdatesEnabled(true);
  // The new number of rows may bring or remove the scroll bar, which changes the width the
  // Filename column can fill.
  ExplorerPanelResize();
}

void TExplorerPanel::PopupFilesRefreshClick() {
  ExplorerTreeChange();
}

// ---- opening ----

void TExplorerPanel::PopupFilesOpenClick() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  QStringList paths;
  // The paths are complete before the host opens the first file, so a list that changes meanwhile
  // does not matter.
  for (int row : rows) paths << RowPath(row);
  OpenAndRefresh(paths, true);
}

// Opens the whole selection, not just the row clicked: with several rows still selected, a double
// click opens them all.
void TExplorerPanel::ExplorerFilesDblClick() {
  Run(&TExplorerPanel::PopupFilesOpenClick);
}

void TExplorerPanel::TargetDrop(const QStringList& paths) {
  // Paths that IsExistingFile turns down, a folder for instance, are left out. Unlike Open, a drop
  // leaves a blank untitled tab in place.
  m_host.RunCommand([this, paths] {
    QStringList files;
    for (const QString& path : paths)
      if (IsExistingFile(ToPath(path))) files << path;
    OpenAndRefresh(files, false);
  });
}

void TExplorerPanel::OpenAndRefresh(const QStringList& paths, bool replaceBlankTab) {
  try {
    // The two objects live only inside the try block. They are gone before PageChange runs, after
    // success as well as in the handler, so the refresh happens with drawing and cursor released.
    TBusyCursor busy;
    TFrozenDrawing frozen(window());
    m_host.OpenDocuments(paths, replaceBlankTab);
  } catch (...) {
    // The window still shows the document it ends on, then the error is reported.
    m_host.PageChange();
    // Passes the original error on to RunCommand, which shows it.
    throw;
  }
  m_host.PageChange();
}

// ---- file operations ----

void TExplorerPanel::PopupFilesRenameClick() {
  const std::vector<int> rows = SelectedRows();
  if (rows.size() != 1) return;
  // Names and paths are taken before asking: the list may be listed again meanwhile.
  const QString folder = m_listedFolder;
  const QString name = m_filesModel->FileName(rows.front());
  const QString path = folder + name;
  // A link whose target is missing does not count as an existing file, yet it is listed under its
  // own name and can be renamed like one.
  if (!IsExistingFile(ToPath(path)) && !IsDanglingLink(ToPath(path))) return;
  const QString answer = UserInterface().InputBox(
      window(), QStringLiteral("Rename \"%1\"").arg(name), QStringLiteral("New Filename:"), name);
  if (answer.isEmpty() || answer == name) return;
  RenameWithoutReplace(ToPath(path), ToPath(folder + answer));
  ExplorerTreeChange();
}

void TExplorerPanel::PopupFilesDeleteClick() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  QStringList paths;
  // Taken before the question for the same reason as in the rename: what is deleted is what was
  // selected when the user was asked.
  for (int row : rows) paths << RowPath(row);
  const QString question =
      rows.size() == 1
          ? QStringLiteral("Delete \"%1\"\r\n\r\nAre You Sure?")
                .arg(m_filesModel->FileName(rows[0]))
          : QStringLiteral("Delete selected %1 files.\r\n\r\nAre You Sure?").arg(rows.size());
  // Enter pressed out of habit must not take several files at once.
  const TMsgButton preferred = rows.size() == 1 ? mbYes : mbNo;
  // Only Yes goes on; closing the box in another way deletes nothing.
  if (UserInterface().MessageBox(window(), TMsgKind::mtConfirmation, question, mbYes | mbNo,
                                 preferred) != mbYes)
    return;
  for (const QString& path : paths) DeleteFilePermanently(ToPath(path));
  ExplorerTreeChange();
}

void TExplorerPanel::PopupFilesNewFolderClick() {
  const QString answer = UserInterface().InputBox(window(), QStringLiteral("Create Folder"),
                                                  QStringLiteral("Folder Name:"), QString());
  if (answer.isEmpty()) return;
  CreateFolders(ToPath(FolderWithSeparator() + answer));
  // The file list shows no folders, so it is not read again; repainting the tree is enough.
  m_explorerTree->viewport()->update();
}

// ---- columns and sizes ----

void TExplorerPanel::PopupFilesPopup() {
  // Done each time the menu opens, so that a click on a tick starts from the widths the user sees.
  UpdateColumnChecks();
}

void TExplorerPanel::PopupFilesViewClick() {
  const auto extraWidth = [this] {
    return ColumnWidth(TExplorerFilesModel::kSize) + ColumnWidth(TExplorerFilesModel::kModified);
  };
  // The tick has already changed when this runs, but the widths have not, so the old sum can still
  // be measured.
  const int before = extraWidth();
  ApplyColumnChecks();
  // A column ticked on past the list's right edge would not be seen (beside a Filename
  // column that filled the list, always): the Filename column gives up the room, keeping a
  // little of its own.
  const int room = m_explorerFiles->viewport()->width() - extraWidth();
  if (extraWidth() > before && ColumnWidth(TExplorerFilesModel::kFilename) > room)
    SetColumnWidth(TExplorerFilesModel::kFilename, std::max(room, kFilenameWidthLeast));
}

void TExplorerPanel::ExplorerPanelResize() {
  // Filename fills the list only while both other columns are closed; with one of them open, the
  // widths the user set are kept.
  if (ColumnWidth(TExplorerFilesModel::kSize) == 0 &&
      ColumnWidth(TExplorerFilesModel::kModified) == 0)
    SetColumnWidth(TExplorerFilesModel::kFilename, m_explorerFiles->viewport()->width());
}

void TExplorerPanel::ExplorerFilterPanelResize() {
  const int width = m_explorerFilterPanel->width();
  // The filter panel has no layout, so its resize event leads here. A box that wants 21 pixels
  // sits at (23 - 21) / 2 = 1; one that wants 27 is cut to 23 and sits at 0. However narrow the
  // panel, the box stays at least 1 wide.
  const int boxHeight = std::min(m_explorerFilter->sizeHint().height(), kFilterPanelHeight);
  m_explorerFilter->setGeometry(kFilterLeft, (kFilterPanelHeight - boxHeight) / 2,
                                std::max(width - kFilterWidthLess, 1), boxHeight);
  m_filterCaption->setGeometry(0, 0, kFilterLeft, kFilterPanelHeight);
}

void TExplorerPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  ExplorerPanelResize();
}

// ---- keys ----

bool TExplorerPanel::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == m_explorerFilterPanel && type == QEvent::Resize) {
    ExplorerFilterPanelResize();
  } else if (watched == m_explorerFiles->viewport() && type == QEvent::Resize) {
    // The client width also changes when the vertical scroll bar comes or goes.
    ExplorerPanelResize();
  } else if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
    // A key comes twice: first as ShortcutOverride, asking whether the widget wants it before
    // shortcuts do, then as KeyPress. Both are claimed, but the command runs only on the press, or
    // it would run twice.
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_explorerFiles && ExplorerFilesKeyDown(key)) {
      if (type == QEvent::KeyPress) {
        if (IsPlainKey(key, Qt::Key_F2)) Run(&TExplorerPanel::PopupFilesRenameClick);
        if (IsPlainKey(key, Qt::Key_Delete)) Run(&TExplorerPanel::PopupFilesDeleteClick);
        if (IsPlainKey(key, Qt::Key_F5)) Run(&TExplorerPanel::PopupFilesRefreshClick);
      }
      // Accepting the override is what makes Qt deliver the key as a press instead of giving it to
      // a shortcut.
      event->accept();
      return true;
    }
  } else if (type == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Holding a key down also sends releases; skipping them keeps a held Enter from adding the
    // filter again and again.
    if (key->isAutoRepeat()) return false;
    if (watched == m_explorerTree) ExplorerTreeKeyUp(key);
    if (watched == m_explorerFiles) ExplorerFilesKeyUp(key);
    if (watched == m_explorerFilter || watched == m_explorerFilter->lineEdit())
      ExplorerFilterKeyUp(key);
  }
  return QFrame::eventFilter(watched, event);
}

// The popup's keys, taken by the list before any window shortcut can claim them.
bool TExplorerPanel::ExplorerFilesKeyDown(QKeyEvent* event) {
  // The keys have to be the ones eventFilter acts on: a key added here alone would be swallowed
  // without effect.
  return IsPlainKey(event, Qt::Key_F2) || IsPlainKey(event, Qt::Key_Delete) ||
         IsPlainKey(event, Qt::Key_F5);
}

void TExplorerPanel::ExplorerTreeKeyUp(QKeyEvent* event) {
  if (IsPlainKey(event, Qt::Key_Escape)) m_host.FocusCurrentEditor();
}

// Delete and F2 act on the press, through the popup's keys, so that one stroke runs its
// command once.
void TExplorerPanel::ExplorerFilesKeyUp(QKeyEvent* event) {
  if (IsPlainKey(event, Qt::Key_Escape)) m_host.FocusCurrentEditor();
}

void TExplorerPanel::ExplorerFilterKeyUp(QKeyEvent* event) {
  if (IsPlainKey(event, Qt::Key_Return) || IsPlainKey(event, Qt::Key_Enter)) {
    // Goes to the top whatever the sorting, and also when the text is listed already. No listing
    // is needed, since the text was applied while it was typed.
    m_explorerFilter->insertItem(0, FilterText());
    // The next character typed then replaces the whole filter.
    m_explorerFilter->lineEdit()->selectAll();
  } else if (IsPlainKey(event, Qt::Key_Escape)) {
    m_host.FocusCurrentEditor();
  }
}
