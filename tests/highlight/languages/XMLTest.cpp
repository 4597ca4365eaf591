// The XML highlighter: token runs and line states for the markup constructs and their
// continuation over line ends, the odd corners of the state machine that a rewrite could
// easily "fix", the styles and the instance the program configures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/languages/SynHighlighterXML.h"

namespace {

using X = TSynXMLSyn;

const char* KindName(int kind) {
  static const char* const kNames[] = {"SingleQuotedValue",
                                       "SingleQuotedEntity",
                                       "AttributeName",
                                       "CData",
                                       "Comment",
                                       "ElementName",
                                       "EntityRef",
                                       "EqualsSymbol",
                                       "EndOfLine",
                                       "ProcessingInstruction",
                                       "DoubleQuotedValue",
                                       "DoubleQuotedEntity",
                                       "Space",
                                       "Symbol",
                                       "Text",
                                       "NsSingleQuotedValue",
                                       "NsSingleQuotedEntity",
                                       "NamespaceAttributeName",
                                       "NsEqualsSymbol",
                                       "NsDoubleQuotedValue",
                                       "NsDoubleQuotedEntity",
                                       "DocType"};
  return kind >= 0 && kind < 22 ? kNames[kind] : "?";
}

struct Tok {
  int kind;
  std::string text;
};

struct Line {
  std::string text;
  std::vector<Tok> tokens;
  TLineState end;
};

struct Case {
  const char* name;
  TLineState start;
  std::vector<Line> lines;
};

std::string Show(const std::vector<Tok>& tokens) {
  std::string s;
  for (const Tok& t : tokens) s += std::string(KindName(t.kind)) + "'" + t.text + "' ";
  return s;
}

// Scans `text` up to its first NUL, as the editor control hands it over.
std::vector<Tok> Scan(X& h, const std::string& text) {
  std::vector<Tok> out;
  h.BeginLine(text.c_str(), 0);
  while (!h.IsLineEnd()) {
    out.push_back({h.CurrentTokenKind(), h.CurrentTokenText()});
    h.AdvanceToken();
  }
  return out;
}

const std::vector<Case> kCases = {
    // Tags and attributes.
    {"start tag",
     X::InText,
     {{"<a href=\"x\">",
       {{X::Symbol, "<"},
        {X::ElementName, "a"},
        {X::Space, " "},
        {X::AttributeName, "href"},
        {X::EqualsSymbol, "=\""},
        {X::DoubleQuotedValue, "x"},
        {X::Symbol, "\""},
        {X::Symbol, ">"}},
       X::InText}}},
    {"end tag",
     X::InText,
     {{"</a>", {{X::Symbol, "</"}, {X::ElementName, "a"}, {X::Symbol, ">"}}, X::InText}}},
    {"empty element: an empty attribute name before the slash",
     X::InText,
     {{"<a/>",
       {{X::Symbol, "<"},
        {X::ElementName, "a"},
        {X::AttributeName, ""},
        {X::Symbol, "/"},
        {X::Symbol, ">"}},
       X::InText}}},
    {"slash after an attribute name",
     X::InText,
     {{"<a b />",
       {{X::Symbol, "<"},
        {X::ElementName, "a"},
        {X::Space, " "},
        {X::AttributeName, "b"},
        {X::Space, " "},
        {X::Symbol, "/"},
        {X::Symbol, ">"}},
       X::InText}}},
    {"namespace attributes: xmlns anywhere, exact case",
     X::InText,
     {{"<r xmlns:p=\"u\" my-xmlns='v' XMLNS=\"w\">",
       {{X::Symbol, "<"},
        {X::ElementName, "r"},
        {X::Space, " "},
        {X::NamespaceAttributeName, "xmlns:p"},
        {X::NsEqualsSymbol, "=\""},
        {X::NsDoubleQuotedValue, "u"},
        {X::Symbol, "\""},
        {X::Space, " "},
        {X::NamespaceAttributeName, "my-xmlns"},
        {X::NsEqualsSymbol, "='"},
        {X::NsSingleQuotedValue, "v"},
        {X::Symbol, "'"},
        {X::Space, " "},
        {X::AttributeName, "XMLNS"},
        {X::EqualsSymbol, "=\""},
        {X::DoubleQuotedValue, "w"},
        {X::Symbol, "\""},
        {X::Symbol, ">"}},
       X::InText}}},
    {"blanks between name and quote belong to the equals token; inner blanks to the value",
     X::InText,
     {{"<a b = \" x y\">",
       {{X::Symbol, "<"},
        {X::ElementName, "a"},
        {X::Space, " "},
        {X::AttributeName, "b"},
        {X::Space, " "},
        {X::EqualsSymbol, "= \""},
        {X::Space, " "},
        {X::DoubleQuotedValue, "x y"},
        {X::Symbol, "\""},
        {X::Symbol, ">"}},
       X::InText}}},
    {"empty value",
     X::InText,
     {{"<a b=''>",
       {{X::Symbol, "<"},
        {X::ElementName, "a"},
        {X::Space, " "},
        {X::AttributeName, "b"},
        {X::EqualsSymbol, "='"},
        {X::SingleQuotedValue, ""},
        {X::Symbol, "'"},
        {X::Symbol, ">"}},
       X::InText}}},
    {"the other quote inside a value is value text",
     X::InText,
     {{"<a b=\"it's\" c='say \"hi\"'>",
       {{X::Symbol, "<"},
        {X::ElementName, "a"},
        {X::Space, " "},
        {X::AttributeName, "b"},
        {X::EqualsSymbol, "=\""},
        {X::DoubleQuotedValue, "it's"},
        {X::Symbol, "\""},
        {X::Space, " "},
        {X::AttributeName, "c"},
        {X::EqualsSymbol, "='"},
        {X::SingleQuotedValue, "say \"hi\""},
        {X::Symbol, "'"},
        {X::Symbol, ">"}},
       X::InText}}},
    {"unquoted value is swallowed up to the slash of the end tag",
     X::InText,
     {{"<a b=c>t</a>",
       {{X::Symbol, "<"},
        {X::ElementName, "a"},
        {X::Space, " "},
        {X::AttributeName, "b"},
        {X::Symbol, "=c>t</"},
        {X::ElementName, "a"},
        {X::Symbol, ">"}},
       X::InText}}},
    {"unquoted value runs over the line end, the quote recovers",
     X::InText,
     {{"<a b=c",
       {{X::Symbol, "<"},
        {X::ElementName, "a"},
        {X::Space, " "},
        {X::AttributeName, "b"},
        {X::EqualsSymbol, "=c"}},
       X::EqualsNext},
      {"d\">", {{X::EqualsSymbol, "d\""}, {X::Symbol, ">"}}, X::InText}}},
    {"a value and a tag go on over line ends",
     X::InText,
     {{"<a b=\"x",
       {{X::Symbol, "<"},
        {X::ElementName, "a"},
        {X::Space, " "},
        {X::AttributeName, "b"},
        {X::EqualsSymbol, "=\""},
        {X::DoubleQuotedValue, "x"}},
       X::InDoubleQuotedValue},
      {"", {}, X::InDoubleQuotedValue},
      {"y\" c='z",
       {{X::DoubleQuotedValue, "y"},
        {X::Symbol, "\""},
        {X::Space, " "},
        {X::AttributeName, "c"},
        {X::EqualsSymbol, "='"},
        {X::SingleQuotedValue, "z"}},
       X::InSingleQuotedValue},
      {"'", {{X::SingleQuotedValue, ""}, {X::Symbol, "'"}}, X::AttributeNameNext},
      {"/>", {{X::AttributeName, ""}, {X::Symbol, "/"}, {X::Symbol, ">"}}, X::InText}}},
    {"a < starting a value token opens a tag; later in the token it is value text",
     X::InText,
     {{"<a b=\"<c\" d=\"x<y\">",
       {{X::Symbol, "<"},
        {X::ElementName, "a"},
        {X::Space, " "},
        {X::AttributeName, "b"},
        {X::EqualsSymbol, "=\""},
        {X::Symbol, "<"},
        {X::ElementName, "c"},
        {X::Symbol, "\""},
        {X::Space, " "},
        {X::AttributeName, "d"},
        {X::EqualsSymbol, "=\""},
        {X::DoubleQuotedValue, "x<y"},
        {X::Symbol, "\""},
        {X::Symbol, ">"}},
       X::InText}}},
    {"a blank in a namespace value splits it and keeps the state",
     X::InNsDoubleQuotedValue,
     {{"u v\"", {{X::NsDoubleQuotedValue, "u v"}, {X::Symbol, "\""}}, X::AttributeNameNext}}},

    // Entity references.
    {"entities in text",
     X::InText,
     {{"a &amp; b", {{X::Text, "a "}, {X::EntityRef, "&amp;"}, {X::Text, " b"}}, X::InText},
      {"AT&T rocks", {{X::Text, "AT"}, {X::EntityRef, "&T"}, {X::Text, " rocks"}}, X::InText},
      {"&lt;&gt;",
       {{X::Text, ""}, {X::EntityRef, "&lt;"}, {X::Text, ""}, {X::EntityRef, "&gt;"}},
       X::InText}}},
    {"an entity without a semicolon runs to a blank, past < and >",
     X::InText,
     {{"x &y<b>z w", {{X::Text, "x "}, {X::EntityRef, "&y<b>z"}, {X::Text, " w"}}, X::InText}}},
    {"an & at the line end is an entity of its own and carries nothing over",
     X::InText,
     {{"x&", {{X::Text, "x"}, {X::EntityRef, "&"}}, X::InText},
      {"amp; y", {{X::Text, "amp; y"}}, X::InText}}},
    {"entities in the four kinds of value",
     X::InText,
     {{"<a b=\"1&amp;2\" c='&lt;' xmlns=\"&q;\" xmlns:x='3&#38;'>",
       {{X::Symbol, "<"},
        {X::ElementName, "a"},
        {X::Space, " "},
        {X::AttributeName, "b"},
        {X::EqualsSymbol, "=\""},
        {X::DoubleQuotedValue, "1"},
        {X::DoubleQuotedEntity, "&amp;"},
        {X::DoubleQuotedValue, "2"},
        {X::Symbol, "\""},
        {X::Space, " "},
        {X::AttributeName, "c"},
        {X::EqualsSymbol, "='"},
        {X::SingleQuotedValue, ""},
        {X::SingleQuotedEntity, "&lt;"},
        {X::SingleQuotedValue, ""},
        {X::Symbol, "'"},
        {X::Space, " "},
        {X::NamespaceAttributeName, "xmlns"},
        {X::NsEqualsSymbol, "=\""},
        {X::NsDoubleQuotedValue, ""},
        {X::NsDoubleQuotedEntity, "&q;"},
        {X::NsDoubleQuotedValue, ""},
        {X::Symbol, "\""},
        {X::Space, " "},
        {X::NamespaceAttributeName, "xmlns:x"},
        {X::NsEqualsSymbol, "='"},
        {X::NsSingleQuotedValue, "3"},
        {X::NsSingleQuotedEntity, "&#38;"},
        {X::NsSingleQuotedValue, ""},
        {X::Symbol, "'"},
        {X::Symbol, ">"}},
       X::InText}}},
    {"an entity without a semicolon swallows the closing quote",
     X::InText,
     {{"<a b=\"&x\">",
       {{X::Symbol, "<"},
        {X::ElementName, "a"},
        {X::Space, " "},
        {X::AttributeName, "b"},
        {X::EqualsSymbol, "=\""},
        {X::DoubleQuotedValue, ""},
        {X::DoubleQuotedEntity, "&x\">"}},
       X::InDoubleQuotedValue}}},

    // Text and white space.
    {"space, > and quotes are text",
     X::InText,
     {{"x > \"y\" 'z'", {{X::Text, "x > \"y\" 'z'"}}, X::InText}}},
    {"a tab splits text; blanks after it join the tab, a second tab starts anew",
     X::InText,
     {{"a\t b \t\tc",
       {{X::Text, "a"},
        {X::Space, "\t "},
        {X::Text, "b "},
        {X::Space, "\t"},
        {X::Space, "\t"},
        {X::Text, "c"}},
       X::InText}}},
    {"CR and LF inside a line are white space; CR LF is one token",
     X::InText,
     {{"a\rb\r\nc\n\n",
       {{X::Text, "a"},
        {X::Space, "\r"},
        {X::Text, "b"},
        {X::Space, "\r\n"},
        {X::Text, "c"},
        {X::Space, "\n"},
        {X::Space, "\n"}},
       X::InText}}},
    {"a NUL ends the line", X::InText, {{std::string("a\0<b", 4), {{X::Text, "a"}}, X::InText}}},
    {"bytes above 127 are text, and no name characters",
     X::InText,
     {{"\xC3\xA9t\xC3\xA9 <\xC3\xA9>",
       {{X::Text, "\xC3\xA9t\xC3\xA9 "},
        {X::Symbol, "<"},
        {X::ElementName, ""},
        {X::AttributeName, ""},
        {X::EqualsSymbol, "\xC3\xA9>"}},
       X::EqualsNext}}},

    // Comments.
    {"comment",
     X::InText,
     {{"<!-- c -->", {{X::Symbol, "<!--"}, {X::Comment, " c "}, {X::Symbol, "-->"}}, X::InText}}},
    {"empty comment and an unfinished closer",
     X::InText,
     {{"<!---->", {{X::Symbol, "<!--"}, {X::Symbol, "-->"}}, X::InText},
      {"<!--->", {{X::Symbol, "<!--"}, {X::Comment, "->"}}, X::InComment}}},
    {"comment over four lines, an empty one among them; tabs stay comment",
     X::InText,
     {{"<!-- a", {{X::Symbol, "<!--"}, {X::Comment, " a"}}, X::InComment},
      {"", {}, X::InComment},
      {"\tb -- <c> -", {{X::Comment, "\tb -- <c> -"}}, X::InComment},
      {"d -->x", {{X::Comment, "d "}, {X::Symbol, "-->"}, {X::Text, "x"}}, X::InText}}},
    {"CR inside a comment is white space and keeps the comment",
     X::InComment,
     {{"a\r\nb", {{X::Comment, "a"}, {X::Space, "\r\n"}, {X::Comment, "b"}}, X::InComment}}},

    // Processing instructions.
    {"processing instruction",
     X::InText,
     {{"<?xml version=\"1.0\"?>",
       {{X::ProcessingInstruction, "<?"}, {X::ProcessingInstruction, "xml version=\"1.0\"?>"}},
       X::InText},
      {"<?>", {{X::ProcessingInstruction, "<?"}, {X::ProcessingInstruction, ">"}}, X::InText}}},
    {"a > in column 0 never closes",
     X::InText,
     {{"<?pi a ?",
       {{X::ProcessingInstruction, "<?"}, {X::ProcessingInstruction, "pi a ?"}},
       X::InProcessingInstruction},
      {">b?>c", {{X::ProcessingInstruction, ">b?>"}, {X::Text, "c"}}, X::InText}}},

    // CDATA sections.
    {"CDATA ends at the first ]>",
     X::InText,
     {{"<![CDATA[ x ]]>", {{X::CData, "<![CDATA["}, {X::CData, " x ]]>"}}, X::InText},
      {"<![CDATA[ a ]> b ]]>",
       {{X::CData, "<![CDATA["}, {X::CData, " a ]>"}, {X::Text, " b ]]>"}},
       X::InText}}},
    {"CDATA over lines, markup inside, ]> at the line start closes",
     X::InText,
     {{"<![CDATA[<a>&x;]", {{X::CData, "<![CDATA["}, {X::CData, "<a>&x;]"}}, X::InCData},
      {">", {{X::CData, ">"}}, X::InCData},
      {"]>", {{X::CData, "]>"}}, X::InText}}},

    // DOCTYPE declarations.
    {"DOCTYPE with an internal subset over three lines",
     X::InText,
     {{"<!DOCTYPE root [",
       {{X::DocType, "<!DOCTYPE"}, {X::DocType, " root ["}},
       X::InDocTypeBrackets},
      {"<!ENTITY e \"v\">", {{X::DocType, "<!ENTITY e \"v\">"}}, X::InDocTypeBrackets},
      {"]>", {{X::DocType, "]"}, {X::DocType, ">"}}, X::InText}}},
    {"DOCTYPE on one line, the subset one token",
     X::InText,
     {{"<!DOCTYPE a [<!ENTITY b \"c\">]>x",
       {{X::DocType, "<!DOCTYPE"},
        {X::DocType, " a [<!ENTITY b \"c\">]"},
        {X::DocType, ">"},
        {X::Text, "x"}},
       X::InText}}},
    {"DOCTYPE whose name is on the next line",
     X::InText,
     {{"<!DOCTYPE", {{X::DocType, "<!DOCTYPE"}}, X::InDocType},
      {"\thtml>", {{X::DocType, "\thtml>"}}, X::InText}}},
    {"small letters make no DOCTYPE; other <! declarations are tags",
     X::InText,
     {{"<!doctype html>",
       {{X::Symbol, "<!"},
        {X::ElementName, "doctype"},
        {X::Space, " "},
        {X::AttributeName, "html"},
        {X::Symbol, ">"}},
       X::InText},
      {"<!-x", {{X::Symbol, "<!"}, {X::ElementName, "-x"}}, X::AttributeNameNext}}},

    // Line states handed in from outside.
    {"a state after < scans an element name",
     0x100 | X::ElementNameNext,
     {{"x y", {{X::ElementName, "x"}, {X::Space, " "}, {X::AttributeName, "y"}}, X::EqualsNext}}},
    {"states past the last one scan as text",
     19,
     {{"<a>", {{X::Symbol, "<"}, {X::ElementName, "a"}, {X::Symbol, ">"}}, X::InText}}},
    {"an unknown state on an empty line leaves text", 0xFFFFFFFF, {{"", {}, X::InText}}},
    {"a restored text entity",
     X::TextEntityNext,
     {{"&gt;x", {{X::EntityRef, "&gt;"}, {X::Text, "x"}}, X::InText}}},
};

TEST(XMLHighlighter, Cases) {
  X h;
  for (const Case& c : kCases) {
    h.RestoreLineState(c.start);
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const Line& line = c.lines[i];
      const std::vector<Tok> got = Scan(h, line.text);
      EXPECT_EQ(Show(got), Show(line.tokens)) << c.name << ", line " << i + 1;
      EXPECT_EQ(h.SaveLineState(), line.end) << c.name << ", line " << i + 1;
    }
  }
}

struct StyleRow {
  TSynHighlighterAttributes* (X::*attri)() const;
  const char* name;
  TFontStyles style;
  TColor foreground;
  TColor background;
};

const StyleRow kStyles[] = {
    {&X::ElementAttri, "Element Name", fsBold, clMaroon, clNone},
    {&X::TextAttri, "Text", fsBold, clBlack, clNone},
    {&X::SpaceAttri, "Whitespace", 0, clNone, clNone},
    {&X::EntityRefAttri, "Entity Reference", fsBold, clBlue, clNone},
    {&X::ProcessingInstructionAttri, "Processing Instruction", 0, clBlue, clNone},
    {&X::CDATAAttri, "CDATA Section", fsItalic, clOlive, clNone},
    {&X::CommentAttri, "Comment", fsBold | fsItalic, clGray, clSilver},
    {&X::DocTypeAttri, "DOCTYPE Section", fsItalic, clBlue, clNone},
    {&X::AttributeAttri, "Attribute Name", 0, clMaroon, clNone},
    {&X::NamespaceAttributeAttri, "Namespace Attribute Name", 0, clRed, clNone},
    {&X::AttributeValueAttri, "Attribute Value", fsBold, clNavy, clNone},
    {&X::NamespaceAttributeValueAttri, "Namespace Attribute Value", fsBold, clRed, clNone},
    {&X::SymbolAttri, "Symbol", 0, clBlue, clNone},
};

TEST(XMLHighlighter, StylesAreTheDefaults) {
  X h;
  ASSERT_EQ(h.StyleCount(), 13);
  for (const StyleRow& row : kStyles) {
    const TSynHighlighterAttributes* a = (h.*row.attri)();
    ASSERT_NE(a, nullptr) << row.name;
    EXPECT_EQ(a->Name(), row.name);
    EXPECT_EQ(a->Style(), row.style) << row.name;
    EXPECT_EQ(a->Foreground(), row.foreground) << row.name;
    EXPECT_EQ(a->Background(), row.background) << row.name;
    EXPECT_FALSE(a->StyleStored() || a->ForegroundStored() || a->BackgroundStored()) << row.name;
  }
  // The list is sorted by display name.
  EXPECT_EQ(h.StyleAt(0)->Name(), "Attribute Name");
  EXPECT_EQ(h.StyleAt(12)->Name(), "Whitespace");
}

TEST(XMLHighlighter, RolesNamesAndWordCharacters) {
  X h;
  EXPECT_EQ(h.StyleForRole(SYN_ATTR_COMMENT), h.CommentAttri());
  EXPECT_EQ(h.StyleForRole(SYN_ATTR_IDENTIFIER), h.AttributeAttri());
  EXPECT_EQ(h.StyleForRole(SYN_ATTR_KEYWORD), h.ElementAttri());
  EXPECT_EQ(h.StyleForRole(SYN_ATTR_STRING), nullptr);
  EXPECT_EQ(h.StyleForRole(SYN_ATTR_WHITESPACE), h.SpaceAttri());
  EXPECT_EQ(h.StyleForRole(SYN_ATTR_SYMBOL), h.SymbolAttri());
  EXPECT_EQ(h.StyleForRole(6), nullptr);
  EXPECT_EQ(h.StyleForRole(-1), nullptr);
  EXPECT_EQ(h.LanguageName(), "XML document");
  EXPECT_EQ(h.DefaultFilter(),
            "XML Document (*.xml,*.xsd,*.xsl,*.xslt,*.dtd)|*.xml;*.xsd;*.xsl;*.xslt;*.dtd");
  EXPECT_TRUE(h.WantBracesParsed());
  const auto& classes = GetPlaceableHighlighters();
  EXPECT_EQ(std::count_if(classes.begin(), classes.end(),
                          [](const TSynHighlighterClass& c) { return c.name == "TSynXMLSyn"; }),
            1);
  EXPECT_EQ(h.SaveLineState(), X::InText);

  std::string words;
  const TSynCharSet set = h.WordCharacters();
  for (unsigned c = 0; c < 128; ++c)
    if (set.test(c)) words += static_cast<char>(c);
  EXPECT_EQ(words, "-.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(set.count(), words.size() + (214 - 192 + 1) + (246 - 216 + 1) + (255 - 248 + 1));
  EXPECT_FALSE(set.test(215));
  EXPECT_FALSE(set.test(247));
  EXPECT_FALSE(set.test(191));
}

TEST(XMLHighlighter, KindsDrawTheirStyles) {
  X h;
  const std::pair<int, TSynHighlighterAttributes*> kinds[] = {
      {X::SingleQuotedValue, h.AttributeValueAttri()},
      {X::SingleQuotedEntity, h.EntityRefAttri()},
      {X::AttributeName, h.AttributeAttri()},
      {X::CData, h.CDATAAttri()},
      {X::Comment, h.CommentAttri()},
      {X::ElementName, h.ElementAttri()},
      {X::EntityRef, h.EntityRefAttri()},
      {X::EqualsSymbol, h.SymbolAttri()},
      {X::ProcessingInstruction, h.ProcessingInstructionAttri()},
      {X::DoubleQuotedValue, h.AttributeValueAttri()},
      {X::DoubleQuotedEntity, h.EntityRefAttri()},
      {X::Space, h.SpaceAttri()},
      {X::Symbol, h.SymbolAttri()},
      {X::Text, h.TextAttri()},
      {X::NsSingleQuotedValue, h.NamespaceAttributeValueAttri()},
      {X::NsSingleQuotedEntity, h.EntityRefAttri()},
      {X::NamespaceAttributeName, h.NamespaceAttributeAttri()},
      {X::NsEqualsSymbol, h.SymbolAttri()},
      {X::NsDoubleQuotedValue, h.NamespaceAttributeValueAttri()},
      {X::NsDoubleQuotedEntity, h.EntityRefAttri()},
      {X::DocType, h.DocTypeAttri()},
  };
  // One line that produces every kind, then the style each token reports.
  const std::string line =
      "<!DOCTYPE d><?p?><a b=\"&x; y\" c='&z; w' xmlns=\"&u; v\" xmlns:n='&s; t'>"
      "&e;<![CDATA[c]]><!--k-->";
  std::vector<int> seen;
  h.ResetLineState();
  h.BeginLine(line.c_str(), 0);
  for (; !h.IsLineEnd(); h.AdvanceToken()) {
    seen.push_back(h.CurrentTokenKind());
    for (const auto& [kind, style] : kinds) {
      if (kind == h.CurrentTokenKind()) {
        EXPECT_EQ(h.CurrentTokenStyle(), style) << KindName(kind);
      }
    }
  }
  EXPECT_EQ(h.CurrentTokenStyle(), nullptr);
  for (const auto& [kind, style] : kinds)
    EXPECT_NE(std::find(seen.begin(), seen.end(), kind), seen.end()) << KindName(kind);
}

TEST(XMLHighlighter, TheProgramsInstance) {
  THighlighters all;
  auto* xml = dynamic_cast<X*>(all.SynXML);
  ASSERT_NE(xml, nullptr);
  EXPECT_EQ(xml->Name(), "SynXML");
  EXPECT_EQ(xml->DefaultFilter(),
            "XML (*.xml,*.xsd,*.xsl,*.xslt,*.dtd)|*.xml;*.xsd;*.xsl;*.xslt;*.dtd");
  EXPECT_FALSE(xml->WantBracesParsed());
  for (TSynHighlighterAttributes* a :
       {xml->ElementAttri(), xml->AttributeValueAttri(), xml->NamespaceAttributeValueAttri(),
        xml->CDATAAttri(), xml->EntityRefAttri(), xml->DocTypeAttri()})
    EXPECT_EQ(a->Style(), 0) << a->Name();
  EXPECT_EQ(xml->ElementAttri()->Foreground(), clMaroon);
  EXPECT_EQ(xml->DocTypeAttri()->Foreground(), clBlue);
  EXPECT_EQ(xml->TextAttri()->Foreground(), clNone);
  EXPECT_EQ(xml->TextAttri()->Style(), 0);
  EXPECT_EQ(xml->CommentAttri()->Background(), clNone);
  EXPECT_EQ(xml->CommentAttri()->Foreground(), clGray);
  EXPECT_EQ(xml->CommentAttri()->Style(), 0);
  // Untouched styles keep the class's values.
  EXPECT_EQ(xml->AttributeAttri()->Foreground(), clMaroon);
  EXPECT_EQ(xml->SymbolAttri()->Foreground(), clBlue);
  for (const char* path : {"a.xml", "b.XSD", "c.xsl", "d.xslt", "e.dtd"})
    EXPECT_EQ(all.ForPath(path, nullptr), xml) << path;
}

// Every byte at every place after a set of openers, from every line state: the scan ends,
// tokens follow each other without gaps, stay inside the line and run out at its NUL. The
// line is copied to a buffer of its exact size so that a read past the NUL is caught by
// the address sanitizer.
TEST(XMLHighlighter, AnyBytesFromAnyStateEndTheScan) {
  X h;
  const char* const prefixes[] = {
      "",      "<",       "</",     "<!", "<!-", "<![CDATA", "<!DOCTYPE", "&",  "<a ", "<a b",
      "<a b=", "<a b=\"", "<a b='", "<?", "x\r", "<!--",     "-",         "--", "?",   "]"};
  std::vector<TLineState> states;
  for (TLineState s = 0; s < 24; ++s) states.push_back(s);
  states.push_back(255);
  states.push_back(0xFFFFFFFF);
  for (TLineState state : states) {
    for (const char* prefix : prefixes) {
      for (unsigned b = 0; b < 256; ++b) {
        std::vector<char> buf(prefix, prefix + std::strlen(prefix));
        buf.push_back(static_cast<char>(b));
        buf.push_back('\0');
        const int length = static_cast<int>(std::strlen(buf.data()));
        h.RestoreLineState(state);
        h.BeginLine(buf.data(), 0);
        int expectedStart = 0;
        int tokens = 0;
        for (; !h.IsLineEnd() && tokens <= 3 * (length + 1); h.AdvanceToken(), ++tokens) {
          ASSERT_EQ(h.CurrentTokenStart(), expectedStart) << state << " " << prefix << " " << b;
          expectedStart += h.CurrentTokenLength();
        }
        ASSERT_TRUE(h.IsLineEnd()) << "no end: state " << state << " " << prefix << " " << b;
        ASSERT_EQ(h.CurrentTokenStart(), length) << state << " " << prefix << " " << b;
        ASSERT_LE(h.SaveLineState(), static_cast<TLineState>(X::InDocTypeBrackets));
      }
    }
  }
}

}  // namespace
