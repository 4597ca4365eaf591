// The Find dialog and its search routine over a stand-in main window: where each search
// starts and what it selects, the two messages, the histories, the dialog's upkeep, Find
// Next and the toolbar box.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tests/app/search/SearchTestSupport.h"

using namespace searchtest;

namespace {

// Runs searches in a fresh TSearchFixture and compares the editor afterwards. SetMarked loads a
// text in which | is the caret and [ the other end of the selection, so "x[ab| ab" has ab selected
// with the caret behind it, and Marked reads the state back in the same form. Answers to messages
// are queued with AnswerMessage before the step that raises them; MessageTexts and Asked then tell
// what was shown. Steps that need the dialog on screen run inside WhileModal, whose result tells
// whether the dialog was still open after them.
const QString kNotFound = QStringLiteral("Search string not found!");
const QString kEmpty = QStringLiteral("Cannot search for empty text.");

}  // namespace

// Qt Test runs every private slot as a test, except that a slot whose name ends in _data fills the
// rows for the slot of the same name. The two must keep matching names, or the test runs without
// its rows.
class FindTest : public QObject {
  Q_OBJECT

 private slots:
  void Search_data();
  void Search();
  void WrappingAndErrorsShowInTheirPlaces();
  void RepeatedFindNextStopsAtTheEnd_data();
  void RepeatedFindNextStopsAtTheEnd();
  void EmptyTextKeepsTheDialogOpen();
  void ShowingSelectsTheTextAndSetsTheButton();
  void EnterAnywherePressesFind_data();
  void EnterAnywherePressesFind();
  void EnterWithoutTextDoesNothing();
  void EscClosesOnRelease_data();
  void EscClosesOnRelease();
  void HistoriesIgnoreCaseButSearchAsTyped();
  void FindNextWithoutTextShowsTheDialog();
  void FindNextUsesTheDialogsOptions();
  void SearchBoxEnter();
  void SearchBoxEnterWithoutText();
  void SearchBoxEscReturnsToTheEditor();
};

// The letters in the options column stand for the dialog's choices: b backwards, c exact case, w
// whole words, e expression, o wrap round. An empty string means a forward search for literal text
// in any case.
void FindTest::Search_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("options");
  QTest::addColumn<QString>("after");
  QTest::addColumn<bool>("found");
  // A match that begins right at the caret counts. The caret ends behind the match, which is what
  // lets the next search move on.
  QTest::newRow("from the caret") << "x|ab ab"
                                  << "ab"
                                  << ""
                                  << "x[ab| ab" << true;
  // The caret is at offset 3, behind the selected match, so the next hit is the one at offset 4.
  QTest::newRow("next one after a find") << "x[ab| ab"
                                         << "ab"
                                         << ""
                                         << "xab [ab|" << true;
  QTest::newRow("nothing after the caret") << "ab [ab|"
                                           << "ab"
                                           << ""
                                           << "ab [ab|" << false;
  QTest::newRow("on a later line") << "one\n|two\nthree two"
                                   << "two"
                                   << ""
                                   << "one\n[two|\nthree two" << true;
  // Backwards the caret goes to the start of the match and [ to its end, the mirror image of a
  // forward hit, so that repeating the search moves on towards the top.
  QTest::newRow("backwards, caret to its start") << "ab ab|"
                                                 << "ab"
                                                 << "b"
                                                 << "ab |ab[" << true;
  // With the caret at offset 3 the selected match lies behind the starting point, and the one
  // ending at offset 2 is next.
  QTest::newRow("backwards again") << "ab |ab["
                                   << "ab"
                                   << "b"
                                   << "|ab[ ab" << true;
  QTest::newRow("backwards at the start") << "|ab[ ab"
                                          << "ab"
                                          << "b"
                                          << "|ab[ ab" << false;
  QTest::newRow("case ignored") << "|Ab ab"
                                << "ab"
                                << ""
                                << "[Ab| ab" << true;
  QTest::newRow("exact case") << "|Ab ab"
                              << "ab"
                              << "c"
                              << "Ab [ab|" << true;
  QTest::newRow("whole words") << "|abc ab"
                               << "ab"
                               << "w"
                               << "abc [ab|" << true;
  QTest::newRow("part of a word") << "|abc ab"
                                  << "ab"
                                  << ""
                                  << "[ab|c ab" << true;
  // The selection may just be the last hit, so a search has to be able to leave it. A Replace with
  // a selection stays inside it instead.
  QTest::newRow("selection does not limit it") << "[ab| cd ab"
                                               << "ab"
                                               << ""
                                               << "ab cd [ab|" << true;
  QTest::newRow("selection does not limit it backwards") << "ab [cd ab|"
                                                         << "ab"
                                                         << "b"
                                                         << "ab cd |ab[" << true;
  // The caret is at offset 0 and the selection ends at 2. The selected ab is itself the result; a
  // search from the selection's end would have gone to the one at offset 6.
  QTest::newRow("starts at the caret, not the selection's start") << "|ab[ cd ab"
                                                                  << "ab"
                                                                  << ""
                                                                  << "[ab| cd ab" << true;
  QTest::newRow("not in the text") << "|abc"
                                   << "x"
                                   << ""
                                   << "|abc" << false;
  QTest::newRow("expression") << "|id42 x7"
                              << "[a-z]+[0-9]+"
                              << "e"
                              << "[id42| x7" << true;
  QTest::newRow("expression is no literal") << "|a.c abc"
                                            << "a.c"
                                            << "e"
                                            << "[a.c| abc" << true;
  // Without e the dot stands for itself, so abc at offset 0 is passed over and the hit is at
  // offset 4. Taken as an expression, the same text would match abc.
  QTest::newRow("text with expression signs stays literal") << "|abc a.c"
                                                            << "a.c"
                                                            << ""
                                                            << "abc [a.c|" << true;
  // Nothing follows the caret at offset 5, so the search goes on from the top and finds offset 0.
  // Without o the same start gives the not-found message.
  QTest::newRow("wraps to the top") << "ab ab|"
                                    << "ab"
                                    << "o"
                                    << "[ab| ab" << true;
  QTest::newRow("wraps to the bottom") << "|ab ab"
                                       << "ab"
                                       << "bo"
                                       << "ab |ab[" << true;
}

// The search text is set in the dialog's own field and the handler is called without showing the
// dialog. A failed search must leave caret and selection as they were, which the rows with found
// set to false check through the after column.
void FindTest::Search() {
  QFETCH(QString, before);
  QFETCH(QString, text);
  QFETCH(QString, options);
  QFETCH(QString, after);
  QFETCH(bool, found);
  TSearchFixture f;
  SetMarked(f.Editor(), before);
  CheckOptions(f.find, options);
  f.find.Find->setEditText(text);
  // Has to come before the click, because the message is raised and answered inside BtnFindClick.
  if (!found) f.ui.AnswerMessage(mbOK);
  f.find.BtnFindClick();
  QCOMPARE(Marked(f.Editor()), after);
  QCOMPARE(f.ui.MessageTexts(), found ? QStringList() : QStringList{kNotFound});
  // Not finding the text is a warning; searching for an empty text is an error, as the tests for
  // empty text check.
  if (!found) QCOMPARE(f.ui.Asked().front().kind, TMsgKind::mtWarning);
  // The toolbar box takes over the dialog's text even when nothing was found.
  QCOMPARE(f.Box().currentText(), text);
  QCOMPARE(f.ui.Failures(), QStringList());
}

// A wrap is told by a hint, not by a message box, and a bad expression surfaces as an exception.
// Each block has its own fixture, so hints and options of the first cannot reach the second.
void FindTest::WrappingAndErrorsShowInTheirPlaces() {
  {
    TSearchFixture f;
    SetMarked(f.Editor(), "ab ab|");
    CheckOptions(f.find, "o");
    f.find.Find->setEditText("ab");
    f.find.BtnFindClick();
    QCOMPARE(f.host.hints, QStringList{"Search wrapped to the top"});
    CheckOptions(f.find, "bo");
    SetMarked(f.Editor(), "|ab ab");
    f.find.BtnFindClick();
    QCOMPARE(f.host.hints.last(), QStringLiteral("Search wrapped to the bottom"));
    // No wrap, no hint.
    f.host.hints.clear();
    // The wrap left the caret at offset 3, in front of the second ab. Searching backwards from
    // there reaches the first ab directly, so the list just cleared must stay empty.
    f.find.BtnFindClick();
    QCOMPARE(f.host.hints, QStringList());
  }
  {
    TSearchFixture f;
    SetMarked(f.Editor(), "|a(b");
    CheckOptions(f.find, "e");
    f.find.Find->setEditText("a(");
    // RunCommand is what brings the exception thrown by the click into f.ui.Exceptions(). The
    // pattern a( is two characters long, so offset 2 in the message is its end, where the closing
    // parenthesis was still awaited.
    f.host.RunCommand([&] { f.find.BtnFindClick(); });
    QCOMPARE(f.ui.Exceptions(),
             QStringList{"Invalid regular expression: missing closing parenthesis at offset 2"});
    QCOMPARE(Marked(f.Editor()), QStringLiteral("|a(b"));
  }
}

// Each entry in steps is the editor's state after one FindNext and also the starting point of the
// following one, so the test never sets the caret again.
void FindTest::RepeatedFindNextStopsAtTheEnd_data() {
  QTest::addColumn<QString>("options");
  QTest::addColumn<QString>("before");
  QTest::addColumn<QStringList>("steps");
  QTest::newRow("forwards") << ""
                            << "|ab x ab x ab"
                            << QStringList{"[ab| x ab x ab", "ab x [ab| x ab", "ab x ab x [ab|"};
  QTest::newRow("backwards") << "b"
                             << "ab x ab x ab|"
                             << QStringList{"ab x ab x |ab[", "ab x |ab[ x ab", "|ab[ x ab x ab"};
}

// FindNext takes its text from the toolbar box, which is why the box is filled here and not the
// dialog's field.
void FindTest::RepeatedFindNextStopsAtTheEnd() {
  QFETCH(QString, options);
  QFETCH(QString, before);
  QFETCH(QStringList, steps);
  TSearchFixture f;
  SetMarked(f.Editor(), before);
  CheckOptions(f.find, options);
  f.Box().setEditText(QStringLiteral("ab"));
  for (const QString& step : steps) {
    f.find.FindNext();
    QCOMPARE(Marked(f.Editor()), step);
  }
  QCOMPARE(f.ui.MessageTexts(), QStringList());
  // No wrap-around: once past the last occurrence every further search reports.
  for (int i = 0; i < 2; ++i) {
    // Every failing search shows a message of its own, so one answer is queued in each round.
    f.ui.AnswerMessage(mbOK);
    f.find.FindNext();
    QCOMPARE(Marked(f.Editor()), steps.back());
  }
  // The extra parentheses keep the preprocessor from reading the comma inside the braces as a
  // separator between macro arguments.
  QCOMPARE(f.ui.MessageTexts(), (QStringList{kNotFound, kNotFound}));
  QCOMPARE(f.ui.Failures(), QStringList());
}

// An empty search must change nothing: the dialog stays open, neither history gains an entry and
// the caret stays where it was.
void FindTest::EmptyTextKeepsTheDialogOpen() {
  TSearchFixture f;
  SetMarked(f.Editor(), QStringLiteral("|ab"));
  f.find.Find->addItem(QStringLiteral("old"));
  f.ui.AnswerMessage(mbOK);
  const bool open = WhileModal(
      f.find, [&] { f.find.ShowModal(); },
      [&] {
        f.find.Find->setEditText(QString());
        // Calls the handler itself, since an empty text disables the button and a click on it
        // would do nothing.
        f.find.BtnFindClick();
        // Inside the lambda a failing QVERIFY returns from the lambda alone, so the checks after
        // WhileModal still run.
        QVERIFY(f.find.isVisible());
      });
  QVERIFY(open);
  QCOMPARE(f.ui.MessageTexts(), QStringList{kEmpty});
  QCOMPARE(f.ui.Asked().front().kind, TMsgKind::mtError);
  QCOMPARE(f.ui.Asked().front().buttons, TMsgButtons(mbOK));
  QCOMPARE(Items(*f.find.Find), QStringList{"old"});
  QCOMPARE(Items(f.Box()), QStringList());
  QCOMPARE(Marked(f.Editor()), QStringLiteral("|ab"));
  QCOMPARE(f.ui.Failures(), QStringList());
}

void FindTest::ShowingSelectsTheTextAndSetsTheButton() {
  TSearchFixture f;
  f.find.Find->setEditText(QStringLiteral("earlier"));
  // Removes any selection first, so that the one seen in the open dialog can only come from
  // showing it.
  f.find.Find->lineEdit()->deselect();
  WhileModal(
      f.find, [&] { f.find.ShowModal(); },
      [&] {
        QCOMPARE(f.find.Find->lineEdit()->selectedText(), QStringLiteral("earlier"));
        QCOMPARE(f.find.focusWidget(), f.find.Find);
        QVERIFY(f.find.BtnFind->isEnabled());
        f.find.Find->setEditText(QString());
        QVERIFY(!f.find.BtnFind->isEnabled());
        QTest::keyClicks(f.find.Find, QStringLiteral("x"));
        QVERIFY(f.find.BtnFind->isEnabled());
        // Leaves the field empty on closing, which sets up the second showing below.
        f.find.Find->setEditText(QString());
      });
  // Shown again with an empty text, the button starts disabled.
  WhileModal(
      f.find, [&] { f.find.ShowModal(); }, [&] { QVERIFY(!f.find.BtnFind->isEnabled()); });
  // As the default button it is the one Enter presses from other controls in the dialog, on which
  // the Enter tests rest.
  QVERIFY(f.find.BtnFind->isDefault());
}

// The names are object names, looked up with findChild, so renaming a control in the dialog makes
// its row fail.
void FindTest::EnterAnywherePressesFind_data() {
  QTest::addColumn<QString>("control");
  for (const char* name : {"Find", "BoxOptionsWhole", "BoxOptionsCase", "BoxDirectionBackwards",
                           "BoxDirectionForwards"})
    QTest::newRow(name) << name;
}

void FindTest::EnterAnywherePressesFind() {
  QFETCH(QString, control);
  TSearchFixture f;
  SetMarked(f.Editor(), QStringLiteral("|x ab"));
  f.find.Find->setEditText(QStringLiteral("ab"));
  const bool open = WhileModal(
      f.find, [&] { f.find.ShowModal(); },
      [&] {
        auto* widget = f.find.findChild<QWidget*>(control);
        QVERIFY(widget);
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Return);
      });
  // The dialog closes as part of a search that started from it, so a closed dialog together with
  // the new selection shows that Enter reached the button.
  QVERIFY(!open);
  QCOMPARE(Marked(f.Editor()), QStringLiteral("x [ab|"));
}

// Enter goes through the disabled default button and so raises no message. The direct call in
// EmptyTextKeepsTheDialogOpen bypasses the button and does.
void FindTest::EnterWithoutTextDoesNothing() {
  TSearchFixture f;
  SetMarked(f.Editor(), QStringLiteral("|ab"));
  const bool open = WhileModal(
      f.find, [&] { f.find.ShowModal(); },
      [&] {
        f.find.Find->setEditText(QString());
        QTest::keyClick(f.find.Find, Qt::Key_Return);
      });
  QVERIFY(open);
  QCOMPARE(f.ui.MessageTexts(), QStringList());
}

void FindTest::EscClosesOnRelease_data() {
  QTest::addColumn<QString>("control");
  for (const char* name : {"Find", "BoxOptionsWhole", "BoxOptionsCase", "BoxDirectionBackwards",
                           "BoxDirectionForwards", "BtnFind", "BtnClose"})
    QTest::newRow(name) << name;
}

// Press and release are sent apart, because the dialog may close on the release only. Closing on
// the press would send the release to whatever has the focus next.
void FindTest::EscClosesOnRelease() {
  QFETCH(QString, control);
  TSearchFixture f;
  f.find.Find->setEditText(QStringLiteral("ab"));
  // Starts as false so that the check below fails if the steps return before the key is pressed.
  bool openAfterPress = false;
  const bool open = WhileModal(
      f.find, [&] { f.find.ShowModal(); },
      [&] {
        auto* widget = f.find.findChild<QWidget*>(control);
        QVERIFY(widget);
        widget->setFocus();
        QTest::keyPress(widget, Qt::Key_Escape);
        openAfterPress = f.find.isVisible();
        QTest::keyRelease(widget, Qt::Key_Escape);
      });
  QVERIFY(openAfterPress);
  QVERIFY(!open);
  QCOMPARE(f.ui.MessageTexts(), QStringList());
}

// New texts go to the front. After one and two the list is two, one; One equals an entry but for
// its case, so it neither adds a line nor moves or respells the old one.
void FindTest::HistoriesIgnoreCaseButSearchAsTyped() {
  TSearchFixture f;
  SetMarked(f.Editor(), QStringLiteral("|one One two"));
  CheckOptions(f.find, QStringLiteral("c"));
  for (const char* text : {"one", "two", "One"}) {
    // Puts the caret back each time. After the search for two it would stand at the end, and One
    // at offset 4 would not be found.
    SetMarked(f.Editor(), QStringLiteral("|one One two"));
    f.find.Find->setEditText(QString::fromLatin1(text));
    f.find.BtnFindClick();
  }
  QCOMPARE(Items(*f.find.Find), (QStringList{"two", "one"}));
  QCOMPARE(Items(f.Box()), (QStringList{"two", "one"}));
  // The last search used the text as typed, in its exact case.
  QCOMPARE(Marked(f.Editor()), QStringLiteral("one [One| two"));
  QCOMPARE(f.find.Find->currentText(), QStringLiteral("One"));
  QCOMPARE(f.Box().currentText(), QStringLiteral("One"));
  QCOMPARE(f.ui.MessageTexts(), QStringList());
}

void FindTest::FindNextWithoutTextShowsTheDialog() {
  TSearchFixture f;
  SetMarked(f.Editor(), QStringLiteral("|ab"));
  // The dialog's old text must not be used in place of the empty toolbar box; it is replaced by
  // the empty text when the dialog appears.
  f.find.Find->setEditText(QStringLiteral("stale"));
  // An initial value that differs from an empty string tells a dialog shown with no text from one
  // not shown at all.
  QString shownWith = QStringLiteral("<not shown>");
  const bool open = WhileModal(
      f.find, [&] { f.find.FindNext(); }, [&] { shownWith = f.find.Find->currentText(); });
  QVERIFY(open);
  QCOMPARE(shownWith, QString());
  QCOMPARE(f.ui.MessageTexts(), QStringList());
  QCOMPARE(Marked(f.Editor()), QStringLiteral("|ab"));
}

// Only one outcome fits both options: from offset 8 backwards, the lower-case hits at 6 and 3 are
// passed over and AB at 0 is taken. Ignoring case would stop at 6, and searching forwards would
// reach AB at 9.
void FindTest::FindNextUsesTheDialogsOptions() {
  TSearchFixture f;
  SetMarked(f.Editor(), QStringLiteral("AB ab ab| AB"));
  // Options chosen in the dialog stay for later searches that do not show it.
  CheckOptions(f.find, QStringLiteral("cb"));
  f.Box().setEditText(QStringLiteral("AB"));
  bool shown = false;
  WhileModal(
      f.find, [&] { f.find.FindNext(); }, [&] { shown = true; });
  QVERIFY(!shown);
  QCOMPARE(Marked(f.Editor()), QStringLiteral("|AB[ ab ab AB"));
  QCOMPARE(f.find.Find->currentText(), QStringLiteral("AB"));
}

// Both the main Return key and the keypad's Enter search, each from where the last hit left the
// caret. The second search repeats a text already in the lists, so ab stands in each of them once.
void FindTest::SearchBoxEnter() {
  TSearchFixture f;
  SetMarked(f.Editor(), QStringLiteral("|x ab ab"));
  f.Box().addItem(QStringLiteral("old"));
  f.Box().setEditText(QStringLiteral("ab"));
  f.find.SearchBoxKeyUp(Qt::Key_Return);
  QCOMPARE(Marked(f.Editor()), QStringLiteral("x [ab| ab"));
  f.find.SearchBoxKeyUp(Qt::Key_Enter);
  QCOMPARE(Marked(f.Editor()), QStringLiteral("x ab [ab|"));
  QCOMPARE(Items(f.Box()), (QStringList{"ab", "old"}));
  QCOMPARE(Items(*f.find.Find), QStringList{"ab"});
  QCOMPARE(f.find.Find->currentText(), QStringLiteral("ab"));
  // Asks the window for its focus widget, which Qt keeps even while the window is not active.
  QCOMPARE(f.host.Window().focusWidget(), static_cast<QWidget*>(&f.Editor()));
  QCOMPARE(f.ui.MessageTexts(), QStringList());
}

// Enter in an empty toolbar box gives the error message and leaves the dialog hidden, while
// FindNext with the same empty box opens the dialog.
void FindTest::SearchBoxEnterWithoutText() {
  TSearchFixture f;
  SetMarked(f.Editor(), QStringLiteral("|ab"));
  f.ui.AnswerMessage(mbOK);
  f.find.SearchBoxKeyUp(Qt::Key_Return);
  QCOMPARE(f.ui.MessageTexts(), QStringList{kEmpty});
  QCOMPARE(f.ui.Asked().front().kind, TMsgKind::mtError);
  QVERIFY(!f.find.isVisible());
  QCOMPARE(Items(f.Box()), QStringList());
  QCOMPARE(f.ui.Failures(), QStringList());
}

void FindTest::SearchBoxEscReturnsToTheEditor() {
  TSearchFixture f;
  SetMarked(f.Editor(), QStringLiteral("|ab"));
  // Gives the box the focus first, so that the check below sees it move.
  f.Box().setFocus();
  f.Box().setEditText(QStringLiteral("ab"));
  f.find.SearchBoxKeyUp(Qt::Key_Escape);
  QCOMPARE(f.host.Window().focusWidget(), static_cast<QWidget*>(&f.Editor()));
  // Esc does not search.
  QCOMPARE(Marked(f.Editor()), QStringLiteral("|ab"));
}

// The test class is declared in a .cpp file, so the .moc file has to be included after it to
// supply the code that Q_OBJECT declares.
QM_SEARCH_TEST_MAIN(FindTest)
#include "FindTest.moc"
