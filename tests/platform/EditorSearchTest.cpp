// The search operation: where it starts, that it never wraps, every option, and what each
// answer of the replace-text handler does. Rows use the notation of EditorMarks.h.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/editor/EditorModel.h"
#include "platform/regex/Regex.h"
#include "tests/platform/EditorMarks.h"

namespace {

constexpr TReplaceAction kYes = TReplaceAction::raReplace;
constexpr TReplaceAction kNo = TReplaceAction::raSkip;
constexpr TReplaceAction kCancel = TReplaceAction::raCancel;
constexpr TReplaceAction kAll = TReplaceAction::raReplaceAll;
constexpr TSelectionMode kColumn = TSelectionMode::smColumn;

struct TRow {
  const char* input;
  const char* search;
  const char* replacement;
  TSearchOptions options;
  int found;
  const char* expected;
  std::vector<TReplaceAction> answers = {};
  TSelectionMode mode = TSelectionMode::smNormal;
};

TEST(EditorSearch, FindsReplacesAndAsks) {
  const TSearchOptions replace = soReplace;
  const TSearchOptions all = soReplace | soReplaceAll;
  const TSearchOptions ask = soReplace | soPrompt;
  const TSearchOptions re = soRegularExpression;
  const TSearchOptions wrap = soWrapAround;
  const TRow rows[] = {
      {"|ab ab", "ab", "", 0, 1, "^ab| ab"},
      {"ab| ab", "ab", "", 0, 1, "ab ^ab|"},
      {"ab ab|", "ab", "", 0, 0, "ab ab|"},
      {"ab ab|", "ab", "", soBackwards, 1, "ab |ab^"},
      {"ab |ab", "ab", "", soBackwards, 1, "|ab^ ab"},
      {"|ab", "ab", "", soBackwards, 0, "|ab"},
      {"|Ab ab", "ab", "", soMatchCase, 1, "Ab ^ab|"},
      {"|Ab ab", "aB", "", 0, 1, "^Ab| ab"},
      {"|abc ab", "ab", "", soWholeWord, 1, "abc ^ab|"},
      {"|x.ab", "ab", "", soWholeWord, 1, "x.^ab|"},
      {"|_ab", "ab", "", soWholeWord, 0, "|_ab"},
      {"|a.b a.bc", ".b", "", soWholeWord, 1, "a^.b| a.bc"},
      {"a^b ab| ab", "ab", "", soSelectionOnly, 1, "ab ^ab| ab"},
      {"|a\nxab", "ab", "", 0, 1, "a\nx^ab|"},
      {"|\xE2\x82\xAC", "\x82", "", 0, 0, "|\xE2\x82\xAC"},
      {"|a\nb", "a\r\nb", "", 0, 0, "|a\nb"},
      {"|ab", "", "", 0, 0, "|ab"},
      {"|ab ab", "ab", "X", replace, 1, "X| ab"},
      {"ab |ab ab", "ab", "X", all, 2, "ab X X|"},
      {"ab ab| ab", "ab", "X", all | soBackwards, 2, "|X X ab"},
      {"ab ^ab ab| ab", "ab", "X", all | soSelectionOnly, 2, "ab X X| ab"},
      {"|ab-ab", "ab", "", all, 2, "-|"},
      {"|a-a", "a", "x\r\ny", all, 2, "x\ny-x\ny|"},
      {"|aaa", "aa", "b", all, 1, "b|a"},
      {"|ab ab ab", "ab", "X", ask, 1, "X| ab ab", {kYes}},
      {"|ab ab ab", "ab", "X", ask, 1, "^ab| ab ab", {kNo}},
      {"|ab ab ab", "ab", "X", ask, 1, "^ab| ab ab", {kCancel}},
      {"|ab ab ab", "ab", "X", ask, 3, "X X X|", {kAll}},
      {"|ab ab ab", "ab", "X", ask | soReplaceAll, 3, "ab X ^ab|", {kNo, kYes, kCancel}},
      {"|ab ab ab", "ab", "X", ask | soReplaceAll, 3, "X X X|", {kYes, kAll}},
      {"ab ab ab|", "ab", "X", ask | soBackwards, 1, "ab ab |X", {kYes}},
      // A column block is searched line by line inside the block only.
      {"a ^a a a\na a| a a\na a a a", "a", "b", all | soSelectionOnly, 2,
       "a b a a\na b| a a\na a a a", {}, kColumn},
      {"a ^a a a\na a| a a\na a a a", "a", "b", all | soSelectionOnly | soBackwards, 2,
       "a |b a a\na b a a\na a a a", {}, kColumn},
      {"x^ab xab\nxab x|ab", "ab", "Y", ask | soSelectionOnly, 2, "xY xab\nxY| xab", {kAll},
       kColumn},
      {"x^ab xab\nxab x|ab", "ab", "Y", ask | soSelectionOnly | soReplaceAll, 2,
       "xY xab\nx^ab| xab", {kYes, kNo}, kColumn},
      {"x^ab xab\nxab x|ab", "ab", "", soSelectionOnly, 1, "x^ab| xab\nxab xab", {}, kColumn},
      // Regular expressions: classes, groups in the replacement, case conversion, anchors at
      // every line, empty matches (Replace All of "x*" ends), a match across a line break,
      // whole words, going backwards, and a column block.
      {"|ab12 cd345", "[0-9]+", "", re, 1, "ab^12| cd345"},
      {"|ann@host bob@x", "(\\w+)@(\\w+)", "$2:$1", re | all, 2, "host:ann x:bob|"},
      {"|hello world", "(\\w+)", "\\U$1", re | all, 2, "HELLO WORLD|"},
      {"|ab\nab", "^a", "X", re | all, 2, "Xb\nX|b"},
      {"|ab\ncd", "^", "> ", re | all, 2, "> ab\n> |cd"},
      {"|axxb", "x*", "-", re | all, 4, "-a--b-|"},
      {"|a\nb a\nc", "a\\nb", "X", re | all, 1, "X| a\nc"},
      {"|cats cat", "ca.", "", re | soWholeWord, 1, "cats ^cat|"},
      {"|ab", "^", "", re, 0, "|ab"},
      {"a1 b2 c3|", "[a-z][0-9]", "", re | soBackwards, 1, "a1 b2 |c3^"},
      {"|aXb", "x", "", re, 1, "a^X|b"},
      {"|aXb", "x", "", re | soMatchCase, 0, "|aXb"},
      {"|a1 b2", "([a-z])([0-9])", "$2$1", re | ask | soReplaceAll, 2, "1a 2b|", {kYes, kYes}},
      {"a ^a a a\na a| a a\na a a a", "a+", "b", re | all | soSelectionOnly, 2,
       "a b a a\na b| a a\na a a a", {}, kColumn},
      // Wrap Around: once round from the other end, up to where the search began.
      {"ab ab|", "ab", "", wrap, 1, "^ab| ab"},
      {"|ab ab", "ab", "", wrap | soBackwards, 1, "ab |ab^"},
      {"a|b", "ab", "", wrap, 0, "a|b"},
      {"ab |ab ab", "ab", "X", all | wrap, 3, "X X X|"},
      // The caret stays after the last one replaced: the first, reached after wrapping.
      {"ab |ab ab", "ab", "X", ask | soReplaceAll | wrap, 3, "X| X X", {kYes, kYes, kYes}},
      {"ab ab|", "[ab]+", "", re | wrap, 1, "^ab| ab"},
  };
  for (const TRow& row : rows) {
    TEditorModel m;
    marks::Set(m, row.input);
    m.SetSelectionMode(row.mode);
    size_t asked = 0;
    m.SetOnReplaceText([&](const std::string& search, const std::string& replacement, int, int) {
      EXPECT_EQ(search, row.search);
      EXPECT_EQ(replacement, row.replacement);
      return asked < row.answers.size() ? row.answers[asked++] : kCancel;
    });
    const std::string name = std::string(row.input) + " / " + row.search;
    EXPECT_EQ(m.SearchReplace(row.search, row.replacement, row.options), row.found) << name;
    EXPECT_EQ(marks::Marked(m), row.expected) << name;
    EXPECT_EQ(asked, row.answers.size()) << name << ": questions asked";
  }
}

TEST(EditorSearch, TellsWhetherItWrapped) {
  struct Case {
    const char* input;
    TSearchOptions options;
    bool wrapped;
  };
  const Case cases[] = {
      {"|ab ab", soWrapAround, false},
      {"ab ab|", soWrapAround, true},
      {"ab ab|", soWrapAround | soBackwards, false},
      {"|ab ab", soWrapAround | soBackwards, true},
      {"ab ab|", 0, false},
  };
  for (const Case& c : cases) {
    TEditorModel m;
    marks::Set(m, c.input);
    m.SearchReplace("ab", "", c.options);
    EXPECT_EQ(m.SearchWrapped(), c.wrapped) << c.input << " " << c.options;
  }
}

TEST(EditorSearch, AnInvalidExpressionSearchesNothing) {
  TEditorModel m;
  marks::Set(m, "|a(b");
  try {
    m.SearchReplace("a(", "x", soRegularExpression | soReplace | soReplaceAll);
    FAIL() << "an invalid expression was taken";
  } catch (const ERegexError& error) {
    EXPECT_STREQ(error.what(), "Invalid regular expression: missing closing parenthesis at offset 2");
  }
  EXPECT_EQ(marks::Marked(m), "|a(b");
  EXPECT_FALSE(m.CanUndo());
}

TEST(EditorSearch, TheQuestionShowsTheOccurrenceAndItsPlace) {
  TEditorModel m;
  marks::Set(m,
             "|x\n\xC3\xA9"
             "ab");
  std::vector<int> place;
  std::string selected;
  m.SetOnReplaceText([&](const std::string&, const std::string&, int line, int column) {
    place = {line, column};
    selected = m.SelText();
    return kNo;
  });
  m.SearchReplace("ab", "X", soReplace | soPrompt);
  EXPECT_EQ(place, (std::vector<int>{2, 2}));
  EXPECT_EQ(selected, "ab");
}

TEST(EditorSearch, OneCommandIsOneUndoStep) {
  struct Case {
    TSearchOptions options;
    std::vector<TReplaceAction> answers;
  };
  const Case cases[] = {
      {soReplace | soReplaceAll, {}},
      {soReplace | soReplaceAll | soPrompt, {kYes, kNo, kYes}},
      {soReplace | soPrompt, {kAll}},
  };
  for (const Case& c : cases) {
    TEditorModel m;
    marks::Set(m, "|ab\nab ab");
    size_t asked = 0;
    m.SetOnReplaceText([&](const std::string&, const std::string&, int, int) {
      return asked < c.answers.size() ? c.answers[asked++] : kCancel;
    });
    m.SearchReplace("ab", "XYZ", c.options);
    ASSERT_NE(marks::Marked(m), "|ab\nab ab");
    m.Undo();
    EXPECT_EQ(marks::Marked(m), "|ab\nab ab");
    EXPECT_FALSE(m.CanUndo());
  }
}

// Every occurrence of `search` (ASCII letters, any case unless `matchCase`) replaced, as a
// plain string does it.
std::string ReplacedEverywhere(std::string text, const std::string& search,
                               const std::string& replacement, bool matchCase) {
  auto fold = [&](std::string s) {
    if (!matchCase)
      for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const std::string needle = fold(search);
  std::string folded = fold(text);
  for (size_t at = folded.find(needle); at != std::string::npos;
       at = folded.find(needle, at + replacement.size())) {
    text.replace(at, needle.size(), replacement);
    folded.replace(at, needle.size(), replacement);
  }
  return text;
}

// Replace All over a text of many blocks, its Undo and its Redo give back exactly the bytes
// of each moment, and a snapshot taken before each (as the crash journal takes them) still
// reads its own moment after the text has moved on: with the same bytes out and in every
// time, with matches that differ in case, with replacements that remove, grow or add lines,
// and with an expression whose replacements all differ.
TEST(EditorSearch, ReplaceAllUndoAndRedoComeBackExactlyOverManyBlocks) {
  struct Case {
    const char* search;
    const char* replacement;
    TSearchOptions options;
  };
  const Case cases[] = {
      {"foo", "bar", soMatchCase},
      {"foo", "", soMatchCase},
      {"foo", "a longer\ntext", soMatchCase},
      {"foo", "x", 0},
      {"f(o+)", "<$1>", soRegularExpression},
  };
  std::string text;
  for (int i = 0; i < 3000; ++i)
    text += "row " + std::to_string(i) + (i % 3 ? " foo Foo\n" : " FOO fooo f\n");
  text += "end foo\n";
  // A snapshot holds the lines joined by LF, without the break after the last one.
  auto joined = [](const std::string& bytes) { return bytes.substr(0, bytes.size() - 1); };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.search) + " -> " + c.replacement);
    TEditorModel m(64);
    m.LoadFromBytes(text);
    const TTextSnapshot loaded = m.Snapshot();
    m.SetCaretXY(1, 1);
    ASSERT_GT(m.SearchReplace(c.search, c.replacement, soReplace | soReplaceAll | c.options), 3000);
    const std::string replaced = m.SaveToBytes();
    if (!(c.options & soRegularExpression)) {
      EXPECT_EQ(replaced,
                ReplacedEverywhere(text, c.search, c.replacement, c.options & soMatchCase));
    }
    const TTextSnapshot afterReplace = m.Snapshot();
    m.Undo();
    EXPECT_EQ(m.SaveToBytes(), text);
    const TTextSnapshot afterUndo = m.Snapshot();
    m.Redo();
    EXPECT_EQ(m.SaveToBytes(), replaced);
    m.Undo();
    EXPECT_EQ(m.SaveToBytes(), text);
    EXPECT_FALSE(m.CanUndo());
    EXPECT_EQ(loaded.Text(), joined(text));
    EXPECT_EQ(afterReplace.Text(), joined(replaced));
    EXPECT_EQ(afterUndo.Text(), joined(text));
  }
}

TEST(EditorSearch, ReadOnlyFindsButDoesNotReplace) {
  TEditorModel m;
  marks::Set(m, "|ab ab");
  m.SetReadOnly(true);
  EXPECT_EQ(m.SearchReplace("ab", "X", soReplace), 1);
  EXPECT_EQ(marks::Marked(m), "^ab| ab");
}

}  // namespace
