// The search dialogs wired into the real main window: the Search menu and the toolbar
// buttons show them, F3 and the toolbar box's Enter and Esc reach the search routine, and
// every document's editor asks the Replace dialog before replacing.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QToolButton>

#include "tests/app/AppTestSupport.h"
#include "tests/app/search/SearchTestSupport.h"

using namespace searchtest;

// Checks that menu commands, toolbar buttons and keys of the main window reach the two dialogs and
// the search behind them. Every test builds a TWindowWithDialogs, sets the text of the current
// editor, triggers an action, click or key event and reads back editor, focus and messages. The
// search text travels between the toolbar's ComboFind and the dialogs' own fields, and the options
// set in a dialog also hold for searches started from the toolbar. Answers to messages must be
// queued in the fixture before the step that asks.
class FormMainSearchTest : public QObject {
  Q_OBJECT

 private slots:
  void CommandsShowTheDialogs_data();
  void CommandsShowTheDialogs();
  void F3SearchesForTheToolbarText();
  void ToolbarBoxEnterSearchesTheTypedText();
  void ToolbarBoxEscReturnsToTheEditor();
  void ReplaceAsksInEveryDocument();
};

// The window with its dialogs, made in the order the program entry makes them.
struct TWindowWithDialogs {
  // Members are built in the order of their declaration, not of this list: the fixture has to come
  // first, since it supplies the window that both dialogs take. They are destroyed in reverse, so
  // the dialogs go before the window.
  TWindowWithDialogs() : form(fixture.Start()), replace(form), find(form) {
    // The tests below compare QApplication::focusWidget(), which is null as long as no window of
    // the program is active.
    QVERIFY(QTest::qWaitForWindowActive(&form));
  }
  qmtest::TWindowFixture fixture;
  TFormMain& form;
  TFormReplace replace;
  TFormFind find;
};

void FormMainSearchTest::CommandsShowTheDialogs_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("dialog");
  QTest::newRow("Search > Find") << "MenuSearchFind"
                                 << "FormFind";
  QTest::newRow("Search > Replace") << "MenuSearchReplace"
                                    << "FormReplace";
  QTest::newRow("toolbar Find") << "BtnFind"
                                << "FormFind";
  QTest::newRow("toolbar Replace") << "BtnReplace"
                                   << "FormReplace";
  // With nothing in the toolbar box there is no text to search for, so both Find Next commands
  // open the Find dialog.
  QTest::newRow("Find Next, empty box") << "MenuSearchFindNext"
                                        << "FormFind";
  QTest::newRow("toolbar Find Next, empty box") << "BtnFindNext"
                                                << "FormFind";
}

void FormMainSearchTest::CommandsShowTheDialogs() {
  QFETCH(QString, command);
  QFETCH(QString, dialog);
  TWindowWithDialogs w;
  // Goes through the global pointers, so the test also depends on them being set once the dialogs
  // are built. The casts give both branches the common base type that the conditional needs.
  TSearchDialog* shown = dialog == QLatin1String("FormFind")
                             ? static_cast<TSearchDialog*>(FormFind)
                             : static_cast<TSearchDialog*>(FormReplace);
  QCOMPARE(shown->parentWidget(), &w.form);
  bool modal = false;
  const bool open = WhileModal(
      *shown,
      [&] {
        // Menu commands are actions and toolbar commands are tool buttons, so a name not found as
        // one is looked up as the other. The type matters for BtnFind: the dialogs are children of
        // the window, and the Find dialog has a button of that name too.
        if (auto* action = w.form.findChild<QAction*>(command))
          action->trigger();
        else
          w.form.findChild<QToolButton*>(command)->click();
      },
      [&] { modal = QApplication::activeModalWidget() == shown; });
  QVERIFY(open);
  QVERIFY(modal);
  QM_CHECK_SCRIPT(w.fixture);
}

void FormMainSearchTest::F3SearchesForTheToolbarText() {
  TWindowWithDialogs w;
  SetMarked(*w.form.CurrentEditor(), QStringLiteral("|ab x ab"));
  w.form.ComboFind->setEditText(QStringLiteral("ab"));
  w.form.CurrentEditor()->setFocus();
  QTest::keyClick(w.form.CurrentEditor(), Qt::Key_F3);
  QCOMPARE(Marked(*w.form.CurrentEditor()), QStringLiteral("[ab| x ab"));
  QTest::keyClick(w.form.CurrentEditor(), Qt::Key_F3);
  QCOMPARE(Marked(*w.form.CurrentEditor()), QStringLiteral("ab x [ab|"));
  // The first two F3 presses use up both occurrences, so only the third raises a message and needs
  // an answer.
  w.fixture.Ui().AnswerMessage(mbOK);
  QTest::keyClick(w.form.CurrentEditor(), Qt::Key_F3);
  QCOMPARE(w.fixture.Ui().MessageTexts(), QStringList{"Search string not found!"});
  QM_CHECK_SCRIPT(w.fixture);
}

void FormMainSearchTest::ToolbarBoxEnterSearchesTheTypedText() {
  TWindowWithDialogs w;
  TEditorControl& editor = *w.form.CurrentEditor();
  SetMarked(editor, QStringLiteral("|Foo fo"));
  // Exact case makes the outcome telling: typed fo matches at offset 4, whereas a text completed
  // to Foo would have selected offset 0.
  w.find.BoxOptionsCase->setChecked(true);
  w.form.ComboFind->addItem(QStringLiteral("Foo"));
  w.form.ComboFind->setEditText(QString());
  w.form.ComboFind->setFocus();
  // Neither completion from the list nor the entry that equals it but for case may take
  // the place of what was typed.
  QTest::keyClicks(w.form.ComboFind, QStringLiteral("fo"));
  QTest::keyClick(w.form.ComboFind, Qt::Key_Return);
  QCOMPARE(Marked(editor), QStringLiteral("Foo [fo|"));
  QCOMPARE(w.form.ComboFind->currentText(), QStringLiteral("fo"));
  QCOMPARE(Items(*w.form.ComboFind), (QStringList{"fo", "Foo"}));
  QCOMPARE(w.find.Find->currentText(), QStringLiteral("fo"));
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&editor));
  QM_CHECK_SCRIPT(w.fixture);
}

// The focus stays in the box on the press and moves to the editor on the release, so the two
// halves of the key are sent and checked apart.
void FormMainSearchTest::ToolbarBoxEscReturnsToTheEditor() {
  TWindowWithDialogs w;
  w.form.ComboFind->setFocus();
  w.form.ComboFind->setEditText(QStringLiteral("ab"));
  QTest::keyPress(w.form.ComboFind, Qt::Key_Escape);
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.form.ComboFind));
  QTest::keyRelease(w.form.ComboFind, Qt::Key_Escape);
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.form.CurrentEditor()));
  QM_CHECK_SCRIPT(w.fixture);
}

// The new document becomes the current one and the replace works on it alone: x cd| ab in the
// second, no change in the first. The question has to appear there too, although that editor was
// created after the dialogs.
void FormMainSearchTest::ReplaceAsksInEveryDocument() {
  TWindowWithDialogs w;
  TEditorControl* first = w.form.CurrentEditor();
  SetMarked(*first, QStringLiteral("|ab ab"));
  w.form.MenuFileNew->trigger();
  TEditorControl* second = w.form.CurrentEditor();
  QVERIFY(second != first);
  SetMarked(*second, QStringLiteral("x |ab ab"));
  w.replace.Find->setEditText(QStringLiteral("ab"));
  w.replace.Replace->setEditText(QStringLiteral("cd"));
  w.fixture.Ui().AnswerMessage(mbYes);
  w.replace.BtnReplaceClick();
  QCOMPARE(w.fixture.Ui().MessageTexts(),
           QStringList{"Replace this occurance of \"ab\" with \"cd\"?"});
  QCOMPARE(Marked(*second), QStringLiteral("x cd| ab"));
  QCOMPARE(Marked(*first), QStringLiteral("|ab ab"));
  QCOMPARE(w.form.ComboFind->currentText(), QStringLiteral("ab"));
  QM_CHECK_SCRIPT(w.fixture);
}

QM_APP_TEST_MAIN(FormMainSearchTest)
#include "FormMainSearchTest.moc"
