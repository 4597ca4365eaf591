// The HTML highlighter: one table of lines in, tokens and end state out, plus the tables it
// is built from (styles, tag-name buckets, entities) and a scan of random bytes from every
// start state.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/languages/SynHighlighterHtml.h"
#include "tests/support/TokenCases.h"

namespace {

using H = TSynHTMLSyn;

// Token kinds count from 0 (KindName below lists 0 to 11), so -1 can stand in a token list without
// being taken for a kind. Scan and the case table must both use this value, or lists of several
// lines would never compare equal.
constexpr int kNextLine = -1;

// One row of the table. The fields are filled by position, so `start` stays last: that lets most
// rows leave it out and begin in plain text.
struct Case {
  const char* name;
  std::vector<std::string> lines;
  std::vector<TTok> tokens;  // kNextLine between the lines' tokens
  // The state after the last line. What a row's earlier lines leave behind shows only through the
  // tokens of the line that follows.
  TLineState end;
  TLineState start = H::InText;
};

// Turns a kind into a word for the compared and printed token lists. A name's place in the array
// is the numeric value of its kind, so the array has to follow the order of the highlighter's
// kinds, and a new kind needs a name here and a higher limit below. Kinds out of range share "?",
// so this name cannot tell two of them apart.
const char* KindName(int kind) {
  static const char* const names[] = {"And",    "ASP",  "Comment",  "Identifier",
                                      "Key",    "EOL",  "Space",    "String",
                                      "Symbol", "Text", "UndefKey", "Value"};
  // Must come before the range test, which would turn -1 into "?".
  if (kind == kNextLine) return "/";
  return kind >= 0 && kind < 12 ? names[kind] : "?";
}

// Scans the lines as the editor does after `start`, one token list for them all. A text
// token may be empty where an entity reference is pending.
std::vector<TTok> Scan(H& h, const std::vector<std::string>& lines, TLineState start) {
  std::vector<TTok> out;
  // Callers use one highlighter for many scans, so each scan first drops the state of the one
  // before. The order matters: a reset after the restore would put the state back to InText and
  // lose `start`.
  h.ResetLineState();
  h.RestoreLineState(start);
  // Nothing is restored between lines. The state one line ends in is the state the next one starts
  // from, which is what the cases with several lines test.
  for (size_t k = 0; k < lines.size(); ++k) {
    // The mark goes between lines, not after them, so a one-line case has none. An empty line in
    // the middle gives two marks in a row, as in the case with "href=", "" and "x>".
    if (k > 0) out.push_back({"", kNextLine});
    // Empty tokens have to be allowed here: a reference at the start of a line, such as "&lt;x",
    // comes after a text token of length 0.
    for (TTok& t : ScanLine(h, lines[k], static_cast<int>(k), TEmptyTokens::kAllowed))
      out.push_back(std::move(t));
  }
  return out;
}

// A tag name is looked up by the sum of its characters' values, slash included. "/BLOCKQUOTE" is
// 122 for the slash plus 121 for the letters, 243, the last bucket. "/blockquotd1" loses one for
// the d and gains one for the digit, so it reaches the same bucket, matches nothing there and is
// UndefKey. "/BLOCKQUOTF" sums to 244 and "/MULTICOLS" to 246, past the table, and such names
// become Identifier instead.
const std::vector<Case>& Cases() {
  // Built once, on the first call, and returned by reference afterwards. In the rows for restored
  // states a value without a rule of its own scans as in a tag: 6 is still 6 after a word, while
  // 200 becomes InText once a ">" closes the tag. Bits above the low byte are dropped, so 0x1200 +
  // InComment continues a comment and 0xFFFFFFFF is saved as 255.
  static const std::vector<Case> cases = {
      // Tags and tag names.
      {"simple element",
       {"<b>x</b>"},
       {{"<", H::Symbol},
        {"b", H::Key},
        {">", H::Symbol},
        {"x", H::Text},
        {"<", H::Symbol},
        {"/b", H::Key},
        {">", H::Symbol}},
       H::InText},
      {"tag names ignore case, digits end the name",
       {"<H2><h2><h7><h1a><TaBlE><OBJECT>"},
       {{"<", H::Symbol},
        {"H2", H::Key},
        {">", H::Symbol},
        {"<", H::Symbol},
        {"h2", H::Key},
        {">", H::Symbol},
        {"<", H::Symbol},
        {"h7", H::UndefKey},
        {">", H::Symbol},
        {"<", H::Symbol},
        {"h1", H::Key},
        {"a", H::Identifier},
        {">", H::Symbol},
        {"<", H::Symbol},
        {"TaBlE", H::Key},
        {">", H::Symbol},
        {"<", H::Symbol},
        {"OBJECT", H::Key},
        {">", H::Symbol}},
       H::InText},
      {"hash edges: 243 known and unknown, 244 and 246 beyond the table",
       {"</BLOCKQUOTE></blockquotd1></BLOCKQUOTF></MULTICOLS><section>"},
       {{"<", H::Symbol},
        {"/BLOCKQUOTE", H::Key},
        {">", H::Symbol},
        {"<", H::Symbol},
        {"/blockquotd1", H::UndefKey},
        {">", H::Symbol},
        {"<", H::Symbol},
        {"/BLOCKQUOTF", H::Identifier},
        {">", H::Symbol},
        {"<", H::Symbol},
        {"/MULTICOLS", H::Identifier},
        {">", H::Symbol},
        {"<", H::Symbol},
        {"section", H::UndefKey},
        {">", H::Symbol}},
       H::InText},
      {"doctype",
       {"<!DOCTYPE html>"},
       {{"<", H::Symbol},
        {"!DOCTYPE", H::Key},
        {" ", H::Space},
        {"html", H::Identifier},
        {">", H::Symbol}},
       H::InText},
      {"processing instruction: empty tag name",
       {"<?xml version=\"1.0\"?>"},
       {{"<", H::Symbol},
        {"", H::UndefKey},
        {"?xml", H::Identifier},
        {" ", H::Space},
        {"version", H::Identifier},
        {"=", H::Symbol},
        {"\"1.0\"", H::Value},
        {"?", H::Identifier},
        {">", H::Symbol}},
       H::InText},
      {"a digit starts a tag name",
       {"<1>"},
       {{"<", H::Symbol}, {"1", H::UndefKey}, {">", H::Symbol}},
       H::InText},
      {"white space before the tag name",
       {"< b>"},
       {{"<", H::Symbol}, {" ", H::Space}, {"b", H::Key}, {">", H::Symbol}},
       H::InText},

      // Attributes and quoted strings.
      {"attribute values, quoted or not",
       {"<a b = \"x y\" c=x\"y=z d='x y'>"},
       {{"<", H::Symbol},
        {"a", H::Key},
        {" ", H::Space},
        {"b", H::Identifier},
        {" ", H::Space},
        {"=", H::Symbol},
        {" ", H::Space},
        {"\"x y\"", H::Value},
        {" ", H::Space},
        {"c", H::Identifier},
        {"=", H::Symbol},
        {"x\"y=z", H::Value},
        {" ", H::Space},
        {"d", H::Identifier},
        {"=", H::Symbol},
        {"'x", H::Value},
        {" ", H::Space},
        {"y'", H::Identifier},
        {">", H::Symbol}},
       H::InText},
      {"quoted text that is no value is a string and changes no state",
       {"<\"x\" a\"b\">"},
       {{"<", H::Symbol},
        {"\"x\"", H::String},
        {" ", H::Space},
        {"a", H::Key},
        {"\"b\"", H::String},
        {">", H::Symbol}},
       H::InText},
      {"a backslash does not escape a quote",
       {"<a b=\"x\\\"y\">"},
       {{"<", H::Symbol},
        {"a", H::Key},
        {" ", H::Space},
        {"b", H::Identifier},
        {"=", H::Symbol},
        {"\"x\\\"", H::Value},
        {"y", H::Identifier},
        {"\">", H::String}},
       H::InTag},
      {"an unclosed value ends with its line, the tag goes on",
       {"<a b=\"xy", "c>"},
       {{"<", H::Symbol},
        {"a", H::Key},
        {" ", H::Space},
        {"b", H::Identifier},
        {"=", H::Symbol},
        {"\"xy", H::Value},
        {"", kNextLine},
        {"c", H::Identifier},
        {">", H::Symbol}},
       H::InText},
      {"tag name, attribute and value carried over line ends",
       {"<", "a", "href=", "", "x>"},
       {{"<", H::Symbol},
        {"", kNextLine},
        {"a", H::Key},
        {"", kNextLine},
        {"href", H::Identifier},
        {"=", H::Symbol},
        {"", kNextLine},
        {"", kNextLine},
        {"x", H::Value},
        {">", H::Symbol}},
       H::InText},
      {"white space in a tag; a tab starts a new token",
       {"<a \x01\t x\x7f>"},
       {{"<", H::Symbol},
        {"a", H::Key},
        {" \x01", H::Space},
        {"\t ", H::Space},
        {"x\x7f", H::Identifier},
        {">", H::Symbol}},
       H::InText},

      // Text and entity references.
      {"text with an unknown ampersand and markup characters",
       {"Tom & Jerry said a>b=\"c\" \xe9"},
       {{"Tom & Jerry said a>b=\"c\" \xe9", H::Text}},
       H::InText},
      {"named references",
       {"a &amp; b &AMP; &amp &am"},
       {{"a ", H::Text},
        {"&amp;", H::And},
        {" b ", H::Text},
        {"&AMP;", H::And},
        {" &amp &am", H::Text}},
       H::InText},
      {"a reference at the line start follows an empty text token",
       {"&lt;x"},
       {{"", H::Text}, {"&lt;", H::And}, {"x", H::Text}},
       H::InText},
      {"numeric references",
       {"&#169;&#;&#x41; &#12 z&#7"},
       {{"", H::Text},
        {"&#169;", H::And},
        {"", H::Text},
        {"&#;", H::And},
        {"&#", H::Text},
        {"x41; &#12", H::Text},
        {" z&#7", H::Text}},
       H::InText},
      {"tabs and control characters split text",
       {"a\tb\t\t c\x02\x03"},
       {{"a", H::Text},
        {"\t", H::Space},
        {"b", H::Text},
        {"\t", H::Space},
        {"\t ", H::Space},
        {"c", H::Text},
        {"\x02\x03", H::Space}},
       H::InText},
      {"carriage return and line feed inside a line",
       {"a\rb\r\nc\n\rd"},
       {{"a", H::Text},
        {"\r", H::Space},
        {"b", H::Text},
        {"\r\n", H::Space},
        {"c", H::Text},
        {"\n", H::Space},
        {"\r", H::Space},
        {"d", H::Text}},
       H::InText},
      {"an ampersand ends a tag",
       {"<p &x>", "<p &#38;x>", "<p &amp;>"},
       {{"<", H::Symbol},
        {"p", H::Key},
        {" ", H::Space},
        {"", H::Text},
        {"&x>", H::Text},
        {"", kNextLine},
        {"<", H::Symbol},
        {"p", H::Key},
        {" ", H::Space},
        {"&#38;", H::And},
        {"x>", H::Text},
        {"", kNextLine},
        {"<", H::Symbol},
        {"p", H::Key},
        {" ", H::Space},
        {"", H::Text},
        {"", H::Text},
        {"&amp;", H::And},
        {">", H::Text}},
       H::InText},

      // Comments.
      {"comment on one line",
       {"<!-- a -- > b -->c"},
       {{"<!--", H::Comment}, {" a -- > b -->", H::Comment}, {"c", H::Text}},
       H::InText},
      {"the opener's dashes close the shortest comments",
       {"<!-->x", "<!--->"},
       {{"<!--", H::Comment},
        {">", H::Comment},
        {"x", H::Text},
        {"", kNextLine},
        {"<!--", H::Comment},
        {"->", H::Comment}},
       H::InText},
      {"comment across lines; dashes of the line before do not count",
       {"<!-- a --", ">b", "", "\tc -->d"},
       {{"<!--", H::Comment},
        {" a --", H::Comment},
        {"", kNextLine},
        {">b", H::Comment},
        {"", kNextLine},
        {"", kNextLine},
        {"\tc -->", H::Comment},
        {"d", H::Text}},
       H::InText},
      {"line breaks inside a comment",
       {"<!--a\rb\n"},
       {{"<!--", H::Comment},
        {"a", H::Comment},
        {"\r", H::Space},
        {"b", H::Comment},
        {"\n", H::Space}},
       H::InComment},
      {"a NUL ends the line inside a comment",
       {std::string("<!--a\0-->", 9)},
       {{"<!--", H::Comment}, {"a", H::Comment}},
       H::InComment},
      {"not quite a comment opener",
       {"<!-x>"},
       {{"<", H::Symbol}, {"!", H::UndefKey}, {"-x", H::Identifier}, {">", H::Symbol}},
       H::InText},

      // Server-script blocks.
      {"server-script block on one line",
       {"<% x > y %>z", "<%>"},
       {{"<%", H::ASP},
        {" x > y %>", H::ASP},
        {"z", H::Text},
        {"", kNextLine},
        {"<%", H::ASP},
        {">", H::ASP}},
       H::InText},
      {"server-script block across lines",
       {"<% a %", ">b", "%>c"},
       {{"<%", H::ASP},
        {" a %", H::ASP},
        {"", kNextLine},
        {">b", H::ASP},
        {"", kNextLine},
        {"%>", H::ASP},
        {"c", H::Text}},
       H::InText},
      {"a server-script block ends the tag it stands in",
       {"<a href=<%=x%>>"},
       {{"<", H::Symbol},
        {"a", H::Key},
        {" ", H::Space},
        {"href", H::Identifier},
        {"=", H::Symbol},
        {"<%", H::ASP},
        {"=x%>", H::ASP},
        {">", H::Text}},
       H::InText},

      // States restored from outside.
      {"empty line keeps the state", {""}, {}, H::ValueNext, H::ValueNext},
      {"6 scans as in a tag and stays", {"a"}, {{"a", H::Identifier}}, 6, 6},
      {"8 to 255 scan as in a tag",
       {"a=b>"},
       {{"a", H::Identifier}, {"=", H::Symbol}, {"b", H::Value}, {">", H::Symbol}},
       H::InText,
       200},
      {"only the low byte counts",
       {"a-->b"},
       {{"a-->", H::Comment}, {"b", H::Text}},
       H::InText,
       0x1200 + H::InComment},
      {"all bits set is 255", {"x"}, {{"x", H::Identifier}}, 255, 0xFFFFFFFFu},
      {"entity expected but none pending",
       {"&amp;"},
       {{"", H::Text}, {"", H::Text}, {"&amp;", H::And}},
       H::InText,
       H::EntityNext},
      {"entity expected at a word", {"x"}, {{"x", H::Identifier}}, H::EntityNext, H::EntityNext},
  };
  return cases;
}

// One highlighter runs through all rows, so anything a row leaves behind that Scan does not clear
// would show up as a failure in a later row.
TEST(HtmlHighlighter, ScansTheCaseTable) {
  H h;
  for (const Case& c : Cases()) {
    const std::vector<TTok> got = Scan(h, c.lines, c.start);
    // Both lists are turned into text before they are compared, so a failure prints readable
    // tokens with the names of their kinds instead of raw structures.
    EXPECT_EQ(Describe(got, KindName), Describe(c.tokens, KindName)) << c.name;
    EXPECT_EQ(h.SaveLineState(), c.end) << c.name;
  }
}

// The entries of Entities() are whole references with their ampersand and semicolon, since the
// test puts them into a line unchanged and expects exactly that text back as one And token. An
// entry without them would fail here.
TEST(HtmlHighlighter, EveryEntityIsAReferenceInEitherCase) {
  H h;
  for (std::string_view entity : H::Entities()) {
    // A string_view cannot be written through, so the upper-case form is made in a copy.
    std::string upper(entity);
    // Changes ASCII letters only: 'a' is 97 and becomes 65, 'A'. The ampersand, the semicolon and
    // any digits lie outside the range and stay as they are.
    for (char& ch : upper)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    for (const std::string& ref : {std::string(entity), upper}) {
      // The letters on both sides show that the reference takes in neither neighbour. The "x" also
      // keeps the text token before the reference from being empty, so the expected list is the
      // same three tokens for each entity.
      const std::vector<TTok> got = Scan(h, {"x" + ref + "y"}, H::InText);
      const std::vector<TTok> want = {{"x", H::Text}, {ref, H::And}, {"y", H::Text}};
      EXPECT_EQ(Describe(got, KindName), Describe(want, KindName)) << ref;
    }
  }
}

// An index left pending by a line cut short must not stretch a token on another line.
TEST(HtmlHighlighter, StalePendingEntityIsNotTrusted) {
  H h;
  // Kept in a variable so that the buffer outlives the calls that scan it.
  auto first = ExactCopy("a&thetasym;");
  // BeginLine already scans the first token, so the checks below read "a" without an AdvanceToken.
  h.BeginLine(first.get(), 0);
  ASSERT_EQ(h.CurrentTokenKind(), H::Text);
  // The text token stopped at the ampersand because it recognized the reference, and the state now
  // says that a reference comes next. Both preconditions are ASSERTs because the rest of the test
  // means nothing without them.
  ASSERT_EQ(h.SaveLineState(), H::EntityNext);
  // The state is deliberately neither reset nor restored, so the pending reference of the first
  // line meets this shorter one. "&thetasym;" has 10 characters and "&t" has 2: a token of the
  // remembered length would run 8 characters past the text of this line.
  const std::vector<TTok> got = ScanLine(h, "&t", 1, TEmptyTokens::kAllowed);
  // The empty text token is what the EntityNext state gives at an ampersand. After it "&t" is read
  // afresh, and as it is no complete reference it is plain text.
  EXPECT_EQ(Describe(got, KindName), Describe({{"", H::Text}, {"&t", H::Text}}, KindName));
}

// Makes 300 lines and scans each from 256 states, 76,800 scans in all. No token list is compared
// here: what is checked is the saved state, along with whatever ScanLine itself expects of the
// tokens.
TEST(HtmlHighlighter, RandomBytesFromEveryStartState) {
  H h;
  // The fixed seed makes a failure repeatable with the same standard library. The engine's numbers
  // are laid down by the standard but the distributions' results are not, so another library may
  // produce other lines.
  std::mt19937 rng(20240611);
  // Both ends are included, so empty lines occur as well.
  std::uniform_int_distribution<int> length(0, 40);
  // Bytes drawn mostly from the characters with rules of their own.
  const std::string special = "<>=&\"#;%-!/ \t\r\naZ09?\\'";
  // The lower half of the range, 0 to 255, is used as the byte itself and the upper half picks
  // from `special`, so about every second character is one with a rule. For p = 300 the index is
  // 300 % 22 = 14, the line feed. A p of 0 puts a NUL into the line.
  std::uniform_int_distribution<int> pick(0, 511);
  for (int round = 0; round < 300; ++round) {
    std::string line;
    for (int n = length(rng); n > 0; --n) {
      const int p = pick(rng);
      line += p < 256 ? static_cast<char>(p) : special[static_cast<size_t>(p) % special.size()];
    }
    // A restored state counts by its low byte, so these 256 values cover all the starts that can
    // differ. TLineState has to hold 256 itself for the loop to end.
    for (TLineState start = 0; start < 256; ++start) {
      Scan(h, {line}, start);
      EXPECT_LE(h.SaveLineState(), 255u);
      // Leaves at the first failure, including one recorded inside ScanLine, as a single fault
      // could otherwise be reported thousands of times.
      if (testing::Test::HasFailure()) return;
    }
  }
}

// The figures describe the tag table as a whole, so adding or removing a tag name means changing
// them too. They catch an entry lost or doubled by accident, which the case table might not touch.
TEST(HtmlHighlighter, TagNameBuckets) {
  H h;
  const TSynKeywordTable& kw = h.Keywords();
  // The buckets run from 0 to 243, so the count is the largest hash below plus one. A name with a
  // larger sum would need a larger table.
  EXPECT_EQ(kw.BucketCount(), 244);
  EXPECT_EQ(kw.KeywordCount(), 198);
  EXPECT_EQ(kw.NonEmptyBucketCount(), 135);
  EXPECT_EQ(kw.LargestBucketSize(), 3);
  EXPECT_EQ(kw.LargestHash(), 243);
  // The sums can be checked by hand: "H1" is 8 + 1 = 9, and "!DOCTYPE" is 123 for the mark plus 88
  // for the letters, 211. "/MULTICOLS" is 122 + 124 = 246, beyond the last bucket, which shows
  // that TagHash does not fold its result into the table's range.
  const std::pair<const char*, int> hashes[] = {
      {"A", 1}, {"H1", 9}, {"!DOCTYPE", 211}, {"/BLOCKQUOTE", 243}, {"/MULTICOLS", 246}};
  for (const auto& [name, hash] : hashes) EXPECT_EQ(H::TagHash(name), hash) << name;
  // A name without characters sums to 0. As this bucket is empty, the empty tag name in "<?xml"
  // finds no match and comes out as UndefKey.
  EXPECT_TRUE(kw.Bucket(0).empty());
  for (int b = 0; b < kw.BucketCount(); ++b)
    for (const auto& e : kw.Bucket(b)) {
      // A lookup goes by the hash, so a name filed in any other bucket would not be found.
      EXPECT_EQ(H::TagHash(e.keyword), b) << e.keyword;
      // The table holds known names alone. UndefKey and Identifier come from a failed lookup, not
      // from an entry.
      EXPECT_EQ(e.kind, H::Key) << e.keyword;
    }
  const TSynValueTable& v = H::CharValues();
  // The values of '!' and '/' lie far above the letters' 1 to 26. A closing tag therefore hashes
  // 122 higher than its opening tag, in another bucket. A "!" by itself is 123, inside the table,
  // which is why "<!-x>" gives UndefKey for it.
  EXPECT_EQ(v['!'], 123);
  EXPECT_EQ(v['/'], 122);
  EXPECT_EQ(v['a'], 1);
  EXPECT_EQ(v['Z'], 26);
  // Characters with the value 0 add nothing to the sum, so the hash cannot tell names apart that
  // differ only in them.
  EXPECT_EQ(v['0'], 0);
  EXPECT_EQ(v['@'], 0);
  EXPECT_EQ(v[0xC1], 0);
}

TEST(HtmlHighlighter, StylesRolesAndNames) {
  H h;
  // The columns are style, name, font, foreground and background. These are the class's own
  // defaults, before any program settings; the ProgramInstance test below checks the configured
  // ones.
  ExpectClassStyles({
      {h.ASPAttri(), "Asp", 0, clBlack, clYellow},
      {h.CommentAttri(), "Comment", 0, clNone, clNone},
      {h.IdentifierAttri(), "Identifier", fsBold, clNone, clNone},
      {h.KeyAttri(), "Reserved word", fsBold, 0xFF0080, clNone},
      {h.SpaceAttri(), "Space", 0, clNone, clNone},
      {h.SymbolAttri(), "Symbol", fsBold, clNone, clNone},
      {h.TextAttri(), "Text", 0, clNone, clNone},
      {h.UndefKeyAttri(), "Unknown word", fsBold, clRed, clNone},
      {h.ValueAttri(), "Value", 0, 0xFF8000, clNone},
      {h.AndAttri(), "Escape ampersand", fsBold, clLime, clNone},
  });
  // StyleAt counts in alphabetical order of the names, not in the order of the rows above: "Escape
  // ampersand" stands third here and last there. A renamed style can therefore move the others.
  const char* sorted[] = {"Asp",           "Comment", "Escape ampersand", "Identifier",
                          "Reserved word", "Space",   "Symbol",           "Text",
                          "Unknown word",  "Value"};
  // An ASSERT, because the loop dereferences StyleAt(i) for all ten places.
  ASSERT_EQ(h.StyleCount(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(h.StyleAt(i)->Name(), sorted[i]);

  // The roles stand in the order comment, identifier, keyword, string, space, symbol. The string
  // role is null here although String tokens are drawn in Value's style, as the next check shows.
  ExpectRoles(h, {h.CommentAttri(), h.IdentifierAttri(), h.KeyAttri(), nullptr, h.SpaceAttri(),
                  h.SymbolAttri()});

  // Kinds without a style of their own: String shares Value's, EndOfLine has none.
  auto buf = ExactCopy("\"s\"");
  // The quotes form a String token only inside a tag. From InText the same three characters would
  // be ordinary text with the Text style.
  h.RestoreLineState(H::InTag);
  h.BeginLine(buf.get(), 0);
  EXPECT_EQ(h.CurrentTokenStyle(), h.ValueAttri());
  // Steps past the single token of the line to the end-of-line kind.
  h.AdvanceToken();
  EXPECT_EQ(h.CurrentTokenStyle(), nullptr);

  // The letters from 192 to 255 without 215 and 247, which are the multiplication and division
  // signs in Latin-1.
  const TSynCharSet words = CharRange('0', '9') | CharRange('A', 'Z') | CharSetOf("_") |
                            CharRange('a', 'z') | CharRange(192, 214) | CharRange(216, 246) |
                            CharRange(248, 255);
  EXPECT_EQ(h.WordCharacters(), words);
  EXPECT_EQ(h.LanguageName(), "HTML document");
  EXPECT_EQ(h.DefaultFilter(), "HTML Document (*.htm,*.html)|*.htm;*.html");
  // Moves away from the initial state first, so that the reset has something to undo and the check
  // cannot pass by chance.
  h.RestoreLineState(H::InTag);
  h.ResetLineState();
  EXPECT_EQ(h.SaveLineState(), H::InText);
  EXPECT_TRUE(IsPlaceable("TSynHTMLSyn"));
}

TEST(HtmlHighlighter, ProgramInstance) {
  THighlighters all;
  // Gives null both when no highlighter has this name and when it is of another class. The ASSERT
  // below then ends the test before the pointer is used.
  auto* h = dynamic_cast<H*>(all.Find("SynHTML"));
  ASSERT_NE(h, nullptr);
  // The program's instance carries its own filter text, which replaces the class default checked
  // in the test above.
  EXPECT_EQ(h->DefaultFilter(), "n");
  // The columns here are style, foreground, font and background, another order than in
  // ExpectClassStyles. Fonts are 0 throughout, so the bold of the class defaults is switched off.
  ExpectConfiguredStyles({
      {h->AndAttri(), RGB(128, 128, 0), 0, clNone},
      {h->ASPAttri(), clNone, 0, clNone},
      {h->CommentAttri(), RGB(255, 0, 255), 0, clNone},
      {h->IdentifierAttri(), RGB(255, 0, 0), 0, clNone},
      {h->KeyAttri(), RGB(0, 0, 255), 0, clNone},
      {h->SpaceAttri(), clNone, 0, clNone},
      {h->SymbolAttri(), RGB(0, 0, 255), 0, clNone},
      {h->TextAttri(), clNone, 0, clNone},
      {h->UndefKeyAttri(), clNone, 0, clNone},
      {h->ValueAttri(), RGB(0, 128, 0), 0, clNone},
  });
  // The program's colours count as changes from the highlighter's own.
  EXPECT_TRUE(h->KeyAttri()->ForegroundStored());
  // The class default for this style is black on yellow and the program sets both to clNone, so
  // even "no colour" counts as a change when the default has one.
  EXPECT_TRUE(h->ASPAttri()->BackgroundStored());
}

}  // namespace
