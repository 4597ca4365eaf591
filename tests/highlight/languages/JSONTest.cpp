// The JSON highlighter: keys and values, the numbers JSON and JSON5 allow, errors, comments
// and carried strings over lines, the styles and the configured instance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/languages/SynHighlighterJSON.h"
#include "tests/support/TokenCases.h"

namespace {

using K = TSynJSONSyn;

// Each case gives a name, a start state and its lines with their tokens and end states. The lines
// of a case belong together: the block comment and the backslash strings check that the state one
// line ends in is the one the next continues from.
TEST(JSON, Lines) {
  const std::vector<TCase> cases = {
      {"empty line", K::Normal, {{"", {}, K::Normal}}},
      {"a key is a string a colon follows on its line, blanks or not",
       K::Normal,
       {{"{\"a\" : \"b\", \"c\":\"d\", \"e\"}",
         {{"{", K::Symbol},
          {"\"a\"", K::Key},
          {":", K::Symbol},
          {"\"b\"", K::String},
          {",", K::Symbol},
          {"\"c\"", K::Key},
          {":", K::Symbol},
          {"\"d\"", K::String},
          {",", K::Symbol},
          {"\"e\"", K::String},
          {"}", K::Symbol}},
         K::Normal}}},
      {"an escaped quote does not end a key",
       K::Normal,
       {{"\"a\\\":b\": 1",
         {{"\"a\\\":b\"", K::Key}, {":", K::Symbol}, {"1", K::Number}},
         K::Normal}}},
      {"numbers of JSON and JSON5, and what is neither",
       K::Normal,
       {{"0 -0.5e+3 0x1F +1 .5 5. Infinity -NaN 01 1e 1.2.3 - 0x .",
         {{"0", K::Number},
          {"-0.5e+3", K::Number},
          {"0x1F", K::Number},
          {"+1", K::Number},
          {".5", K::Number},
          {"5.", K::Number},
          {"Infinity", K::Number},
          {"-NaN", K::Number},
          {"01", K::Error},
          {"1e", K::Error},
          {"1.2.3", K::Error},
          {"-", K::Error},
          {"0x", K::Error},
          {".", K::Error}},
         K::Normal}}},
      {"reserved words are case-sensitive; other words are errors unless they name a member",
       K::Normal,
       {{"true False null name: nil",
         {{"true", K::Reserved},
          {"False", K::Error},
          {"null", K::Reserved},
          {"name", K::Key},
          {":", K::Symbol},
          {"nil", K::Error}},
         K::Normal}}},
      {"bad escapes, unclosed strings and stray bytes are errors",
       K::Normal,
       {{"[\"\\q\", \"\\u00e9\", @# \"open",
         {{"[", K::Symbol},
          {"\"\\q\"", K::Error},
          {",", K::Symbol},
          {"\"\\u00e9\"", K::String},
          {",", K::Symbol},
          {"@#", K::Error},
          {"\"open", K::Error}},
         K::Normal}}},
      {"comments: to the line's end, and blocks over lines; a lone slash is an error",
       K::Normal,
       {{"1 // c /* x", {{"1", K::Number}, {"// c /* x", K::Comment}}, K::Normal},
        {"2 /* a", {{"2", K::Number}, {"/* a", K::Comment}}, K::BlockComment},
        {"", {}, K::BlockComment},
        {"*/ / 3", {{"*/", K::Comment}, {"/", K::Error}, {"3", K::Number}}, K::Normal}}},
      {"a backslash carries a string over the line's end, as a key or a value",
       K::Normal,
       {{"'k\\", {{"'k\\", K::String}}, K::SingleString},
        {"ey': \"v\\",
         {{"ey'", K::String}, {":", K::Symbol}, {"\"v\\", K::String}},
         K::DoubleString},
        {"al\"", {{"al\"", K::String}}, K::Normal}}},
      {"an escaped quote at the end leaves the string unclosed: an error",
       K::Normal,
       {{"\"k\\\": 1", {{"\"k\\\": 1", K::Error}}, K::Normal}}},
  };
  TSynJSONSyn h;
  // Space tokens are left out of the comparison, so the tables above list none even where the
  // lines contain blanks.
  RunCasesSkipping(h, cases, K::Space);
}

TEST(JSON, RestoredStates) {
  TSynJSONSyn h;
  // A carried key keeps its kind on the next line.
  h.RestoreLineState(K::DoubleString | K::KeyBit);
  // DoubleString says that the line starts inside a double-quoted string, and KeyBit that this
  // string is a key. Without the bit the rest would be a String, as in the last line of the
  // backslash case above. Only the first token is compared.
  EXPECT_EQ(ScanLine(h, "b\": 1")[0], TTok("b\"", K::Key));
  // Values it never made read as Normal.
  h.RestoreLineState(99);
  // Saved right after the restore with no line scanned between, so the check shows that the
  // restore itself replaces the value. The HTML highlighter differs here: it keeps values it has
  // no rule for.
  EXPECT_EQ(h.SaveLineState(), static_cast<TLineState>(K::Normal));
}

TEST(JSON, StylesAndInstance) {
  TSynJSONSyn h;
  // The roles go by position: comment, identifier, keyword, string, space, symbol. Member names
  // fill the identifier's place and reserved words the keyword's, so swapping the two would show
  // in whatever asks for styles by role.
  ExpectRoles(h, {h.CommentAttri(), h.KeyAttri(), h.ReservedAttri(), h.StringAttri(),
                  h.SpaceAttri(), h.SymbolAttri()});
  EXPECT_EQ(h.StyleCount(), 8);
  EXPECT_TRUE(IsPlaceable("TSynJSONSyn"));
  THighlighters all;
  // The ASSERT stops the test on a missing instance or one of another class; otherwise the next
  // check could pass with two null pointers.
  ASSERT_NE(dynamic_cast<TSynJSONSyn*>(all.SynJSON), nullptr);
  EXPECT_EQ(all.Find("SynJSON"), all.SynJSON);
}

}  // namespace
