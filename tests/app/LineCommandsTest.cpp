// The whole-line commands as one table in the editor tests' notation ("|" the caret, "^" the
// selection's anchor), each command one undo step that Undo takes back whole; and the comment
// style of each language, and of the block a page's line starts in.
#include "app/LineCommands.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/Highlighters.h"
#include "highlight/SynHighlighterMulti.h"
#include "platform/editor/EditorModel.h"
#include "tests/platform/EditorMarks.h"

namespace {

// One style with just a line mark and one with just a start and end pair, so the table drives
// ToggleComment through both ways of commenting.
const TCommentStyle kSlashes{"//", "", ""};
const TCommentStyle kBlock{"", "/*", "*/"};

// One command run on one marked text. The caret and anchor marks stand in both strings, so a row
// checks where the caret and the selection end up as well as the text.
struct TRow {
  const char* name;
  const char* input;
  std::function<void(TEditorModel&)> command;
  const char* expected;
};

TEST(LineCommands, Table) {
  // These wrappers give every command the single signature that TRow::command takes and bind the
  // extra arguments: the direction for MoveLines, the style for ToggleComment.
  const auto duplicate = [](TEditorModel& m) { DuplicateLines(m); };
  const auto remove = [](TEditorModel& m) { DeleteLines(m); };
  const auto up = [](TEditorModel& m) { MoveLines(m, -1); };
  const auto down = [](TEditorModel& m) { MoveLines(m, +1); };
  const auto slashes = [](TEditorModel& m) { ToggleComment(m, kSlashes); };
  const auto block = [](TEditorModel& m) { ToggleComment(m, kBlock); };
  const auto trim = [](TEditorModel& m) { TrimTrailingWhitespace(m); };
  const TRow rows[] = {
      {"duplicate the caret's line", "a\nb|c\nd", duplicate, "a\nbc\nb|c\nd"},
      {"duplicate selected lines", "^a\nb|\nc", duplicate, "a\nb\n^a\nb|\nc"},
      {"duplicate, last line reached at its start only", "^a\n|b", duplicate, "a\n^a\n|b"},
      {"duplicate the last line", "a\n|b", duplicate, "a\nb\n|b"},
      {"delete the caret's line", "a\nb|c\nd", remove, "a\nd|"},
      {"delete selected lines, the caret's column kept", "a\n^b\nc|\nde", remove, "a\nd|e"},
      {"delete the last line", "a\nb|", remove, "a|"},
      {"delete the only line", "a|b", remove, "|"},
      {"move up", "a\nb|\nc", up, "b|\na\nc"},
      {"move a block up", "a\n^b\nc|\nd", up, "^b\nc|\na\nd"},
      {"nothing above the first", "|a\nb", up, "|a\nb"},
      {"move down", "a|\nb\nc", down, "b\na|\nc"},
      {"nothing below the last", "a\n|b", down, "a\n|b"},
      {"comment at the least indentation", "^  a\n    b\n\n  c|", slashes,
       "^  // a\n  //   b\n\n  // c|"},
      {"uncomment when every line is", "^// a\n  //b|", slashes, "^a\n  b|"},
      {"a mix is commented", "^// a\nb|", slashes, "^// // a\n// b|"},
      {"comment the caret's line, caret kept", "  x|y", slashes, "  // x|y"},
      {"uncomment the caret's line, caret kept", "  // x|y", slashes, "  x|y"},
      {"only blank lines: nothing", "^\n  |", slashes, "^\n  |"},
      {"block comment", "^  a\n  b|", block, "^  /* a\n  b */|"},
      {"block uncomment", "^  /* a\n  b */|", block, "^  a\n  b|"},
      {"trim every line, caret kept", "a  \nb\t |\nc", trim, "a\nb|\nc"},
      {"nothing to trim", "a\nb|", trim, "a\nb|"},
  };
  for (const TRow& row : rows) {
    TEditorModel m;
    marks::Set(m, row.input);
    // Forget whatever setting the text may have recorded, so that CanUndo below answers for the
    // command alone.
    m.ClearUndo();
    row.command(m);
    EXPECT_EQ(marks::Marked(m), row.expected) << row.name;
    // Whether an undo step is due follows from the row itself. "move up" turns a, b, c into b, a,
    // c and needs one; "nothing above the first" has the same text on both sides, and a command
    // that changes nothing must not leave an empty step.
    const bool changed = marks::Strip(row.input) != marks::Strip(row.expected);
    EXPECT_EQ(m.CanUndo(), changed) << row.name;
    if (!changed) continue;
    m.Undo();
    // The marks are stripped from both sides, so Undo has to restore the text, while the place it
    // gives the caret is left open.
    EXPECT_EQ(marks::Strip(marks::Marked(m)), marks::Strip(row.input)) << row.name << ": undo";
    EXPECT_FALSE(m.CanUndo()) << row.name << ": one step";
  }
}

TEST(LineCommands, ReadOnlyTextsStayAsTheyAre) {
  TEditorModel m;
  // The commands have something to do here if the text were writable: blanks to trim after "a",
  // and a line above the caret's to move past.
  marks::Set(m, "a  \nb|");
  m.SetReadOnly(true);
  // The unary plus turns each lambda into a plain function pointer. Without it the list would hold
  // five different closure types, and its element type could not be deduced.
  for (auto command : {+[](TEditorModel& m) { DuplicateLines(m); }, +[](TEditorModel& m) { DeleteLines(m); },
                       +[](TEditorModel& m) { MoveLines(m, -1); },
                       +[](TEditorModel& m) { TrimTrailingWhitespace(m); },
                       +[](TEditorModel& m) { ToggleComment(m, kSlashes); }})
    command(m);
  EXPECT_EQ(marks::Marked(m), "a  \nb|");
}

TEST(LineCommands, CommentStyles) {
  THighlighters h;
  struct Case {
    TSynCustomHighlighter* highlighter;
    const char* line;
    const char* blockStart;
  };
  // The last case passes no highlighter at all: CommentStyleOf has to accept null and give neither
  // mark.
  const Case cases[] = {
      {h.SynCPP, "//", ""},       {h.SynJava, "//", ""},     {h.SynJavaScript, "//", ""},
      {h.SynPHP, "//", ""},       {h.SynPerl, "#", ""},      {h.SynSQL, "--", ""},
      {h.SynVBScript, "'", ""},   {h.SynCSS, "", "/*"},      {h.SynHTML, "", "<!--"},
      {h.SynXML, "", "<!--"},     {h.MultiHTML, "", "<!--"}, {nullptr, "", ""},
  };
  for (const Case& c : cases) {
    const TCommentStyle style = CommentStyleOf(c.highlighter);
    EXPECT_EQ(style.line, c.line) << (c.highlighter ? c.highlighter->LanguageName() : "none");
    EXPECT_EQ(style.blockStart, c.blockStart);
  }
  // In a page, the block a line starts in decides.
  TEditorModel m;
  marks::Set(m, "|<p>\n<script language=\"javascript\">\n  var a;\n</script>\n<?php\n  echo 1;\n?>");
  m.SetHighlighter(h.MultiPHP);
  EXPECT_EQ(CommentStyleAtLine(m, 0).blockStart, "<!--");
  EXPECT_EQ(CommentStyleAtLine(m, 2).line, "//");
  EXPECT_EQ(CommentStyleAtLine(m, 5).line, "//");
  m.SetHighlighter(h.MultiASP);
  marks::Set(m, "|<p>\n<%\n  x = 1\n%>");
  EXPECT_EQ(CommentStyleAtLine(m, 2).line, "'");
  m.SetHighlighter(nullptr);
}

}  // namespace
