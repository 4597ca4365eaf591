// The marked occurrences: a line's as display columns (tabs expanded), of the searched text
// with its options or of the word at the caret; and the lines of all of them for the ticks,
// gathered slice by slice and again after an edit.
#include "platform/editor/TextMarks.h"

#include <gtest/gtest.h>

#include "platform/editor/EditorModel.h"
#include "tests/platform/EditorMarks.h"

namespace {

using TRanges = std::vector<std::pair<int, int>>;

struct TCase {
  const char* name;
  const char* input;  // with the caret
  const char* text;
  TSearchOptions options;
  int line;
  TRanges expected;
};

TEST(TextMarks, LineRanges) {
  const TCase cases[] = {
      {"a text, any case", "|ab Ab xab", "ab", 0, 0, {{0, 2}, {3, 5}, {7, 9}}},
      {"exact case", "|ab Ab", "ab", soMatchCase, 0, {{0, 2}}},
      {"whole words", "|ab xab ab", "ab", soWholeWord, 0, {{0, 2}, {7, 9}}},
      {"after a tab, in cells", "|\tab", "ab", 0, 0, {{8, 10}}},
      {"an expression", "|x1 y22 z", "[a-z][0-9]+", soRegularExpression, 0, {{0, 2}, {3, 6}}},
      {"a broken expression marks nothing", "|a(b", "a(", soRegularExpression, 0, {}},
      {"one that crosses lines marks nothing", "|a\nb", "a\\nb", soRegularExpression, 0, {}},
      {"the word at the caret, whole and exact", "fo|o foo food Foo", "", 0, 0, {{0, 3}, {4, 7}}},
      {"the word at the caret, on another line", "fo|o\nx foo", "", 0, 1, {{2, 5}}},
      {"a word of one letter is not marked", "|a a", "", 0, 0, {}},
  };
  for (const TCase& c : cases) {
    TEditorModel model;
    marks::Set(model, c.input);
    TTextMarks textMarks;
    textMarks.SetText(c.text, c.options);
    EXPECT_EQ(textMarks.LineRanges(model, TLineIndex(c.line)), c.expected) << c.name;
  }
}

TEST(TextMarks, TicksAreGatheredInSlicesAndAgainAfterAnEdit) {
  TEditorModel model;
  std::string text;
  for (int i = 0; i < 100; ++i) text += i % 10 == 3 ? "a needle here\n" : "plain line\n";
  model.SetText(text);
  TTextMarks textMarks;
  textMarks.SetText("needle", 0);
  int slices = 0;
  while (!textMarks.ContinueTicks(model, 100)) ++slices;
  EXPECT_GT(slices, 5);
  EXPECT_TRUE(textMarks.TicksComplete(model));
  EXPECT_EQ(textMarks.TickLines(), (std::vector<int>{3, 13, 23, 33, 43, 53, 63, 73, 83, 93}));
  // An edit makes them stale; gathered again they follow the text.
  model.SetCaretXY(1, 1);
  model.SetSelText("needle\n");
  EXPECT_FALSE(textMarks.TicksComplete(model));
  while (!textMarks.ContinueTicks(model, 1 << 20)) {
  }
  EXPECT_EQ(textMarks.TickLines().front(), 0);
  EXPECT_EQ(textMarks.TickLines().size(), 11u);
}

}  // namespace
