// The style-sheet highlighter: tokens and line states over short inputs, the keyword
// table's figures, and the configured instance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/languages/SynHighlighterCss.h"
#include "tests/support/TokenCases.h"

namespace {

using C = TSynCssSyn;

const std::vector<TCase> kCases = {
    {"empty line", C::Normal, {{"", {}, C::Normal}}},
    {"an empty line keeps an open comment", C::BlockComment, {{"", {}, C::BlockComment}}},
    {"a hyphen splits a property name into keyword parts",
     C::Normal,
     {{"font-family: 'Arial';",
       {{"font", C::Key},
        {"-", C::Unrecognized},
        {"family", C::Key},
        {":", C::Unrecognized},
        {" ", C::Space},
        {"'Arial'", C::String},
        {";", C::Unrecognized}},
       C::Normal}}},
    {"double quotes are no strings",
     C::Normal,
     {{"font-family: \"Arial\";",
       {{"font", C::Key},
        {"-", C::Unrecognized},
        {"family", C::Key},
        {":", C::Unrecognized},
        {" ", C::Space},
        {"\"", C::Unrecognized},
        {"Arial", C::Identifier},
        {"\"", C::Unrecognized},
        {";", C::Unrecognized}},
       C::Normal}}},
    {"keywords ignore case; misses in a keyword's bucket and beyond the table",
     C::Normal,
     {{"COLOR Color color2 xp lx horizontal HORIZONTAL horizontalx face _",
       {{"COLOR", C::Key},
        {" ", C::Space},
        {"Color", C::Key},
        {" ", C::Space},
        {"color2", C::Identifier},
        {" ", C::Space},
        {"xp", C::Identifier},
        {" ", C::Space},
        {"lx", C::Identifier},
        {" ", C::Space},
        {"horizontal", C::Key},
        {" ", C::Space},
        {"HORIZONTAL", C::Key},
        {" ", C::Space},
        {"horizontalx", C::Identifier},
        {" ", C::Space},
        {"face", C::Key},
        {" ", C::Space},
        {"_", C::Identifier}},
       C::Normal}}},
    {"both words of a shared bucket",
     C::Normal,
     {{"line px Align LEFT",
       {{"line", C::Key},
        {" ", C::Space},
        {"px", C::Key},
        {" ", C::Space},
        {"Align", C::Key},
        {" ", C::Space},
        {"LEFT", C::Key}},
       C::Normal}}},
    {"numbers take digits, E, e and single dots",
     C::Normal,
     {{"12pt 1.5em 1..2 3E.e9",
       {{"12", C::Number},
        {"pt", C::Key},
        {" ", C::Space},
        {"1.5e", C::Number},
        {"m", C::Identifier},
        {" ", C::Space},
        {"1", C::Number},
        {".", C::Unrecognized},
        {".", C::Unrecognized},
        {"2", C::Number},
        {" ", C::Space},
        {"3E.e9", C::Number}},
       C::Normal}}},
    {"colour values and their misses",
     C::Normal,
     {{"#FF00aa #header $1fG #",
       {{"#FF00aa", C::Number},
        {" ", C::Space},
        {"#", C::Number},
        {"header", C::Identifier},
        {" ", C::Space},
        {"$1f", C::Number},
        {"G", C::Identifier},
        {" ", C::Space},
        {"#", C::Number}},
       C::Normal}}},
    {"braces are drawn as strings and take the digits after them",
     C::Normal,
     {{"p{12}3a{",
       {{"p", C::Identifier},
        {"{12", C::String},
        {"}3", C::String},
        {"a", C::Identifier},
        {"{", C::String}},
       C::Normal}}},
    {"strings: empty, three quotes, doubled quote, unclosed at the end",
     C::Normal,
     {{"'' '''a' 'a''b' 'x",
       {{"''", C::String},
        {" ", C::Space},
        {"'''a'", C::String},
        {" ", C::Space},
        {"'a'", C::String},
        {"'b'", C::String},
        {" ", C::Space},
        {"'x", C::String}},
       C::Normal},
      {"'", {{"'", C::String}}, C::Normal}}},
    {"a backslash escapes nothing",
     C::Normal,
     {{"'C:\\' 'a\\'b'",
       {{"'C:\\'", C::String},
        {" ", C::Space},
        {"'a\\'", C::String},
        {"b", C::Identifier},
        {"'", C::String}},
       C::Normal},
      {"'\\", {{"'\\", C::String}}, C::Normal}}},
    {"comments on one line, short forms",
     C::Normal,
     {{"/* a */ b /**/c",
       {{"/* a */", C::Comment},
        {" ", C::Space},
        {"b", C::Identifier},
        {" ", C::Space},
        {"/**/", C::Comment},
        {"c", C::Identifier}},
       C::Normal}}},
    {"/*/ opens a comment that the next line closes",
     C::Normal,
     {{"a/*/", {{"a", C::Identifier}, {"/*/", C::Comment}}, C::BlockComment},
      {"", {}, C::BlockComment},
      {"  x ***/y", {{"  x ***/", C::Comment}, {"y", C::Identifier}}, C::Normal}}},
    {"a comment opened at the end of a line, closed at the start of the next",
     C::Normal,
     {{"b /*", {{"b", C::Identifier}, {" ", C::Space}, {"/*", C::Comment}}, C::BlockComment},
      {"*/}", {{"*/", C::Comment}, {"}", C::String}}, C::Normal}}},
    {"slashes and brackets",
     C::Normal,
     {{"a/b url(x)",
       {{"a", C::Identifier},
        {"/", C::Symbol},
        {"b", C::Identifier},
        {" ", C::Space},
        {"url", C::Identifier},
        {"(", C::Symbol},
        {"x", C::Identifier},
        {")", C::Symbol}},
       C::Normal},
      {"/", {{"/", C::Symbol}}, C::Normal}}},
    {"one-byte unrecognized tokens",
     C::Normal,
     {{"!%&*+,.<=>?@[]^`|~\\\x7F\xC4\xFF",
       {{"!", C::Unrecognized},   {"%", C::Unrecognized},    {"&", C::Unrecognized},
        {"*", C::Unrecognized},   {"+", C::Unrecognized},    {",", C::Unrecognized},
        {".", C::Unrecognized},   {"<", C::Unrecognized},    {"=", C::Unrecognized},
        {">", C::Unrecognized},   {"?", C::Unrecognized},    {"@", C::Unrecognized},
        {"[", C::Unrecognized},   {"]", C::Unrecognized},    {"^", C::Unrecognized},
        {"`", C::Unrecognized},   {"|", C::Unrecognized},    {"~", C::Unrecognized},
        {"\\", C::Unrecognized},  {"\x7F", C::Unrecognized}, {"\xC4", C::Unrecognized},
        {"\xFF", C::Unrecognized}},
       C::Normal}}},
    {"white space runs, tabs and control characters included",
     C::Normal,
     {{" \t \x01\x0B\x0C\x1F"
       "a",
       {{" \t \x01\x0B\x0C\x1F", C::Space}, {"a", C::Identifier}},
       C::Normal}}},
    {"a NUL ends the line, also inside a comment",
     C::Normal,
     {{std::string("a\0/*", 4), {{"a", C::Identifier}}, C::Normal},
      {std::string("/* x\0*/", 7), {{"/* x", C::Comment}}, C::BlockComment}}},
    {"only the low byte of a restored state counts",
     0xABCD01,
     {{"x */y", {{"x */", C::Comment}, {"y", C::Identifier}}, C::Normal}}},
    {"another restored value scans as Normal and stays",
     0x05,
     {{"a */",
       {{"a", C::Identifier}, {" ", C::Space}, {"*", C::Unrecognized}, {"/", C::Symbol}},
       0x05},
      {"/* b */", {{"/* b */", C::Comment}}, C::Normal}}},
};

TEST(CssTest, Cases) {
  // One highlighter runs the whole table, so a case depends on the start state it names, not on a
  // newly built object.
  TSynCssSyn h;
  RunCases(h, kCases);
}

// Line breaks never reach a highlighter from the editor, but they have rules of their own;
// inside a comment the first byte belongs to the comment even when it is a line break.
TEST(CssTest, LineBreakBytes) {
  TSynCssSyn h;
  struct TRow {
    TLineState start;
    // A plain C string is enough here because no row holds a NUL; text after one would be lost.
    const char* text;
    std::vector<TTok> tokens;
    TLineState end;
  };
  // "\r\n" is one Space token, while a lone "\r" or "\n" makes one by itself. An unclosed string
  // takes the "\r" as its last byte and ends there. In the third row the comment stops before
  // "\r"; the next token takes "\r" as its first byte and stops before "\n", and the last takes
  // "\n" and runs on through "x", which gives three Comment tokens.
  const std::vector<TRow> rows = {
      {C::Normal,
       "a\r\nb\rc\n",
       {{"a", C::Identifier},
        {"\r\n", C::Space},
        {"b", C::Identifier},
        {"\r", C::Space},
        {"c", C::Identifier},
        {"\n", C::Space}},
       C::Normal},
      {C::Normal, "'ab\rc", {{"'ab\r", C::String}, {"c", C::Identifier}}, C::Normal},
      {C::Normal,
       "/*\r\nx",
       {{"/*", C::Comment}, {"\r", C::Comment}, {"\nx", C::Comment}},
       C::BlockComment},
      {C::BlockComment, "\rx*/y", {{"\rx*/", C::Comment}, {"y", C::Identifier}}, C::Normal},
  };
  for (const TRow& row : rows) {
    // The highlighter keeps its state between rows, and the third row leaves it inside a comment,
    // so each row sets its own start.
    h.RestoreLineState(row.start);
    // Both token lists are compared in described form, so a failure prints them whole.
    EXPECT_EQ(Describe(ScanLine(h, row.text)), Describe(row.tokens)) << row.text;
    // This is read only after the scan, when the state is the one the text left behind.
    EXPECT_EQ(h.SaveLineState(), row.end) << row.text;
  }
}

TEST(CssTest, KeywordTableFigures) {
  TSynCssSyn h;
  const TSynKeywordTable& table = h.Keywords();
  // The largest hash below is 138, the index of the last of these 139 buckets.
  EXPECT_EQ(table.BucketCount(), 139);
  EXPECT_EQ(table.KeywordCount(), 26);
  // 26 keywords in 22 buckets with at most two in each means 18 buckets with one and 4 with two;
  // those four are listed further down. A change to the keyword list has to keep these figures in
  // step.
  EXPECT_EQ(table.NonEmptyBucketCount(), 22);
  EXPECT_EQ(table.LargestBucketSize(), 2);
  EXPECT_EQ(table.LargestHash(), 138);
  // The value equals the sum of the letters' places in the alphabet: 6 + 1 + 3 + 5 = 15. The
  // letters of "horizontal" add up to 138 in the same way, and capitals count like small letters.
  EXPECT_EQ(table.Hash("face"), 15);
  EXPECT_EQ(table.Hash("horizontal"), 138);
  EXPECT_EQ(table.Hash("HORIZONTAL"), 138);
  EXPECT_EQ(table.Hash("_09"), 31);
  // By the same sum "line" (12 + 9 + 14 + 5) and "px" (16 + 24) both land in bucket 40, and
  // "align" and "left" both land in 43.
  for (int shared : {40, 43, 55, 62}) EXPECT_EQ(table.Bucket(shared).size(), 2u) << shared;
  ExpectEveryKeywordScansAs(h, table, C::Key);
}

// Words are told from keywords without the table; each must still get the table's answer:
// every keyword in either case, and the words a byte away from one (a letter changed to a
// digit or "_", one more or one fewer letter).
TEST(CssTest, ScannedWordsTakeTheKindTheTableGives) {
  TSynCssSyn h;
  const TSynKeywordTable& table = h.Keywords();
  // These seeds do not come from the table. Twenty times "Z" adds up to 520 by letter places, far
  // past the largest hash of 138, so the lookup must also answer for a hash beyond its buckets.
  std::vector<std::string> words = {"a", "_", "x1", "emx", "e_m", "ZZZZZZZZZZZZZZZZZZZZ"};
  for (int b = 0; b < table.BucketCount(); ++b)
    for (const TSynKeywordTable::Entry& e : table.Bucket(b)) {
      const std::string& w = e.keyword;
      // All four start as copies of the keyword, so each differs from it by its own change alone.
      std::string upper = w, mixed = w, digit = w, under = w;
      // Taking 32 off turns an ASCII small letter into its capital, as 'c' (99) into 'C' (67).
      // This holds only while keywords are spelled in small letters; a digit or hyphen would
      // become some other byte.
      for (char& c : upper) c = static_cast<char>(c - 32);
      mixed[0] = static_cast<char>(mixed[0] - 32);
      digit.back() = '0';
      under.back() = '_';
      // For "px" this adds "px", "PX", "Px", "p0", "p_", "pxs" and "p".
      words.insert(words.end(), {w, upper, mixed, digit, under, w + "s", w.substr(0, w.size() - 1)});
    }
  for (const std::string& w : words) {
    // Cutting the last letter off a one-letter keyword would leave nothing, and an empty line has
    // no token to check.
    if (w.empty()) continue;
    h.ResetLineState();
    // The first token is current as soon as the line begins, with no AdvanceToken call before the
    // checks.
    h.BeginLine(w.c_str(), 0);
    // The token must cover the whole word; a right kind on just part of it would not do.
    EXPECT_EQ(h.CurrentTokenLength(), static_cast<int>(w.size())) << w;
    // The expected kind comes from the table, with Identifier passed as the answer for a miss. A
    // variant that happens to be another keyword is therefore still judged correctly.
    EXPECT_EQ(h.CurrentTokenKind(),
              table.Lookup(w.c_str(), static_cast<int>(w.size()), table.Hash(w), C::Identifier))
        << w;
  }
}

TEST(CssTest, StylesAndFixedValues) {
  TSynCssSyn h;
  const std::vector<TStyleRow> styles = {
      {h.CommentAttri(), "Comment", fsItalic},
      {h.IdentifierAttri(), "Identifier", 0},
      {h.KeyAttri(), "Key", fsBold},
      {h.NumberAttri(), "Number", 0},
      {h.SpaceAttri(), "Space", 0},
      {h.StringAttri(), "String", 0},
      {h.SymbolAttri(), "Symbol", 0},
  };
  // A wrong count stops the test here, before the rows are compared.
  ASSERT_EQ(h.StyleCount(), 7);
  ExpectStyleList(h, styles);
  ExpectClassStyles(styles);
  ExpectRoles(h, {h.CommentAttri(), h.IdentifierAttri(), h.KeyAttri(), h.StringAttri(),
                  h.SpaceAttri(), h.SymbolAttri()});

  // Unrecognized bytes are drawn as identifiers; the end of the line has no style.
  h.ResetLineState();
  EXPECT_EQ(h.SaveLineState(), C::Normal);
  h.BeginLine(";", 0);
  EXPECT_EQ(h.CurrentTokenStyle(), h.IdentifierAttri());
  // The line holds a single token, so one step reaches its end, where callers must be ready for a
  // null style.
  h.AdvanceToken();
  EXPECT_TRUE(h.IsLineEnd());
  EXPECT_EQ(h.CurrentTokenStyle(), nullptr);
  h.BeginLine("{", 0);
  EXPECT_EQ(h.CurrentTokenStyle(), h.StringAttri());

  EXPECT_EQ(h.LanguageName(), "Cascading style sheets");
  EXPECT_EQ(h.DefaultFilter(), "Cascading Stylesheets (*.css)|*.css");
  // The count adds up digits, capitals, the underscore, small letters and the byte ranges 192 to
  // 214 (23), 216 to 246 (31) and 248 to 255 (8), 125 in all. The first list holds the ends of
  // those ranges; the second holds bytes that must stay out, among them the gaps at 215 and 247.
  ExpectWordCharacters(h.WordCharacters(), 10u + 26u + 1u + 26u + 23u + 31u + 8u,
                       {'0', '9', 'A', 'Z', '_', 'a', 'z', 192, 214, 216, 246, 248, 255},
                       {'-', '#', '$', 191, 215, 247});
}

TEST(CssTest, ConfiguredInstance) {
  THighlighters all;
  // The cast gives null if the member holds another type, and the assertion below ends the test
  // before the pointer is used.
  auto* css = dynamic_cast<TSynCssSyn*>(all.SynCSS);
  ASSERT_NE(css, nullptr);
  EXPECT_EQ(all.Find("SynCSS"), css);
  // This differs from the class default checked in the test above, so it shows that the configured
  // text has replaced it.
  EXPECT_EQ(css->DefaultFilter(), "CSS (*.css)|*.css");
  // Comment and Key carry 0 here, so the italic and bold they have by default are switched off.
  ExpectConfiguredStyles({
      {css->CommentAttri(), RGB(255, 0, 255), 0},
      {css->IdentifierAttri(), RGB(0, 0, 128), 0},
      {css->KeyAttri(), RGB(255, 0, 0), 0},
      {css->NumberAttri(), RGB(0, 96, 0), 0},
      {css->SpaceAttri(), clNone, 0},
      {css->StringAttri(), RGB(0, 96, 0), 0},
      {css->SymbolAttri(), RGB(128, 0, 0), 0},
  });
  // The program's settings are changes from the class defaults.
  EXPECT_TRUE(css->KeyAttri()->StyleStored());
  EXPECT_TRUE(css->CommentAttri()->ForegroundStored());
  // The path must lead to the very same object, not to another highlighter of the same class.
  EXPECT_EQ(all.ForPath("site.css", nullptr), css);
}

}  // namespace
