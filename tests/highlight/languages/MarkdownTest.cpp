// The Markdown highlighter: block structure at a line's start, inline spans, fences and
// HTML blocks over lines, the fenced languages of the configured instance, the styles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/SynHighlighterMulti.h"
#include "highlight/languages/SynHighlighterMarkdown.h"
#include "tests/support/TokenCases.h"

namespace {

using K = TSynMarkdownSyn;
using S = TSynMarkdownSyn::TState;

// Checks the Markdown highlighter line by line, then the multi-language highlighter that passes
// fenced code on to other languages. This helper packs a mode, a fence's mark and its length into
// the line state that a case expects. Cases compare packed states, so an open fence must keep its
// mark and length as well as its mode. A line that ends outside a fence, HTML block or comment has
// the state 0.
TLineState St(K::TMode mode, bool tildes = false, int length = 0) {
  S s;
  s.mode = mode;
  s.tildes = tildes;
  // The field has eight bits, so a length above 255 would wrap.
  s.fenceLength = static_cast<std::uint8_t>(length);
  return S::Pack(s);
}

TEST(Markdown, Lines) {
  // A state reaches from line to line within a case. The fence "~~~~ js" records tildes and length
  // 4: "~~~" is too short to close it, three backticks are the wrong mark, an empty line changes
  // nothing, and five tildes close it. Likewise "# not a heading" is Html because the DIV line
  // opened a block, which the blank line ends, while a "span" tag opens none. Marks that open
  // nothing still split the text, so "x_y_z" comes as five Text tokens.
  const std::vector<TCase> cases = {
      {"empty line", 0, {{"", {}, 0}}},
      {"headings take one to six marks and a blank",
       0,
       {{"###### six", {{"###### six", K::Heading}}, 0},
        {"####### seven", {{"####### seven", K::Text}}, 0},
        {"#tag", {{"#tag", K::Text}}, 0},
        {"#", {{"#", K::Heading}}, 0}}},
      {"quote and list markers nest before a heading",
       0,
       {{"> - # h",
         {{"> ", K::Quote}, {"-", K::ListMarker}, {" ", K::Text}, {"# h", K::Heading}},
         0},
        {"12) x", {{"12)", K::ListMarker}, {" ", K::Text}, {"x", K::Text}}, 0},
        {"1234567890. x", {{"1234567890. x", K::Text}}, 0}}},
      {"breaks: three or more of one mark, blanks between",
       0,
       {{"* * *", {{"* * *", K::Rule}}, 0},
        {"--", {{"--", K::Text}}, 0},
        {"___", {{"___", K::Rule}}, 0}}},
      {"emphasis needs text beside its marks; _ inside words is a letter",
       0,
       {{"a * b * *c* __d__ x_y_z",
         {{"a ", K::Text},
          {"*", K::Text},
          {" b ", K::Text},
          {"*", K::Text},
          {" ", K::Text},
          {"*c*", K::Emphasis},
          {" ", K::Text},
          {"__d__", K::Strong},
          {" x", K::Text},
          {"_", K::Text},
          {"y", K::Text},
          {"_", K::Text},
          {"z", K::Text}},
         0}}},
      {"code spans close at a run of the same length only",
       0,
       {{"``a`b`` `c", {{"``a`b``", K::Code}, {" ", K::Text}, {"`", K::Text}, {"c", K::Text}}, 0}}},
      {"links, images, references and autolinks",
       0,
       {{"[a](b (c)) ![i][r] <http://x> <a@b.c> [no]",
         {{"[a]", K::Link},
          {"(b (c))", K::Url},
          {" ", K::Text},
          {"![i]", K::Link},
          {"[r]", K::Link},
          {" ", K::Text},
          {"<http://x>", K::Url},
          {" ", K::Text},
          {"<a@b.c>", K::Url},
          {" ", K::Text},
          {"[", K::Text},
          {"no", K::Text},
          {"]", K::Text}},
         0}}},
      {"a fence closes at its own mark, at least as long",
       0,
       {{"~~~~ js", {{"~~~~ js", K::Fence}}, St(K::FencedCode, true, 4)},
        {"~~~", {{"~~~", K::Code}}, St(K::FencedCode, true, 4)},
        {"```", {{"```", K::Code}}, St(K::FencedCode, true, 4)},
        {"", {}, St(K::FencedCode, true, 4)},
        {"   ~~~~~  ", {{"   ~~~~~  ", K::Fence}}, 0}}},
      {"a backtick fence's info string holds no backtick",
       0,
       {{"``` a`b", {{"```", K::Text}, {" a", K::Text}, {"`", K::Text}, {"b", K::Text}}, 0}}},
      {"an HTML block runs to a blank line; a comment to its end",
       0,
       {{"<DIV class=x>", {{"<DIV class=x>", K::Html}}, St(K::HtmlBlock)},
        {"# not a heading", {{"# not a heading", K::Html}}, St(K::HtmlBlock)},
        {"  ", {{"  ", K::Text}}, 0},
        {"<span>x", {{"<span>", K::Html}, {"x", K::Text}}, 0},
        {"a <!-- b", {{"a ", K::Text}, {"<!-- b", K::Comment}}, St(K::HtmlComment)},
        {"c --> d", {{"c -->", K::Comment}, {" d", K::Text}}, 0}}},
      {"escapes only before punctuation",
       0,
       {{"\\* \\a", {{"\\*", K::Escape}, {" ", K::Text}, {"\\a", K::Text}}, 0}}},
  };
  TSynMarkdownSyn h;
  RunCases(h, cases);
}

TEST(Markdown, LineStateRoundTrip) {
  for (TLineState v : {St(K::Normal), St(K::FencedCode, true, 15), St(K::HtmlComment)})
    EXPECT_EQ(S::Pack(S::Unpack(v)), v);
  // A length of 0 does not survive packing: it reads back as 3, the shortest run that makes a
  // fence.
  EXPECT_EQ(S::Unpack(St(K::FencedCode, false, 0)).fenceLength, 3);
}

// The program's Markdown instance hands the fences of the languages it highlights to them.
TEST(Markdown, FencedLanguages) {
  THighlighters all;
  ASSERT_NE(all.MultiMarkdown, nullptr);
  EXPECT_EQ(all.MultiMarkdown->DefaultHighlighter(), all.SynMarkdown);
  EXPECT_EQ(all.SynMarkdown->DefaultFilter(), "n");
  // The info strings vary in form: a blank before the word, mixed case, short names such as "yml",
  // and a class in braces. HTML and PHP go to highlighters that are themselves multi-language
  // ones.
  const std::pair<const char*, TSynCustomHighlighter*> fences[] = {
      {"```js", all.SynJavaScript},  {"```TypeScript", all.SynTypeScript},
      {"``` python", all.SynPython}, {"```bash", all.SynShell},
      {"```json5", all.SynJSON},     {"```yml", all.SynYAML},
      {"```c++", all.SynCPP},        {"```{.html}", all.MultiHTML},
      {"```sql", all.SynSQL},        {"```css", all.SynCSS},
      {"```java", all.SynJava},      {"```php", all.MultiPHP},
  };
  TSynMultiSyn* md = all.MultiMarkdown;
  for (const auto& [open, highlighter] : fences) {
    md->ResetLineState();
    md->BeginLine(open, 0);
    // The scheme is read only after the opening line has been scanned to its end, since that line
    // is what selects it.
    md->ScanToLineEnd();
    // -1 means that no scheme is active, so this must stop the test before the value is used as an
    // index.
    ASSERT_GE(md->CurrentScheme(), 0) << open;
    EXPECT_EQ(md->Schemes()->Items(md->CurrentScheme())->Highlighter(), highlighter) << open;
    // The closing fence must hand control back to Markdown, also when the inner highlighter is a
    // multi-language one.
    md->BeginLine("```", 1);
    md->ScanToLineEnd();
    EXPECT_EQ(md->CurrentScheme(), -1) << open;
  }
  // A language we lack, or a word that only starts like one, stays with Markdown.
  for (const char* open : {"```rust", "```javascriptx", "```", "~~~js"}) {
    // This loop scans no closing line, so without the reset the fence left open by one entry would
    // turn the next entry's opening line into code.
    md->ResetLineState();
    // "~~~js" names a language that the backtick fences above do hand over, yet a tilde fence
    // stays with Markdown.
    md->BeginLine(open, 0);
    md->ScanToLineEnd();
    EXPECT_EQ(md->CurrentScheme(), -1) << open;
  }
}

TEST(Markdown, StylesAndInstance) {
  TSynMarkdownSyn h;
  // The positions are those of the Java test's call: plain text stands in for both identifiers and
  // white space, headings for keywords, code for strings and list markers for symbols.
  ExpectRoles(h, {h.CommentAttri(), h.TextAttri(), h.HeadingAttri(), h.CodeAttri(), h.TextAttri(),
                  h.ListMarkerAttri()});
  EXPECT_EQ(h.StyleCount(), 15);
  // The class is named by a string, so the compiler would not notice if the class were renamed.
  EXPECT_TRUE(IsPlaceable("TSynMarkdownSyn"));
}

}  // namespace
