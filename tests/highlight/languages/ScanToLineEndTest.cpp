// ScanToLineEnd takes short cuts the token walk does not: it passes words over without
// looking them up (and classic Perl and VBScript go straight to the line's end). Each row is
// a file whose words decide what the rest of a line does; the state after every line must be
// the walk's, from both a line's first token and one further in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "highlight/languages/SynHighlighterCpp.h"
#include "highlight/languages/SynHighlighterJava.h"
#include "highlight/languages/SynHighlighterPHP.h"
#include "highlight/languages/SynHighlighterPerl.h"
#include "highlight/languages/SynHighlighterVBScript.h"

namespace {

struct TCase {
  const char* name;
  std::unique_ptr<TSynCustomHighlighter> (*make)();
  TSynSyntax syntax;
  std::vector<std::string> lines;
};

template <class T>
std::unique_ptr<TSynCustomHighlighter> Make() {
  return std::make_unique<T>();
}

// The states after each line, and where its last token ends, with `skip` tokens walked
// before ScanToLineEnd takes over (all of them: the walk alone).
struct TLineEnd {
  TLineState state;
  int start;
  bool operator==(const TLineEnd&) const = default;
};
std::vector<TLineEnd> Scan(TSynCustomHighlighter& h, const std::vector<std::string>& lines,
                           int skip) {
  std::vector<TLineEnd> ends;
  h.ResetLineState();
  for (size_t k = 0; k < lines.size(); ++k) {
    h.BeginLine(lines[k].c_str(), static_cast<int>(k));
    for (int i = 0; i < skip && !h.IsLineEnd(); ++i) h.AdvanceToken();
    h.ScanToLineEnd();
    EXPECT_TRUE(h.IsLineEnd());
    ends.push_back({h.SaveLineState(), h.CurrentTokenStart()});
  }
  return ends;
}

TEST(ScanToLineEnd, ReachesTheStateOfTheTokenWalk) {
  const std::vector<TCase> cases = {
      {"Perl: a keyword before / starts a pattern, a name divides", &Make<TSynPerlSyn>,
       TSynSyntax::Modern,
       {"my @f = split /\"/, $s;", "my $q = $n /\"2\"; print 'x", "y';", "f and /'/;",
        "$x = length /'/ 2;", "print q{a", "b} . $a / \"c\";"}},
      {"Perl, classic: nothing carries over", &Make<TSynPerlSyn>, TSynSyntax::Classic,
       {"print \"open", "# comment", "s/'/\"/g;", ""}},
      {"C++: encoding prefixes before quotes", &Make<TSynCppSyn>, TSynSyntax::Modern,
       {"auto a = u8R\"x(raw", ")\" still raw )x\"; auto b = LR\"(c)\";", "char c = u'x';",
        "auto s = U\"\\", "continued\"; int uR = 1; f(uR\"(y)\");"}},
      {"C++, classic", &Make<TSynCppSyn>, TSynSyntax::Classic,
       {"int x = 1; /* open", "still */ char* s = \"a\\", "b\"; #define X 1 \\", "  2"}},
      {"Java: non-sealed, text blocks", &Make<TSynJavaSyn>, TSynSyntax::Modern,
       {"non-sealed class A { String s = \"\"\"", "  text \"\"\"; /** doc", " */ var x = 1;"}},
      {"Java, classic", &Make<TSynJavaSyn>, TSynSyntax::Classic,
       {"class A { /* open", "end */ int y; /** doc", "*/"}},
      {"PHP: qualified names, heredocs, attributes", &Make<TSynPHPSyn>, TSynSyntax::Modern,
       {"<?php echo \\Foo\\Bar::X . <<<EOT", "body EOT", "EOT;", "#[Attr(new \\A\\B, [1,",
        "2])] function f() { yield from g(); $a?->b; }", "$s = 'open", "close';"}},
      {"PHP, classic", &Make<TSynPHPSyn>, TSynSyntax::Classic,
       {"if ($a) { echo \"open", "close\"; } /* open", "*/ return 'x';"}},
      {"VBScript: straight to the line's end, over cut strings, dates and breaks",
       &Make<TSynVBScriptSyn>, TSynSyntax::Classic,
       {"Dim s: s = \"open", "d = #1/2/2003", "x = \"\"\"a\" ' c\r\n y = 1\r", "", "  ",
        "If a <> b Then Response.Write \"<%= %>\" & _"}},
  };
  for (const TCase& c : cases) {
    auto h = c.make();
    h->SetSyntax(c.syntax);
    const std::vector<TLineEnd> walk = Scan(*h, c.lines, 1 << 20);
    EXPECT_EQ(Scan(*h, c.lines, 0), walk) << c.name;
    EXPECT_EQ(Scan(*h, c.lines, 2), walk) << c.name << ", two tokens in";
  }
}

}  // namespace
