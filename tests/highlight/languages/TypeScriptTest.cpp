// The modern JavaScript rules and the TypeScript highlighter built on them: regular
// expressions told from division, template literals nesting over lines, numbers, private
// names, JSX, TypeScript's words and type names; the packed state; the styles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/languages/SynHighlighterTypeScript.h"
#include "tests/support/TokenCases.h"

namespace {

using K = TSynTypeScriptSyn;
using S = TModernJSState;

// The packed default state, in which a slash may start a regex. A line that ends after an operator
// or a semicolon comes back to exactly this value, as "x =" does, so the next line can open with
// /r/ as a regex.
const TLineState kStart = S::Pack(S{});

// Builds an expected end state from the defaults plus one change, so a case names just the fields
// in which it differs from a fresh line. The parameter is a plain function pointer: the lambdas
// passed in convert to it because they capture nothing, and one with a capture would not compile.
TLineState After(void (*change)(S&)) {
  S s;
  change(s);
  return S::Pack(s);
}

// Each case gives a start state and then its lines, each with the expected tokens and the packed
// state at its end. What a slash means depends on the token before it: after return it starts a
// regex, but after this, also a keyword, it divides, because this stands for a value. The same
// holds after a closing parenthesis and after ++.
TEST(TypeScript, Lines) {
  const std::vector<TCase> cases = {
      {"empty line", kStart, {{"", {}, kStart}}},
      {"a slash divides after a value and starts a regex after an operator or keyword",
       kStart,
       {{"a / b / c; x = /[/]\\//g; return /y/",
         {{"a", K::Identifier},
          {"/", K::Symbol},
          {"b", K::Identifier},
          {"/", K::Symbol},
          {"c", K::Identifier},
          {";", K::Symbol},
          {"x", K::Identifier},
          {"=", K::Symbol},
          {"/[/]\\//g", K::Regex},
          {";", K::Symbol},
          {"return", K::Key},
          {"/y/", K::Regex}},
         After([](S& s) { s.regexAllowed = false; })},
        {"(a) / 2; i++ / 3; this / 4",
         {{"(", K::Symbol},
          {"a", K::Identifier},
          {")", K::Symbol},
          {"/", K::Symbol},
          {"2", K::Number},
          {";", K::Symbol},
          {"i", K::Identifier},
          {"++", K::Symbol},
          {"/", K::Symbol},
          {"3", K::Number},
          {";", K::Symbol},
          {"this", K::Key},
          {"/", K::Symbol},
          {"4", K::Number}},
         After([](S& s) { s.regexAllowed = false; })}}},
      {"a regex that does not close on its line is a division",
       kStart,
       {{"/ab", {{"/", K::Symbol}, {"ab", K::Identifier}}, After([](S& s) {
           // No second slash closes the regex on this line, so the first one falls back to a
           // symbol and ab is scanned by itself. As ab is a value, a slash at the start of the
           // next line would divide.
           s.regexAllowed = false;
         })}}},
      {"the allowance of a regex carries over the line's end",
       kStart,
       {{"x =", {{"x", K::Identifier}, {"=", K::Symbol}}, kStart},
        {"/r/.test(y)",
         {{"/r/", K::Regex},
          {".", K::Symbol},
          {"test", K::Identifier},
          {"(", K::Symbol},
          {"y", K::Identifier},
          {")", K::Symbol}},
         After([](S& s) { s.regexAllowed = false; })}}},
      {"numbers: bases, separators, BigInt, exponents",
       kStart,
       {{"0xFF_FF 0o7n 0B1 1_0.5e-1_0 .5 10n",
         {{"0xFF_FF", K::Number},
          {"0o7n", K::Number},
          {"0B1", K::Number},
          {"1_0.5e-1_0", K::Number},
          {".5", K::Number},
          {"10n", K::Number}},
         After([](S& s) { s.regexAllowed = false; })}}},
      {"optional chaining, nullish, arrows, spread; a property is never a keyword",
       kStart,
       {{"a?.type ?? b?.[0] => ...c.class",
         {{"a", K::Identifier},
          {"?.", K::Symbol},
          {"type", K::Identifier},
          {"??", K::Symbol},
          {"b", K::Identifier},
          {"?.", K::Symbol},
          {"[", K::Symbol},
          {"0", K::Number},
          {"]", K::Symbol},
          {"=>", K::Symbol},
          {"...", K::Symbol},
          {"c", K::Identifier},
          {".", K::Symbol},
          {"class", K::Identifier}},
         After([](S& s) { s.regexAllowed = false; })}}},
      {"a template's field nests templates and braces, over lines",
       kStart,
       {{"`a ${ {b: `c ${",
         {{"`a ", K::Template},
          {"${", K::TemplateField},
          {"{", K::Symbol},
          {"b", K::Identifier},
          {":", K::Symbol},
          {"`c ", K::Template},
          {"${", K::TemplateField}},
         After([](S& s) {
           // Both templates are still open: the outer one stopped in its field after "`a ${" and
           // the inner one in its own after "`c ${". The allowance of a regex keeps its default,
           // since an expression begins after "${".
           s.templates = 2;
           // Slot 0 belongs to the outer field, where the brace before b is open; the inner field
           // has none, so slot 1 stays 0. On the next line the first } therefore closes the inner
           // field, the second takes this count from 1 to 0 and is a plain symbol, and the third
           // finds 0 and closes the outer field.
           s.fieldBraces[0] = 1;
         })},
        {"d}` } } \\` e`",
         {{"d", K::Identifier},
          {"}", K::TemplateField},
          {"`", K::Template},
          {"}", K::Symbol},
          {"}", K::TemplateField},
          {" \\` e`", K::Template}},
         After([](S& s) { s.regexAllowed = false; })}}},
      {"private names, decorators, a lone # and @",
       kStart,
       {{"@dec.x #p # @",
         {{"@dec.x", K::Decorator},
          {"#p", K::PrivateName},
          {"#", K::Unrecognized},
          {"@", K::Unrecognized}},
         After([](S& s) { s.regexAllowed = false; })}}},
      {"block comments over lines",
       kStart,
       {{"a /* b", {{"a", K::Identifier}, {"/* b", K::Comment}}, After([](S& s) {
           // The open comment is remembered as a mode, which makes the next line start as comment
           // text until it meets the closing mark.
           s.mode = S::BlockComment;
           // A comment does not touch the allowance: the value a came before it, so a slash after
           // the comment would still divide.
           s.regexAllowed = false;
         })},
        {"*/ c", {{"*/", K::Comment}, {"c", K::Identifier}}, After([](S& s) {
           // The mode is not set here because the closing mark has put it back to its default;
           // only the value c leaves its trace.
           s.regexAllowed = false;
         })}}},
      {"TypeScript's words and the names where types stand",
       kStart,
       {{"let v = x as Foo satisfies Bar; type T = keyof U;",
         {{"let", K::Key},
          {"v", K::Identifier},
          {"=", K::Symbol},
          {"x", K::Identifier},
          {"as", K::Key},
          {"Foo", K::Type},
          {"satisfies", K::Key},
          {"Bar", K::Type},
          {";", K::Symbol},
          {"type", K::Key},
          {"T", K::Type},
          {"=", K::Symbol},
          {"keyof", K::Key},
          {"U", K::Type},
          {";", K::Symbol}},
         kStart},
        {"f(a: Point, b: value): string",
         {{"f", K::Identifier},
          {"(", K::Symbol},
          {"a", K::Identifier},
          {":", K::Symbol},
          {"Point", K::Type},
          {",", K::Symbol},
          {"b", K::Identifier},
          {":", K::Symbol},
          {"value", K::Identifier},
          {")", K::Symbol},
          {":", K::Symbol},
          {"string", K::Type}},
         After([](S& s) { s.regexAllowed = false; })}}},
      {"JSX over lines: attributes, expressions, nested elements, text",
       kStart,
       {{"x = <A b=\"c\" d={e}>",
         {{"x", K::Identifier},
          {"=", K::Symbol},
          {"<A", K::JSXTag},
          {"b", K::JSXAttribute},
          {"=", K::Symbol},
          {"\"c\"", K::String},
          {"d", K::JSXAttribute},
          {"=", K::Symbol},
          {"{", K::Symbol},
          {"e", K::Identifier},
          {"}", K::Symbol},
          {">", K::JSXTag}},
         After([](S& s) {
           // The > has ended the opening tag, so the next line begins among the children and its
           // "t " is JSX text, not an identifier.
           s.mode = S::JSXChildren;
           // Only <A is open; the braces around e were closed inside the tag and leave no count
           // behind.
           s.jsxDepth = 1;
           // The value 1 goes with the one open element, which began in code after the equals
           // sign. When </A> closes it on the last line, scanning returns to code and the
           // semicolon is a symbol again.
           s.fromCode = 1;
         })},
        {"t {l.map(i => <B>{i}</B>)} <br/>",
         {{"t ", K::JSXText},
          {"{", K::Symbol},
          {"l", K::Identifier},
          {".", K::Symbol},
          {"map", K::Identifier},
          {"(", K::Symbol},
          {"i", K::Identifier},
          {"=>", K::Symbol},
          {"<B", K::JSXTag},
          {">", K::JSXTag},
          {"{", K::Symbol},
          {"i", K::Identifier},
          {"}", K::Symbol},
          {"</B>", K::JSXTag},
          {")", K::Symbol},
          {"}", K::Symbol},
          {" ", K::JSXText},
          {"<br", K::JSXTag},
          {"/>", K::JSXTag}},
         After([](S& s) {
           // The state equals the one at the end of the line before. <B> opened and closed inside
           // the braces, the braces are closed too, and <br/> ends itself, so the depth is back at
           // 1.
           s.mode = S::JSXChildren;
           s.jsxDepth = 1;
           s.fromCode = 1;
         })},
        {"</A>; a < b",
         {{"</A>", K::JSXTag},
          {";", K::Symbol},
          {"a", K::Identifier},
          {"<", K::Symbol},
          {"b", K::Identifier}},
         After([](S& s) { s.regexAllowed = false; })}}},
      {"type parameters of generic arrows open no element",
       kStart,
       {{"<T,>(x: T) => x",
         {{"<", K::Symbol},
          {"T", K::Type},
          {",>", K::Symbol},
          {"(", K::Symbol},
          {"x", K::Identifier},
          {":", K::Symbol},
          {"T", K::Type},
          {")", K::Symbol},
          {"=>", K::Symbol},
          {"x", K::Identifier}},
         After([](S& s) { s.regexAllowed = false; })}}},
  };
  TSynTypeScriptSyn h;
  // Only tokens of kind Space are left out of the comparison. Blanks that belong to JSX text or to
  // a template, such as the " " before <br, have other kinds and must be listed.
  RunCasesSkipping(h, cases, K::Space);
}

// Packing and unpacking must give back the same state. The second state moves many fields off
// their defaults at once, so two fields that shared bits in the packed value would spoil each
// other and fail the comparison.
TEST(TypeScript, LineStateRoundTrip) {
  S deep;
  deep.mode = S::JSXTagOpen;
  deep.regexAllowed = false;
  // Must be 3 for the three counts below to survive, because unpacking drops the count of a
  // template that is not open.
  deep.templates = 3;
  deep.inTemplateText = true;
  // The three counts differ, so slots swapped in packing would show. 7 is binary 111 and fills
  // three bits, while 5 is 101.
  deep.fieldBraces[0] = 7;
  deep.fieldBraces[1] = 1;
  deep.fieldBraces[2] = 5;
  deep.jsxDepth = 7;
  // Binary 1010101: neighbouring bits differ, so a value unpacked one place off would not compare
  // equal.
  deep.fromCode = 0x55;
  deep.jsxBraces = 7;
  deep.tagBraces = 3;
  deep.tagFromCode = true;
  for (const S& s : {S{}, deep}) EXPECT_EQ(S::Unpack(S::Pack(s)), s);
  // Braces of templates that are not open mean nothing and are dropped.
  EXPECT_EQ(S::Unpack(7u << 6).fieldBraces[0], 0);
}

TEST(TypeScript, StylesAndInstance) {
  TSynTypeScriptSyn h;
  // The order is comment, identifier, keyword, string, white space, symbol.
  ExpectRoles(h, {h.CommentAttri(), h.IdentifierAttri(), h.KeyAttri(), h.StringAttri(),
                  h.SpaceAttri(), h.SymbolAttri()});
  EXPECT_EQ(h.StyleCount(), 14);
  EXPECT_TRUE(IsPlaceable("TSynTypeScriptSyn"));
  THighlighters all;
  // The cast yields null if the member holds a highlighter of another class, so this checks the
  // type as well as the presence.
  ASSERT_NE(dynamic_cast<TSynTypeScriptSyn*>(all.SynTypeScript), nullptr);
}

}  // namespace
