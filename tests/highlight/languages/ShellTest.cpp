// The shell highlighter: lines and their tokens and end states, the packed line state, the
// styles and the configured instance.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/languages/SynHighlighterShell.h"
#include "tests/support/TokenCases.h"

namespace {

using K = TSynShellSyn;
using S = TSynShellSyn::TState;

// Builds the state expected at the end of a line while a here-document is open. The delimiter is
// given as it reads after its quotes are removed: `<<-E"N"D` is Heredoc("END", true, true),
// literal because part of it was quoted and stripping because of the "-".
TLineState Heredoc(const char* delimiter, bool literal = false, bool strip = false) {
  S s;
  s.mode = literal ? K::HeredocLiteral : K::HeredocBody;
  s.stripTabs = strip;
  // The state keeps a hash of the delimiter, not its text, so two delimiters are told apart here
  // only as far as their hashes differ. An empty delimiter, from `<<''`, is hashed with length 0.
  s.delimiterHash = K::DelimiterHash(delimiter, static_cast<int>(std::strlen(delimiter)));
  return S::Pack(s);
}

// For states that differ from the default in their mode alone, such as a quote left open at a
// line's end; the case and here-document fields keep their defaults.
TLineState Mode(K::TMode mode) {
  S s;
  s.mode = mode;
  return S::Pack(s);
}

// The state between lines of a case statement. With patternExpected set, the next word is a
// pattern rather than a command, which holds after "in" and again after ";;" or ";&".
TLineState InCase(bool patternExpected, int depth = 1) {
  S s;
  s.patternExpected = patternExpected;
  // The field is one byte wide, so a depth above 255 would wrap here without notice.
  s.caseDepth = static_cast<std::uint8_t>(depth);
  return S::Pack(s);
}

// Each row gives a name, the state its first line starts from, and then its lines with their
// tokens and the state each must end in, where 0 is plain code with nothing open. Adjoining tokens
// are listed apart even where no space divides them: "$10" is the variable "$1" followed by the
// number "0".
TEST(Shell, Lines) {
  const std::vector<TCase> cases = {
      {"empty line", 0, {{"", {}, 0}}},
      {"a word with a hash in it is no comment",
       0,
       {{"echo a#b # note",
         {{"echo", K::Builtin}, {"a#b", K::Identifier}, {"# note", K::Comment}},
         0}}},
      {"assignments name a variable; options with = stay words",
       0,
       {{"A=1 B+=x cmd --opt=v",
         {{"A", K::Variable},
          {"=", K::Symbol},
          {"1", K::Number},
          {"B", K::Variable},
          {"+=", K::Symbol},
          {"x", K::Identifier},
          {"cmd", K::Identifier},
          {"--opt=v", K::Identifier}},
         0}}},
      {"expansions: nested braces, specials, positional, a lone dollar",
       0,
       {{"echo ${a:-${b}} $@ $1 $10 $",
         {{"echo", K::Builtin},
          {"${a:-${b}}", K::Variable},
          {"$@", K::Variable},
          {"$1", K::Variable},
          {"$1", K::Variable},
          {"0", K::Number},
          {"$", K::Symbol}},
         0}}},
      {"an unclosed ${ runs to the line's end and opens nothing",
       0,
       {{"echo ${a", {{"echo", K::Builtin}, {"${a", K::Variable}}, 0}}},
      {"double quotes run over lines and expand inside",
       0,
       {{"x=\"a $b",
         {{"x", K::Variable}, {"=", K::Symbol}, {"\"a ", K::String}, {"$b", K::Variable}},
         Mode(K::DoubleQuoted)},
        {"", {}, Mode(K::DoubleQuoted)},
        {"\\\" $(cmd \"q\") \\n end\" tail",
         {{"\\\"", K::Escape},
          {" ", K::String},
          {"$(cmd \"q\")", K::Variable},
          {" \\n end\"", K::String},
          {"tail", K::Identifier}},
         0}}},
      {"single quotes know no escapes, $'...' does",
       0,
       {{"echo 'a\\' $'b\\'c' d",
         {{"echo", K::Builtin},
          {"'a\\'", K::String},
          {"$'b\\'c'", K::String},
          {"d", K::Identifier}},
         0}}},
      {"an open single quote keeps its state over lines",
       Mode(K::SingleQuoted),
       {{"no $expansion here", {{"no $expansion here", K::String}}, Mode(K::SingleQuoted)},
        {"end' x", {{"end'", K::String}, {"x", K::Identifier}}, 0}}},
      {"a here-document's delimiter forms; the body starts on the next line",
       0,
       {{"cat <<EOF >out",
         {{"cat", K::Identifier},
          {"<<EOF", K::HeredocDelimiter},
          {">", K::Symbol},
          {"out", K::Identifier}},
         Heredoc("EOF")},
        {"  $x \\$y `d`",
         {{"  ", K::Heredoc},
          {"$x", K::Variable},
          {" ", K::Heredoc},
          {"\\$", K::Escape},
          {"y ", K::Heredoc},
          {"`d`", K::Substitution}},
         Heredoc("EOF")},
        {" EOF", {{" EOF", K::Heredoc}}, Heredoc("EOF")},
        {"EOF", {{"EOF", K::HeredocDelimiter}}, 0}}},
      {"a delimiter quoted in part is quoted; <<- takes tabs before the delimiter",
       0,
       {{"cat <<-E\"N\"D",
         {{"cat", K::Identifier}, {"<<-E\"N\"D", K::HeredocDelimiter}},
         Heredoc("END", true, true)},
        {"\t$x", {{"\t$x", K::Heredoc}}, Heredoc("END", true, true)},
        {"\t\tEND", {{"\t\tEND", K::HeredocDelimiter}}, 0}}},
      {"an empty quoted delimiter ends at an empty line",
       0,
       {{"cat <<''", {{"cat", K::Identifier}, {"<<''", K::HeredocDelimiter}}, Heredoc("", true)},
        {"x", {{"x", K::Heredoc}}, Heredoc("", true)},
        {"", {}, 0}}},
      {"left shifts and here-strings open no document",
       0,
       {{"echo $((1<<2)) <<<word",
         {{"echo", K::Builtin},
          {"$((", K::Substitution},
          {"1", K::Number},
          {"<<", K::Symbol},
          {"2", K::Number},
          {")", K::Symbol},
          {")", K::Symbol},
          {"<<<", K::Symbol},
          {"word", K::Identifier}},
         0}}},
      {"case patterns until ), again after ;; and ;&, none after esac",
       0,
       {{"case $x in", {{"case", K::Key}, {"$x", K::Variable}, {"in", K::Key}}, InCase(true)},
        {"  (a|b*) x ;;",
         {{"(", K::Symbol},
          {"a", K::CasePattern},
          {"|", K::Symbol},
          {"b*", K::CasePattern},
          {")", K::Symbol},
          {"x", K::Identifier},
          {";;", K::Symbol}},
         InCase(true)},
        {"  \"q\") y ;&",
         {{"\"q\"", K::String}, {")", K::Symbol}, {"y", K::Identifier}, {";&", K::Symbol}},
         InCase(true)},
        {"esac; in", {{"esac", K::Key}, {";", K::Symbol}, {"in", K::Key}}, 0}}},
      {"a case whose word is on the next line",
       0,
       {{"case",
         {{"case", K::Key}},
         [] {
           // InCase cannot set awaitingIn, so this state is built in place. The depth is already 1
           // although "in" has not come yet: the statement counts from "case" on, and
           // patternExpected stays at its default until "in" is read on the next line.
           S s;
           s.awaitingIn = true;
           s.caseDepth = 1;
           return S::Pack(s);
         }()},
        {"$v in *) ;; esac",
         {{"$v", K::Variable},
          {"in", K::Key},
          {"*", K::CasePattern},
          {")", K::Symbol},
          {";;", K::Symbol},
          {"esac", K::Key}},
         0}}},
  };
  // Space tokens are skipped, which is why the rows leave out the gaps between words. Blanks
  // inside a string or a here-document body belong to those kinds and must be listed, like the " "
  // after the escaped quote.
  TSynShellSyn h;
  RunCasesSkipping(h, cases, K::Space);
}

TEST(Shell, LineStateRoundTrip) {
  // The default state, one with only a mode, and one with many fields set together, so that fields
  // sharing bits in the packed value would spoil each other and show.
  const S states[] = {
      S{},
      [] {
        S s;
        s.mode = K::DollarQuoted;
        return s;
      }(),
      [] {
        S s;
        s.mode = K::HeredocLiteral;
        s.stripTabs = true;
        s.caseDepth = 7;
        s.patternExpected = true;
        s.awaitingIn = true;
        // The largest value the hash field can hold; a field packed too narrow would lose its top
        // bits, and one placed wrongly would spill into its neighbours.
        s.delimiterHash = S::kHashMask;
        return s;
      }(),
  };
  for (const S& s : states) EXPECT_EQ(S::Unpack(S::Pack(s)), s);
  // A value it never made: the mode out of range reads as Normal.
  EXPECT_EQ(S::Unpack(7).mode, K::Normal);
  // Delimiters hash apart, and the hash fits its field.
  EXPECT_NE(K::DelimiterHash("EOF", 3), K::DelimiterHash("EOG", 3));
  // The length is passed by hand and must match the text: "a long delimiter" has 16 characters.
  EXPECT_LE(K::DelimiterHash("a long delimiter", 16), S::kHashMask);
}

TEST(Shell, StylesAndInstance) {
  TSynShellSyn h;
  ExpectRoles(h, {h.CommentAttri(), h.IdentifierAttri(), h.KeyAttri(), h.StringAttri(),
                  h.SpaceAttri(), h.SymbolAttri()});
  // Adding or dropping a style changes this count, so it has to be updated along with the
  // highlighter.
  EXPECT_EQ(h.StyleCount(), 13);
  EXPECT_TRUE(IsPlaceable("TSynShellSyn"));
  THighlighters all;
  // The cast gives null both for a missing instance and for one of another class. ASSERT stops the
  // test there, before the pointer is used below.
  ASSERT_NE(dynamic_cast<TSynShellSyn*>(all.SynShell), nullptr);
  // The lookup goes by the instance's name, "SynShell", while IsPlaceable above takes the class
  // name; it must return the very same object, not an equal one.
  EXPECT_EQ(all.Find("SynShell"), all.SynShell);
  EXPECT_EQ(all.SynShell->LanguageName(), "Shell");
}

}  // namespace
