// The configured highlighter instances and the choice by extension.
#include "app/Highlighters.h"

#include <algorithm>
#include <stdexcept>

#include "highlight/SynHighlighterMulti.h"
#include "highlight/languages/SynHighlighterCpp.h"
#include "highlight/languages/SynHighlighterCss.h"
#include "highlight/languages/SynHighlighterHtml.h"
#include "highlight/languages/SynHighlighterJSON.h"
#include "highlight/languages/SynHighlighterJScript.h"
#include "highlight/languages/SynHighlighterJava.h"
#include "highlight/languages/SynHighlighterMarkdown.h"
#include "highlight/languages/SynHighlighterPHP.h"
#include "highlight/languages/SynHighlighterPerl.h"
#include "highlight/languages/SynHighlighterPython.h"
#include "highlight/languages/SynHighlighterSQL.h"
#include "highlight/languages/SynHighlighterShell.h"
#include "highlight/languages/SynHighlighterTypeScript.h"
#include "highlight/languages/SynHighlighterVBScript.h"
#include "highlight/languages/SynHighlighterXML.h"
#include "highlight/languages/SynHighlighterYAML.h"

namespace {

// Creates one shared set of highlighters, colours them, nests some inside others for mixed pages,
// and finds the right one for a name, a path or a "#!" line. The constructor makes the instances
// first, then the schemes that point at them, then m_instances, the table that the lookups,
// SetSyntax and the dialog filters walk. Each highlighter's default filter does double duty: it is
// the text for the file dialogs and the list of extensions that ForPath searches. The order of
// these names must match the array in RefreshInstanceTable, which pairs the two by index.
constexpr std::array<std::string_view, THighlighters::kCount> kNames = {
    "SynPHP",        "MultiPHP", "SynHTML",  "SynCSS",      "SynJavaScript",
    "MultiHTML",     "SynPerl",  "SynJava",  "SynCPP",      "SynXML",
    "SynVBScript",   "SynSQL",   "MultiASP", "SynShell",    "SynPython",
    "SynTypeScript", "SynJSON",  "SynYAML",  "SynMarkdown", "MultiMarkdown"};

constexpr TColor kMarkerPurple = RGB(128, 0, 128);

// Adds one embedded language to a multi highlighter: from a match of startExpr to a match of
// endExpr the text belongs to `highlighter`. Without a highlighter no scheme is added, so the
// block stays with the page's default one. Matching ignores case, so "<SCRIPT" opens a block as
// "<script" does. `serves` ties the scheme to the classic or the modern rules; left out, it works
// under both.
void AddScheme(TSynMultiSyn* multi, const char* name, std::string_view startExpr,
               const char* endExpr, TSynCustomHighlighter* highlighter, bool purpleMarker,
               TgmSchemeSyntax serves = TgmSchemeSyntax::Both) {
  if (!highlighter) return;
  TgmScheme* scheme = multi->Schemes()->Add();
  scheme->SetServes(serves);
  scheme->SetSchemeName(name);
  scheme->SetCaseSensitive(false);
  scheme->SetStartExpr(std::string(startExpr));
  scheme->SetEndExpr(endExpr);
  scheme->SetHighlighter(highlighter);
  if (purpleMarker) scheme->MarkerAttri()->SetForeground(kMarkerPurple);
  scheme->MarkerAttri()->SetBackground(clNone);
  scheme->MarkerAttri()->SetStyle(0);
}

// Today's pages open their blocks with start tags of any attributes. An expression sees one
// line only, so a tag whose attributes run over several lines opens no block.
//
// One attribute of a start tag: a name, perhaps "=" and a quoted or bare value. Atomic, so
// that a long line without the tag's ">" is turned away in linear time.
constexpr std::string_view kTagAttr =
    R"re((?>\s+[^\s"'>/=]+(?>\s*=\s*(?>"[^"]*"|'[^']*'|[^\s"'>]+))?|\s*/))re";

// An attribute value that is one of `names` (an alternation that may hold the empty
// name), perhaps with parameters after ";", quoted or bare.
std::string AttrValue(std::string_view names) {
  // The group is needed because `names` is an alternation: without it, its bars would split the
  // whole expression instead of just the name.
  const std::string n = "(?:" + std::string(names) + ")";
  // Three forms are tried: double-quoted, single-quoted and bare. For "text/vbscript" they accept
  // "text/vbscript; charset=x" in quotes, but the bare form takes no parameters and must be
  // followed by a blank, "/" or ">", so a longer bare word such as text/vbscript2 does not pass.
  return R"re((?:"\s*)re" + n + R"re(\s*(?:;[^"]*)?"|'\s*)re" + n + R"re(\s*(?:;[^']*)?'|)re" + n +
         R"re((?=[\s/>])))re";
}

// "<name" and the rest of its start tag; `condition` is a lookahead over its attributes.
std::string StartTag(std::string_view name, const std::string& condition = {}) {
  // The lookahead after the name ends it there: StartTag("style") matches "<style>" and "<style
  // media='print'>", but not "<styled>". The condition comes before the attributes are consumed,
  // so it looks at the whole attribute list from its beginning.
  return "<" + std::string(name) + R"re((?=[\s/>]))re" + condition + std::string(kTagAttr) +
         R"re(*\s*>)re";
}

// A lookahead: one of the tag's attributes matches `attribute` (name, "=" and value).
std::string HasAttr(const std::string& attribute) {
  // Steps over whole attributes, as few as possible, before trying `attribute`. A quoted value is
  // passed as one unit, so "type=" written inside another attribute's value is not taken for the
  // type attribute. The inner group lets a caller pass alternatives joined by a bar.
  return "(?=" + std::string(kTagAttr) + R"re(*?\s+(?:)re" + attribute + "))";
}

// The types that make a script JavaScript: none, module, the JavaScript MIME types, and the
// JSX ones that in-page compilers read; the old language names likewise.
constexpr std::string_view kJSTypes =
    R"re(|module|(?:text|application)/(?:x-)?(?:javascript|ecmascript|jscript|livescript)(?:1\.[0-5])?|text/babel|text/jsx)re";
// The leading bar makes the empty value one of the names, so language="" still counts as
// JavaScript. "javascript1.5" is accepted, "javascript1.6" is not.
constexpr std::string_view kJSLanguages =
    R"re(|javascript(?:1\.[0-5])?|jscript|livescript|ecmascript)re";
// Import maps, speculation rules and every JSON MIME type (ld+json, manifest+json ...).
constexpr std::string_view kJSONTypes =
    R"re(importmap|speculationrules|[\w.+-]+/(?:[\w.-]+\+)?json)re";

// Needs a type attribute with a JSON value: type="application/ld+json" passes, with "ld+" taken by
// the optional part before "json". ScriptJavaScript turns the same tag away, since that value is
// not among kJSTypes.
std::string ScriptJSON() {
  return StartTag("script", HasAttr(R"re(type\s*=\s*)re" + AttrValue(kJSONTypes)));
}
// Either attribute is enough: type="text/vbscript" or language="vbscript".
std::string ScriptVBScript() {
  return StartTag("script", HasAttr(R"re(type\s*=\s*)re" + AttrValue("text/vbscript") +
                                    R"re(|language\s*=\s*)re" + AttrValue("vbscript")));
}
// JavaScript unless a type or language attribute names something else: a template, data,
// another language. Those blocks stay with the page's own highlighter. (Possessive blanks:
// given back, they would let the value be read from a blank and look foreign.)
std::string ScriptJavaScript() {
  // The negative lookahead fails the tag as soon as one type or language attribute has a value
  // outside its list. So "<script src='a.js'>" and "<script type='module'>" open a JavaScript
  // block, while "<script type='text/template'>" does not. A tag with an accepted type but a
  // foreign language is refused as well.
  return StartTag("script", "(?!" + std::string(kTagAttr) + R"re(*?\s+(?:type\s*+=\s*+(?!)re" +
                                AttrValue(kJSTypes) + R"re()|language\s*+=\s*+(?!)re" +
                                AttrValue(kJSLanguages) + ")))");
}
// "<?php" and "<?="; a bare "<?" only before a blank, so that "<?xml" stays the page's.
constexpr std::string_view kPhpStart = R"re(<\?(?:php(?!\w)|=|(?=\s|$)))re";

}  // namespace

// InsertComponent is handed each new object and gives back a plain pointer, so the fields here
// refer to the highlighters without owning them.
THighlighters::THighlighters(TComponent* owner) : TComponent(owner) {
  SynPHP = BuildSynPHP();
  // The multi highlighters are created empty at their place in the sequence and filled at the end.
  // Their schemes need instances made later: MultiHTML, for one, uses SynJSON and SynVBScript.
  MultiPHP = InsertComponent(std::make_unique<TSynMultiSyn>(this));
  SynHTML = BuildSynHTML();
  SynCSS = BuildSynCSS();
  SynJavaScript = BuildSynJavaScript();
  MultiHTML = InsertComponent(std::make_unique<TSynMultiSyn>(this));
  SynPerl = BuildSynPerl();
  SynJava = BuildSynJava();
  SynCPP = BuildSynCPP();
  SynXML = BuildSynXML();
  SynVBScript = BuildSynVBScript();
  SynSQL = BuildSynSQL();
  MultiASP = InsertComponent(std::make_unique<TSynMultiSyn>(this));
  SynShell = BuildSynShell();
  SynPython = BuildSynPython();
  SynTypeScript = BuildSynTypeScript();
  SynJSON = BuildSynJSON();
  SynYAML = BuildSynYAML();
  SynMarkdown = BuildSynMarkdown();
  MultiMarkdown = InsertComponent(std::make_unique<TSynMultiSyn>(this));
  // Both calls copy the instance pointers into schemes, and AddScheme silently drops a null one.
  // Run before the last Build call, they would leave languages out without any error.
  BuildMultiInstances();
  BuildMultiMarkdown();
  // Comes last because the table copies the pointers; a field assigned after this would not show
  // up in Find, ForPath or SetSyntax.
  RefreshInstanceTable();
}

THighlighters::~THighlighters() = default;

void THighlighters::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
}

// Pairs name and instance by position, so a new highlighter has to take the same index here and in
// kNames: SynSQL, for example, is entry 11 in both. The order also decides ties, since ForPath
// keeps the last match, and its search by part of an extension covers only the first kClassicCount
// entries.
void THighlighters::RefreshInstanceTable() {
  const std::array<TSynCustomHighlighter*, kCount> all = {
      SynPHP,    MultiPHP,      SynHTML, SynCSS,      SynJavaScript, MultiHTML,    SynPerl,
      SynJava,   SynCPP,        SynXML,  SynVBScript, SynSQL,        MultiASP,     SynShell,
      SynPython, SynTypeScript, SynJSON, SynYAML,     SynMarkdown,   MultiMarkdown};
  for (int i = 0; i < kCount; ++i)
    m_instances[static_cast<size_t>(i)] = {kNames[static_cast<size_t>(i)],
                                           all[static_cast<size_t>(i)]};
  // The component carries the same name as its table entry. A null instance keeps its row, so the
  // indices of the others do not move.
  for (int i = 0; i < kCount; ++i)
    if (all[static_cast<size_t>(i)])
      all[static_cast<size_t>(i)]->SetName(std::string(kNames[static_cast<size_t>(i)]));
}

void THighlighters::BuildMultiInstances() {
  // The part before the bar is what the user reads; the part after it is what HasPattern compares,
  // and there the patterns must be separated by ";" alone, without blanks.
  MultiHTML->SetDefaultFilter(
      "HTML (*.htm,*.html, *.htx, *.otm, *.htt, *.shtm, *.shtml, *.stm)|*.htm;*.html;*.htx;*.otm;"
      "*.htt;*.shtm;*.shtml;*.stm");
  MultiHTML->SetDefaultHighlighter(SynHTML);
  MultiHTML->SetDefaultLanguageName("HTML");
  constexpr TgmSchemeSyntax kClassic = TgmSchemeSyntax::ClassicOnly;
  constexpr TgmSchemeSyntax kModern = TgmSchemeSyntax::ModernOnly;
  // The classic expressions spell out the whole tag, so a script tag with one more attribute, such
  // as src, opens no block under the classic rules. The modern schemes further down accept any
  // attributes.
  AddScheme(MultiHTML, "JS1", "<script language=\"javascript\">", "</script>", SynJavaScript, true,
            kClassic);
  AddScheme(MultiHTML, "JS2", "<script language=\"javascript1.1\">", "</script>", SynJavaScript,
            true, kClassic);
  AddScheme(MultiHTML, "JS3", "<script language=\"javascript1.2\">", "</script>", SynJavaScript,
            true, kClassic);
  AddScheme(MultiHTML, "CSS1", "<style type=\"text/css\">", "</style>", SynCSS, true, kClassic);
  // After the classic ones, so that their indices in the line states stay as they were.
  AddScheme(MultiHTML, "JSON", ScriptJSON(), "</script\\s*>", SynJSON, true, kModern);
  AddScheme(MultiHTML, "VBS", ScriptVBScript(), "</script\\s*>", SynVBScript, true, kModern);
  AddScheme(MultiHTML, "JS", ScriptJavaScript(), "</script\\s*>", SynJavaScript, true, kModern);
  // No condition is passed, so a style tag opens a CSS block whatever its attributes say.
  AddScheme(MultiHTML, "CSS", StartTag("style"), "</style\\s*>", SynCSS, true, kModern);

  MultiPHP->SetDefaultFilter(
      "PHP (*.php, *.pht, *.phtml, *.php3, *.phps)|*.php;*.pht;*.phtml;*.php3;*.phps");
  // The default here is itself a multi highlighter: what lies outside the PHP blocks goes to
  // MultiHTML, which splits off scripts and styles in turn. MultiASP is built the same way.
  MultiPHP->SetDefaultHighlighter(MultiHTML);
  MultiPHP->SetDefaultLanguageName("PHP");
  // The classic expression opens a block at any "<?", "<?xml" included; the modern one on the next
  // line leaves "<?xml" to the page. Neither sets the purple marker colour.
  AddScheme(MultiPHP, "PHP1", "<\\?", "\\?>", SynPHP, false, kClassic);
  AddScheme(MultiPHP, "PHP", kPhpStart, "\\?>", SynPHP, false, kModern);

  MultiASP->SetDefaultFilter("ASP (*.asp)|*.asp");
  MultiASP->SetDefaultHighlighter(MultiHTML);
  MultiASP->SetDefaultLanguageName("ASP");
  // With no `serves` argument the scheme is in force under both syntaxes. "<%=" needs no scheme of
  // its own, since it begins with "<%".
  AddScheme(MultiASP, "ASP1", "<%", "%>", SynVBScript, true);
}

// ---- the language instances ----

TSynCustomHighlighter* THighlighters::BuildSynPHP() {
  auto* php = InsertComponent(std::make_unique<TSynPHPSyn>(this));
  // The filter "n" keeps an inner scanner out of the file choice: it has no bar, so HasPattern
  // refuses it, it holds no dot, so no extension is found in it, and BuildFilterLists skips a
  // filter of one character. PHP files go to MultiPHP instead.
  php->SetDefaultFilter("n");
  php->CommentAttri()->SetForeground(clOlive);
  // Style 0 is the empty set of font styles. It takes away whatever style the highlighter gives
  // this element by default, and the other Build methods use it in the same way.
  php->CommentAttri()->SetStyle(0);
  php->IdentifierAttri()->SetForeground(clGreen);
  php->KeyAttri()->SetForeground(RGB(230, 115, 0));
  php->KeyAttri()->SetStyle(0);
  php->NumberAttri()->SetForeground(clRed);
  php->StringAttri()->SetForeground(clGray);
  php->VariableAttri()->SetForeground(RGB(128, 64, 64));
  return php;
}

TSynCustomHighlighter* THighlighters::BuildSynHTML() {
  auto* html = InsertComponent(std::make_unique<TSynHTMLSyn>(this));
  html->SetDefaultFilter("n");
  html->AndAttri()->SetForeground(RGB(128, 128, 0));
  html->AndAttri()->SetStyle(0);
  html->ASPAttri()->SetForeground(clNone);
  html->ASPAttri()->SetBackground(clNone);
  html->CommentAttri()->SetForeground(RGB(255, 0, 255));
  html->IdentifierAttri()->SetForeground(RGB(255, 0, 0));
  html->IdentifierAttri()->SetStyle(0);
  html->KeyAttri()->SetForeground(RGB(0, 0, 255));
  html->KeyAttri()->SetStyle(0);
  html->SymbolAttri()->SetForeground(RGB(0, 0, 255));
  html->SymbolAttri()->SetStyle(0);
  html->UndefKeyAttri()->SetForeground(clNone);
  html->UndefKeyAttri()->SetStyle(0);
  html->ValueAttri()->SetForeground(RGB(0, 128, 0));
  return html;
}

TSynCustomHighlighter* THighlighters::BuildSynCSS() {
  auto* css = InsertComponent(std::make_unique<TSynCssSyn>(this));
  css->SetDefaultFilter("CSS (*.css)|*.css");
  css->CommentAttri()->SetForeground(clFuchsia);
  css->CommentAttri()->SetStyle(0);
  css->IdentifierAttri()->SetForeground(clNavy);
  css->KeyAttri()->SetForeground(clRed);
  css->KeyAttri()->SetStyle(0);
  css->NumberAttri()->SetForeground(RGB(0, 96, 0));
  css->StringAttri()->SetForeground(RGB(0, 96, 0));
  css->SymbolAttri()->SetForeground(clMaroon);
  return css;
}

TSynCustomHighlighter* THighlighters::BuildSynJavaScript() {
  auto* js = InsertComponent(std::make_unique<TSynJScriptSyn>(this));
  // The last two patterns must stay in step with kAddedPatterns, which cuts exactly ";*.mjs;*.cjs"
  // from the end. With another pattern behind them the cut would no longer happen, and an
  // extension such as ".m" would be found inside "*.mjs".
  js->SetDefaultFilter("JavaScript (*.js)|*.js;*.mjs;*.cjs");
  js->CommentAttri()->SetForeground(clFuchsia);
  js->CommentAttri()->SetStyle(0);
  js->IdentifierAttri()->SetForeground(RGB(0, 96, 0));
  js->KeyAttri()->SetStyle(0);
  js->NumberAttri()->SetForeground(clRed);
  js->StringAttri()->SetForeground(clRed);
  js->SymbolAttri()->SetForeground(clNavy);
  return js;
}

TSynCustomHighlighter* THighlighters::BuildSynPerl() {
  TSynPerlSyn* perl = InsertComponent(std::make_unique<TSynPerlSyn>(this));
  perl->SetDefaultFilter("Perl (*.pl, *.perl, *.pm, *.plx, *.cgi)|*.pl;*.perl;*.pm;*.plx;*.cgi");
  perl->CommentAttri()->SetForeground(RGB(0, 128, 128));
  perl->CommentAttri()->SetStyle(0);
  perl->IdentifierAttri()->SetForeground(RGB(0, 0, 128));
  perl->KeyAttri()->SetForeground(RGB(0, 0, 255));
  perl->KeyAttri()->SetStyle(0);
  perl->NumberAttri()->SetForeground(RGB(255, 0, 0));
  perl->OperatorAttri()->SetForeground(RGB(255, 128, 0));
  perl->PragmaAttri()->SetForeground(RGB(0, 0, 255));
  perl->PragmaAttri()->SetStyle(0);
  perl->SpaceAttri()->SetForeground(clNone);
  perl->StringAttri()->SetForeground(RGB(128, 128, 128));
  perl->VariableAttri()->SetStyle(0);
  return perl;
}

TSynCustomHighlighter* THighlighters::BuildSynJava() {
  auto* java = InsertComponent(std::make_unique<TSynJavaSyn>(this));
  java->SetDefaultFilter("Java (*.java)|*.java");
  java->CommentAttri()->SetForeground(clOlive);
  java->CommentAttri()->SetStyle(0);
  java->DocumentAttri()->SetForeground(RGB(128, 0, 128));
  java->DocumentAttri()->SetStyle(0);
  java->IdentifierAttri()->SetForeground(clMaroon);
  java->KeyAttri()->SetForeground(clNavy);
  java->KeyAttri()->SetStyle(0);
  java->NumberAttri()->SetForeground(clGreen);
  java->SpaceAttri()->SetForeground(clNone);
  java->StringAttri()->SetForeground(clGreen);
  java->AnnotationAttri()->SetForeground(clTeal);
  return java;
}

TSynCustomHighlighter* THighlighters::BuildSynCPP() {
  TSynCppSyn* cpp = InsertComponent(std::make_unique<TSynCppSyn>(this));
  // The other C++ extensions follow the classic four, so the dialog filter's description
  // and its first patterns stay as they were.
  cpp->SetDefaultFilter(
      "C/C++ (*.c,*.cpp,*.h,*.hpp)|*.c;*.cpp;*.h;*.hpp;*.cc;*.cxx;*.c++;*.hh;*.hxx;*.ipp;*.inl");
  const TColor azure = RGB(0, 128, 255);
  cpp->AsmAttri()->SetForeground(azure);
  cpp->CommentAttri()->SetForeground(clFuchsia);
  cpp->CommentAttri()->SetStyle(0);
  cpp->DirecAttri()->SetForeground(azure);
  cpp->IdentifierAttri()->SetForeground(clRed);
  cpp->KeyAttri()->SetForeground(RGB(0, 96, 0));
  cpp->KeyAttri()->SetStyle(0);
  // All the literals share one colour, so a change to it belongs in `azure`, which also colours
  // the directives and assembler code.
  for (TSynHighlighterAttributes* style : {cpp->NumberAttri(), cpp->FloatAttri(), cpp->HexAttri(),
                                           cpp->OctalAttri(), cpp->StringAttri(), cpp->CharAttri()})
    style->SetForeground(azure);
  cpp->SpaceAttri()->SetForeground(clNone);
  return cpp;
}

TSynCustomHighlighter* THighlighters::BuildSynXML() {
  TSynXMLSyn* xml = InsertComponent(std::make_unique<TSynXMLSyn>(this));
  xml->SetDefaultFilter("XML (*.xml,*.xsd,*.xsl,*.xslt,*.dtd)|*.xml;*.xsd;*.xsl;*.xslt;*.dtd");
  for (TSynHighlighterAttributes* style :
       {xml->ElementAttri(), xml->AttributeValueAttri(), xml->NamespaceAttributeValueAttri(),
        xml->CDATAAttri(), xml->EntityRefAttri(), xml->DocTypeAttri()})
    style->SetStyle(0);
  xml->TextAttri()->SetForeground(clNone);
  xml->TextAttri()->SetStyle(0);
  xml->CommentAttri()->SetBackground(clNone);
  xml->CommentAttri()->SetStyle(0);
  xml->SetWantBracesParsed(false);
  return xml;
}

TSynCustomHighlighter* THighlighters::BuildSynVBScript() {
  auto* vbs = InsertComponent(std::make_unique<TSynVBScriptSyn>(this));
  vbs->SetDefaultFilter("VBScript (*.vbs)|*.vbs");
  vbs->CommentAttri()->SetForeground(clOlive);
  vbs->CommentAttri()->SetStyle(0);
  vbs->IdentifierAttri()->SetForeground(clNavy);
  vbs->KeyAttri()->SetForeground(clMaroon);
  vbs->KeyAttri()->SetStyle(0);
  vbs->SymbolAttri()->SetForeground(clGreen);
  return vbs;
}

TSynCustomHighlighter* THighlighters::BuildSynSQL() {
  auto* sql = InsertComponent(std::make_unique<TSynSQLSyn>(this));
  sql->SetDefaultFilter("SQL (*.sql)|*.sql");
  sql->CommentAttri()->SetForeground(clPurple);
  sql->CommentAttri()->SetStyle(0);
  sql->DataTypeAttri()->SetForeground(clTeal);
  sql->DataTypeAttri()->SetStyle(0);
  sql->DefaultPackageAttri()->SetForeground(clGray);
  sql->DefaultPackageAttri()->SetStyle(0);
  sql->ExceptionAttri()->SetForeground(clRed);
  sql->ExceptionAttri()->SetStyle(0);
  sql->FunctionAttri()->SetForeground(clBlue);
  sql->FunctionAttri()->SetStyle(0);
  sql->IdentifierAttri()->SetForeground(clGreen);
  sql->KeyAttri()->SetForeground(clNavy);
  sql->KeyAttri()->SetStyle(0);
  sql->PLSQLAttri()->SetForeground(clOlive);
  sql->PLSQLAttri()->SetStyle(0);
  sql->SQLPlusAttri()->SetForeground(clOlive);
  sql->SQLPlusAttri()->SetStyle(0);
  sql->SymbolAttri()->SetForeground(clPurple);
  sql->VariableAttri()->SetForeground(clMaroon);
  // The menu starts with THighlighters::kDefaultSQLDialect checked, so the dialect set here has to
  // be the same one; otherwise the check and the colours would disagree until a dialect is chosen.
  sql->SetSQLDialect(TSQLDialect::sqlSybase);
  return sql;
}

TSynCustomHighlighter* THighlighters::BuildSynShell() {
  auto* sh = InsertComponent(std::make_unique<TSynShellSyn>(this));
  // Dot files work through the same patterns: the last dot of ".bashrc" is its first character, so
  // ExtensionOf returns the whole name and "*.bashrc" matches it.
  sh->SetDefaultFilter(
      "Shell (*.sh, *.bash, *.zsh, *.ksh, .bashrc, .profile)|*.sh;*.bash;*.zsh;*.ksh;*.bashrc;"
      "*.profile");
  return sh;
}

TSynCustomHighlighter* THighlighters::BuildSynPython() {
  auto* py = InsertComponent(std::make_unique<TSynPythonSyn>(this));
  py->SetDefaultFilter("Python (*.py, *.pyw, *.pyi)|*.py;*.pyw;*.pyi");
  return py;
}

TSynCustomHighlighter* THighlighters::BuildSynTypeScript() {
  auto* ts = InsertComponent(std::make_unique<TSynTypeScriptSyn>(this));
  ts->SetDefaultFilter("TypeScript (*.ts, *.mts, *.cts, *.tsx)|*.ts;*.mts;*.cts;*.tsx");
  return ts;
}

TSynCustomHighlighter* THighlighters::BuildSynJSON() {
  auto* json = InsertComponent(std::make_unique<TSynJSONSyn>(this));
  json->SetDefaultFilter(
      "JSON (*.json, *.jsonc, *.json5, *.webmanifest, *.har)|*.json;*.jsonc;*.json5;"
      "*.webmanifest;*.har");
  return json;
}

TSynCustomHighlighter* THighlighters::BuildSynYAML() {
  auto* yaml = InsertComponent(std::make_unique<TSynYAMLSyn>(this));
  yaml->SetDefaultFilter("YAML (*.yaml, *.yml)|*.yaml;*.yml");
  return yaml;
}

// Markdown's own scanner serves only inside MultiMarkdown, which adds the fenced blocks.
TSynCustomHighlighter* THighlighters::BuildSynMarkdown() {
  auto* md = InsertComponent(std::make_unique<TSynMarkdownSyn>(this));
  md->SetDefaultFilter("n");
  return md;
}

// A fence whose info string names a language we highlight hands the block to that
// language; its closing fence is a line of three or more backticks. Other fences stay with
// the Markdown scanner, which shows their lines as code. The opening expression starts with
// its literal backticks (the line's start is asserted behind them), so the regex adapter
// turns away every line without "``" before the engine is asked.
void THighlighters::BuildMultiMarkdown() {
  MultiMarkdown->SetDefaultFilter("Markdown (*.md, *.markdown)|*.md;*.markdown");
  MultiMarkdown->SetDefaultHighlighter(SynMarkdown);
  MultiMarkdown->SetDefaultLanguageName("Markdown");
  // The words go into a regular expression as they stand, which is why the pluses of "c++" are
  // escaped. HTML and PHP fences use the multi highlighters, so a script inside an HTML fence gets
  // its own colours too.
  const struct {
    const char* name;
    const char* words;
    TSynCustomHighlighter* highlighter;
  } kFences[] = {
      {"JavaScript", "js|javascript|mjs|cjs|jsx", SynJavaScript},
      {"TypeScript", "ts|typescript|tsx|mts|cts", SynTypeScript},
      {"Python", "py|python|python3|pyi", SynPython},
      {"Shell", "sh|bash|shell|zsh|ksh|dash|console|shellsession", SynShell},
      {"JSON", "json|jsonc|json5", SynJSON},
      {"YAML", "yaml|yml", SynYAML},
      {"CSS", "css", SynCSS},
      {"HTML", "html|htm|xhtml", MultiHTML},
      {"XML", "xml|xsd|xsl|xslt|svg", SynXML},
      {"PHP", "php", MultiPHP},
      {"Perl", "perl|pl", SynPerl},
      {"Java", "java", SynJava},
      {"C/C++", "c|cpp|c\\+\\+|h|hpp|cc|cxx", SynCPP},
      {"SQL", "sql", SynSQL},
      {"VBScript", "vbs|vbscript", SynVBScript},
  };
  for (const auto& fence : kFences) {
    if (!fence.highlighter) continue;
    // "```js" and "````  {.python}" both open a block: extra backticks, blanks, a brace and a dot
    // may come before the word. The lookahead after the word makes it a whole one, so "```json" is
    // not taken as "js" and "```c++" is not taken as "c". The final ".*" makes the rest of the
    // line part of the marker.
    const std::string start =
        std::string("```(?<=^```)`*[ \\t]*\\{?\\.?(?:") + fence.words + ")(?![\\w+-]).*";
    TgmScheme* scheme = MultiMarkdown->Schemes()->Add();
    scheme->SetSchemeName(fence.name);
    scheme->SetCaseSensitive(false);
    scheme->SetStartExpr(start);
    // The closing line may be indented by up to three spaces and end in blanks. With any other
    // text on it, the block goes on.
    scheme->SetEndExpr("^ {0,3}```+[ \\t]*$");
    scheme->SetHighlighter(fence.highlighter);
    scheme->MarkerAttri()->SetForeground(clGray);
    scheme->MarkerAttri()->SetBackground(clNone);
    scheme->MarkerAttri()->SetStyle(0);
  }
}

// Gives nullptr both when SynSQL is null and when it is of another class; SQLDialectName and
// SetSQLDialect check for that.
TSynSQLSyn* THighlighters::SQL() const {
  return dynamic_cast<TSynSQLSyn*>(SynSQL);
}

namespace {

// These names are what the menu shows and the settings keep, so renaming one makes a stored choice
// unknown. SQLDialectNames reads kSQLDialectCount rows from here, so that count and the table have
// to grow together.
constexpr std::pair<std::string_view, TSQLDialect> kDialects[] = {
    {"sqlStandard", TSQLDialect::sqlStandard}, {"sqlInterbase6", TSQLDialect::sqlInterbase6},
    {"sqlMSSQL7", TSQLDialect::sqlMSSQL7},     {"sqlMySQL", TSQLDialect::sqlMySQL},
    {"sqlOracle", TSQLDialect::sqlOracle},     {"sqlSybase", TSQLDialect::sqlSybase},
    {"sqlIngres", TSQLDialect::sqlIngres},     {"sqlMSSQL2K", TSQLDialect::sqlMSSQL2K},
    {"sqlPostgreSQL", TSQLDialect::sqlPostgreSQL}, {"sqlSQLite", TSQLDialect::sqlSQLite}};

}  // namespace

const std::array<std::string_view, THighlighters::kSQLDialectCount>&
THighlighters::SQLDialectNames() {
  // Filled once, at the first call. The views point at the string literals in kDialects, so they
  // stay valid for the whole run.
  static const std::array<std::string_view, kSQLDialectCount> names = [] {
    std::array<std::string_view, kSQLDialectCount> n{};
    for (size_t i = 0; i < n.size(); ++i) n[i] = kDialects[i].first;
    return n;
  }();
  return names;
}

std::string THighlighters::SQLDialectName() const {
  // Without an SQL highlighter the answer is an empty string. That equals none of the dialect
  // names, so a menu click still goes on to SetSQLDialect and meets its exception there.
  const TSynSQLSyn* sql = SQL();
  if (!sql) return {};
  for (const auto& [name, value] : kDialects)
    if (value == sql->SQLDialect()) return std::string(name);
  return {};
}

// Passes the choice to the multi highlighters as well as the plain ones, so the schemes tied to
// one syntax switch together with the scanners inside them. Open editors are not touched; the
// caller has to rescan them.
void THighlighters::SetSyntax(TSynSyntax syntax) {
  m_syntax = syntax;
  for (const TInstance& inst : m_instances)
    if (inst.highlighter) inst.highlighter->SetSyntax(syntax);
}

// The name must match exactly, including case. A known name without an SQL highlighter and an
// unknown name both throw std::invalid_argument, and in either case no dialect has been changed.
void THighlighters::SetSQLDialect(std::string_view dialect) {
  for (const auto& [name, value] : kDialects) {
    if (name != dialect) continue;
    TSynSQLSyn* sql = SQL();
    if (!sql) throw std::invalid_argument("highlighter not available: SynSQL");
    sql->SetSQLDialect(value);
    return;
  }
  // Lists the accepted names for the message: the first has nothing before it, the last has " or
  // ", the others a comma, which ends the list with "sqlPostgreSQL or sqlSQLite".
  std::string expected;
  for (size_t i = 0; i < std::size(kDialects); ++i)
    expected += (i == 0 ? "" : i + 1 == std::size(kDialects) ? " or " : ", ") +
                std::string(kDialects[i].first);
  throw std::invalid_argument("unknown SQL dialect: " + std::string(dialect) + " (expected " +
                              expected + ")");
}

// ---- lookup and choice ----

bool THighlighters::IsInstanceName(std::string_view name) {
  // Asks the name table, not the instances, so a name counts even if its highlighter is null; Find
  // returns nullptr in that case, just as it does for an unknown name.
  for (std::string_view n : kNames)
    if (n == name) return true;
  return false;
}

TSynCustomHighlighter* THighlighters::Find(std::string_view name) const {
  for (const TInstance& inst : m_instances)
    if (inst.name == name) return inst.highlighter;
  return nullptr;
}

// Returns the last extension with its dot, in lower case: "src/Main.CPP" gives ".cpp" and
// "a.tar.gz" gives ".gz". Only the file name is searched, so "conf.d/README" gives an empty string
// and not ".d/readme".
std::string THighlighters::ExtensionOf(std::string_view path) {
  size_t nameStart = path.find_last_of('/');
#ifdef _WIN32
  // Whichever separator stands last begins the name. The colon covers a drive without a slash: in
  // "C:notes.txt" the name is "notes.txt".
  const size_t backslash = path.find_last_of("\\:");
  if (backslash != std::string_view::npos &&
      (nameStart == std::string_view::npos || backslash > nameStart))
    nameStart = backslash;
#endif
  std::string_view name = nameStart == std::string_view::npos ? path : path.substr(nameStart + 1);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return {};
  std::string ext(name.substr(dot));
  // Only the letters A to Z are changed, by the fixed distance of 32. The result does not depend
  // on the locale, and the bytes of other characters stay as they are.
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return ext;
}

namespace {

// Whether the extension is one of the filter's patterns, "*" and extension.
bool HasPattern(std::string_view filter, std::string_view ext) {
  // Only the patterns behind the first bar are compared, each as a whole. In "*.vbs" the extension
  // ".vbs" fits, being one character shorter than the pattern, while ".vb" does not.
  const size_t bar = filter.find('|');
  if (bar == std::string_view::npos) return false;
  std::string_view patterns = filter.substr(bar + 1);
  while (!patterns.empty()) {
    const size_t semi = patterns.find(';');
    std::string_view pattern = patterns.substr(0, semi);
    if (pattern.size() == ext.size() + 1 && pattern[0] == '*' && pattern.substr(1) == ext)
      return true;
    // Needed to end the loop: after the last pattern `semi` is npos, npos + 1 wraps to 0, and
    // remove_prefix(0) would leave the same pattern to be read forever.
    if (semi == std::string_view::npos) break;
    patterns.remove_prefix(semi + 1);
  }
  return false;
}

// Patterns added after a classic filter's own ones are chosen by an exact match only: the rule
// of a part of the pattern list keeps to the patterns it always had, so that ".i" or ".m" go
// where they went before "*.ipp" or "*.mjs" joined.
constexpr std::string_view kAddedPatterns[] = {";*.cc;*.cxx;*.c++;*.hh;*.hxx;*.ipp;*.inl",
                                               ";*.mjs;*.cjs"};

// Cuts a tail only if the filter ends in exactly that text, and returns any other filter whole. A
// pattern added to the C++ or JavaScript filter therefore has to be added to kAddedPatterns too.
std::string_view WithoutAddedPatterns(std::string_view filter) {
  for (std::string_view added : kAddedPatterns)
    if (filter.ends_with(added)) return filter.substr(0, filter.size() - added.size());
  return filter;
}

}  // namespace

// Tries three rules in turn: a path without an extension is judged by its first line, then an
// exact pattern is looked for among all instances, then the extension as a part of a classic
// filter. When none fits, `current` is returned, so an unknown file keeps the highlighter it had.
TSynCustomHighlighter* THighlighters::ForPath(std::string_view path, TSynCustomHighlighter* current,
                                              std::string_view firstLine) const {
  const std::string ext = ExtensionOf(path);
  if (ext.empty()) {
    TSynCustomHighlighter* byShebang = ForShebang(firstLine);
    return byShebang ? byShebang : current;
  }
  TSynCustomHighlighter* exact = nullptr;
  // The loop does not stop at the first hit, so if two filters named the same pattern, the later
  // one in the table would win.
  for (const TInstance& inst : m_instances)
    if (inst.highlighter && HasPattern(inst.highlighter->DefaultFilter(), ext))
      exact = inst.highlighter;
  if (exact) return exact;
  TSynCustomHighlighter* chosen = current;
  // Looks for the extension anywhere in the filter, its description included: ".ph" is no pattern,
  // but it is found in "*.php" and so chooses MultiPHP. Here too the last match wins.
  for (int i = 0; i < kClassicCount; ++i) {
    const TInstance& inst = m_instances[static_cast<size_t>(i)];
    if (inst.highlighter &&
        WithoutAddedPatterns(inst.highlighter->DefaultFilter()).find(ext) != std::string::npos)
      chosen = inst.highlighter;
  }
  return chosen;
}

// "#!/bin/sh", "#! /usr/bin/env -S bash -e", "#!/usr/bin/python3.12": the interpreter is the
// last path part of the first word, or the first word after env and its options, with any
// version digits after its name dropped.
TSynCustomHighlighter* THighlighters::ForShebang(std::string_view firstLine) const {
  // The length is tested first, so the two index reads stay inside the line even when it is empty.
  if (firstLine.size() < 3 || firstLine[0] != '#' || firstLine[1] != '!') return nullptr;
  std::string_view rest = firstLine.substr(2);
  // Each call takes one word off the front of `rest`, and gives an empty view when none is left.
  // "\r" ends a word too, so the name in a line with a Windows ending does not carry it along.
  auto nextWord = [&rest]() {
    const size_t begin = rest.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return std::string_view();
    rest.remove_prefix(begin);
    // When no blank follows, find_first_of gives npos, and min turns that into the end of the
    // text.
    const size_t end = std::min(rest.find_first_of(" \t\r"), rest.size());
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
  };
  auto baseName = [](std::string_view word) {
    const size_t slash = word.find_last_of('/');
    return slash == std::string_view::npos ? word : word.substr(slash + 1);
  };
  std::string_view program = baseName(nextWord());
  if (program == "env") {
    // For "#! /usr/bin/env -S bash -e" this reads "-S", passes over it and stops at "bash". A bare
    // "env" yields an empty word, which ends the loop and later matches no name.
    do {
      program = nextWord();
    } while (!program.empty() && program[0] == '-');
    // "env NAME=value prog" sets a variable first.
    while (program.find('=') != std::string_view::npos) program = nextWord();
    // The path is cut off only now because a variable's value may hold slashes: "P=/opt/x" cut
    // earlier would become "x", lose its "=" and pass for the program.
    program = baseName(program);
  }
  // In "python3.12" the first digit is at 6, which leaves "python". For "bash" the search gives
  // npos, and substr then keeps the whole word.
  const size_t versionAt = program.find_first_of("0123456789.");
  const std::string_view name = program.substr(0, versionAt);
  for (std::string_view shell : {"sh", "bash", "zsh", "dash", "ksh", "mksh", "ash"})
    if (name == shell) return SynShell;
  if (name == "python" || name == "pypy") return SynPython;
  return nullptr;
}

namespace {

struct TFilterLists {
  std::string extensions;
  std::string filters;
};

// Gathers the patterns of all types for one combined entry, and the separate entries for the list,
// both in table order. SynPHP's "n" is skipped, so the PHP entry from MultiPHP comes first.
TFilterLists BuildFilterLists(
    const std::array<THighlighters::TInstance, THighlighters::kCount>& all) {
  TFilterLists lists;
  for (const auto& inst : all) {
    if (!inst.highlighter) continue;
    const std::string& filter = inst.highlighter->DefaultFilter();
    if (filter.size() <= 1) continue;
    const size_t bar = filter.find('|');
    // Each group of patterns ends in ";", so the next can follow directly, and the finished list
    // ends in one as well.
    lists.extensions += (bar == std::string::npos ? std::string() : filter.substr(bar + 1)) + ";";
    lists.filters += "|" + filter;
  }
  // Each entry was added with a bar before it; the first bar goes, so that the list begins with a
  // description.
  if (!lists.filters.empty()) lists.filters.erase(0, 1);
  // The text patterns join the separate entries only, so "Supported Types" does not include
  // "*.txt".
  lists.filters += "|Text (*.txt, *.ini, *.conf, *.diz, *.nfo)|*.txt;*.ini;*.conf;*.diz;*.nfo";
  return lists;
}

}  // namespace

// Descriptions and patterns alternate between the bars. A default filter with a second bar in it
// would shift all the entries after it.
std::string THighlighters::OpenFilter() const {
  const TFilterLists lists = BuildFilterLists(m_instances);
  return "Supported Types|" + lists.extensions + "|" + lists.filters + "|All Files (*.*)|*.*";
}

// One entry stands before the languages here, as in OpenFilter, so a language has the same
// position in both lists.
std::string THighlighters::SaveFilter() const {
  return "All Files (*.*)|*.*|" + BuildFilterLists(m_instances).filters;
}
