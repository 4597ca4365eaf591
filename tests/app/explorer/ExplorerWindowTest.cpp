// The explorer panel inside the main window: its place, opening from the list with the
// blank-tab replacement, the icons by the window's Open filter, the keys back to the editor,
// and files dropped on the window.
#include <QDragEnterEvent>
#include <QMimeData>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include "app/explorer/ExplorerFilesModel.h"
#include "app/explorer/ExplorerPanel.h"
#include "tests/app/AppTestSupport.h"

// Each slot is one test with a window fixture of its own: it writes its files, starts the main
// window, acts on the panel or the window and compares tabs, title or focus. QM_CHECK_SCRIPT
// closes every test.
class ExplorerWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void Place();
  void OpenReplacesTheBlankTab();
  void OpenKeepsANamedTab();
  void IconsFollowTheOpenFilter();
  void EscapeGoesBackToTheEditor();
  void DropOpensFilesAndIgnoresFolders();
};

namespace {

// The tree reports a new selection with a delay; calling the change handler directly lists the
// folder at once.
void ShowFolder(TFormMain& form, const QString& folder) {
  form.ExplorerPanel->SetTreeFolder(folder);
  form.ExplorerPanel->ExplorerTreeChange();
}

void SelectAll(TFormMain& form) {
  form.ExplorerPanel->ExplorerFiles()->selectAll();
}

}  // namespace

void ExplorerWindowTest::Place() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  QCOMPARE(form.Splitter1->widget(0), static_cast<QWidget*>(form.ExplorerPanel));
  // The splitter reaches its sizes only after the events of showing the window, so both sizes are
  // waited for.
  QTRY_COMPARE_WITH_TIMEOUT(form.ExplorerPanel->width(), 165, 30000);
  QTRY_COMPARE_WITH_TIMEOUT(form.ExplorerPanel->TreeHeight(), 180, 30000);
  QCOMPARE(form.ExplorerPanel->TreeFolder(), QDir::toNativeSeparators(QDir::rootPath()));
  // The window and the panel share one menu object, so actions of the form work on the panel's
  // list.
  QCOMPARE(form.PopupFiles, form.ExplorerPanel->PopupFiles());
  QM_CHECK_SCRIPT(fixture);
}

void ExplorerWindowTest::OpenReplacesTheBlankTab() {
  qmtest::TWindowFixture fixture;
  const QString a = fixture.WriteFile("a.php", "<?php echo 1; ?>\n");
  const QString b = fixture.WriteFile("b.txt", "text\n");
  TFormMain& form = fixture.Start();
  QCOMPARE(fixture.Captions(), QStringList{"Untitled"});
  ShowFolder(form, fixture.Folder());
  SelectAll(form);
  // Goes through the form's own action, where the next test uses the double click handler.
  form.PopupFilesOpen->trigger();
  // "Untitled" is gone: the blank tab made way for the two files.
  QCOMPARE(fixture.Captions(), (QStringList{"a.php", "b.txt"}));
  // Files open in row order, so the last row ends up current, and the title follows it.
  QCOMPARE(form.CurrentDocument()->Hint(), b);
  QCOMPARE(form.windowTitle(), "Quillmere - " + b);
  QVERIFY(fixture.Settled());
  QM_CHECK_SCRIPT(fixture);
}

void ExplorerWindowTest::OpenKeepsANamedTab() {
  qmtest::TWindowFixture fixture;
  const QString a = fixture.WriteFile("a.txt", "one\n");
  const QString b = fixture.WriteFile("b.txt", "two\n");
  // Starts with b.txt already open in place of a blank tab, so there is nothing to replace.
  TFormMain& form = fixture.Start({b});
  ShowFolder(form, fixture.Folder());
  SelectAll(form);
  form.ExplorerPanel->ExplorerFilesDblClick();
  // b.txt was open: only activated, as the last selected row.
  QCOMPARE(fixture.Captions(), (QStringList{"b.txt", "a.txt"}));
  QCOMPARE(form.CurrentDocument()->Hint(), b);
  QM_CHECK_SCRIPT(fixture);
}

void ExplorerWindowTest::IconsFollowTheOpenFilter() {
  qmtest::TWindowFixture fixture;
  for (const char* name : {"Makefile", "page.PHP", "photo.png", "query.sql", "notes.txt"})
    fixture.WriteFile(name, "x");
  TFormMain& form = fixture.Start();
  ShowFolder(form, fixture.Folder());
  const TExplorerFilesModel* model = form.ExplorerPanel->ExplorerFilesModel();
  QStringList icons;
  for (int row = 0; row < model->rowCount(); ++row)
    icons << model->FileName(row) + "=" +
                 model->data(model->index(row, 0), TExplorerFilesModel::kIconIndexRole).toString();
  // Makefile has no extension and gets 0. The extensions php, sql and txt get 1, whatever their
  // letter case, as page.PHP shows, and png gets 2.
  QCOMPARE(icons,
           (QStringList{"Makefile=0", "notes.txt=1", "page.PHP=1", "photo.png=2", "query.sql=1"}));
  QM_CHECK_SCRIPT(fixture);
}

void ExplorerWindowTest::EscapeGoesBackToTheEditor() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  // A widget has the focus only in an active window, so without this the wait for the list's focus
  // would fail.
  QApplication::setActiveWindow(&form);
  QTableView* list = form.ExplorerPanel->ExplorerFiles();
  list->setFocus();
  // Makes sure that the list really had the focus, so the last check shows a change.
  QVERIFY(QTest::qWaitFor([&] { return list->hasFocus(); }));
  QTest::keyClick(list, Qt::Key_Escape);
  QVERIFY(form.CurrentEditor()->hasFocus());
  QM_CHECK_SCRIPT(fixture);
}

void ExplorerWindowTest::DropOpensFilesAndIgnoresFolders() {
  qmtest::TWindowFixture fixture;
  const QString a = fixture.WriteFile("a.txt", "one\n");
  const QString b = fixture.WriteFile("b.txt", "two\n");
  QDir(fixture.Folder()).mkdir("folder");
  TFormMain& form = fixture.Start();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(fixture.Path("folder")),
                QUrl::fromLocalFile(b)});
  // The drop goes to the editor, not to the explorer panel: the whole window takes files.
  QWidget* editor = form.CurrentEditor();
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(editor, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(editor, &drop);
  // Opening happens after the drop event, so the count is waited for: the untitled tab plus two
  // files make three, and the folder adds none.
  QVERIFY(QTest::qWaitFor([&] { return form.DocumentCount() == 3; }));
  // The blank untitled tab stays.
  QCOMPARE(fixture.Captions(), (QStringList{"Untitled", "a.txt", "b.txt"}));
  QCOMPARE(form.windowTitle(), "Quillmere - " + b);
  QM_CHECK_SCRIPT(fixture);
}

// Supplies the main function that runs the slots. The moc file has to be included after it because
// the Q_OBJECT class is declared in this source file and not in a header.
QM_APP_TEST_MAIN(ExplorerWindowTest)
#include "ExplorerWindowTest.moc"
