// The JavaScript highlighter: tokens and line states over short inputs, the keyword table's
// figures, and the configured instance.
#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/languages/SynHighlighterJScript.h"

namespace {

using J = TSynJScriptSyn;

// It has no comparison operator, so the tests compare lists through Describe or check the fields
// one by one.
struct TTok {
  std::string text;
  int kind;
};

// Unlike the HTML table, where a row has one end state, this holds an end state per line, so a
// wrong state is reported at the line that caused it.
struct TLine {
  std::string text;
  std::vector<TTok> tokens;
  TLineState end;
};

// `start` is restored once, before the first line. The later lines run on from the state their
// predecessor left.
struct TCase {
  const char* name;
  TLineState start;
  std::vector<TLine> lines;
};

// Writes each token as its text in brackets followed by the number of its kind: {"x", 3} becomes
// "[x]3 ". The brackets keep blanks visible and show where one token stops and the next begins.
std::string Describe(const std::vector<TTok>& tokens) {
  std::string s;
  for (const TTok& t : tokens) s += "[" + t.text + "]" + std::to_string(t.kind) + " ";
  return s;
}

// Scans one line and collects its tokens, checking on the way that they join up without gaps. It
// neither resets nor restores the state, so the caller decides where the line starts, and calls in
// a row act like the lines of one text.
std::vector<TTok> ScanLine(TSynCustomHighlighter& h, const std::string& text) {
  std::vector<TTok> out;
  // Positions the highlighter on the first token, which is why the loop reads before it advances.
  // The pointer belongs to `text`, which lives until the function returns. A NUL inside the text
  // ends the line for the highlighter, whatever the string's own length.
  h.BeginLine(text.c_str(), 0);
  int expectedStart = 0;
  while (!h.IsLineEnd()) {
    EXPECT_EQ(h.CurrentTokenStart(), expectedStart);
    EXPECT_GT(h.CurrentTokenLength(), 0) << "token does not advance";
    // An empty token would leave the scan in the same place and the loop would never end. The
    // expectation above has already recorded the failure, so the rest of the line is given up.
    if (h.CurrentTokenLength() <= 0) break;
    out.push_back({h.CurrentTokenText(), h.CurrentTokenKind()});
    expectedStart += h.CurrentTokenLength();
    h.AdvanceToken();
  }
  return out;
}

// Some results follow from looking one character ahead. A dot belongs to a number unless another
// dot comes next: "7." is one token, but "1..2" is four. An x needs a hexadecimal digit behind it,
// so "0xg" splits into "0" and "xg". In strings a backslash takes the next character with it:
// three before a quote are one pair and an escaped quote, four are two pairs and the quote closes.
// The unknown state 0x7F becomes Normal when a comment closes, while 0xFF stays without one.
const std::vector<TCase> kCases = {
    {"empty line", J::Normal, {{"", {}, J::Normal}}},
    {"empty line in a comment", J::BlockComment, {{"", {}, J::BlockComment}}},
    {"reserved words are case-sensitive",
     J::Normal,
     {{"while While IF if",
       {{"while", J::Key},
        {" ", J::Space},
        {"While", J::Identifier},
        {" ", J::Space},
        {"IF", J::Identifier},
        {" ", J::Space},
        {"if", J::Key}},
       J::Normal}}},
    {"non-reserved words and events",
     J::Normal,
     {{"document.onLoad=Math.onload;NaN isNaN E",
       {{"document", J::NonReservedKey},
        {".", J::Symbol},
        {"onLoad", J::Event},
        {"=", J::Symbol},
        {"Math", J::NonReservedKey},
        {".", J::Symbol},
        {"onload", J::Identifier},
        {";", J::Symbol},
        {"NaN", J::Key},
        {" ", J::Space},
        {"isNaN", J::NonReservedKey},
        {" ", J::Space},
        {"E", J::NonReservedKey}},
       J::Normal}}},
    {"hash edges: the largest keyword hash, its case variant and a hash beyond the table",
     J::Normal,
     {{"POSITIVE_INFINITY positive_infinity zzzzzzzzzz",
       {{"POSITIVE_INFINITY", J::NonReservedKey},
        {" ", J::Space},
        {"positive_infinity", J::Identifier},
        {" ", J::Space},
        {"zzzzzzzzzz", J::Identifier}},
       J::Normal}}},
    {"words take digits and underscores, not high bytes",
     J::Normal,
     {{"_a1 atan2 x\xC0y",
       {{"_a1", J::Identifier},
        {" ", J::Space},
        {"atan2", J::NonReservedKey},
        {" ", J::Space},
        {"x", J::Identifier},
        {"\xC0", J::Unrecognized},
        {"y", J::Identifier}},
       J::Normal}}},
    {"unrecognized characters",
     J::Normal,
     {{"$foo#@^\\`\x7F",
       {{"$", J::Unrecognized},
        {"foo", J::Identifier},
        {"#", J::Unrecognized},
        {"@", J::Unrecognized},
        {"^", J::Unrecognized},
        {"\\", J::Unrecognized},
        {"`", J::Unrecognized},
        {"\x7F", J::Unrecognized}},
       J::Normal}}},
    {"white space runs, control characters included",
     J::Normal,
     {{" \t\x01\x1F x", {{" \t\x01\x1F ", J::Space}, {"x", J::Identifier}}, J::Normal}}},
    {"numbers: hexadecimal",
     J::Normal,
     {{"0x1F 0X1f 0x1g 0xg 10x5",
       {{"0x1F", J::Number},
        {" ", J::Space},
        {"0X1f", J::Number},
        {" ", J::Space},
        {"0x1", J::Number},
        {"g", J::Identifier},
        {" ", J::Space},
        {"0", J::Number},
        {"xg", J::Identifier},
        {" ", J::Space},
        {"10", J::Number},
        {"x5", J::Identifier}},
       J::Normal}}},
    {"numbers: dots and exponents",
     J::Normal,
     {{"12.5 1.2.3 1e5 1..2 7.",
       {{"12.5", J::Number},
        {" ", J::Space},
        {"1.2.3", J::Number},
        {" ", J::Space},
        {"1", J::Number},
        {"e5", J::Identifier},
        {" ", J::Space},
        {"1", J::Number},
        {".", J::Symbol},
        {".", J::Symbol},
        {"2", J::Number},
        {" ", J::Space},
        {"7.", J::Number}},
       J::Normal}}},
    {"numbers: hex letters before any x, and x after a hex digit",
     J::Normal,
     {{"1ab 0x 0x1x2",
       {{"1", J::Number},
        {"ab", J::Identifier},
        {" ", J::Space},
        {"0", J::Number},
        {"x", J::Identifier},
        {" ", J::Space},
        {"0x1", J::Number},
        {"x2", J::Identifier}},
       J::Normal}}},
    {"strings: escaped quote and the other quote",
     J::Normal,
     {{"'it\\'s' \"a'b\"",
       {{"'it\\'s'", J::String}, {" ", J::Space}, {"\"a'b\"", J::String}},
       J::Normal}}},
    {"escaped backslash closes",
     J::Normal,
     {{"'C:\\\\' + 'a\\\\'",
       {{"'C:\\\\'", J::String},
        {" ", J::Space},
        {"+", J::Symbol},
        {" ", J::Space},
        {"'a\\\\'", J::String}},
       J::Normal}}},
    {"escape pairs: three backslashes keep the quote, four do not",
     J::Normal,
     {{"\"\\\\\\\"x\" \"\\\\\\\\\"y",
       {{"\"\\\\\\\"x\"", J::String},
        {" ", J::Space},
        {"\"\\\\\\\\\"", J::String},
        {"y", J::Identifier}},
       J::Normal}}},
    {"a backslash at the line's end stays in the string",
     J::Normal,
     {{"x='ab\\", {{"x", J::Identifier}, {"=", J::Symbol}, {"'ab\\", J::String}}, J::Normal}}},
    {"empty and tripled quotes",
     J::Normal,
     {{"'' '''x' \"\"\"",
       {{"''", J::String},
        {" ", J::Space},
        {"'''x'", J::String},
        {" ", J::Space},
        {"\"\"\"", J::String}},
       J::Normal}}},
    {"an unclosed string ends with its line",
     J::Normal,
     {{"x = 'abc",
       {{"x", J::Identifier},
        {" ", J::Space},
        {"=", J::Symbol},
        {" ", J::Space},
        {"'abc", J::String}},
       J::Normal},
      {"y", {{"y", J::Identifier}}, J::Normal}}},
    {"comments on one line",
     J::Normal,
     {{"/* a */ b // c */",
       {{"/* a */", J::Comment},
        {" ", J::Space},
        {"b", J::Identifier},
        {" ", J::Space},
        {"// c */", J::Comment}},
       J::Normal}}},
    {"/*/ opens a comment that the next line closes",
     J::Normal,
     {{"/*/", {{"/*/", J::Comment}}, J::BlockComment},
      {"*/x", {{"*/", J::Comment}, {"x", J::Identifier}}, J::Normal}}},
    {"a comment over three lines",
     J::Normal,
     {{"a /* b", {{"a", J::Identifier}, {" ", J::Space}, {"/* b", J::Comment}}, J::BlockComment},
      {" middle ", {{" middle ", J::Comment}}, J::BlockComment},
      {"end */ if", {{"end */", J::Comment}, {" ", J::Space}, {"if", J::Key}}, J::Normal}}},
    {"no regular expressions",
     J::Normal,
     {{"/ab+c/ /=",
       {{"/", J::Symbol},
        {"ab", J::Identifier},
        {"+", J::Symbol},
        {"c", J::Identifier},
        {"/", J::Symbol},
        {" ", J::Space},
        {"/=", J::Symbol}},
       J::Normal}}},
    {"operators take their longest form",
     J::Normal,
     {{"&&&=&%=%*=*+++=+---=->-|||=|",
       {{"&&", J::Symbol},
        {"&=", J::Symbol},
        {"&", J::Symbol},
        {"%=", J::Symbol},
        {"%", J::Symbol},
        {"*=", J::Symbol},
        {"*", J::Symbol},
        {"++", J::Symbol},
        {"+=", J::Symbol},
        {"+", J::Symbol},
        {"--", J::Symbol},
        {"-=", J::Symbol},
        {"->", J::Symbol},
        {"-", J::Symbol},
        {"||", J::Symbol},
        {"|=", J::Symbol},
        {"|", J::Symbol}},
       J::Normal}}},
    {"dots and split comparisons",
     J::Normal,
     {{"a...b a..b ==!=",
       {{"a", J::Identifier},
        {"...", J::Symbol},
        {"b", J::Identifier},
        {" ", J::Space},
        {"a", J::Identifier},
        {".", J::Symbol},
        {".", J::Symbol},
        {"b", J::Identifier},
        {" ", J::Space},
        {"=", J::Symbol},
        {"=", J::Symbol},
        {"!", J::Symbol},
        {"=", J::Symbol}},
       J::Normal}}},
    {"a NUL ends the line",
     J::Normal,
     {{std::string("ab\0/*", 5), {{"ab", J::Identifier}}, J::Normal}}},
    {"an unknown state scans as Normal and is kept",
     0x7F,
     {{"a /* b */", {{"a", J::Identifier}, {" ", J::Space}, {"/* b */", J::Comment}}, J::Normal}}},
    {"an unknown state without a comment stays", 0xFF, {{"x", {{"x", J::Identifier}}, 0xFF}}},
    {"only the low byte of a restored state counts",
     0x12345601,
     {{"x */y", {{"x */", J::Comment}, {"y", J::Identifier}}, J::Normal}}},
};

TEST(JScriptTest, Cases) {
  TSynJScriptSyn h;
  for (const TCase& c : kCases) {
    // Done once per case and not per line, so that a comment opened on one line reaches the next.
    // It also overrides what the previous case left in the shared highlighter.
    h.RestoreLineState(c.start);
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const TLine& line = c.lines[i];
      const std::vector<TTok> got = ScanLine(h, line.text);
      EXPECT_EQ(Describe(got), Describe(line.tokens)) << c.name << ", line " << i;
      // Checked after each line, since scanning the next one replaces the state.
      EXPECT_EQ(h.SaveLineState(), line.end) << c.name << ", line " << i;
    }
  }
}

// Every byte alone on a line, by the rule its first-character entry gives.
TEST(JScriptTest, EveryByteHasItsRule) {
  TSynJScriptSyn h;
  std::map<std::string, int> expected;
  // Starts at 1 because a NUL would end the line and give no token. The counter is an int, so it
  // can reach 256 and end the loop, and it is never negative, as isalpha and isdigit require.
  for (int c = 1; c < 256; ++c) {
    const std::string text(1, static_cast<char>(c));
    // What none of the branches below claims keeps this kind: characters such as "$" and "#", and
    // the bytes from 128 up, which are not letters in the default "C" locale.
    int kind = J::Unrecognized;
    // Goes first and covers the control characters as well as the blank, since the highlighter
    // treats all bytes up to 32 as white space.
    if (c <= 32)
      kind = J::Space;
    else if (std::isalpha(c) || c == '_')
      kind = -1;  // a word: its kind is the lookup's
    else if (std::isdigit(c))
      kind = J::Number;
    else if (c == '\'' || c == '"')
      kind = J::String;
    else if (std::string_view("!(),:;<=>?[]{}~&%*+-./|").find(static_cast<char>(c)) !=
             std::string_view::npos)
      kind = J::Symbol;
    // No reset is needed between bytes: opening a comment takes two characters, and a lone quote
    // starts a string that ends with its line, so each scan leaves the state Normal.
    const std::vector<TTok> got = ScanLine(h, text);
    // An ASSERT, since got[0] is read next.
    ASSERT_EQ(got.size(), 1u) << "byte " << c;
    EXPECT_EQ(got[0].text, text) << "byte " << c;
    // Words are left out because even one letter may be a keyword: "E" is in the table as a
    // non-reserved word, while "x" is a plain name.
    if (kind >= 0) {
      EXPECT_EQ(got[0].kind, kind) << "byte " << c;
    }
  }
  // A carriage return with a line feed behind it is one token of two characters. Two line feeds
  // are two tokens, so the first is a single one.
  EXPECT_EQ(ScanLine(h, "\r\nx").front().text, "\r\n");
  EXPECT_EQ(ScanLine(h, "\n\nx").front().text, "\n");
}

// Fixes the shape of the keyword table and then checks each entry against the scanner. The totals
// have to be changed together with the keyword list.
TEST(JScriptTest, KeywordTableFigures) {
  TSynJScriptSyn h;
  const TSynKeywordTable& table = h.Keywords();
  // The buckets run from 0 to 252 and the largest keyword hash is exactly 252, so the last bucket
  // is in use. A longer keyword with a higher sum would need more buckets.
  EXPECT_EQ(table.BucketCount(), 253);
  EXPECT_EQ(table.KeywordCount(), 399);
  EXPECT_EQ(table.NonEmptyBucketCount(), 137);
  EXPECT_EQ(table.LargestBucketSize(), 9);
  EXPECT_EQ(table.LargestHash(), 252);
  // A letter counts by its place in the alphabet, and E is the fifth.
  EXPECT_EQ(table.Hash("E"), 5);
  // "POSITIVE" sums to 115, the underscore adds 31 and "INFINITY" 106, together 252.
  EXPECT_EQ(table.Hash("POSITIVE_INFINITY"), 252);
  // The hash ignores case but the language does not. "While" lands in the bucket of "while" and is
  // turned down there by the comparison of the text.
  EXPECT_EQ(table.Hash("a"), table.Hash("A"));
  EXPECT_EQ(table.Hash("_"), 31);
  // Digits add nothing, so both sum to 12 + 14 = 26 and share a bucket. In the HTML tag hash the
  // digit of "H1" does count.
  EXPECT_EQ(table.Hash("LN10"), table.Hash("LN"));

  std::map<int, int> perKind;
  for (int b = 0; b < table.BucketCount(); ++b)
    for (const auto& entry : table.Bucket(b)) {
      // The map creates a missing count as 0, so kinds need not be entered beforehand.
      ++perKind[entry.kind];
      // Compares the entry's place with a freshly computed hash; an entry in the wrong bucket
      // would not be found when its word is scanned.
      EXPECT_EQ(table.Hash(entry.keyword), b) << entry.keyword;
      // Scanned as a word, each keyword gives its own kind.
      const std::vector<TTok> got = ScanLine(h, entry.keyword);
      // More than one token would mean that the keyword contains a character that ends a word, so
      // that it could never match as a whole.
      ASSERT_EQ(got.size(), 1u) << entry.keyword;
      EXPECT_EQ(got[0].kind, entry.kind) << entry.keyword;
    }
  // The three counts, 63 + 20 + 316, make up the 399 keywords above, so the table holds no entry
  // of a fourth kind.
  EXPECT_EQ(perKind[J::Key], 63);
  EXPECT_EQ(perKind[J::Event], 20);
  EXPECT_EQ(perKind[J::NonReservedKey], 316);
}

TEST(JScriptTest, StylesAndFixedValues) {
  TSynJScriptSyn h;
  struct TStyleRow {
    TSynHighlighterAttributes* style;
    const char* name;
    TFontStyles font;
  };
  // The class itself sets fonts only, italic for comments and bold for reserved words. The loop
  // below expects clNone for both colours of all nine.
  const std::vector<TStyleRow> styles = {
      {h.CommentAttri(), "Comment", fsItalic},
      {h.IdentifierAttri(), "Identifier", 0},
      {h.KeyAttri(), "Reserved word", fsBold},
      {h.NonReservedKeyAttri(), "Non-reserved keyword", 0},
      {h.EventAttri(), "Event", 0},
      {h.NumberAttri(), "Number", 0},
      {h.SpaceAttri(), "Space", 0},
      {h.StringAttri(), "String", 0},
      {h.SymbolAttri(), "Symbol", 0},
  };
  EXPECT_EQ(h.StyleCount(), 9);
  for (const TStyleRow& row : styles) {
    EXPECT_EQ(row.style->Name(), row.name);
    EXPECT_EQ(row.style->Style(), row.font) << row.name;
    // In a new instance the current font and the default agree. StyleStored in the last test
    // reports a difference once the program has changed the font.
    EXPECT_EQ(row.style->DefaultStyle(), row.font) << row.name;
    EXPECT_EQ(row.style->Foreground(), clNone) << row.name;
    EXPECT_EQ(row.style->Background(), clNone) << row.name;
  }
  // Listed by role number: 0 is the comment and 5 the symbol. The three styles missing here,
  // numbers, events and non-reserved words, cannot be reached by role.
  const std::vector<TSynHighlighterAttributes*> roles = {h.CommentAttri(), h.IdentifierAttri(),
                                                         h.KeyAttri(),     h.StringAttri(),
                                                         h.SpaceAttri(),   h.SymbolAttri()};
  for (int role = 0; role < 6; ++role)
    EXPECT_EQ(h.StyleForRole(role), roles[static_cast<size_t>(role)]) << role;
  // Numbers just outside 0 to 5 give null, so callers have to expect a null style.
  EXPECT_EQ(h.StyleForRole(-1), nullptr);
  EXPECT_EQ(h.StyleForRole(6), nullptr);

  // Kinds without a style.
  h.ResetLineState();
  // "$" is Unrecognized in this syntax, a kind with no style of its own.
  h.BeginLine("$", 0);
  EXPECT_EQ(h.CurrentTokenStyle(), nullptr);
  h.AdvanceToken();
  EXPECT_TRUE(h.IsLineEnd());
  EXPECT_EQ(h.CurrentTokenStyle(), nullptr);
  h.BeginLine("onClick", 0);
  // "onClick" is an Event under the rules a new instance starts with. The modern syntax reads the
  // same word as a plain name.
  EXPECT_EQ(h.CurrentTokenStyle(), h.EventAttri());
  h.BeginLine("alert", 0);
  EXPECT_EQ(h.CurrentTokenStyle(), h.NonReservedKeyAttri());

  EXPECT_EQ(h.LanguageName(), "Javascript");
  EXPECT_EQ(h.DefaultFilter(), "Javascript Files (*.js)|*.js");
  const TSynCharSet words = h.WordCharacters();
  // The terms are the digits, A to Z, the underscore, a to z, and the ranges 192 to 214, 216 to
  // 246 and 248 to 255, 125 characters in all. The set is wider than what the scanner joins into a
  // word: byte 192 is in it, yet scans as Unrecognized in the case table.
  EXPECT_EQ(words.count(), 10u + 26u + 1u + 26u + 23u + 31u + 8u);
  // Mostly the ends of the ranges, where a bound that is off by one would show; the next line
  // tests neighbours that must stay outside, among them the gaps at 215 and 247.
  for (int c : std::initializer_list<int>{'0', 'Z', '_', 'z', 192, 214, 216, 246, 248, 255})
    EXPECT_TRUE(words[c]) << c;
  for (int c : std::initializer_list<int>{'$', '-', 191, 215, 247}) EXPECT_FALSE(words[c]) << c;

  // Puts the highlighter into a comment first, so that the reset has a state to change.
  h.RestoreLineState(J::BlockComment);
  h.ResetLineState();
  EXPECT_EQ(h.SaveLineState(), J::Normal);
}

TEST(JScriptTest, ConfiguredInstance) {
  THighlighters all;
  // The member has a more general type, so the cast also checks the class. With null the ASSERT
  // ends the test before `js` is used.
  auto* js = dynamic_cast<TSynJScriptSyn*>(all.SynJavaScript);
  ASSERT_NE(js, nullptr);
  EXPECT_EQ(all.Find("SynJavaScript"), js);
  EXPECT_EQ(js->DefaultFilter(), "JavaScript (*.js)|*.js;*.mjs;*.cjs");
  // Foreground and font are what the rows vary or override; the background is expected to be
  // clNone for all of them and needs no column.
  struct TRow {
    TSynHighlighterAttributes* style;
    TColor foreground;
    TFontStyles font;
  };
  // All fonts are 0, so the program takes away the italic of comments and the bold of reserved
  // words. Reserved words have no colour either and look like ordinary text.
  const std::vector<TRow> rows = {
      {js->CommentAttri(), clFuchsia, 0},
      {js->IdentifierAttri(), RGB(0, 96, 0), 0},
      {js->KeyAttri(), clNone, 0},
      {js->NumberAttri(), clRed, 0},
      {js->StringAttri(), clRed, 0},
      {js->SymbolAttri(), clNavy, 0},
      {js->NonReservedKeyAttri(), clNone, 0},
      {js->EventAttri(), clNone, 0},
      {js->SpaceAttri(), clNone, 0},
  };
  for (const TRow& row : rows) {
    EXPECT_EQ(row.style->Foreground(), row.foreground) << row.style->Name();
    EXPECT_EQ(row.style->Background(), clNone) << row.style->Name();
    EXPECT_EQ(row.style->Style(), row.font) << row.style->Name();
  }
  // The program's settings are changes from the class defaults.
  EXPECT_TRUE(js->CommentAttri()->StyleStored());
  // The font is 0 where the class default is bold, so clearing a font counts as a change just as
  // setting one does.
  EXPECT_TRUE(js->KeyAttri()->StyleStored());
  // The extension is matched without regard to case: "lib.JS" is found although the filter names
  // "*.js".
  EXPECT_EQ(all.ForPath("/x/lib.JS", nullptr), js);
}

}  // namespace
