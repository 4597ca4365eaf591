// The Java highlighter: tokens and line states over short inputs, the keyword table's
// figures, and the configured instance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/languages/SynHighlighterJava.h"
#include "tests/support/TokenCases.h"

namespace {

using V = TSynJavaSyn;

const std::vector<TCase> kCases = {
    {"empty line", V::Normal, {{"", {}, V::Normal}}},
    {"empty line in a documentation comment", V::DocumentComment, {{"", {}, V::DocumentComment}}},
    {"keywords are case-sensitive",
     V::Normal,
     {{"if If synchronized goto const null",
       {{"if", V::Key},
        {" ", V::Space},
        {"If", V::Identifier},
        {" ", V::Space},
        {"synchronized", V::Key},
        {" ", V::Space},
        {"goto", V::Key},
        {" ", V::Space},
        {"const", V::Key},
        {" ", V::Space},
        {"null", V::Key}},
       V::Normal}}},
    {"a shared bucket and hash edges",
     V::Normal,
     {{"for break brake synchronizeD synchronizedx",
       {{"for", V::Key},
        {" ", V::Space},
        {"break", V::Key},
        {" ", V::Space},
        {"brake", V::Identifier},
        {" ", V::Space},
        {"synchronizeD", V::Identifier},
        {" ", V::Space},
        {"synchronizedx", V::Identifier}},
       V::Normal}}},
    {"identifiers with dollars and Latin-1 letters",
     V::Normal,
     {{"$y a$b \xC4pfel a\xD7"
       "b \xF7",
       {{"$y", V::Identifier},
        {" ", V::Space},
        {"a$b", V::Identifier},
        {" ", V::Space},
        {"\xC4pfel", V::Identifier},
        {" ", V::Space},
        {"a", V::Identifier},
        {"\xD7", V::Unrecognized},
        {"b", V::Identifier},
        {" ", V::Space},
        {"\xF7", V::Unrecognized}},
       V::Normal}}},
    {"invalid and unrecognized bytes",
     V::Normal,
     {{"@Override #\\`\x7F\xBF",
       {{"@", V::InvalidSymbol},
        {"Override", V::Identifier},
        {" ", V::Space},
        {"#", V::InvalidSymbol},
        {"\\", V::Unrecognized},
        {"`", V::Unrecognized},
        {"\x7F", V::Unrecognized},
        {"\xBF", V::Unrecognized}},
       V::Normal}}},
    {"white space runs, control characters included",
     V::Normal,
     {{"\t \x01\x1Fx", {{"\t \x01\x1F", V::Space}, {"x", V::Identifier}}, V::Normal}}},
    {"numbers take signs, suffixes and hex letters",
     V::Normal,
     {{"0x1F 1.5e10 9L 1e-5 5-3 1_0",
       {{"0x1F", V::Number},
        {" ", V::Space},
        {"1.5e10", V::Number},
        {" ", V::Space},
        {"9L", V::Number},
        {" ", V::Space},
        {"1e-5", V::Number},
        {" ", V::Space},
        {"5-3", V::Number},
        {" ", V::Space},
        {"1", V::Number},
        {"_0", V::Identifier}},
       V::Normal}}},
    {"dots",
     V::Normal,
     {{"1..2 1. ... .5f a.b",
       {{"1", V::Number},
        {".", V::Symbol},
        {".2", V::Number},
        {" ", V::Space},
        {"1.", V::Number},
        {" ", V::Space},
        {".", V::Symbol},
        {".", V::Symbol},
        {".", V::Symbol},
        {" ", V::Space},
        {".5f", V::Number},
        {" ", V::Space},
        {"a", V::Identifier},
        {".", V::Symbol},
        {"b", V::Identifier}},
       V::Normal}}},
    {"strings: escaped quote, both quotes, empty",
     V::Normal,
     {{"\"say \\\"hi\\\"\" 'ab' '' \"'\"",
       {{"\"say \\\"hi\\\"\"", V::String},
        {" ", V::Space},
        {"'ab'", V::String},
        {" ", V::Space},
        {"''", V::String},
        {" ", V::Space},
        {"\"'\"", V::String}},
       V::Normal}}},
    {"escaped backslash closes",
     V::Normal,
     {{"\"C:\\\\\" + '\\\\'",
       {{"\"C:\\\\\"", V::String},
        {" ", V::Space},
        {"+", V::Symbol},
        {" ", V::Space},
        {"'\\\\'", V::String}},
       V::Normal}}},
    {"escape pairs: three backslashes keep the quote, four do not",
     V::Normal,
     {{"'\\\\\\'x' '\\\\\\\\'y",
       {{"'\\\\\\'x'", V::String},
        {" ", V::Space},
        {"'\\\\\\\\'", V::String},
        {"y", V::Identifier}},
       V::Normal}}},
    {"three double quotes skip ahead; three single quotes do not",
     V::Normal,
     {{"\"\"\"x\" '''",
       {{"\"\"\"x\"", V::String}, {" ", V::Space}, {"''", V::String}, {"'", V::String}},
       V::Normal}}},
    {"an unclosed string ends with its line, a trailing backslash in it",
     V::Normal,
     {{"s = \"ab\\",
       {{"s", V::Identifier},
        {" ", V::Space},
        {"=", V::Symbol},
        {" ", V::Space},
        {"\"ab\\", V::String}},
       V::Normal},
      {"x", {{"x", V::Identifier}}, V::Normal}}},
    {"comments on one line",
     V::Normal,
     {{"/* c */ x /** d */ y // z",
       {{"/* c */", V::Comment},
        {" ", V::Space},
        {"x", V::Identifier},
        {" ", V::Space},
        {"/** d */", V::Document},
        {" ", V::Space},
        {"y", V::Identifier},
        {" ", V::Space},
        {"// z", V::Comment}},
       V::Normal}}},
    {"short comments",
     V::Normal,
     {{"/**/ /***/ /*/ x */",
       {{"/**/", V::Document},
        {" ", V::Space},
        {"/***/", V::Document},
        {" ", V::Space},
        {"/*/ x */", V::Comment}},
       V::Normal}}},
    {"a documentation comment over three lines",
     V::Normal,
     {{"/** one", {{"/** one", V::Document}}, V::DocumentComment},
      {" * two", {{" * two", V::Document}}, V::DocumentComment},
      {" */ int x;",
       {{" */", V::Document},
        {" ", V::Space},
        {"int", V::Key},
        {" ", V::Space},
        {"x", V::Identifier},
        {";", V::Symbol}},
       V::Normal}}},
    {"a block comment over two lines",
     V::Normal,
     {{"a /* b", {{"a", V::Identifier}, {" ", V::Space}, {"/* b", V::Comment}}, V::BlockComment},
      {"c */d", {{"c */", V::Comment}, {"d", V::Identifier}}, V::Normal}}},
    {"slash symbols",
     V::Normal,
     {{"a/=b/c",
       {{"a", V::Identifier},
        {"/=", V::Symbol},
        {"b", V::Identifier},
        {"/", V::Symbol},
        {"c", V::Identifier}},
       V::Normal}}},
    {"operators take their longest form",
     V::Normal,
     {{"a>>>=1 >>>>>> >>=>>>=<<<<=<<=<",
       {{"a", V::Identifier},
        {">>>=", V::Symbol},
        {"1", V::Number},
        {" ", V::Space},
        {">>>", V::Symbol},
        {">>>", V::Symbol},
        {" ", V::Space},
        {">>=", V::Symbol},
        {">>>=", V::Symbol},
        {"<<", V::Symbol},
        {"<<=", V::Symbol},
        {"<<=", V::Symbol},
        {"<", V::Symbol}},
       V::Normal},
      {"> >> >= <= <<",
       {{">", V::Symbol},
        {" ", V::Space},
        {">>", V::Symbol},
        {" ", V::Space},
        {">=", V::Symbol},
        {" ", V::Space},
        {"<=", V::Symbol},
        {" ", V::Space},
        {"<<", V::Symbol}},
       V::Normal}}},
    {"two-byte operators and their first bytes",
     V::Normal,
     {{"!=!%=%&&&=&*=*++ +=+-- -=- ==^=^|||=|",
       {{"!=", V::Symbol}, {"!", V::Symbol},  {"%=", V::Symbol}, {"%", V::Symbol},
        {"&&", V::Symbol}, {"&=", V::Symbol}, {"&", V::Symbol},  {"*=", V::Symbol},
        {"*", V::Symbol},  {"++", V::Symbol}, {" ", V::Space},   {"+=", V::Symbol},
        {"+", V::Symbol},  {"--", V::Symbol}, {" ", V::Space},   {"-=", V::Symbol},
        {"-", V::Symbol},  {" ", V::Space},   {"==", V::Symbol}, {"^=", V::Symbol},
        {"^", V::Symbol},  {"||", V::Symbol}, {"|=", V::Symbol}, {"|", V::Symbol}},
       V::Normal}}},
    {"arrow and single symbols",
     V::Normal,
     {{"a->b(),:;?[]{}~",
       {{"a", V::Identifier},
        {"-", V::Symbol},
        {">", V::Symbol},
        {"b", V::Identifier},
        {"(", V::Symbol},
        {")", V::Symbol},
        {",", V::Symbol},
        {":", V::Symbol},
        {";", V::Symbol},
        {"?", V::Symbol},
        {"[", V::Symbol},
        {"]", V::Symbol},
        {"{", V::Symbol},
        {"}", V::Symbol},
        {"~", V::Symbol}},
       V::Normal}}},
    {"a NUL ends the line",
     V::Normal,
     {{std::string("x\0/*", 4), {{"x", V::Identifier}}, V::Normal}}},
    {"an unknown state scans and ends as Normal", 0, {{"x", {{"x", V::Identifier}}, V::Normal}}},
    {"an unknown state that opens a comment",
     0xFF,
     {{"/* x", {{"/* x", V::Comment}}, V::BlockComment}}},
    {"only the low byte of a restored state counts",
     0xABCD02,
     {{"x */y", {{"x */", V::Document}, {"y", V::Identifier}}, V::Normal}}},
};

TEST(JavaTest, Cases) {
  // One highlighter serves the whole table, so a case has to name its own start state.
  TSynJavaSyn h;
  RunCases(h, kCases);
}

// Line breaks never reach a highlighter from the editor, but they have rules of their own,
// also inside a comment.
TEST(JavaTest, LineBreakBytes) {
  TSynJavaSyn h;
  // A row is one text with its breaks left inside, scanned in one go, so the end state is the one
  // after the last byte, not after each break.
  struct TRow {
    TLineState start;
    const char* text;
    std::vector<TTok> tokens;
    TLineState end;
  };
  const std::vector<TRow> rows = {
      {V::Normal,
       "a\r\nb\rc\n",
       {{"a", V::Identifier},
        {"\r\n", V::Space},
        {"b", V::Identifier},
        {"\r", V::Space},
        {"c", V::Identifier},
        {"\n", V::Space}},
       V::Normal},
      {V::Normal, "\"ab\rc", {{"\"ab\r", V::String}, {"c", V::Identifier}}, V::Normal},
      {V::Normal,
       "// a\nb",
       {{"// a", V::Comment}, {"\n", V::Space}, {"b", V::Identifier}},
       V::Normal},
      {V::BlockComment,
       "a\r\nb */c",
       {{"a", V::Comment}, {"\r\n", V::Space}, {"b */", V::Comment}, {"c", V::Identifier}},
       V::Normal},
      {V::DocumentComment, "\nx", {{"\n", V::Space}, {"x", V::Document}}, V::DocumentComment},
  };
  for (const TRow& row : rows) {
    // The highlighter still holds the state that the previous row left, so the start state must be
    // set before the scan.
    h.RestoreLineState(row.start);
    EXPECT_EQ(Describe(ScanLine(h, row.text)), Describe(row.tokens)) << row.text;
    EXPECT_EQ(h.SaveLineState(), row.end) << row.text;
  }
}

TEST(JavaTest, KeywordTableFigures) {
  TSynJavaSyn h;
  const TSynKeywordTable& table = h.Keywords();
  // One more than the largest hash, 172, which leaves a bucket for each value from 0 to 172. A
  // keyword with a larger hash would change both figures.
  EXPECT_EQ(table.BucketCount(), 173);
  EXPECT_EQ(table.KeywordCount(), 51);
  // With 51 keywords in 45 buckets and at most two in one, 6 buckets hold a pair and 39 a single
  // word: 6 * 2 + 39 = 51.
  EXPECT_EQ(table.NonEmptyBucketCount(), 45);
  EXPECT_EQ(table.LargestBucketSize(), 2);
  EXPECT_EQ(table.LargestHash(), 172);
  // The figures fit a sum in which a lower-case letter counts its place in the alphabet plus one,
  // so a is 2 and z is 27. Here that is 20 + 26 + 15 + 4 + 9 + 19 + 16 + 15 + 10 + 27 + 6 + 5 =
  // 172. In the case "synchronizedx" the x adds 25 and makes 197, a hash that has no bucket.
  EXPECT_EQ(table.Hash("synchronized"), 172);
  EXPECT_EQ(table.Hash("if"), 17);
  EXPECT_EQ(table.Hash("for"), 42);
  // The same as "for": 7 + 16 + 19 and 3 + 19 + 6 + 2 + 12 are both 42, so the two words share a
  // bucket. The anagram "brake" lands there too, and only its text tells it from a keyword.
  EXPECT_EQ(table.Hash("break"), 42);
  EXPECT_EQ(table.Hash("A"), 1);
  EXPECT_EQ(table.Hash("a"), 2);
  EXPECT_EQ(table.Hash("\xC0"), 97);
  // Dollar, underscore and digits count as 0. A word such as "if_" thus hashes to 17 like "if",
  // and the hash alone cannot reject it.
  EXPECT_EQ(table.Hash("$_09"), 0);
  ExpectEveryKeywordScansAs(h, table, V::Key);
}

TEST(JavaTest, StylesAndFixedValues) {
  TSynJavaSyn h;
  // Ten rows, as many as StyleCount reports, so a new style needs a row here as well as a new
  // count.
  const std::vector<TStyleRow> styles = {
      {h.CommentAttri(), "Comment", fsItalic, clNone},
      {h.DocumentAttri(), "Documentation", fsItalic, clNone},
      {h.IdentifierAttri(), "Identifier", 0, clNone},
      {h.InvalidAttri(), "Invalid symbol", 0, clNone},
      {h.KeyAttri(), "Reserved word", fsBold, clNone},
      {h.NumberAttri(), "Number", 0, clNone},
      {h.SpaceAttri(), "Space", 0, clWindow},
      {h.StringAttri(), "String", 0, clNone},
      {h.SymbolAttri(), "Symbol", 0, clNone},
      {h.AnnotationAttri(), "Annotation", 0, clNone},
  };
  EXPECT_EQ(h.StyleCount(), 10);
  ExpectClassStyles(styles);
  // The roles go by position: comment, identifier, keyword, string, white space, symbol.
  ExpectRoles(h, {h.CommentAttri(), h.IdentifierAttri(), h.KeyAttri(), h.StringAttri(),
                  h.SpaceAttri(), h.SymbolAttri()});

  // The lines below rely on this Normal state; from a comment state the backslash would scan as
  // comment text.
  h.ResetLineState();
  EXPECT_EQ(h.SaveLineState(), V::Normal);
  // The first token is ready right after BeginLine, with no AdvanceToken. A backslash is of kind
  // Unrecognized and "#" of kind InvalidSymbol, as the cases above show, yet both kinds use the
  // one invalid style.
  h.BeginLine("\\", 0);
  EXPECT_EQ(h.CurrentTokenStyle(), h.InvalidAttri());
  h.BeginLine("#", 0);
  EXPECT_EQ(h.CurrentTokenStyle(), h.InvalidAttri());
  h.BeginLine("/** d", 0);
  EXPECT_EQ(h.CurrentTokenStyle(), h.DocumentAttri());
  // The unclosed comment takes the rest of the line as one token, so a single step reaches the
  // end, where there is no token and the style is null.
  h.AdvanceToken();
  EXPECT_TRUE(h.IsLineEnd());
  EXPECT_EQ(h.CurrentTokenStyle(), nullptr);

  EXPECT_EQ(h.LanguageName(), "Java");
  EXPECT_EQ(h.DefaultFilter(), "Java Files (*.java)|*.java");
  // The sum counts the word characters by range: the dollar, 10 digits, A to Z, the underscore, a
  // to z, then 192 to 214, 216 to 246 and 248 to 255, 126 in all. The first list probes the edges
  // of these ranges, the second their neighbours: 215 and 247 are the two signs in the gaps
  // between the Latin-1 letters.
  ExpectWordCharacters(h.WordCharacters(), 1u + 10u + 26u + 1u + 26u + 23u + 31u + 8u,
                       {'$', '0', 'Z', '_', 'z', 192, 214, 216, 246, 248, 255},
                       {'@', '-', 191, 215, 247});
}

TEST(JavaTest, ConfiguredInstance) {
  THighlighters all;
  // A failed cast gives null, and the assertion then stops the test before the pointer is used.
  auto* java = dynamic_cast<TSynJavaSyn*>(all.SynJava);
  ASSERT_NE(java, nullptr);
  EXPECT_EQ(all.Find("SynJava"), java);
  // The class's own filter begins with "Java Files", so this text shows that the program's setting
  // has replaced it.
  EXPECT_EQ(java->DefaultFilter(), "Java (*.java)|*.java");
  ExpectConfiguredStyles({
      {java->CommentAttri(), clOlive, 0},
      {java->DocumentAttri(), RGB(128, 0, 128), 0},
      {java->IdentifierAttri(), clMaroon, 0},
      {java->InvalidAttri(), clNone, 0},
      {java->KeyAttri(), clNavy, 0},
      {java->NumberAttri(), clGreen, 0},
      {java->SpaceAttri(), clNone, 0},
      {java->StringAttri(), clGreen, 0},
      {java->SymbolAttri(), clNone, 0},
  });
  // The program's settings are changes from the class defaults.
  EXPECT_TRUE(java->SpaceAttri()->ForegroundStored());
  // The class default here is bold, so the program's plain 0 counts as a changed value and is
  // stored.
  EXPECT_TRUE(java->KeyAttri()->StyleStored());
  EXPECT_EQ(all.ForPath("Main.java", nullptr), java);
}

}  // namespace
