// The PHP highlighter's modern rules: heredoc and nowdoc bodies and their closing labels,
// attributes told from comments, strings over lines with their escapes, operators and
// names; and the classic rules left as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/SynHighlighterMulti.h"
#include "highlight/languages/SynHighlighterPHP.h"
#include "tests/support/TokenCases.h"

namespace {

using P = TSynPHPSyn;

// The state after each line, as the next line is scanned from it.
std::vector<TLineState> StatesAfter(P& h, const std::vector<std::string>& lines) {
  std::vector<TLineState> out;
  for (const std::string& line : lines) {
    ScanLine(h, line);
    out.push_back(h.SaveLineState());
  }
  return out;
}

// The state a line leaves when scanned from the start, by the modern rules.
TLineState After(const std::string& line) {
  P h;
  h.SetSyntax(TSynSyntax::Modern);
  h.ResetLineState();
  ScanLine(h, line);
  return h.SaveLineState();
}

TEST(PHPModern, Lines) {
  const TLineState eot = After("<<<EOT");
  const TLineState n = After("<<<'N'");
  const TLineState hdoc = After("<<<H");
  const std::vector<TCase> cases = {
      {"a heredoc closes at its label alone, indented or followed by code",
       0,
       {{"$s = <<<EOT", {{"$s", P::Variable}, {"=", P::Symbol}, {"<<<EOT", P::String}}, eot},
        {"  EOTX and EOT", {{"  EOTX and EOT", P::String}}, eot},
        {"EOT_2", {{"EOT_2", P::String}}, eot},
        {"", {}, eot},
        {"    EOT, 1);",
         {{"EOT", P::String},
          {",", P::Symbol},
          {"1", P::Number},
          {")", P::Symbol},
          {";", P::Symbol}},
         0}}},
      {"a nowdoc's quoted label, and a heredoc's in double quotes",
       0,
       {{"<<<'N'", {{"<<<'N'", P::String}}, n},
        {" $x", {{" $x", P::String}}, n},
        {"N . <<<\"H\"", {{"N", P::String}, {".", P::Symbol}, {"<<<\"H\"", P::String}}, hdoc},
        {"H;", {{"H", P::String}, {";", P::Symbol}}, 0}}},
      {"\"<<<\" without a label is two shifts and a comparison",
       0,
       {{"$a <<< 3",
         {{"$a", P::Variable}, {"<<", P::Symbol}, {"<", P::Symbol}, {"3", P::Number}},
         0}}},
      {"#[ opens an attribute whose names are its entries; # alone is a comment",
       0,
       {{"#[A(x, [1]), \\B\\C] # note",
         {{"#[", P::Attribute},
          {"A", P::Attribute},
          {"(", P::Symbol},
          {"x", P::Identifier},
          {",", P::Symbol},
          {"[", P::Symbol},
          {"1", P::Number},
          {"]", P::Symbol},
          {")", P::Symbol},
          {",", P::Symbol},
          {"\\B\\C", P::Attribute},
          {"]", P::Attribute},
          {"# note", P::Comment}},
         0}}},
      {"strings run over lines; a backslash escapes in both quotes",
       0,
       {{"'it\\'s", {{"'it\\'s", P::String}}, P::SingleQuotedString},
        {"\\' done' \"a\\\"",
         {{"\\' done'", P::String}, {"\"a\\\"", P::String}},
         P::DoubleQuotedString},
        {"\"", {{"\"", P::String}}, 0}}},
      {"operators whole; names after -> and ?-> are properties; yield from",
       0,
       {{"$a?->list ?? $b->class === 1 <=> 2; yield from g();",
         {{"$a", P::Variable},
          {"?->", P::Symbol},
          {"list", P::Identifier},
          {"??", P::Symbol},
          {"$b", P::Variable},
          {"->", P::Symbol},
          {"class", P::Identifier},
          {"===", P::Symbol},
          {"1", P::Number},
          {"<=>", P::Symbol},
          {"2", P::Number},
          {";", P::Symbol},
          {"yield", P::Key},
          {"from", P::Key},
          {"g", P::Identifier},
          {"(", P::Symbol},
          {")", P::Symbol},
          {";", P::Symbol}},
         0}}},
      {"keywords ignore case; numbers with separators and prefixes",
       0,
       {{"READONLY Enum 1_000 0x_F 0b1 0o7 1e-3 fromage",
         {{"READONLY", P::Key},
          {"Enum", P::Key},
          {"1_000", P::Number},
          {"0x_F", P::Number},
          {"0b1", P::Number},
          {"0o7", P::Number},
          {"1e-3", P::Number},
          {"fromage", P::Identifier}},
         0}}},
      {"tags and a comment that \"?>\" ends",
       0,
       {{"<?php // x ?><?= $y",
         {{"<?php", P::Key},
          {"// x ", P::Comment},
          {"?>", P::Key},
          {"<?=", P::Key},
          {"$y", P::Variable}},
         0}}},
  };
  P h;
  h.SetSyntax(TSynSyntax::Modern);
  RunCasesSkipping(h, cases, P::Space);
}

// A heredoc's state names its label: another heredoc's label does not close it, and the
// state survives a restore in full, as an editor restarting a scan at the line needs.
TEST(PHPModern, HeredocLabelInTheState) {
  P h;
  h.SetSyntax(TSynSyntax::Modern);
  h.ResetLineState();
  const auto states = StatesAfter(h, {"<<<ONE", "TWO", "<<<ONE"});
  EXPECT_EQ(states[0], states[1]);
  EXPECT_EQ(states[1], states[2]);
  P other;
  other.SetSyntax(TSynSyntax::Modern);
  other.ResetLineState();
  EXPECT_NE(StatesAfter(other, {"<<<TWO"})[0], states[0]);
  h.RestoreLineState(states[0]);
  EXPECT_EQ(ScanLine(h, "ONE;"), (std::vector<TTok>{{"ONE", P::String}, {";", P::Symbol}}));
  EXPECT_EQ(h.SaveLineState(), 0u);
}

// The classic rules are untouched by the modern ones, and only their low byte is taken.
TEST(PHPModern, ClassicStaysAsItWas) {
  P h;
  h.ResetLineState();
  EXPECT_EQ(ScanLine(h, "#[A] <<<X ?->"), (std::vector<TTok>{{"#[A] <<<X ?->", P::Comment}}));
  h.RestoreLineState(0x12345600 | P::BlockComment);
  EXPECT_EQ(h.SaveLineState(), TLineState{P::BlockComment});
}

// A PHP page hands its PHP blocks to the same instance, which then follows the modern rules.
TEST(PHPModern, PageBlocksFollowTheInstance) {
  THighlighters all;
  if (!all.MultiPHP || !all.SynPHP) GTEST_SKIP() << "PHP is not built";
  all.SetSyntax(TSynSyntax::Modern);
  all.MultiPHP->ResetLineState();
  const std::vector<TTok> tokens = ScanLine(*all.MultiPHP, "<?php $a?->b; ?>");
  EXPECT_TRUE(std::any_of(tokens.begin(), tokens.end(), [](const TTok& t) {
    return t.text == "?->" && t.kind == P::Symbol;
  })) << Describe(tokens);
}

}  // namespace
