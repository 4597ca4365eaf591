// The Perl highlighter: one table of lines and the tokens they must give, the keyword
// buckets, the styles, and a sweep of awkward byte sequences that must scan safely.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/languages/SynHighlighterPerl.h"

namespace {

using K = TSynPerlSyn;

struct TTok {
  std::string text;
  int kind;
  // EXPECT_EQ on whole token vectors needs this; text and kind both have to agree.
  bool operator==(const TTok&) const = default;
};

// GoogleTest finds this function through the namespace of TTok and uses it when a comparison
// fails, so a mismatch is printed as text and kind number, in the shape of the table rows.
void PrintTo(const TTok& t, std::ostream* os) {
  *os << "{\"" << t.text << "\", " << t.kind << "}";
}

struct TCase {
  const char* name;
  std::vector<std::string> lines;         // scanned in order, as the editor does
  // Needs as many entries as there are lines; an empty line has an empty list.
  std::vector<std::vector<TTok>> tokens;  // per line
};

// Tokens of one line, checking on the way that they tile the line from column 0.
std::vector<TTok> Scan(TSynPerlSyn& h, const std::string& line, int number) {
  std::vector<TTok> out;
  // The line goes in as a C string, so a NUL inside it ends the scan.
  h.BeginLine(line.c_str(), number);
  // Column where the next token has to begin, the sum of the lengths so far. For "use strict;" the
  // tokens start at 0, 3, 4 and 10, and the line ends at 11.
  int expectedStart = 0;
  while (!h.IsLineEnd()) {
    EXPECT_EQ(h.CurrentTokenStart(), expectedStart) << "gap before a token in: " << line;
    EXPECT_GT(h.CurrentTokenLength(), 0) << "empty token in: " << line;
    expectedStart += h.CurrentTokenLength();
    out.push_back({h.CurrentTokenText(), h.CurrentTokenKind()});
    // Tokens of at least one byte mean at most n of them in a line of n bytes. One more shows that
    // the scanner has stopped moving forward, and as the checks above do not end the loop, this
    // exit has to.
    if (out.size() > line.size()) break;
    h.AdvanceToken();
  }
  // At the line end the token start is the length up to the first NUL. line.size() would not do:
  // the text a, NUL, b has size 3, but its scan ends at 1.
  EXPECT_EQ(h.CurrentTokenStart(), static_cast<int>(std::strlen(line.c_str())));
  return out;
}

// A kind often depends on the byte that follows. A minus stays in a number only before e or E, so
// 1-e5 is one token and 1e-5 is three. A lone x or % is a symbol at the line end but an identifier
// before a blank. Three quotes in a row open a single string, so """abc" is closed by its fourth
// quote.
const TCase kCases[] = {
    {"empty line", {""}, {{}}},
    {"pragma after use",
     {"use strict;"},
     {{{"use", K::Key}, {" ", K::Space}, {"strict", K::Pragma}, {";", K::Symbol}}}},
    {"keywords are case-sensitive",
     {"print Print eq EQ xor"},
     {{{"print", K::Key},
       {" ", K::Space},
       {"Print", K::Identifier},
       {" ", K::Space},
       {"eq", K::Operator},
       {" ", K::Space},
       {"EQ", K::Identifier},
       {" ", K::Space},
       {"xor", K::Operator}}}},
    {"lc and if share a bucket, fi misses it",
     {"lc if fi"},
     {{{"lc", K::Key}, {" ", K::Space}, {"if", K::Key}, {" ", K::Space}, {"fi", K::Identifier}}}},
    {"the four-word bucket",
     {"$ERRNO chop redo send odre"},
     {{{"$ERRNO", K::Variable},
       {" ", K::Space},
       {"chop", K::Key},
       {" ", K::Space},
       {"redo", K::Key},
       {" ", K::Space},
       {"send", K::Key},
       {" ", K::Space},
       {"odre", K::Identifier}}}},
    {"largest hash and one beyond the table",
     {"$FORMAT_LINE_BREAK_CHARACTERS $FORMAT_LINE_BREAK_CHARACTERSX"},
     {{{"$FORMAT_LINE_BREAK_CHARACTERS", K::Variable},
       {" ", K::Space},
       {"$FORMAT_LINE_BREAK_CHARACTERSX", K::Identifier}}}},
    {"word scan takes sigils inside a word", {"a$b%c@d_9"}, {{{"a$b%c@d_9", K::Identifier}}}},
    {"list variables and plain identifiers",
     {"@ARGV %INC $ENV %ENV @_ $foo"},
     {{{"@ARGV", K::Variable},
       {" ", K::Space},
       {"%INC", K::Variable},
       {" ", K::Space},
       {"$ENV", K::Variable},
       {" ", K::Space},
       {"%ENV", K::Identifier},
       {" ", K::Space},
       {"@_", K::Identifier},
       {" ", K::Space},
       {"$foo", K::Identifier}}}},
    {"punctuation variables take two bytes",
     {"$_foo $10 $#a $\" $\\ $` $| $$y"},
     {{{"$_", K::Variable},
       {"foo", K::Identifier},
       {" ", K::Space},
       {"$1", K::Variable},
       {"0", K::Number},
       {" ", K::Space},
       {"$#", K::Variable},
       {"a", K::Identifier},
       {" ", K::Space},
       {"$\"", K::Variable},
       {" ", K::Space},
       {"$\\", K::Variable},
       {" ", K::Space},
       {"$`", K::Variable},
       {" ", K::Space},
       {"$|", K::Variable},
       {" ", K::Space},
       {"$$", K::Variable},
       {"y", K::Identifier}}}},
    {"comma, brace and blank after $ are no variable",
     {"$, ${a} $ b"},
     {{{"$", K::Identifier},
       {",", K::Symbol},
       {" ", K::Space},
       {"$", K::Identifier},
       {"{", K::Symbol},
       {"a", K::Identifier},
       {"}", K::Symbol},
       {" ", K::Space},
       {"$", K::Identifier},
       {" ", K::Space},
       {"b", K::Identifier}}}},
    {"caret variables",
     {"$^W $^Z $^"},
     {{{"$^W", K::Variable},
       {" ", K::Space},
       {"$", K::Identifier},
       {"^", K::Symbol},
       {"Z", K::Identifier},
       {" ", K::Space},
       {"$^", K::Variable}}}},
    {"percent and x forms",
     {"%= % x= x xor", "%", "x"},
     {{{"%=", K::Symbol},
       {" ", K::Space},
       {"%", K::Identifier},
       {" ", K::Space},
       {"x=", K::Symbol},
       {" ", K::Space},
       {"x", K::Identifier},
       {" ", K::Space},
       {"xor", K::Operator}},
      {{"%", K::Symbol}},
      {{"x", K::Symbol}}}},
    {"number shapes",
     {"0x1F 1_000 3.14 .5 12abc 12g"},
     {{{"0x1F", K::Number},
       {" ", K::Space},
       {"1_000", K::Number},
       {" ", K::Space},
       {"3.14", K::Number},
       {" ", K::Space},
       {".5", K::Number},
       {" ", K::Space},
       {"12abc", K::Number},
       {" ", K::Space},
       {"12", K::Number},
       {"g", K::Identifier}}}},
    {"ranges and dots",
     {"1..10 1...3 .foo .= . _"},
     {{{"1", K::Number},
       {"..", K::Symbol},
       {"10", K::Number},
       {" ", K::Space},
       {"1", K::Number},
       {"...", K::Symbol},
       {"3", K::Number},
       {" ", K::Space},
       {".", K::Symbol},
       {"foo", K::Identifier},
       {" ", K::Space},
       {".=", K::Symbol},
       {" ", K::Space},
       {".", K::Number},
       {" ", K::Space},
       {"_", K::Identifier}}}},
    {"a minus stays in a number only before e or E",
     {"1e-5 2-1 1-e5 3-E"},
     {{{"1e", K::Number},
       {"-", K::Symbol},
       {"5", K::Number},
       {" ", K::Space},
       {"2", K::Number},
       {"-", K::Symbol},
       {"1", K::Number},
       {" ", K::Space},
       {"1-e5", K::Number},
       {" ", K::Space},
       {"3-E", K::Number}}}},
    {"longest operator forms",
     {"!== <=> <<= **= ||= &&= -> :: =~ !~ >>="},
     {{{"!=", K::Symbol}, {"=", K::Symbol},   {" ", K::Space}, {"<=>", K::Symbol},
       {" ", K::Space},   {"<<=", K::Symbol}, {" ", K::Space}, {"**=", K::Symbol},
       {" ", K::Space},   {"||=", K::Symbol}, {" ", K::Space}, {"&&=", K::Symbol},
       {" ", K::Space},   {"->", K::Symbol},  {" ", K::Space}, {"::", K::Symbol},
       {" ", K::Space},   {"=~", K::Symbol},  {" ", K::Space}, {"!~", K::Symbol},
       {" ", K::Space},   {">>=", K::Symbol}}}},
    {"operators fall back to their first byte",
     {"+-*/:<>^|&!=", "+"},
     {{{"+", K::Symbol},
       {"-", K::Symbol},
       {"*", K::Symbol},
       {"/", K::Symbol},
       {":", K::Symbol},
       {"<", K::Symbol},
       {">", K::Symbol},
       {"^", K::Symbol},
       {"|", K::Symbol},
       {"&", K::Symbol},
       {"!=", K::Symbol}},
      {{"+", K::Symbol}}}},
    {"single symbols and unrecognized bytes",
     {"(){}[];,?\\~`\x7f\xc0\xff"},
     {{{"(", K::Symbol},
       {")", K::Symbol},
       {"{", K::Symbol},
       {"}", K::Symbol},
       {"[", K::Symbol},
       {"]", K::Symbol},
       {";", K::Symbol},
       {",", K::Symbol},
       {"?", K::Symbol},
       {"\\", K::Symbol},
       {"~", K::Symbol},
       {"`", K::Unrecognized},
       {"\x7f", K::Unrecognized},
       {"\xc0", K::Unrecognized},
       {"\xff", K::Unrecognized}}}},
    {"white space runs, control bytes included",
     {"\t \x01\x0c\x1f a"},
     {{{"\t \x01\x0c\x1f ", K::Space}, {"a", K::Identifier}}}},
    {"line breaks inside the text",
     {"a\r\nb\rc\nd"},
     {{{"a", K::Identifier},
       {"\r\n", K::Space},
       {"b", K::Identifier},
       {"\r", K::Space},
       {"c", K::Identifier},
       {"\n", K::Space},
       {"d", K::Identifier}}}},
    {"a NUL ends the scan", {std::string("a\0b", 3)}, {{{"a", K::Identifier}}}},
    {"comment to the end of the line, not beyond a CR",
     {"$x; # note \"q\"", "# a\rb"},
     {{{"$x", K::Identifier}, {";", K::Symbol}, {" ", K::Space}, {"# note \"q\"", K::Comment}},
      {{"# a", K::Comment}, {"\r", K::Space}, {"b", K::Identifier}}}},
    {"escaped quote stays in a double-quoted string",
     {"\"a\\\"b\" c"},
     {{{"\"a\\\"b\"", K::String}, {" ", K::Space}, {"c", K::Identifier}}}},
    {"escaped backslash closes the string at the next quote",
     {"\"C:\\\\\" . 'x'"},
     {{{"\"C:\\\\\"", K::String},
       {" ", K::Space},
       {".", K::Number},
       {" ", K::Space},
       {"'x'", K::String}}}},
    {"escape pairs chain",
     {"\"a\\\\\\\"b\" c", "\"\\\\\\\\\"x\""},
     {{{"\"a\\\\\\\"b\"", K::String}, {" ", K::Space}, {"c", K::Identifier}},
      {{"\"\\\\\\\\\"", K::String}, {"x", K::Identifier}, {"\"", K::String}}}},
    {"other escapes change nothing",
     {"\"\\n\\t\" 1"},
     {{{"\"\\n\\t\"", K::String}, {" ", K::Space}, {"1", K::Number}}}},
    {"single quotes know no escape",
     {"'a\\'b' 'C:\\\\'"},
     {{{"'a\\'", K::String},
       {"b", K::Identifier},
       {"' '", K::String},
       {"C", K::Identifier},
       {":", K::Symbol},
       {"\\", K::Symbol},
       {"\\", K::Symbol},
       {"'", K::String}}}},
    {"three quotes open one string",
     {"\"\"\"abc\" d", "\"\"\"", "\"\" e"},
     {{{"\"\"\"abc\"", K::String}, {" ", K::Space}, {"d", K::Identifier}},
      {{"\"\"\"", K::String}},
      {{"\"\"", K::String}, {" ", K::Space}, {"e", K::Identifier}}}},
    {"unterminated strings end at the line end",
     {"\"abc", "\"ab\\", "\"", "'", "'ab\\"},
     {{{"\"abc", K::String}},
      {{"\"ab\\", K::String}},
      {{"\"", K::String}},
      {{"'", K::String}},
      {{"'ab\\", K::String}}}},
    {"a string stopped by a CR takes it",
     {"\"a\rb\""},
     {{{"\"a\r", K::String}, {"b", K::Identifier}, {"\"", K::String}}}},
    {"nothing carries over to the next line",
     {"\"open", "b\"", "# c", "x"},
     {{{"\"open", K::String}},
      {{"b", K::Identifier}, {"\"", K::String}},
      {{"# c", K::Comment}},
      {{"x", K::Symbol}}}},
    {"POD and quote-like words are ordinary code",
     {"=head1 m/a+/"},
     {{{"=", K::Symbol},
       {"head1", K::Identifier},
       {" ", K::Space},
       {"m", K::Key},
       {"/", K::Symbol},
       {"a", K::Identifier},
       {"+", K::Symbol},
       {"/", K::Symbol}}}},
};

TEST(PerlHighlighter, Cases) {
  TSynPerlSyn h;
  for (const TCase& c : kCases) {
    // Adds the name of the case to a failure, also to one reported inside Scan, since a single
    // test runs the whole table.
    SCOPED_TRACE(c.name);
    // Keeps c.tokens[k] within bounds in the loop below.
    ASSERT_EQ(c.lines.size(), c.tokens.size());
    // Once for each case and not for each line: the lines must have the chance to affect one
    // another for the test to show that they do not.
    h.ResetLineState();
    for (size_t k = 0; k < c.lines.size(); ++k) {
      EXPECT_EQ(Scan(h, c.lines[k], static_cast<int>(k)), c.tokens[k]) << "line " << k;
      // The state has to be 0 even after a line such as "open, whose string has no closing quote.
      EXPECT_EQ(h.SaveLineState(), 0u);
    }
  }
}

// Each byte alone on a line: its first-byte rule decides the one token.
TEST(PerlHighlighter, EveryByteAloneHasItsRule) {
  TSynPerlSyn h;
  auto in = [](int b, std::string_view set) {
    return set.find(static_cast<char>(b)) != std::string_view::npos;
  };
  // Byte 0 is left out because it ends the line, so there would be no token to check.
  for (int b = 1; b < 256; ++b) {
    int kind = K::Unrecognized;  // backquote and 127 to 255
    // The order of the tests matters. x, m and q are letters, but x alone is a symbol and m and q
    // are keywords, so they are picked out before the letter range makes identifiers of the rest.
    // A lone dot counts as a number, and a lone $ or @ as an identifier, since nothing follows to
    // make it a variable.
    if (b <= 32)
      kind = K::Space;
    else if (b == '#')
      kind = K::Comment;
    else if (in(b, "\"'"))
      kind = K::String;
    else if (in(b, "%x!&*+-/:<=>^|(),;?[\\]{}~"))
      kind = K::Symbol;
    else if (in(b, "mq"))
      kind = K::Key;
    else if (in(b, "$@_") || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'))
      kind = K::Identifier;
    else if (b == '.' || (b >= '0' && b <= '9'))
      kind = K::Number;
    const std::string line(1, static_cast<char>(b));
    // The byte must come back as a single token even if it normally opens something longer, such
    // as a quote or a #.
    EXPECT_EQ(Scan(h, line, 0), (std::vector<TTok>{{line, kind}})) << "byte " << b;
  }
}

TEST(PerlHighlighter, KeywordBuckets) {
  TSynPerlSyn h;
  const TSynKeywordTable& kw = h.Keywords();
  // The hash is the sum of the byte values, so sums 0 to 2167 need 2168 buckets. The longest
  // variable name with an X added gives 2167 + 88 = 2255, which is beyond the table, and has to
  // come out as an identifier.
  EXPECT_EQ(kw.BucketCount(), 2168);
  EXPECT_EQ(kw.KeywordCount(), 282);
  EXPECT_EQ(kw.NonEmptyBucketCount(), 238);
  // Bucket 426 holds four words: $ERRNO, chop, redo and send. The letters of odre add up to 426
  // too, so the scanner must compare the word itself and not be content with a filled bucket.
  EXPECT_EQ(kw.LargestBucketSize(), 4);
  EXPECT_EQ(kw.LargestHash(), 2167);
  EXPECT_EQ(kw.Hash("$FORMAT_LINE_BREAK_CHARACTERS"), 2167);
  EXPECT_EQ(kw.Hash("m"), 109);
  // l and c are 108 + 99, i and f are 105 + 102. The order of the letters does not enter the sum,
  // so fi shares this hash without being a keyword.
  EXPECT_EQ(kw.Hash("lc"), 207);
  EXPECT_EQ(kw.Hash("if"), 207);

  // Every keyword sits in the bucket of its own hash, and scanned alone gives its kind.
  int perKind[12] = {};
  for (int b = 0; b < kw.BucketCount(); ++b) {
    for (const auto& entry : kw.Bucket(b)) {
      EXPECT_EQ(kw.Hash(entry.keyword), b) << entry.keyword;
      // Scanning the keyword by itself goes through the first-byte rules as well, so this also
      // shows that a word with a sigil, such as $ERRNO, is recognized whole.
      const std::vector<TTok> tokens = Scan(h, entry.keyword, 0);
      EXPECT_EQ(tokens, (std::vector<TTok>{{entry.keyword, entry.kind}}));
      // The kind serves as an index here, so each keyword's kind has to lie between 0 and 11.
      ++perKind[entry.kind];
    }
  }
  // 11 + 9 + 54 + 208 = 282, the full keyword count, so no keyword has a kind besides these four.
  EXPECT_EQ(perKind[K::Operator], 11);
  EXPECT_EQ(perKind[K::Pragma], 9);
  EXPECT_EQ(perKind[K::Variable], 54);
  EXPECT_EQ(perKind[K::Key], 208);
}

TEST(PerlHighlighter, StylesAndFixedValues) {
  TSynPerlSyn h;
  struct TStyleRow {
    TSynHighlighterAttributes* style;
    const char* name;
    TColor foreground;
    TFontStyles fontStyle;
  };
  // Space is the one style with a foreground of its own, clWindow; the background is checked in
  // the loop, as it is clNone for each of them.
  const TStyleRow rows[] = {
      {h.CommentAttri(), "Comment", clNone, fsItalic},
      {h.IdentifierAttri(), "Identifier", clNone, 0},
      {h.InvalidAttri(), "Illegal char", clNone, 0},
      {h.KeyAttri(), "Reserved word", clNone, fsBold},
      {h.NumberAttri(), "Number", clNone, 0},
      {h.OperatorAttri(), "Operator", clNone, 0},
      {h.PragmaAttri(), "Pragma", clNone, fsBold},
      {h.SpaceAttri(), "Space", clWindow, 0},
      {h.StringAttri(), "String", clNone, 0},
      {h.SymbolAttri(), "Symbol", clNone, 0},
      {h.VariableAttri(), "Variable", clNone, fsBold},
  };
  EXPECT_EQ(h.StyleCount(), 11);
  for (const TStyleRow& r : rows) {
    SCOPED_TRACE(r.name);
    // Ends the test before a null style is dereferenced below.
    ASSERT_NE(r.style, nullptr);
    EXPECT_EQ(r.style->Name(), r.name);
    EXPECT_EQ(r.style->Foreground(), r.foreground);
    EXPECT_EQ(r.style->Background(), clNone);
    EXPECT_EQ(r.style->Style(), r.fontStyle);
    // On a new highlighter neither flag may be set: the defaults, even bold and the clWindow of
    // Space, do not count as changed settings.
    EXPECT_FALSE(r.style->ForegroundStored() || r.style->StyleStored());
  }

  // The position in this list is the role number, from 0 for comments to 5 for symbols.
  const TSynHighlighterAttributes* roles[] = {h.CommentAttri(), h.IdentifierAttri(),
                                              h.KeyAttri(),     h.StringAttri(),
                                              h.SpaceAttri(),   h.SymbolAttri()};
  for (int role = 0; role < 6; ++role) EXPECT_EQ(h.StyleForRole(role), roles[role]);
  // One below and one above the valid range; both have to give null.
  EXPECT_EQ(h.StyleForRole(-1), nullptr);
  EXPECT_EQ(h.StyleForRole(6), nullptr);

  const TSynCharSet words = h.WordCharacters();
  // The 4 stands for $, %, @ and _. With ten digits, two alphabets and the high bytes 192 to 214,
  // 216 to 246 and 248 to 255 the set has 128 members.
  EXPECT_EQ(words.count(), 4u + 10 + 26 + 26 + 23 + 31 + 8);
  // These are the four extra characters and edges of the runs. The high bytes belong to the set
  // although the scanner reports 0xC0 and 0xFF as unrecognized; the list below holds characters
  // that must stay out, such as 215 and 247 in the gaps.
  for (unsigned c : {36u, 37u, 64u, 95u, 48u, 57u, 90u, 122u, 192u, 214u, 216u, 246u, 248u, 255u})
    EXPECT_TRUE(words.test(c)) << c;
  for (unsigned c : {35u, 39u, 45u, 46u, 96u, 127u, 191u, 215u, 247u})
    EXPECT_FALSE(words.test(c)) << c;

  EXPECT_EQ(h.LanguageName(), "Perl");
  EXPECT_EQ(h.ClassName(), "TSynPerlSyn");
  EXPECT_EQ(h.DefaultFilter(), "Perl Files (*.pl,*.pm,*.cgi)|*.pl;*.pm;*.cgi");

  // The end-of-line token has no style; every other kind draws with its own.
  h.BeginLine("", 0);
  // An empty line is at its end from the start, so there is no token to give a style to.
  EXPECT_EQ(h.CurrentTokenStyle(), nullptr);
  h.BeginLine("`", 0);
  EXPECT_EQ(h.CurrentTokenStyle(), h.InvalidAttri());
}

TEST(PerlHighlighter, AnyRestoredStateScansAsTheOnlyState) {
  TSynPerlSyn h;
  // The values cover 0, small numbers, a full low byte, the bit just above it and all bits set.
  for (TLineState value : {0u, 1u, 8u, 0xFFu, 0x100u, 0x12345678u, 0xFFFFFFFFu}) {
    h.RestoreLineState(value);
    // Read back before any scan, which shows that the restored value is dropped at once and does
    // not wait for the first token.
    EXPECT_EQ(h.SaveLineState(), 0u) << value;
    // If a restored value could mean an open string, the first quote would close it and the rest
    // would split into other tokens.
    EXPECT_EQ(Scan(h, "\"s # x", 0), (std::vector<TTok>{{"\"s # x", K::String}})) << value;
    EXPECT_EQ(h.SaveLineState(), 0u) << value;
  }
}

// Lines built of the prefixes that start a rule looking ahead, each followed by every byte,
// then seeded random lines. Each line lives in a buffer of exactly its size, so a read past
// the NUL shows under the address sanitizer; Scan checks that the tokens tile the line.
TEST(PerlHighlighter, AwkwardBytesScanSafely) {
  TSynPerlSyn h;
  // An ASSERT needs a function that returns nothing and leaves only this lambda, so after a
  // failure the sweep goes on with the next line.
  auto scanExact = [&h](const std::string& text) {
    const size_t n = std::strlen(text.c_str());
    // The extra byte is for the NUL, the last byte a look-ahead may read. A std::string may have
    // spare room behind its text, where a read too far would go unnoticed.
    auto buffer = std::make_unique<char[]>(n + 1);
    std::memcpy(buffer.get(), text.c_str(), n + 1);
    std::vector<TTok> tokens;
    h.BeginLine(buffer.get(), 0);
    int end = 0;
    // n bytes in tokens of at least one byte need at most n advances. The limit lets a scanner
    // that is stuck end in the check after the loop and not run forever.
    for (size_t guard = 0; !h.IsLineEnd() && guard <= n; ++guard) {
      ASSERT_EQ(h.CurrentTokenStart(), end) << text;
      ASSERT_GT(h.CurrentTokenLength(), 0) << text;
      end += h.CurrentTokenLength();
      h.AdvanceToken();
    }
    // Tells the two ways out of the loop apart: the line was finished, or the limit was reached.
    ASSERT_TRUE(h.IsLineEnd()) << text;
    ASSERT_EQ(end, static_cast<int>(n)) << text;
  };
  const char* prefixes[] = {"",  "\"", "\"\"", "'",  "$",    "$^", "%",  "x",  ".", "..",
                            "1", "1-", "#",    "\r", "\"\\", "<",  "<=", "&&", "|", "*"};
  // 20 prefixes, 255 bytes and two forms give 10200 lines.
  for (const char* prefix : prefixes)
    for (int b = 1; b < 256; ++b) {
      scanExact(std::string(prefix) + static_cast<char>(b));
      // Doubling the byte also reaches rules that look two bytes ahead: a dot followed by two more
      // is the three-dot operator.
      scanExact(std::string(prefix) + static_cast<char>(b) + static_cast<char>(b));
    }

  // The fixed seed gives the same lines in each run, so a failure can be repeated.
  std::mt19937 random(20240607);
  // Mostly characters that open, continue or end a rule; drawing from all byte values alone would
  // seldom put two of them side by side.
  const std::string alphabet = "\"'\\$%^x.#-e1=<>&|*\r\n \x01\x80\xff";
  for (int i = 0; i < 20000; ++i) {
    // The length is 0 to 11, so empty lines occur too. The blanks are overwritten by the loop.
    std::string line(random() % 12, ' ');
    // About three characters in four come from the alphabet, the others are any byte from 1 to
    // 255. NUL is never drawn, as it would cut the line short.
    for (char& c : line)
      c = random() % 4 ? alphabet[random() % alphabet.size()]
                       : static_cast<char>(random() % 255 + 1);
    scanExact(line);
  }
}

TEST(PerlHighlighter, ConfiguredInstance) {
  THighlighters all;
  // The pointer is dereferenced below, so a null one has to end the test here.
  ASSERT_NE(all.SynPerl, nullptr);
  EXPECT_EQ(all.Find("SynPerl"), all.SynPerl);
  EXPECT_EQ(all.SynPerl->ClassName(), "TSynPerlSyn");
  // The program's instance answers to more than the .pl, .pm and .cgi of the class's default
  // filter: .plx and .PERL in capitals are taken too, and a directory in front of the name makes
  // no difference.
  for (const char* path : {"a.pl", "b.PERL", "c.pm", "d.plx", "dir/e.cgi"})
    EXPECT_EQ(all.ForPath(path, nullptr), all.SynPerl) << path;
}

}  // namespace
