// The JavaScript highlighter's modern rules: the contextual words, new.target and
// import.meta, the built-in globals, states over lines, and the switch between syntaxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "highlight/languages/SynHighlighterJScript.h"
#include "tests/support/TokenCases.h"

namespace {

using J = TSynJScriptSyn;
using S = TModernJSState;

// The default state: no open template, and a slash may begin a regular expression.
const TLineState kStart = S::Pack(S{});
// The state after an operand, where a slash means division. Lines that end in a name, a number, a
// closing parenthesis or a finished template end in it, so the cases can compare against one
// constant.
const TLineState kAfterValue = [] {
  S s;
  s.regexAllowed = false;
  return S::Pack(s);
}();

// Covers words whose kind depends on their neighbours. `get` is a keyword before x, "[" or "#p",
// but a name before "=", ":" or "(". `async` is a keyword before "() =>" and a name in
// "async(x);", so what follows the closing parenthesis decides.
TEST(JScriptModern, Lines) {
  // The end states matter as much as the tokens. A line ending in "}" returns to kStart, whereas
  // "1", ")" or a name leaves kAfterValue. In "of / 2 / 1" a wrong state after `of` would turn "/
  // 2 /" into a regular expression.
  const std::vector<TCase> cases = {
      {"get and set are keywords before a member's name only",
       kStart,
       {{"get x() {} set [k](v) {} get #p() {}",
         {{"get", J::Key},        {"x", J::Identifier}, {"(", J::Symbol}, {")", J::Symbol},
          {"{", J::Symbol},       {"}", J::Symbol},     {"set", J::Key},  {"[", J::Symbol},
          {"k", J::Identifier},   {"]", J::Symbol},     {"(", J::Symbol}, {"v", J::Identifier},
          {")", J::Symbol},       {"{", J::Symbol},     {"}", J::Symbol}, {"get", J::Key},
          {"#p", J::PrivateName}, {"(", J::Symbol},     {")", J::Symbol}, {"{", J::Symbol},
          {"}", J::Symbol}},
         kStart},
        {"let get = m.get(k), set = {get: 1}",
         {{"let", J::Key},
          {"get", J::Identifier},
          {"=", J::Symbol},
          {"m", J::Identifier},
          {".", J::Symbol},
          {"get", J::Identifier},
          {"(", J::Symbol},
          {"k", J::Identifier},
          {")", J::Symbol},
          {",", J::Symbol},
          {"set", J::Identifier},
          {"=", J::Symbol},
          {"{", J::Symbol},
          {"get", J::Identifier},
          {":", J::Symbol},
          {"1", J::Number},
          {"}", J::Symbol}},
         kStart}}},
      {"of, from, as and async by what follows them",
       kStart,
       {{"for (x of xs) of = 1",
         {{"for", J::Key},
          {"(", J::Symbol},
          {"x", J::Identifier},
          {"of", J::Key},
          {"xs", J::Identifier},
          {")", J::Symbol},
          {"of", J::Identifier},
          {"=", J::Symbol},
          {"1", J::Number}},
         kAfterValue},
        {"import * as ns from 'm'; from(as)",
         {{"import", J::Key},
          {"*", J::Symbol},
          {"as", J::Key},
          {"ns", J::Identifier},
          {"from", J::Key},
          {"'m'", J::String},
          {";", J::Symbol},
          {"from", J::Identifier},
          {"(", J::Symbol},
          {"as", J::Identifier},
          {")", J::Symbol}},
         kAfterValue},
        {"async () => 1; async(x); async",
         {{"async", J::Key},
          {"(", J::Symbol},
          {")", J::Symbol},
          {"=>", J::Symbol},
          {"1", J::Number},
          {";", J::Symbol},
          {"async", J::Identifier},
          {"(", J::Symbol},
          {"x", J::Identifier},
          {")", J::Symbol},
          {";", J::Symbol},
          {"async", J::Identifier}},
         kAfterValue}}},
      {"a contextual word taken for a name is a value: a slash after it divides",
       kStart,
       {{"of / 2 / 1",
         {{"of", J::Identifier},
          {"/", J::Symbol},
          {"2", J::Number},
          {"/", J::Symbol},
          {"1", J::Number}},
         kAfterValue}}},
      {"new.target and import.meta; target elsewhere is a name",
       kStart,
       {{"new.target, import.meta, x.target",
         {{"new", J::Key},
          {".", J::Symbol},
          {"target", J::Key},
          {",", J::Symbol},
          {"import", J::Key},
          {".", J::Symbol},
          {"meta", J::Key},
          {",", J::Symbol},
          {"x", J::Identifier},
          {".", J::Symbol},
          {"target", J::Identifier}},
         kAfterValue}}},
      {"built-in objects and browser globals; the old event names are plain",
       kStart,
       {{"Promise document globalThis onClick",
         {{"Promise", J::NonReservedKey},
          {"document", J::NonReservedKey},
          {"globalThis", J::NonReservedKey},
          {"onClick", J::Identifier}},
         kAfterValue}}},
      {"a template literal with a nested one runs over lines",
       kStart,
       {{"t = `a ${f(`b",
         {{"t", J::Identifier},
          {"=", J::Symbol},
          {"`a ", J::Template},
          {"${", J::TemplateField},
          {"f", J::Identifier},
          {"(", J::Symbol},
          {"`b", J::Template}},
         [] {
           // The state after "t = `a ${f(`b". The outer template is open with its field
           // unfinished, and the inner one is open in its text, hence 2 templates. The field has
           // opened no brace of its own, so the brace counts stay 0.
           S s;
           s.templates = 2;
           // The line breaks off in the inner template's text, not in the code of a field. This is
           // what makes the next line read "c`" as the rest of a template; its "}" then closes the
           // field and " d`" the outer template.
           s.inTemplateText = true;
           return S::Pack(s);
         }()},
        {"c`)} d` / 2",
         {{"c`", J::Template},
          {")", J::Symbol},
          {"}", J::TemplateField},
          {" d`", J::Template},
          {"/", J::Symbol},
          {"2", J::Number}},
         kAfterValue}}},
  };
  J h;
  // A new highlighter starts with the older syntax, as the SyntaxSwitch test shows, so the modern
  // rules have to be chosen before the cases run.
  h.SetSyntax(TSynSyntax::Modern);
  RunCasesSkipping(h, cases, J::Space);
}

// The same line reads by the rules in force, and each syntax starts from its own state.
TEST(JScriptModern, SyntaxSwitch) {
  J h;
  h.ResetLineState();
  // By the older rules a backtick has no meaning and is a token of its own. The apostrophe after
  // it opens a string that has no end on the line and so swallows the second backtick and the
  // "//".
  EXPECT_EQ(ScanLine(h, "x = `a'b` // c"), (std::vector<TTok>{{"x", J::Identifier},
                                                              {" ", J::Space},
                                                              {"=", J::Symbol},
                                                              {" ", J::Space},
                                                              {"`", J::Unrecognized},
                                                              {"a", J::Identifier},
                                                              {"'b` // c", J::String}}));
  // The older syntax saves its plain state number, not a packed TModernJSState, so a state saved
  // under one syntax is not meant for the other.
  EXPECT_EQ(h.SaveLineState(), TLineState{J::Normal});
  h.SetSyntax(TSynSyntax::Modern);
  EXPECT_EQ(h.Syntax(), TSynSyntax::Modern);
  // The reset comes after the switch so that the highlighter takes the start state of the syntax
  // now in force.
  h.ResetLineState();
  EXPECT_EQ(h.SaveLineState(), kStart);
  EXPECT_EQ(ScanLine(h, "x = `a'b` // c"), (std::vector<TTok>{{"x", J::Identifier},
                                                              {" ", J::Space},
                                                              {"=", J::Symbol},
                                                              {" ", J::Space},
                                                              {"`a'b`", J::Template},
                                                              {" ", J::Space},
                                                              {"// c", J::Comment}}));
  // A modern state over a byte wide survives a round trip.
  const TLineState wide = [] {
    // Three open templates with the innermost in its text leave two fields around it, so the first
    // two brace counts are filled in. Different numbers, 5 and 2, would reveal counts that were
    // swapped or merged.
    S s;
    s.templates = 3;
    s.inTemplateText = true;
    s.fieldBraces[0] = 5;
    s.fieldBraces[1] = 2;
    return S::Pack(s);
  }();
  h.RestoreLineState(wide);
  // Keeping the low byte alone, as the older syntax does with a restored state, would lose part of
  // this value and fail here.
  EXPECT_EQ(h.SaveLineState(), wide);
}

TEST(JScriptModern, StylesOfTheNewKinds) {
  J h;
  h.SetSyntax(TSynSyntax::Modern);
  h.ResetLineState();
  // The new kinds borrow existing styles: templates and regular expressions use the String style,
  // private names the Identifier style and decorators the Non-reserved keyword style. Settings
  // made for those styles therefore reach the new tokens too.
  const std::vector<std::pair<std::string, TSynHighlighterAttributes*>> rows = {
      {"`t`", h.StringAttri()},
      {"/r/", h.StringAttri()},
      {"#p", h.IdentifierAttri()},
      {"@d", h.NonReservedKeyAttri()},
  };
  for (const auto& [text, style] : rows) {
    // Needed for each row: after "`t`" the state is that of a finished value, and the slash of
    // "/r/" would then be read as a division.
    h.ResetLineState();
    const auto buf = ExactCopy(text);
    h.BeginLine(buf.get(), 0);
    // Shows that the first token covers the whole text, so that the style checked next belongs to
    // the complete construct and not to its first character.
    EXPECT_EQ(h.CurrentTokenLength(), static_cast<int>(text.size())) << text;
    EXPECT_EQ(h.CurrentTokenStyle(), style) << text;
  }
  // The list of styles is the same in both syntaxes.
  EXPECT_EQ(h.StyleCount(), 9);
}

}  // namespace
