// The PHP highlighter: tokens and line states over short inputs, the keyword table's figures,
// the fixed values of the class and the configured instance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/SynHighlighterMulti.h"
#include "highlight/languages/SynHighlighterPHP.h"
#include "tests/support/TokenCases.h"

namespace {

using P = TSynPHPSyn;

// Each case holds a name, the state it starts from, and for each line the text, the tokens
// expected and the state expected after it. Backslashes are doubled for C++, so "'\\'" is three
// characters, quote, backslash, quote: the second quote is escaped and the string stays open. The
// explicit length 4 in the NUL case is needed because a std::string built from the bare literal
// would stop at the NUL and lose the b.
const std::vector<TCase> kCases = {
    {"empty line", P::Normal, {{"", {}, P::Normal}}},
    {"empty lines keep a comment and strings open", P::BlockComment, {{"", {}, P::BlockComment}}},
    {"empty line in a double-quoted string",
     P::DoubleQuotedString,
     {{"", {}, P::DoubleQuotedString}}},
    {"keywords ignore case",
     P::Normal,
     {{"IF Echo __file__ __LINE__ xOr",
       {{"IF", P::Key},
        {" ", P::Space},
        {"Echo", P::Key},
        {" ", P::Space},
        {"__file__", P::Key},
        {" ", P::Space},
        {"__LINE__", P::Key},
        {" ", P::Space},
        {"xOr", P::Key}},
       P::Normal}}},
    {"near misses are identifiers",
     P::Normal,
     {{"if2 iff _ i1f",
       {{"if2", P::Identifier},
        {" ", P::Space},
        {"iff", P::Identifier},
        {" ", P::Space},
        {"_", P::Identifier},
        {" ", P::Space},
        {"i1f", P::Identifier}},
       P::Normal}}},
    {"hash edges: the smallest and largest keyword hashes, a shared bucket, beyond the table",
     P::Normal,
     {{"if HIGHLIGHT_STRING do and s zzzzzzzz",
       {{"if", P::Key},
        {" ", P::Space},
        {"HIGHLIGHT_STRING", P::Key},
        {" ", P::Space},
        {"do", P::Key},
        {" ", P::Space},
        {"and", P::Key},
        {" ", P::Space},
        {"s", P::Identifier},  // hash 19, the bucket of "and" and "do"
        {" ", P::Space},
        {"zzzzzzzz", P::Identifier}},  // hash 208
       P::Normal}}},
    {"high bytes split words and count as unrecognized",
     P::Normal,
     {{"caf\xE9 x\xFFy",
       {{"caf", P::Identifier},
        {"\xE9", P::Unrecognized},
        {" ", P::Space},
        {"x", P::Identifier},
        {"\xFF", P::Unrecognized},
        {"y", P::Identifier}},
       P::Normal}}},
    {"invalid and unrecognized characters",
     P::Normal,
     {{"@\\`\x7F\x80",
       {{"@", P::InvalidSymbol},
        {"\\", P::Unrecognized},
        {"`", P::Unrecognized},
        {"\x7F", P::Unrecognized},
        {"\x80", P::Unrecognized}},
       P::Normal}}},
    {"white space runs, control characters included",
     P::Normal,
     {{" \t\x01\x0B\x0C\x1F x",
       {{" \t\x01\x0B\x0C\x1F ", P::Space}, {"x", P::Identifier}},
       P::Normal}}},
    {"variables",
     P::Normal,
     {{"$a1_b $ $$a $9",
       {{"$a1_b", P::Variable},
        {" ", P::Space},
        {"$", P::Variable},
        {" ", P::Space},
        {"$", P::Variable},
        {"$a", P::Variable},
        {" ", P::Space},
        {"$9", P::Variable}},
       P::Normal}}},
    {"numbers take hex letters, dots, minus, x and l",
     P::Normal,
     {{"0x1F 1.5e-3 10L 1-2 1e+5 9g",
       {{"0x1F", P::Number},
        {" ", P::Space},
        {"1.5e-3", P::Number},
        {" ", P::Space},
        {"10L", P::Number},
        {" ", P::Space},
        {"1-2", P::Number},
        {" ", P::Space},
        {"1e", P::Number},
        {"+", P::Symbol},
        {"5", P::Number},
        {" ", P::Space},
        {"9", P::Number},
        {"g", P::Identifier}},
       P::Normal}}},
    {"numbers stop before two dots and never start with one",
     P::Normal,
     {{"1..5 .5 2.5..",
       {{"1", P::Number},
        {".", P::Symbol},
        {".", P::Symbol},
        {"5", P::Number},
        {" ", P::Space},
        {".", P::Symbol},
        {"5", P::Number},
        {" ", P::Space},
        {"2.5", P::Number},
        {".", P::Symbol},
        {".", P::Symbol}},
       P::Normal}}},
    {"operators take their longest form only",
     P::Normal,
     {{"<<= <<< !== === -> => >>= ||= &&",
       {{"<<=", P::Symbol}, {" ", P::Space},   {"<<", P::Symbol}, {"<", P::Symbol},
        {" ", P::Space},    {"!=", P::Symbol}, {"=", P::Symbol},  {" ", P::Space},
        {"==", P::Symbol},  {"=", P::Symbol},  {" ", P::Space},   {"->", P::Symbol},
        {" ", P::Space},    {"=>", P::Symbol}, {" ", P::Space},   {">>", P::Symbol},
        {"=", P::Symbol},   {" ", P::Space},   {"||", P::Symbol}, {"=", P::Symbol},
        {" ", P::Space},    {"&&", P::Symbol}},
       P::Normal}}},
    {"operators with an equals sign, and single-character symbols",
     P::Normal,
     {{"%=^=*=+=-=/=|=&=<=>=/-.~?:",
       {{"%=", P::Symbol},
        {"^=", P::Symbol},
        {"*=", P::Symbol},
        {"+=", P::Symbol},
        {"-=", P::Symbol},
        {"/=", P::Symbol},
        {"|=", P::Symbol},
        {"&=", P::Symbol},
        {"<=", P::Symbol},
        {">=", P::Symbol},
        {"/", P::Symbol},
        {"-", P::Symbol},
        {".", P::Symbol},
        {"~", P::Symbol},
        {"?", P::Symbol},
        {":", P::Symbol}},
       P::Normal}}},
    {"line comments run to the end, markers included",
     P::Normal,
     {{"x# comment ?>", {{"x", P::Identifier}, {"# comment ?>", P::Comment}}, P::Normal},
      {"// c /* d", {{"// c /* d", P::Comment}}, P::Normal}}},
    {"block comment closed on its line",
     P::Normal,
     {{"/* a */ b /**/",
       {{"/* a */", P::Comment},
        {" ", P::Space},
        {"b", P::Identifier},
        {" ", P::Space},
        {"/**/", P::Comment}},
       P::Normal}}},
    {"block comment over lines; /*/ does not close",
     P::Normal,
     {{"/*/", {{"/*/", P::Comment}}, P::BlockComment},
      {"**", {{"**", P::Comment}}, P::BlockComment},
      {"x */ y", {{"x */", P::Comment}, {" ", P::Space}, {"y", P::Identifier}}, P::Normal}}},
    {"single-quoted string over lines",
     P::Normal,
     {{"'abc", {{"'abc", P::String}}, P::SingleQuotedString},
      {"x\\'y' z", {{"x\\'y'", P::String}, {" ", P::Space}, {"z", P::Identifier}}, P::Normal}}},
    {"an escaped quote keeps the string open",
     P::Normal,
     {{"'\\'", {{"'\\'", P::String}}, P::SingleQuotedString}}},
    {"escaped backslash closes the string",
     P::Normal,
     {{"'\\\\' 'C:\\\\'",
       {{"'\\\\'", P::String}, {" ", P::Space}, {"'C:\\\\'", P::String}},
       P::Normal},
      {"\"C:\\\\\";", {{"\"C:\\\\\"", P::String}, {";", P::Symbol}}, P::Normal}}},
    {"escaped backslash on a continuation line",
     P::Normal,
     {{"'a", {{"'a", P::String}}, P::SingleQuotedString},
      {"C:\\\\' x", {{"C:\\\\'", P::String}, {" ", P::Space}, {"x", P::Identifier}}, P::Normal},
      {"\"a", {{"\"a", P::String}}, P::DoubleQuotedString},
      {"b\\\"c\\\\\" x",
       {{"b\\\"c\\\\\"", P::String}, {" ", P::Space}, {"x", P::Identifier}},
       P::Normal}}},
    {"other escapes are ordinary characters; quotes of the other kind do not close",
     P::Normal,
     {{"'\\n\"' \"\\t'$a\"",
       {{"'\\n\"'", P::String}, {" ", P::Space}, {"\"\\t'$a\"", P::String}},
       P::Normal}}},
    {"a backslash at the end of the line escapes nothing",
     P::Normal,
     {{"\"ab\\", {{"\"ab\\", P::String}}, P::DoubleQuotedString},
      {"\"", {{"\"", P::String}}, P::Normal}}},
    {"line breaks inside a line: the opening string takes one, continuations stop before",
     P::Normal,
     {{"'ab\rcd\r\n'",
       {{"'ab\r", P::String}, {"cd", P::String}, {"\r\n", P::Space}, {"'", P::String}},
       P::Normal},
      {"/* a\nb */\n",
       {{"/* a", P::Comment}, {"\n", P::Space}, {"b */", P::Comment}, {"\n", P::Space}},
       P::Normal},
      {"x\r\ny", {{"x", P::Identifier}, {"\r\n", P::Space}, {"y", P::Identifier}}, P::Normal}}},
    {"a NUL ends the line inside a string",
     P::Normal,
     {{std::string("'a\0b", 4), {{"'a", P::String}}, P::SingleQuotedString}}},
    {"a restored state that names no construct scans as Normal",
     0x0000002A,
     {{"'x", {{"'x", P::String}}, P::SingleQuotedString}}},
    {"only the low byte of a restored state counts",
     0x12345602,
     {{"x\" y", {{"x\"", P::String}, {" ", P::Space}, {"y", P::Identifier}}, P::Normal}}},
    {"low byte of all ones", 0xFFFFFFFF, {{"*/", {{"*", P::Symbol}, {"/", P::Symbol}}, P::Normal}}},
};

// The row least easy to follow is 'ab\rcd\r\n'. The token begun at the opening quote takes the \r
// as its last character while the string stays open; cd is then scanned as a continuation and
// stops before \r\n, which becomes white space; the last quote closes the string, so the line ends
// in Normal.
TEST(PHPTest, Cases) {
  TSynPHPSyn h;
  RunCases(h, kCases);
}

TEST(PHPTest, KeywordTableFigures) {
  TSynPHPSyn h;
  const TSynKeywordTable& table = h.Keywords();
  // The largest hash is 206, so buckets 0 to 206 make 207. A word with a greater sum, such as
  // zzzzzzzz with 8 * 26 = 208, lies beyond the table and has to come out as an identifier.
  EXPECT_EQ(table.BucketCount(), 207);
  EXPECT_EQ(table.KeywordCount(), 55);
  EXPECT_EQ(table.NonEmptyBucketCount(), 46);
  EXPECT_EQ(table.LargestBucketSize(), 2);
  EXPECT_EQ(table.LargestHash(), 206);
  // Letters count by their place in the alphabet: i is 9 and f is 6, which gives 15.
  EXPECT_EQ(table.Hash("if"), 15);
  EXPECT_EQ(table.Hash("highlight_string"), 206);
  // Upper and lower case A both give 1, which fits keywords that match in any case. A digit adds
  // nothing, so if2 has the same hash as if, and only a comparison of the word itself can tell
  // them apart.
  EXPECT_EQ(table.Hash("A1a_"), 1 + 0 + 1 + 31);

  int sharedBuckets = 0;
  for (int b = 0; b < table.BucketCount(); ++b) {
    sharedBuckets += table.Bucket(b).size() == 2 ? 1 : 0;
    // A keyword filed under a number other than its own hash would be missed by a lookup that goes
    // by hash.
    for (const auto& entry : table.Bucket(b)) EXPECT_EQ(table.Hash(entry.keyword), b);
  }
  // 55 keywords in 46 buckets of at most two words leave 55 - 46 = 9 buckets with a second word.
  EXPECT_EQ(sharedBuckets, 9);
  // One pair for each shared bucket: isset is 9 + 19 + 19 + 5 + 20 = 72 and static is 19 + 20 + 1
  // + 20 + 9 + 3 = 72. Underscores count 31 each, so __LINE__ has 4 * 31 + 40 = 164, the same as
  // old_function.
  const std::vector<std::pair<const char*, const char*>> pairs = {{"and", "do"},
                                                                  {"var", "else"},
                                                                  {"false", "int"},
                                                                  {"float", "class"},
                                                                  {"while", "xor"},
                                                                  {"isset", "static"},
                                                                  {"empty", "unset"},
                                                                  {"cfunction", "endswitch"},
                                                                  {"old_function", "__LINE__"}};
  for (const auto& [a, b] : pairs) EXPECT_EQ(table.Hash(a), table.Hash(b)) << a << " " << b;
}

TEST(PHPTest, StylesAndFixedValues) {
  TSynPHPSyn h;
  // Each row gives a style, its name and its default font style. Only comments and reserved words
  // have a font style, and these are the two that the configured instance sets back to 0.
  const std::vector<TStyleRow> styles = {
      {h.CommentAttri(), "Comment", fsItalic},
      {h.IdentifierAttri(), "Identifier", 0},
      {h.InvalidSymbolAttri(), "Invalid symbol", 0},
      {h.KeyAttri(), "Reserved word", fsBold},
      {h.NumberAttri(), "Number", 0},
      {h.SpaceAttri(), "Space", 0},
      {h.StringAttri(), "String", 0},
      {h.SymbolAttri(), "Symbol", 0},
      {h.VariableAttri(), "Variable", 0},
  };
  // Unrecognized is a token kind without a style of its own, so it adds nothing to this count.
  EXPECT_EQ(h.StyleCount(), 9);
  ExpectClassStyles(styles);
  ExpectRoles(h, {h.CommentAttri(), h.IdentifierAttri(), h.KeyAttri(), h.StringAttri(),
                  h.SpaceAttri(), h.SymbolAttri()});

  // Kind to style: unrecognized bytes are drawn as identifiers, the line end with none.
  h.ResetLineState();
  // BeginLine already scans the first token, so its style can be read before any AdvanceToken. The
  // backslash is the first token, the @ the second, and the second advance reaches the line end.
  h.BeginLine("\\@", 0);
  EXPECT_EQ(h.CurrentTokenStyle(), h.IdentifierAttri());
  h.AdvanceToken();
  EXPECT_EQ(h.CurrentTokenStyle(), h.InvalidSymbolAttri());
  h.AdvanceToken();
  EXPECT_TRUE(h.IsLineEnd());
  // A caller that asks for the style must be ready for null once the line is used up.
  EXPECT_EQ(h.CurrentTokenStyle(), nullptr);
  h.BeginLine("$v", 0);
  EXPECT_EQ(h.CurrentTokenStyle(), h.VariableAttri());

  EXPECT_EQ(h.LanguageName(), "PHP");
  EXPECT_EQ(h.DefaultFilter(), "PHP Files (*.php,*.php3,*.phtml,*.inc)|*.php;*.php3;*.phtml;*.inc");
  // The terms are the digits, A to Z, the underscore, a to z and three runs of high bytes: 192 to
  // 214 is 23, 216 to 246 is 31, 248 to 255 is 8, or 125 in all. The set is wider than what the
  // scanner takes as a word: 0xE9 belongs to it, yet it ends the identifier in caf\xE9. The $
  // stays out, though variable tokens start with it.
  ExpectWordCharacters(h.WordCharacters(), 10u + 26u + 1u + 26u + 23u + 31u + 8u,
                       {'0', '9', 'A', 'Z', '_', 'a', 'z', 192, 214, 216, 246, 248, 255},
                       {'$', '-', '@', 191, 215, 247});

  // A restored value is kept as its low byte until a token is scanned.
  h.RestoreLineState(0xABCDEF);
  // 0xABCDEF is cut to 0xEF and handed back whether or not that number names a construct, so a
  // saved value need not be one that a scan produced.
  EXPECT_EQ(h.SaveLineState(), 0xEFu);
  h.ResetLineState();
  EXPECT_EQ(h.SaveLineState(), P::Normal);
}

TEST(PHPTest, ConfiguredInstance) {
  THighlighters all;
  // The cast doubles as a check of the concrete type: an object of an unrelated class gives null,
  // and the ASSERT then ends the test before php is dereferenced.
  auto* php = dynamic_cast<TSynPHPSyn*>(all.SynPHP);
  ASSERT_NE(php, nullptr);
  EXPECT_EQ(all.Find("SynPHP"), php);
  // The program's settings replace the class's own filter, the long text checked in the test
  // above.
  EXPECT_EQ(php->DefaultFilter(), "n");
  // Here a row is the style, its foreground and its font style. The font styles are all 0, which
  // takes the italic off comments and the bold off reserved words.
  ExpectConfiguredStyles({
      {php->CommentAttri(), RGB(128, 128, 0), 0},
      {php->IdentifierAttri(), RGB(0, 128, 0), 0},
      {php->InvalidSymbolAttri(), clNone, 0},
      {php->KeyAttri(), RGB(230, 115, 0), 0},
      {php->NumberAttri(), RGB(255, 0, 0), 0},
      {php->SpaceAttri(), clNone, 0},
      {php->StringAttri(), RGB(128, 128, 128), 0},
      {php->SymbolAttri(), clNone, 0},
      {php->VariableAttri(), RGB(128, 64, 64), 0},
  });
  // The program's settings count as changes from the class defaults.
  EXPECT_TRUE(php->CommentAttri()->StyleStored());
  // Bold is the default of this style and italic that of comments, so the configured 0 differs
  // from both and has to be reported as stored.
  EXPECT_TRUE(php->KeyAttri()->StyleStored());
  // Used only inside PHP pages: a .php path picks the page highlighter, never this one.
  EXPECT_EQ(all.ForPath("/x/index.php", nullptr),
            static_cast<TSynCustomHighlighter*>(all.MultiPHP));
}

}  // namespace
