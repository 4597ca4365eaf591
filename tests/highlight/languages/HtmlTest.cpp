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

namespace {

using H = TSynHTMLSyn;

constexpr int kNextLine = -1;

struct Tok {
  int kind;
  std::string text;
};

struct Case {
  const char* name;
  std::vector<std::string> lines;
  std::vector<Tok> tokens;  // kNextLine between the lines' tokens
  TLineState end;
  TLineState start = H::InText;
};

const char* KindName(int kind) {
  static const char* const names[] = {"And",    "ASP",  "Comment",  "Identifier",
                                      "Key",    "EOL",  "Space",    "String",
                                      "Symbol", "Text", "UndefKey", "Value"};
  if (kind == kNextLine) return "/";
  return kind >= 0 && kind < 12 ? names[kind] : "?";
}

std::string Show(const std::vector<Tok>& tokens) {
  std::string out;
  for (const Tok& t : tokens) {
    out += KindName(t.kind);
    if (t.kind != kNextLine) out += "\"" + t.text + "\"";
    out += ' ';
  }
  return out;
}

// A line in a buffer of exactly its size, so that a read past its NUL is caught under ASan.
std::unique_ptr<char[]> ExactCopy(const std::string& line) {
  auto buf = std::make_unique<char[]>(line.size() + 1);
  std::copy(line.begin(), line.end(), buf.get());
  buf[line.size()] = '\0';
  return buf;
}

// Scans the lines as the editor does after `start`; checks that tokens follow each other
// without gaps and that the scan ends.
std::vector<Tok> Scan(H& h, const std::vector<std::string>& lines, TLineState start) {
  std::vector<Tok> out;
  h.ResetLineState();
  h.RestoreLineState(start);
  for (size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) out.push_back({kNextLine, ""});
    auto buf = ExactCopy(lines[k]);
    h.BeginLine(buf.get(), static_cast<int>(k));
    int expectedStart = 0;
    int guard = 0;
    while (!h.IsLineEnd()) {
      EXPECT_EQ(h.CurrentTokenStart(), expectedStart);
      out.push_back({h.CurrentTokenKind(), h.CurrentTokenText()});
      expectedStart += h.CurrentTokenLength();
      h.AdvanceToken();
      if (++guard > 3 * static_cast<int>(lines[k].size()) + 3) {
        ADD_FAILURE() << "scan does not end";
        return out;
      }
    }
    EXPECT_EQ(h.CurrentTokenLength(), 0);
  }
  return out;
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // Tags and tag names.
      {"simple element",
       {"<b>x</b>"},
       {{H::Symbol, "<"},
        {H::Key, "b"},
        {H::Symbol, ">"},
        {H::Text, "x"},
        {H::Symbol, "<"},
        {H::Key, "/b"},
        {H::Symbol, ">"}},
       H::InText},
      {"tag names ignore case, digits end the name",
       {"<H2><h2><h7><h1a><TaBlE><OBJECT>"},
       {{H::Symbol, "<"},
        {H::Key, "H2"},
        {H::Symbol, ">"},
        {H::Symbol, "<"},
        {H::Key, "h2"},
        {H::Symbol, ">"},
        {H::Symbol, "<"},
        {H::UndefKey, "h7"},
        {H::Symbol, ">"},
        {H::Symbol, "<"},
        {H::Key, "h1"},
        {H::Identifier, "a"},
        {H::Symbol, ">"},
        {H::Symbol, "<"},
        {H::Key, "TaBlE"},
        {H::Symbol, ">"},
        {H::Symbol, "<"},
        {H::Key, "OBJECT"},
        {H::Symbol, ">"}},
       H::InText},
      {"hash edges: 243 known and unknown, 244 and 246 beyond the table",
       {"</BLOCKQUOTE></blockquotd1></BLOCKQUOTF></MULTICOLS><section>"},
       {{H::Symbol, "<"},
        {H::Key, "/BLOCKQUOTE"},
        {H::Symbol, ">"},
        {H::Symbol, "<"},
        {H::UndefKey, "/blockquotd1"},
        {H::Symbol, ">"},
        {H::Symbol, "<"},
        {H::Identifier, "/BLOCKQUOTF"},
        {H::Symbol, ">"},
        {H::Symbol, "<"},
        {H::Identifier, "/MULTICOLS"},
        {H::Symbol, ">"},
        {H::Symbol, "<"},
        {H::UndefKey, "section"},
        {H::Symbol, ">"}},
       H::InText},
      {"doctype",
       {"<!DOCTYPE html>"},
       {{H::Symbol, "<"},
        {H::Key, "!DOCTYPE"},
        {H::Space, " "},
        {H::Identifier, "html"},
        {H::Symbol, ">"}},
       H::InText},
      {"processing instruction: empty tag name",
       {"<?xml version=\"1.0\"?>"},
       {{H::Symbol, "<"},
        {H::UndefKey, ""},
        {H::Identifier, "?xml"},
        {H::Space, " "},
        {H::Identifier, "version"},
        {H::Symbol, "="},
        {H::Value, "\"1.0\""},
        {H::Identifier, "?"},
        {H::Symbol, ">"}},
       H::InText},
      {"a digit starts a tag name",
       {"<1>"},
       {{H::Symbol, "<"}, {H::UndefKey, "1"}, {H::Symbol, ">"}},
       H::InText},
      {"white space before the tag name",
       {"< b>"},
       {{H::Symbol, "<"}, {H::Space, " "}, {H::Key, "b"}, {H::Symbol, ">"}},
       H::InText},

      // Attributes and quoted strings.
      {"attribute values, quoted or not",
       {"<a b = \"x y\" c=x\"y=z d='x y'>"},
       {{H::Symbol, "<"},
        {H::Key, "a"},
        {H::Space, " "},
        {H::Identifier, "b"},
        {H::Space, " "},
        {H::Symbol, "="},
        {H::Space, " "},
        {H::Value, "\"x y\""},
        {H::Space, " "},
        {H::Identifier, "c"},
        {H::Symbol, "="},
        {H::Value, "x\"y=z"},
        {H::Space, " "},
        {H::Identifier, "d"},
        {H::Symbol, "="},
        {H::Value, "'x"},
        {H::Space, " "},
        {H::Identifier, "y'"},
        {H::Symbol, ">"}},
       H::InText},
      {"quoted text that is no value is a string and changes no state",
       {"<\"x\" a\"b\">"},
       {{H::Symbol, "<"},
        {H::String, "\"x\""},
        {H::Space, " "},
        {H::Key, "a"},
        {H::String, "\"b\""},
        {H::Symbol, ">"}},
       H::InText},
      {"a backslash does not escape a quote",
       {"<a b=\"x\\\"y\">"},
       {{H::Symbol, "<"},
        {H::Key, "a"},
        {H::Space, " "},
        {H::Identifier, "b"},
        {H::Symbol, "="},
        {H::Value, "\"x\\\""},
        {H::Identifier, "y"},
        {H::String, "\">"}},
       H::InTag},
      {"an unclosed value ends with its line, the tag goes on",
       {"<a b=\"xy", "c>"},
       {{H::Symbol, "<"},
        {H::Key, "a"},
        {H::Space, " "},
        {H::Identifier, "b"},
        {H::Symbol, "="},
        {H::Value, "\"xy"},
        {kNextLine, ""},
        {H::Identifier, "c"},
        {H::Symbol, ">"}},
       H::InText},
      {"tag name, attribute and value carried over line ends",
       {"<", "a", "href=", "", "x>"},
       {{H::Symbol, "<"},
        {kNextLine, ""},
        {H::Key, "a"},
        {kNextLine, ""},
        {H::Identifier, "href"},
        {H::Symbol, "="},
        {kNextLine, ""},
        {kNextLine, ""},
        {H::Value, "x"},
        {H::Symbol, ">"}},
       H::InText},
      {"white space in a tag; a tab starts a new token",
       {"<a \x01\t x\x7f>"},
       {{H::Symbol, "<"},
        {H::Key, "a"},
        {H::Space, " \x01"},
        {H::Space, "\t "},
        {H::Identifier, "x\x7f"},
        {H::Symbol, ">"}},
       H::InText},

      // Text and entity references.
      {"text with an unknown ampersand and markup characters",
       {"Tom & Jerry said a>b=\"c\" \xe9"},
       {{H::Text, "Tom & Jerry said a>b=\"c\" \xe9"}},
       H::InText},
      {"named references",
       {"a &amp; b &AMP; &amp &am"},
       {{H::Text, "a "},
        {H::And, "&amp;"},
        {H::Text, " b "},
        {H::And, "&AMP;"},
        {H::Text, " &amp &am"}},
       H::InText},
      {"a reference at the line start follows an empty text token",
       {"&lt;x"},
       {{H::Text, ""}, {H::And, "&lt;"}, {H::Text, "x"}},
       H::InText},
      {"numeric references",
       {"&#169;&#;&#x41; &#12 z&#7"},
       {{H::Text, ""},
        {H::And, "&#169;"},
        {H::Text, ""},
        {H::And, "&#;"},
        {H::Text, "&#"},
        {H::Text, "x41; &#12"},
        {H::Text, " z&#7"}},
       H::InText},
      {"tabs and control characters split text",
       {"a\tb\t\t c\x02\x03"},
       {{H::Text, "a"},
        {H::Space, "\t"},
        {H::Text, "b"},
        {H::Space, "\t"},
        {H::Space, "\t "},
        {H::Text, "c"},
        {H::Space, "\x02\x03"}},
       H::InText},
      {"carriage return and line feed inside a line",
       {"a\rb\r\nc\n\rd"},
       {{H::Text, "a"},
        {H::Space, "\r"},
        {H::Text, "b"},
        {H::Space, "\r\n"},
        {H::Text, "c"},
        {H::Space, "\n"},
        {H::Space, "\r"},
        {H::Text, "d"}},
       H::InText},
      {"an ampersand ends a tag",
       {"<p &x>", "<p &#38;x>", "<p &amp;>"},
       {{H::Symbol, "<"},
        {H::Key, "p"},
        {H::Space, " "},
        {H::Text, ""},
        {H::Text, "&x>"},
        {kNextLine, ""},
        {H::Symbol, "<"},
        {H::Key, "p"},
        {H::Space, " "},
        {H::And, "&#38;"},
        {H::Text, "x>"},
        {kNextLine, ""},
        {H::Symbol, "<"},
        {H::Key, "p"},
        {H::Space, " "},
        {H::Text, ""},
        {H::Text, ""},
        {H::And, "&amp;"},
        {H::Text, ">"}},
       H::InText},

      // Comments.
      {"comment on one line",
       {"<!-- a -- > b -->c"},
       {{H::Comment, "<!--"}, {H::Comment, " a -- > b -->"}, {H::Text, "c"}},
       H::InText},
      {"the opener's dashes close the shortest comments",
       {"<!-->x", "<!--->"},
       {{H::Comment, "<!--"},
        {H::Comment, ">"},
        {H::Text, "x"},
        {kNextLine, ""},
        {H::Comment, "<!--"},
        {H::Comment, "->"}},
       H::InText},
      {"comment across lines; dashes of the line before do not count",
       {"<!-- a --", ">b", "", "\tc -->d"},
       {{H::Comment, "<!--"},
        {H::Comment, " a --"},
        {kNextLine, ""},
        {H::Comment, ">b"},
        {kNextLine, ""},
        {kNextLine, ""},
        {H::Comment, "\tc -->"},
        {H::Text, "d"}},
       H::InText},
      {"line breaks inside a comment",
       {"<!--a\rb\n"},
       {{H::Comment, "<!--"},
        {H::Comment, "a"},
        {H::Space, "\r"},
        {H::Comment, "b"},
        {H::Space, "\n"}},
       H::InComment},
      {"a NUL ends the line inside a comment",
       {std::string("<!--a\0-->", 9)},
       {{H::Comment, "<!--"}, {H::Comment, "a"}},
       H::InComment},
      {"not quite a comment opener",
       {"<!-x>"},
       {{H::Symbol, "<"}, {H::UndefKey, "!"}, {H::Identifier, "-x"}, {H::Symbol, ">"}},
       H::InText},

      // Server-script blocks.
      {"server-script block on one line",
       {"<% x > y %>z", "<%>"},
       {{H::ASP, "<%"},
        {H::ASP, " x > y %>"},
        {H::Text, "z"},
        {kNextLine, ""},
        {H::ASP, "<%"},
        {H::ASP, ">"}},
       H::InText},
      {"server-script block across lines",
       {"<% a %", ">b", "%>c"},
       {{H::ASP, "<%"},
        {H::ASP, " a %"},
        {kNextLine, ""},
        {H::ASP, ">b"},
        {kNextLine, ""},
        {H::ASP, "%>"},
        {H::Text, "c"}},
       H::InText},
      {"a server-script block ends the tag it stands in",
       {"<a href=<%=x%>>"},
       {{H::Symbol, "<"},
        {H::Key, "a"},
        {H::Space, " "},
        {H::Identifier, "href"},
        {H::Symbol, "="},
        {H::ASP, "<%"},
        {H::ASP, "=x%>"},
        {H::Text, ">"}},
       H::InText},

      // States restored from outside.
      {"empty line keeps the state", {""}, {}, H::ValueNext, H::ValueNext},
      {"6 scans as in a tag and stays", {"a"}, {{H::Identifier, "a"}}, 6, 6},
      {"8 to 255 scan as in a tag",
       {"a=b>"},
       {{H::Identifier, "a"}, {H::Symbol, "="}, {H::Value, "b"}, {H::Symbol, ">"}},
       H::InText,
       200},
      {"only the low byte counts",
       {"a-->b"},
       {{H::Comment, "a-->"}, {H::Text, "b"}},
       H::InText,
       0x1200 + H::InComment},
      {"all bits set is 255", {"x"}, {{H::Identifier, "x"}}, 255, 0xFFFFFFFFu},
      {"entity expected but none pending",
       {"&amp;"},
       {{H::Text, ""}, {H::Text, ""}, {H::And, "&amp;"}},
       H::InText,
       H::EntityNext},
      {"entity expected at a word", {"x"}, {{H::Identifier, "x"}}, H::EntityNext, H::EntityNext},
  };
  return cases;
}

TEST(HtmlHighlighter, ScansTheCaseTable) {
  H h;
  for (const Case& c : Cases()) {
    const std::vector<Tok> got = Scan(h, c.lines, c.start);
    EXPECT_EQ(Show(got), Show(c.tokens)) << c.name;
    EXPECT_EQ(h.SaveLineState(), c.end) << c.name;
  }
}

TEST(HtmlHighlighter, EveryEntityIsAReferenceInEitherCase) {
  H h;
  for (std::string_view entity : H::Entities()) {
    std::string upper(entity);
    for (char& ch : upper)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    for (const std::string& ref : {std::string(entity), upper}) {
      const std::vector<Tok> got = Scan(h, {"x" + ref + "y"}, H::InText);
      const std::vector<Tok> want = {{H::Text, "x"}, {H::And, ref}, {H::Text, "y"}};
      EXPECT_EQ(Show(got), Show(want)) << ref;
    }
  }
}

// An index left pending by a line cut short must not stretch a token on another line.
TEST(HtmlHighlighter, StalePendingEntityIsNotTrusted) {
  H h;
  auto first = ExactCopy("a&thetasym;");
  h.BeginLine(first.get(), 0);
  ASSERT_EQ(h.CurrentTokenKind(), H::Text);
  ASSERT_EQ(h.SaveLineState(), H::EntityNext);
  auto second = ExactCopy("&t");
  h.BeginLine(second.get(), 1);
  std::vector<Tok> got;
  while (!h.IsLineEnd()) {
    got.push_back({h.CurrentTokenKind(), h.CurrentTokenText()});
    h.AdvanceToken();
  }
  EXPECT_EQ(Show(got), Show({{H::Text, ""}, {H::Text, "&t"}}));
}

TEST(HtmlHighlighter, RandomBytesFromEveryStartState) {
  H h;
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> length(0, 40);
  // Bytes drawn mostly from the characters with rules of their own.
  const std::string special = "<>=&\"#;%-!/ \t\r\naZ09?\\'";
  std::uniform_int_distribution<int> pick(0, 511);
  for (int round = 0; round < 300; ++round) {
    std::string line;
    for (int n = length(rng); n > 0; --n) {
      const int p = pick(rng);
      line += p < 256 ? static_cast<char>(p) : special[static_cast<size_t>(p) % special.size()];
    }
    for (TLineState start = 0; start < 256; ++start) {
      Scan(h, {line}, start);
      EXPECT_LE(h.SaveLineState(), 255u);
      if (testing::Test::HasFailure()) return;
    }
  }
}

TEST(HtmlHighlighter, TagNameBuckets) {
  H h;
  const TSynKeywordTable& kw = h.Keywords();
  EXPECT_EQ(kw.BucketCount(), 244);
  EXPECT_EQ(kw.KeywordCount(), 198);
  EXPECT_EQ(kw.NonEmptyBucketCount(), 135);
  EXPECT_EQ(kw.LargestBucketSize(), 3);
  EXPECT_EQ(kw.LargestHash(), 243);
  const std::pair<const char*, int> hashes[] = {
      {"A", 1}, {"H1", 9}, {"!DOCTYPE", 211}, {"/BLOCKQUOTE", 243}, {"/MULTICOLS", 246}};
  for (const auto& [name, hash] : hashes) EXPECT_EQ(H::TagHash(name), hash) << name;
  EXPECT_TRUE(kw.Bucket(0).empty());
  for (int b = 0; b < kw.BucketCount(); ++b)
    for (const auto& e : kw.Bucket(b)) {
      EXPECT_EQ(H::TagHash(e.keyword), b) << e.keyword;
      EXPECT_EQ(e.kind, H::Key) << e.keyword;
    }
  const TSynValueTable& v = H::CharValues();
  EXPECT_EQ(v['!'], 123);
  EXPECT_EQ(v['/'], 122);
  EXPECT_EQ(v['a'], 1);
  EXPECT_EQ(v['Z'], 26);
  EXPECT_EQ(v['0'], 0);
  EXPECT_EQ(v['@'], 0);
  EXPECT_EQ(v[0xC1], 0);
}

TEST(HtmlHighlighter, StylesRolesAndNames) {
  H h;
  struct Row {
    TSynHighlighterAttributes* style;
    const char* name;
    TFontStyles font;
    TColor fg;
    TColor bg;
  };
  const Row rows[] = {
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
  };
  for (const Row& r : rows) {
    ASSERT_NE(r.style, nullptr) << r.name;
    EXPECT_EQ(r.style->Name(), r.name);
    EXPECT_EQ(r.style->Style(), r.font) << r.name;
    EXPECT_EQ(r.style->Foreground(), r.fg) << r.name;
    EXPECT_EQ(r.style->Background(), r.bg) << r.name;
    EXPECT_FALSE(r.style->ForegroundStored() || r.style->BackgroundStored() ||
                 r.style->StyleStored())
        << r.name;
  }
  const char* sorted[] = {"Asp",           "Comment", "Escape ampersand", "Identifier",
                          "Reserved word", "Space",   "Symbol",           "Text",
                          "Unknown word",  "Value"};
  ASSERT_EQ(h.StyleCount(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(h.StyleAt(i)->Name(), sorted[i]);

  EXPECT_EQ(h.StyleForRole(SYN_ATTR_COMMENT), h.CommentAttri());
  EXPECT_EQ(h.StyleForRole(SYN_ATTR_IDENTIFIER), h.IdentifierAttri());
  EXPECT_EQ(h.StyleForRole(SYN_ATTR_KEYWORD), h.KeyAttri());
  EXPECT_EQ(h.StyleForRole(SYN_ATTR_STRING), nullptr);
  EXPECT_EQ(h.StyleForRole(SYN_ATTR_WHITESPACE), h.SpaceAttri());
  EXPECT_EQ(h.StyleForRole(SYN_ATTR_SYMBOL), h.SymbolAttri());
  EXPECT_EQ(h.StyleForRole(6), nullptr);
  EXPECT_EQ(h.StyleForRole(-1), nullptr);

  // Kinds without a style of their own: String shares Value's, EndOfLine has none.
  auto buf = ExactCopy("\"s\"");
  h.RestoreLineState(H::InTag);
  h.BeginLine(buf.get(), 0);
  EXPECT_EQ(h.CurrentTokenStyle(), h.ValueAttri());
  h.AdvanceToken();
  EXPECT_EQ(h.CurrentTokenStyle(), nullptr);

  const TSynCharSet words = CharRange('0', '9') | CharRange('A', 'Z') | CharSetOf("_") |
                            CharRange('a', 'z') | CharRange(192, 214) | CharRange(216, 246) |
                            CharRange(248, 255);
  EXPECT_EQ(h.WordCharacters(), words);
  EXPECT_EQ(h.LanguageName(), "HTML document");
  EXPECT_EQ(h.DefaultFilter(), "HTML Document (*.htm,*.html)|*.htm;*.html");
  h.RestoreLineState(H::InTag);
  h.ResetLineState();
  EXPECT_EQ(h.SaveLineState(), H::InText);
  bool registered = false;
  for (const auto& cls : GetPlaceableHighlighters()) registered |= cls.name == "TSynHTMLSyn";
  EXPECT_TRUE(registered);
}

TEST(HtmlHighlighter, ProgramInstance) {
  THighlighters all;
  auto* h = dynamic_cast<H*>(all.Find("SynHTML"));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->DefaultFilter(), "n");
  struct Row {
    TSynHighlighterAttributes* style;
    TColor fg;
    TColor bg;
    TFontStyles font;
  };
  const Row rows[] = {
      {h->AndAttri(), RGB(128, 128, 0), clNone, 0},
      {h->ASPAttri(), clNone, clNone, 0},
      {h->CommentAttri(), RGB(255, 0, 255), clNone, 0},
      {h->IdentifierAttri(), RGB(255, 0, 0), clNone, 0},
      {h->KeyAttri(), RGB(0, 0, 255), clNone, 0},
      {h->SpaceAttri(), clNone, clNone, 0},
      {h->SymbolAttri(), RGB(0, 0, 255), clNone, 0},
      {h->TextAttri(), clNone, clNone, 0},
      {h->UndefKeyAttri(), clNone, clNone, 0},
      {h->ValueAttri(), RGB(0, 128, 0), clNone, 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.style->Foreground(), r.fg) << r.style->Name();
    EXPECT_EQ(r.style->Background(), r.bg) << r.style->Name();
    EXPECT_EQ(r.style->Style(), r.font) << r.style->Name();
  }
  // The program's colours count as changes from the highlighter's own.
  EXPECT_TRUE(h->KeyAttri()->ForegroundStored());
  EXPECT_TRUE(h->ASPAttri()->BackgroundStored());
}

}  // namespace
