// ScanToLineEnd takes short cuts the token walk does not: it passes words over without
// looking them up (classic Perl and VBScript go straight to the line's end; style sheets
// look at nothing but braces, quotes, comments and backslashes; JavaScript goes from one
// quote, slash or backtick to the next, and reads back from a "/" or the line's end to the
// token before it; SQL passes whole runs of bytes that cannot change the state; XML makes
// no tokens; HTML passes text up to the next "<" and words in tags without looking at
// them). Each row is a file whose words decide what the rest of a line does; the state
// after every line must be the walk's, from both a line's first token and one further in,
// and from the first state for each line alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "highlight/languages/SynHighlighterCpp.h"
#include "highlight/languages/SynHighlighterCss.h"
#include "highlight/languages/SynHighlighterHtml.h"
#include "highlight/languages/SynHighlighterJScript.h"
#include "highlight/languages/SynHighlighterJava.h"
#include "highlight/languages/SynHighlighterPHP.h"
#include "highlight/languages/SynHighlighterPerl.h"
#include "highlight/languages/SynHighlighterSQL.h"
#include "highlight/languages/SynHighlighterXML.h"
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

template <TSQLDialect kDialect>
std::unique_ptr<TSynCustomHighlighter> MakeSQL() {
  auto sql = std::make_unique<TSynSQLSyn>();
  sql->SetSQLDialect(kDialect);
  return sql;
}

// Lines whose quote at the end opens a string or not by what the bytes before it are in
// each dialect: a number takes "-", a word digits and "#", "$" (and "@" in the server
// dialects), variables, parameters, escape strings, bracketed names and remarks take what
// they take.
const std::vector<std::string> kSQLLines = {
    "select 1--'",  "x'",           " #1--'",       "#1--'",     "x",        "ab1--'",
    "y'",           " $1--'",       "z'",           "a@1--'",    "b'",       " @1--'",
    "c'",           "@@v1--'",      " :1--'",       "d'",        "::1--'",   "e'",
    "x E'a\\'b' '", "f'",           "xE'a",         "g'",        "REM '",    "REMARKS '",
    "h'",           " rem '",       "xREM '",       "i'",        "[a'b] '",  "j'",
    "`a'b` '",      "k'",           "?1--'",        "l'",        "$$ body",  "still $$ 'x",
    "m'",           "$t$ a $t$ 'x", "n'",           "\"a'b\" '", "o'",       "5-'--",
    "p'",           "1..2--'",      "q'",           "x/'",       "r'",       "x /* open",
    "still",        "*/ '",         "s'",           "-- c\r'x",  "t'",       "a\r1--'",
    "u'",           "\303\2511--'", "v'",           "x#1--'",    "x$1--'",   "w'",
    "a\\'b\\' '",   "x'",           "\"a\\\"'\" '", "y'",        "E'\\'' '", "z'"};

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
      {"CSS: escapes in names, braces in strings and comments, strings carried on",
       &Make<TSynCssSyn>, TSynSyntax::Modern,
       {"a\\{ b { c: \"x{\\\"\" } /* {", "} */ .d\\\"{ e: 'f\\", "", "g}' } }", "}",
        "@m\\} { #a\\' { h: \"i{", "--z\\{ { ::x\\\" { y:hover\\} 1px\\{ !\\{ \\", "/*/ { */ {",
        "s: '/*' \"\\\\\" { 'open", "u: \"a\\\\\\\"}}"}},
      {"CSS, classic: strings without escapes, only comments carry over", &Make<TSynCssSyn>,
       TSynSyntax::Classic,
       {"a { b: 'x/*y' } /* open", "still */ c '''q/*' /*/", "*/ 'cut\r/* d", "e */ \\'/**/ f",
        "'''", "g: '' /* '", "*/"}},
      // Each line ends where a misread token would leave another state: at the token, or at
      // "/ 1 /", which is a regular expression only where a "/" may start one.
      {"JavaScript: the token before a slash decides regex or division", &Make<TSynJScriptSyn>,
       TSynSyntax::Modern,
       {"x = a", "y = typeof", "z = this", "b. return", "c = d ?. return", "a.return", "i++",
        "k = --", "v = 1.e5", "w = 0x1F", "n = 10n", "m = .5", "e = x1", "f = 1 +", "g = a ...",
        "h = a..", "r = f(x)", "a[0] / 1 /", "p = #priv", "q = x @dec", "q = ( @dec", "u = \\",
        "let of = 1; y = of / 1 /", "a = b / 1 /", "return / 1 /", "x. return / 1 /",
        "'s' + \"t\" / 1 /", "/r/g / 1 /"}},
      {"JavaScript: templates, fields and comments over lines", &Make<TSynJScriptSyn>,
       TSynSyntax::Modern,
       {"s = `${a + x @d", "} tail`", "t = `a` / 1 /", "t = `${b}` / 1 /", "u = `${ {c: `d`} } e",
        "f ${g", "} h` / 1 /", "a /* c */ / 1 /", "return /* c */ / 1 /", "x = 1 /* open",
        "*/ y", "return // c", "`${`${", "return", "}`}`"}},
      {"JavaScript, classic: only comments carry over", &Make<TSynJScriptSyn>,
       TSynSyntax::Classic,
       {"a = '/*'; b = \"x\\", "/* open 'q", "\"still\" */ c = 1 // x /*",
        "d = \"\"\"/*\"\"\" ; e = 1 /*/ x", "*/ s = 'a\\'b /*' /= 2", "x = 'cut\r/* opens */ y",
        "x // a\r/* b", "c */"}},
      {"SQL, standard", &MakeSQL<TSQLDialect::sqlStandard>, TSynSyntax::Classic, kSQLLines},
      {"SQL, Interbase", &MakeSQL<TSQLDialect::sqlInterbase6>, TSynSyntax::Classic, kSQLLines},
      {"SQL, MS SQL 7", &MakeSQL<TSQLDialect::sqlMSSQL7>, TSynSyntax::Classic, kSQLLines},
      {"SQL, MySQL", &MakeSQL<TSQLDialect::sqlMySQL>, TSynSyntax::Classic, kSQLLines},
      {"SQL, Oracle", &MakeSQL<TSQLDialect::sqlOracle>, TSynSyntax::Classic, kSQLLines},
      {"SQL, Sybase", &MakeSQL<TSQLDialect::sqlSybase>, TSynSyntax::Classic, kSQLLines},
      {"SQL, Ingres", &MakeSQL<TSQLDialect::sqlIngres>, TSynSyntax::Classic, kSQLLines},
      {"SQL, MS SQL 2000", &MakeSQL<TSQLDialect::sqlMSSQL2K>, TSynSyntax::Classic, kSQLLines},
      {"SQL, PostgreSQL", &MakeSQL<TSQLDialect::sqlPostgreSQL>, TSynSyntax::Classic, kSQLLines},
      {"SQL, SQLite", &MakeSQL<TSQLDialect::sqlSQLite>, TSynSyntax::Classic, kSQLLines},
      {"XML: every construct open over line ends", &Make<TSynXMLSyn>, TSynSyntax::Classic,
       {"<?xml version=\"1.0\"?><!DOCTYPE a [", "<!ELEMENT a (b)>", "\r]", "><!DOCTYPE b", "x>",
        "<a xmlns:x=\"u", "v\" b='c&amp;", "d' e=f/><r ns:xmlnsq = '1", "2'", "<!-- open -",
        "still -- -->text &lt; <b>&x", "<![CDATA[ x ]", "]> y]]> <?pi a ?", "> z </a", "/>",
        "<c d=\"&", "e;\"\t>\r\n<f g = ' &h", "'>&x y<", "i\x01 j", "<!x <!-", "->"}},
      // ScanToLineEnd passes whole stretches of bytes; these are the places where a byte
      // must or must not stop it.
      {"C++, classic: breaks, directives, stray #", &Make<TSynCppSyn>, TSynSyntax::Classic,
       {"a = '\"'; b = '\\'' /* x\r y **/ s = \"p\rq\"; /* open", "*\r/ still */ c /= 2;",
        "#define A /* c */ B /* open", "still */ C // d", "  # if X // e /* f", "x # y /* open",
        "*/ #define Z \"a\\", "b\" \\", "", "\r\"\" /* x */ \\", "#include <a> /* c */\r",
        "#x /*/ y */ z \\", "w", "#x /* c */\r /* open", "*/ #if X\r#define Y \\", "#x /*/ y", "*/",
        "#if X\r#define Y \\", "w"}},
      {"C++: separators, prefixes, attributes", &Make<TSynCppSyn>, TSynSyntax::Modern,
       {"int a = 1'000; char c = 'x'; auto h = 0x1'F; f(1.'5'); g(x1'a'); h(.5'3'); /* open",
        "*/ auto r = u8R\"d(raw", ")d\"; int R = 0; auto s = R\"(x)\"; x = 1R\"(no\";",
        "[[deprecated(\"/* no\")]] int y; a[b[1]] = '/'; # not a directive",
        "   #  define M 1 /* c", " c */ 2 \\", "cont // c \\", "still comment",
        "x = a.b + 1.e'5' + 0b1'0 + 'q' // c", "y = 1.'5' /* c */ + '/*';"}},
      {"Java, classic: strings end with their line break, line comments too",
       &Make<TSynJavaSyn>, TSynSyntax::Classic,
       {"a = '\"'; b = '\\'' /* x\r y **/ s = \"p\rq\"; /* no", "c = \"a\\\r/* open",
        "*\r/ still */ d /= 2 / e; // c\r/** doc", "*/ f = \"\"\"/*\"\"\" + '\\\\' /*/ x",
        "**/ g = \"\"\"\"\" /* h", "*/ i = '\\\\\\'' // /* j", "/**/ k /* l", "*/"}},
      {"Java: strings over breaks, text blocks, annotations", &Make<TSynJavaSyn>,
       TSynSyntax::Modern,
       {"s = \"a\rb /* still\"; c = '\"' + '\\'' /* open", "*\r/ */ t = \"\"\"  ",
        "  a \\\"\"\" still \"\"", "\"\"\" u = \"\"\"x\"; // c /* no", "v = \"\"\" \t", "end \\",
        "\"\"\" + \"\"\"\" /**/ w /***/ x /** doc", "*/ a = b / c /= d; e = '/' // x",
        "@A(\"/*\") int q = 0x1F_FFL / 2; /**/ x /*", "*/ non-sealed r = 'a\\", "\"\"\"x\"\"\" /*"}},
      {"PHP, classic: escapes and breaks", &Make<TSynPHPSyn>, TSynSyntax::Classic,
       {"$a = 'it\\'s' . \"q\\\"\" . '\\\\'; # comment 'x", "/* a\r */ $b = \"open\r",
        "more\\\" still\" ; // c /* x", "$c = 5 / 2; $d /= 3; /* end", "**/ $e = '\\",
        "\\' . \"x\\\\\";';", "$s = 'a\r' /* open", "*/",
        // Stops on either side of sixteen-byte steps, and lines shorter than one.
        "$a = 'abcdefgh\\'ijklmnopqrstuvwxyz0123456789' . \"0123456789abcd\\\"e\" . '",
        "xxxxxxxxxxxxxxx' /* 0123456789abcde */ $b = '0123456789abcdefghijklmno\\\\' # 0123",
        "$c = \"0123456789\\\\\" /", "/* 0123456789 **/", "'0123456789abcde'/*",
        "0123456789abcd*/'0123456789abcdef\\", "'", "\"", "012345678901234\"",
        "$               '/*' . 'x'; $y = \"0123456789abcdefghijklmnopqrstuvwxyz\";"}},
      {"PHP: commands, heredocs, attributes, tags", &Make<TSynPHPSyn>, TSynSyntax::Modern,
       {"<?php $a = `ls /*`; $b = 'x';", "*/ $h = <<<EOT", "  text /* EOT",
        "  EOT; #[A(1, [2]), B] function f() {}", "$x = $y?->z // c ?> <?php /* c",
        " */ echo \"a\\\"b\" . '<<<X' . 1 <<< 2;", "$n = <<<'N'", "N; $m = <<<<X; # /*"}},
      {"HTML: only \"<\" leaves text; words in tags take what their rules take",
       &Make<TSynHTMLSyn>, TSynSyntax::Classic,
       {"a &amp; b &#12; c &#3 &x <p>&lt;", "<a href=x<y>z<b c<d=\"e>f\" g = h&i>j", "<a",
        "href", "=", "\"x", "y\" z>", "<h1a<b>t<1<c>", "<e &#1; f>&amp;<g x=&y>", "<!-- x -> - >",
        "-->t<!-->u<%>v<% a %", "> %>w<!--", "->", "-- >", "--> <a \"x\ry>\t<b\x01=\r\"c\nd\">",
        "0123456789abcde<!--0123456789abc-->0123456789abcdef<x y=0123456789abcdefghij>z",
        "x&amp;<b", "<i", "&#9;<j k=", "\"", "<!-", "-x-->", "<%", "%>", "<a b='c>d'>",
        // Each of these ends in the state its last stop byte leaves, or would leave if it
        // were not passed.
        "<!-->", "<%>", "<a b<!--", "<a b<%", "<a x=y<!--z", "<e &x", "<e &#1;", "<\"x\"",
        "<a x = \"y\"", "<a x=\"y>\"", "<a x=\"y", "b\"=", "<a x=>", "<b\t=\r\"c\n\"d"}},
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
    // Each line alone, from the first state.
    for (const std::string& line : c.lines)
      EXPECT_EQ(Scan(*h, {line}, 0), Scan(*h, {line}, 1 << 20)) << c.name << ": " << line;
  }
}

}  // namespace
