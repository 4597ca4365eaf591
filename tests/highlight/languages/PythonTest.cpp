// The Python highlighter: lines and their tokens and end states, string prefixes, the
// packed line state, the styles and the configured instance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/languages/SynHighlighterPython.h"
#include "tests/support/TokenCases.h"

namespace {

using K = TSynPythonSyn;
using S = TSynPythonSyn::TState;

// Builds the packed state a line is expected to end in. It goes through Pack, so the table below
// names the open quote, format flag, field flag and bracket depth without depending on how they
// share the bits. In(K::Single) alone means an open one-quote string that is not an f-string.
TLineState In(K::TQuote quote, bool format = false, bool field = false, int depth = 0) {
  S s;
  s.quote = quote;
  s.format = format;
  s.inField = field;
  s.fieldDepth = static_cast<std::uint8_t>(depth);
  return S::Pack(s);
}

// Tokens and end states are checked together, because a construct that runs over lines reaches the
// next line only through its state. In the triple-quoted field, "  (x" ends with depth 1 for the
// open parenthesis; on the next line ")" takes the depth back to 0, and only then can "}" close
// the field and return to string text.
TEST(Python, Lines) {
  // Each case gives a name, the state before its first line, then its lines as text, tokens and
  // end state. An end state of 0 means nothing stays open: "f'{x" ends at 0 although both its
  // field and its string are unclosed, since a one-quote string cannot pass the line end without a
  // backslash.
  const std::vector<TCase> cases = {
      {"empty line", 0, {{"", {}, 0}}},
      {"every prefix of the language, in any case; others are names",
       0,
       {{"rb'' Rb'' BR'' f'' Fr'' u'' t'' ur'' x''",
         {{"rb''", K::String},
          {"Rb''", K::String},
          {"BR''", K::String},
          {"f''", K::String},
          {"Fr''", K::String},
          {"u''", K::String},
          {"t''", K::String},
          {"ur", K::Identifier},
          {"''", K::String},
          {"x", K::Identifier},
          {"''", K::String}},
         0}}},
      {"raw strings: a backslash keeps the quote but is no escape",
       0,
       {{"r'\\'' r'\\\\' '\\''",
         {{"r'\\''", K::String},
          {"r'\\\\'", K::String},
          {"'", K::String},
          {"\\'", K::Escape},
          {"'", K::String}},
         0}}},
      {"escapes by their lengths",
       0,
       {{"'\\x41\\u00e9\\N{DASH}\\101\\q'",
         {{"'", K::String},
          {"\\x41", K::Escape},
          {"\\u00e9", K::Escape},
          {"\\N{DASH}", K::Escape},
          {"\\101", K::Escape},
          {"\\q", K::Escape},
          {"'", K::String}},
         0}}},
      {"f-string fields with nested brackets, quotes and a format spec",
       0,
       {{"f\"{d['k'][0]:>{w}} {{x}}\"",
         {{"f\"", K::String},
          {"{", K::Field},
          {"d", K::Identifier},
          {"[", K::Symbol},
          {"'k'", K::String},
          {"]", K::Symbol},
          {"[", K::Symbol},
          {"0", K::Number},
          {"]", K::Symbol},
          {":>", K::Field},
          {"{", K::Symbol},
          {"w", K::Identifier},
          {"}", K::Symbol},
          {"}", K::Field},
          {" ", K::String},
          {"{{", K::Escape},
          {"x", K::String},
          {"}}", K::Escape},
          {"\"", K::String}},
         0}}},
      {"braces are text outside f-strings", 0, {{"'{x}'", {{"'{x}'", K::String}}, 0}}},
      {"a field of a triple-quoted f-string runs over lines",
       0,
       {{"f'''a {", {{"f'''a ", K::String}, {"{", K::Field}}, In(K::TripleSingle, true, true)},
        {"  (x", {{"(", K::Symbol}, {"x", K::Identifier}}, In(K::TripleSingle, true, true, 1)},
        {")} b'''", {{")", K::Symbol}, {"}", K::Field}, {" b'''", K::String}}, 0}}},
      {"a one-quote string ends with its line unless a backslash carries it",
       0,
       {{"'a\\", {{"'a\\", K::String}}, In(K::Single)},
        {"b", {{"b", K::String}}, 0},
        {"f'{x", {{"f'", K::String}, {"{", K::Field}, {"x", K::Identifier}}, 0}}},
      {"triple quotes close only at three",
       In(K::TripleDouble),
       // The fourth quote opens a one-quote string, which its line's end closes.
       {{"a \"\" \"\"\"\" b", {{"a \"\" \"\"\"", K::String}, {"\" b", K::String}}, 0}}},
      {"numbers: separators, bases, exponents, imaginary",
       0,
       {{"1_000j 0XfF 0o17 0b1 1.e5 .5J 1e 7",
         {{"1_000j", K::Number},
          {"0XfF", K::Number},
          {"0o17", K::Number},
          {"0b1", K::Number},
          {"1.e5", K::Number},
          {".5J", K::Number},
          {"1", K::Number},
          {"e", K::Identifier},
          {"7", K::Number}},
         0}}},
      {"a decorator only starts a line; elsewhere @ multiplies",
       0,
       {{"  @app.route(x)",
         {{"@app.route", K::Decorator}, {"(", K::Symbol}, {"x", K::Identifier}, {")", K::Symbol}},
         0},
        {"a @ b", {{"a", K::Identifier}, {"@", K::Symbol}, {"b", K::Identifier}}, 0}}},
      {"soft keywords by their place",
       0,
       {{"match x:  # m",
         {{"match", K::SoftKey}, {"x", K::Identifier}, {":", K::Symbol}, {"# m", K::Comment}},
         0},
        {"match(x)",
         {{"match", K::Identifier}, {"(", K::Symbol}, {"x", K::Identifier}, {")", K::Symbol}},
         0},
        {"type X = int",
         {{"type", K::SoftKey}, {"X", K::Identifier}, {"=", K::Symbol}, {"int", K::Builtin}},
         0},
        {"type(x) == y",
         {{"type", K::Builtin},
          {"(", K::Symbol},
          {"x", K::Identifier},
          {")", K::Symbol},
          {"==", K::Symbol},
          {"y", K::Identifier}},
         0},
        {"x = case", {{"x", K::Identifier}, {"=", K::Symbol}, {"case", K::Identifier}}, 0}}},
      {"names may hold any non-ASCII letters; a dollar is not Python",
       0,
       {{"caf\xc3\xa9 = $",
         {{"caf\xc3\xa9", K::Identifier}, {"=", K::Symbol}, {"$", K::Unrecognized}},
         0}}},
  };
  // Passing K::Space lets the table leave out the blanks between tokens. Blanks inside a string
  // still have to be listed, as the " " after the field in the f-string case is, because their
  // kind is String.
  TSynPythonSyn h;
  RunCasesSkipping(h, cases, K::Space);
}

// Pack and Unpack must be inverses for states the scanner makes, and Unpack must also turn values
// it never made into a usable state.
TEST(Python, LineStateRoundTrip) {
  // The four values cover no quote, a plain string, an f-string with a field open at depth 15, and
  // an f-string outside a field. A flag or depth bit lost either way changes the repacked number.
  for (TLineState v : {In(K::NoQuote), In(K::Double), In(K::TripleDouble, true, true, 15),
                       In(K::TripleSingle, true, false)})
    EXPECT_EQ(S::Pack(S::Unpack(v)), v);
  // Values it never made: a quote out of range, a field without a format string.
  EXPECT_EQ(S::Unpack(7).quote, K::NoQuote);
  // The 1 names a quote and the 32 sets the field flag while the format flag stays clear. Unpack
  // has to drop the field, since only f-strings have fields.
  EXPECT_FALSE(S::Unpack(1 | 32).inField);
}

TEST(Python, StylesAndInstance) {
  TSynPythonSyn h;
  // The list is positional: comment, identifier, keyword, string, space, symbol. Swapping two
  // entries would test the wrong role.
  ExpectRoles(h, {h.CommentAttri(), h.IdentifierAttri(), h.KeyAttri(), h.StringAttri(),
                  h.SpaceAttri(), h.SymbolAttri()});
  // A style added to or removed from the class has to change this count too.
  EXPECT_EQ(h.StyleCount(), 12);
  EXPECT_TRUE(IsPlaceable("TSynPythonSyn"));
  THighlighters all;
  // The cast gives null both for a missing object and for one of another class, so one check
  // covers both.
  ASSERT_NE(dynamic_cast<TSynPythonSyn*>(all.SynPython), nullptr);
  // Lookup by name must return the very object the member points to, not a second highlighter with
  // settings of its own.
  EXPECT_EQ(all.Find("SynPython"), all.SynPython);
}

}  // namespace
