// The configured instances: choice by extension, dialog filters, the page schemes.
#include <gtest/gtest.h>

#include "app/Highlighters.h"
#include "highlight/SynHighlighterMulti.h"

namespace {

bool AllBuilt(const THighlighters& h) {
  for (const auto& inst : h.Instances())
    if (!inst.highlighter) return false;
  return true;
}

TEST(Highlighters, ExtensionOf) {
  const std::pair<const char*, const char*> cases[] = {
      {"/x/page.PHP", ".php"}, {"/x.d/name", ""},         {"name.", "."}, {"", ""},
      {"a.tar.GZ", ".gz"},     {"/x/.bashrc", ".bashrc"},
  };
  for (auto [path, ext] : cases) EXPECT_EQ(THighlighters::ExtensionOf(path), ext) << path;
}

TEST(Highlighters, AutomaticChoiceLastMatchWins) {
  THighlighters h;
  if (!AllBuilt(h)) GTEST_SKIP() << "not every language is built";
  TSynCustomHighlighter* current = h.SynVBScript;
  const std::pair<const char*, TSynCustomHighlighter*> cases[] = {
      {"a.PHP", h.MultiPHP},     {"a.php3", h.MultiPHP}, {"a.phtml", h.MultiPHP},
      {"a.h", h.SynCPP},         {"a.c", h.SynCPP},      {"a.cs", h.SynCSS},
      {"a.sh", h.MultiHTML},     {"a.s", h.SynSQL},      {"a.d", h.SynXML},
      {"a.j", h.SynJava},        {"a.p", h.SynPerl},     {"a.", h.MultiASP},
      {"a.txt", current},        {"a.ini", current},     {"Makefile", current},
      {"a.html", h.MultiHTML},   {"a.asp", h.MultiASP},  {"a.xsl", h.SynXML},
      {"a.js", h.SynJavaScript}, {"a.pm", h.SynPerl},    {"a.sql", h.SynSQL},
      // The C++ extensions beyond the classic four.
      {"a.cc", h.SynCPP},        {"a.CXX", h.SynCPP},    {"a.c++", h.SynCPP},
      {"a.hh", h.SynCPP},        {"a.hxx", h.SynCPP},    {"a.ipp", h.SynCPP},
      {"a.inl", h.SynCPP},       {"a.hpp", h.SynCPP},
  };
  for (auto [path, want] : cases) EXPECT_EQ(h.ForPath(path, current), want) << path;
}

TEST(Highlighters, DialogFilters) {
  THighlighters h;
  if (!AllBuilt(h)) GTEST_SKIP() << "not every language is built";
  const std::string languages =
      "PHP (*.php, *.pht, *.phtml, *.php3, *.phps)|*.php;*.pht;*.phtml;*.php3;*.phps|"
      "CSS (*.css)|*.css|JavaScript (*.js)|*.js|"
      "HTML (*.htm,*.html, *.htx, *.otm, *.htt, *.shtm, *.shtml, *.stm)|*.htm;*.html;*.htx;*.otm;"
      "*.htt;*.shtm;*.shtml;*.stm|"
      "Perl (*.pl, *.perl, *.pm, *.plx, *.cgi)|*.pl;*.perl;*.pm;*.plx;*.cgi|"
      "Java (*.java)|*.java|C/C++ (*.c,*.cpp,*.h,*.hpp)|*.c;*.cpp;*.h;*.hpp;*.cc;*.cxx;*.c++;*.hh;"
      "*.hxx;*.ipp;*.inl|"
      "XML (*.xml,*.xsd,*.xsl,*.xslt,*.dtd)|*.xml;*.xsd;*.xsl;*.xslt;*.dtd|"
      "VBScript (*.vbs)|*.vbs|SQL (*.sql)|*.sql|ASP (*.asp)|*.asp|"
      "Text (*.txt, *.ini, *.conf, *.diz, *.nfo)|*.txt;*.ini;*.conf;*.diz;*.nfo";
  const std::string supported =
      "*.php;*.pht;*.phtml;*.php3;*.phps;*.css;*.js;*.htm;*.html;*.htx;*.otm;*.htt;*.shtm;"
      "*.shtml;*.stm;*.pl;*.perl;*.pm;*.plx;*.cgi;*.java;*.c;*.cpp;*.h;*.hpp;*.cc;*.cxx;*.c++;"
      "*.hh;*.hxx;*.ipp;*.inl;*.xml;*.xsd;*.xsl;"
      "*.xslt;*.dtd;*.vbs;*.sql;*.asp;";
  EXPECT_EQ(h.OpenFilter(),
            "Supported Types|" + supported + "|" + languages + "|All Files (*.*)|*.*");
  EXPECT_EQ(h.SaveFilter(), "All Files (*.*)|*.*|" + languages);
}

TEST(Highlighters, PageSchemes) {
  THighlighters h;
  struct Case {
    TSynMultiSyn* multi;
    int index;
    const char* name;
    const char* start;
    const char* end;
    TSynCustomHighlighter* highlighter;
    TColor marker;
  };
  const TColor purple = RGB(128, 0, 128);
  const Case cases[] = {
      {h.MultiHTML, 0, "JS1", "<script language=\"javascript\">", "</script>", h.SynJavaScript,
       purple},
      {h.MultiHTML, 1, "JS2", "<script language=\"javascript1.1\">", "</script>", h.SynJavaScript,
       purple},
      {h.MultiHTML, 2, "JS3", "<script language=\"javascript1.2\">", "</script>", h.SynJavaScript,
       purple},
      {h.MultiHTML, 3, "CSS1", "<style type=\"text/css\">", "</style>", h.SynCSS, purple},
      {h.MultiPHP, 0, "PHP1", "<\\?", "\\?>", h.SynPHP, clNone},
      {h.MultiASP, 0, "ASP1", "<%", "%>", h.SynVBScript, purple},
  };
  for (const Case& c : cases) {
    const TgmScheme* s = c.multi->Schemes()->Items(c.index);
    ASSERT_NE(s, nullptr) << c.name;
    EXPECT_EQ(s->SchemeName(), c.name);
    EXPECT_EQ(s->StartExpr(), c.start);
    EXPECT_EQ(s->EndExpr(), c.end);
    EXPECT_FALSE(s->CaseSensitive());
    EXPECT_EQ(s->Highlighter(), c.highlighter) << c.name;
    EXPECT_EQ(s->MarkerAttri()->Foreground(), c.marker) << c.name;
    EXPECT_EQ(s->MarkerAttri()->Background(), clNone);
    EXPECT_EQ(s->MarkerAttri()->Style(), 0);
  }
  EXPECT_EQ(h.MultiHTML->DefaultHighlighter(), h.SynHTML);
  EXPECT_EQ(h.MultiPHP->DefaultHighlighter(), h.MultiHTML);
  EXPECT_EQ(h.MultiASP->DefaultHighlighter(), h.MultiHTML);
  EXPECT_EQ(h.MultiHTML->DefaultLanguageName(), "HTML");
  EXPECT_EQ(h.MultiPHP->DefaultLanguageName(), "PHP");
  EXPECT_EQ(h.MultiASP->DefaultLanguageName(), "ASP");
}

TEST(Highlighters, PhpPageStateOutsideAllBlocks) {
  THighlighters h;
  if (!h.SynHTML) GTEST_SKIP() << "HTML is not built";
  h.MultiPHP->ResetLineState();
  h.MultiPHP->BeginLine("plain text", 0);
  h.MultiPHP->ScanToLineEnd();
  EXPECT_EQ(h.MultiPHP->SaveLineState(), 5153u);
}

}  // namespace
