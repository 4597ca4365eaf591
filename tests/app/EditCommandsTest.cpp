// The editing commands on a real editor: Indent and Unindent, the case changes, Jump to
// line, the time stamp and its format, the editor font, the clipboard and Select All focus
// rules, the selection modes and the editor options.
//
// Rows give a text with the selection marked: "{" where it is anchored and "}" where its
// active end (the caret) stands, or "|" for a caret with nothing selected.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>

#include "app/EditCommands.h"
#include "platform/editor/EditorModel.h"
#include "tests/app/AppTestSupport.h"

namespace {

// A marked text taken apart. Both coordinates are {column, line} counted from 1 in the text
// without its marks: "ab{c}d" gives text "abcd", anchor {3, 1} and caret {4, 1}.
struct TMarked {
  std::string text;
  TBufferCoord anchor;
  TBufferCoord caret;
};

// Takes the marks out one at a time from the left, so a later mark's column is counted in a line
// the earlier ones have already left. For "t{wo}" the first pass finds "{" at index 1, column 2;
// the line is then "two}" and "}" is at index 3, column 4.
TMarked Parse(const QString& marked) {
  TMarked out;
  const QStringList lines = marked.split(QLatin1Char('\n'));
  bool anchorSeen = false;
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    for (;;) {
      const qsizetype at = line.indexOf(QRegularExpression(QStringLiteral("[{}|]")));
      if (at < 0) break;
      // The index is taken before the mark is removed, which makes it the index of the character
      // that follows the mark. Columns count QChars, so an é is one column.
      const TBufferCoord coord{int(at) + 1, i + 1};
      const QChar mark = line[at];
      if (mark == QLatin1Char('{')) {
        out.anchor = coord;
        anchorSeen = true;
      } else {
        out.caret = coord;
        // A lone caret is an empty selection, so the anchor goes to the same place.
        if (mark == QLatin1Char('|')) out.anchor = coord, anchorSeen = true;
      }
      line.remove(at, 1);
    }
    // The break goes between lines, so the text does not end in one unless the marked text does.
    if (i > 0) out.text += "\n";
    out.text += line.toStdString();
  }
  // A text with "}" but no "{" would otherwise keep the anchor's initial value and select from
  // there.
  if (!anchorSeen) out.anchor = out.caret;
  return out;
}

// The editor's lines with its selection marked the same way.
QString Marked(const TEditorControl& editor) {
  const TEditorModel& model = editor.Model();
  const TBufferCoord caret = editor.CaretXY();
  // The block's ends come in text order, so the anchor is the end where the caret is not. For
  // "a}bc{d" the caret {2, 1} is the block's begin, and the anchor is therefore its end, {4, 1}.
  const TBufferCoord anchor = caret == editor.BlockEnd() ? editor.BlockBegin() : editor.BlockEnd();
  QStringList lines;
  for (int i = 0; i < model.ViewLineCount(); ++i) {
    QString line = QString::fromStdString(model.LineString(i));
    const int y = i + 1;
    // Right to left, so that the first mark does not move the second.
    if (!editor.SelAvail()) {
      // QString::insert pads with blanks when the position is past the end, so a caret beyond the
      // line's text shows up as extra blanks before the mark.
      if (caret.line == y) line.insert(caret.column - 1, QLatin1Char('|'));
    } else if (anchor.line == y && caret.line == y) {
      // The two marks swap places when the selection was made backwards. With anchor 3 and caret 5
      // in "abcd", "}" goes in at index 4 and then "{" at index 2, giving "ab{cd}".
      const bool anchorFirst = anchor.column <= caret.column;
      line.insert(std::max(anchor.column, caret.column) - 1,
                  anchorFirst ? QLatin1Char('}') : QLatin1Char('{'));
      line.insert(std::min(anchor.column, caret.column) - 1,
                  anchorFirst ? QLatin1Char('{') : QLatin1Char('}'));
    } else if (anchor.line == y) {
      line.insert(anchor.column - 1, QLatin1Char('{'));
    } else if (caret.line == y) {
      line.insert(caret.column - 1, QLatin1Char('}'));
    }
    lines << line;
  }
  return lines.join(QLatin1Char('\n'));
}

// The order matters: the coordinates refer to the new text, and the modified flag is cleared so
// that a later check of it sees the command's work and not the loading. The selection mode is left
// alone, so a test that needs another mode sets it first.
void Load(TEditorControl& editor, const QString& marked) {
  const TMarked m = Parse(marked);
  editor.SetText(m.text);
  editor.SetModified(false);
  editor.SetSelection(m.anchor, m.caret);
}

using TCommand = void (*)(TEditorControl&);

// These wrappers give the commands one signature, so that a plain function pointer can stand in a
// test table.
void Indent(TEditorControl& e) {
  IndentSelection(e);
}
void Unindent(TEditorControl& e) {
  UnindentSelection(e);
}
void Upper(TEditorControl& e) {
  ChangeSelectionCase(e, true);
}
void Lower(TEditorControl& e) {
  ChangeSelectionCase(e, false);
}

}  // namespace

// The macro has to stand at global scope, outside the unnamed namespace, and before the first
// addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(TCommand)
Q_DECLARE_METATYPE(TSelectionMode)

class EditCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs each private slot as a test; a slot with the suffix _data fills the table, and
  // the slot of the same name without it runs once for each row.
  void Rows_data();
  void Rows();
  void OneUndoStep_data();
  void OneUndoStep();
  void ColumnCaseChange();
  void ReadOnlyTextStaysAsItIs();
  void JumpToLine_data();
  void JumpToLine();
  void JumpScrollsHalfAWindowAhead();
  void JumpInvalidNumber();
  void JumpCancelled();
  void Timestamp();
  void TimestampFormat();
  void EditorFont();
  void EditorFontCancelled();
  void ClipboardNeedsTheEditorsFocus();
  void SelectAllInTheFileList();
  void SelectionModes();
  void EditorOptions();
};

// The values streamed into a row must follow the order and the types of the columns. Plain string
// literals are turned into QString from UTF-8.
void EditCommandsTest::Rows_data() {
  QTest::addColumn<TCommand>("command");
  QTest::addColumn<TSelectionMode>("mode");
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("after");
  const TSelectionMode normal = TSelectionMode::smNormal;
  // The anchor moves back to column 1, so the new tab lies inside the selection, while the caret
  // moves right with its text: after "fo" it was at column 3 and ends at column 4.
  QTest::newRow("indent, middle of line 2 to middle of line 4")
      << &Indent << normal << "one\nt{wo\nthree\nfo}ur\nfive"
      << "one\n{\ttwo\n\tthree\n\tfo}ur\nfive";
  QTest::newRow("indent, whole lines ending at column 1 of the next")
      << &Indent << normal << "one\n{two\nthree\n}four"
      << "one\n{\ttwo\n\tthree\n}four";
  QTest::newRow("indent, from line 1") << &Indent << normal << "o{ne\ntw}o"
                                       << "{\tone\n\ttw}o";
  // The result is selected forwards, whichever way the selection was made: the anchor ends up on
  // the upper line and the caret on the lower one.
  QTest::newRow("indent, selected backwards") << &Indent << normal << "one\nt}wo\nth{ree"
                                              << "one\n{\ttwo\n\tth}ree";
  QTest::newRow("indent, within one line") << &Indent << normal << "a\nb{c}d\ne"
                                           << "a\n{\tbc}d\ne";
  QTest::newRow("indent, empty lines inside") << &Indent << normal << "{a\n\nb}"
                                              << "{\ta\n\t\n\tb}";
  QTest::newRow("indent, nothing selected") << &Indent << normal << "ab|c\nd"
                                            << "ab|c\nd";
  QTest::newRow("indent, line selection")
      << &Indent << TSelectionMode::smLine << "one\nt{wo\nth}ree\nfour"
      << "one\n{\ttwo\n\tth}ree\nfour";
  // Column selection does not put the tab at the block's left edge; whole lines are indented as in
  // the other modes.
  QTest::newRow("indent, column selection")
      << &Indent << TSelectionMode::smColumn << "one\nt{wo\nth}ree\nfour"
      << "one\n{\ttwo\n\tth}ree\nfour";
  // One leading character goes from each line, be it a tab or a blank: two tabs become one, three
  // blanks become two, and "c" has nothing to lose.
  QTest::newRow("unindent, tabs and spaces") << &Unindent << normal << "{\t\ta\n   b\nc\n\td}"
                                             << "{\ta\n  b\nc\nd}";
  QTest::newRow("unindent, a tab after a space stays") << &Unindent << normal << "x{\n \tb}"
                                                       << "{x\n\tb}";
  QTest::newRow("unindent, nothing selected") << &Unindent << normal << "\ta|b"
                                              << "\ta|b";
  // The text stays the same, but the start of the selection still moves to column 1. Rows then
  // expects the document to be unmodified.
  QTest::newRow("unindent, no leading white space") << &Unindent << normal << "a{b\ncd}"
                                                    << "{ab\ncd}";
  QTest::newRow("unindent, line ending at column 1 of the next")
      << &Unindent << normal << "{\ta\n}\tb"
      << "{a\n}\tb";
  // The é stays in lower case, as letters outside ASCII are not changed. The literal is split
  // before the "f" because f is a hex digit and would be read as part of the \xa9 escape.
  QTest::newRow("upper case") << &Upper << normal
                              << "ab{c d\xc3\xa9"
                                 "f 12}x"
                              << "ab{C D\xc3\xa9"
                                 "F 12}x";
  // Unlike Indent, the case change keeps the direction of the selection.
  QTest::newRow("upper case, caret first") << &Upper << normal << "a}bc{d"
                                           << "a}BC{d";
  QTest::newRow("lower case, over lines") << &Lower << normal << "A{BC\nDE}F"
                                          << "A{bc\nde}F";
  QTest::newRow("case, nothing selected") << &Upper << normal << "ab|c"
                                          << "ab|c";
  // In line mode the whole of both lines changes, also the "t" before the anchor and the "ree"
  // after the caret, while the marks stay where they were.
  QTest::newRow("upper case, line selection")
      << &Upper << TSelectionMode::smLine << "one\nt{wo\nth}ree\nfour"
      << "one\nT{WO\nTH}REE\nfour";
}

// The text to compare with is read back from the editor, not taken from the row, because Text()
// gives line breaks as CR LF and ends the last line with one too.
void EditCommandsTest::Rows() {
  QFETCH(TCommand, command);
  QFETCH(TSelectionMode, mode);
  QFETCH(QString, before);
  QFETCH(QString, after);
  TEditorControl editor;
  editor.SetSelectionMode(mode);
  Load(editor, before);
  const std::string text = editor.Text();
  command(editor);
  QCOMPARE(Marked(editor), after);
  QCOMPARE(editor.SelectionMode(), mode);
  // A command that changes nothing leaves the document unmodified.
  QCOMPARE(editor.Modified(), editor.Text() != text);
}

void EditCommandsTest::OneUndoStep_data() {
  QTest::addColumn<TCommand>("command");
  QTest::newRow("indent") << &Indent;
  QTest::newRow("unindent") << &Unindent;
  QTest::newRow("upper case") << &Upper;
}

// The selection covers three lines that all three commands change, so a command that recorded a
// step per line would need more than the single Undo here.
void EditCommandsTest::OneUndoStep() {
  QFETCH(TCommand, command);
  TEditorControl editor;
  Load(editor, "x\n {\tone\n two\n thr}ee\nlast");
  const std::string before = editor.Text();
  command(editor);
  // Without this check a command that did nothing would pass the comparison after Undo.
  QVERIFY(editor.Text() != before);
  editor.Undo();
  QCOMPARE(editor.Text(), before);
  editor.Redo();
  QVERIFY(editor.Text() != before);
}

void EditCommandsTest::ColumnCaseChange() {
  TEditorControl editor;
  editor.SetSelectionMode(TSelectionMode::smColumn);
  Load(editor, "ab{cdef\nabcdef\nab\nabcd}ef");
  ChangeSelectionCase(editor, true);
  QCOMPARE(editor.Text(), std::string("abCDef\r\nabCDef\r\nab\r\nabCDef\r\n"));
  // The outer parentheses keep the comma inside the braces from splitting the macro's argument.
  QCOMPARE(editor.BlockBegin(), (TBufferCoord{3, 1}));
  QCOMPARE(editor.BlockEnd(), (TBufferCoord{5, 4}));
  QCOMPARE(editor.SelectionMode(), TSelectionMode::smColumn);
  editor.Undo();
  QCOMPARE(editor.Text(), std::string("abcdef\r\nabcdef\r\nab\r\nabcdef\r\n"));
}

// The text gives each command something to do: lines to indent, a leading tab to take away and
// lower-case letters. The marks are compared as well, so Indent may not move the anchor to column
// 1 when it cannot change the text.
void EditCommandsTest::ReadOnlyTextStaysAsItIs() {
  for (const TCommand command : {&Indent, &Unindent, &Upper}) {
    TEditorControl editor;
    Load(editor, "o{ne\n\ttw}o");
    editor.SetReadOnly(true);
    command(editor);
    QCOMPARE(Marked(editor), QStringLiteral("o{ne\n\ttw}o"));
  }
}

void EditCommandsTest::JumpToLine_data() {
  QTest::addColumn<QString>("answer");
  QTest::addColumn<int>("line");
  QTest::newRow("a line") << "2" << 2;
  QTest::newRow("past the end") << "5" << 3;
  QTest::newRow("zero") << "0" << 1;
  QTest::newRow("negative") << "-7" << 1;
  QTest::newRow("blanks around") << " 3 " << 3;
  // This is the largest 32-bit int, so anything added to it before it is limited to the last line
  // would overflow.
  QTest::newRow("the largest number") << "2147483647" << 3;
}

// The text starts with a selection to show that the jump drops it. The answer is queued before the
// trigger, since the command asks while it runs.
void EditCommandsTest::JumpToLine() {
  QFETCH(QString, answer);
  QFETCH(int, line);
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  TEditorControl& editor = *form.CurrentEditor();
  Load(editor, "first\nsec{ond\nth}ird");
  fixture.Ui().AnswerInput(answer);
  form.MenuEditJump->trigger();
  const auto& asked = fixture.Ui().Asked();
  QCOMPARE(asked.size(), size_t(1));
  QCOMPARE(asked[0].caption, QStringLiteral("Jump to Line"));
  QCOMPARE(asked[0].text, QStringLiteral("Line Number"));
  QCOMPARE(asked[0].defaultText, QString());
  QCOMPARE(editor.CaretXY(), (TBufferCoord{1, line}));
  QVERIFY(!editor.SelAvail());
  QM_CHECK_SCRIPT(fixture);
}

void EditCommandsTest::JumpScrollsHalfAWindowAhead() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  TEditorControl& editor = *form.CurrentEditor();
  std::string text;
  for (int i = 1; i <= 400; ++i) text += "line " + std::to_string(i) + "\n";
  editor.SetText(text);
  const int window = editor.LinesInWindow();
  // In a window of one line the expected top line would be 200 itself and prove nothing about the
  // half window.
  QVERIFY(window > 4);
  fixture.Ui().AnswerInput(QStringLiteral("200"));
  form.MenuEditJump->trigger();
  QCOMPARE(editor.CaretY(), 200);
  // Line 200 + half a window was brought to the bottom edge, then the caret went back up.
  QCOMPARE(editor.TopLine(), 200 + window / 2 - window + 1);
  QM_CHECK_SCRIPT(fixture);
}

// An answer that is not a number is reported as an error, and the caret keeps its line.
void EditCommandsTest::JumpInvalidNumber() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  TEditorControl& editor = *form.CurrentEditor();
  Load(editor, "one\ntwo\nthr|ee");
  fixture.Ui().AnswerInput(QStringLiteral("twelve"));
  form.MenuEditJump->trigger();
  QCOMPARE(fixture.Ui().Exceptions(),
           QStringList{QStringLiteral("\"twelve\" is not a valid integer value.")});
  // The caret went to column 1 before the number was read.
  QCOMPARE(editor.CaretXY(), (TBufferCoord{1, 3}));
  QM_CHECK_SCRIPT(fixture);
}

// Cancelling leaves the selection and the caret's column untouched, unlike an invalid number,
// which has already sent the caret to column 1.
void EditCommandsTest::JumpCancelled() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  TEditorControl& editor = *form.CurrentEditor();
  Load(editor, "one\ntw{o\nthr}ee");
  // Cancel gives the default, which is empty.
  fixture.Ui().AnswerInput(QString());
  form.MenuEditJump->trigger();
  QCOMPARE(Marked(editor), QStringLiteral("one\ntw{o\nthr}ee"));
  QM_CHECK_SCRIPT(fixture);
}

void EditCommandsTest::Timestamp() {
  TEditorControl editor;
  Load(editor, "at {old} now");
  // The stamp replaces the selection and leaves the caret behind it. In the picture mm is the
  // month, nn the minutes, and the quoted h is copied as a letter.
  InsertTimestamp(editor, QStringLiteral("yyyy-mm-dd hh:nn:ss \"h\""),
                  QDateTime(QDate(2024, 3, 5), QTime(9, 7, 8)));
  QCOMPARE(Marked(editor), QStringLiteral("at 2024-03-05 09:07:08 h| now"));
  Load(editor, "x|y");
  InsertTimestamp(editor, QStringLiteral("d/m"), QDateTime(QDate(2024, 3, 5), QTime(9, 7, 8)));
  QCOMPARE(Marked(editor), QStringLiteral("x5/3|y"));

  // F7 with the picture the user has chosen.
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  QCOMPARE(form.MenuEditTimestamp->shortcut(), QKeySequence(Qt::Key_F7));
  // A picture of the year alone makes the result comparable with the current date; with seconds in
  // it the clock could move on between the command and the check.
  form.TimestampFormat = QStringLiteral("yyyy");
  form.MenuEditTimestamp->trigger();
  // Line() counts from 0, unlike the lines in a TBufferCoord.
  QCOMPARE(QString::fromStdString(form.CurrentEditor()->Line(0)),
           QString::number(QDate::currentDate().year()));
  QM_CHECK_SCRIPT(fixture);
}

// The picture in use is shown twice in the question, in the prompt's text and as the default
// answer.
void EditCommandsTest::TimestampFormat() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  fixture.Ui().AnswerInput(QStringLiteral("dd.mm.yy"));
  form.MenuOptionsDateTime->trigger();
  QCOMPARE(form.TimestampFormat, QStringLiteral("dd.mm.yy"));
  const auto& asked = fixture.Ui().Asked();
  QCOMPARE(asked[0].caption, QStringLiteral("Edit Date/Time Format"));
  QCOMPARE(asked[0].text, QStringLiteral("Format (h:nn:ss d/mm/yyyy):"));
  QCOMPARE(asked[0].defaultText, QStringLiteral("h:nn:ss d/mm/yyyy"));
  // An empty answer keeps the picture; the text is not checked.
  fixture.Ui().AnswerInput(QString());
  form.MenuOptionsDateTime->trigger();
  QCOMPARE(form.TimestampFormat, QStringLiteral("dd.mm.yy"));
  // An unclosed quote is a usable picture: FormatDateTime copies the text after it to the end.
  fixture.Ui().AnswerInput(QStringLiteral("\"unclosed"));
  form.MenuOptionsDateTime->trigger();
  QCOMPARE(form.TimestampFormat, QStringLiteral("\"unclosed"));
  QM_CHECK_SCRIPT(fixture);
}

void EditCommandsTest::EditorFont() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  // The second document becomes the current one, which leaves document 0 in the background to show
  // when it gets the font.
  form.OpenDocument(QString(), true);
  TEditorControl& current = *form.CurrentEditor();
  TEditorControl& other = *form.Document(0)->Editor();
  const QFont before = current.EditorFont();
  QFont chosen(QStringLiteral("DejaVu Sans Mono"));
  chosen.setPointSize(15);
  // Italic is chosen to show that the size is taken over and the slant is not.
  chosen.setItalic(true);
  fixture.Ui().AnswerFont(chosen);
  form.MenuOptionsFont->trigger();
  // The dialog started with the editor's font.
  QCOMPARE(fixture.Ui().Asked()[0].font, before);
  QCOMPARE(current.EditorFont().pointSize(), 15);
  QVERIFY(!current.EditorFont().italic());
  QCOMPARE(other.EditorFont(), before);
  // An editor in the background gets the new font when its document is brought to the front.
  form.MenuViewPrevious->trigger();
  QCOMPARE(other.EditorFont(), current.EditorFont());
  QM_CHECK_SCRIPT(fixture);
}

void EditCommandsTest::EditorFontCancelled() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  const QFont before = form.DlgFont.font;
  fixture.Ui().AnswerFont(std::nullopt);
  form.MenuOptionsFont->trigger();
  QCOMPARE(form.DlgFont.font, before);
  QM_CHECK_SCRIPT(fixture);
}

void EditCommandsTest::ClipboardNeedsTheEditorsFocus() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  form.activateWindow();
  // A widget has the keyboard focus only in the active window, so the focus checks below depend on
  // this wait.
  QVERIFY(QTest::qWaitForWindowActive(&form));
  auto* list = new QTableView(form.ExplorerPanel);
  // Standing in for the explorer's file list.
  list->setGeometry(0, 0, 120, 200);
  list->show();
  TEditorControl& editor = *form.CurrentEditor();
  Load(editor, "{copy me}");
  QApplication::clipboard()->setText(QStringLiteral("before"));

  list->setFocus();
  QTRY_VERIFY(list->hasFocus());
  form.MenuEditCopy->trigger();
  form.MenuEditCut->trigger();
  form.MenuEditPaste->trigger();
  QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
  QCOMPARE(editor.Text(), std::string("copy me\r\n"));
  // Redo does not ask for the focus; Undo does.
  editor.SetSelText("new");
  editor.Undo();
  form.MenuEditRedo->trigger();
  QCOMPARE(editor.Text(), std::string("new\r\n"));
  form.MenuEditUndo->trigger();
  QCOMPARE(editor.Text(), std::string("new\r\n"));

  editor.setFocus();
  QTRY_VERIFY(editor.hasFocus());
  editor.SelectAll();
  form.MenuEditCopy->trigger();
  // The copied text has no line break at its end, though Text() adds one.
  QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("new"));
  form.MenuEditUndo->trigger();
  QCOMPARE(editor.Text(), std::string("copy me\r\n"));
  QM_CHECK_SCRIPT(fixture);
}

// Select All goes to the list when the list has the focus, and the editor's text stays unselected.
void EditCommandsTest::SelectAllInTheFileList() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  auto* list = new QTableView(form.ExplorerPanel);
  QStandardItemModel rows(4, 2);
  list->setModel(&rows);
  // Qt's selectAll does nothing in a view limited to a single selection.
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Standing in for the explorer's file list.
  list->setGeometry(0, 0, 120, 200);
  list->show();
  TEditorControl& editor = *form.CurrentEditor();
  Load(editor, "te|xt");
  list->setFocus();
  QTRY_VERIFY(list->hasFocus());
  form.MenuEditSelectAll->trigger();
  QCOMPARE(list->selectionModel()->selectedRows().size(), 4);
  QVERIFY(!editor.SelAvail());
  // The model is a local that is destroyed before the fixture and its window, so the view that
  // uses it is deleted first.
  delete list;
  QM_CHECK_SCRIPT(fixture);
}

// Like the font, the mode reaches the current editor at once and a background editor when it is
// shown.
void EditCommandsTest::SelectionModes() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  form.OpenDocument(QString(), true);
  TEditorControl& other = *form.Document(0)->Editor();
  form.MenuOptionsColumnSelect->trigger();
  QVERIFY(form.MenuOptionsColumnSelect->isChecked());
  QVERIFY(!form.MenuOptionsNormalSelect->isChecked());
  QCOMPARE(form.CurrentEditor()->SelectionMode(), TSelectionMode::smColumn);
  QCOMPARE(other.SelectionMode(), TSelectionMode::smNormal);
  form.MenuViewPrevious->trigger();
  QCOMPARE(other.SelectionMode(), TSelectionMode::smColumn);
  QM_CHECK_SCRIPT(fixture);
}

// The state before each trigger is read from the editor, so the test does not depend on the
// defaults. The menu item's check mark and the editor's option bit must both flip, or the menu
// would show something the editor does not do.
void EditCommandsTest::EditorOptions() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  const std::pair<QAction*, TEditorOptions> items[] = {
      {form.MenuOptionsAutoIndent, eoAutoIndent},
      {form.MenuOptionsDragDropEditing, eoDragDropEditing},
      {form.MenuOptionsKeepCaretX, eoKeepCaretX},
      {form.MenuOptionsRightMouseMovesCursor, eoRightMouseMovesCursor},
      {form.MenuOptionsScrollPastEOF, eoScrollPastEof},
      {form.MenuOptionsScrollPastEOL, eoScrollPastEol},
      {form.MenuOptionsShowScrollHint, eoShowScrollHint},
      {form.MenuOptionsShowSpecialChars, eoShowSpecialChars},
  };
  for (const auto& [item, option] : items) {
    const bool was = (form.CurrentEditor()->Options() & option) != 0;
    item->trigger();
    QVERIFY2(item->isChecked() == !was, qPrintable(item->text()));
    QVERIFY2(((form.CurrentEditor()->Options() & option) != 0) == !was, qPrintable(item->text()));
  }
  QM_CHECK_SCRIPT(fixture);
}

// The moc file is included after the main macro because the Q_OBJECT class is defined in this
// source file; without it the class's meta-object would be missing at link time.
QM_APP_TEST_MAIN(EditCommandsTest)
#include "EditCommandsTest.moc"
