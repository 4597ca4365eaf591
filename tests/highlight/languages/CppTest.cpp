// The C/C++ highlighter: one table of lines in, tokens and end states out, plus the
// keyword table's figures, the styles and the configured instance, and a sweep of every
// byte in every line state that checks the scan stays inside the line and always advances.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/languages/SynHighlighterCpp.h"
#include "tests/support/TokenCases.h"

using namespace std::string_literals;

namespace {

constexpr int Cmt = TSynCppSyn::tkComment;
constexpr int Dir = TSynCppSyn::tkDirective;
constexpr int Id = TSynCppSyn::tkIdentifier;
// Keywords match by exact case: "if" is Key, "IF" and "If" are Id.
constexpr int Key = TSynCppSyn::tkKey;
// A bad suffix turns the digits before it into Bad, and scanning restarts at the byte that did not
// fit: "10LL" gives "10L" as Bad and "L" as Id.
constexpr int Num = TSynCppSyn::tkNumber;
constexpr int Sp = TSynCppSyn::tkSpace;
constexpr int Str = TSynCppSyn::tkString;
// The longest known form wins, scanning from the left: "---=" is "--" then "-=". There is no "->*"
// form, so it splits into "->" and "*".
constexpr int Sym = TSynCppSyn::tkSymbol;
// Expected for unrecognized bytes, for a # that starts no directive and for malformed numbers.
constexpr int Bad = TSynCppSyn::tkUnknown;
// Any length is taken, from '' to 'ab', and an unclosed literal ends with its line without
// changing the line state.
constexpr int Chr = TSynCppSyn::tkChar;
// A dot or exponent overrides the octal reading of a leading 0, so "08.5" and "0e9" are floats
// although "08" alone is Bad.
constexpr int Flt = TSynCppSyn::tkFloat;
// In hexadecimal an e is a digit, so a sign after it ends the number: "0x1e+5" is three tokens,
// where the decimal "1.5e+3" is one.
constexpr int Hex = TSynCppSyn::tkHex;
// Needs a further digit after the leading 0: "0" is Num, "00" is Oct, and an 8 or 9 makes the
// number Bad.
constexpr int Oct = TSynCppSyn::tkOctal;

// A line scanned from the normal state that leaves it normal.
TCase One(const char* what, std::string text, std::vector<TTok> tokens) {
  // The closing 0 is the expected end state. Text is a std::string so that a case can hold a NUL,
  // provided its literal has the s suffix; a plain "ab\0cd" would be cut to "ab" on conversion and
  // test nothing.
  return {what, TSynCppSyn::rsNormal, {{std::move(text), std::move(tokens), 0}}};
}

// A case holds a description, the state before its first line and its lines; each line holds the
// text, the expected tokens and the state it leaves. In cases of several lines those states form a
// chain. The continued string opens in normal state, leaves rsContinuedString after its first
// line, keeps it through the empty line and "def\", and returns to rsNormal once "gh" is followed
// by the closing quote.
const std::vector<TCase>& Cases() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<TCase> cases = {
      // White space, line breaks inside the text, the end of the text.
      One("empty line", "", {}),
      One("blanks and control bytes", "  \t\x01\x1f x", {{"  \t\x01\x1f ", Sp}, {"x", Id}}),
      One("CR LF is one space, a lone CR or LF one byte", "a\r\nb\rc\nd",
          {{"a", Id}, {"\r\n", Sp}, {"b", Id}, {"\r", Sp}, {"c", Id}, {"\n", Sp}, {"d", Id}}),
      One("a NUL ends the scan", "ab\0cd"s, {{"ab", Id}}),

      // Words: case-sensitive keywords, shared buckets, hashes beyond the table.
      One("keyword hits and case misses", "if IF If __int64 mov",
          {{"if", Key},
           {" ", Sp},
           {"IF", Id},
           {" ", Sp},
           {"If", Id},
           {" ", Sp},
           {"__int64", Key},
           {" ", Sp},
           {"mov", Id}}),
      One("one bucket, four keywords and a miss", "case __cdecl _cdecl cdecl ecdcl",
          {{"case", Key},
           {" ", Sp},
           {"__cdecl", Key},
           {" ", Sp},
           {"_cdecl", Key},
           {" ", Sp},
           {"cdecl", Key},
           {" ", Sp},
           {"ecdcl", Id}}),
      One("largest hash and beyond the table", "reinterpret_cast zzzzzzzz x_1",
          {{"reinterpret_cast", Key}, {" ", Sp}, {"zzzzzzzz", Id}, {" ", Sp}, {"x_1", Id}}),
      One("asm is a plain keyword", "asm mov ax, bx;",
          {{"asm", Key},
           {" ", Sp},
           {"mov", Id},
           {" ", Sp},
           {"ax", Id},
           {",", Sym},
           {" ", Sp},
           {"bx", Id},
           {";", Sym}}),
      One("high bytes are not word bytes", "ab\xe9", {{"ab", Id}, {"\xe9", Bad}}),

      // Symbols, longest form first.
      One("operator pairs", "!=%=&&&=*=++-+=---=",
          {{"!=", Sym},
           {"%=", Sym},
           {"&&", Sym},
           {"&=", Sym},
           {"*=", Sym},
           {"++", Sym},
           {"-", Sym},
           {"+=", Sym},
           {"--", Sym},
           {"-=", Sym}}),
      One("more operators and single symbols", "==^=|||=/=/(),;?[]{}~",
          {{"==", Sym},
           {"^=", Sym},
           {"||", Sym},
           {"|=", Sym},
           {"/=", Sym},
           {"/", Sym},
           {"(", Sym},
           {")", Sym},
           {",", Sym},
           {";", Sym},
           {"?", Sym},
           {"[", Sym},
           {"]", Sym},
           {"{", Sym},
           {"}", Sym},
           {"~", Sym}}),
      One("three-byte forms and their near misses", "->*...<=><<=>>=::a.b..",
          {{"->", Sym},
           {"*", Sym},
           {"...", Sym},
           {"<=", Sym},
           {">", Sym},
           {"<<=", Sym},
           {">>=", Sym},
           {"::", Sym},
           {"a", Id},
           {".", Sym},
           {"b", Id},
           {".", Sym},
           {".", Sym}}),
      One("unrecognized bytes", "@$\\`\x7f\xff",
          {{"@", Bad}, {"$", Bad}, {"\\", Bad}, {"`", Bad}, {"\x7f", Bad}, {"\xff", Bad}}),

      // Strings.
      One("escaped quote stays inside", "\"a\\\"b\" x",
          {{"\"a\\\"b\"", Str}, {" ", Sp}, {"x", Id}}),
      One("escaped backslash before the closing quote", "\"C:\\\\\" x",
          {{"\"C:\\\\\"", Str}, {" ", Sp}, {"x", Id}}),
      One("other escapes are plain bytes", "\"a\\nb\"", {{"\"a\\nb\"", Str}}),
      One("empty string", "\"\"x", {{"\"\"", Str}, {"x", Id}}),
      One("unterminated string ends with its line", "\"abc", {{"\"abc", Str}}),
      One("an escaped backslash at the end does not continue", "\"a\\\\", {{"\"a\\\\", Str}}),
      {"string continued over lines, an empty line keeps it open",
       TSynCppSyn::rsNormal,
       {{"s = \"abc\\",
         {{"s", Id}, {" ", Sp}, {"=", Sym}, {" ", Sp}, {"\"abc\\", Str}},
         TSynCppSyn::rsContinuedString},
        {"", {}, TSynCppSyn::rsContinuedString},
        {"def\\", {{"def\\", Str}}, TSynCppSyn::rsContinuedString},
        {"gh\" x", {{"gh\"", Str}, {" ", Sp}, {"x", Id}}, TSynCppSyn::rsNormal}}},
      {"a continued line that starts with the quote closes at once",
       TSynCppSyn::rsContinuedString,
       {{"\" + 1", {{"\"", Str}, {" ", Sp}, {"+", Sym}, {" ", Sp}, {"1", Num}}, 0}}},
      {"a continued line may start with an escape",
       TSynCppSyn::rsContinuedString,
       {{"\\\"x\" y", {{"\\\"x\"", Str}, {" ", Sp}, {"y", Id}}, 0}}},

      // Character literals.
      One("character literals of any length", "'a' 'ab' '' 'x",
          {{"'a'", Chr}, {" ", Sp}, {"'ab'", Chr}, {" ", Sp}, {"''", Chr}, {" ", Sp}, {"'x", Chr}}),
      One("escaped quote and backslash in a literal", "'\\'' '\\\\' x",
          {{"'\\''", Chr}, {" ", Sp}, {"'\\\\'", Chr}, {" ", Sp}, {"x", Id}}),
      One("a backslash at the end opens nothing", "'\\", {{"'\\", Chr}}),

      // Directives.
      One("directive then line comment", "  #define X 1 // note",
          {{"  ", Sp}, {"#define X 1 ", Dir}, {"// note", Cmt}}),
      One("a # that does not start its line", "x; # y#",
          {{"x", Id}, {";", Sym}, {" ", Sp}, {"#", Bad}, {" ", Sp}, {"y", Id}, {"#", Bad}}),
      One("a high byte before # is not blank", "\xe9#", {{"\xe9", Bad}, {"#", Bad}}),
      One("slashes that are not comments", "#include <a/b.h>", {{"#include <a/b.h>", Dir}}),
      One("comment inside a directive, directive again after it", "#define X 1 /* note */ + 2",
          {{"#define X 1 ", Dir}, {"/* note */", Cmt}, {" + 2", Dir}}),
      One("comment closing the directive line", "#define X 1 /* note */",
          {{"#define X 1 ", Dir}, {"/* note */", Cmt}}),
      One("the opening /* does not close itself", "#define X /*/ y */ z",
          {{"#define X ", Dir}, {"/*/ y */", Cmt}, {" z", Dir}}),
      One("two comments back to back leave an empty directive token", "#x /* a *//* b */",
          {{"#x ", Dir}, {"/* a */", Cmt}, {"", Dir}, {"/* b */", Cmt}}),
      {"comment opened in a directive, closed on the next line",
       TSynCppSyn::rsNormal,
       {{"#if A /* open", {{"#if A ", Dir}, {"/* open", Cmt}}, TSynCppSyn::rsDirectiveComment},
        {"/* */ #x", {{"/* */", Cmt}, {" #x", Dir}}, TSynCppSyn::rsNormal}}},
      {"directive comment closing at the line end",
       TSynCppSyn::rsDirectiveComment,
       {{"end */", {{"end */", Cmt}}, TSynCppSyn::rsNormal}}},
      {"continued directive, an empty line keeps it open",
       TSynCppSyn::rsNormal,
       {{"#define M(a) \\", {{"#define M(a) \\", Dir}}, TSynCppSyn::rsContinuedDirective},
        {"", {}, TSynCppSyn::rsContinuedDirective},
        {"  (a) + \\", {{"  (a) + \\", Dir}}, TSynCppSyn::rsContinuedDirective},
        {"1", {{"1", Dir}}, TSynCppSyn::rsNormal}}},
      {"continued directive line starting with a line comment",
       TSynCppSyn::rsContinuedDirective,
       {{"// c", {{"", Dir}, {"// c", Cmt}}, 0}}},
      {"continued directive line starting with a block comment",
       TSynCppSyn::rsContinuedDirective,
       {{"/*/ c */ x", {{"", Dir}, {"/*/ c */", Cmt}, {" x", Dir}}, 0}}},
      {"continued directive line opening a comment it does not close",
       TSynCppSyn::rsContinuedDirective,
       {{"x /* y", {{"x ", Dir}, {"/* y", Cmt}}, TSynCppSyn::rsDirectiveComment}}},

      // Comments.
      One("a backslash does not continue a line comment", "a // b \\",
          {{"a", Id}, {" ", Sp}, {"// b \\", Cmt}}),
      One("empty block comment", "/**/x", {{"/**/", Cmt}, {"x", Id}}),
      {"block comment over three lines",
       TSynCppSyn::rsNormal,
       {{"/* one", {{"/* one", Cmt}}, TSynCppSyn::rsBlockComment},
        {"two", {{"two", Cmt}}, TSynCppSyn::rsBlockComment},
        {"", {}, TSynCppSyn::rsBlockComment},
        {"three */ x", {{"three */", Cmt}, {" ", Sp}, {"x", Id}}, TSynCppSyn::rsNormal}}},
      One("a line break inside a comment splits the token", "/* a\nb */ c",
          {{"/* a", Cmt}, {"\n", Sp}, {"b */", Cmt}, {" ", Sp}, {"c", Id}}),
      {"\"/*/\" does not close a block comment",
       TSynCppSyn::rsNormal,
       {{"/*/ x", {{"/*/ x", Cmt}}, TSynCppSyn::rsBlockComment}}},
      {"on a continued comment line a leading \"/*/\" closes it",
       TSynCppSyn::rsBlockComment,
       {{"/*/ x", {{"/*/", Cmt}, {" ", Sp}, {"x", Id}}, 0}}},
      {"a # after a comment closes is not at the line start",
       TSynCppSyn::rsBlockComment,
       {{"*/ #define", {{"*/", Cmt}, {" ", Sp}, {"#", Bad}, {"define", Id}}, 0}}},
      {"a carried comment's own # counts as the line's first byte",
       TSynCppSyn::rsBlockComment,
       {{"#b */ #c", {{"#b */", Cmt}, {" ", Sp}, {"#c", Dir}}, 0}}},
      {"a carried string's own # counts as the line's first byte",
       TSynCppSyn::rsContinuedString,
       {{" #s\" # x", {{" #s\"", Str}, {" ", Sp}, {"# x", Dir}}, 0}}},

      // Numbers.
      One("decimal and octal", "0 00 07 017 9",
          {{"0", Num},
           {" ", Sp},
           {"00", Oct},
           {" ", Sp},
           {"07", Oct},
           {" ", Sp},
           {"017", Oct},
           {" ", Sp},
           {"9", Num}}),
      One("8 and 9 after a leading 0", "08 0789 019 0.9 0e9",
          {{"08", Bad},
           {" ", Sp},
           {"0789", Bad},
           {" ", Sp},
           {"019", Bad},
           {" ", Sp},
           {"0.9", Flt},
           {" ", Sp},
           {"0e9", Flt}}),
      One("hexadecimal", "0x1F 0xFFUL 0XAB 0x1e+5",
          {{"0x1F", Hex},
           {" ", Sp},
           {"0xFFUL", Hex},
           {" ", Sp},
           {"0XAB", Hex},
           {" ", Sp},
           {"0x1e", Hex},
           {"+", Sym},
           {"5", Num}}),
      One("malformed hexadecimal", "0x1.5 0xg 0x; 0xFLL",
          {{"0x1", Bad},
           {".5", Flt},
           {" ", Sp},
           {"0", Bad},
           {"xg", Id},
           {" ", Sp},
           {"0x", Bad},
           {";", Sym},
           {" ", Sp},
           {"0xFL", Bad},
           {"L", Id}}),
      One("stray x", "1x 12x 0x1x",
          {{"1x", Bad}, {" ", Sp}, {"12", Bad}, {"x", Id}, {" ", Sp}, {"0x1x", Bad}}),
      One("floats", "1.5 1.5f 1.5L 1e5 1.5e+3 1.5e-3f 1Lf 08.5 .5e3",
          {{"1.5", Flt},
           {" ", Sp},
           {"1.5f", Flt},
           {" ", Sp},
           {"1.5L", Flt},
           {" ", Sp},
           {"1e5", Flt},
           {" ", Sp},
           {"1.5e+3", Flt},
           {" ", Sp},
           {"1.5e-3f", Flt},
           {" ", Sp},
           {"1Lf", Flt},
           {" ", Sp},
           {"08.5", Flt},
           {" ", Sp},
           {".5e3", Flt}}),
      One("a second dot is taken", "1.5.3", {{"1.5.3", Flt}}),
      One("integer suffixes", "10UL 10LL 1uu 1_",
          {{"10UL", Num},
           {" ", Sp},
           {"10L", Bad},
           {"L", Id},
           {" ", Sp},
           {"1u", Bad},
           {"u", Id},
           {" ", Sp},
           {"1", Bad},
           {"_", Id}}),
      One("malformed float suffixes", "1.5fL 1ff 1.5u",
          {{"1.5f", Bad},
           {"L", Id},
           {" ", Sp},
           {"1f", Bad},
           {"f", Id},
           {" ", Sp},
           {"1.5", Bad},
           {"u", Id}}),
      One("malformed exponents", "1e 1e+ 1.e5 1e5e5 1.5E+x",
          {{"1", Bad},
           {"e", Id},
           {" ", Sp},
           {"1e+", Bad},
           {" ", Sp},
           {"1.", Bad},
           {"e5", Id},
           {" ", Sp},
           {"1e5", Bad},
           {"e5", Id},
           {" ", Sp},
           {"1.5E+", Bad},
           {"x", Id}}),
      One("signs and dots that end a number", "5-3 1..2 123abc",
          {{"5", Num},
           {"-", Sym},
           {"3", Num},
           {" ", Sp},
           {"1", Num},
           {".", Sym},
           {".2", Flt},
           {" ", Sp},
           {"123", Bad},
           {"abc", Id}}),

      // Line states handed in from outside: the low byte counts, unknown values scan as
      // Normal, the assembler comment states as an open block comment.
      {"state 1 in a high word",
       0xFFFFFF01,
       {{"a */ b", {{"a */", Cmt}, {" ", Sp}, {"b", Id}}, 0}}},
      {"assembler comment state 2", 2, {{"a */ b", {{"a */", Cmt}, {" ", Sp}, {"b", Id}}, 0}}},
      {"assembler comment state 3", 3, {{"a", {{"a", Cmt}}, 3}}},
      {"directive comment state", 7, {{"a */ b", {{"a */", Cmt}, {" b", Dir}}, 0}}},
      {"continued string state", 10, {{"a */ b", {{"a */ b", Str}}, 0}}},
      {"continued directive state", 11, {{"a */ b", {{"a */ b", Dir}}, 0}}},
      {"assembler state 4 scans as Normal", 4, {{"a;", {{"a", Id}, {";", Sym}}, 0}}},
      {"assembler block state 5 scans as Normal", 5, {{"}", {{"}", Sym}}, 0}}},
      {"an unknown state on an empty line becomes Normal", 6, {{"", {}, 0}}},
      {"all bits set", 0xFFFFFFFF, {{"a */", {{"a", Id}, {" ", Sp}, {"*", Sym}, {"/", Sym}}, 0}}},
      {"state 0x10A is a continued string", 0x10A, {{"", {}, 10}}},
  };
  return cases;
}

// An empty directive token is the one empty token the language gives.
TEST(CppHighlighter, TokensAndLineStates) {
  TSynCppSyn h;
  RunCases(h, Cases(), nullptr, TEmptyTokens::kAllowed);
}

TEST(CppHighlighter, KeywordTableFigures) {
  TSynCppSyn h;
  const TSynKeywordTable& kw = h.Keywords();
  // These figures pin the keyword list and the hash together; adding or removing a word means
  // updating them.
  EXPECT_EQ(kw.KeywordCount(), 94);
  // One bucket for each hash from 0 to the largest, 206. A word such as "zzzzzzzz" sums to 8 * 27
  // = 216, past the last bucket, and has to come out as an identifier.
  EXPECT_EQ(kw.BucketCount(), 207);
  EXPECT_EQ(kw.NonEmptyBucketCount(), 54);
  EXPECT_EQ(kw.LargestBucketSize(), 5);
  EXPECT_EQ(kw.LargestHash(), 206);
  // The hash is the sum of the letter values: "reinterpret" gives 159, the underscore 0 and "cast"
  // 47, together 206.
  EXPECT_EQ(kw.Hash("reinterpret_cast"), 206);
  // i is 10 and f is 7.
  EXPECT_EQ(kw.Hash("if"), 17);
  // c, d, e, c, l add up to 4 + 5 + 6 + 4 + 13 = 32, and c, a, s, e to 4 + 2 + 20 + 6 = 32. Words
  // sharing a bucket have to be told apart by their text, as "ecdcl", with the same sum but no
  // keyword, shows in the table of cases.
  for (const char* word : {"cdecl", "case", "_cdecl", "__cdecl"}) EXPECT_EQ(kw.Hash(word), 32);
  ExpectEveryKeywordScansAs(h, kw, Key);
  // Lower case letters rank one higher than their capitals, so "if" sums to 17 but "IF" to 15.
  const TSynValueTable& v = TSynCppSyn::CharValues();
  EXPECT_EQ(v['A'], 1);
  EXPECT_EQ(v['Z'], 26);
  EXPECT_EQ(v['a'], 2);
  EXPECT_EQ(v['z'], 27);
  // Underscores and digits weigh nothing, which is why leading underscores leave a word in the
  // same bucket.
  EXPECT_EQ(v['0'] + v['9'] + v['_'], 0);
}

TEST(CppHighlighter, StylesAndFixedValues) {
  TSynCppSyn h;
  // The defaults the class itself sets, before any configuration. Comment and Reserved word have a
  // font style, and Space is the one row with a color other than clNone. A new style needs a row
  // here and a higher count below.
  const std::vector<TStyleRow> rows = {
      {h.AsmAttri(), "Assembler", 0, clNone},
      {h.CommentAttri(), "Comment", fsItalic, clNone},
      {h.DirecAttri(), "Preprocessor", 0, clNone},
      {h.IdentifierAttri(), "Identifier", 0, clNone},
      {h.InvalidAttri(), "Illegal char", 0, clNone},
      {h.KeyAttri(), "Reserved word", fsBold, clNone},
      {h.NumberAttri(), "Number", 0, clNone},
      {h.FloatAttri(), "Float", 0, clNone},
      {h.HexAttri(), "Hexadecimal", 0, clNone},
      {h.OctalAttri(), "Octal", 0, clNone},
      {h.SpaceAttri(), "Space", 0, clWindow},
      {h.StringAttri(), "String", 0, clNone},
      {h.CharAttri(), "Character", 0, clNone},
      {h.SymbolAttri(), "Symbol", 0, clNone},
  };
  EXPECT_EQ(h.StyleCount(), 14);
  ExpectClassStyles(rows);
  ExpectRoles(h, {h.CommentAttri(), h.IdentifierAttri(), h.KeyAttri(), h.StringAttri(),
                  h.SpaceAttri(), h.SymbolAttri()});

  EXPECT_EQ(h.LanguageName(), "C++");
  EXPECT_EQ(h.DefaultFilter(), "C++ Files (*.c,*.cpp,*.h,*.hpp)|*.c;*.cpp;*.h;*.hpp");
  // A highlighter that has not scanned a line yet reports the normal state.
  EXPECT_EQ(h.SaveLineState(), 0u);
  const TSynCharSet words = h.WordCharacters();
  // 63 is 26 capitals, 26 small letters, 10 digits and the underscore; the rest are the bytes 192
  // to 214, 216 to 246 and 248 to 255. This set is wider than what the scanner takes as an
  // identifier: 0xE9, or 233, is in it, yet the table expects that byte to scan as Bad.
  EXPECT_EQ(words.count(), 63u + 23u + 31u + 8u);
  // Both ends of every range, so a bound that is off by one shows up.
  for (unsigned c : {48u, 57u, 65u, 90u, 95u, 97u, 122u, 192u, 214u, 216u, 246u, 248u, 255u})
    EXPECT_TRUE(words.test(c)) << c;
  // Includes the bytes next to the ranges: 64 lies just below A, 191 just below 192, and 215 and
  // 247 are the two gaps, the multiplication and division signs in Latin-1.
  for (unsigned c : {36u, 64u, 127u, 191u, 215u, 247u}) EXPECT_FALSE(words.test(c)) << c;

  // Nothing in this test registers the class, so it has to be in the list already.
  EXPECT_TRUE(IsPlaceable("TSynCppSyn"));
}

TEST(CppHighlighter, ConfiguredInstance) {
  THighlighters all;
  // The cast also checks the type: a missing entry or another class gives null, and the assertion
  // below stops the test before the pointer is used.
  auto* cpp = dynamic_cast<TSynCppSyn*>(all.Find("SynCPP"));
  ASSERT_NE(cpp, nullptr);
  // Configuration replaces the filter of the class. The label names four patterns, but eleven are
  // matched.
  EXPECT_EQ(cpp->DefaultFilter(),
            "C/C++ (*.c,*.cpp,*.h,*.hpp)|*.c;*.cpp;*.h;*.hpp;*.cc;*.cxx;*.c++;*.hh;*.hxx;*.ipp;*.inl");
  // Compares addresses, so the path lookup has to return the very instance found by name.
  EXPECT_EQ(all.ForPath("main.hpp", nullptr), cpp);
  // Shared by eight of the rows below, covering directives, assembler and all literals.
  const TColor azure = RGB(0, 128, 255);
  ExpectConfiguredStyles({{cpp->AsmAttri(), azure, 0},
                          {cpp->CommentAttri(), clFuchsia, 0},
                          {cpp->DirecAttri(), azure, 0},
                          {cpp->IdentifierAttri(), clRed, 0},
                          {cpp->InvalidAttri(), clNone, 0},
                          {cpp->KeyAttri(), RGB(0, 96, 0), 0},
                          {cpp->NumberAttri(), azure, 0},
                          {cpp->FloatAttri(), azure, 0},
                          {cpp->HexAttri(), azure, 0},
                          {cpp->OctalAttri(), azure, 0},
                          {cpp->StringAttri(), azure, 0},
                          {cpp->CharAttri(), azure, 0},
                          {cpp->SpaceAttri(), clNone, 0},
                          {cpp->SymbolAttri(), clNone, 0}});
}

// Every byte after every opening construct, in every line state: tokens tile the line, only
// the documented empty directive token is empty, and no read passes the NUL (the line sits
// in a buffer of exactly its size, so the sanitizer build catches any overrun).
TEST(CppHighlighter, AnyByteInAnyStateStaysInTheLine) {
  // One instance serves the whole sweep, so anything left over from the previous line would show
  // up as a failure in the next.
  TSynCppSyn h;
  // Each prefix stops inside a construct or just before a decision: "0x" has no digit yet, "1e" no
  // exponent, and a quote with a backslash waits for the escaped byte. The swept byte then lands
  // exactly there.
  const std::vector<std::string> prefixes = {"",   "\"", "'",  "#", "/*", "#a/*", "0",
                                             "0x", "1e", "1.", ".", "\\", "a\\",  "\"\\"};
  std::vector<TLineState> states;
  // Goes past the states in use, so gaps such as 4 to 6, 8 and 9 are swept as well; the value
  // added after the loop sets every bit.
  for (TLineState s = 0; s < 16; ++s) states.push_back(s);
  states.push_back(0xFFFFFFFF);
  // 17 states, 14 prefixes, 255 bytes and 3 suffixes make 182070 lines. Byte 0 is left out because
  // a NUL ends the scan, and the tokens would then not add up to the full text. The suffixes try a
  // continuation at the line end and the close of a comment.
  for (const TLineState state : states)
    for (const std::string& prefix : prefixes)
      for (int b = 1; b < 256; ++b)
        for (const char* suffix : {"", "\\", "*/"}) {
          const std::string text = prefix + static_cast<char>(b) + suffix;
          const auto buffer = ExactCopy(text);
          // The state has to be in place before BeginLine, which already scans the first token:
          // the loop reads a token before it first advances.
          h.RestoreLineState(state);
          h.BeginLine(buffer.get(), 0);
          // Sum of the token lengths so far. Each token must start exactly there, which rules out
          // gaps and overlaps.
          int pos = 0;
          int guard = 0;
          // A scanner that stopped advancing would loop forever, so the rounds are capped. Two per
          // byte plus two leaves room for empty directive tokens among tokens of a single byte; a
          // text of 3 bytes gets 9 rounds at most.
          for (; !h.IsLineEnd() && guard <= 2 * static_cast<int>(text.size()) + 2; ++guard) {
            const int kind = h.CurrentTokenKind();
            ASSERT_EQ(h.CurrentTokenStart(), pos) << text;
            // tkNull is excluded by itself, since the range check need not rule it out.
            ASSERT_TRUE(kind >= Cmt && kind <= Oct && kind != TSynCppSyn::tkNull) << text;
            ASSERT_TRUE(h.CurrentTokenLength() > 0 || kind == Dir) << text;
            pos += h.CurrentTokenLength();
            h.AdvanceToken();
          }
          // The loop may also have ended on the guard, so reaching the end is checked separately.
          ASSERT_TRUE(h.IsLineEnd()) << "no end: " << text;
          // Catches a scan that stops early and leaves bytes at the end in no token.
          ASSERT_EQ(pos, static_cast<int>(text.size())) << text;
          const TLineState end = h.SaveLineState();
          // 0 is normal, 1 to 3 are open comments, 7 is a comment inside a directive, 10 a
          // continued string and 11 a continued directive. Other incoming states have to be gone
          // by the end of the line, even when it holds a single token.
          ASSERT_TRUE(end <= 3 || end == 7 || end == 10 || end == 11) << text << " ends in " << end;
        }
}

}  // namespace
