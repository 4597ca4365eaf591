// The configured instances: choice by extension, dialog filters, the page schemes.
#include <gtest/gtest.h>

#include "app/Highlighters.h"
#include "highlight/SynHighlighterMulti.h"

namespace {

// A language left out of the build has a null pointer in its instance. Tests that compare with
// several languages skip then, because a null expected value would prove nothing.
bool AllBuilt(const THighlighters& h) {
  for (const auto& inst : h.Instances())
    if (!inst.highlighter) return false;
  return true;
}

// The extension runs from the last dot of the last path component, dot included, in lower case.
// "a.tar.GZ" gives ".gz", the dot in the directory "/x.d/" does not count, and ".bashrc", which
// begins with its single dot, is an extension as a whole.
TEST(Highlighters, ExtensionOf) {
  const std::pair<const char*, const char*> cases[] = {
      {"/x/page.PHP", ".php"}, {"/x.d/name", ""},         {"name.", "."}, {"", ""},
      {"a.tar.GZ", ".gz"},     {"/x/.bashrc", ".bashrc"},
  };
  for (auto [path, ext] : cases) EXPECT_EQ(THighlighters::ExtensionOf(path), ext) << path;
}

// Without an exact pattern, ForPath looks for the extension as a piece of the classic instances'
// patterns and keeps the last instance that has it. ".s" begins both ".shtm" in HTML and ".sql" in
// SQL, and SQL comes later in the list, so it wins. A bare "." fits all of them and ends at ASP.
TEST(Highlighters, AutomaticChoiceLastMatchWins) {
  THighlighters h;
  if (!AllBuilt(h)) GTEST_SKIP() << "not every language is built";
  // ForPath returns the current highlighter when nothing matches. No row expects VBScript as a
  // match, so getting it back means that the choice fell through.
  TSynCustomHighlighter* current = h.SynVBScript;
  const std::pair<const char*, TSynCustomHighlighter*> cases[] = {
      {"a.PHP", h.MultiPHP},     {"a.php3", h.MultiPHP}, {"a.phtml", h.MultiPHP},
      {"a.h", h.SynCPP},         {"a.c", h.SynCPP},      {"a.cs", h.SynCSS},
      {"a.shtm", h.MultiHTML},   {"a.s", h.SynSQL},      {"a.d", h.SynXML},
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

// An extension equal to one of an instance's patterns wins; the newer instances take part in
// nothing else, so the one-letter edge cases keep their classic results although ".s", ".j"
// and ".p" also occur in the Shell, JSON and Python filters.
TEST(Highlighters, AutomaticChoiceExactPatternFirst) {
  THighlighters h;
  if (!AllBuilt(h)) GTEST_SKIP() << "not every language is built";
  TSynCustomHighlighter* current = h.SynVBScript;
  // The rows that expect current show two limits of the substring rule. ".y" begins ".yaml", but
  // YAML is not a classic instance. ".mj", ".in" and ".c+" begin ".mjs", ".inl" and ".c++", which
  // the JavaScript and C++ instances accept in full but not by a part.
  const std::pair<const char*, TSynCustomHighlighter*> cases[] = {
      {"run.sh", h.SynShell},
      {"x.bash", h.SynShell},
      {"x.ZSH", h.SynShell},
      {"x.ksh", h.SynShell},
      {"/home/u/.bashrc", h.SynShell},
      {"/home/u/.profile", h.SynShell},
      {"x.py", h.SynPython},
      {"x.pyw", h.SynPython},
      {"x.pyi", h.SynPython},
      {"x.ts", h.SynTypeScript},
      {"x.mts", h.SynTypeScript},
      {"x.cts", h.SynTypeScript},
      {"x.tsx", h.SynTypeScript},
      {"x.json", h.SynJSON},
      {"x.jsonc", h.SynJSON},
      {"x.json5", h.SynJSON},
      {"x.webmanifest", h.SynJSON},
      {"x.har", h.SynJSON},
      {"x.yaml", h.SynYAML},
      {"x.yml", h.SynYAML},
      {"x.md", h.MultiMarkdown},
      {"x.markdown", h.MultiMarkdown},
      {"x.js", h.SynJavaScript},
      {"x.mjs", h.SynJavaScript},
      {"x.CJS", h.SynJavaScript},
      {"x.hpp", h.SynCPP},
      {"x.cc", h.SynCPP},
      {"x.inl", h.SynCPP},
      {"x.htm", h.MultiHTML},
      // No exact pattern: the classic substring rule over the classic instances only.
      {"a.s", h.SynSQL},
      {"a.d", h.SynXML},
      {"a.j", h.SynJava},
      {"a.p", h.SynPerl},
      {"a.sh2", current},
      {"a.y", current},
      {"a.m", current},
      {"a.mj", current},
      {"a.in", current},
      {"a.i", current},
      {"a.c+", current},
      {"a.", h.MultiASP},
  };
  for (auto [path, want] : cases) EXPECT_EQ(h.ForPath(path, current), want) << path;
}

// When the path has no extension, the first line may choose. The program after "#!" is cut to its
// last path component; if that is env, options and NAME=value words are skipped to reach the real
// program. A version at the end is ignored, so "ksh93" counts as ksh, but the rest must be a whole
// name: "shell" is not sh.
TEST(Highlighters, Shebang) {
  THighlighters h;
  if (!AllBuilt(h)) GTEST_SKIP() << "not every language is built";
  TSynCustomHighlighter* current = h.SynVBScript;
  const std::pair<const char*, TSynCustomHighlighter*> cases[] = {
      {"#!/bin/sh", h.SynShell},
      {"#!/bin/bash -e", h.SynShell},
      {"#! /usr/bin/env zsh", h.SynShell},
      {"#!/usr/bin/env -S dash -x", h.SynShell},
      {"#!/bin/ksh93", h.SynShell},
      {"#!/usr/bin/python3.12", h.SynPython},
      {"#!/usr/bin/env LC_ALL=C python3 -u", h.SynPython},
      {"#!/usr/bin/env python\r", h.SynPython},
      {"#!/usr/bin/perl", current},  // only the newer languages are chosen this way
      {"#!", current},
      {"# /bin/sh", current},
      {"", current},
      {"#!/usr/bin/env", current},
      {"#!/bin/shell", current},
  };
  for (auto [line, want] : cases) {
    EXPECT_EQ(h.ForPath("/x/script", current, line), want) << line;
    // With an extension the extension decides, even one that matches nothing.
    EXPECT_EQ(h.ForPath("/x/script.txt", current, line), current) << line;
  }
}

// A dialog filter is a run of label and pattern pairs with "|" between all parts, so one missing
// bar would turn every later label into a pattern. Comparing the whole string also pins the order
// of the languages.
TEST(Highlighters, DialogFilters) {
  THighlighters h;
  if (!AllBuilt(h)) GTEST_SKIP() << "not every language is built";
  const std::string languages =
      "PHP (*.php, *.pht, *.phtml, *.php3, *.phps)|*.php;*.pht;*.phtml;*.php3;*.phps|"
      "CSS (*.css)|*.css|JavaScript (*.js)|*.js;*.mjs;*.cjs|"
      "HTML (*.htm,*.html, *.htx, *.otm, *.htt, *.shtm, *.shtml, *.stm)|*.htm;*.html;*.htx;*.otm;"
      "*.htt;*.shtm;*.shtml;*.stm|"
      "Perl (*.pl, *.perl, *.pm, *.plx, *.cgi)|*.pl;*.perl;*.pm;*.plx;*.cgi|"
      "Java (*.java)|*.java|C/C++ (*.c,*.cpp,*.h,*.hpp)|*.c;*.cpp;*.h;*.hpp;*.cc;*.cxx;*.c++;*.hh;"
      "*.hxx;*.ipp;*.inl|"
      "XML (*.xml,*.xsd,*.xsl,*.xslt,*.dtd)|*.xml;*.xsd;*.xsl;*.xslt;*.dtd|"
      "VBScript (*.vbs)|*.vbs|SQL (*.sql)|*.sql|ASP (*.asp)|*.asp|"
      "Shell (*.sh, *.bash, *.zsh, *.ksh, .bashrc, .profile)|*.sh;*.bash;*.zsh;*.ksh;*.bashrc;"
      "*.profile|Python (*.py, *.pyw, *.pyi)|*.py;*.pyw;*.pyi|"
      "TypeScript (*.ts, *.mts, *.cts, *.tsx)|*.ts;*.mts;*.cts;*.tsx|"
      "JSON (*.json, *.jsonc, *.json5, *.webmanifest, *.har)|*.json;*.jsonc;*.json5;"
      "*.webmanifest;*.har|YAML (*.yaml, *.yml)|*.yaml;*.yml|"
      "Markdown (*.md, *.markdown)|*.md;*.markdown|"
      "Text (*.txt, *.ini, *.conf, *.diz, *.nfo)|*.txt;*.ini;*.conf;*.diz;*.nfo";
  // These are the languages' patterns in list order, with a semicolon after the last one too. The
  // Text entry adds nothing here, just as ForPath leaves ".txt" and ".ini" to the current
  // highlighter.
  const std::string supported =
      "*.php;*.pht;*.phtml;*.php3;*.phps;*.css;*.js;*.mjs;*.cjs;*.htm;*.html;*.htx;*.otm;*.htt;*.shtm;"
      "*.shtml;*.stm;*.pl;*.perl;*.pm;*.plx;*.cgi;*.java;*.c;*.cpp;*.h;*.hpp;*.cc;*.cxx;*.c++;"
      "*.hh;*.hxx;*.ipp;*.inl;*.xml;*.xsd;*.xsl;"
      "*.xslt;*.dtd;*.vbs;*.sql;*.asp;*.sh;*.bash;*.zsh;*.ksh;*.bashrc;*.profile;*.py;*.pyw;"
      "*.pyi;*.ts;*.mts;*.cts;*.tsx;*.json;*.jsonc;*.json5;*.webmanifest;*.har;*.yaml;*.yml;"
      "*.md;*.markdown;";
  // The languages string ends without a bar, so one is added before the last entry. Opening offers
  // the combined entry first and All Files last, while saving starts with All Files and has no
  // combined entry.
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
  // The start and end texts are regular expressions, hence the escaped question marks. The indices
  // matter as well, since a saved line state names its open block by scheme index.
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
  // PHP and ASP pages fall back to the HTML page highlighter and not to plain HTML, so script and
  // style blocks are still found outside "<? ?>" and "<% %>".
  EXPECT_EQ(h.MultiHTML->DefaultHighlighter(), h.SynHTML);
  EXPECT_EQ(h.MultiPHP->DefaultHighlighter(), h.MultiHTML);
  EXPECT_EQ(h.MultiASP->DefaultHighlighter(), h.MultiHTML);
  EXPECT_EQ(h.MultiHTML->DefaultLanguageName(), "HTML");
  EXPECT_EQ(h.MultiPHP->DefaultLanguageName(), "PHP");
  EXPECT_EQ(h.MultiASP->DefaultLanguageName(), "ASP");
}

// Which block a start tag of today's pages opens, and where its marker ends: the scheme's
// name, or "" for a tag that stays with the page's own highlighter.
TEST(Highlighters, ModernPageStartTags) {
  THighlighters h;
  if (!AllBuilt(h)) GTEST_SKIP() << "not every language is built";
  h.SetSyntax(TSynSyntax::Modern);
  ASSERT_EQ(h.MultiHTML->Syntax(), TSynSyntax::Modern);
  ASSERT_EQ(h.MultiPHP->Syntax(), TSynSyntax::Modern);
  struct Case {
    TSynMultiSyn* multi;
    const char* line;
    const char* scheme;
    const char* marker;
  };
  // A script tag without a type, or with an empty one, opens JS. A known type or language picks
  // JS, JSON or VBS, and an unknown one such as "text/template" leaves the tag to the page.
  // "data-type" does not count as a type, a ">" inside quotes does not end the tag, and a tag
  // without its ">" opens nothing. "<?" must be followed by "php" as a whole word, "=", white
  // space or the line's end, so "<?xml" stays outside.
  const Case cases[] = {
      {h.MultiHTML, "<script>", "JS", "<script>"},
      {h.MultiHTML, "x<SCRIPT>y", "JS", "<SCRIPT>"},
      {h.MultiHTML, "<script src=\"a.js\" defer async>", "JS", "<script src=\"a.js\" defer async>"},
      {h.MultiHTML, "<script type=module>", "JS", "<script type=module>"},
      {h.MultiHTML, "<script type=\"\">", "JS", "<script type=\"\">"},
      {h.MultiHTML, "<script type= 'text/javascript'>", "JS", "<script type= 'text/javascript'>"},
      {h.MultiHTML, "<script type=\"application/x-javascript\">", "JS",
       "<script type=\"application/x-javascript\">"},
      {h.MultiHTML, "<script language=\"JavaScript1.2\">", "JS", "<script language=\"JavaScript1.2\">"},
      {h.MultiHTML, "<script data-type=\"text/template\">", "JS", "<script data-type=\"text/template\">"},
      {h.MultiHTML, "<script title=\"a > b type=x\">", "JS", "<script title=\"a > b type=x\">"},
      {h.MultiHTML, "<script/>", "JS", "<script/>"},
      {h.MultiHTML, "<script type=\"application/ld+json\">", "JSON",
       "<script type=\"application/ld+json\">"},
      {h.MultiHTML, "<script id=x type=application/json>", "JSON", "<script id=x type=application/json>"},
      {h.MultiHTML, "<script type=\"importmap\">", "JSON", "<script type=\"importmap\">"},
      {h.MultiHTML, "<script type=\"application/manifest+json\">", "JSON",
       "<script type=\"application/manifest+json\">"},
      {h.MultiHTML, "<script language=vbscript>", "VBS", "<script language=vbscript>"},
      {h.MultiHTML, "<script type=\"text/vbscript\">", "VBS", "<script type=\"text/vbscript\">"},
      {h.MultiHTML, "<script type=\"text/template\">", "", ""},
      {h.MultiHTML, "<script type=\"text/x-template\">", "", ""},
      {h.MultiHTML, "<script type=\"text/html\">", "", ""},
      {h.MultiHTML, "<script type=\"text/jsonx\">", "", ""},
      {h.MultiHTML, "<script language=\"perlscript\">", "", ""},
      {h.MultiHTML, "<scripts>", "", ""},
      {h.MultiHTML, "<script", "", ""},
      {h.MultiHTML, "<script src=\"a.js\"", "", ""},
      {h.MultiHTML, "<style>", "CSS", "<style>"},
      {h.MultiHTML, "<style media=\"screen and (min-width: 40em)\">", "CSS",
       "<style media=\"screen and (min-width: 40em)\">"},
      {h.MultiHTML, "<styles>", "", ""},
      // The earliest start wins, not the first scheme in the list.
      {h.MultiHTML, "<style>a{}</style><script>", "JS", "<script>"},
      {h.MultiHTML, "<script type=text/template></script><style>", "CSS", "<style>"},
      {h.MultiPHP, "<?php", "PHP", "<?php"},
      {h.MultiPHP, "a <?PHP echo 1;", "PHP", "<?PHP"},
      {h.MultiPHP, "<?= $a", "PHP", "<?="},
      {h.MultiPHP, "<? echo", "PHP", "<?"},
      {h.MultiPHP, "<?", "PHP", "<?"},
      {h.MultiPHP, "<?phpx", "", ""},
      {h.MultiPHP, "<?xml version=\"1.0\"?>", "", ""},
  };
  for (const Case& c : cases) {
    c.multi->ResetLineState();
    c.multi->BeginLine(c.line, 0);
    c.multi->ScanToLineEnd();
    // Unpack gives the index of the scheme still open at the line's end, or -1 for none. Items
    // then yields null, which the check below turns into the "" of the rows.
    const TMultiLineState state = TMultiLineState::Unpack(c.multi->SaveLineState());
    const TgmScheme* open = c.multi->Schemes()->Items(state.scheme);
    EXPECT_EQ(open ? open->SchemeName() : "", c.scheme) << c.line;
    std::string marker;
    // Later markers overwrite earlier ones, so the last start marker remains. In
    // "<style>a{}</style><script>" both start tags are open markers and the loop ends with
    // "<script>", the block that is still open.
    for (const TgmMarker& m : c.multi->Markers())
      if (m.isOpenMarker) marker = c.multi->MarkerText(m);
    EXPECT_EQ(marker, c.marker) << c.line;
  }
  // The end tags the blocks of today's pages close with.
  const std::pair<const char*, const char*> ends[] = {
      {"<script>a</script>b", "</script>"}, {"<script>a</SCRIPT >", "</SCRIPT >"},
      {"<style>a</style\t>", "</style\t>"}, {"<script>a</scripts>", ""}};
  for (auto [line, end] : ends) {
    h.MultiHTML->ResetLineState();
    h.MultiHTML->BeginLine(line, 0);
    std::string found;
    // White space before ">" belongs to the end marker. In "</scripts>" the name runs on, so there
    // is no end marker and found stays empty.
    for (const TgmMarker& m : h.MultiHTML->Markers())
      if (!m.isOpenMarker) found = h.MultiHTML->MarkerText(m);
    EXPECT_EQ(found, end) << line;
  }
}

// Classic pages keep their four schemes at their indices, so their line states stay as they
// were, and the schemes of today's pages take no part.
TEST(Highlighters, ClassicPagesIgnoreTheModernSchemes) {
  THighlighters h;
  if (!AllBuilt(h)) GTEST_SKIP() << "not every language is built";
  // The classic rule takes the first scheme of the list that occurs anywhere in the line. In the
  // second row the style tag comes first, yet JS1 at index 0 beats CSS1 at index 3. The bare tags
  // match no classic scheme, since those require the attribute.
  const std::pair<const char*, int> cases[] = {
      {"<script>", -1},
      {"<style type=\"text/css\"><script language=\"javascript\">", 0},
      {"<style>", -1},
  };
  // The loop ends on Classic after a pass through Modern, so the rows run on an instance that has
  // held the other syntax and must show no trace of it.
  for (TSynSyntax syntax : {TSynSyntax::Modern, TSynSyntax::Classic}) h.SetSyntax(syntax);
  for (auto [line, scheme] : cases) {
    h.MultiHTML->ResetLineState();
    h.MultiHTML->BeginLine(line, 0);
    h.MultiHTML->ScanToLineEnd();
    EXPECT_EQ(TMultiLineState::Unpack(h.MultiHTML->SaveLineState()).scheme, scheme) << line;
  }
  // A state saved inside a block of today's pages names no scheme in the classic syntax.
  h.SetSyntax(TSynSyntax::Modern);
  h.MultiHTML->ResetLineState();
  h.MultiHTML->BeginLine("<script>", 0);
  h.MultiHTML->ScanToLineEnd();
  const TLineState modernState = h.MultiHTML->SaveLineState();
  h.SetSyntax(TSynSyntax::Classic);
  // The saved index belongs to a scheme that does not serve the classic syntax, so restoring it
  // falls back to the default highlighter.
  h.MultiHTML->RestoreLineState(modernState);
  EXPECT_EQ(h.MultiHTML->CurrentScheme(), -1);
}

TEST(Highlighters, PhpPageStateOutsideAllBlocks) {
  THighlighters h;
  if (!h.SynHTML) GTEST_SKIP() << "HTML is not built";
  h.MultiPHP->ResetLineState();
  h.MultiPHP->BeginLine("plain text", 0);
  h.MultiPHP->ScanToLineEnd();
  // The number nests two levels. State 5 of SynHTML inside MultiHTML with no block open packs as 1
  // + 32 * 5 = 161, and that inside MultiPHP with no block open as 1 + 32 * 161 = 5153.
  EXPECT_EQ(h.MultiPHP->SaveLineState(), 5153u);
}

}  // namespace
