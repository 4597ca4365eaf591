// The YAML highlighter: keys, scalars of every form, block scalars over lines, flow
// collections, the packed line state, the styles and the configured instance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/languages/SynHighlighterYAML.h"
#include "tests/support/TokenCases.h"

namespace {

using K = TSynYAMLSyn;
using S = TSynYAMLSyn::TState;

// Packs a state through the highlighter's own S::Pack, so the tables need not know how the bits
// are laid out. The two counts are narrowed to a byte, so an argument above 255 would wrap. The
// tables write the state outside every construct as a plain 0.
TLineState St(K::TMode mode, int flow = 0, int indent = 0) {
  S s;
  s.mode = mode;
  s.flowDepth = static_cast<std::uint8_t>(flow);
  s.blockIndent = static_cast<std::uint8_t>(indent);
  return S::Pack(s);
}

// Each row holds a line, its tokens and the state packed at its end, from which the next row goes
// on. For a block scalar, that state keeps the least indentation its lines need: "  key: |-" has
// its key after 2 blanks, so 3 is stored, the line of 3 blanks still belongs to the scalar, and "
// next: 1" with 2 ends it. The digit in ">2" does not change the stored value, which is 1 for an
// item at column 0. In flow, "k: {a: [b," leaves a depth of 2, which the next line's "]" and "}"
// take back to 0.
TEST(YAML, Lines) {
  const std::vector<TCase> cases = {
      {"empty line", 0, {{"", {}, 0}}},
      {"a key needs a blank or the line's end after its colon",
       0,
       {{"a: b:c d: e",
         {{"a", K::Key}, {":", K::Symbol}, {"b:c d", K::Key}, {":", K::Symbol}, {"e", K::Plain}},
         0},
        {"url: http://x:80/#y",
         {{"url", K::Key}, {":", K::Symbol}, {"http://x:80/#y", K::Plain}},
         0}}},
      {"a comment needs a blank before it",
       0,
       {{"- a#b #c", {{"-", K::Symbol}, {"a#b", K::Plain}, {"#c", K::Comment}}, 0}}},
      {"quoted keys, and quotes inside quotes",
       0,
       {{"\"k: v\": 'it''s' # x",
         {{"\"k: v\"", K::Key}, {":", K::Symbol}, {"'it''s'", K::String}, {"# x", K::Comment}},
         0}}},
      {"scalars by the core schema; the rest is plain",
       0,
       {{"- [true, Null, ~, -1_0, 0o7, 1e3, -.inf, .nan, yes, 1e, 0x]",
         {{"-", K::Symbol},      {"[", K::Symbol}, {"true", K::Reserved}, {",", K::Symbol},
          {"Null", K::Reserved}, {",", K::Symbol}, {"~", K::Reserved},    {",", K::Symbol},
          {"-1_0", K::Number},   {",", K::Symbol}, {"0o7", K::Number},    {",", K::Symbol},
          {"1e3", K::Number},    {",", K::Symbol}, {"-.inf", K::Number},  {",", K::Symbol},
          {".nan", K::Number},   {",", K::Symbol}, {"yes", K::Plain},     {",", K::Symbol},
          {"1e", K::Plain},      {",", K::Symbol}, {"0x", K::Plain},      {"]", K::Symbol}},
         0}}},
      {"flow collections over lines",
       0,
       {{"k: {a: [b,",
         {{"k", K::Key},
          {":", K::Symbol},
          {"{", K::Symbol},
          {"a", K::Key},
          {":", K::Symbol},
          {"[", K::Symbol},
          {"b", K::Plain},
          {",", K::Symbol}},
         St(K::Normal, 2)},
        {"  c], \"d\":1}",
         {{"c", K::Plain},
          {"]", K::Symbol},
          {",", K::Symbol},
          {"\"d\"", K::Key},
          {":", K::Symbol},
          {"1", K::Number},
          {"}", K::Symbol}},
         0}}},
      {"anchors, aliases and tags",
       0,
       {{"a: &x !!map {b: *x, c: !<tag:y> 1, d: !e!f g}",
         {{"a", K::Key},
          {":", K::Symbol},
          {"&x", K::Anchor},
          {"!!map", K::Tag},
          {"{", K::Symbol},
          {"b", K::Key},
          {":", K::Symbol},
          {"*x", K::Alias},
          {",", K::Symbol},
          {"c", K::Key},
          {":", K::Symbol},
          {"!<tag:y>", K::Tag},
          {"1", K::Number},
          {",", K::Symbol},
          {"d", K::Key},
          {":", K::Symbol},
          {"!e!f", K::Tag},
          {"g", K::Plain},
          {"}", K::Symbol}},
         0}}},
      {"a block scalar's lines are indented past its key; blank lines belong to it",
       0,
       {{"  key: |-  # c",
         {{"key", K::Key}, {":", K::Symbol}, {"|-", K::Symbol}, {"# c", K::Comment}},
         St(K::Block, 0, 3)},
        {"     a: b # no key", {{"     a: b # no key", K::BlockScalar}}, St(K::Block, 0, 3)},
        {"", {}, St(K::Block, 0, 3)},
        {"   ", {{"   ", K::BlockScalar}}, St(K::Block, 0, 3)},
        {"  next: 1", {{"next", K::Key}, {":", K::Symbol}, {"1", K::Number}}, 0}}},
      {"a sequence item's block scalar; a document marker ends it",
       0,
       {{"- >2", {{"-", K::Symbol}, {">2", K::Symbol}}, St(K::Block, 0, 1)},
        {"---", {{"---", K::DocumentMarker}}, 0}}},
      {"no block scalar in flow, nor after text",
       0,
       {{"a: x | y", {{"a", K::Key}, {":", K::Symbol}, {"x | y", K::Plain}}, 0}}},
      {"quoted scalars over lines",
       0,
       {{"a: \"x\\", {{"a", K::Key}, {":", K::Symbol}, {"\"x\\", K::String}}, St(K::DoubleQuoted)},
        {"  \\\" y\" z", {{"  \\\" y\"", K::String}, {"z", K::Plain}}, 0}}},
      {"directives and markers only at a line's start",
       0,
       {{"%TAG ! tag:x", {{"%TAG ! tag:x", K::Directive}}, 0},
        {" --- ...", {{"--- ...", K::Plain}}, 0},
        {"... # end", {{"...", K::DocumentMarker}, {"# end", K::Comment}}, 0}}},
  };
  TSynYAMLSyn h;
  // The rows list no blanks between tokens, as K::Space is given as the kind to skip. Blanks
  // inside a scalar are part of its token and have to be written out, as in "x | y".
  RunCasesSkipping(h, cases, K::Space);
}

// Starts from words that S::Pack made, so the check is that unpacking loses nothing of them. For
// the last check, & ~3u clears the two lowest bits and with them the block mode, while the 9 stays
// in the rest of the word; Unpack then has to give 0 for it.
TEST(YAML, LineStateRoundTrip) {
  for (TLineState v : {St(K::Normal), St(K::SingleQuoted, 15), St(K::Block, 3, 255)})
    EXPECT_EQ(S::Pack(S::Unpack(v)), v);
  // An indentation outside a block scalar means nothing and is dropped.
  EXPECT_EQ(S::Unpack(St(K::Block, 0, 9) & ~3u).blockIndent, 0);
}

TEST(YAML, StylesAndInstance) {
  TSynYAMLSyn h;
  // The list goes by position, so the order of the attributes matters as much as their number.
  ExpectRoles(h, {h.CommentAttri(), h.PlainAttri(), h.KeyAttri(), h.StringAttri(), h.SpaceAttri(),
                  h.SymbolAttri()});
  // Counts styles, not token kinds: the tables above already use 14 kinds with K::Space. Adding or
  // removing a style means changing this number.
  EXPECT_EQ(h.StyleCount(), 13);
  EXPECT_TRUE(IsPlaceable("TSynYAMLSyn"));
  THighlighters all;
  // The cast gives null both for an instance that was not created and for one of another class, so
  // this one check covers both.
  ASSERT_NE(dynamic_cast<TSynYAMLSyn*>(all.SynYAML), nullptr);
}

}  // namespace
