// The explorer panel against a fake main window and a scripted user interface, on temporary
// folders: listing, filter box, opening, the file commands, keys, columns and drops.
#include "app/explorer/ExplorerPanel.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>

#include "app/LocaleFormats.h"
#include "app/explorer/DropFileTarget.h"
#include "app/explorer/ExplorerFilesModel.h"
#include "app/explorer/SystemTreeView.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "tests/app/explorer/FakeExplorerHost.h"

namespace {

// Each test gets its own temporary folder, scripted user interface, fake main window and panel. A
// test writes files, lists them with ShowFolder, selects rows by name and runs a command through
// its slot, a key or a menu action. It then compares the rows, the files on disk, the calls the
// host recorded and the questions the interface was asked. The scripted interface is not handed to
// the panel: constructing one is enough for its answers to be used. Answers must be queued before
// the command, because the box is answered while the command runs.
class ExplorerPanelTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so no test works on a folder that was
  // not created. The panel is shown because the geometry, mouse and key tests need a laid-out
  // widget.
  void SetUp() override {
    ASSERT_TRUE(m_folder.isValid());
    m_panel.resize(165, 480);
    m_panel.show();
  }
  // Checked after every test of the fixture, so the tests need not look at the failures of m_ui
  // themselves.
  void TearDown() override { EXPECT_EQ(m_ui.Failures(), QStringList()); }

  QString Path(const QString& name) const { return m_folder.filePath(name); }

  // An existing file is truncated. The content reaches the disk when the QFile goes out of scope,
  // so sizes are right once this returns. Subfolders in the name must exist already, and a failed
  // ASSERT leaves only this helper, not the calling test.
  void Write(const QString& name, const QByteArray& content = {}) const {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

  // Shows the folder the way the tree's change event does, without waiting for it.
  void ShowFolder(const QString& folder) {
    // Moving the selection alone leaves the old rows in place; the second call makes the listing.
    // The tree's own delayed change is still to come and is delivered only if the test runs the
    // event loop.
    m_panel.SetTreeFolder(folder);
    m_panel.ExplorerTreeChange();
  }

  // Names come in row order, so a comparison checks the sorting as well as the content.
  QStringList Listed() const {
    QStringList names;
    const TExplorerFilesModel* model = m_panel.ExplorerFilesModel();
    for (int row = 0; row < model->rowCount(); ++row) names << model->FileName(row);
    return names;
  }

  QString Cell(int row, int column) const {
    const TExplorerFilesModel* model = m_panel.ExplorerFilesModel();
    return model->data(model->index(row, column), Qt::DisplayRole).toString();
  }

  // Replaces the selection by whole rows. The order of the names does not matter, and a name that
  // is not listed selects nothing without any failure.
  void Select(const QStringList& names) {
    QItemSelectionModel* selection = m_panel.ExplorerFiles()->selectionModel();
    selection->clearSelection();
    const TExplorerFilesModel* model = m_panel.ExplorerFilesModel();
    for (const QString& name : names)
      for (int row = 0; row < model->rowCount(); ++row)
        if (model->FileName(row) == name)
          selection->select(model->index(row, 0),
                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  // Hidden files are included, folders are not. QDir leaves out dangling links unless QDir::System
  // is given, so the test on such a link uses the listing and QFileInfo instead.
  QStringList FilesOnDisk() const {
    return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  // Order matters: the panel holds a reference to the host, so it is declared last and destroyed
  // first.
  QTemporaryDir m_folder;
  TScriptedUserInterface m_ui;
  TFakeExplorerHost m_host;
  TExplorerPanel m_panel{m_host};
};

// ---- listing ----

TEST_F(ExplorerPanelTest, ListsFilesOnlyWithSizeDateAndIcon) {
  Write("empty.txt");
  Write("page.php", QByteArray(12345, 'x'));
  Write("PHOTO.PNG", "png");
  Write("Makefile", "all:");
  Write(".profile", "x");
  // A folder with a file's extension must stay out of the list: what counts is the kind of entry,
  // not its name.
  ASSERT_TRUE(QDir(m_folder.path()).mkdir("folder.txt"));
  const QDateTime stamp(QDate(2024, 3, 7), QTime(9, 5, 30));
  {
    // The time can be set only on an open file. The inner scope closes it again before the folder
    // is listed.
    QFile file(Path("page.php"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
  }
  ShowFolder(m_folder.path());

  // Sorting ignores letter case: Makefile stands between empty.txt and page.php, and PHOTO.PNG
  // follows page.php because "pa" sorts before "ph".
  EXPECT_EQ(Listed(), (QStringList{".profile", "empty.txt", "Makefile", "page.php", "PHOTO.PNG"}));
  EXPECT_EQ(Cell(1, TExplorerFilesModel::kSize), "0");
  // The separators are read from the user's settings, so the expected texts hold under any locale.
  // 12345 becomes "12", the separator, then "345".
  const QString separator = QString::fromStdString(UserThousandSeparator());
  EXPECT_EQ(Cell(3, TExplorerFilesModel::kSize), "12" + separator + "345");
  const TFormatSettings& formats = UserFormatSettings();
  const QString date = QString::fromStdString(formats.dateSeparator);
  const QString time = QString::fromStdString(formats.timeSeparator);
  // 7 March 2024, 09:05:30 is shown day first with a two-digit year and without its seconds.
  EXPECT_EQ(Cell(3, TExplorerFilesModel::kModified),
            "07" + date + "03" + date + "24 09" + time + "05");

  const TExplorerFilesModel* model = m_panel.ExplorerFilesModel();
  QList<int> icons;
  for (int row = 0; row < model->rowCount(); ++row)
    icons << model->data(model->index(row, 0), TExplorerFilesModel::kIconIndexRole).toInt();
  // In row order: .profile and Makefile get 0, as names without a real extension; empty.txt and
  // page.php get 1; PHOTO.PNG gets 2.
  EXPECT_EQ(icons, (QList<int>{0, 1, 0, 1, 2}));
  // The mask drops the vertical alignment bits, which may be set as well.
  EXPECT_EQ(
      model->data(model->index(3, TExplorerFilesModel::kSize), Qt::TextAlignmentRole).toInt() &
          Qt::AlignHorizontal_Mask,
      Qt::AlignRight);
  EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Filename");
  EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Size");
  EXPECT_EQ(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Modified");
  // The tree's status tip names the listed folder in native form.
  EXPECT_EQ(m_panel.ExplorerTree()->statusTip(), QDir::toNativeSeparators(m_folder.path()));
}

TEST_F(ExplorerPanelTest, FilterIsOnePatternAsTyped) {
  for (const char* name : {"a.htm", "b.html", "c.htt", "d.php", "e.txt"}) Write(name);
  ShowFolder(m_folder.path());
  // The star after "ht" takes any ending, also an empty one, so htm, html and htt all match.
  m_panel.SetFilterText("*.ht*");
  EXPECT_EQ(Listed(), (QStringList{"a.htm", "b.html", "c.htt"}));
  // A semicolon does not separate patterns here. The whole text is one pattern, and no name
  // contains ";", so the list is empty although d.php and e.txt exist.
  m_panel.SetFilterText("*.php;*.txt");
  EXPECT_EQ(Listed(), QStringList());
  // This pattern does not demand a dot: the first listing test runs under it, the initial filter,
  // and still lists Makefile.
  m_panel.SetFilterText("*.*");
  EXPECT_EQ(Listed().size(), 5);
}

TEST_F(ExplorerPanelTest, TypingListsAtEveryKeystrokeInLowerCase) {
  Write("index.php");
  Write("notes.txt");
  ShowFolder(m_folder.path());
  QLineEdit* edit = m_panel.ExplorerFilter()->lineEdit();
  // Emptied before the spy is attached, so that a listing caused by the clearing is not counted.
  edit->clear();
  QSignalSpy listings(m_panel.ExplorerFilesModel(), &QAbstractItemModel::modelReset);
  QTest::keyClicks(edit, "*.PH");
  // What is typed in capitals is turned to lower case in the box itself, not just for the
  // matching.
  EXPECT_EQ(m_panel.FilterText(), "*.ph");
  EXPECT_GE(listings.count(), 4);  // one listing or more for each of the four keys
  // The pattern must match the whole name, so "*.ph" does not yet find index.php; the next key
  // completes it.
  EXPECT_EQ(Listed(), QStringList());
  QTest::keyClick(edit, Qt::Key_P, Qt::ShiftModifier);
  EXPECT_EQ(m_panel.FilterText(), "*.php");
  EXPECT_EQ(Listed(), QStringList{"index.php"});
}

TEST_F(ExplorerPanelTest, ChoosingFromTheListListsAgain) {
  Write("index.php");
  Write("notes.txt");
  ShowFolder(m_folder.path());
  QComboBox* box = m_panel.ExplorerFilter();
  // The position is looked up in the entries, so the test does not depend on where "*.txt" stands
  // in the list.
  box->setCurrentIndex(static_cast<int>(m_panel.FilterEntries().indexOf("*.txt")));
  EXPECT_EQ(Listed(), QStringList{"notes.txt"});
}

TEST_F(ExplorerPanelTest, FolderThatCannotBeReadListsNothing) {
  Write("a.txt");
  ShowFolder(m_folder.path());
  ASSERT_EQ(Listed().size(), 1);
  // The folder goes away after it was listed. The next change must empty the old rows instead of
  // keeping them, and must do so without a message box, as the empty Asked() shows.
  ASSERT_TRUE(QDir(m_folder.path()).removeRecursively());
  m_panel.ExplorerTreeChange();
  EXPECT_EQ(Listed(), QStringList());
  EXPECT_EQ(m_ui.Asked().size(), 0u);
}

TEST_F(ExplorerPanelTest, TreeChangeListsOnceAfterTheSelectionSettles) {
  ASSERT_TRUE(QDir(m_folder.path()).mkpath("one"));
  ASSERT_TRUE(QDir(m_folder.path()).mkpath("two"));
  Write("two/listed.txt");
  TSystemTreeView& tree = *m_panel.ExplorerTree();
  // The first selection's change goes by.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !tree.ChangePending(); }, 30000));
  // Attached only after the start-up change has passed, so the count covers the two selections
  // below alone.
  QSignalSpy changes(&tree, &TSystemTreeView::Change);
  // Both selections happen without the event loop running in between. The second replaces the
  // pending change of the first, so a single Change arrives.
  m_panel.SetTreeFolder(Path("one"));
  m_panel.SetTreeFolder(Path("two"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() > 0; }, 30000));
  // Nothing more can come: no change is pending.
  EXPECT_FALSE(tree.ChangePending());
  EXPECT_EQ(changes.count(), 1);
  // Only "two" holds this file, so the listing was made for the last selection.
  EXPECT_EQ(Listed(), QStringList{"listed.txt"});
}

TEST_F(ExplorerPanelTest, FilterBoxAtFirst) {
  EXPECT_EQ(m_panel.FilterText(), "*.*");
  // Nine entries at the start. The tests below that count entries after adding some build on this
  // number.
  EXPECT_EQ(m_panel.FilterEntries(), (QStringList{"*.*", "*.asp", "*.cgi", "*.ht*", "*.java",
                                                  "*.js", "*.php", "*.pl", "*.txt"}));
  EXPECT_EQ(m_panel.ExplorerFilter()->statusTip(), "File list filter");
  EXPECT_EQ(m_panel.ExplorerFiles()->statusTip(), "Double click to open a file");
}

TEST_F(ExplorerPanelTest, RestoredEntriesKeepTheListSortedWithoutDuplicates) {
  // Nine entries plus "*.css" and "*.xml" make eleven. Each goes to its sorted place, "*.css"
  // between "*.cgi" and "*.ht*", while the duplicate and the empty text add nothing.
  m_panel.AddFilterEntry("*.css");
  m_panel.AddFilterEntry("*.PHP");  // there already, letter case aside
  m_panel.AddFilterEntry("");
  m_panel.AddFilterEntry("*.xml");
  EXPECT_EQ(m_panel.FilterEntries(),
            (QStringList{"*.*", "*.asp", "*.cgi", "*.css", "*.ht*", "*.java", "*.js", "*.php",
                         "*.pl", "*.txt", "*.xml"}));
  m_panel.SetFilterText("*.css");
  EXPECT_EQ(m_panel.FilterText(), "*.css");
  // Setting the text from code leaves it unselected, unlike Enter, which selects it.
  EXPECT_FALSE(m_panel.ExplorerFilter()->lineEdit()->hasSelectedText());
}

TEST_F(ExplorerPanelTest, EnterTwicePutsTheTextTwiceAtTheTop) {
  QLineEdit* edit = m_panel.ExplorerFilter()->lineEdit();
  m_panel.SetFilterText("*.css");
  // Enter puts the text at the top without looking for an equal entry, where AddFilterEntry sorts
  // and drops duplicates.
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClick(edit, Qt::Key_Return);
  const QStringList entries = m_panel.FilterEntries();
  ASSERT_GE(entries.size(), 2);
  EXPECT_EQ(entries[0], "*.css");
  EXPECT_EQ(entries[1], "*.css");
  // The nine initial entries plus one for each Enter.
  EXPECT_EQ(entries.size(), 11);
  EXPECT_EQ(m_panel.FilterText(), "*.css");
  // The text stays selected after Enter, so the next typing replaces it.
  EXPECT_EQ(edit->selectedText(), "*.css");
}

// Keys typed into the box reach the combo box, not its line edit.
TEST_F(ExplorerPanelTest, KeysAtTheComboBoxActOnce) {
  QComboBox* box = m_panel.ExplorerFilter();
  m_panel.SetFilterText("*.css");
  // QComboBox passes key events on to its line edit, so one key could be handled at both widgets.
  // Ten entries, nine plus one, show that it acted once.
  QTest::keyClick(box, Qt::Key_Return);
  const QStringList entries = m_panel.FilterEntries();
  EXPECT_EQ(entries.size(), 10);
  EXPECT_EQ(entries.value(0), "*.css");
  EXPECT_EQ(entries.value(1), "*.*");
  EXPECT_EQ(box->lineEdit()->selectedText(), "*.css");
  QTest::keyClick(box, Qt::Key_Escape);
  // One Escape must give a single focus call, for the same reason.
  EXPECT_EQ(m_host.calls, QStringList{"focus editor"});
}

TEST_F(ExplorerPanelTest, EscapeGivesTheFocusToTheEditor) {
  // The filter box, the tree and the list must each hand the focus back, once per key.
  QTest::keyClick(m_panel.ExplorerFilter()->lineEdit(), Qt::Key_Escape);
  QTest::keyClick(m_panel.ExplorerTree(), Qt::Key_Escape);
  QTest::keyClick(m_panel.ExplorerFiles(), Qt::Key_Escape);
  EXPECT_EQ(m_host.calls, (QStringList{"focus editor", "focus editor", "focus editor"}));
}

// ---- opening ----

TEST_F(ExplorerPanelTest, OpeningSeveralRowsInListOrderWithOneAlreadyOpen) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) Write(name);
  // One tab already holds b.txt under another letter case; the empty string stands for the blank
  // tab, which is the current one.
  m_host.tabs = QStringList{Path("B.TXT"), QString()};
  m_host.current = 1;
  ShowFolder(m_folder.path());
  // Selected in reverse on purpose: the opening must follow the rows, not the order of selection.
  Select({"c.txt", "b.txt", "a.txt"});
  m_panel.PopupFilesOpenClick();
  // The blank tab is closed once before the first file, and the page change comes once after the
  // last. The file that is already open goes through the same open call as the others.
  EXPECT_EQ(m_host.calls,
            (QStringList{"close blank", "open " + Path("a.txt"), "open " + Path("b.txt"),
                         "open " + Path("c.txt"), "page change"}));
  // B.TXT keeps its place and spelling and gets no second tab; the two new files are appended.
  EXPECT_EQ(m_host.tabs, (QStringList{Path("B.TXT"), Path("a.txt"), Path("c.txt")}));
  EXPECT_EQ(m_host.CurrentTab(), Path("c.txt"));
}

TEST_F(ExplorerPanelTest, OpeningNothingSelectedDoesNothing) {
  Write("a.txt");
  ShowFolder(m_folder.path());
  m_panel.PopupFilesOpenClick();
  // With no row selected, even the blank tab is left alone and no page change is sent.
  EXPECT_EQ(m_host.calls, QStringList());
}

TEST_F(ExplorerPanelTest, DoubleClickOpensTheRow) {
  Write("a.txt");
  ShowFolder(m_folder.path());
  QTableView* list = m_panel.ExplorerFiles();
  // The rectangle is in viewport coordinates, and the mouse events must go to the viewport, since
  // that is where an item view receives them.
  const QRect cell = list->visualRect(list->model()->index(0, 0));
  // The plain click comes first because Qt's item views take a double click only on the item that
  // was pressed before it.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(m_host.calls, (QStringList{"close blank", "open " + Path("a.txt"), "page change"}));
}

TEST_F(ExplorerPanelTest, EnterInTheListOpensNothing) {
  Write("a.txt");
  ShowFolder(m_folder.path());
  Select({"a.txt"});
  QTest::keyClick(m_panel.ExplorerFiles(), Qt::Key_Return);
  // Return is no way to open a file, even with a row selected.
  EXPECT_EQ(m_host.calls, QStringList());
}

TEST_F(ExplorerPanelTest, FileThatCannotBeReadEndsTheOpenInTheErrorBox) {
  Write("a.txt");
  Write("b.txt");
  // The first of the two files fails, so the test also shows what becomes of the rest of the
  // selection.
  m_host.unreadable = Path("a.txt");
  ShowFolder(m_folder.path());
  Select({"a.txt", "b.txt"});
  m_panel.ExplorerFilesDblClick();
  EXPECT_EQ(m_host.errors, QStringList{"cannot read"});
  // b.txt is not tried after the failure, but the closing page change is still sent.
  EXPECT_EQ(m_host.calls, (QStringList{"close blank", "open " + Path("a.txt"), "page change"}));
  // The wait cursor and blocked painting must not outlive the error: neither an override cursor
  // nor disabled updates may remain on the window.
  EXPECT_FALSE(QGuiApplication::overrideCursor());
  EXPECT_TRUE(m_panel.window()->updatesEnabled());
}

// ---- rename ----

TEST_F(ExplorerPanelTest, RenameProposesTheFileNameAndRenames) {
  Write("old.txt", "content");
  ShowFolder(m_folder.path());
  Select({"old.txt"});
  // The answer is queued first, because the key click below returns only after the question was
  // asked and answered.
  m_ui.AnswerInput("new.txt");
  QTest::keyClick(m_panel.ExplorerFiles(), Qt::Key_F2);
  ASSERT_EQ(m_ui.Asked().size(), 1u);
  EXPECT_EQ(m_ui.Asked()[0].caption, "Rename \"old.txt\"");
  EXPECT_EQ(m_ui.Asked()[0].text, "New Filename:");
  EXPECT_EQ(m_ui.Asked()[0].defaultText, "old.txt");
  EXPECT_EQ(FilesOnDisk(), QStringList{"new.txt"});
  // The list shows the new name at once, with no refresh by the test.
  EXPECT_EQ(Listed(), QStringList{"new.txt"});
  EXPECT_EQ(m_host.calls, QStringList());  // open documents are left alone
}

// One row of the table below. A null answer and an empty one differ: null means that no box may
// appear, "" that the box appears and is answered with nothing.
struct TRenameCase {
  const char* what;
  QStringList selected;
  const char* answer;  // nullptr: nothing may be asked
  QStringList onDisk;
};

// GoogleTest finds this through the type's namespace and names a failing case by its text; without
// it the parameter would be printed as raw bytes.
void PrintTo(const TRenameCase& c, std::ostream* out) {
  *out << c.what;
}

// Brings the panel fixture and the table together; each case runs on a fresh folder and panel.
class RenameTest : public ExplorerPanelTest, public ::testing::WithParamInterface<TRenameCase> {};

TEST_P(RenameTest, Renames) {
  const TRenameCase& c = GetParam();
  Write("a.txt", "first");
  Write("c.txt", "second");
  ShowFolder(m_folder.path());
  Select(c.selected);
  // An answer is queued only where a question is expected, and the count of questions is checked
  // at the end.
  if (c.answer) m_ui.AnswerInput(QString::fromUtf8(c.answer));
  m_panel.PopupFilesRenameClick();
  EXPECT_EQ(FilesOnDisk(), c.onDisk) << c.what;
  // The refused renames also stop at one: no second box reports that the name was taken or
  // invalid.
  EXPECT_EQ(m_ui.Asked().size(), c.answer ? 1u : 0u) << c.what;
}

// Every case starts with a.txt and c.txt on disk. Two rows or none ask nothing; the same name, an
// empty answer, a taken name and a folder that does not exist ask but leave both files as they
// were. For example, "missing/x.txt" fails because there is no folder "missing", while "A.TXT" is
// accepted as a new spelling of the file itself.
const TRenameCase kRenameCases[] = {
    {"two rows", {"a.txt", "c.txt"}, nullptr, {"a.txt", "c.txt"}},
    {"no row", {}, nullptr, {"a.txt", "c.txt"}},
    {"same name", {"a.txt"}, "a.txt", {"a.txt", "c.txt"}},
    {"empty answer", {"a.txt"}, "", {"a.txt", "c.txt"}},
    {"letter case only", {"a.txt"}, "A.TXT", {"A.TXT", "c.txt"}},
    {"onto an existing file", {"a.txt"}, "c.txt", {"a.txt", "c.txt"}},
    {"invalid name", {"a.txt"}, "missing/x.txt", {"a.txt", "c.txt"}},
    {"free name", {"c.txt"}, "b.txt", {"a.txt", "b.txt"}},
};

INSTANTIATE_TEST_SUITE_P(Table, RenameTest, ::testing::ValuesIn(kRenameCases));

TEST_F(ExplorerPanelTest, RenameOntoAnExistingFileKeepsBothContents) {
  Write("a.txt", "first");
  Write("c.txt", "second");
  ShowFolder(m_folder.path());
  Select({"a.txt"});
  m_ui.AnswerInput("c.txt");
  m_panel.PopupFilesRenameClick();
  QFile a(Path("a.txt")), c(Path("c.txt"));
  ASSERT_TRUE(a.open(QIODevice::ReadOnly));
  ASSERT_TRUE(c.open(QIODevice::ReadOnly));
  // The table compares names only and could not tell whether one file had replaced the other; the
  // contents can.
  EXPECT_EQ(a.readAll(), "first");
  EXPECT_EQ(c.readAll(), "second");
}

TEST_F(ExplorerPanelTest, RenameIntoASubfolderMovesTheFile) {
  Write("a.txt");
  ASSERT_TRUE(QDir(m_folder.path()).mkdir("sub"));
  ShowFolder(m_folder.path());
  Select({"a.txt"});
  // The answer is taken as a path from the listed folder, so an existing subfolder makes the
  // rename a move. The file then leaves the list, which covers this folder alone.
  m_ui.AnswerInput("sub/b.txt");
  m_panel.PopupFilesRenameClick();
  EXPECT_TRUE(QFile::exists(Path("sub/b.txt")));
  EXPECT_EQ(Listed(), QStringList());
}

TEST_F(ExplorerPanelTest, RenameOfAFileGoneSinceTheListingAsksNothing) {
  Write("a.txt");
  ShowFolder(m_folder.path());
  Select({"a.txt"});
  // Removed behind the panel's back: the row is still listed and selected, but the command looks
  // at the disk before it asks.
  ASSERT_TRUE(QFile::remove(Path("a.txt")));
  m_panel.PopupFilesRenameClick();
  EXPECT_EQ(m_ui.Asked().size(), 0u);
}

TEST_F(ExplorerPanelTest, DanglingLinkIsListedRenamedAndDeleted) {
  // The target never exists. QFile::exists follows links and is false for such a link, so the
  // commands have to recognise the link itself.
  ASSERT_TRUE(QFile::link(Path("gone.txt"), Path("dead.txt")));
  ShowFolder(m_folder.path());
  ASSERT_EQ(Listed(), QStringList{"dead.txt"});
  Select({"dead.txt"});
  m_ui.AnswerInput("renamed.txt");
  m_panel.PopupFilesRenameClick();
  EXPECT_EQ(Listed(), QStringList{"renamed.txt"});
  // The link was renamed, and it still points where it did before.
  EXPECT_EQ(QFileInfo(Path("renamed.txt")).symLinkTarget(), Path("gone.txt"));
  Select({"renamed.txt"});
  m_ui.AnswerMessage(mbYes);
  m_panel.PopupFilesDeleteClick();
  EXPECT_EQ(Listed(), QStringList());
  // Tested with isSymLink, because an existence check would be false for a dangling link even if
  // it were still there.
  EXPECT_FALSE(QFileInfo(Path("renamed.txt")).isSymLink());
}

// ---- delete ----

TEST_F(ExplorerPanelTest, DeleteOfOneReadOnlyRowAsksAndDeletes) {
  Write("locked.txt", "x");
  Write("kept.txt");
  // Read-only for everyone. The file's own mode must not stop the deletion or add a second
  // question.
  ASSERT_EQ(chmod(QFile::encodeName(Path("locked.txt")).constData(), 0444), 0);
  ShowFolder(m_folder.path());
  Select({"locked.txt"});
  m_ui.AnswerMessage(mbYes);
  QTest::keyClick(m_panel.ExplorerFiles(), Qt::Key_Delete);
  ASSERT_EQ(m_ui.Asked().size(), 1u);
  EXPECT_EQ(m_ui.Asked()[0].kind, TMsgKind::mtConfirmation);
  EXPECT_EQ(m_ui.Asked()[0].buttons, mbYes | mbNo);
  EXPECT_EQ(m_ui.Asked()[0].text, "Delete \"locked.txt\"\r\n\r\nAre You Sure?");
  // For a single file Yes is the default, so Enter confirms; several files default to No.
  EXPECT_EQ(m_ui.Asked()[0].defaultButton, mbYes);
  EXPECT_EQ(FilesOnDisk(), QStringList{"kept.txt"});
  EXPECT_EQ(Listed(), QStringList{"kept.txt"});
  EXPECT_EQ(m_host.calls, QStringList());
}

TEST_F(ExplorerPanelTest, DeleteOfSeveralRowsAsksOnceAndNoKeepsThem) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) Write(name);
  ShowFolder(m_folder.path());
  // The two rows are not adjacent, so b.txt between them shows that only selected rows are taken.
  Select({"a.txt", "c.txt"});
  m_ui.AnswerMessage(mbNo);
  m_panel.PopupFilesDeleteClick();
  ASSERT_EQ(m_ui.MessageTexts(), QStringList{"Delete selected 2 files.\r\n\r\nAre You Sure?"});
  // Enter alone does not take several files.
  EXPECT_EQ(m_ui.Asked()[0].defaultButton, mbNo);
  EXPECT_EQ(FilesOnDisk(), (QStringList{"a.txt", "b.txt", "c.txt"}));

  // Nothing is selected again: after a No the rows stay selected, and the second command takes the
  // same two files.
  m_ui.AnswerMessage(mbYes);
  m_panel.PopupFilesDeleteClick();
  EXPECT_EQ(FilesOnDisk(), QStringList{"b.txt"});
  EXPECT_EQ(Listed(), QStringList{"b.txt"});
}

TEST_F(ExplorerPanelTest, DeleteWithNoRowAsksNothing) {
  Write("a.txt");
  ShowFolder(m_folder.path());
  m_panel.PopupFilesDeleteClick();
  // An empty selection must not lead to a question about zero files.
  EXPECT_EQ(m_ui.Asked().size(), 0u);
  EXPECT_EQ(FilesOnDisk(), QStringList{"a.txt"});
}

// Between a new tree selection and its listing the rows are still the old folder's: a command
// on them must act on that folder's files, not on namesakes in the new one.
TEST_F(ExplorerPanelTest, RowsActOnTheFolderTheyWereListedFrom) {
  ASSERT_TRUE(QDir(m_folder.path()).mkpath("listed"));
  ASSERT_TRUE(QDir(m_folder.path()).mkpath("other"));
  // The same name in both folders, so a path built from the tree's current folder would hit the
  // wrong file.
  Write("listed/same.txt", "listed");
  Write("other/same.txt", "other");
  ShowFolder(Path("listed"));
  m_panel.SetTreeFolder(Path("other"));  // its change event has not come yet
  Select({"same.txt"});
  // The path is made from the folder the rows were listed from, although the tree already stands
  // on "other".
  EXPECT_EQ(m_panel.RowPath(0),
            QDir::toNativeSeparators(Path("listed")) + QDir::separator() + "same.txt");
  m_ui.AnswerMessage(mbYes);
  m_panel.PopupFilesDeleteClick();
  EXPECT_FALSE(QFile::exists(Path("listed/same.txt")));
  EXPECT_TRUE(QFile::exists(Path("other/same.txt")));
}

// Answers like the scripted interface, after running `meanwhile` as if the event loop had run
// while the box was open.
class TBusyWhileAskedUi : public TScriptedUserInterface {
 public:
  // May be left empty, in which case this behaves exactly like its base class.
  std::function<void()> meanwhile;
  TMsgButton MessageBox(QWidget* parent, TMsgKind kind, const QString& text, TMsgButtons buttons,
                        TMsgButton defaultButton) override {
    // Runs before the answer is returned, so the command goes on with whatever this changed.
    // Calling an empty std::function would throw, hence the test.
    if (meanwhile) meanwhile();
    return TScriptedUserInterface::MessageBox(parent, kind, text, buttons, defaultButton);
  }
};

TEST_F(ExplorerPanelTest, DeleteTakesTheRowsAsTheyWereWhenAsked) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) Write(name);
  ShowFolder(m_folder.path());
  Select({"a.txt"});
  // Made after the fixture's m_ui, it is the one that gets the question. TearDown looks only at
  // m_ui, so the failures of this one are checked at the end of the test.
  TBusyWhileAskedUi ui;
  // Listed again under another filter while the question is open: row 0 is then c.txt.
  ui.meanwhile = [this] { m_panel.SetFilterText("c*"); };
  ui.AnswerMessage(mbYes);
  m_panel.PopupFilesDeleteClick();
  EXPECT_EQ(ui.MessageTexts(), QStringList{"Delete \"a.txt\"\r\n\r\nAre You Sure?"});
  // a.txt was row 0 when the question was put. Reading the row again after the answer would have
  // deleted c.txt.
  EXPECT_EQ(FilesOnDisk(), (QStringList{"b.txt", "c.txt"}));
  EXPECT_EQ(ui.Failures(), QStringList());
}

// ---- new folder ----

TEST_F(ExplorerPanelTest, NewFolderCreatesNestedFolders) {
  ShowFolder(m_folder.path());
  // Neither folder exists, so the missing parent "one" has to be created on the way.
  m_ui.AnswerInput("one/two");
  m_panel.PopupFilesNewFolderClick();
  ASSERT_EQ(m_ui.Asked().size(), 1u);
  EXPECT_EQ(m_ui.Asked()[0].caption, "Create Folder");
  EXPECT_EQ(m_ui.Asked()[0].text, "Folder Name:");
  EXPECT_EQ(m_ui.Asked()[0].defaultText, "");
  EXPECT_TRUE(QFileInfo(Path("one/two")).isDir());
}

TEST_F(ExplorerPanelTest, NewFolderWithAnEmptyAnswerCreatesNothing) {
  ShowFolder(m_folder.path());
  m_ui.AnswerInput("");
  m_panel.PopupFilesNewFolderClick();
  // Counts files and folders alike, so an empty answer may leave neither behind.
  EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList());
}

// ---- the tree ----

bool TreeShows(const TSystemTreeView& tree, const QString& folder, const QString& name) {
  // Asks the tree's model, not the disk. QFileSystemModel reads folders in the background, so
  // false can also mean "not loaded yet"; callers wait with qWaitFor before they rely on it.
  const QFileSystemModel* model = tree.FileSystem();
  const QModelIndex parent = model->index(folder);
  for (int row = 0; row < model->rowCount(parent); ++row)
    if (model->fileName(model->index(row, 0, parent)) == name) return true;
  return false;
}

TEST_F(ExplorerPanelTest, FolderCreatedOnDiskAppearsInTheTree) {
  ASSERT_TRUE(QDir(m_folder.path()).mkdir("first"));
  m_panel.SetTreeFolder(m_folder.path());
  TSystemTreeView& tree = *m_panel.ExplorerTree();
  // Waits for the first load, so that the folder made next can appear only because the model
  // watches the disk.
  ASSERT_TRUE(QTest::qWaitFor([&] { return TreeShows(tree, m_folder.path(), "first"); }, 5000));
  ASSERT_TRUE(QDir(m_folder.path()).mkdir("made on disk"));
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return TreeShows(tree, m_folder.path(), "made on disk"); }, 10000));
  // Removal must be noticed as well as creation.
  ASSERT_TRUE(QDir(m_folder.path()).rmdir("first"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !TreeShows(tree, m_folder.path(), "first"); }, 10000));
}

TEST_F(ExplorerPanelTest, TreeShowsFoldersOnlyHiddenIncluded) {
  ASSERT_TRUE(QDir(m_folder.path()).mkdir(".hidden"));
  ASSERT_TRUE(QDir(m_folder.path()).mkdir("plain"));
  Write("file.txt");
  m_panel.SetTreeFolder(m_folder.path());
  TSystemTreeView& tree = *m_panel.ExplorerTree();
  // Once "plain" is there the folder has been read. Without this wait the check that file.txt is
  // absent would pass on an empty model.
  ASSERT_TRUE(QTest::qWaitFor([&] { return TreeShows(tree, m_folder.path(), "plain"); }, 5000));
  EXPECT_TRUE(TreeShows(tree, m_folder.path(), ".hidden"));
  EXPECT_FALSE(TreeShows(tree, m_folder.path(), "file.txt"));
}

TEST_F(ExplorerPanelTest, SelectionIsAFullPathAndOpensTheTreeDownToIt) {
  ASSERT_TRUE(QDir(m_folder.path()).mkpath("a/b/c"));
  TSystemTreeView& tree = *m_panel.ExplorerTree();
  tree.SetSelection(Path("a/b/c"));
  EXPECT_EQ(tree.Selection(), QDir::toNativeSeparators(Path("a/b/c")));
  const QFileSystemModel* model = tree.FileSystem();
  // Each parent is opened so that the selected folder can be seen, but the folder itself stays
  // closed.
  EXPECT_TRUE(tree.isExpanded(model->index(Path("a/b"))));
  EXPECT_TRUE(tree.isExpanded(model->index(Path("a"))));
  EXPECT_FALSE(tree.isExpanded(model->index(Path("a/b/c"))));

  // A path that does not exist falls back to its nearest existing parent: "gone" is missing, so
  // the selection ends at a/b.
  tree.SetSelection(Path("a/b/gone/deeper"));
  EXPECT_EQ(tree.Selection(), QDir::toNativeSeparators(Path("a/b")));
  // A relative path has no such parent to fall back to and selects the root.
  tree.SetSelection("relative/folder");
  EXPECT_EQ(tree.Selection(), QDir::toNativeSeparators(QDir::rootPath()));
}

// Uses no fixture: the panel is neither shown nor given a folder, so this is its state straight
// after construction.
TEST(ExplorerPanelStart, FirstSelectionIsTheRootNotExpanded) {
  TFakeExplorerHost host;
  TExplorerPanel panel(host);
  TSystemTreeView& tree = *panel.ExplorerTree();
  EXPECT_EQ(panel.TreeFolder(), QDir::toNativeSeparators(QDir::rootPath()));
  EXPECT_FALSE(tree.isExpanded(tree.currentIndex()));
  EXPECT_EQ(tree.indentation(), 19);
  EXPECT_EQ(tree.ChangeDelay(), 50);
}

// ---- columns and sizes ----

TEST_F(ExplorerPanelTest, PopupChecksFollowTheWidthsAndChecksSetThem) {
  // Any width above zero counts as shown, and zero as hidden; opening the popup reads the checks
  // from the widths.
  m_panel.SetColumnWidth(1, 25);
  m_panel.SetColumnWidth(2, 0);
  m_panel.PopupFilesPopup();
  EXPECT_TRUE(m_panel.FileSizeChecked());
  EXPECT_FALSE(m_panel.DateModifiedChecked());

  // Ticking one item applies the checks of both columns: the size column, still checked, goes from
  // 25 to its standard 70.
  m_panel.findChild<QAction*>("PopupFilesDate")->trigger();
  EXPECT_EQ(m_panel.ColumnWidth(1), 70);
  const int modified = m_panel.ModifiedColumnWidth();
  EXPECT_EQ(m_panel.ColumnWidth(2), modified);
  // Unticking sets the width to zero and leaves the other column as it was.
  m_panel.findChild<QAction*>("PopupFilesSize")->trigger();
  EXPECT_EQ(m_panel.ColumnWidth(1), 0);
  EXPECT_EQ(m_panel.ColumnWidth(2), modified);
}

TEST_F(ExplorerPanelTest, ModifiedColumnShowsTheWholeTimeInAnyFont) {
  const QFontMetrics metrics(m_panel.ExplorerFiles()->font());
  // 90 is the smallest width, whatever the font; beyond that the text decides.
  EXPECT_GE(m_panel.ModifiedColumnWidth(), 90);
  EXPECT_GT(m_panel.ModifiedColumnWidth(), metrics.horizontalAdvance("00/00/00 00:00"));
  QFont large = m_panel.ExplorerFiles()->font();
  // The width follows the font in use at the time of the call, so a larger one must give a wider
  // column.
  large.setPixelSize(30);
  m_panel.ExplorerFiles()->setFont(large);
  EXPECT_GT(m_panel.ModifiedColumnWidth(), QFontMetrics(large).horizontalAdvance("00/00/00 00:00"));
}

TEST_F(ExplorerPanelTest, ColumnTickedOnWhileFilenameFillsTheListIsSeen) {
  m_panel.resize(300, 480);
  m_panel.SetFileSizeChecked(false);
  m_panel.SetDateModifiedChecked(false);
  m_panel.ApplyColumnChecks();
  QTest::qWait(10);
  const int client = m_panel.ExplorerFiles()->viewport()->width();
  // With both other columns hidden, the name column fills the viewport, which leaves no free room
  // for a column that is ticked on.
  ASSERT_EQ(m_panel.ColumnWidth(0), client);
  for (const char* item : {"PopupFilesSize", "PopupFilesDate"}) {
    m_panel.findChild<QAction*>(item)->trigger();
    // The name column has to give up room each time. Otherwise the new column would lie outside
    // the visible width, and ticking it would seem to do nothing.
    EXPECT_LE(m_panel.ColumnWidth(0) + m_panel.ColumnWidth(1) + m_panel.ColumnWidth(2), client)
        << item;
  }
}

TEST_F(ExplorerPanelTest, WithBothColumnsHiddenFilenameTakesTheWholeWidth) {
  m_panel.SetFileSizeChecked(false);
  m_panel.SetDateModifiedChecked(false);
  m_panel.ApplyColumnChecks();
  QWidget* viewport = m_panel.ExplorerFiles()->viewport();
  // The wait below also asks for more than 200, because the panel starts 165 wide and the old
  // width would satisfy the comparison before the resize arrives.
  m_panel.resize(300, 480);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return viewport->width() > 200 && m_panel.ColumnWidth(0) == viewport->width(); },
      30000))
      << "column " << m_panel.ColumnWidth(0) << ", viewport " << viewport->width();

  m_panel.SetFileSizeChecked(true);
  m_panel.ApplyColumnChecks();
  // With one more column shown, the name column no longer follows the list and keeps the width set
  // here.
  m_panel.SetColumnWidth(0, 130);
  const int before = viewport->width();
  m_panel.resize(400, 480);
  // Once the list has its new width, the name column kept the width it was given.
  ASSERT_TRUE(QTest::qWaitFor([&] { return viewport->width() > before; }, 30000));
  EXPECT_EQ(m_panel.ColumnWidth(0), 130);
}

TEST_F(ExplorerPanelTest, LayoutSizes) {
  m_panel.SetTreeHeight(120);
  EXPECT_TRUE(QTest::qWaitFor([&] { return m_panel.ExplorerTree()->height() == 120; }, 30000))
      << m_panel.ExplorerTree()->height();
  EXPECT_EQ(m_panel.TreeHeight(), 120);
  EXPECT_EQ(m_panel.Splitter2()->handleWidth(), 2);
  // Noted before the panel grows, to tell afterwards that the list took the extra height.
  const int listHeight = m_panel.ExplorerFiles()->height();
  m_panel.resize(200, 600);
  // The list takes what the panel gains; the tree keeps its height.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return m_panel.ExplorerFiles()->height() > listHeight; }, 30000));
  EXPECT_EQ(m_panel.TreeHeight(), 120);
  EXPECT_EQ(m_panel.ExplorerFilterPanel()->height(), 23);
  const QRect box = m_panel.ExplorerFilter()->geometry();
  EXPECT_EQ(box.left(), 32);
  // The box follows the panel's width: a filter panel of 200 gives a box of 169.
  EXPECT_EQ(box.width(), m_panel.ExplorerFilterPanel()->width() - 31);
}

TEST_F(ExplorerPanelTest, PopupFilesItems) {
  QStringList items;
  // Text and shortcut are joined by a space, so an item without a shortcut ends in one, as in
  // "Open ".
  for (QAction* action : m_panel.PopupFiles()->actions())
    items << (action->isSeparator() ? "-" : action->text() + " " + action->shortcut().toString());
  EXPECT_EQ(items, (QStringList{"Open ", "-", "Rename... F2", "Delete... Del", "Refresh F5", "-",
                                "New Folder... ", "-", "Columns "}));
  EXPECT_EQ(m_panel.PopupFiles()->defaultAction()->text(), "Open");
}

TEST_F(ExplorerPanelTest, RefreshKeyListsAgain) {
  ShowFolder(m_folder.path());
  Write("late.txt");
  // The list is as it was read; a file written later appears only with the next listing.
  EXPECT_EQ(Listed(), QStringList());
  QTest::keyClick(m_panel.ExplorerFiles(), Qt::Key_F5);
  EXPECT_EQ(Listed(), QStringList{"late.txt"});
}

// ---- dropped files ----

TEST_F(ExplorerPanelTest, DroppedFilesOpenInOrderAndFoldersAreIgnored) {
  Write("b.txt");
  Write("a.txt");
  ASSERT_TRUE(QDir(m_folder.path()).mkdir("folder"));
  // The order of the drop is kept, b.txt before a.txt, and neither the folder nor the missing path
  // causes an open call or an error.
  m_panel.TargetDrop({Path("b.txt"), Path("folder"), Path("missing.txt"), Path("a.txt")});
  EXPECT_EQ(m_host.calls,
            (QStringList{"open " + Path("b.txt"), "open " + Path("a.txt"), "page change"}));
  // Unlike opening from the list, a drop does not close the blank tab.
  EXPECT_EQ(m_host.tabs, (QStringList{QString(), Path("b.txt"), Path("a.txt")}));
}

TEST_F(ExplorerPanelTest, DropOnAnyControlOfTheWindowReachesTheTarget) {
  Write("a.txt");
  Write("b.txt");
  ASSERT_TRUE(QDir(m_folder.path()).mkdir("folder"));
  // The target is given the panel but must catch drops on the controls inside it. The line edit is
  // the hard case, since it accepts dropped text by itself.
  TDropFileTarget target(&m_panel);
  QObject::connect(&target, &TDropFileTarget::Drop, &m_panel, &TExplorerPanel::TargetDrop);
  QLineEdit* edit = m_panel.ExplorerFilter()->lineEdit();
  const QString before = edit->text();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(Path("a.txt")), QUrl::fromLocalFile(Path("folder")),
                QUrl::fromLocalFile(Path("b.txt"))});
  // Text in the same data would be inserted by the line edit if the drop reached it.
  data.setText("not for the line edit");
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(edit, &enter);
  EXPECT_TRUE(enter.isAccepted());
  // Copy is chosen although Move is offered too: after a move the source of the drag may delete
  // its files.
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(edit, &drop);
  EXPECT_EQ(m_host.calls, QStringList());  // only once the drop is over
  // The files are opened from the event loop, after the drop event has returned, so the test has
  // to let it run.
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_host.calls.contains("page change"); }, 5000));
  EXPECT_EQ(m_host.calls,
            (QStringList{"open " + Path("a.txt"), "open " + Path("b.txt"), "page change"}));
  EXPECT_EQ(edit->text(), before);
}

TEST_F(ExplorerPanelTest, DragWithoutLocalFilesIsLeftToTheControl) {
  TDropFileTarget target(&m_panel);
  QMimeData data;
  data.setText("plain text");
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
  // Set to ignored first, so that it could be accepted at the end only if something had taken the
  // drag.
  enter.ignore();
  QApplication::sendEvent(m_panel.ExplorerFiles()->viewport(), &enter);
  EXPECT_FALSE(enter.isAccepted());
}

}  // namespace
