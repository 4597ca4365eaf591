// The VBScript highlighter: tokens over short inputs (no state passes between lines), the
// keyword table's figures, and the configured instance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/languages/SynHighlighterVBScript.h"
#include "tests/support/TokenCases.h"

namespace {

using V = TSynVBScriptSyn;

// The language keeps no line state, so a case is its lines and their tokens alone.
struct TStatelessCase {
  // Printed with the line's index when a check fails, so it has to tell the cases apart.
  const char* name;
  std::vector<std::string> lines;  // scanned one after the other
  // One list for each entry of lines, in the same order. An empty list stands for a line without
  // tokens, not for a line left unchecked.
  std::vector<std::vector<TTok>> tokens;
};

// White space is listed here, as every token is compared. A string closes at the next quote, so
// "a""b" gives "a" and then "b". The lines with a NUL are built with an explicit length, since a
// plain literal would stop at the NUL and the bytes after it would never reach the test. The white
// space line is split before its last a because that letter is a hex digit and would otherwise
// join the escape \x1F.
const std::vector<TStatelessCase> kCases = {
    {"empty line", {""}, {{}}},
    {"keywords ignore case; a joined word is one keyword, an underscore makes none",
     {"END IF EndIf End_If dim Dim DIM Dim2"},
     {{{"END", V::Key},
       {" ", V::Space},
       {"IF", V::Key},
       {" ", V::Space},
       {"EndIf", V::Key},
       {" ", V::Space},
       {"End_If", V::Identifier},
       {" ", V::Space},
       {"dim", V::Key},
       {" ", V::Space},
       {"Dim", V::Key},
       {" ", V::Space},
       {"DIM", V::Key},
       {" ", V::Space},
       {"Dim2", V::Identifier}}}},
    {"the hash edges and a three-word bucket",
     {"property PROPERTY propertyx If fI Is Call Case Cas _"},
     {{{"property", V::Key},
       {" ", V::Space},
       {"PROPERTY", V::Key},
       {" ", V::Space},
       {"propertyx", V::Identifier},
       {" ", V::Space},
       {"If", V::Key},
       {" ", V::Space},
       {"fI", V::Identifier},
       {" ", V::Space},
       {"Is", V::Key},
       {" ", V::Space},
       {"Call", V::Key},
       {" ", V::Space},
       {"Case", V::Key},
       {" ", V::Space},
       {"Cas", V::Identifier},
       {" ", V::Space},
       {"_", V::Identifier}}}},
    {"a comment runs to the end of the line",
     {"x = 1 ' note 'again\"", "y"},
     {{{"x", V::Identifier},
       {" ", V::Space},
       {"=", V::Symbol},
       {" ", V::Space},
       {"1", V::Number},
       {" ", V::Space},
       {"' note 'again\"", V::Comment}},
      {{"y", V::Identifier}}}},
    {"Rem is a reserved word, not a comment",
     {"Rem note"},
     {{{"Rem", V::Key}, {" ", V::Space}, {"note", V::Identifier}}}},
    {"strings: empty, three quotes, a doubled quote makes two tokens",
     {"\"\" \"\"\"a\" \"a\"\"b\""},
     {{{"\"\"", V::String},
       {" ", V::Space},
       {"\"\"\"a\"", V::String},
       {" ", V::Space},
       {"\"a\"", V::String},
       {"\"b\"", V::String}}}},
    {"an unclosed string ends with its line and leaves nothing open",
     {"s = \"abc", "\"", "t"},
     {{{"s", V::Identifier},
       {" ", V::Space},
       {"=", V::Symbol},
       {" ", V::Space},
       {"\"abc", V::String}},
      {{"\"", V::String}},
      {{"t", V::Identifier}}}},
    {"a backslash escapes nothing",
     {"\"C:\\\" & \"a\\\"b\""},
     {{{"\"C:\\\"", V::String},
       {" ", V::Space},
       {"&", V::Symbol},
       {" ", V::Space},
       {"\"a\\\"", V::String},
       {"b", V::Identifier},
       {"\"", V::String}}}},
    {"date literals",
     {"#1/1/2000# + 1", "## #1/1", "#"},
     {{{"#1/1/2000#", V::String},
       {" ", V::Space},
       {"+", V::Symbol},
       {" ", V::Space},
       {"1", V::Number}},
      {{"##", V::String}, {" ", V::Space}, {"#1/1", V::String}},
      {{"#", V::String}}}},
    {"numbers take digits, dots and E; no signs, no hex prefix",
     {"3.14 1E5 1.2.3 1E-5 &H1F 2e 7a"},
     {{{"3.14", V::Number},
       {" ", V::Space},
       {"1E5", V::Number},
       {" ", V::Space},
       {"1.2.3", V::Number},
       {" ", V::Space},
       {"1E", V::Number},
       {"-", V::Symbol},
       {"5", V::Number},
       {" ", V::Space},
       {"&", V::Symbol},
       {"H1F", V::Identifier},
       {" ", V::Space},
       {"2e", V::Number},
       {" ", V::Space},
       {"7", V::Number},
       {"a", V::Identifier}}}},
    {"comparison operators",
     {"a <> b => <= >= <<><"},
     {{{"a", V::Identifier},
       {" ", V::Space},
       {"<>", V::Symbol},
       {" ", V::Space},
       {"b", V::Identifier},
       {" ", V::Space},
       {"=", V::Symbol},
       {">", V::Symbol},
       {" ", V::Space},
       {"<=", V::Symbol},
       {" ", V::Space},
       {">=", V::Symbol},
       {" ", V::Space},
       {"<", V::Symbol},
       {"<>", V::Symbol},
       {"<", V::Symbol}}}},
    {"one-character symbols",
     {"&()*+,-./:;=^{}"},
     {{{"&", V::Symbol},
       {"(", V::Symbol},
       {")", V::Symbol},
       {"*", V::Symbol},
       {"+", V::Symbol},
       {",", V::Symbol},
       {"-", V::Symbol},
       {".", V::Symbol},
       {"/", V::Symbol},
       {":", V::Symbol},
       {";", V::Symbol},
       {"=", V::Symbol},
       {"^", V::Symbol},
       {"{", V::Symbol},
       {"}", V::Symbol}}}},
    {"unclaimed bytes are one-byte identifiers",
     {"$!%?@[]\\`|~\x7F\xE9\xFF"},
     {{{"$", V::Identifier},
       {"!", V::Identifier},
       {"%", V::Identifier},
       {"?", V::Identifier},
       {"@", V::Identifier},
       {"[", V::Identifier},
       {"]", V::Identifier},
       {"\\", V::Identifier},
       {"`", V::Identifier},
       {"|", V::Identifier},
       {"~", V::Identifier},
       {"\x7F", V::Identifier},
       {"\xE9", V::Identifier},
       {"\xFF", V::Identifier}}}},
    {"white space runs, control characters included",
     {" \t \x01\x0B\x0C\x1F"
      "a"},
     {{{" \t \x01\x0B\x0C\x1F", V::Space}, {"a", V::Identifier}}}},
    {"a NUL ends the line",
     {std::string("a\0\"b", 4), std::string("' c\0d", 5)},
     {{{"a", V::Identifier}}, {{"' c", V::Comment}}}},
    {"line-break bytes have rules of their own",
     {"a\r\nb\rc\n", "' x\ry", "\"ab\nc", "#1\r\n"},
     {{{"a", V::Identifier},
       {"\r\n", V::Space},
       {"b", V::Identifier},
       {"\r", V::Space},
       {"c", V::Identifier},
       {"\n", V::Space}},
      {{"' x", V::Comment}, {"\r", V::Space}, {"y", V::Identifier}},
      {{"\"ab\n", V::String}, {"c", V::Identifier}},
      {{"#1\r", V::String}, {"\n", V::Space}}}},
};

// One highlighter scans all the cases, so the test also shows that nothing from an earlier case
// leaks into a later one.
TEST(VBScriptTest, Cases) {
  TSynVBScriptSyn h;
  for (const TStatelessCase& c : kCases) {
    // Ends the test when a case is malformed; the loop below indexes tokens by the line number and
    // would read past its end if a list were left out.
    ASSERT_EQ(c.lines.size(), c.tokens.size()) << c.name;
    h.ResetLineState();
    for (size_t i = 0; i < c.lines.size(); ++i) {
      // Both sides go through Describe, so the scan and the expectation are compared, and printed
      // on failure, in the same form.
      EXPECT_EQ(Describe(ScanLine(h, c.lines[i])), Describe(c.tokens[i]))
          << c.name << ", line " << i;
      // The state must be 0 even after a line such as s = "abc, whose string never closes; the
      // following line then starts as ordinary code.
      EXPECT_EQ(h.SaveLineState(), 0u) << c.name << ", line " << i;
    }
  }
}

// Whatever state a caller restores, the line scans the same and the state stays 0.
TEST(VBScriptTest, NoLineState) {
  TSynVBScriptSyn h;
  // The values run from the normal 0 through a low bit and a full byte to all 32 bits set, so a
  // state that was kept in part would show up in one of them.
  for (TLineState state : {0u, 1u, 0xFFu, 0x12345u, 0xFFFFFFFFu}) {
    h.RestoreLineState(state);
    // Read back before any scan: the restored value must be dropped at once, not just overwritten
    // by the next line.
    EXPECT_EQ(h.SaveLineState(), 0u) << state;
    // The line ends inside an open string, which is where a scanner with line state would have
    // something to carry over.
    EXPECT_EQ(Describe(ScanLine(h, "x\"")), Describe({{"x", V::Identifier}, {"\"", V::String}}))
        << state;
    EXPECT_EQ(h.SaveLineState(), 0u) << state;
  }
}

// The letter hashes agree with adding up places in the alphabet, regardless of case. By that sum
// Is (9 + 19), Call (3 + 1 + 12 + 12) and Case (3 + 1 + 19 + 5) all give 28 and fill one bucket.
// fI has the same sum as If, so only comparing the word itself keeps it from being a keyword.
TEST(VBScriptTest, KeywordTableFigures) {
  TSynVBScriptSyn h;
  const TSynKeywordTable& table = h.Keywords();
  // Hashes run from 0 to 133, which takes 134 buckets. A new keyword with a larger hash would
  // change this figure and LargestHash together.
  EXPECT_EQ(table.BucketCount(), 134);
  EXPECT_EQ(table.KeywordCount(), 84);
  // 84 keywords share 58 buckets, so 134 - 58 = 76 stay empty.
  EXPECT_EQ(table.NonEmptyBucketCount(), 58);
  EXPECT_EQ(table.LargestBucketSize(), 3);
  EXPECT_EQ(table.LargestHash(), 133);
  // i + f = 9 + 6 = 15.
  EXPECT_EQ(table.Hash("If"), 15);
  // 16 + 18 + 15 + 16 + 5 + 18 + 20 + 25 = 133, the largest hash. One more letter, as in
  // propertyx, gives a sum beyond the last bucket, and the word must still scan as an identifier.
  EXPECT_EQ(table.Hash("property"), 133);
  // Not a keyword: it pins the share that the underscore and the digits have in a hash.
  EXPECT_EQ(table.Hash("_09"), 31);
  ExpectEveryKeywordScansAs(h, table, V::Key);
}

TEST(VBScriptTest, StylesAndFixedValues) {
  TSynVBScriptSyn h;
  // In the order of the style list, which sorts by display name.
  const std::vector<TStyleRow> styles = {
      {h.CommentAttri(), "Comment", fsItalic},
      {h.IdentifierAttri(), "Identifier", 0},
      {h.NumberAttri(), "Number", 0},
      {h.KeyAttri(), "Reserved word", fsBold},
      {h.SpaceAttri(), "Space", 0},
      {h.StringAttri(), "String", 0},
      {h.SymbolAttri(), "Symbol", 0},
  };
  // Stops here on a wrong count, before the rows are compared one by one.
  ASSERT_EQ(h.StyleCount(), 7);
  ExpectStyleList(h, styles);
  ExpectClassStyles(styles);
  ExpectRoles(h, {h.CommentAttri(), h.IdentifierAttri(), h.KeyAttri(), h.StringAttri(),
                  h.SpaceAttri(), h.SymbolAttri()});

  // The date literal is a single token and takes the string style, as there is none for dates.
  h.BeginLine("#1#", 0);
  EXPECT_EQ(h.CurrentTokenStyle(), h.StringAttri());
  h.AdvanceToken();
  EXPECT_TRUE(h.IsLineEnd());
  // There is no style at the end of the line, so a caller must expect null here.
  EXPECT_EQ(h.CurrentTokenStyle(), nullptr);
  h.AdvanceToken();  // the end of the line stays put
  EXPECT_TRUE(h.IsLineEnd());
  // The offset of the line's end, equal to the length of "#1#"; the extra advance has not moved
  // it.
  EXPECT_EQ(h.CurrentTokenStart(), 3);

  EXPECT_EQ(h.LanguageName(), "MS VBScript");
  EXPECT_EQ(h.DefaultFilter(), "VBScript Files (*.vbs)|*.vbs");
  // Digits, capitals, underscore, small letters, then the ranges 192-214, 216-246 and 248-255,
  // together 125. The gaps 215 and 247 are the multiplication and division signs in Latin-1, so
  // they are listed among the characters that must be absent.
  ExpectWordCharacters(h.WordCharacters(), 10u + 26u + 1u + 26u + 23u + 31u + 8u,
                       {'0', '9', 'A', 'Z', '_', 'a', 'z', 192, 214, 216, 246, 248, 255},
                       {'$', '#', '&', 191, 215, 247});
}

TEST(VBScriptTest, ConfiguredInstance) {
  THighlighters all;
  auto* vbs = dynamic_cast<TSynVBScriptSyn*>(all.SynVBScript);
  ASSERT_NE(vbs, nullptr);
  EXPECT_EQ(all.Find("SynVBScript"), vbs);
  // The configured filter text replaces the class's own, which begins with "VBScript Files".
  EXPECT_EQ(vbs->DefaultFilter(), "VBScript (*.vbs)|*.vbs");
  ExpectConfiguredStyles({
      {vbs->CommentAttri(), clOlive, 0},
      {vbs->IdentifierAttri(), clNavy, 0},
      {vbs->KeyAttri(), clMaroon, 0},
      {vbs->NumberAttri(), clNone, 0},
      {vbs->SpaceAttri(), clNone, 0},
      {vbs->StringAttri(), clNone, 0},
      {vbs->SymbolAttri(), clGreen, 0},
  });
  // The keyword style is bold in the class and 0 in this instance, and such a changed value has to
  // report itself as stored.
  EXPECT_TRUE(vbs->KeyAttri()->StyleStored());
  EXPECT_TRUE(vbs->SymbolAttri()->ForegroundStored());
  // The extension is matched without regard to case.
  EXPECT_EQ(all.ForPath("setup.VBS", nullptr), vbs);
}

}  // namespace
