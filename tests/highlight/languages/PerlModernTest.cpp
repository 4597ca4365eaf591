// The Perl highlighter's modern quoting: here-documents and their terminators, quote-like
// operators with any delimiter over lines, the words that only look like them; and the
// line state that carries them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "highlight/languages/SynHighlighterPerl.h"
#include "tests/support/TokenCases.h"

namespace {

using P = TSynPerlSyn;

// The tokens of each line and whether something is still open after it, scanned in order
// from the start: here-document states name their labels, so the tables say only "open".
struct TRow {
  std::string text;
  std::vector<TTok> tokens;  // blanks left out
  // True when the saved state after the line is not 0, be it for a here-document, a quoted text or
  // a replacement still to come.
  bool open;
};

// Scans the rows as one continuous text with a new highlighter, so each row begins in the state
// the row above it left.
void RunRows(const char* name, const std::vector<TRow>& rows) {
  P h;
  // The modern rules have to be chosen: the instance in ClassicKeepsNoState goes without this call
  // and gets the classic ones.
  h.SetSyntax(TSynSyntax::Modern);
  // One reset before the loop and none inside it; a reset for each row would cut off what the line
  // before had opened.
  h.ResetLineState();
  for (size_t i = 0; i < rows.size(); ++i) {
    std::vector<TTok> got = ScanLine(h, rows[i].text);
    // Only blanks that are tokens of their own go. The row "  body" keeps its blanks as
    // here-document text, while the indented terminator "\t  X" comes out as X alone.
    std::erase_if(got, [](const TTok& t) { return t.kind == P::Space; });
    EXPECT_EQ(Describe(got), Describe(rows[i].tokens)) << name << ", line " << i + 1;
    EXPECT_EQ(h.SaveLineState() != 0, rows[i].open) << name << ", line " << i + 1;
    // A scan restarted at the next line from the stored state goes on the same way.
    const TLineState stored = h.SaveLineState();
    h.RestoreLineState(stored);
    // Restoring must bring back exactly the saved number, since the next row is scanned from it.
    EXPECT_EQ(h.SaveLineState(), stored) << name << ", line " << i + 1;
  }
}

TEST(PerlModern, HereDocuments) {
  // The first line opens two documents, and their bodies follow in the order of the labels. "EOT "
  // and " EOT" are text, because a terminator has to fill its line exactly. After EOT the state is
  // still open, as B C is waiting; the line B C brings it to 0. The backslash of <<\RAW is part of
  // the operator token but not of the terminator.
  RunRows("bare, quoted and escaped labels",
          {{"print <<EOT . << \"B C\" ;",
            {{"print", P::Key},
             {"<<EOT", P::String},
             {".", P::Number},
             {"<< \"B C\"", P::String},
             {";", P::Symbol}},
            true},
           {"=head1 not pod here", {{"=head1 not pod here", P::String}}, true},
           {"EOT ", {{"EOT ", P::String}}, true},
           {" EOT", {{" EOT", P::String}}, true},
           {"EOT", {{"EOT", P::String}}, true},
           {"B C", {{"B C", P::String}}, false},
           {"print <<\\RAW;", {{"print", P::Key}, {"<<\\RAW", P::String}, {";", P::Symbol}}, true},
           {"RAW", {{"RAW", P::String}}, false}});
  // With the tilde, X after a tab and two blanks closes the document. The rest of the opening line
  // is still scanned as ordinary code.
  RunRows("an indented terminator for <<~ only", {{"f(<<~X);",
                                                   {{"f", P::Identifier},
                                                    {"(", P::Symbol},
                                                    {"<<~X", P::String},
                                                    {")", P::Symbol},
                                                    {";", P::Symbol}},
                                                   true},
                                                  {"  body", {{"  body", P::String}}, true},
                                                  {"\t  X", {{"X", P::String}}, false}});
  // A digit or a $ after << and a blank is no label, whereas the quoted label after a blank in the
  // first table did open a document.
  RunRows("shifts are no here-documents", {{"$a << 2; $b <<= 1; 1 << $c;",
                                            {{"$a", P::Identifier},
                                             {"<<", P::Symbol},
                                             {"2", P::Number},
                                             {";", P::Symbol},
                                             {"$b", P::Identifier},
                                             {"<<=", P::Symbol},
                                             {"1", P::Number},
                                             {";", P::Symbol},
                                             {"1", P::Number},
                                             {"<<", P::Symbol},
                                             {"$c", P::Identifier},
                                             {";", P::Symbol}},
                                            false}});
}

TEST(PerlModern, QuoteLikeOperators) {
  // Brackets nest, so qw[a [b] c] ends at the second ]. A # right after q is the delimiter and no
  // comment, and flags such as i and g join the string token. The depth is carried over lines:
  // qq(a (b leaves two brackets open, and in ") c)" the first ) closes the inner one and the
  // second the outer.
  RunRows("any delimiter, nesting brackets, over lines",
          {{"qw[a [b] c] q#x# m{a}i y/a/b/ s!a!b!g",
            {{"qw", P::Key},
             {"[a [b] c]", P::String},
             {"q", P::Key},
             {"#x#", P::String},
             {"m", P::Key},
             {"{a}i", P::String},
             {"y", P::Key},
             {"/a/b/", P::String},
             {"s", P::Key},
             {"!a!b!g", P::String}},
            false},
           {"$x = qq(a (b",
            {{"$x", P::Identifier}, {"=", P::Symbol}, {"qq", P::Key}, {"(a (b", P::String}},
            true},
           {") c) . 'd", {{") c)", P::String}, {".", P::Number}, {"'d", P::String}}, true},
           {"e';", {{"e'", P::String}, {";", P::Symbol}}, false}});
  // After {a} the state is open although no bracket is, since the replacement is still due. A
  // comment may come between, and the replacement may use another pair of brackets.
  RunRows("s{...}{...} with its replacement on a later line",
          {{"s{a}", {{"s", P::Key}, {"{a}", P::String}}, true},
           {"  # why", {{"# why", P::Comment}}, true},
           {"  [b]x;", {{"[b]x", P::String}, {";", P::Symbol}}, false}});
  // The neighbours decide: a => or a comma after the word, the braces of $h{q}, or a -, ->, :: or
  // sub before it. The word is then an identifier and the text after it is scanned as code, so the
  // ( after m opens no pattern.
  RunRows("words that only look like the operators",
          {{"(s => 1, y, $h{q}, -s $f, $o->m(1), Foo::tr(2)); sub y { }",
            {{"(", P::Symbol},     {"s", P::Identifier},  {"=>", P::Symbol},
             {"1", P::Number},     {",", P::Symbol},      {"y", P::Identifier},
             {",", P::Symbol},     {"$h", P::Identifier}, {"{", P::Symbol},
             {"q", P::Identifier}, {"}", P::Symbol},      {",", P::Symbol},
             {"-", P::Symbol},     {"s", P::Identifier},  {"$f", P::Identifier},
             {",", P::Symbol},     {"$o", P::Identifier}, {"->", P::Symbol},
             {"m", P::Identifier}, {"(", P::Symbol},      {"1", P::Number},
             {")", P::Symbol},     {",", P::Symbol},      {"Foo", P::Identifier},
             {"::", P::Symbol},    {"tr", P::Identifier}, {"(", P::Symbol},
             {"2", P::Number},     {")", P::Symbol},      {")", P::Symbol},
             {";", P::Symbol},     {"sub", P::Key},       {"y", P::Identifier},
             {"{", P::Symbol},     {"}", P::Symbol}},
            false}});
}

// A "/" after an operator, a "(" or a keyword starts a pattern closed on its line; after a
// value it divides; an unclosed one is left to the classic rules and opens nothing.
TEST(PerlModern, PatternsToldFromDivision) {
  // The quote and the # in the first pattern open neither a string nor a comment. In $a / $b / 2
  // the slashes could pair up, but the first follows a value, so both divide. The slash of the
  // second row has no partner on its line, so it stays a symbol and the # begins a real comment.
  RunRows("patterns and division",
          {{"$s =~ /it's #1/i; split /,/, $x; $a / $b / 2; (1) / 2",
            {{"$s", P::Identifier}, {"=~", P::Symbol},     {"/it's #1/i", P::String},
             {";", P::Symbol},      {"split", P::Key},     {"/,/", P::String},
             {",", P::Symbol},      {"$x", P::Identifier}, {";", P::Symbol},
             {"$a", P::Identifier}, {"/", P::Symbol},      {"$b", P::Identifier},
             {"/", P::Symbol},      {"2", P::Number},      {";", P::Symbol},
             {"(", P::Symbol},      {"1", P::Number},      {")", P::Symbol},
             {"/", P::Symbol},      {"2", P::Number}},
            false},
           {"  / $b; # a continued line",
            {{"/", P::Symbol},
             {"$b", P::Identifier},
             {";", P::Symbol},
             {"# a continued line", P::Comment}},
            false}});
}

// With the classic rules nothing carries over, whatever the line opens. (A lone "." is a
// number there, as the classic rules have it.)
TEST(PerlModern, ClassicKeepsNoState) {
  P h;
  h.ResetLineState();
  // The modern rules would take <<EOT as one string and wait for its terminator; here it falls
  // into a symbol and an identifier, and q is a keyword whose { opens nothing. Blanks are listed
  // because only RunRows takes them out.
  EXPECT_EQ(ScanLine(h, "print <<EOT . q{"), (std::vector<TTok>{{"print", P::Key},
                                                                {" ", P::Space},
                                                                {"<<", P::Symbol},
                                                                {"EOT", P::Identifier},
                                                                {" ", P::Space},
                                                                {".", P::Number},
                                                                {" ", P::Space},
                                                                {"q", P::Key},
                                                                {"{", P::Symbol}}));
  EXPECT_EQ(h.SaveLineState(), 0u);
}

}  // namespace
