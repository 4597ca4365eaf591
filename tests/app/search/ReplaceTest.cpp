// The Replace dialog over a stand-in main window: the answers to the question, Replace All,
// the selection rule, the not-found rule, the histories, and a large Replace All as one
// undo step.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tests/app/search/SearchTestSupport.h"

using namespace searchtest;

namespace {

// Drives the Replace dialog in a TSearchFixture: SetMarked loads text, caret and selection, the
// fields and options are filled, BtnReplaceClick runs, and Marked shows the result. In the marked
// texts | is the caret and [ the other end of the selection. The answers to the questions are
// queued before the click, because the handler asks while it runs. The editor's state, the
// messages in order, the hints and the histories are then compared, and two tests also take the
// change back with Undo.
const QString kNotFound = QStringLiteral("Search string not found!");
const QString kEmpty = QStringLiteral("Cannot search for empty text.");

// Passing both texts to one arg call fills the two places in a single pass, so a %2 inside the
// search text would not be taken for a place to fill.
QString Question(const QString& search, const QString& replacement) {
  return QStringLiteral("Replace this occurance of \"%1\" with \"%2\"?").arg(search, replacement);
}

// Answers written as letters: y Yes, n No, c Cancel, a Yes to All.
QList<TMsgButton> Buttons(const QString& letters) {
  QList<TMsgButton> buttons;
  // Keeps the order of the letters, which is the order in which the questions will be answered.
  // Any letter other than y, n and c gives Yes to All, and an empty string gives no answers.
  for (const QChar c : letters)
    buttons << (c == QLatin1Char('y')   ? mbYes
                : c == QLatin1Char('n') ? mbNo
                : c == QLatin1Char('c') ? mbCancel
                                        : mbYesToAll);
  return buttons;
}

}  // namespace

// Slots ending in _data supply the rows for the slot of the same name. The other tests each build
// their own fixture, so options and histories start afresh.
class ReplaceTest : public QObject {
  Q_OBJECT

 private slots:
  void Replace_data();
  void Replace();
  void ReplaceAllTellsHowMany();
  void QuestionBoxOffersFourButtons();
  void EmptyFindText();
  void Histories();
  void OptionsAreItsOwn();
  void ReplaceAllIsOneUndoStep();
  void ReplaceAllOnALargeText();
};

// The letter a has two meanings here: in options it ticks Replace All, which asks nothing, and in
// answers it is Yes to All, given to the one question. The questions column counts the questions
// expected, and notFound tells whether the not-found message follows.
void ReplaceTest::Replace_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("find");
  QTest::addColumn<QString>("replacement");
  QTest::addColumn<QString>("options");
  QTest::addColumn<QString>("answers");
  QTest::addColumn<QString>("after");
  QTest::addColumn<int>("questions");
  QTest::addColumn<bool>("notFound");
  // The caret ends behind the inserted text, and a plain Yes does not go on to the next
  // occurrence.
  QTest::newRow("yes replaces the first and ends") << "x |ab ab"
                                                   << "ab"
                                                   << "X"
                                                   << ""
                                                   << "y"
                                                   << "x X| ab" << 1 << false;
  // No does not skip to the next occurrence; like Cancel it ends the run with the hit still
  // selected.
  QTest::newRow("no leaves it selected and ends") << "x |ab ab"
                                                  << "ab"
                                                  << "X"
                                                  << ""
                                                  << "n"
                                                  << "x [ab| ab" << 1 << false;
  QTest::newRow("cancel ends") << "x |ab ab"
                               << "ab"
                               << "X"
                               << ""
                               << "c"
                               << "x [ab| ab" << 1 << false;
  // The first ab lies in front of the caret and stays; the three from offset 3 on are replaced
  // after a single question.
  QTest::newRow("yes to all asks once") << "ab |ab ab ab"
                                        << "ab"
                                        << "X"
                                        << ""
                                        << "a"
                                        << "ab X X X|" << 1 << false;
  // Working towards the top, the run ends with the caret in front of the last text it put in, here
  // the start of the line. The ab behind the starting caret is untouched.
  QTest::newRow("yes to all backwards") << "ab ab ab| ab"
                                        << "ab"
                                        << "X"
                                        << "b"
                                        << "a"
                                        << "|X X X ab" << 1 << false;
  QTest::newRow("replace all from the middle") << "ab |ab ab"
                                               << "ab"
                                               << "X"
                                               << "a"
                                               << ""
                                               << "ab X X|" << 0 << false;
  // The options are the two letters a and b, Replace All and backwards, not the search text, which
  // happens to look the same.
  QTest::newRow("replace all backwards from the middle") << "ab ab| ab"
                                                         << "ab"
                                                         << "X"
                                                         << "ab"
                                                         << ""
                                                         << "|X X ab" << 0 << false;
  // The caret ends behind the last replacement, on the second line, and not at the end of the
  // text.
  QTest::newRow("replace all over lines") << "|ab\nab ab\nx"
                                          << "ab"
                                          << "X"
                                          << "a"
                                          << ""
                                          << "X\nX X|\nx" << 0 << false;
  // A selection limits the replacing on both sides, so the first and the last ab remain. It is
  // gone afterwards, with the caret behind the last replacement.
  QTest::newRow("replace all inside the selection") << "ab [ab ab| ab"
                                                    << "ab"
                                                    << "X"
                                                    << "a"
                                                    << ""
                                                    << "ab X X| ab" << 0 << false;
  // Here the caret is at the start of the selection. The result equals that of the row before, so
  // the way the selection was made does not matter.
  QTest::newRow("replace all inside a backward selection") << "ab |ab ab[ ab"
                                                           << "ab"
                                                           << "X"
                                                           << "a"
                                                           << ""
                                                           << "ab X X| ab" << 0 << false;
  // The occurrence is found and asked about first, and the limit of the original selection still
  // holds for the rest: the ab behind it stays.
  QTest::newRow("yes to all inside the selection") << "ab [ab ab| ab"
                                                   << "ab"
                                                   << "X"
                                                   << ""
                                                   << "a"
                                                   << "ab X X| ab" << 1 << false;
  // The search begins at the start of the selection, not at the caret. From the caret at offset 8
  // the next hit would have been the ab at 9; instead the one at 3 is replaced.
  QTest::newRow("yes inside the selection") << "ab [ab ab| ab"
                                            << "ab"
                                            << "X"
                                            << ""
                                            << "y"
                                            << "ab X| ab ab" << 1 << false;
  // The ab behind the selection does not count, so this is a case of not found, and the selection
  // is left as it was.
  QTest::newRow("selection without an occurrence") << "ab [cd| ab"
                                                   << "ab"
                                                   << "X"
                                                   << "a"
                                                   << ""
                                                   << "ab [cd| ab" << 0 << true;
  QTest::newRow("empty replacement deletes") << "|ab-ab"
                                             << "ab"
                                             << ""
                                             << "a"
                                             << ""
                                             << "-|" << 0 << false;
  // Inserted text is not searched again. If it were, each abab would offer new hits and the run
  // would have no end.
  QTest::newRow("replacement holding the search text") << "|ab ab"
                                                       << "ab"
                                                       << "abab"
                                                       << "a"
                                                       << ""
                                                       << "abab abab|" << 0 << false;
  QTest::newRow("whole words") << "|abc ab"
                               << "ab"
                               << "X"
                               << "wa"
                               << ""
                               << "abc X|" << 0 << false;
  QTest::newRow("exact case") << "|AB ab"
                              << "ab"
                              << "X"
                              << "ca"
                              << ""
                              << "AB X|" << 0 << false;
  // No answer is listed for a question because none is asked: the not-found message comes in its
  // place.
  QTest::newRow("nothing after the caret") << "ab ab|"
                                           << "ab"
                                           << "X"
                                           << ""
                                           << ""
                                           << "ab ab|" << 0 << true;
  QTest::newRow("replace all, nothing after the caret") << "ab ab|"
                                                        << "ab"
                                                        << "X"
                                                        << "a"
                                                        << ""
                                                        << "ab ab|" << 0 << true;
  // The groups are filled in anew for each hit: ann@host gives $1 ann and $2 host, hence host at
  // ann, and bob@x gives x at bob.
  QTest::newRow("expression groups, all") << "|ann@host bob@x"
                                           << "(\\w+)@(\\w+)"
                                           << "$2 at $1"
                                           << "ea"
                                           << ""
                                           << "host at ann x at bob|" << 0 << false;
  // \U turns what follows to upper case, so the o matched at the start becomes O. The question
  // quotes the expression and the replacement as typed, not the text they matched or produced.
  QTest::newRow("expression case conversion, asked") << "|one two"
                                                     << "\\b(\\w)"
                                                     << "\\U$1"
                                                     << "e"
                                                     << "y"
                                                     << "O|ne two" << 1 << false;
  // Starts at offset 3 and still reaches the ab at 0 by way of the wrap. Each of the three is
  // replaced once, and the caret ends behind the last one in the text.
  QTest::newRow("wrap round, all") << "ab |ab ab"
                                   << "ab"
                                   << "X"
                                   << "ao"
                                   << ""
                                   << "X X X|" << 0 << false;
}

// Sets up one row, clicks once and compares the editor and the full list of messages, so a
// question too many or too few fails as well as a wrong text.
void ReplaceTest::Replace() {
  QFETCH(QString, before);
  QFETCH(QString, find);
  QFETCH(QString, replacement);
  QFETCH(QString, options);
  QFETCH(QString, answers);
  QFETCH(QString, after);
  QFETCH(int, questions);
  QFETCH(bool, notFound);
  TSearchFixture f;
  SetMarked(f.Editor(), before);
  CheckOptions(f.replace, options);
  f.replace.Find->setEditText(find);
  f.replace.Replace->setEditText(replacement);
  for (const TMsgButton button : Buttons(answers)) f.ui.AnswerMessage(button);
  // Queued after the answers to the questions, since answers are used in order and the not-found
  // message would come last.
  if (notFound) f.ui.AnswerMessage(mbOK);
  f.replace.BtnReplaceClick();
  QCOMPARE(Marked(f.Editor()), after);
  QStringList expected;
  for (int i = 0; i < questions; ++i) expected << Question(find, replacement);
  if (notFound) expected << kNotFound;
  QCOMPARE(f.ui.MessageTexts(), expected);
  QCOMPARE(f.ui.Failures(), QStringList());
}

// The number in the hint counts occurrences, not lines: three on the first line and one on the
// second make 4.
void ReplaceTest::ReplaceAllTellsHowMany() {
  TSearchFixture f;
  SetMarked(f.Editor(), "|a a a\na");
  CheckOptions(f.replace, "a");
  f.replace.Find->setEditText("a");
  f.replace.Replace->setEditText("b");
  f.replace.BtnReplaceClick();
  QCOMPARE(f.host.hints, QStringList{"4 occurrences replaced"});
  // Yes to All at the question replaces the rest and tells; a single Yes tells nothing.
  TSearchFixture g;
  SetMarked(g.Editor(), "|a a a");
  g.replace.Find->setEditText("a");
  g.replace.Replace->setEditText("b");
  // The occurrence asked about is counted too: one replaced by the answer and two in the rest give
  // 3.
  g.ui.AnswerMessage(mbYesToAll);
  g.replace.BtnReplaceClick();
  QCOMPARE(Marked(g.Editor()), QStringLiteral("b b b|"));
  QCOMPARE(g.host.hints, QStringList{"3 occurrences replaced"});
  SetMarked(g.Editor(), "|a a");
  // The same fixture is used again, so the hint from the run before has to go first.
  g.host.hints.clear();
  g.ui.AnswerMessage(mbYes);
  g.replace.BtnReplaceClick();
  QCOMPARE(g.host.hints, QStringList());
}

// Quotation marks in the texts are neither escaped nor doubled in the question; they simply stand
// inside the marks it puts round each text.
void ReplaceTest::QuestionBoxOffersFourButtons() {
  TSearchFixture f;
  SetMarked(f.Editor(), QStringLiteral("|say \"hi\""));
  f.replace.Find->setEditText(QStringLiteral("\"hi\""));
  f.replace.Replace->setEditText(QStringLiteral("'ho'"));
  f.ui.AnswerMessage(mbYes);
  f.replace.BtnReplaceClick();
  // QCOMPARE wants the same type on both sides, hence size_t(1) for the container's size.
  QCOMPARE(f.ui.Asked().size(), size_t(1));
  const auto& asked = f.ui.Asked().front();
  QCOMPARE(asked.kind, TMsgKind::mtConfirmation);
  QCOMPARE(asked.buttons, TMsgButtons(mbYes | mbNo | mbCancel | mbYesToAll));
  QCOMPARE(asked.text, QStringLiteral("Replace this occurance of \"\"hi\"\" with \"'ho'\"?"));
  QCOMPARE(Marked(f.Editor()), QStringLiteral("say 'ho'|"));
}

void ReplaceTest::EmptyFindText() {
  TSearchFixture f;
  SetMarked(f.Editor(), QStringLiteral("|ab"));
  f.replace.Replace->setEditText(QStringLiteral("X"));
  f.ui.AnswerMessage(mbOK);
  const bool open = WhileModal(
      f.replace, [&] { f.replace.ShowModal(); },
      [&] {
        QVERIFY(!f.replace.BtnReplace->isEnabled());
        // The disabled button would swallow a click, so the handler is called itself to reach its
        // own check for an empty text.
        f.replace.BtnReplaceClick();
      });
  QVERIFY(open);
  QCOMPARE(f.ui.MessageTexts(), QStringList{kEmpty});
  QCOMPARE(f.ui.Asked().front().kind, TMsgKind::mtError);
  // The replacement X was filled in, but a run refused for its empty search text must not add it
  // to the history.
  QCOMPARE(Items(*f.replace.Replace), QStringList());
  QCOMPARE(Marked(f.Editor()), QStringLiteral("|ab"));
  QCOMPARE(f.ui.Failures(), QStringList());
}

// Five runs leave three search texts, as AB and the second cd are already there but for case, and
// two replacements, as x equals X. Repeats neither move the old entry nor change its spelling.
void ReplaceTest::Histories() {
  TSearchFixture f;
  CheckOptions(f.replace, QStringLiteral("a"));
  const std::pair<const char*, const char*> runs[] = {
      {"ab", ""}, {"cd", "X"}, {"AB", ""}, {"cd", "x"}, {"ef", ""}};
  for (const auto& [find, replacement] : runs) {
    // Replace All has changed the text in the run before, so it is set again for the next search
    // to find its word.
    SetMarked(f.Editor(), QStringLiteral("|ab cd ef"));
    f.replace.Find->setEditText(QString::fromLatin1(find));
    f.replace.Replace->setEditText(QString::fromLatin1(replacement));
    f.replace.BtnReplaceClick();
  }
  QCOMPARE(Items(*f.replace.Find), (QStringList{"ef", "cd", "ab"}));
  // The empty replacement stands in the list once.
  QCOMPARE(Items(*f.replace.Replace), (QStringList{"X", ""}));
  QCOMPARE(Items(f.Box()), (QStringList{"ef", "cd", "ab"}));
  // The toolbar box shows the last text searched for, besides sharing the additions to the
  // history.
  QCOMPARE(f.Box().currentText(), QStringLiteral("ef"));
  // The Find dialog keeps its own list.
  QCOMPARE(Items(*f.find.Find), QStringList());
  QCOMPARE(f.ui.MessageTexts(), QStringList());
}

// Had the Find dialog's options applied, AB in exact case would have matched nothing. With the
// Replace dialog's own, the ab at the caret is replaced.
void ReplaceTest::OptionsAreItsOwn() {
  TSearchFixture f;
  CheckOptions(f.find, QStringLiteral("cwb"));
  SetMarked(f.Editor(), QStringLiteral("Ab |ab abc"));
  f.replace.Find->setEditText(QStringLiteral("AB"));
  f.replace.Replace->setEditText(QStringLiteral("X"));
  f.ui.AnswerMessage(mbYes);
  f.replace.BtnReplaceClick();
  // Forwards, any case, inside words: none of the Find dialog's choices.
  QCOMPARE(Marked(f.Editor()), QStringLiteral("Ab X| abc"));
  // Now without a question: from behind the first X the ab inside abc is replaced too, which
  // leaves X|c. The Ab in front of the caret stays.
  CheckOptions(f.replace, QStringLiteral("a"));
  f.replace.BtnReplaceClick();
  QCOMPARE(Marked(f.Editor()), QStringLiteral("Ab X X|c"));
  QVERIFY(f.find.BoxOptionsCase->isChecked());
  QVERIFY(f.find.BoxDirectionBackwards->isChecked());
  QCOMPARE(f.ui.Failures(), QStringList());
}

void ReplaceTest::ReplaceAllIsOneUndoStep() {
  // Yes to All replaces the first occurrence and then the rest in a pass of their own.
  TSearchFixture f;
  SetMarked(f.Editor(), QStringLiteral("|ab\nab ab\nab"));
  f.replace.Find->setEditText(QStringLiteral("ab"));
  // The line break in the replacement makes every replacement add a line, so undoing also has to
  // join lines again.
  f.replace.Replace->setEditText(QStringLiteral("X\nY"));
  f.ui.AnswerMessage(mbYesToAll);
  f.replace.BtnReplaceClick();
  QCOMPARE(Marked(f.Editor()), QStringLiteral("X\nY\nX\nY X\nY\nX\nY|"));
  // One Undo must take back the asked replacement together with the rest. The comparison covers
  // the caret as well, which returns to the start.
  f.Editor().Undo();
  QCOMPARE(Marked(f.Editor()), QStringLiteral("|ab\nab ab\nab"));
}

// Runs Replace All over some ten million bytes with one hit on every line, then checks the line
// count, the first and last line, the caret and a single Undo.
void ReplaceTest::ReplaceAllOnALargeText() {
  TSearchFixture f;
  std::string text;
  const std::string line = "alpha beta gamma delta epsilon\n";
  while (text.size() < 10'000'000) text += line;
  // A line is 31 bytes with its break, so the loop stops at 322581 lines. The break at the end
  // does not count as the start of another line, as the check of LineCount shows.
  const int lines = static_cast<int>(text.size() / line.size());
  f.Editor().SetText(text);
  // Read back from the editor, so that the check after Undo compares the editor's own form of the
  // text with itself.
  const std::string original = f.Editor().Text();
  f.Editor().SetCaretXY({1, 1});
  CheckOptions(f.replace, QStringLiteral("a"));
  f.replace.Find->setEditText(QStringLiteral("beta"));
  f.replace.Replace->setEditText(QStringLiteral("BETA and more"));
  f.replace.BtnReplaceClick();
  QCOMPARE(f.ui.MessageTexts(), QStringList());
  QCOMPARE(f.Editor().LineCount(), lines);
  QCOMPARE(f.Editor().Line(0), std::string("alpha BETA and more gamma delta epsilon"));
  QCOMPARE(f.Editor().Line(lines - 1), f.Editor().Line(0));
  // Caret columns and lines count from 1, while Line counts from 0. The six characters of "alpha "
  // and the thirteen of "BETA and more" put the caret in column 20 of the last line.
  QCOMPARE(f.Editor().CaretXY(), (TBufferCoord{20, lines}));
  QVERIFY(f.Editor().Modified());
  f.Editor().Undo();
  // Compared inside QVERIFY, which reports only the expression on failure and not the two huge
  // texts.
  QVERIFY(f.Editor().Text() == original);
}

// The .moc file below supplies the code that Q_OBJECT declares, as the class lives in a .cpp file,
// and has to come after the class.
QM_SEARCH_TEST_MAIN(ReplaceTest)
#include "ReplaceTest.moc"
