// The editor model as a person drives it: caret moves, typing and deleting, undo, the
// position arithmetic, the three selection modes and the notifications. Rows are written
// in the notation of EditorMarks.h: "|" the caret, "^" the selection's anchor.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "platform/editor/EditorModel.h"
#include "platform/editor/TextFile.h"
#include "tests/platform/EditorMarks.h"

namespace {

using TAction = std::function<void(TEditorModel&)>;

// The lambda captures by value because it runs later, from a row's action list, when the arguments
// of this call are gone.
TAction Move(TCaretMove move, bool select = false) {
  return [=](TEditorModel& m) { m.MoveCaret(move, select); };
}
TAction Type(std::string text) {
  return [=](TEditorModel& m) { m.TypeText(text); };
}
const TAction kLeft = Move(TCaretMove::cmCharLeft);
const TAction kRight = Move(TCaretMove::cmCharRight);
const TAction kDown = Move(TCaretMove::cmLineDown);
const TAction kEnter = [](TEditorModel& m) { m.NewLine(); };
const TAction kBackspace = [](TEditorModel& m) { m.DeleteLeft(); };
const TAction kDelete = [](TEditorModel& m) { m.DeleteRight(); };
const TAction kUndo = [](TEditorModel& m) { m.Undo(); };
const TAction kRedo = [](TEditorModel& m) { m.Redo(); };

// One row loads input, runs the actions in order and compares the marked result with expected. The
// options come last and default to 0, so rows that need none can leave them out.
struct TRow {
  const char* input;
  std::vector<TAction> actions;
  const char* expected;
  TEditorOptions options = 0;
};

// Each row gets a new model, so insert mode, read-only state and undo history cannot leak from one
// row into the next. Options, tab width and setup are applied before the text is loaded; whatever
// has to happen after loading belongs in the row's actions.
void RunRows(const std::vector<TRow>& rows, const std::function<void(TEditorModel&)>& setup = {}) {
  for (const TRow& row : rows) {
    TEditorModel m;
    m.SetOptions(row.options);
    m.SetTabWidth(4);
    if (setup) setup(m);
    marks::Set(m, row.input);
    for (const TAction& a : row.actions) a(m);
    EXPECT_EQ(marks::Marked(m), row.expected)
        << "input: " << ::testing::PrintToString(std::string(row.input));
  }
}

// Some literals are split in two, as in "\xAC" followed by "b", because a hex escape takes every
// hex digit that follows it and would swallow the b.
TEST(EditorModel, CaretMoves) {
  // Without this option a move down forgets the wider column: from column 6 over the line "ab" the
  // caret arrives at column 2 of the third line. With it, the caret returns to column 6.
  const TEditorOptions keep = eoKeepCaretX;
  // A character of three bytes is crossed in one step, but an incomplete sequence is crossed byte
  // by byte. Left without selecting moves one place from the caret and drops the selection; it
  // does not jump to the selection's start. Vertical moves go by cells: after a tab of 4 cells and
  // an x the caret is at cell 5, so it lands behind "abcde".
  RunRows({
      {"ab|c", {kLeft}, "a|bc"},
      {"|abc\ndef", {kLeft}, "|abc\ndef"},
      {"abc\n|def", {kLeft}, "abc|\ndef"},
      {"abc|\ndef", {kRight}, "abc\n|def"},
      {"abc|", {kRight}, "abc|+1", eoScrollPastEol},
      {"a\xE2\x82\xAC|b",
       {kLeft},
       "a|\xE2\x82\xAC"
       "b"},
      {"a|\xE2\x82\xAC"
       "b",
       {kRight},
       "a\xE2\x82\xAC|b"},
      {"a\xE2\x82|b",
       {kLeft},
       "a\xE2|\x82"
       "b"},
      {"ab|cd", {Move(TCaretMove::cmCharRight, true)}, "ab^c|d"},
      {"a^bc|d", {Move(TCaretMove::cmCharLeft, true)}, "a^b|cd"},
      {"a^bc|d", {kLeft}, "ab|cd"},
      {"foo bar|.baz", {Move(TCaretMove::cmWordLeft)}, "foo |bar.baz"},
      {"foo |bar.baz", {Move(TCaretMove::cmWordRight)}, "foo bar.|baz"},
      {"foo|  bar", {Move(TCaretMove::cmWordRight)}, "foo  |bar"},
      {"foo |bar", {Move(TCaretMove::cmWordLeft)}, "|foo bar"},
      {"abc|\ndef", {Move(TCaretMove::cmWordRight)}, "abc\n|def"},
      {"abc\n|def", {Move(TCaretMove::cmWordLeft)}, "abc|\ndef"},
      {"abcdef|\nab\nabcdefgh", {kDown, kDown}, "abcdef\nab\nab|cdefgh"},
      {"abcdef|\nab\nabcdefgh", {kDown, kDown}, "abcdef\nab\nabcdef|gh", keep},
      {"abcdef|\nab", {kDown}, "abcdef\nab|+4", eoScrollPastEol},
      {"\tx|\nabcdefgh", {kDown}, "\tx\nabcde|fgh"},
      {"ab|c", {Move(TCaretMove::cmLineUp)}, "ab|c"},
      {"ab|cd", {Move(TCaretMove::cmLineEnd)}, "abcd|"},
      {"ab|cd", {Move(TCaretMove::cmLineStart)}, "|abcd"},
      {"a|b\ncd", {Move(TCaretMove::cmTextEnd, true)}, "a^b\ncd|"},
      {"ab\nc|d", {Move(TCaretMove::cmTextStart)}, "|ab\ncd"},
  });
}

TEST(EditorModel, PageMovesGoByTheLinesThatFitTheWindow) {
  RunRows({{"a|\nb\nc\nd", {Move(TCaretMove::cmPageDown)}, "a\nb\nc|\nd"},
           {"a\nb\nc\nd|", {Move(TCaretMove::cmPageUp, true)}, "a\nb|\nc\nd^"}},
          [](TEditorModel& m) { m.SetLinesInWindow(2); });
}

TEST(EditorModel, TypingAndDeleting) {
  // Insert mode and read-only are switched by actions, so they take effect once the row's text is
  // loaded.
  const TAction overwrite = [](TEditorModel& m) { m.SetInsertMode(false); };
  const TAction readOnly = [](TEditorModel& m) { m.SetReadOnly(true); };
  // Overwriting replaces a whole character, here three bytes by one, and at the line's end it
  // inserts. A caret past the end fills the gap with blanks when text is typed or the next line is
  // pulled up, but Enter leaves no blanks and Backspace only moves back one cell. Auto-indent
  // copies just the blanks left of the caret, so splitting "\t ab" after the tab gives the new
  // line one tab and not a second blank.
  RunRows({
      {"ab|c", {Type("x")}, "abx|c"},
      {"a^bc|d", {Type("x")}, "ax|d"},
      {"a|bcd", {overwrite, Type("xy")}, "axy|d"},
      {"ab|", {overwrite, Type("x")}, "abx|"},
      {"a|\xE2\x82\xAC"
       "b",
       {overwrite, Type("x")},
       "ax|b"},
      {"ab|", {kRight, kRight, Type("x")}, "ab  x|", eoScrollPastEol},
      {"\t  ab|cd", {kEnter}, "\t  ab\n\t  |cd", eoAutoIndent},
      {"\t| ab", {kEnter}, "\t\n\t| ab", eoAutoIndent},
      {"ab|cd", {kEnter}, "ab\n|cd"},
      {"a^bc|d", {kEnter}, "a\n|d", eoAutoIndent},
      {"ab|", {kRight, kRight, kEnter}, "ab\n|", eoScrollPastEol},
      {"ab|c", {kBackspace}, "a|c"},
      {"ab\n|cd", {kBackspace}, "ab|cd"},
      {"|ab", {kBackspace}, "|ab"},
      {"a\xE2\x82\xAC|", {kBackspace}, "a|"},
      {"a^bc|d", {kBackspace}, "a|d"},
      {"ab|", {kRight, kRight, kBackspace}, "ab|+1", eoScrollPastEol},
      {"a|bc", {kDelete}, "a|c"},
      {"ab|\ncd", {kDelete}, "ab|cd"},
      {"ab|", {kDelete}, "ab|"},
      {"ab|\ncd", {kRight, kRight, kDelete}, "ab  |cd", eoScrollPastEol},
      {"foo bar|", {[](TEditorModel& m) { m.DeleteWordLeft(); }}, "foo |"},
      {"|foo bar", {[](TEditorModel& m) { m.DeleteWordRight(); }}, "|bar"},
      {"a^b|c", {[](TEditorModel& m) { m.SetSelText("x\r\ny"); }}, "ax\ny|c"},
      {"ab|", {readOnly, Type("x"), kBackspace, kEnter}, "ab|"},
      {"^ab|cd",
       {[](TEditorModel& m) {
         // The target is given in the text as it is before the move: byte 4 is the end of "abcd",
         // although "ab" is then taken out in front of it. The dropped text ends up selected.
         m.DropSelection({{TLineIndex(0), TByteOffset(4)}, 0}, false);
       }},
       "cd^ab|"},
      {"^ab|cd",
       {[](TEditorModel& m) {
         // With true the source stays in place, so the drop copies instead of moving.
         m.DropSelection({{TLineIndex(0), TByteOffset(4)}, 0}, true);
       }},
       "abcd^ab|"},
      {"^abc|d",
       {[](TEditorModel& m) {
         // Byte 1 lies inside the selection from 0 to 3, and dropping a selection onto itself
         // changes neither text nor selection.
         m.DropSelection({{TLineIndex(0), TByteOffset(1)}, 0}, false);
       }},
       "^abc|d"},
  });
}

TEST(EditorModel, UndoAndRedo) {
  const TAction overwrite = [](TEditorModel& m) { m.SetInsertMode(false); };
  const TAction paste = [](TEditorModel& m) { m.SetSelText("X\nY"); };
  // Letters typed in a row, even across Enter, form one step, and so do repeated Backspaces or
  // repeated Deletes. A caret move or a change from deleting to typing starts a new step. Undo
  // brings back the selection that a paste replaced, a new edit after an undo discards what could
  // be redone, and undo or redo with nothing to do is harmless.
  RunRows({
      {"|", {Type("a"), Type("b"), Type("c"), kUndo}, "|"},
      {"|", {Type("a"), Type("b"), kLeft, Type("c"), kUndo}, "a|b"},
      {"|", {Type("a"), kEnter, Type("b"), kUndo}, "|"},
      {"|abc", {overwrite, Type("x"), Type("y"), kUndo}, "|abc"},
      {"abc|", {kBackspace, kBackspace, kBackspace, kUndo}, "abc|"},
      {"|abc", {kDelete, kDelete, kUndo}, "|abc"},
      {"abc|", {kBackspace, Type("x"), kUndo}, "ab|"},
      {"a^b|c", {paste, kUndo}, "a^b|c"},
      {"a^b|c", {paste, kUndo, kRedo}, "aX\nY|c"},
      {"ab|", {Type("x"), kUndo, Type("y"), kRedo}, "aby|"},
      {"|", {kUndo, kRedo}, "|"},
      {"ab|",
       {Type("c"),
        [](TEditorModel& m) {
          // The block binds two different kinds of edit into one step. It must not join the "c"
          // typed before it, so one undo leads back to "abc" and not to "ab".
          m.BeginUndoBlock();
          m.TypeText("d");
          m.SetSelText("e");
          m.EndUndoBlock();
        },
        kUndo},
       "abc|"},
  });
}

TEST(EditorModel, ModifiedFollowsEditsSavesAndUndo) {
  TEditorModel m;
  m.LoadFromBytes("abc\n");
  std::vector<bool> seen;
  // Each call adds the current flag to the list, so the whole history is compared at once at the
  // end.
  auto note = [&] { seen.push_back(m.Modified()); };
  note();
  m.TypeText("x");
  note();
  m.Undo();
  note();
  m.Redo();
  note();
  (void)m.SaveToBytes();
  // This makes the present text, "abcx", the unmodified one; from here on undo and redo are
  // measured against it and no longer against the text as loaded.
  m.SetModified(false);
  note();
  m.TypeText("y");
  // Takes off the y alone, back to the saved text. Had the y joined the step of the x typed before
  // the save, this undo would go past the saved state.
  m.Undo();
  note();
  // The text is "abc" again, as it was loaded, but that now differs from what was saved, so the
  // flag turns true.
  m.Undo();
  note();
  m.SetModified(true);
  note();
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false, false, true, true}));
}

TEST(EditorModel, PositionsCountLineBreaksAsTwo) {
  struct Case {
    const char* input;
    // Positions count bytes from 1, and selEnd is one past the last selected byte. Without a
    // selection both are the caret's position.
    std::int64_t selStart, selEnd;
    const char* selText;
  };
  // In "ab\n^cd" the a is 1, b is 2, the break takes 3 and 4, so c is 5 and the end 7. It makes no
  // difference whether the anchor or the caret comes first: the third and fourth rows give the
  // same 2 and 6.
  const Case cases[] = {
      {"ab^cd|", 3, 5, "cd"},       {"ab\n^cd|", 5, 7, "cd"},       {"a^b\nc|d", 2, 6, "b\r\nc"},
      {"a|b\nc^d", 2, 6, "b\r\nc"}, {"\xE2\x82\xAC^x|", 4, 5, "x"}, {"ab|c", 3, 3, ""},
      {"ab\n\n^|", 7, 7, ""},
  };
  for (const Case& c : cases) {
    TEditorModel m;
    marks::Set(m, c.input);
    EXPECT_EQ(m.SelStart(), c.selStart) << c.input;
    EXPECT_EQ(m.SelEnd(), c.selEnd) << c.input;
    EXPECT_EQ(m.SelText(), c.selText) << c.input;
  }
}

TEST(EditorModel, PositionsMapBackToPlaces) {
  struct Case {
    const char* text;
    std::int64_t position;
    int line, byte;
  };
  // Position 3 is the start of the break and 4 its middle; both lead to the end of the first line.
  // Position 3 of the text with the three-byte character lies inside it and goes back to its first
  // byte, offset 1. Positions before the text or past its end, 0 and 100, are clamped.
  const Case cases[] = {
      {"ab\ncd", 1, 0, 0},
      {"ab\ncd", 3, 0, 2},
      {"ab\ncd", 4, 0, 2},
      {"ab\ncd", 5, 1, 0},
      {"ab\ncd", 7, 1, 2},
      {"ab\ncd", 100, 1, 2},
      {"ab\ncd", 0, 0, 0},
      {"a\xE2\x82\xAC"
       "b",
       3, 0, 1},
      {"\n\nx", 5, 2, 0},
  };
  for (const Case& c : cases) {
    TEditorModel m;
    marks::Set(m, c.text);
    const TTextCoord at = m.CoordOfPosition(c.position);
    EXPECT_EQ(at.line.Value(), c.line) << c.text << " @" << c.position;
    EXPECT_EQ(at.byte.Value(), c.byte) << c.text << " @" << c.position;
  }
  TEditorModel m;
  marks::Set(m, "abc\ndef");
  // In "abc" and "def" with a two-character break, 2 is the b, 4 and 5 are the break, and 7 is the
  // e. The start becomes the anchor and the end the caret.
  m.SetSelStart(2);
  m.SetSelEnd(7);
  EXPECT_EQ(marks::Marked(m), "a^bc\nd|ef");
}

TEST(EditorModel, SelectionModes) {
  struct Case {
    const char* input;
    TSelectionMode mode;
    const char* selText;
    // In a column block these are still the positions of the two corners in the running text, so
    // they also span text outside the block: in the third row the corner after k is position 16,
    // though only six characters are selected.
    std::int64_t selStart, selEnd;
    const char* afterReplace;  // SetSelText("X"), which writes on every line of a block
  };
  const auto line = TSelectionMode::smLine;
  const auto column = TSelectionMode::smColumn;
  // Line mode takes whole lines with their breaks, whatever the columns of the two ends. Replacing
  // them also removes the last break, so "X" runs into "ef". A column block is measured in cells:
  // a line too short for it adds an empty piece to the text, and still receives the X at its end.
  const Case cases[] = {
      {"a^b\nc|d\nef", line, "ab\r\ncd\r\n", 1, 9, "X|ef"},
      {"ab\nc^d|", line, "cd\r\n", 5, 9, "abX|"},
      {"a^bcd\nefgh\nijk|l", column, "bc\r\nfg\r\njk", 2, 16, "aXd\neXh\niX|l"},
      {"a^bcd\ne\nijk|l", column, "bc\r\n\r\njk", 2, 13, "aXd\neX\niX|l"},
      {"\t^ab\nabcde|f", column, "a\r\ne", 2, 11, "\tXb\nabcdX|f"},
  };
  for (const Case& c : cases) {
    TEditorModel m;
    m.SetTabWidth(4);
    marks::Set(m, c.input);
    // Set after the marks are placed: the two ends stay where they are, and the mode only changes
    // how the span between them is read.
    m.SetSelectionMode(c.mode);
    EXPECT_EQ(m.SelText(), c.selText) << c.input;
    EXPECT_EQ(m.SelStart(), c.selStart) << c.input;
    EXPECT_EQ(m.SelEnd(), c.selEnd) << c.input;
    m.SetSelText("X");
    EXPECT_EQ(marks::Marked(m), c.afterReplace) << c.input;
  }
  TEditorModel m;
  marks::Set(m, "ab\nc^d|");
  m.SetSelectionMode(line);
  m.SetSelText("");
  EXPECT_EQ(marks::Marked(m), "ab|") << "the last lines take the break before them";
}

TAction SetSel(std::string text) {
  return [=](TEditorModel& m) { m.SetSelText(text); };
}
// The shape says how the text is to go in, apart from the selection mode the model is in at that
// moment.
TAction Paste(std::string text, TSelectionMode shape) {
  return [=](TEditorModel& m) { m.PasteText(text, shape); };
}
// An assertion dressed as an action, so that a row can look at the selection between two steps and
// not only at the final text.
TAction Expect(std::string selText) {
  return [=](TEditorModel& m) { EXPECT_EQ(m.SelText(), selText); };
}
const TAction kColumnMode = [](TEditorModel& m) { m.SetSelectionMode(TSelectionMode::smColumn); };

TEST(EditorModel, ColumnBlocksAndLinesAreCutTypedAndPastedAsSuch) {
  const auto block = TSelectionMode::smColumn;
  const auto lines = TSelectionMode::smLine;
  // The text must be read before SetSelText removes it. The paste uses the mode still set on the
  // model, so a block cut from "abc" and "def" returns as a block: "b" and "e" go in front of "ac"
  // and "df".
  const TAction copyCut = [](TEditorModel& m) {
    const std::string text = m.SelText();
    m.SetSelText("");
    m.MoveCaret(TCaretMove::cmTextStart, false);
    m.PasteText(text, m.SelectionMode());
  };
  // Lines that end before the block are filled with blanks up to its cell: the empty line between
  // "abc" and "xyz" becomes two blanks and an X. A tab is broken up only when something is written
  // or removed inside it: typing "-" at cell 2 turns it into two blanks, the dash and two more
  // blanks, while setting empty text on an empty block leaves it whole.
  RunRows({
      // Typing and the Date/Time text go on every line of the block, and go on doing so; an
      // empty block over several lines is a caret on each of them.
      {"a^bcd\nefgh\nijk|l", {kColumnMode, Type("X"), Type("Y")}, "aXYd\neXYh\niXY|l"},
      {"a^bcd\nefgh\nijk|l", {kColumnMode, SetSel("12:00")}, "a12:00d\ne12:00h\ni12:00|l"},
      {"a^b\nc\nd|e", {kColumnMode, Type("X")}, "aXb\ncX\ndX|e"},
      {"ab^c\n\nxy|z", {kColumnMode, Type("X")}, "abXc\n  X\nxyX|z"},
      // A tab cut by an edge gives its cells outside the block back as blanks.
      {"a^b\tz\nabc|d", {kColumnMode, Expect("b \r\nbc"), Type("X"), Type("Y")},
       "aXY z\naXY|d"},
      {"a\tb|\nab^cdef", {kColumnMode, Expect("  b\r\ncde"), SetSel("")}, "a |\nabf"},
      {"ab^c\n\tx\nab|c", {kColumnMode, SetSel("")}, "ab|c\n\tx\nabc"},
      {"ab^c\n\tx\nab|c", {kColumnMode, Type("-")}, "ab-c\n  -  x\nab-|c"},
      // Backspace and Delete on such carets take a cell on every line.
      {"ab^c\nab|c", {kColumnMode, kBackspace, Type("X")}, "aXc\naX|c"},
      {"a^bc\na|bc", {kColumnMode, kDelete, kDelete, Type("X")}, "aX\naX|"},
      {"ab^c\n\tx\nab|c", {kColumnMode, kBackspace}, "ac\n   x\na|c"},
      {"^abc\n|abc", {kColumnMode, kBackspace}, "abc\n|abc"},
      // A wide character cut by an edge belongs to the block whole.
      {"\xE7\x95\x8C^x\na|bcd", {kColumnMode, Expect("\xE7\x95\x8C\r\nb"), SetSel("")},
       "|x\nacd"},
      // A block pasted goes in as a block at the caret's cell.
      {"ab|cd\nx", {Paste("12\r\n34", block)}, "ab12|cd\nx 34"},
      {"ab|", {Paste("1\r\n2\r\n3", block)}, "ab1|\n  2\n  3"},
      {"|ab\ncd\nef", {Paste("1\r\n\r\n3", block)}, "1|ab\ncd\n3ef"},
      {"a\tb\nxy|z", {Paste("1", block)}, "a\tb\nxy1|z"},
      {"ab\ncd|", {Paste("1\r\n2", block)}, "ab\ncd1|\n  2"},
      {"a^bc\nde|f", {kColumnMode, copyCut}, "b|ac\nedf"},
      // Lines pasted go in whole above the caret's line.
      {"ab\nc|d", {Paste("xy\r\n", lines)}, "ab\nxy\nc|d"},
      {"a|b", {Paste("xy", lines)}, "xy\na|b"},
      {"a^b\ncd|\nef", {Paste("xy\r\nzz\r\n", lines)}, "xy\nzz\na|\nef"},
  });
  // The rows above compare the final text, while this checks that a single Undo takes the X off
  // both lines and brings the corners back.
  TEditorModel m;
  marks::Set(m, "a^bc\nde|f");
  m.SetSelectionMode(block);
  m.TypeText("X");
  m.Undo();
  EXPECT_EQ(marks::Marked(m), "a^bc\nde|f") << "one typed key over a block is one undo step";
}

TEST(EditorModel, WideCharactersTakeTwoCells) {
  // "界" is three bytes wide in UTF-8 and two cells on the screen; "é" one cell.
  struct Case {
    const char* input;
    int caretX;   // the column the user is shown
    int display;  // cells before the caret
  };
  // The shown column starts at 1 and counts a tab as one but a wide character as two, whereas the
  // display column counts a tab's real cells. So a tab and a wide character give 1 + 1 + 2 = 4 for
  // the first and 4 + 2 = 6 for the second. A byte that is not valid UTF-8 takes one cell.
  const Case cases[] = {
      {"\xE7\x95\x8C|x", 3, 2},
      {"a\xF0\x9F\x98\x80|", 4, 3},
      {"\xC3\xA9|", 2, 1},
      {"\xE2\x82\xAC|", 2, 1},
      {"\t\xE7\x95\x8C|", 4, 6},
      {"\xE7\x95\x8C\xFF|", 4, 3},
  };
  for (const Case& c : cases) {
    TEditorModel m;
    m.SetTabWidth(4);
    marks::Set(m, c.input);
    EXPECT_EQ(m.CaretX(), c.caretX) << c.input;
    EXPECT_EQ(m.DisplayColumnOf(m.Caret()).Value(), c.display) << c.input;
    // Going to column 1 first makes sure that the next call really has to find the place, and does
    // not pass because the caret was there already.
    m.SetCaretX(1);
    m.SetCaretX(c.caretX);
    EXPECT_EQ(marks::Marked(m), c.input) << "the column leads back to the place";
  }
  // Down keeps the cell, not the byte. Cell 2 falls behind the wide character, but cell 1 falls in
  // its middle, and there the caret goes in front of it.
  RunRows({
      {"ab|c\n\xE7\x95\x8C" "d", {kDown}, "abc\n\xE7\x95\x8C|d"},
      {"a|bc\n\xE7\x95\x8C" "d", {kDown}, "abc\n|\xE7\x95\x8C" "d"},
      {"\xE7\x95\x8C|d\nabc", {kDown}, "\xE7\x95\x8C" "d\nab|c"},
  });
}

TEST(EditorModel, LineSelectionTellsThePainterWhatIsSelected) {
  struct Case {
    const char* input;
    TSelectionMode mode;
    int line;
    bool selected;
    // The first pair counts bytes in the line, the second cells on the screen. Behind a tab of 4
    // cells and an a, byte 2 is cell 5.
    int from, to, fromDisplay, toDisplay;
    // True when the selection goes on over the line's break. That holds for a first line selected
    // into the next and for line mode, but not for a column block.
    bool throughLineEnd;
  };
  // On the line "x" a block over cells 1 to 3 has no bytes, so from equals to, yet its cells are
  // still given and can be painted past the line's end. A tab cut by the block's edge is counted
  // whole in bytes but only up to cell 3 on the screen. A wide character cut by the edge widens
  // the block on that line to cells 0 to 2.
  const Case cases[] = {
      {"a^b\ncd|", TSelectionMode::smNormal, 0, true, 1, 2, 1, 2, true},
      {"a^b\ncd|", TSelectionMode::smNormal, 1, true, 0, 2, 0, 2, false},
      {"\ta^b\ncd|", TSelectionMode::smNormal, 0, true, 2, 3, 5, 6, true},
      {"a^b\ncd|\nx", TSelectionMode::smNormal, 2, false, 0, 0, 0, 0, false},
      {"a^b\ncd|", TSelectionMode::smLine, 1, true, 0, 2, 0, 2, true},
      {"a^bcdef\nx\nabc|", TSelectionMode::smColumn, 1, true, 1, 1, 1, 3, false},
      {"a^b\tc\nabc|", TSelectionMode::smColumn, 0, true, 1, 3, 1, 3, false},
      {"\xE7\x95\x8C^b\nx|", TSelectionMode::smColumn, 0, true, 0, 3, 0, 2, false},
  };
  for (const Case& c : cases) {
    TEditorModel m;
    m.SetTabWidth(4);
    marks::Set(m, c.input);
    m.SetSelectionMode(c.mode);
    const TLineSelection s = m.LineSelection(TLineIndex(c.line));
    // All fields go into one vector of ints, the flags as 0 or 1, so a failure shows the complete
    // row.
    const std::vector<int> got{s.selected,          s.from.Value(),
                               s.to.Value(),        s.fromDisplay.Value(),
                               s.toDisplay.Value(), s.throughLineEnd};
    const std::vector<int> want{c.selected,    c.from,      c.to,
                                c.fromDisplay, c.toDisplay, c.throughLineEnd};
    EXPECT_EQ(got, want) << c.input << " line " << c.line;
  }
}

// Indent as the Edit menu does it, through the calls it makes on the editor: positions from
// 1 with two-character breaks, the caret moved without touching the selection.
void IndentLikeTheEditMenu(TEditorModel& m) {
  if (m.SelText().empty()) return;
  // Moves the caret only. The selection's ends stay, which is why they can still be read in the
  // next lines.
  m.SetCaretX(1);
  const std::int64_t end = m.SelEnd();
  std::int64_t start = m.SelStart();
  const std::string text = m.Text();
  // Walks back from the selection's start to the break before it; the line begins one position
  // after that. In "a\nb^cd" the start is 5 and position 3 is the '\n', so it becomes 4. Text is
  // indexed from 0, hence p - 1. If no break is found, the line is the first and starts at 1.
  for (std::int64_t p = start; p >= 1; --p) {
    if (p == 1) start = 1;
    if (text[static_cast<size_t>(p - 1)] == '\n') {
      start = p + 1;
      break;
    }
  }
  m.SetSelStart(start);
  m.SetSelEnd(end);
  std::string s = m.SelText();
  const std::int64_t c = m.SelStart();
  // The 1 makes room for the tab put in front of the first line. Each further tab adds one more in
  // the loop, because the end has to move with the text that is inserted before it.
  std::int64_t d = m.SelEnd() + 1;
  s.insert(0, "\t");
  // The size is read anew on each pass, since the string grows. After an insertion the next pass
  // looks at the new tab, not at the break again. A break at the very end of the selection has
  // nothing after it, so it gets no tab: with the caret at the start of "fg", that line stays as
  // it is.
  for (size_t p = 1; p < s.size(); ++p) {
    if (s[p - 1] == '\n') {
      s.insert(p, "\t");
      ++d;
    }
  }
  m.SetSelText(s);
  // Replacing the text gives up the old selection, so it is set again from the saved positions. In
  // the first row the end was 15 and three tabs went in, so the new end is 18.
  m.SetSelStart(c);
  m.SetSelEnd(d);
}

TEST(EditorModel, TheEditMenusIndentWorksThroughTheTextCalls) {
  RunRows({
      {"a\nb^cd\nef\ngh|i\nj", {IndentLikeTheEditMenu}, "a\n^\tbcd\n\tef\n\tgh|i\nj"},
      {"a\n^bc\nde\n|fg", {IndentLikeTheEditMenu}, "a\n^\tbc\n\tde\n|fg"},
      {"a^b|\nc", {IndentLikeTheEditMenu}, "^\tab|\nc"},
      {"ab|", {IndentLikeTheEditMenu}, "ab|"},
  });
}

TEST(EditorModel, CaretPropertiesClampAndLeaveTheSelection) {
  TEditorModel m;
  marks::Set(m, "a^bc|\nde\nf");
  m.SetCaretY(5);
  EXPECT_EQ(m.CaretY(), 3);
  EXPECT_EQ(m.CaretX(), 2);
  m.SetCaretY(0);
  EXPECT_EQ(m.CaretY(), 1);
  // Clamped to the place behind "abc", since the caret may not go past the line's end here.
  m.SetCaretX(10);
  EXPECT_EQ(m.CaretX(), 4);
  EXPECT_EQ(m.SelText(), "bc");
  // The column comes first. The caret now stands apart from the selection's active end, which
  // Marked shows as ">".
  m.SetCaretXY(2, 2);
  EXPECT_EQ(marks::Marked(m), "a^bc>\nd|e\nf");
}

TEST(EditorModel, DocumentsWithoutLines) {
  struct Case {
    const char* name;
    TAction action;
    int lines;
    const char* text;
    std::string saved;
  };
  // A text typed or set without a file's break gets the platform's.
  const std::string eol(TTextFile::BreakText(kPlatformLineBreak));
  // Text() ends its lines with a two-character break whatever the file used, while saving writes
  // the file's own break: a file holding just "\n" reads as "\r\n" and is saved as "\n". A
  // document with no lines is still viewed as one, so the caret has a place to stand.
  const Case cases[] = {
      {"an empty file", [](TEditorModel& m) { m.LoadFromBytes(""); }, 0, "", ""},
      {"a file of one break", [](TEditorModel& m) { m.LoadFromBytes("\n"); }, 1, "\r\n", "\n"},
      {"typing into an empty file", [](TEditorModel& m) { m.LoadFromBytes(""), m.TypeText("x"); },
       1, "x\r\n", "x" + eol},
      {"deleting all again",
       [](TEditorModel& m) { m.LoadFromBytes("x"), m.SelectAll(), m.DeleteLeft(); }, 0, "", ""},
      {"set to nothing", [](TEditorModel& m) { m.SetText(""); }, 0, "", ""},
      {"set to one break", [](TEditorModel& m) { m.SetText("\r\n"); }, 1, "\r\n", eol},
  };
  for (const Case& c : cases) {
    TEditorModel m;
    // The action starts from a bare model. marks::Set would not do here, because it adds a break
    // and an empty text would no longer be empty.
    c.action(m);
    EXPECT_EQ(m.LineCount(), c.lines) << c.name;
    EXPECT_EQ(m.ViewLineCount(), 1) << c.name;
    EXPECT_EQ(m.Text(), c.text) << c.name;
    EXPECT_EQ(m.SaveToBytes(), c.saved) << c.name;
  }
}

TEST(EditorModel, WordsForDoubleClickAndForWordMoves) {
  TEditorModel m;
  marks::Set(m, "say foo.bar(x) \xC3\xA9t\xC3\xA9");
  const TLineIndex l0(0);
  // Gives the word's range as "from-to" in bytes, with the end one past the last byte.
  auto range = [&](int byte) {
    const TTextRange r = m.WordAt({l0, TByteOffset(byte)});
    return std::to_string(r.from.byte.Value()) + "-" + std::to_string(r.to.byte.Value());
  };
  // A double-click takes the word characters, the break characters among them.
  EXPECT_EQ(range(5), "4-14");
  // Byte 14 is the blank right behind the word, and the word that ends there is taken.
  EXPECT_EQ(range(14), "4-14");
  // The last word has three characters but five bytes, from 15 to 20, so letters outside ASCII
  // count as word characters too.
  EXPECT_EQ(range(17), "15-20");
  // These two stop at the break characters: from inside "bar" they find 8, behind the dot, and 11,
  // before the bracket, where WordAt would take 4 to 14.
  EXPECT_EQ(m.WordStartAt({l0, TByteOffset(9)}).byte.Value(), 8);
  EXPECT_EQ(m.WordEndAt({l0, TByteOffset(9)}).byte.Value(), 11);
  EXPECT_EQ(m.WordEndAt({l0, TByteOffset(16)}).byte.Value(), 20);
}

TEST(EditorModel, StatusChangesAreReportedOncePerCommand) {
  struct Case {
    const char* input;
    TAction action;
    TStatusChanges expected;
  };
  // A selecting move also reports scSelection, and a move that cannot go anywhere, such as right
  // at the end of the text, reports nothing.
  const Case cases[] = {
      {"ab|", Type("x"), scCaretX | scText | scModified},
      {"ab|", kLeft, scCaretX},
      {"a|b\nc", kDown, scCaretX | scCaretY},
      {"ab|", Move(TCaretMove::cmCharLeft, true), scCaretX | scSelection},
      {"ab|", [](TEditorModel& m) { m.SetInsertMode(false); }, scInsertMode},
      {"ab|", [](TEditorModel& m) { m.SetSelectionMode(TSelectionMode::smColumn); },
       scSelectionMode},
      {"ab|", kRight, 0},
  };
  for (const Case& c : cases) {
    TEditorModel m;
    marks::Set(m, c.input);
    std::vector<TStatusChanges> calls;
    // Attached after the text is loaded, so that loading is not among the recorded calls.
    m.SetOnStatusChange([&](TStatusChanges s) { calls.push_back(s); });
    c.action(m);
    // A list of one entry requires a single call with all flags together; two calls with one flag
    // each would fail. An expected value of 0 means no call, not a call with 0.
    const std::vector<TStatusChanges> want =
        c.expected ? std::vector<TStatusChanges>{c.expected} : std::vector<TStatusChanges>{};
    EXPECT_EQ(calls, want) << c.input;
  }
}

TEST(EditorModel, TextChangesNameTheLinesThatChanged) {
  struct Case {
    const char* input;
    TAction action;
    // The first line counts from 0. oldCount lines from there on were replaced by newCount lines.
    int first, oldCount, newCount;
  };
  // Enter turns one line into two, and Backspace at a line's start turns two into one, beginning
  // with the line above. Deleting from the first line into the third reports three lines becoming
  // one.
  const Case cases[] = {
      {"a\nb|c\nd", kEnter, 1, 1, 2},
      {"a\nb\n|c\nd", kBackspace, 1, 2, 1},
      {"a\nb|c\nd", Type("x"), 1, 1, 1},
      {"a^\nb\nc|\nd", kDelete, 0, 3, 1},
      {"a\nb\nc^d|",
       [](TEditorModel& m) {
         // Loading a new text while a column block is selected must still be reported as one
         // change over the whole text, three lines for one.
         m.SetSelectionMode(TSelectionMode::smColumn);
         m.LoadFromBytes("x");
       },
       0, 3, 1},
  };
  for (const Case& c : cases) {
    TEditorModel m;
    marks::Set(m, c.input);
    std::vector<std::vector<int>> calls;
    m.SetOnTextChange([&](const TTextChange& t) {
      calls.push_back({t.first.Value(), t.oldCount, t.newCount});
    });
    c.action(m);
    // The outer list has one entry, so a command that reported its change in several parts would
    // fail.
    EXPECT_EQ(calls, (std::vector<std::vector<int>>{{c.first, c.oldCount, c.newCount}})) << c.input;
  }
}

}  // namespace

namespace {

// Every command recorded for undo: after a random run, undoing everything gives the first
// text back and redoing everything the last one, with the store intact at each step.
TEST(EditorModel, RandomCommandsUndoToTheStartAndRedoToTheEnd) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 rng(seed);
    TEditorModel m(8);
    // Odd seeds let the caret stand past a line's end, so both ways of placing it are run through
    // the same commands.
    m.SetOptions(eoAutoIndent | (seed % 2 ? eoScrollPastEol : 0));
    m.LoadFromBytes("first line\n\tsecond \xE2\x82\xAC line\nthird\n\nfifth and last");
    const std::string start = m.Text();
    // Gives a number from 0 to n - 1; n has to be above 0. The cast keeps the remainder unsigned.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* pieces[] = {"x", " ", "\t", "ab", "\xC3\xA9", "line\r\nbreak"};
    for (int step = 0; step < 300; ++step) {
      // The line may be one past the last and the column beyond the line's end, so clamping is
      // exercised too.
      m.SetCaretXY(1 + pick(12), 1 + pick(m.ViewLineCount() + 1));
      switch (pick(12)) {
        // Selects one character first and then falls into typing, so the text replaces a
        // selection.
        case 0:
          m.MoveCaret(TCaretMove::cmCharRight, true);
          [[fallthrough]];
        case 1:
          m.TypeText(pieces[pick(6)]);
          break;
        case 2:
          m.NewLine();
          break;
        case 3:
          m.DeleteLeft();
          break;
        case 4:
          m.DeleteRight();
          break;
        case 5:
          m.DeleteWordLeft();
          break;
        case 6:
          m.SetInsertMode(!m.InsertMode());
          break;
        case 7:
          // Picks one of the three modes, then spans a line and a character more, so the
          // replacement can meet whole lines and column blocks.
          m.SetSelectionMode(static_cast<TSelectionMode>(pick(3)));
          m.MoveCaret(TCaretMove::cmLineDown, true);
          m.MoveCaret(TCaretMove::cmCharRight, true);
          m.SetSelText(pieces[pick(6)]);
          // Set back so that the commands of later steps begin in normal mode.
          m.SetSelectionMode(TSelectionMode::smNormal);
          break;
        case 8:
          m.SearchReplace("i", "II", soReplace | soReplaceAll);
          break;
        case 9:
          m.Undo();
          break;
        case 10:
          m.Redo();
          break;
        default:
          m.MoveCaret(TCaretMove::cmWordRight, true);
          // The target may fall inside the selection or outside it, and the last argument chooses
          // between copying and moving.
          m.DropSelection({{TLineIndex(pick(m.ViewLineCount())), TByteOffset(0)}, 0}, pick(2) == 0);
      }
      // Checking after each command names the step that broke the store, instead of finding the
      // damage at the end. ASSERT stops there, since later steps would only repeat it.
      ASSERT_NO_THROW(m.Buffer().Check()) << "seed " << seed << " step " << step;
    }
    const std::string end = m.Text();
    while (m.CanUndo()) m.Undo();
    EXPECT_EQ(m.Text(), start) << "seed " << seed;
    while (m.CanRedo()) m.Redo();
    EXPECT_EQ(m.Text(), end) << "seed " << seed;
    ASSERT_NO_THROW(m.Buffer().Check()) << "seed " << seed;
  }
}

TEST(EditorModel, RandomColumnBlocksThroughTabsAndWideCharactersUndoAndRedo) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 rng(seed);
    TEditorModel m(8);
    m.SetTabWidth(4);
    m.SetOptions(seed % 2 ? eoScrollPastEol : 0);
    // Tabs, wide characters, an empty line and a byte that is not valid UTF-8 give the blocks
    // edges that cut through characters and lines that are too short.
    m.LoadFromBytes("a\tb\xE7\x95\x8C" "c\n\t\tx\n\nwide \xE7\x95\x8C\xE7\x95\x8C end\n\xFF\te");
    const std::string start = m.Text();
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // The empty piece is last on purpose of the indexes below: SetSelText picks from all four,
    // TypeText from the first three.
    const char* pieces[] = {"x", "\t", "\xE7\x95\x8C", ""};
    for (int step = 0; step < 200; ++step) {
      m.SetSelectionMode(TSelectionMode::smColumn);
      m.SetCaretXY(1 + pick(14), 1 + pick(m.ViewLineCount()));
      // Up to two lines down and three places to the right. When both are zero there is no
      // selection, and the command works on the bare caret.
      for (int k = pick(3); k > 0; --k) m.MoveCaret(TCaretMove::cmLineDown, true);
      for (int k = pick(4); k > 0; --k) m.MoveCaret(TCaretMove::cmCharRight, true);
      // Read before the command, because the cut below removes the text it later pastes.
      const std::string text = m.SelText();
      switch (pick(7)) {
        case 0:
          m.SetSelText(pieces[pick(4)]);
          break;
        case 5:
          m.DeleteLeft();
          break;
        case 6:
          m.DeleteRight();
          break;
        case 1:
          m.TypeText(pieces[pick(3)]);
          break;
        case 2:
          m.SetSelText("");
          m.SetCaretXY(1 + pick(14), 1 + pick(m.ViewLineCount()));
          // The shape is picked at random, so text cut as a block is also pasted as plain text or
          // as lines.
          m.PasteText(text, static_cast<TSelectionMode>(pick(3)));
          break;
        case 3:
          m.Undo();
          break;
        // Of the numbers 0 to 6 only 4 arrives here.
        default:
          m.Redo();
      }
      ASSERT_NO_THROW(m.Buffer().Check()) << "seed " << seed << " step " << step;
    }
    const std::string end = m.Text();
    // As many redos as undos: steps the commands undid themselves stay undone.
    int undone = 0;
    for (; m.CanUndo(); ++undone) m.Undo();
    EXPECT_EQ(m.Text(), start) << "seed " << seed;
    for (int i = 0; i < undone; ++i) m.Redo();
    EXPECT_EQ(m.Text(), end) << "seed " << seed;
  }
}

}  // namespace
