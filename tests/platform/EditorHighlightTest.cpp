// How the editor model drives a highlighter: attaching re-scans, an edit re-scans only as far
// as start states change (counted in BeginLine calls of the counting highlighter), lazily
// scanned lines still get the right start state, and a destroyed highlighter is dropped.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

#include "platform/editor/EditorModel.h"
#include "tests/support/TestHighlighters.h"

namespace {

// Gives the reference to compare with: a new cache and a new highlighter over the same buffer know
// nothing of earlier edits, so the states come from the text as it stands. Using its own TTestSyn
// leaves the beginLines count of the tested one alone.
std::vector<TLineState> FullScanStates(const TEditorModel& m) {
  TTestSyn fresh{7};
  TLineStateCache cache(m.Buffer());
  cache.SetHighlighter(&fresh);
  std::vector<TLineState> states;
  for (int k = 0; k < cache.Count(); ++k) states.push_back(cache.StartState(k));
  return states;
}

std::vector<TLineState> ModelStates(TEditorModel& m) {
  std::vector<TLineState> states;
  for (int k = 0; k < m.ViewLineCount(); ++k) states.push_back(m.LineStartState(TLineIndex(k)));
  return states;
}

TEST(EditorHighlight, AnEditRescansOnlyAsFarAsStartStatesChange) {
  struct Case {
    const char* name;
    int line, column;  // 1-based caret
    std::function<void(TEditorModel&)> edit;
    int expectedBeginLines;
  };
  const Case cases[] = {
      {"a word typed", 4, 3, [](TEditorModel& m) { m.TypeText("x"); }, 1},
      {"a string opened", 4, 3, [](TEditorModel& m) { m.TypeText("\""); }, 7},
      {"a line split", 4, 5, [](TEditorModel& m) { m.NewLine(); }, 2},
      {"two lines joined", 5, 1, [](TEditorModel& m) { m.DeleteLeft(); }, 1},
      {"the last line typed in", 10, 1, [](TEditorModel& m) { m.TypeText("x"); }, 0},
      {"a string opened and undone", 4, 3, [](TEditorModel& m) { m.TypeText("\""), m.Undo(); }, 14},
      {"replace all over every line", 1, 1,
       [](TEditorModel& m) { m.SearchReplace("word", "wor", soReplace | soReplaceAll); }, 10},
  };
  for (const Case& c : cases) {
    TEditorModel m;
    // With a limited budget the counts below could be cut short.
    m.SetScanBudget(TLineStateCache::kUnbounded);
    m.SetText("word\nword\nword\nword\nword\nword\nword\nword\nword\nword");
    TTestSyn syn{7};
    m.SetHighlighter(&syn);
    EXPECT_EQ(syn.beginLines, 10) << c.name << ": attaching scans every line";
    m.SetCaretXY(c.column, c.line);
    // Drops the 10 from attaching, so that only the edit is counted.
    syn.beginLines = 0;
    c.edit(m);
    // Checked before ModelStates runs, because asking for start states can itself scan lines.
    EXPECT_EQ(syn.beginLines, c.expectedBeginLines) << c.name;
    EXPECT_EQ(ModelStates(m), FullScanStates(m)) << c.name;
  }
}

TEST(EditorHighlight, LinesScannedLaterGetTheSameStartStates) {
  // The fixed seed makes a failure come back at the same step.
  std::mt19937 rng(777);
  TEditorModel m(16);
  m.SetScanBudget(3);
  std::string text;
  for (int k = 0; k < 60; ++k) text += (k % 9 == 4 ? "a \"b\n" : "word\n");
  m.SetText(text);
  TTestSyn syn{7};
  m.SetHighlighter(&syn);
  EXPECT_LE(syn.beginLines, 3) << "attaching scans no more than the budget";
  const char* typed[] = {"x", "\"", "#", " ", "q\"r"};
  for (int step = 0; step < 400; ++step) {
    const int lines = m.ViewLineCount();
    m.SetCaretXY(1 + static_cast<int>(rng() % 6),
                 1 + static_cast<int>(rng() % static_cast<unsigned>(lines)));
    switch (rng() % 4) {
      case 0:
        m.NewLine();
        break;
      case 1:
        m.DeleteLeft();
        break;
      default:
        m.TypeText(typed[rng() % 5]);
    }
    // Scanning goes on in small bits between edits, so an edit can fall on scanned and on
    // unscanned lines.
    if (step % 5 == 0) m.ContinueScan(2);
    if (step % 11 == 0) {
      ASSERT_EQ(ModelStates(m), FullScanStates(m)) << "step " << step;
    }
  }
  // ContinueScan returns true once nothing is left to scan.
  while (!m.ContinueScan(5)) {
  }
  EXPECT_EQ(ModelStates(m), FullScanStates(m));
}

TEST(EditorHighlight, ListensToItsHighlighterAndDropsItWhenItDies) {
  TEditorModel m;
  m.SetText("a \"b");
  int changes = 0;
  m.SetOnHighlighterChange([&] { ++changes; });
  auto syn = std::make_unique<TTestSyn>(7);
  m.SetHighlighter(syn.get());
  EXPECT_EQ(changes, 1);
  syn->StyleAt(0)->SetForeground(clRed);
  EXPECT_EQ(changes, 2) << "a style change reaches the view";

  auto other = std::make_unique<TTestSyn>(7);
  m.SetHighlighter(other.get());
  // The third change came from attaching the second highlighter; this one must add nothing.
  syn->StyleAt(0)->SetForeground(clBlue);
  EXPECT_EQ(changes, 3) << "the detached highlighter is not heard any more";

  // Destroyed while still attached: the model must let go of it and report one more change.
  other.reset();
  EXPECT_EQ(m.Highlighter(), nullptr);
  EXPECT_EQ(changes, 4);
  // Had the pointer been kept, typing would reach into the destroyed object. Without a highlighter
  // the start state is 0.
  m.TypeText("x");
  EXPECT_EQ(m.LineStartState(TLineIndex(0)), 0u);
}

}  // namespace
