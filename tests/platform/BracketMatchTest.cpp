// The partner of the bracket or tag at the caret, with the program's own highlighters: rows
// give the text with "|" at the caret and "@" where the partner starts (no "@": none).
#include "platform/editor/BracketMatch.h"

#include <gtest/gtest.h>

#include <string>

#include "app/Highlighters.h"
#include "platform/editor/EditorModel.h"
#include "tests/platform/EditorMarks.h"

namespace {

// The pointers are not copied, so a text built at run time has to outlive the check made with it.
struct TCase {
  const char* name;
  const char* highlighter;  // instance name, or "" for none
  const char* input;
};

// Loads the text without "@" and gives where "@" stood, or none.
std::optional<TTextCoord> Load(TEditorModel& model, std::string_view input) {
  std::string text;
  std::optional<TTextCoord> partner;
  // Line and byte count from 0 in the text without its marks, so neither "@" nor "|" moves the
  // byte on. The "|" stays in the text, as marks::Set needs it to place the caret. For "@(a(b)|)"
  // the partner is at 0:0; a "@" that opens the fourth line gives 3:0. A row can therefore not use
  // either character as part of its own text.
  int line = 0;
  int byte = 0;
  for (const char c : input) {
    if (c == '@') {
      partner = TTextCoord{TLineIndex(line), TByteOffset(byte)};
      continue;
    }
    text += c;
    if (c == '\n') {
      ++line;
      byte = 0;
    } else if (c != '|') {
      ++byte;
    }
  }
  marks::Set(model, text);
  return partner;
}

// Turns a position into text so that a place and "none" can be compared directly, and a failure
// prints both as line:byte.
std::string Show(const std::optional<TTextCoord>& at) {
  if (!at) return "none";
  return std::to_string(at->line.Value()) + ":" + std::to_string(at->byte.Value());
}

// Each row gets its own model, and an empty highlighter name leaves that model without one. Only
// the start of the partner is compared, not its length or the bracket found at the caret. Rows
// that name no window use the default one.
void Check(const THighlighters& highlighters, const TCase& c, const TMatchWindow& window = {}) {
  TEditorModel model;
  const std::optional<TTextCoord> expected = Load(model, c.input);
  if (*c.highlighter) model.SetHighlighter(highlighters.Find(c.highlighter));
  const std::optional<TMatchPair> pair = TBracketMatch::Find(model, model.Caret().at, window);
  EXPECT_EQ(Show(pair ? std::optional(pair->match.from) : std::nullopt), Show(expected)) << c.name;
}

TEST(BracketMatch, Brackets) {
  const THighlighters highlighters;
  // In "|(a(b)[c]@)" the opener at byte 0 passes over the pair at 2 and 4, and "[" and "]" do not
  // count for it, so the partner is at 8. Since other kinds are left out, "( [ ) ]" still finds
  // its ")" at 4, while "(]" finds nothing.
  const TCase cases[] = {
      {"an opener at the caret, forward over nesting", "SynJavaScript", "|(a(b)[c]@)"},
      {"a closer at the caret, backward", "SynJavaScript", "@(a(b)|)"},
      {"a closer just before the caret", "SynJavaScript", "f@(x)| + 1"},
      {"the bracket at the caret goes first", "SynJavaScript", "f(x)|(y@)"},
      {"across lines", "SynJavaScript", "|{\n  f(x);\n  if (a) { b(); }\n@}"},
      {"backward across lines", "SynJavaScript", "@{\n  f(x);\n|}"},
      {"a bracket in a string is skipped", "SynJavaScript", "f|(\")\", @)"},
      {"a bracket in a comment is skipped", "SynJavaScript", "|(a /* ) */ @)"},
      {"a line comment's bracket is skipped", "SynJavaScript", "|(a, // )\n  b@)"},
      {"in a string, the same string's partner", "SynJavaScript", "x = \"|(a@)\" + (b)"},
      {"a string's bracket never pairs with code", "SynJavaScript", "x = \"|(\" + a)"},
      {"a comment's bracket never pairs with code", "SynCPP", "/* |( */ a)"},
      {"a comment's partner in the same comment", "SynCPP", "// @(|)"},
      {"only the same kind counts", "SynJavaScript", "|( [ @) ]"},
      {"a mismatch has no partner", "SynJavaScript", "|(]"},
      {"an unclosed bracket has no partner", "SynJavaScript", "|((a)"},
      {"no bracket at the caret", "SynJavaScript", "a|b (c)"},
      {"without a highlighter every bracket is code", "", "|(\"@)\")"},
      {"an attribute value's bracket pairs inside it", "MultiHTML", "<a title=\"@(x|)\">(y)</a>"},
      // Its bracket pairs with none of the text's, so the tag it stands in shows its partner.
      {"and never with the text's", "MultiHTML", "(<a title=\"x|)\">y</@a>"},
      {"brackets in a page's script", "MultiHTML",
       "<script language=\"javascript\">\nif |(a@) { b(); }\n</script>"},
  };
  for (const TCase& c : cases) Check(highlighters, c);
}

TEST(BracketMatch, Tags) {
  const THighlighters highlighters;
  // The "@" stands before the partner's name, after its "<" or "</". Only tags of the same name
  // are counted: in the row of nested lists the inner ul raises the depth to 2, the first end tag
  // takes it back to 1 and the second is the partner, although one li is never closed.
  const TCase cases[] = {
      {"a start tag's name to its end tag", "MultiHTML", "<|div class=\"a>b\"><p>x</p></@div>"},
      {"from inside the attributes", "MultiHTML", "<div id=|\"x\">t</@div>"},
      {"just after its >", "MultiHTML", "<p>|x</@p>"},
      {"an end tag back over nesting", "MultiHTML", "<@div><div></div></|div>"},
      {"nested tags of one name", "MultiHTML", "<|ul><li><ul><li>x</ul></li></@ul>"},
      {"attributes over two lines", "MultiHTML", "<|a\n   href=\"x\">t</@a>"},
      {"HTML names ignore case", "MultiHTML", "<|DIV>x</@div>"},
      {"a tag in a comment is skipped", "MultiHTML", "<|p><!-- </p> --></@p>"},
      {"a script's < is not a tag", "MultiHTML",
       "<|b><script language=\"javascript\">if (a</b) x();</script></@b>"},
      {"a void element has no end tag", "MultiHTML", "<|img src=\"x\"><p></p>"},
      {"nor a br", "MultiHTML", "<|br></br>"},
      {"a self-closing tag has none", "MultiHTML", "<|span/></span>"},
      {"a self-closing tag inside is not counted", "MultiHTML", "<|x><x/></@x>"},
      {"an unclosed tag has no partner", "MultiHTML", "<|div><p></p>"},
      {"a PHP page's tags", "MultiPHP", "<|td><?php echo '</td>'; ?></@td>"},
      {"XML, with a namespace", "SynXML", "<|a:b x='1'><a:b/></@a:b>"},
      {"XML names keep their case", "SynXML", "<|A></a></@A>"},
      {"XML end tag back", "SynXML", "<@item>\n  <item/>\n</|item>"},
      {"no tags in a language without them", "SynJavaScript", "<|div></div>"},
  };
  for (const TCase& c : cases) Check(highlighters, c);
}

TEST(BracketMatch, GivesUpBeyondTheWindow) {
  const THighlighters highlighters;
  std::string far = "|(\n";
  for (int i = 0; i < 100; ++i) far += "  x = 1;\n";
  const std::string found = far + "@)";
  // The same text without "@", so that the row expects no partner although the closing bracket is
  // there. The tag and the long line have such a twin as well.
  const std::string open = far + ")";
  // The end tag lies a little more than 3000 bytes on, so 4000 bytes reach it and 2000 do not. It
  // is only two lines down, which keeps the limit of 10 lines out of play.
  const std::string tagFar = "<|div>\n" + std::string(3000, 'x') + "\n</@div>";
  const std::string tagFarOpen = "<|div>\n" + std::string(3000, 'x') + "\n</div>";
  Check(highlighters, {"within the window", "SynJavaScript", found.c_str()}, {1 << 20, 200});
  Check(highlighters, {"past the window's lines", "SynJavaScript", open.c_str()}, {1 << 20, 50});
  Check(highlighters, {"past the window's bytes", "SynJavaScript", open.c_str()}, {300, 1000});
  Check(highlighters, {"a tag within the window", "MultiHTML", tagFar.c_str()}, {4000, 10});
  Check(highlighters, {"a tag past the window", "MultiHTML", tagFarOpen.c_str()}, {2000, 10});
  // A caret's line longer than the window is not looked at.
  const std::string longLine = "|(" + std::string(5000, ' ') + "@)";
  // The bracket and its partner share one line of 5002 bytes, so here the caret's own line is over
  // the limit of 1000.
  const std::string tooLong = "|(" + std::string(5000, ' ') + ")";
  Check(highlighters, {"a long line within", "SynJavaScript", longLine.c_str()}, {10000, 10});
  Check(highlighters, {"a line longer than the window", "SynJavaScript", tooLong.c_str()},
        {1000, 10});
}

TEST(BracketMatch, JumpingTwiceComesBack) {
  const THighlighters highlighters;
  // The caret stands before an opener, after a closer, inside a start tag's name and at the start
  // of an end tag's name, so jumps begin from both ends of a pair.
  const char* inputs[] = {"x |(a(b)) y", "x (a(b))| y", "<d|iv><p></p></div>", "<div></|div>"};
  for (const char* input : inputs) {
    TEditorModel model;
    marks::Set(model, input);
    model.SetHighlighter(highlighters.Find("MultiHTML"));
    const TTextCoord start = model.Caret().at;
    const auto first = TBracketMatch::Find(model, start);
    // Has to be an ASSERT, as the next line dereferences the result; the same goes for the second
    // search.
    ASSERT_TRUE(first) << input;
    // The starting position goes in as well as the pair, since the way back depends on it: in "x
    // (a(b))| y" the caret is at byte 8, just after the closer at 7, and the second jump has to
    // end at 8 again. From "<d|iv>" it ends at byte 1, where the name starts, and not at 2.
    const TTextCoord there = TBracketMatch::JumpTarget(*first, start);
    const auto second = TBracketMatch::Find(model, there);
    ASSERT_TRUE(second) << input;
    const TTextCoord back = TBracketMatch::JumpTarget(*second, there);
    // A tag comes back to the start of its name.
    EXPECT_EQ(Show(back), Show(first->tag ? first->at.from : start)) << input;
  }
}

}  // namespace
