// The typing aids in the editor tests' notation ("|" the caret, "^" the selection's anchor).
// Keys are written as a string: "\t" Tab, "\n" Enter, "\b" Backspace, anything else typed.
// With every option off the keys must do exactly what the model's own commands do.
#include "platform/editor/TypingAids.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "app/Highlighters.h"
#include "platform/editor/EditorModel.h"
#include "platform/editor/Indentation.h"
#include "platform/editor/OpenTag.h"
#include "tests/platform/EditorMarks.h"

namespace {

// Keys go to the aids one byte at a time, in order, so each sees the caret and the closers left by
// the one before. A character of several bytes would be torn apart here; the random test therefore
// hands its "\xC3\xA9" whole to Type instead of using this helper.
void Press(TTypingAids& aids, std::string_view keys) {
  for (char key : keys) {
    if (key == '\t')
      aids.Tab();
    else if (key == '\n')
      aids.NewLine();
    else if (key == '\b')
      aids.Backspace();
    else
      aids.Type(std::string(1, key));
  }
}

// The same reading of a key string as in Press, but onto the model's own commands. The two must
// stay in step: a key given a meaning in one alone would make the all-options-off test compare
// different input.
void PressPlain(TEditorModel& model, std::string_view keys) {
  for (char key : keys) {
    if (key == '\t')
      model.TypeText("\t");
    else if (key == '\n')
      model.NewLine();
    else if (key == '\b')
      model.DeleteLeft();
    else
      model.TypeText(std::string(1, key));
  }
}

// The options are filled by position: Tab and Backspace in spaces, then smart indent, then closing
// of brackets, quotes and tags. Reordering the struct's three flags would still compile and
// quietly switch the wrong aid on in every table below.
constexpr TTypingOptions kOff{};
constexpr TTypingOptions kSpaces{true, false, false};
constexpr TTypingOptions kSmart{false, true, false};
constexpr TTypingOptions kSmartSpaces{true, true, false};
constexpr TTypingOptions kClose{false, false, true};
constexpr TTypingOptions kAll{true, true, true};

struct TRow {
  const char* name;
  const char* instance;  // highlighter, or "" for none
  TTypingOptions options;
  const char* input;
  const char* keys;
  const char* expected;
  // Last and defaulted, so that a row leaves it out unless its stops differ from every fourth
  // cell.
  int tabWidth = 4;
};

// Each row gets a new model and new aids, so closers remembered in one row can't leak into the
// next. The steps are fixed: tab width and highlighter first, then the text with its caret, then
// the undo history emptied, then the keys.
void RunRows(std::initializer_list<TRow> rows) {
  // Declared outside the loop, so it outlives every model that is handed one of its highlighters.
  THighlighters all;
  for (const TRow& row : rows) {
    TEditorModel m;
    m.SetTabWidth(row.tabWidth);
    if (*row.instance) {
      TSynCustomHighlighter* h = all.Find(row.instance);
      // A fatal assertion leaves this helper, not just the row: with an unknown highlighter name
      // the rows after it don't run.
      ASSERT_NE(h, nullptr) << row.instance;
      m.SetHighlighter(h);
    }
    marks::Set(m, row.input);
    // Putting the input in place may not count as a step, or the undo check below would measure
    // the set-up together with the key.
    m.ClearUndo();
    TTypingAids aids(m);
    aids.SetOptions(row.options);
    Press(aids, row.keys);
    EXPECT_EQ(marks::Marked(m), row.expected) << row.name;
    // A single key is one undo step, which gives the text back as it was.
    if (std::string_view(row.keys).size() != 1 || !m.CanUndo()) continue;
    // Marks are stripped from both sides, so only the text has to come back; where undo leaves the
    // caret is not checked. The second expectation catches an aid that records its work in pieces,
    // such as "(" and its ")" as two steps. Rows with several keys, like "</", skip both.
    m.Undo();
    EXPECT_EQ(marks::Strip(marks::Marked(m)), marks::Strip(row.input)) << row.name << ": undo";
    EXPECT_FALSE(m.CanUndo()) << row.name << ": one step";
  }
}

// Runs 4 highlighters, 12 inputs, 10 key strings and both insert modes, 960 pairs of models in
// all. One model of a pair gets the keys through the aids, the other directly; text, caret and
// selection must agree after the keys and after each undo.
TEST(TypingAids, WithEveryOptionOffTheKeysAreTheModelsOwn) {
  THighlighters all;
  // Places where an aid would act if it were on: leading blanks, an opener or colon before the
  // caret, a closer or quote after it, a selection, an open tag. A new aid needs its own trigger
  // added here to be covered.
  const char* inputs[] = {"|",     "  x|",     "\tif (a) {|", "a ^b c|", "    |x", "(|)",
                          "say |", "  \"a|\"", "^a\nb|\nc",   "x:|",     "<p>|",   "a|b"};
  const char* keys[] = {"\t", "\n", "\b", "(", "'", "\"", "{\n", "</", "ab)\b\b", "\t\b\n"};
  for (const char* instance : {"", "SynCPP", "SynPython", "MultiHTML"})
    for (const char* input : inputs)
      for (const char* key : keys)
        for (bool overwrite : {false, true}) {
          TEditorModel plain;
          TEditorModel aided;
          // Both models are prepared by the same statements, so a difference found later can only
          // come from how the keys were handled.
          for (TEditorModel* m : {&plain, &aided}) {
            if (*instance) m->SetHighlighter(all.Find(instance));
            marks::Set(*m, input);
            m->ClearUndo();
            m->SetInsertMode(!overwrite);
          }
          TTypingAids aids(aided);
          aids.SetOptions(kOff);
          PressPlain(plain, key);
          Press(aids, key);
          ASSERT_EQ(marks::Marked(aided), marks::Marked(plain))
              << instance << " " << input << " keys " << key;
          int steps = 0;
          // The two histories are walked back together. The inner assertion fails if the aids
          // recorded more steps than the plain model, the one after the loop if they recorded
          // fewer, so grouping of typed keys has to match as well as the text.
          while (aided.CanUndo()) {
            ASSERT_TRUE(plain.CanUndo()) << input << " keys " << key;
            aided.Undo();
            plain.Undo();
            ASSERT_EQ(marks::Marked(aided), marks::Marked(plain)) << input << " undo " << steps;
            ++steps;
          }
          EXPECT_FALSE(plain.CanUndo()) << input << " keys " << key;
        }
}

// Stops are counted in cells from the line's start. With width 4, Tab after "ab" adds two spaces
// to reach cell 4, but at cell 4 it adds four. Backspace goes the other way: "\t" and five spaces
// end at cell 9, so one space goes to reach 8; "\t" and two spaces end at 6, so both go, and the
// tab itself is left alone.
TEST(TypingAids, Indentation) {
  // For Enter, the character just before the caret decides, together with the language at that
  // place: a colon counts in Python and YAML but not in C++, and an opener in a comment or string
  // adds nothing. A closer right after the caret moves to a third line at the old indent, as "f()
  // {|}" shows.
  RunRows({
      {"tab inserts a tab with spaces off", "", kOff, "a|", "\t", "a\t|"},
      {"tab: spaces to the next stop", "", kSpaces, "ab|", "\t", "ab  |"},
      {"tab at a stop: a whole level", "", kSpaces, "abcd|", "\t", "abcd    |"},
      {"tab after a tab", "", kSpaces, "\t|x", "\t", "\t    |x"},
      {"tab width 2", "", kSpaces, "a|", "\t", "a |", 2},
      {"tab width 8", "", kSpaces, "abc|", "\t", "abc     |", 8},
      {"tab over a selection starts from its left end", "", kSpaces, "a^bc|d", "\t", "a   |d"},
      {"backspace in leading spaces: back to the stop", "", kSpaces, "      |x", "\b", "    |x"},
      {"backspace at a stop: a whole level", "", kSpaces, "        |x", "\b", "    |x"},
      {"backspace after a tab and spaces: back to the stop", "", kSpaces, "\t  |x", "\b", "\t|x"},
      {"backspace past a stop after a tab: one space", "", kSpaces, "\t     |x", "\b", "\t    |x"},
      {"backspace stops at a tab before the spaces", "", kSpaces, "\t |", "\b", "\t|"},
      {"backspace after text: one space", "", kSpaces, "a   |", "\b", "a  |"},
      {"backspace with spaces off: one space", "", kOff, "        |x", "\b", "       |x"},
      {"two backspaces, two levels", "", kSpaces, "        |", "\b\b", "|"},
      {"enter keeps the indent", "", kSmart, "\tx|", "\n", "\tx\n\t|"},
      {"enter after { adds a tab", "SynCPP", kSmart, "\tif (a) {|", "\n", "\tif (a) {\n\t\t|"},
      {"enter after { with spaces: to the next stop", "SynCPP", kSmartSpaces, "  f() {|", "\n",
       "  f() {\n    |"},
      {"enter between braces: the closer on a line of its own", "SynJavaScript", kSmartSpaces,
       "f() {|}", "\n", "f() {\n    |\n}"},
      {"enter after ( in Java", "SynJava", kSmart, "call(|", "\n", "call(\n\t|"},
      {"enter after [ in JSON", "SynJSON", kSmartSpaces, "\"a\": [|", "\n", "\"a\": [\n    |"},
      {"enter after { in CSS", "SynCSS", kSmart, "p {|", "\n", "p {\n\t|"},
      {"enter after : in Python", "SynPython", kSmartSpaces, "    if a:|", "\n",
       "    if a:\n        |"},
      {"enter after : in YAML is in spaces even with tabs", "SynYAML", kSmart, "key:|", "\n",
       "key:\n    |"},
      {"enter after : in C++ adds nothing", "SynCPP", kSmart, "case 1:|", "\n", "case 1:\n|"},
      {"enter after { in a comment adds nothing", "SynCPP", kSmart, "// {|", "\n", "// {\n|"},
      {"enter after : in a Python comment adds nothing", "SynPython", kSmart, "x = 1  # a:|", "\n",
       "x = 1  # a:\n|"},
      {"enter after { in a string adds nothing", "SynJavaScript", kSmart, "s = \"{|", "\n",
       "s = \"{\n|"},
      {"enter after { in VBScript adds nothing", "SynVBScript", kSmart, "x {|", "\n", "x {\n|"},
      {"enter after { in a page's PHP block", "MultiPHP", kSmart, "<?php if ($a) {|", "\n",
       "<?php if ($a) {\n\t|"},
      {"enter after { in HTML text adds nothing", "MultiHTML", kSmart, "<p>{|", "\n", "<p>{\n|"},
      {"smart indent off: the indent only", "SynCPP", kSpaces, "  f() {|", "\n", "  f() {\n  |"},
      {"the opener before the caret counts, not the line's end", "SynCPP", kSmart, "f(|) {", "\n",
       "f(\n\t|\n) {"},
  });
}

// Smart indent adds to the model's auto indent rather than replacing it. With that off, the new
// line starts at the first column: neither the two blanks are kept nor a level added for the
// brace.
TEST(TypingAids, SmartIndentNeedsAutoIndent) {
  THighlighters all;
  TEditorModel m;
  m.SetHighlighter(all.Find("SynCPP"));
  // Zero clears all the model's editor options, auto indent among them.
  m.SetOptions(0);
  marks::Set(m, "  f() {|");
  TTypingAids aids(m);
  aids.SetOptions(kSmart);
  aids.NewLine();
  EXPECT_EQ(marks::Marked(m), "  f() {\n|");
}

// A closer is stepped over or removed with its opener only if the aids typed it. So "(a)" after
// "f" gives "f(a)", while typing ")" in a ready-made "f(|)" inserts a second one, and Backspace
// there takes the "(" alone.
TEST(TypingAids, AutoClose) {
  // For tags it is the slash that acts: "<" goes in as typed, then "/" looks back for the nearest
  // open tag and adds its name and ">". In "<div><p>x</p>" the p is already closed, so "div" is
  // completed; with nothing open, or outside markup, just the slash remains.
  RunRows({
      {"( gets its closer", "SynCPP", kClose, "f|", "(", "f(|)"},
      {"[ and { too", "SynCPP", kClose, "|", "[{", "[{|}]"},
      {"typing the closer steps over it", "SynCPP", kClose, "f|", "(a)", "f(a)|"},
      {"nested closers step over in turn", "SynJavaScript", kClose, "|", "([x])", "([x])|"},
      {"a closer not typed for the user is not stepped over", "SynCPP", kClose, "f(|)", ")",
       "f()|)"},
      {"before a word: no closer", "SynCPP", kClose, "|abc", "(", "(|abc"},
      {"before a blank or ; : a closer", "SynCPP", kClose, "f|;", "(", "f(|);"},
      {"double quotes", "SynJavaScript", kClose, "x = |", "\"", "x = \"|\""},
      {"quote typed and stepped over", "SynJavaScript", kClose, "x = |", "\"ab\"", "x = \"ab\"|"},
      {"apostrophe after a letter stays one", "SynPython", kClose, "# don|", "'", "# don'|"},
      {"apostrophe after a letter outside comments too", "", kClose, "don|", "'", "don'|"},
      {"quote inside a string stays one", "SynJavaScript", kClose, "x = \"a |", "'", "x = \"a '|"},
      {"quote inside a comment stays one", "SynCPP", kClose, "// a |", "\"", "// a \"|"},
      {"quote after a closed string pairs", "SynJavaScript", kClose, "f(\"a\", |)", "'",
       "f(\"a\", '|')"},
      {"quote after a closed comment pairs", "SynCPP", kClose, "/* a */ |", "'", "/* a */ '|'"},
      {"backspace after an opener removes its closer", "SynCPP", kClose, "f|", "(\b", "f|"},
      {"backspace after a quote removes its closer", "SynPython", kClose, "x = |", "'\b", "x = |"},
      {"backspace leaves a closer it did not type", "SynCPP", kClose, "f(|)", "\b", "f|)"},
      {"the closer is forgotten after the caret leaves the line", "SynCPP", kClose, "a\n|", "(",
       "a\n(|)"},
      {"a selection is wrapped", "SynCPP", kClose, "x ^ab| y", "(", "x (^ab|) y"},
      {"a selection is wrapped in quotes", "SynJavaScript", kClose, "^ab|", "'", "'^ab|'"},
      {"closing tag completed", "MultiHTML", kClose, "<div><p class=\"a\">x|", "</",
       "<div><p class=\"a\">x</p>|"},
      {"closed tags are skipped", "MultiHTML", kClose, "<div><p>x</p>|", "</",
       "<div><p>x</p></div>|"},
      {"void and self-closing tags do not open", "MultiHTML", kClose, "<ul><br><img/>|", "</",
       "<ul><br><img/></ul>|"},
      {"tags over several lines", "MultiHTML", kClose, "<table>\n  <tr>\n  </tr>\n|", "</",
       "<table>\n  <tr>\n  </tr>\n</table>|"},
      {"XML keeps the name's case", "SynXML", kClose, "<Root><Item a='1'>|", "</",
       "<Root><Item a='1'></Item>|"},
      {"nothing open: just the slash", "MultiHTML", kClose, "<p></p>|", "</", "<p></p></|"},
      {"not in C++", "SynCPP", kClose, "a <|", "/", "a </|"},
      {"not in a page's PHP block", "MultiPHP", kClose, "<div><?php $a <|", "/",
       "<div><?php $a </|"},
      {"off: no closer", "SynCPP", kOff, "f|", "(", "f(|"},
  });
}

// The remembered closer has to move with what is typed before it. After "f(" the caret is at cell
// 2, Tab adds two spaces to reach 4, and ")" must still find the closer two places further on. In
// the second row Enter must put the automatic "}" on its own line at the old indent of two.
TEST(TypingAids, AutoClosedPairsAndSpacesTogether) {
  RunRows({
      {"tab inside a pair moves the closer along", "SynCPP", kAll, "f|", "(\t)", "f(  )|"},
      {"enter inside braces typed with their closer", "SynCPP", kAll, "  if (a) |", "{\n",
       "  if (a) {\n    |\n  }"},
  });
}

// Random keys with every aid on, the caret put anywhere now and then, in each mode: nothing
// reads past a line, and undoing every step gives the text back byte for byte.
TEST(TypingAids, RandomKeysUndoToTheStart) {
  THighlighters all;
  // A mixture on purpose: tags, a PHP block, quotes, an opener in a string and after "//", a tab
  // and two-byte letters, so that each highlighter meets text it takes for code, string, comment
  // or something broken.
  const std::string start =
      "<ul>\n  <li>a 'b' \"c\"</li>\n<?php if ($x) { echo \"y\"; } ?>\n\tdef f(a):\n"
      "  s = '{';  // (\n\xC3\xA9t\xC3\xA9 }\n";
  const char* keys[] = {"(", ")", "[", "]", "{", "}", "\"", "'", "<", "/", "x", " ", "\xC3\xA9"};
  for (const char* instance : {"MultiPHP", "SynPython", "SynXML", ""})
    for (TSelectionMode mode :
         {TSelectionMode::smNormal, TSelectionMode::smLine, TSelectionMode::smColumn}) {
      SCOPED_TRACE(instance);
      // The fixed seed is set anew for each highlighter and selection mode, so a failing
      // combination can be replayed alone. Numbers are drawn with a plain remainder rather than a
      // library distribution, which keeps the sequence the same with every standard library.
      std::mt19937 rng(7);
      TEditorModel m;
      if (*instance) m.SetHighlighter(all.Find(instance));
      const TEncoding utf8;
      m.LoadFromBytes(start, &utf8);
      m.SetSelectionMode(mode);
      TTypingAids aids(m);
      aids.SetOptions(kAll);
      for (int step = 0; step < 600; ++step) {
        // Of 20 values, 12 always type a character; 7 undoes one step, or types when there is
        // nothing to undo. Backspace has two values, the other actions one each.
        const unsigned r = rng() % 20;
        if (r == 0) {
          // Columns and lines count from 1. The column may lie beyond the end of a short line,
          // which is part of the test.
          m.SetCaretXY(1 + int(rng() % 30), 1 + int(rng() % unsigned(m.ViewLineCount())));
        } else if (r == 1) {
          m.MoveCaret(TCaretMove::cmCharRight, rng() % 2 == 0);
        } else if (r == 2) {
          aids.Tab();
        } else if (r == 3) {
          aids.NewLine();
        } else if (r <= 5) {
          aids.Backspace();
        } else if (r == 6) {
          m.SetInsertMode(!m.InsertMode());
        } else if (r == 7 && m.CanUndo()) {
          m.Undo();
        } else {
          aids.Type(keys[rng() % std::size(keys)]);
        }
      }
      while (m.CanUndo()) m.Undo();
      // Comparing saved bytes rather than the text also covers line ends and the encoding, which
      // is why the text was loaded from bytes as UTF-8.
      EXPECT_EQ(m.SaveToBytes(), start);
    }
}

// One key for each kind of aid, on a line where all of them would act: after "{", with leading
// blanks. The caret must stay put too, since the marked text is compared.
TEST(TypingAids, ReadOnlyTextsStayAsTheyAre) {
  THighlighters all;
  for (const char* keys : {"\t", "\n", "\b", "(", "'"}) {
    TEditorModel m;
    m.SetHighlighter(all.Find("SynCPP"));
    marks::Set(m, "  f() {|");
    // Set only once the text and caret are in place.
    m.SetReadOnly(true);
    TTypingAids aids(m);
    aids.SetOptions(kAll);
    Press(aids, keys);
    EXPECT_EQ(marks::Marked(m), "  f() {|") << keys;
  }
}

// Each line moves to the next or previous stop, not by a fixed amount: six blanks become eight or
// four at width 4. A leading tab stays and counts up to its stop, a line without indent is left
// alone by unindenting, and "\r\n" is kept.
TEST(Indentation, IndentAndUnindentInSpaces) {
  const struct {
    const char* text;
    int tabWidth;
    const char* indented;
    const char* unindented;
  } rows[] = {
      {"a\r\n  b\r\n\tc", 4, "    a\r\n    b\r\n\t    c", "a\r\nb\r\nc"},
      {"      x\r\n", 4, "        x\r\n", "    x\r\n"},
      {"\t  x", 4, "\t    x", "\tx"},
      {"   x\r\ny", 2, "    x\r\n  y", "  x\r\ny"},
      {"", 4, "", ""},
  };
  for (const auto& row : rows) {
    const TShiftedText in = IndentTextWithSpaces(row.text, row.tabWidth);
    EXPECT_EQ(in.text, row.indented) << row.text;
    // The delta is the change of the whole text in bytes, negative when unindenting. Both lengths
    // are made signed first; subtracted as unsigned sizes, a shorter result would wrap round to a
    // huge number.
    EXPECT_EQ(in.delta, std::int64_t(in.text.size()) - std::int64_t(std::strlen(row.text)));
    const TShiftedText out = UnindentTextWithSpaces(row.text, row.tabWidth);
    EXPECT_EQ(out.text, row.unindented) << row.text;
    EXPECT_EQ(out.delta, std::int64_t(out.text.size()) - std::int64_t(std::strlen(row.text)));
  }
}

// The text is what stands before the caret; the answer is the innermost tag still open there,
// spelled as in the text, or "" for none. Closing an outer tag drops those left open within it:
// "</ul>" also ends both "<li>". A closer without an opener is passed over.
TEST(OpenTag, NearestOpenTag) {
  const struct {
    const char* text;
    // In HTML, names match in any case and tags such as br never open. Otherwise the text is read
    // as XML: "<B>" is not closed by "</b>", and "<br>" stays open until it is closed.
    bool html;
    const char* open;
  } rows[] = {
      {"<div>", true, "div"},
      {"<div><span>a</span>", true, "div"},
      {"<div a=\"x>y\" b='<p>'>", true, "div"},
      {"<div><!-- <p> -->", true, "div"},
      {"<div><!-- <p>", true, ""},
      {"<div><br><hr/><IMG src=x>", true, "div"},
      {"<frameset><frame src=a.html><FRAME src=b.html>", true, "frameset"},
      {"<DIV></div>", true, ""},
      {"<ul><li>a<li>b</ul>", true, ""},
      {"</td></tr><p>", true, "p"},
      {"<script>if (a<b) x();", true, "script"},
      {"<script>a<b</script><em>", true, "em"},
      {"<?xml version=\"1.0\"?><a><![CDATA[<b>]]>", false, "a"},
      {"<a><B></b>", false, "B"},
      {"<a><br>", false, "br"},
      {"<a><b/>", false, "a"},
      {"<!DOCTYPE html><html>", true, "html"},
      {"<p class=\"x", true, ""},
      {"a < b", true, ""},
  };
  // An end inside an unfinished comment or tag gives "" even with a tag open before it, as
  // "<div><!-- <p>" shows: nothing typed there can be a closing tag.
  for (const auto& row : rows) EXPECT_EQ(NearestOpenTag(row.text, row.html), row.open) << row.text;
}

}  // namespace
