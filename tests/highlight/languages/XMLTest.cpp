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
#include "tests/support/TokenCases.h"

namespace {

using X = TSynXMLSyn;

// Turns a token kind into a readable label for the case runner and for failure messages, where a
// bare number would say little.
const char* KindName(int kind) {
  // Indexed by the kind's number, so the names must stand in the order of the kinds in TSynXMLSyn.
  // A kind inserted in the middle without its name here would shift every label after it.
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
  // The bound is the number of names above and has to grow with the table. Until it does, a new
  // last kind prints as "?", while a bound larger than the table would read past its end.
  return kind >= 0 && kind < 22 ? kNames[kind] : "?";
}

// Each case gives the start state, then lines with their tokens and the state at the line's end,
// from which the next line goes on. After <a b=c the state is EqualsNext, so d"> on the next line
// continues as the equals token d" up to the quote. Likewise the comment's state passes unchanged
// through an empty line. White space is listed too, and it matters where it is split: a blank
// after the opening quote is a Space token, while a blank inside the value belongs to the value.
const std::vector<TCase> kCases = {
    // Tags and attributes.
    {"start tag",
     X::InText,
     {{"<a href=\"x\">",
       {{"<", X::Symbol},
        {"a", X::ElementName},
        {" ", X::Space},
        {"href", X::AttributeName},
        {"=\"", X::EqualsSymbol},
        {"x", X::DoubleQuotedValue},
        {"\"", X::Symbol},
        {">", X::Symbol}},
       X::InText}}},
    {"end tag",
     X::InText,
     {{"</a>", {{"</", X::Symbol}, {"a", X::ElementName}, {">", X::Symbol}}, X::InText}}},
    {"empty element: an empty attribute name before the slash",
     X::InText,
     {{"<a/>",
       {{"<", X::Symbol},
        {"a", X::ElementName},
        {"", X::AttributeName},
        {"/", X::Symbol},
        {">", X::Symbol}},
       X::InText}}},
    {"slash after an attribute name",
     X::InText,
     {{"<a b />",
       {{"<", X::Symbol},
        {"a", X::ElementName},
        {" ", X::Space},
        {"b", X::AttributeName},
        {" ", X::Space},
        {"/", X::Symbol},
        {">", X::Symbol}},
       X::InText}}},
    {"namespace attributes: xmlns anywhere, exact case",
     X::InText,
     {{"<r xmlns:p=\"u\" my-xmlns='v' XMLNS=\"w\">",
       {{"<", X::Symbol},
        {"r", X::ElementName},
        {" ", X::Space},
        {"xmlns:p", X::NamespaceAttributeName},
        {"=\"", X::NsEqualsSymbol},
        {"u", X::NsDoubleQuotedValue},
        {"\"", X::Symbol},
        {" ", X::Space},
        {"my-xmlns", X::NamespaceAttributeName},
        {"='", X::NsEqualsSymbol},
        {"v", X::NsSingleQuotedValue},
        {"'", X::Symbol},
        {" ", X::Space},
        {"XMLNS", X::AttributeName},
        {"=\"", X::EqualsSymbol},
        {"w", X::DoubleQuotedValue},
        {"\"", X::Symbol},
        {">", X::Symbol}},
       X::InText}}},
    {"blanks between name and quote belong to the equals token; inner blanks to the value",
     X::InText,
     {{"<a b = \" x y\">",
       {{"<", X::Symbol},
        {"a", X::ElementName},
        {" ", X::Space},
        {"b", X::AttributeName},
        {" ", X::Space},
        {"= \"", X::EqualsSymbol},
        {" ", X::Space},
        {"x y", X::DoubleQuotedValue},
        {"\"", X::Symbol},
        {">", X::Symbol}},
       X::InText}}},
    {"empty value",
     X::InText,
     {{"<a b=''>",
       {{"<", X::Symbol},
        {"a", X::ElementName},
        {" ", X::Space},
        {"b", X::AttributeName},
        {"='", X::EqualsSymbol},
        {"", X::SingleQuotedValue},
        {"'", X::Symbol},
        {">", X::Symbol}},
       X::InText}}},
    {"the other quote inside a value is value text",
     X::InText,
     {{"<a b=\"it's\" c='say \"hi\"'>",
       {{"<", X::Symbol},
        {"a", X::ElementName},
        {" ", X::Space},
        {"b", X::AttributeName},
        {"=\"", X::EqualsSymbol},
        {"it's", X::DoubleQuotedValue},
        {"\"", X::Symbol},
        {" ", X::Space},
        {"c", X::AttributeName},
        {"='", X::EqualsSymbol},
        {"say \"hi\"", X::SingleQuotedValue},
        {"'", X::Symbol},
        {">", X::Symbol}},
       X::InText}}},
    {"unquoted value is swallowed up to the slash of the end tag",
     X::InText,
     {{"<a b=c>t</a>",
       {{"<", X::Symbol},
        {"a", X::ElementName},
        {" ", X::Space},
        {"b", X::AttributeName},
        {"=c>t</", X::Symbol},
        {"a", X::ElementName},
        {">", X::Symbol}},
       X::InText}}},
    {"unquoted value runs over the line end, the quote recovers",
     X::InText,
     {{"<a b=c",
       {{"<", X::Symbol},
        {"a", X::ElementName},
        {" ", X::Space},
        {"b", X::AttributeName},
        {"=c", X::EqualsSymbol}},
       X::EqualsNext},
      {"d\">", {{"d\"", X::EqualsSymbol}, {">", X::Symbol}}, X::InText}}},
    {"a value and a tag go on over line ends",
     X::InText,
     {{"<a b=\"x",
       {{"<", X::Symbol},
        {"a", X::ElementName},
        {" ", X::Space},
        {"b", X::AttributeName},
        {"=\"", X::EqualsSymbol},
        {"x", X::DoubleQuotedValue}},
       X::InDoubleQuotedValue},
      {"", {}, X::InDoubleQuotedValue},
      {"y\" c='z",
       {{"y", X::DoubleQuotedValue},
        {"\"", X::Symbol},
        {" ", X::Space},
        {"c", X::AttributeName},
        {"='", X::EqualsSymbol},
        {"z", X::SingleQuotedValue}},
       X::InSingleQuotedValue},
      {"'", {{"", X::SingleQuotedValue}, {"'", X::Symbol}}, X::AttributeNameNext},
      {"/>", {{"", X::AttributeName}, {"/", X::Symbol}, {">", X::Symbol}}, X::InText}}},
    {"a < starting a value token opens a tag; later in the token it is value text",
     X::InText,
     {{"<a b=\"<c\" d=\"x<y\">",
       {{"<", X::Symbol},
        {"a", X::ElementName},
        {" ", X::Space},
        {"b", X::AttributeName},
        {"=\"", X::EqualsSymbol},
        {"<", X::Symbol},
        {"c", X::ElementName},
        {"\"", X::Symbol},
        {" ", X::Space},
        {"d", X::AttributeName},
        {"=\"", X::EqualsSymbol},
        {"x<y", X::DoubleQuotedValue},
        {"\"", X::Symbol},
        {">", X::Symbol}},
       X::InText}}},
    {"a blank in a namespace value splits it and keeps the state",
     X::InNsDoubleQuotedValue,
     {{"u v\"", {{"u v", X::NsDoubleQuotedValue}, {"\"", X::Symbol}}, X::AttributeNameNext}}},

    // Entity references.
    {"entities in text",
     X::InText,
     {{"a &amp; b", {{"a ", X::Text}, {"&amp;", X::EntityRef}, {" b", X::Text}}, X::InText},
      {"AT&T rocks", {{"AT", X::Text}, {"&T", X::EntityRef}, {" rocks", X::Text}}, X::InText},
      {"&lt;&gt;",
       {{"", X::Text}, {"&lt;", X::EntityRef}, {"", X::Text}, {"&gt;", X::EntityRef}},
       X::InText}}},
    {"an entity without a semicolon runs to a blank, past < and >",
     X::InText,
     {{"x &y<b>z w", {{"x ", X::Text}, {"&y<b>z", X::EntityRef}, {" w", X::Text}}, X::InText}}},
    {"an & at the line end is an entity of its own and carries nothing over",
     X::InText,
     {{"x&", {{"x", X::Text}, {"&", X::EntityRef}}, X::InText},
      {"amp; y", {{"amp; y", X::Text}}, X::InText}}},
    {"entities in the four kinds of value",
     X::InText,
     {{"<a b=\"1&amp;2\" c='&lt;' xmlns=\"&q;\" xmlns:x='3&#38;'>",
       {{"<", X::Symbol},
        {"a", X::ElementName},
        {" ", X::Space},
        {"b", X::AttributeName},
        {"=\"", X::EqualsSymbol},
        {"1", X::DoubleQuotedValue},
        {"&amp;", X::DoubleQuotedEntity},
        {"2", X::DoubleQuotedValue},
        {"\"", X::Symbol},
        {" ", X::Space},
        {"c", X::AttributeName},
        {"='", X::EqualsSymbol},
        {"", X::SingleQuotedValue},
        {"&lt;", X::SingleQuotedEntity},
        {"", X::SingleQuotedValue},
        {"'", X::Symbol},
        {" ", X::Space},
        {"xmlns", X::NamespaceAttributeName},
        {"=\"", X::NsEqualsSymbol},
        {"", X::NsDoubleQuotedValue},
        {"&q;", X::NsDoubleQuotedEntity},
        {"", X::NsDoubleQuotedValue},
        {"\"", X::Symbol},
        {" ", X::Space},
        {"xmlns:x", X::NamespaceAttributeName},
        {"='", X::NsEqualsSymbol},
        {"3", X::NsSingleQuotedValue},
        {"&#38;", X::NsSingleQuotedEntity},
        {"", X::NsSingleQuotedValue},
        {"'", X::Symbol},
        {">", X::Symbol}},
       X::InText}}},
    {"an entity without a semicolon swallows the closing quote",
     X::InText,
     {{"<a b=\"&x\">",
       {{"<", X::Symbol},
        {"a", X::ElementName},
        {" ", X::Space},
        {"b", X::AttributeName},
        {"=\"", X::EqualsSymbol},
        {"", X::DoubleQuotedValue},
        {"&x\">", X::DoubleQuotedEntity}},
       X::InDoubleQuotedValue}}},

    // Text and white space.
    {"space, > and quotes are text",
     X::InText,
     {{"x > \"y\" 'z'", {{"x > \"y\" 'z'", X::Text}}, X::InText}}},
    {"a tab splits text; blanks after it join the tab, a second tab starts anew",
     X::InText,
     {{"a\t b \t\tc",
       {{"a", X::Text},
        {"\t ", X::Space},
        {"b ", X::Text},
        {"\t", X::Space},
        {"\t", X::Space},
        {"c", X::Text}},
       X::InText}}},
    {"CR and LF inside a line are white space; CR LF is one token",
     X::InText,
     {{"a\rb\r\nc\n\n",
       {{"a", X::Text},
        {"\r", X::Space},
        {"b", X::Text},
        {"\r\n", X::Space},
        {"c", X::Text},
        {"\n", X::Space},
        {"\n", X::Space}},
       X::InText}}},
    {"a NUL ends the line", X::InText, {{std::string("a\0<b", 4), {{"a", X::Text}}, X::InText}}},
    {"bytes above 127 are text, and no name characters",
     X::InText,
     {{"\xC3\xA9t\xC3\xA9 <\xC3\xA9>",
       {{"\xC3\xA9t\xC3\xA9 ", X::Text},
        {"<", X::Symbol},
        {"", X::ElementName},
        {"", X::AttributeName},
        {"\xC3\xA9>", X::EqualsSymbol}},
       X::EqualsNext}}},

    // Comments.
    {"comment",
     X::InText,
     {{"<!-- c -->", {{"<!--", X::Symbol}, {" c ", X::Comment}, {"-->", X::Symbol}}, X::InText}}},
    {"empty comment and an unfinished closer",
     X::InText,
     {{"<!---->", {{"<!--", X::Symbol}, {"-->", X::Symbol}}, X::InText},
      {"<!--->", {{"<!--", X::Symbol}, {"->", X::Comment}}, X::InComment}}},
    {"comment over four lines, an empty one among them; tabs stay comment",
     X::InText,
     {{"<!-- a", {{"<!--", X::Symbol}, {" a", X::Comment}}, X::InComment},
      {"", {}, X::InComment},
      {"\tb -- <c> -", {{"\tb -- <c> -", X::Comment}}, X::InComment},
      {"d -->x", {{"d ", X::Comment}, {"-->", X::Symbol}, {"x", X::Text}}, X::InText}}},
    {"CR inside a comment is white space and keeps the comment",
     X::InComment,
     {{"a\r\nb", {{"a", X::Comment}, {"\r\n", X::Space}, {"b", X::Comment}}, X::InComment}}},

    // Processing instructions.
    {"processing instruction",
     X::InText,
     {{"<?xml version=\"1.0\"?>",
       {{"<?", X::ProcessingInstruction}, {"xml version=\"1.0\"?>", X::ProcessingInstruction}},
       X::InText},
      {"<?>", {{"<?", X::ProcessingInstruction}, {">", X::ProcessingInstruction}}, X::InText}}},
    {"a > in column 0 never closes",
     X::InText,
     {{"<?pi a ?",
       {{"<?", X::ProcessingInstruction}, {"pi a ?", X::ProcessingInstruction}},
       X::InProcessingInstruction},
      {">b?>c", {{">b?>", X::ProcessingInstruction}, {"c", X::Text}}, X::InText}}},

    // CDATA sections.
    {"CDATA ends at the first ]>",
     X::InText,
     {{"<![CDATA[ x ]]>", {{"<![CDATA[", X::CData}, {" x ]]>", X::CData}}, X::InText},
      {"<![CDATA[ a ]> b ]]>",
       {{"<![CDATA[", X::CData}, {" a ]>", X::CData}, {" b ]]>", X::Text}},
       X::InText}}},
    {"CDATA over lines, markup inside, ]> at the line start closes",
     X::InText,
     {{"<![CDATA[<a>&x;]", {{"<![CDATA[", X::CData}, {"<a>&x;]", X::CData}}, X::InCData},
      {">", {{">", X::CData}}, X::InCData},
      {"]>", {{"]>", X::CData}}, X::InText}}},

    // DOCTYPE declarations.
    {"DOCTYPE with an internal subset over three lines",
     X::InText,
     {{"<!DOCTYPE root [",
       {{"<!DOCTYPE", X::DocType}, {" root [", X::DocType}},
       X::InDocTypeBrackets},
      {"<!ENTITY e \"v\">", {{"<!ENTITY e \"v\">", X::DocType}}, X::InDocTypeBrackets},
      {"]>", {{"]", X::DocType}, {">", X::DocType}}, X::InText}}},
    {"DOCTYPE on one line, the subset one token",
     X::InText,
     {{"<!DOCTYPE a [<!ENTITY b \"c\">]>x",
       {{"<!DOCTYPE", X::DocType},
        {" a [<!ENTITY b \"c\">]", X::DocType},
        {">", X::DocType},
        {"x", X::Text}},
       X::InText}}},
    {"DOCTYPE whose name is on the next line",
     X::InText,
     {{"<!DOCTYPE", {{"<!DOCTYPE", X::DocType}}, X::InDocType},
      {"\thtml>", {{"\thtml>", X::DocType}}, X::InText}}},
    {"small letters make no DOCTYPE; other <! declarations are tags",
     X::InText,
     {{"<!doctype html>",
       {{"<!", X::Symbol},
        {"doctype", X::ElementName},
        {" ", X::Space},
        {"html", X::AttributeName},
        {">", X::Symbol}},
       X::InText},
      {"<!-x", {{"<!", X::Symbol}, {"-x", X::ElementName}}, X::AttributeNameNext}}},

    // Line states handed in from outside.
    {"a state after < scans an element name",
     0x100 | X::ElementNameNext,
     {{"x y", {{"x", X::ElementName}, {" ", X::Space}, {"y", X::AttributeName}}, X::EqualsNext}}},
    {"states past the last one scan as text",
     19,
     {{"<a>", {{"<", X::Symbol}, {"a", X::ElementName}, {">", X::Symbol}}, X::InText}}},
    {"an unknown state on an empty line leaves text", 0xFFFFFFFF, {{"", {}, X::InText}}},
    {"a restored text entity",
     X::TextEntityNext,
     {{"&gt;x", {{"&gt;", X::EntityRef}, {"x", X::Text}}, X::InText}}},
};

// A name or attribute cut short by a byte that may not stand in it is an empty token.
TEST(XMLHighlighter, Cases) {
  // The same highlighter runs every case, so each must load its own start state. Some cases pin
  // results that look odd but have to stay. Without a quote after the equals sign, <a b=c>t</a>
  // yields the one token =c>t</ of kind Symbol, while =c cut off by the line's end is an
  // EqualsSymbol. A state of 19, or one with all bits set, counts as text, and 0x100 added to
  // ElementNameNext changes nothing.
  X h;
  // An empty token changes the state without moving the position. In <a/> the scanner expects an
  // attribute name after a, finds the slash, reports an empty AttributeName and takes the slash as
  // the next token. An empty value before its closing quote, and the empty Text before each entity
  // in &lt;&gt;, come about the same way, so the runner has to be told to accept them.
  RunCases(h, kCases, KindName, TEmptyTokens::kAllowed);
}

TEST(XMLHighlighter, StylesAreTheDefaults) {
  X h;
  // Fewer than the token kinds, because several kinds share a style; both sorts of quoted value
  // draw as Attribute Value, for example.
  ASSERT_EQ(h.StyleCount(), 13);
  // A row holds the style, its display name, the font style, the foreground and the background.
  // The rows need not follow the sorted order of the style list, which is checked separately
  // below.
  ExpectClassStyles({
      {h.ElementAttri(), "Element Name", fsBold, clMaroon, clNone},
      {h.TextAttri(), "Text", fsBold, clBlack, clNone},
      {h.SpaceAttri(), "Whitespace", 0, clNone, clNone},
      {h.EntityRefAttri(), "Entity Reference", fsBold, clBlue, clNone},
      {h.ProcessingInstructionAttri(), "Processing Instruction", 0, clBlue, clNone},
      {h.CDATAAttri(), "CDATA Section", fsItalic, clOlive, clNone},
      {h.CommentAttri(), "Comment", fsBold | fsItalic, clGray, clSilver},
      {h.DocTypeAttri(), "DOCTYPE Section", fsItalic, clBlue, clNone},
      {h.AttributeAttri(), "Attribute Name", 0, clMaroon, clNone},
      {h.NamespaceAttributeAttri(), "Namespace Attribute Name", 0, clRed, clNone},
      {h.AttributeValueAttri(), "Attribute Value", fsBold, clNavy, clNone},
      {h.NamespaceAttributeValueAttri(), "Namespace Attribute Value", fsBold, clRed, clNone},
      {h.SymbolAttri(), "Symbol", 0, clBlue, clNone},
  });
  // The list is sorted by display name.
  EXPECT_EQ(h.StyleAt(0)->Name(), "Attribute Name");
  // Index 12 is the last of the 13 styles, so together with index 0 this pins both ends of the
  // sorted list.
  EXPECT_EQ(h.StyleAt(12)->Name(), "Whitespace");
}

TEST(XMLHighlighter, RolesNamesAndWordCharacters) {
  X h;
  // Attribute names play the part of identifiers and element names that of keywords. The fourth
  // role, strings, has no style, so a caller that asks for it must be ready for null.
  ExpectRoles(h, {h.CommentAttri(), h.AttributeAttri(), h.ElementAttri(), nullptr, h.SpaceAttri(),
                  h.SymbolAttri()});
  EXPECT_EQ(h.LanguageName(), "XML document");
  EXPECT_EQ(h.DefaultFilter(),
            "XML Document (*.xml,*.xsd,*.xsl,*.xslt,*.dtd)|*.xml;*.xsd;*.xsl;*.xslt;*.dtd");
  // True in the class, while the instance the program configures turns it off.
  EXPECT_TRUE(h.WantBracesParsed());
  EXPECT_TRUE(IsPlaceable("TSynXMLSyn"));
  // No reset has been called yet: a new highlighter already starts in text.
  EXPECT_EQ(h.SaveLineState(), X::InText);

  // Collects the members below 128 in code order, so that one comparison with a string shows
  // exactly which are missing or extra. The hyphen and the dot belong to words here, as XML names
  // may hold them; the colon does not, so xmlns:p is not one run of word characters.
  std::string words;
  const TSynCharSet set = h.WordCharacters();
  // Stops before 128 because the upper half is checked by its count and its edges instead.
  for (unsigned c = 0; c < 128; ++c)
    if (set.test(c)) words += static_cast<char>(c);
  EXPECT_EQ(words, "-.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");
  // 65 characters below 128 and 23 + 31 + 8 = 62 above make 127.
  EXPECT_EQ(set.count(), words.size() + (214 - 192 + 1) + (246 - 216 + 1) + (255 - 248 + 1));
  // The count alone could hide one character swapped for another, so the two gaps between the
  // upper ranges, and 191 just below the first, are tested by themselves.
  EXPECT_FALSE(set.test(215));
  EXPECT_FALSE(set.test(247));
  EXPECT_FALSE(set.test(191));
}

// Checks in both directions: each token met while scanning must report the style of its kind, and
// each kind in the table must have been met, so that no row passes merely because the line never
// produced it.
TEST(XMLHighlighter, KindsDrawTheirStyles) {
  X h;
  // EndOfLine is left out, as it has no style; that is checked after the loop. Entities inside
  // values draw as Entity Reference and not as the value around them, in plain and in namespace
  // attributes alike.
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
  // The kinds in the order they were scanned, repeats included; needed for the check at the end
  // that the line covered the whole table.
  std::vector<int> seen;
  h.ResetLineState();
  h.BeginLine(line.c_str(), 0);
  // The first token is already there after BeginLine, so its kind is read before the first
  // advance. Text appears in this line only as the empty token before &e;, so a loop that skipped
  // empty tokens would miss that kind.
  for (; !h.IsLineEnd(); h.AdvanceToken()) {
    seen.push_back(h.CurrentTokenKind());
    // A plain search is enough for so short a table. A kind without a row passes here unnoticed,
    // so a new kind needs a row of its own.
    for (const auto& [kind, style] : kinds) {
      if (kind == h.CurrentTokenKind()) {
        EXPECT_EQ(h.CurrentTokenStyle(), style) << KindName(kind);
      }
    }
  }
  // At the end of the line there is no token to draw, hence no style.
  EXPECT_EQ(h.CurrentTokenStyle(), nullptr);
  // Each kind must occur at least once in the line. Anyone who changes the line has to keep all
  // four forms of value, each with an entity and some text after it.
  for (const auto& [kind, style] : kinds)
    EXPECT_NE(std::find(seen.begin(), seen.end(), kind), seen.end()) << KindName(kind);
}

// Compares the instance the program uses with the class defaults tested above: which values it
// overrides and which it leaves as they were.
TEST(XMLHighlighter, TheProgramsInstance) {
  THighlighters all;
  auto* xml = dynamic_cast<X*>(all.SynXML);
  // Ends the test if the member is empty or of another class, since the checks below go through
  // the pointer.
  ASSERT_NE(xml, nullptr);
  EXPECT_EQ(xml->Name(), "SynXML");
  // Only the label differs from the class's filter, "XML" in place of "XML Document"; the
  // extensions are the same five.
  EXPECT_EQ(xml->DefaultFilter(),
            "XML (*.xml,*.xsd,*.xsl,*.xslt,*.dtd)|*.xml;*.xsd;*.xsl;*.xslt;*.dtd");
  EXPECT_FALSE(xml->WantBracesParsed());
  // These six are bold or italic in the class, and the program clears that.
  for (TSynHighlighterAttributes* a :
       {xml->ElementAttri(), xml->AttributeValueAttri(), xml->NamespaceAttributeValueAttri(),
        xml->CDATAAttri(), xml->EntityRefAttri(), xml->DocTypeAttri()})
    EXPECT_EQ(a->Style(), 0) << a->Name();
  // Only the font style of the element and DOCTYPE styles was cleared; their colours are still the
  // class's.
  EXPECT_EQ(xml->ElementAttri()->Foreground(), clMaroon);
  EXPECT_EQ(xml->DocTypeAttri()->Foreground(), clBlue);
  // Plain text loses both its black foreground and its bold, so nothing of the class's setting is
  // left to override the surroundings.
  EXPECT_EQ(xml->TextAttri()->Foreground(), clNone);
  EXPECT_EQ(xml->TextAttri()->Style(), 0);
  // The silver background and the bold italic are removed from comments, while the gray foreground
  // stays.
  EXPECT_EQ(xml->CommentAttri()->Background(), clNone);
  EXPECT_EQ(xml->CommentAttri()->Foreground(), clGray);
  EXPECT_EQ(xml->CommentAttri()->Style(), 0);
  // Untouched styles keep the class's values.
  EXPECT_EQ(xml->AttributeAttri()->Foreground(), clMaroon);
  EXPECT_EQ(xml->SymbolAttri()->Foreground(), clBlue);
  // The five extensions of the filter, one of them in capitals to show that case does not matter.
  for (const char* path : {"a.xml", "b.XSD", "c.xsl", "d.xslt", "e.dtd"})
    EXPECT_EQ(all.ForPath(path, nullptr), xml) << path;
}

// Every byte at every place after a set of openers, from every line state: the scan ends,
// tokens follow each other without gaps, stay inside the line and run out at its NUL. The
// line is copied to a buffer of its exact size so that a read past the NUL is caught by
// the address sanitizer.
TEST(XMLHighlighter, AnyBytesFromAnyStateEndTheScan) {
  X h;
  // Each opener stops where the next byte decides what follows. "<![CDATA" lacks its last bracket,
  // so only [ completes it; "<!-" becomes a comment with one more hyphen; "--" becomes a comment's
  // closer with >, and "]" ends a CDATA section with it. After "x\r" a line feed joins the CR into
  // one token. The start state matters as well, since the same bytes mean different things in text
  // and inside a comment.
  const char* const prefixes[] = {
      "",      "<",       "</",     "<!", "<!-", "<![CDATA", "<!DOCTYPE", "&",  "<a ", "<a b",
      "<a b=", "<a b=\"", "<a b='", "<?", "x\r", "<!--",     "-",         "--", "?",   "]"};
  std::vector<TLineState> states;
  // Runs from 0 past the last defined state, as 19 is already beyond it, so both known and unknown
  // small numbers are tried.
  for (TLineState s = 0; s < 24; ++s) states.push_back(s);
  // Together with the next line this adds a full low byte and all bits set, which makes 26 states.
  // With 20 openers and 256 bytes that is 133,120 short scans.
  states.push_back(255);
  states.push_back(0xFFFFFFFF);
  for (TLineState state : states) {
    for (const char* prefix : prefixes) {
      // The counter is wider than a byte on purpose: an unsigned char would wrap from 255 to 0 and
      // the loop would never end.
      for (unsigned b = 0; b < 256; ++b) {
        std::vector<char> buf(prefix, prefix + std::strlen(prefix));
        // The cast keeps the bit pattern, so bytes above 127 reach the scanner as they are,
        // negative where char is signed.
        buf.push_back(static_cast<char>(b));
        buf.push_back('\0');
        // Measured with strlen and not taken from the buffer's size, because the byte under test
        // may itself be a NUL. With "<a " and byte 0 the buffer holds five bytes but the line is
        // three long, and the scan has to stop there.
        const int length = static_cast<int>(std::strlen(buf.data()));
        // Must come before BeginLine, which already scans the first token and so needs the state
        // in place.
        h.RestoreLineState(state);
        h.BeginLine(buf.data(), 0);
        // The sum of the lengths so far, which is where the next token has to start.
        int expectedStart = 0;
        int tokens = 0;
        // Empty tokens take up no bytes, so a line can have more tokens than characters: the four
        // bytes of <a/> give five. The limit leaves room for that, and for a line of one byte it
        // is 6. It also turns a scanner that keeps returning empty tokens without getting on into
        // a failed test, where it would otherwise hang.
        for (; !h.IsLineEnd() && tokens <= 3 * (length + 1); h.AdvanceToken(), ++tokens) {
          // Fails on a gap as well as on an overlap. After an empty token the sum is unchanged, so
          // the next one must start at the same place.
          ASSERT_EQ(h.CurrentTokenStart(), expectedStart) << state << " " << prefix << " " << b;
          expectedStart += h.CurrentTokenLength();
        }
        // The loop also stops when the limit is reached; this tells a finished scan from one that
        // was cut off.
        ASSERT_TRUE(h.IsLineEnd()) << "no end: state " << state << " " << prefix << " " << b;
        // At the end the position is that of the NUL, so the tokens have covered the whole line
        // and nothing beyond it.
        ASSERT_EQ(h.CurrentTokenStart(), length) << state << " " << prefix << " " << b;
        // Whatever number was restored, even one with all bits set, the saved state must be one of
        // the defined ones. This relies on InDocTypeBrackets having the highest value; a state
        // added after it would have to take its place here.
        ASSERT_LE(h.SaveLineState(), static_cast<TLineState>(X::InDocTypeBrackets));
      }
    }
  }
}

}  // namespace
