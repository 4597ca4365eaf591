// The Find in Files dialog, its results panel and the stepping through results.
#include "app/search/FindInFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <sys/stat.h>

#include "app/search/SearchHistory.h"
#include "platform/editor/EditorControl.h"
#include "platform/editor/EditorModel.h"
#include "platform/ui/UserInterface.h"

namespace {

// Files named in the Replace in Files question; the rest are counted.
constexpr int kListedFiles = 15;

// Roles of a result line's item.
constexpr int kPathRole = Qt::UserRole;
// File rows carry a path but no line number, so reading this role from one gives 0, and Open
// refuses a line of 0.
constexpr int kLineRole = Qt::UserRole + 1;
constexpr int kOffsetRole = Qt::UserRole + 2;   // byte offset of the first match in its line
constexpr int kLengthRole = Qt::UserRole + 3;   // its length in bytes
constexpr int kPiecesRole = Qt::UserRole + 4;   // QStringList: plain, match, plain, match ...

// Draws a result line with its matches emphasised: the pieces alternate between plain text
// and a match.
class TResultDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The style draws the row's background and selection without text, then the pieces are laid over
  // it from left to right, each starting where the measured width of the one before ends.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QStringList pieces = index.data(kPiecesRole).toStringList();
    // File rows have no pieces set and take the standard drawing, with the bold font Collect gives
    // them.
    if (pieces.isEmpty()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    // With the text left in, the style would draw the whole line once and the pieces would land on
    // top of it.
    plain.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (style) style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
    // The font and pen changed below belong to the view's shared painter; without the matching
    // restore they would carry over to the rows drawn next.
    painter->save();
    QRect rect = option.rect.adjusted(4, 0, -2, 0);
    const bool selected = option.state & QStyle::State_Selected;
    const QColor text = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    QFont bold = option.font;
    bold.setBold(true);
    int x = rect.left();
    // Pieces that would start at or past the right edge are not drawn, so a long line costs no
    // more than its visible part.
    for (int i = 0; i < pieces.size() && x < rect.right(); ++i) {
      // PiecesOf puts plain text at the even indexes and matches at the odd ones, with empty
      // strings where there is no plain text. The emphasis rests on that order alone.
      const bool match = i % 2 == 1;
      const QFont& font = match ? bold : option.font;
      const QFontMetrics metrics(font);
      // Measured with the piece's own font: bold is usually wider, and measuring with the plain
      // font would let the next piece overlap the match.
      const int width = metrics.horizontalAdvance(pieces[i]);
      const QRect piece(x, rect.top(), width, rect.height());
      // A selected row keeps the selection's background, because its text is drawn in the
      // highlighted text colour and not in the normal one.
      if (match && !selected) painter->fillRect(piece, QColor(255, 236, 139));
      painter->setFont(font);
      painter->setPen(text);
      painter->drawText(piece, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, pieces[i]);
      x += width;
    }
    painter->restore();
  }
};

// The length is passed along because a string_view need not end in a NUL.
QString FromUtf8(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The line's number and text cut into plain and matched pieces; tabs show as blanks.
QStringList PiecesOf(const TFileSearchLine& line) {
  // Works on a copy. Each tab or CR becomes exactly one blank, so the byte ranges of the line
  // still fit the changed text.
  std::string text = line.text;
  for (char& c : text)
    if (c == '\t' || c == '\r') c = ' ';
  QStringList pieces;
  pieces << QString::number(line.line) + QStringLiteral(": ");
  size_t at = 0;
  for (auto [a, b] : line.ranges) {
    const auto from = static_cast<size_t>(a);
    const auto to = static_cast<size_t>(b);
    // A range that begins before the end of the last one is dropped; from - at is unsigned and
    // would wrap to a huge length.
    if (from < at) continue;
    pieces.last() += FromUtf8(std::string_view(text).substr(at, from - at));
    // The empty string starts the next plain piece, which the following round or the final line
    // extends. It keeps the alternation intact even when two matches touch.
    pieces << FromUtf8(std::string_view(text).substr(from, to - from)) << QString();
    at = to;
  }
  pieces.last() += FromUtf8(std::string_view(text).substr(at));
  return pieces;
}

}  // namespace

// ---- the dialog ----

TFormFindInFiles::TFormFindInFiles(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormFindInFiles"));
  setWindowTitle(QStringLiteral("Find in Files"));
  auto* column = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  Find = new QComboBox(this);
  Find->setObjectName(QStringLiteral("Find"));
  SearchHistory::Prepare(*Find);
  Find->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
  form->addRow(QStringLiteral("&Text to find:"), Find);
  Replace = new QComboBox(this);
  Replace->setObjectName(QStringLiteral("Replace"));
  SearchHistory::Prepare(*Replace);
  form->addRow(QStringLiteral("Re&place with:"), Replace);
  Folder = new QLineEdit(this);
  Folder->setObjectName(QStringLiteral("Folder"));
  BtnBrowse = new QToolButton(this);
  BtnBrowse->setObjectName(QStringLiteral("BtnBrowse"));
  BtnBrowse->setText(QStringLiteral("..."));
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(Folder, 1);
  folderRow->addWidget(BtnBrowse);
  form->addRow(QStringLiteral("&Folder:"), folderRow);
  Filter = new QLineEdit(QStringLiteral("*.*"), this);
  Filter->setObjectName(QStringLiteral("Filter"));
  Filter->setToolTip(QStringLiteral("Wildcards, several separated by \";\""));
  form->addRow(QStringLiteral("File fi&lter:"), Filter);
  column->addLayout(form);
  // Builds a check box, adds it below the form and returns it, so the order of the calls is the
  // order on screen.
  auto addBox = [&](const char* name, const QString& caption, bool checked) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    column->addWidget(box);
    return box;
  };
  BoxCase = addBox("BoxCase", QStringLiteral("Match &Exact Case"), false);
  BoxWhole = addBox("BoxWhole", QStringLiteral("&Whole Words Only"), false);
  BoxRegex = addBox("BoxRegex", QStringLiteral("&Regular Expression"), false);
  BoxSubfolders = addBox("BoxSubfolders", QStringLiteral("Include &Subfolders"), true);
  auto* buttons = new QDialogButtonBox(this);
  BtnFind = buttons->addButton(QStringLiteral("&Find"), QDialogButtonBox::AcceptRole);
  BtnFind->setObjectName(QStringLiteral("BtnFind"));
  BtnFind->setDefault(true);
  // A button with the action role triggers neither accepted nor rejected of the button box, which
  // is why its click is connected separately below.
  BtnReplace = buttons->addButton(QStringLiteral("Replace in Files..."), QDialogButtonBox::ActionRole);
  BtnReplace->setObjectName(QStringLiteral("BtnReplace"));
  BtnClose = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
  BtnClose->setObjectName(QStringLiteral("BtnClose"));
  column->addWidget(buttons);
  // Both Find and Replace in Files close the dialog as accepted, and m_replace tells them apart.
  // It is set back to false here because the same dialog object is shown again and would still
  // hold the choice of an earlier run.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    m_replace = false;
    accept();
  });
  connect(BtnReplace, &QPushButton::clicked, this, [this] {
    m_replace = true;
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // An empty text cannot be searched for, and TFileSearch throws for one, so neither button can be
  // pressed without a text.
  auto enable = [this] {
    BtnFind->setEnabled(!Find->currentText().isEmpty());
    BtnReplace->setEnabled(!Find->currentText().isEmpty());
  };
  connect(Find, &QComboBox::editTextChanged, this, enable);
  // The signal comes only when the text changes, so the state for the initial text has to be set
  // by hand.
  enable();
  connect(BtnBrowse, &QToolButton::clicked, this, [this] {
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Folder to search"), Folder->text());
    // A cancelled folder dialog returns an empty string, and the folder entered before stays.
    if (!folder.isEmpty()) Folder->setText(QDir::toNativeSeparators(folder));
  });
}

// Copies the fields into the engine's options as UTF-8. The size limit and the number of threads
// have no field here and keep their defaults, 100,000,000 bytes and one thread per core.
TFileSearchOptions TFormFindInFiles::Options() const {
  TFileSearchOptions options;
  options.text = Find->currentText().toStdString();
  // Undoes the conversion to native separators that Show and the browse button apply for display.
  options.folder = QDir::fromNativeSeparators(Folder->text()).toStdString();
  options.filter = Filter->text().toStdString();
  options.matchCase = BoxCase->isChecked();
  options.wholeWords = BoxWhole->isChecked();
  options.regularExpression = BoxRegex->isChecked();
  options.subfolders = BoxSubfolders->isChecked();
  return options;
}

// ---- the panel ----

TFindResultsPanel::TFindResultsPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FindResults"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(2);
  auto* header = new QHBoxLayout;
  Summary = new QLabel(this);
  Summary->setObjectName(QStringLiteral("FindResultsSummary"));
  BtnStop = new QPushButton(QStringLiteral("Stop"), this);
  BtnStop->setObjectName(QStringLiteral("BtnStop"));
  BtnHide = new QToolButton(this);
  BtnHide->setObjectName(QStringLiteral("BtnHideResults"));
  BtnHide->setText(QStringLiteral("\u2715"));
  BtnHide->setToolTip(QStringLiteral("Hide the results (F12)"));
  BtnHide->setAutoRaise(true);
  header->addWidget(Summary, 1);
  header->addWidget(BtnStop);
  header->addWidget(BtnHide);
  column->addLayout(header);
  Results = new QTreeWidget(this);
  Results->setObjectName(QStringLiteral("FindResultsList"));
  Results->setHeaderHidden(true);
  // Lets the view measure one row and use its height for the rest, which matters with many
  // thousands of results. It holds only while all rows are equally high.
  Results->setUniformRowHeights(true);
  // The view does not take ownership of a delegate, so the list is also made its parent and
  // deletes it.
  Results->setItemDelegate(new TResultDelegate(Results));
  // Key presses go to the list, which has the focus after a search starts; the filter lets the
  // panel see Esc before the list does.
  Results->installEventFilter(this);
  column->addWidget(Results, 1);
  connect(Results, &QTreeWidget::itemActivated, this, &TFindResultsPanel::Activated);
  connect(BtnStop, &QPushButton::clicked, this, &TFindResultsPanel::StopAsked);
  // Hiding only closes the view: a running search goes on and keeps filling the list.
  connect(BtnHide, &QToolButton::clicked, this, &QWidget::hide);
  setMinimumHeight(80);
}

// Turns Esc in the list into the same signal as the Stop button. Returning true keeps the key from
// the list, and other events take their normal way.
bool TFindResultsPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Results && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    emit StopAsked();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// ---- the command ----

TFindInFiles::TFindInFiles(TFindInFilesHost& host, QWidget* window, QWidget* panelParent)
    : QObject(window),
      m_host(host),
      m_dialog(new TFormFindInFiles(window)),
      m_panel(new TFindResultsPanel(panelParent)),
      m_timer(new QTimer(this)) {
  m_panel->hide();
  // New results reach the list about 20 times a second. The timer is started by Search and stopped
  // by Collect once the search has ended.
  m_timer->setInterval(50);
  connect(m_timer, &QTimer::timeout, this, &TFindInFiles::Collect);
  connect(m_panel, &TFindResultsPanel::Activated, this, &TFindInFiles::Open);
  connect(m_panel, &TFindResultsPanel::StopAsked, this, &TFindInFiles::Stop);
}

TFindInFiles::~TFindInFiles() {
  // The workers stop before anything they report to goes.
  m_search.reset();
}

// Runs the dialog and passes its settings to Search. Cancelling leaves the current results and a
// running search as they are.
void TFindInFiles::Show() {
  const QString folder = m_host.FindInFilesFolder();
  // The host's folder takes precedence over what the field held. When the host has none, a folder
  // entered earlier stays in place.
  if (m_dialog->Folder->text().isEmpty() || !folder.isEmpty())
    m_dialog->Folder->setText(QDir::toNativeSeparators(folder));
  m_dialog->Find->lineEdit()->selectAll();
  m_dialog->Find->setFocus();
  if (m_dialog->exec() != QDialog::Accepted) return;
  SearchHistory::Add(*m_dialog->Find, m_dialog->Find->currentText());
  // No value means a plain search, while an empty string is a real replacement that deletes the
  // matches. The two must not be merged.
  std::optional<std::string> replacement;
  if (m_dialog->ReplaceChosen()) {
    SearchHistory::Add(*m_dialog->Replace, m_dialog->Replace->currentText());
    replacement = m_dialog->Replace->currentText().toStdString();
  }
  Search(m_dialog->Options(), replacement);
}

// Ends the old search, builds the new one from the options and the open documents, and only then
// clears the list and the state that belonged to the old results. Results arrive later through the
// timer and Collect.
void TFindInFiles::Search(TFileSearchOptions options, std::optional<std::string> replacement) {
  // Collects the last batch of the old search while its list still stands. As that search counts
  // as stopped, a replacement still pending for it is not carried out.
  Stop();
  m_search.reset();
  std::vector<TOpenText> texts;
  // Guarded pointers: an editor closed between the search and the replacing reads as null instead
  // of dangling.
  std::vector<QPointer<TEditorControl>> editors;
  for (TOpenDocument& document : m_host.FindInFilesOpenDocuments()) {
    // The id is the editor's index in the vector. It comes back as openId in the results, and
    // AskAndReplace uses it to find the editor again.
    document.text.id = static_cast<int>(editors.size());
    editors.push_back(document.editor);
    texts.push_back(std::move(document.text));
  }
  // Throws for an invalid expression or folder: the standard error box shows it and
  // nothing has changed.
  auto search = std::make_unique<TFileSearch>(options, std::move(texts));
  // The constructor above did not throw, so from here on the members can take the new search's
  // values. The editors must be replaced together with the search whose ids index them.
  m_editors = std::move(editors);
  m_options = options;
  m_replacement = std::move(replacement);
  m_found.clear();
  // Cleared so that the message of an earlier replacement no longer hides the new search's counts
  // in the summary.
  m_replaced.clear();
  m_panel->Results->clear();
  m_lineItems = 0;
  m_folder = QString::fromStdString(options.folder);
  m_search = std::move(search);
  m_search->Start();
  m_panel->BtnStop->setEnabled(true);
  if (m_panel->isHidden()) {
    m_panel->show();
    // A third of the height for the results, the rest stays with the editors.
    if (auto* splitter = qobject_cast<QSplitter*>(m_panel->parentWidget())) {
      // Subtracting the third instead of computing two thirds loses no pixel to rounding: 500
      // gives 334 and 166.
      const int height = splitter->height();
      splitter->setSizes({height - height / 3, height / 3});
    }
  }
  m_timer->start();
  UpdateSummary();
  m_panel->Results->setFocus();
}

// Waits for the threads, then calls Collect directly, which takes what they delivered last, stops
// the timer and marks the summary as stopped. Does nothing before the first search.
void TFindInFiles::Stop() {
  if (!m_search) return;
  m_search->Stop();
  Collect();
}

// Moves the waiting results into the tree and, once the search has ended, closes it off. Called by
// the timer and by Stop, on the window's thread, so the tree is not touched by the workers.
void TFindInFiles::Collect() {
  if (!m_search) return;
  // Read before the results are taken. Read afterwards, it could report the end of a search whose
  // last batch came in between the two calls, and the stopped timer would never fetch that batch.
  const bool finished = m_search->Finished();
  std::vector<TFileSearchResult> results = m_search->TakeResults();
  if (!results.empty()) {
    QTreeWidget* list = m_panel->Results;
    // Holds back repainting until the whole batch is in, instead of once for each inserted row.
    list->setUpdatesEnabled(false);
    for (const TFileSearchResult& result : results) {
      // Kept only when a replacement will follow. The lines are left empty because replacing
      // searches each file anew and needs just the path, the count, the open document's id and the
      // file's size and time.
      if (m_replacement) m_found.push_back({result.path, {}, result.matches, result.openId,
                                            result.size, result.modifiedNs});
      const QString path = QString::fromStdString(result.path);
      auto* file = new QTreeWidgetItem(list);
      file->setText(0, QStringLiteral("%1 (%2)")
                           .arg(QDir::toNativeSeparators(path))
                           .arg(result.matches));
      QFont bold = file->font(0);
      bold.setBold(true);
      file->setFont(0, bold);
      file->setData(0, kPathRole, path);
      for (const TFileSearchLine& line : result.lines) {
        auto* item = new QTreeWidgetItem(file);
        const QStringList pieces = PiecesOf(line);
        item->setText(0, pieces.join(QString()));
        item->setData(0, kPiecesRole, pieces);
        item->setData(0, kPathRole, path);
        item->setData(0, kLineRole, QVariant::fromValue<qlonglong>(line.line));
        // A line without ranges gets an offset and a length of 0.
        const auto [a, b] = line.ranges.empty() ? std::pair{0, 0} : line.ranges.front();
        // The range counts from the start of the kept text, which may be cut from a long line.
        // With a text offset of 1000 and a match at byte 150 of the text, the match is at byte
        // 1150 of the line.
        item->setData(0, kOffsetRole, QVariant::fromValue<qlonglong>(line.textOffset + a));
        item->setData(0, kLengthRole, b - a);
        ++m_lineItems;
      }
      file->setExpanded(true);
    }
    // Gives Step and the keyboard a starting point with the first results, but leaves alone a row
    // that is already current when later batches arrive.
    if (!list->currentItem() && list->topLevelItemCount() > 0 &&
        list->topLevelItem(0)->childCount() > 0)
      list->setCurrentItem(list->topLevelItem(0)->child(0));
    list->setUpdatesEnabled(true);
  }
  if (finished || m_search->Stopped()) {
    // Stopped before the question below, so no further tick calls Collect while the message box is
    // open.
    m_timer->stop();
    m_panel->BtnStop->setEnabled(false);
    UpdateSummary();
    // A stopped search replaces nothing: its list is not the whole.
    if (finished && !m_search->Stopped() && m_replacement) {
      // The question comes after the last batch has been added, so m_found holds every file the
      // search reported.
      m_host.RunFindInFilesCommand([this] { AskAndReplace(); });
      // Cleared after the command, since AskAndReplace still reads it, and cleared at all so that
      // a later Collect of the same search does not ask again.
      m_replacement.reset();
    }
  }
  UpdateSummary();
}

// Picks the text by priority: the outcome of a replacement, then a finished search, then a stopped
// one, and otherwise the progress with the folder being read.
void TFindInFiles::UpdateSummary() {
  if (!m_search) {
    m_panel->Summary->clear();
    return;
  }
  const QLocale locale;
  const QString counts = QStringLiteral("%1 matches in %2 files")
                             .arg(locale.toString(m_search->Matches()))
                             .arg(locale.toString(m_search->FilesWithMatches()));
  if (!m_replaced.isEmpty())
    m_panel->Summary->setText(m_replaced);
  else if (m_search->Finished() && !m_search->Stopped())
    m_panel->Summary->setText(m_search->Matches() == 0
                                  ? QStringLiteral("No matches in %1 files searched")
                                        .arg(locale.toString(m_search->FilesSearched()))
                                  : counts);
  else if (m_search->Stopped())
    m_panel->Summary->setText(counts + QStringLiteral(" (stopped)"));
  else
    m_panel->Summary->setText(QStringLiteral("Searching %1 ... %2 so far")
                                  .arg(QDir::toNativeSeparators(
                                      QString::fromStdString(m_search->CurrentFolder())))
                                  .arg(counts));
}

void TFindInFiles::Open(QTreeWidgetItem* item) {
  if (!item) return;
  // A file row stands for its first result line.
  if (item->childCount() > 0) item = item->child(0);
  const QString path = item->data(0, kPathRole).toString();
  const qlonglong line = item->data(0, kLineRole).toLongLong();
  // Also catches a file row without result lines: it has a path, but its missing line number reads
  // as 0.
  if (path.isEmpty() || line <= 0) return;
  // Makes the opened line the current one, so that the next Step goes on from here.
  m_panel->Results->setCurrentItem(item);
  // The lambda holds the local variables by reference, so the host has to run it before this
  // function returns.
  m_host.RunFindInFilesCommand([&] {
    m_host.OpenSearchResult(path, line, item->data(0, kOffsetRole).toLongLong(),
                            item->data(0, kLengthRole).toInt());
  });
}

// Opens the next result line for a positive direction and the previous one otherwise, across file
// borders. The row order is gathered anew on each call, so lines that arrived since the last step
// are included.
void TFindInFiles::Step(int direction) {
  QTreeWidget* list = m_panel->Results;
  // Result lines in order, the file rows left out.
  std::vector<QTreeWidgetItem*> lines;
  for (int f = 0; f < list->topLevelItemCount(); ++f)
    for (int l = 0; l < list->topLevelItem(f)->childCount(); ++l)
      lines.push_back(list->topLevelItem(f)->child(l));
  if (lines.empty()) return;
  QTreeWidgetItem* current = list->currentItem();
  // A file row counts as its first line, as it does in Open.
  if (current && current->childCount() > 0) current = current->child(0);
  auto at = std::find(lines.begin(), lines.end(), current);
  size_t index = 0;
  if (at == lines.end()) {
    // With no current line, stepping forward starts at the first result and stepping back at the
    // last.
    index = direction > 0 ? 0 : lines.size() - 1;
  } else {
    // Stops at both ends without wrapping. With 5 lines, a step forward from index 4 stays at 4
    // and opens that line again.
    const auto here = static_cast<size_t>(at - lines.begin());
    if (direction > 0)
      index = here + 1 < lines.size() ? here + 1 : here;
    else
      index = here > 0 ? here - 1 : 0;
  }
  m_panel->show();
  Open(lines[index]);
}

void TFindInFiles::TogglePanel() {
  m_panel->setVisible(!m_panel->isVisible());
}

// Lists the files and asks once for all of them, then replaces in open documents through their
// editors and in other files on disk. Each file is searched again, so the final message counts
// what was really replaced, not what the search had found.
void TFindInFiles::AskAndReplace() {
  if (m_found.empty()) return;
  const QLocale locale;
  int total = 0;
  QStringList files;
  for (const TFileSearchResult& file : m_found) {
    total += file.matches;
    // With 20 files, the first 15 are named and the line added below says "... and 5 more files".
    if (files.size() < kListedFiles)
      files << QStringLiteral("%1 (%2)")
                   .arg(QDir::toNativeSeparators(QString::fromStdString(file.path)))
                   .arg(locale.toString(file.matches));
  }
  if (m_found.size() > static_cast<size_t>(kListedFiles))
    files << QStringLiteral("... and %1 more files")
                 .arg(locale.toString(static_cast<qlonglong>(m_found.size()) - kListedFiles));
  const QString question =
      QStringLiteral("Replace %1 occurrences in %2 files with \"%3\"?")
          .arg(locale.toString(total))
          .arg(locale.toString(static_cast<qlonglong>(m_found.size())))
          .arg(QString::fromStdString(m_replacement.value_or(std::string()))) +
      QStringLiteral("\r\n\r\n") + files.join(QStringLiteral("\r\n"));
  const std::string replacement = m_replacement.value_or(std::string());
  if (UserInterface().MessageBox(m_panel->window(), TMsgKind::mtConfirmation, question,
                                 mbYes | mbNo) != mbYes)
    return;
  // The same three choices the search ran with, so that the editor's search looks for the same
  // text in the same way.
  TSearchOptions options = soReplace | soReplaceAll;
  if (m_options.matchCase) options |= soMatchCase;
  if (m_options.wholeWords) options |= soWholeWord;
  if (m_options.regularExpression) options |= soRegularExpression;
  int replaced = 0;
  int changedFiles = 0;
  int leftAlone = 0;
  QStringList errors;
  for (const TFileSearchResult& file : m_found) {
    const QString path = QString::fromStdString(file.path);
    // An id of -1 or an editor closed since the search gives null, and the file is then handled on
    // disk, including the check for changes.
    TEditorControl* editor = file.openId >= 0 && file.openId < static_cast<int>(m_editors.size())
                                 ? m_editors[static_cast<size_t>(file.openId)].data()
                                 : nullptr;
    try {
      int count = 0;
      if (editor) {
        // The whole document in one step that Undo takes back; the caret stays where it was.
        const TBufferCoord caret = editor->CaretXY();
        const int top = editor->TopLine();
        // SearchReplace starts at the caret and does not wrap, so from the old caret the matches
        // above it would be missed.
        editor->SetCaretXY({1, 1});
        count = editor->SearchReplace(m_options.text, replacement, options);
        editor->SetCaretXY(caret);
        // Set after the caret, so that scrolling caused by the caret's move does not decide the
        // final view.
        editor->SetTopLine(top);
      } else {
        struct stat st;
        const std::string native = path.toStdString();
        // A file is replaced only if its size and its modification time in nanoseconds are those
        // of the search. One that is gone or unreadable to stat is left alone too. The seconds are
        // widened to 64 bits before multiplying: 5 s and 20 ns give 5,000,000,020.
        if (::stat(native.c_str(), &st) != 0 || st.st_size != file.size ||
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec !=
                file.modifiedNs) {
          ++leftAlone;
          continue;
        }
        // Read, replaced and written back exactly as File > Open, Replace All and File > Save
        // would do it.
        TEditorModel model;
        model.LoadFromFile(native);
        // With a count of 0 the file is not written at all.
        count = model.SearchReplace(m_options.text, replacement, options);
        // A file that changed between reading and writing is not written over.
        if (count > 0 && model.SaveToFile(native) == TSaveOutcome::soChangedOnDisk) {
          ++leftAlone;
          continue;
        }
      }
      if (count > 0) {
        replaced += count;
        ++changedFiles;
      }
    } catch (const std::exception& error) {
      // An error ends the work on this file only. The loop goes on with the next one, and the
      // messages are shown together at the end; files already replaced stay replaced.
      errors << QString::fromUtf8(error.what());
    }
  }
  m_replaced = QStringLiteral("Replaced %1 occurrences in %2 files")
                   .arg(locale.toString(replaced))
                   .arg(locale.toString(changedFiles));
  if (leftAlone > 0)
    m_replaced += QStringLiteral("; %1 files changed on disk since the search were left alone")
                      .arg(locale.toString(leftAlone));
  // Shows the outcome before the error box opens, so the counts are already visible behind it.
  UpdateSummary();
  if (!errors.isEmpty())
    UserInterface().MessageBox(m_panel->window(), TMsgKind::mtError,
                               errors.join(QStringLiteral("\r\n")), mbOK);
}
