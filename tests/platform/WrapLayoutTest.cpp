// Word wrap's rows and the caret moves across them. Rows are written as the pieces of the
// line they show; carets in the notation of EditorMarks.h, with "@end" when the caret is
// shown at the end of a row rather than at the start of the next one.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/editor/EditorModel.h"
#include "platform/editor/WrapLayout.h"
#include "tests/platform/EditorMarks.h"

namespace {

using TSpot = TWrapLayout::TCaretSpot;
using TRowPos = TWrapLayout::TRowPos;

// "文" and "字": three bytes, two cells each.
#define WEN "\xE6\x96\x87"
// Macros, not constants, so that they join the literals beside them. Keeping them as separate
// literals matters as well: in ZI "cd" the letters c and d are hex digits, and written straight
// after \x97 they would be read as part of that escape.
#define ZI "\xE5\xAD\x97"

void Load(TEditorModel& model, std::string_view text, int tabWidth = 4) {
  const TEncoding utf8;
  model.SetTabWidth(tabWidth);
  model.LoadFromBytes(std::string(text), &utf8);
}

// Asks for the row count first, which lays the line out to its end, then cuts the line's bytes at
// each row's start and end. The end is exclusive. The pieces are copies, so they stay valid when
// the model is edited afterwards.
std::vector<std::string> Rows(TWrapLayout& wrap, const TEditorModel& model, TLineIndex line) {
  const int count = wrap.RowCount(line);
  const std::string_view text = model.Line(line);
  std::vector<std::string> rows;
  for (int row = 0; row < count; ++row) {
    const int from = wrap.RowStart(line, row).Value();
    const int to = wrap.RowEnd(line, row).Value();
    rows.emplace_back(text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
  }
  return rows;
}

// A row breaks after the last blank that fits, or at the edge if it has none. One blank may hang
// past the edge, so "abcd efgh" at 4 cells gives "abcd " and "efgh". Every row takes at least one
// character, even one wider than the row; otherwise a narrow width would never get to the line's
// end.
TEST(WrapLayout, RowsOfALine) {
  struct TCase {
    const char* name;
    std::string line;
    int width;
    std::vector<std::string> rows;
    int tabWidth = 4;
  };
  // Tab stops count from the line's start, not the row's. In "abcdef\tx" at 6 cells the tab opens
  // the second row at cell 6 and reaches the stop at 8, so it is two cells wide there. In "abcd
  // efgh" the first blank hangs; the second begins a row and, as "efgh" doesn't fit after it,
  // stays alone.
  const TCase cases[] = {
      {"empty", "", 4, {""}},
      {"shorter than the width", "abc", 4, {"abc"}},
      {"exact fit", "abcd", 4, {"abcd"}},
      {"exact fit twice", "abcdefgh", 4, {"abcd", "efgh"}},
      {"no blank: at the edge", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"after the last blank that fits", "aaa bbb ccc", 6, {"aaa ", "bbb ", "ccc"}},
      {"blanks fill the row", "aaa bbb ccc", 8, {"aaa bbb ", "ccc"}},
      {"a blank past the edge hangs", "abcd efgh", 4, {"abcd ", "efgh"}},
      {"only the first blank hangs", "abcd  efgh", 4, {"abcd ", " ", "efgh"}},
      {"a word longer than a row", "ab cdefghij", 4, {"ab ", "cdef", "ghij"}},
      {"after a tab", "a\tbcdefg", 6, {"a\t", "bcdefg"}},
      {"tab stops from the line's start", "abcdef\tx", 6, {"abcdef", "\tx"}},
      {"a tab wider than the row", "\t\tab", 2, {"\t", "\t", "ab"}, 8},
      {"before a wide character", "abc" WEN ZI, 4, {"abc", WEN ZI}},
      {"between wide characters", "ab" WEN ZI "cd", 4, {"ab" WEN, ZI "cd"}},
      {"not between a wide character and a quote", "a " WEN "\"b", 4, {"a ", WEN "\"b"}},
      {"a wide character in the last cell does not fit", "a" WEN, 2, {"a", WEN}},
      {"a wide character alone in a narrow row", WEN "a", 1, {WEN, "a"}},
      {"bytes that are not UTF-8, a cell each", "\xff\xfe\xfd", 2, {"\xff\xfe", "\xfd"}},
  };
  for (const TCase& c : cases) {
    TEditorModel model;
    Load(model, c.line, c.tabWidth);
    TWrapLayout wrap(model);
    wrap.SetWidth(c.width);
    EXPECT_EQ(Rows(wrap, model, TLineIndex(0)), c.rows) << c.name;
  }
}

// The layout follows the model's edits as the editor control forwards them.
struct TLinked {
  // The model must be declared before the layout, which is built from it: members are constructed
  // in this order and destroyed in reverse.
  TEditorModel model;
  TWrapLayout wrap{model};
  explicit TLinked(std::string_view text, int width) {
    Load(model, text);
    wrap.SetWidth(width);
    // Connected only after loading, so just the edits a test makes are forwarded. The callback
    // keeps this object's address, so a TLinked must stay where it was made and not be copied or
    // moved.
    model.SetOnTextChange([this](const TTextChange& change) { wrap.TextChanged(change); });
  }
  // The reference for every comparison: a new layout on the same model has no rows from before the
  // edit, so a difference means the linked one kept a break it should have dropped.
  std::vector<std::string> Fresh(TLineIndex line) {
    TWrapLayout fresh(model);
    fresh.SetWidth(wrap.Width());
    return Rows(fresh, model, line);
  }
};

TEST(WrapLayout, EditsGiveTheRowsOfAFreshLayout) {
  struct TCase {
    const char* name;
    std::string text;
    int line;
    int byte;
    int removed;
    std::string inserted;
  };
  // An edit can move a break after it in its own row. At 5 cells twelve letters break at byte 5; a
  // blank put in at byte 3 moves that break back to byte 4, and the rows become "aaa ", "aaaaa"
  // and "aaaa".
  const TCase cases[] = {
      {"a word grows onto the next row", "aaa bbb ccc ddd", 0, 2, 0, "xx"},
      {"a blank goes: two words join", "aaa bbb ccc ddd", 0, 7, 1, ""},
      {"a blank comes: a break moves back", "aaaaaaaaaaaa", 0, 3, 0, " "},
      {"in the last row", "aaa bbb ccc ddd", 0, 14, 0, "eeee"},
      {"a line break splits the line", "aaa bbb ccc ddd\nxyz", 0, 5, 0, "\n"},
      {"lines join", "aaa bbb\nccc ddd eee\nfff", 0, 7, 1, ""},
      {"a tab moves the stops after it", "ab cd ef gh ij", 0, 1, 0, "\t"},
      {"an edit above moves the lines below", "a\nbbb ccc ddd\neee fff ggg", 0, 1, 0, "\n\n"},
  };
  for (const TCase& c : cases) {
    TLinked t(c.text, 5);
    // Lays out every line before the edit. Without this there would be no stored rows to correct,
    // and the comparison would pass whatever the layout did with the change.
    for (int line = 0; line < t.model.ViewLineCount(); ++line) t.wrap.RowCount(TLineIndex(line));
    // Bytes count from 0. With nothing to remove, both ends are equal and the edit is a pure
    // insertion.
    t.model.SetSelection({{TLineIndex(c.line), TByteOffset(c.byte)}, 0},
                         {{TLineIndex(c.line), TByteOffset(c.byte + c.removed)}, 0});
    t.model.SetSelText(c.inserted);
    for (int line = 0; line < t.model.ViewLineCount(); ++line)
      EXPECT_EQ(Rows(t.wrap, t.model, TLineIndex(line)), t.Fresh(TLineIndex(line)))
          << c.name << ", line " << line;
  }
}

// Seeded edits of every kind at random places, each followed by a look at some rows (as a
// paint would) and, every few edits, a comparison of every line with a fresh layout.
TEST(WrapLayout, RandomEditsKeepTheRowsRight) {
  // A fixed seed repeats the same edits with the same standard library; how
  // uniform_int_distribution turns the engine's numbers into a range is left to each library.
  std::mt19937 random(20261226);
  const char* const pieces[] = {"a", " ", "\t", "bb cc", "\n", "dd\nee ff", WEN, ZI " ", ""};
  TLinked t("aaa bbb\tccc dddd eee\nfff ggg hhh iii\n\njjj", 6);
  for (int step = 0; step < 400; ++step) {
    const std::string text = t.model.Text();
    const auto size = static_cast<std::int64_t>(t.model.SelEnd() > 0 ? text.size() : 0);
    // Positions count from 1. The upper bound is held at 1 or more, because the distribution
    // requires a range that is not reversed.
    std::uniform_int_distribution<std::int64_t> at(1, std::max<std::int64_t>(size, 1));
    const std::int64_t from = at(random);
    t.model.SetSelStart(from);
    // Selects up to three places to be replaced, stopping just after the last one. Together with
    // the empty piece this also gives pure deletions and edits that change nothing.
    t.model.SetSelEnd(std::min<std::int64_t>(from + static_cast<std::int64_t>(random() % 4), size + 1));
    t.model.SetSelText(pieces[random() % std::size(pieces)]);
    const int lines = t.model.ViewLineCount();
    // Looks at one line, and no further than its third row, so later edits meet lines laid out
    // fully, partly or not at all. The line count is read after the edit, since that may have
    // added or removed lines.
    t.wrap.HasRow(TLineIndex(static_cast<int>(random() % static_cast<unsigned>(lines))), 2);
    // A full comparison lays out every line to its end. Done at each step, it would leave no
    // half-finished lines for the edits to hit.
    if (step % 10 != 0) continue;
    for (int line = 0; line < lines; ++line)
      ASSERT_EQ(Rows(t.wrap, t.model, TLineIndex(line)), t.Fresh(TLineIndex(line)))
          << "step " << step << ", line " << line;
  }
}

TEST(WrapLayout, TypingAtTheEndOfALongLineKeepsTheRowsBefore) {
  std::string line;
  for (int i = 0; i < 1000; ++i) line += "word ";
  TLinked t(line, 20);
  // Four words of five bytes fill a row of 20, so 5000 bytes make 250 rows. The count also lays
  // the whole line out, so there are stored rows to keep when "x" is typed.
  const int rows = t.wrap.RowCount(TLineIndex(0));
  t.model.SetCaretXY(static_cast<int>(line.size()) + 1, 1);
  t.model.TypeText("x");
  // Only the last rows' breaks could have seen the new byte.
  EXPECT_GE(static_cast<int>(t.wrap.RowStarts(TLineIndex(0)).size()), rows - 2);
  // Must come after the look at the stored starts: Rows works out the whole line again and would
  // hide how many had been thrown away.
  EXPECT_EQ(Rows(t.wrap, t.model, TLineIndex(0)), t.Fresh(TLineIndex(0)));
}

// Asking for row 3 needs the starts 0, 10, 20 and 30 and no more, hence four entries. The full
// count comes last, as it works out all 10000 rows of the 100000 letters.
TEST(WrapLayout, RowsAreWorkedOutOnlyAsFarAsAsked) {
  TLinked t(std::string(100000, 'a'), 10);
  EXPECT_TRUE(t.wrap.HasRow(TLineIndex(0), 3));
  EXPECT_EQ(t.wrap.RowStarts(TLineIndex(0)).size(), 4u);
  EXPECT_EQ(t.wrap.RowStart(TLineIndex(0), 3).Value(), 30);
  EXPECT_EQ(t.wrap.RowCount(TLineIndex(0)), 10000);
}

TEST(WrapLayout, WidthAndTabWidthChangesLayOutAgain) {
  TEditorModel model;
  Load(model, "ab\tcd ef gh");
  TWrapLayout wrap(model);
  wrap.SetWidth(6);
  EXPECT_EQ(Rows(wrap, model, TLineIndex(0)), (std::vector<std::string>{"ab\tcd ", "ef gh"}));
  wrap.SetWidth(20);
  EXPECT_EQ(Rows(wrap, model, TLineIndex(0)), (std::vector<std::string>{"ab\tcd ef gh"}));
  wrap.SetWidth(9);
  EXPECT_EQ(Rows(wrap, model, TLineIndex(0)), (std::vector<std::string>{"ab\tcd ef ", "gh"}));
  // No change is forwarded to the layout here, so it has to notice the new tab width itself when
  // next asked. At width 9 the tab now ends at cell 8, "cd" no longer fits, and the break goes
  // after the tab.
  model.SetTabWidth(8);
  EXPECT_EQ(Rows(wrap, model, TLineIndex(0)), (std::vector<std::string>{"ab\t", "cd ef gh"}));
}

// The moves work on spots and leave the model's caret alone, so it is put there now for Marked to
// show. The model can't tell a row's end from the next row's start, since both are the same byte;
// the flag comes from the spot.
std::string Shown(TEditorModel& model, const TSpot& spot) {
  model.MoveCaretTo(spot.point, false);
  return marks::Marked(model) + (spot.rowEnd ? "@end" : "");
}

TEST(WrapLayout, CaretMovesAcrossRows) {
  using TMove = std::function<TSpot(TWrapLayout&, const TSpot&, int&)>;
  // Vertical gets the goal column by reference, so it is carried from one move to the next. Home
  // and end take the parameter only to share the same signature.
  const TMove down = [](TWrapLayout& w, const TSpot& s, int& goal) { return w.Vertical(s, 1, goal); };
  const TMove up = [](TWrapLayout& w, const TSpot& s, int& goal) { return w.Vertical(s, -1, goal); };
  const TMove page = [](TWrapLayout& w, const TSpot& s, int& goal) { return w.Vertical(s, 3, goal); };
  const TMove home = [](TWrapLayout& w, const TSpot& s, int&) { return w.RowHome(s); };
  const TMove end = [](TWrapLayout& w, const TSpot& s, int&) { return w.RowEndOf(s); };
  struct TCase {
    const char* input;
    int width;
    std::vector<TMove> moves;
    const char* expected;
  };
  // "abcd efgh ij" at 4 cells: "abcd " / "efgh " / "ij".
  const TCase cases[] = {
      {"ab|cd efgh ij\nxy", 4, {down}, "abcd ef|gh ij\nxy"},
      {"ab|cd efgh ij\nxy", 4, {down, down}, "abcd efgh ij|\nxy"},
      {"ab|cd efgh ij\nxy", 4, {down, down, down}, "abcd efgh ij\nxy|"},
      {"abcd efgh ij\nx|y", 4, {up}, "abcd efgh i|j\nxy"},
      {"a|bcd efgh ij", 4, {up}, "a|bcd efgh ij"},
      {"abcd efgh i|j", 4, {down}, "abcd efgh i|j"},
      {"ab|cd efgh ij\nxy", 4, {page}, "abcd efgh ij\nxy|"},
      // Shown at the end of its row, the caret keeps to the ends of rows.
      {"abcd |efgh ij@end", 4, {down}, "abcd efgh |ij@end"},
      {"abcd |efgh ij", 4, {up}, "|abcd efgh ij"},
      // The goal column survives a short row.
      {"abcde|f gh\nabcdef", 7, {down}, "abcdef gh|\nabcdef"},
      {"abcde|f gh\nabcdef", 7, {down, down}, "abcdef gh\nabcde|f"},
      {"abcdef gh\nabcde|f", 7, {up, up}, "abcde|f gh\nabcdef"},
      // A wide character is not entered: the caret stops before it rather than pass the cell.
      {"ab|c" WEN ZI, 4, {down}, "abc" WEN "|" ZI},
      {"a|bc" WEN ZI, 4, {down}, "abc|" WEN ZI},
      {"abc" WEN "|" ZI, 4, {up}, "ab|c" WEN ZI},
      // Tabs count their cells on the row.
      {"ab|cdef\tx", 6, {down}, "abcdef\t|x"},
      {"abcdef\tx|", 6, {up}, "abc|def\tx"},
      {"abcd ef|gh ij", 4, {home}, "abcd |efgh ij"},
      {"abcd ef|gh ij", 4, {end}, "abcd efgh |ij@end"},
      {"abcd efgh i|j", 4, {end}, "abcd efgh ij|"},
      {"abcd efgh |ij@end", 4, {home}, "abcd |efgh ij"},
      {"abcd efgh |ij@end", 4, {end}, "abcd efgh |ij@end"},
  };
  for (const TCase& c : cases) {
    TEditorModel model;
    const std::string input = c.input;
    // The four characters of "@end" come off before the text is loaded and the caret looked up, or
    // they would become part of the line.
    const std::string marked = input.ends_with("@end") ? input.substr(0, input.size() - 4) : input;
    Load(model, marks::Strip(marked));
    TWrapLayout wrap(model);
    wrap.SetWidth(c.width);
    bool present = false;
    TSpot spot{{marks::Find(marked, '|', present), 0}, input.ends_with("@end")};
    // A fresh goal of -1 for each case: no column chosen yet, so the first vertical move takes it
    // from the spot.
    int goal = -1;
    for (const TMove& move : c.moves) spot = move(wrap, spot, goal);
    EXPECT_EQ(Shown(model, spot), c.expected) << "input: " << c.input;
  }
}

TEST(WrapLayout, WalkingRows) {
  TEditorModel model;
  // Rows: "aaaa " "bbbb" | "c" | "dddd " "eeee " "ff".
  Load(model, "aaaa bbbb\nc\ndddd eeee ff");
  TWrapLayout wrap(model);
  wrap.SetWidth(4);
  const TRowPos first{TLineIndex(0), 0};
  struct TCase {
    TRowPos from;
    int rows;
    TRowPos to;
  };
  const TCase cases[] = {
      {first, 1, {TLineIndex(0), 1}},
      {first, 2, {TLineIndex(1), 0}},
      {first, 4, {TLineIndex(2), 1}},
      {first, 100, {TLineIndex(2), 2}},
      {{TLineIndex(2), 0}, -1, {TLineIndex(1), 0}},
      {{TLineIndex(1), 0}, -1, {TLineIndex(0), 1}},
      {{TLineIndex(2), 2}, -100, first},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(wrap.Advance(c.from, c.rows), c.to) << c.from.line.Value() << "/" << c.from.row
                                                   << " by " << c.rows;
    // The cases with 100 and -100 are cut off at the last and first row, so the distance covered
    // isn't the number asked for. Only forward moves are checked, because Distance counts forward
    // from its first row.
    if (c.rows > 0 && c.rows < 100) {
      EXPECT_EQ(wrap.Distance(c.from, c.to, 50), c.rows);
    }
  }
  EXPECT_EQ(wrap.LastRow(), (TRowPos{TLineIndex(2), 2}));
  // A target before the starting row is never reached going forward, so the answer is the limit,
  // 50.
  EXPECT_EQ(wrap.Distance({TLineIndex(2), 0}, first, 50), 50);
  // Byte 5 is both the end of "aaaa " and the start of "bbbb"; only the flag tells the two rows
  // apart.
  EXPECT_EQ(wrap.RowOf({{{TLineIndex(0), TByteOffset(5)}, 0}, false}).row, 1);
  EXPECT_EQ(wrap.RowOf({{{TLineIndex(0), TByteOffset(5)}, 0}, true}).row, 0);
}

}  // namespace
