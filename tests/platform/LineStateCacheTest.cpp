// How far the line-state cache re-scans after an edit, counted in highlighter calls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/editor/LineStateCache.h"
#include "tests/support/TestHighlighters.h"

namespace {

class TLines : public TLineSource {
 public:
  std::vector<std::string> lines;
  int LineCount() const override { return static_cast<int>(lines.size()); }
  const char* LineText(int k) const override { return lines[static_cast<size_t>(k)].c_str(); }
};

struct TFixture {
  TLines text;
  TTestSyn syn{7};
  TLineStateCache cache{text};
  explicit TFixture(int n) {
    text.lines.assign(static_cast<size_t>(n), "word");
    cache.SetHighlighter(&syn);
    syn.beginLines = 0;
  }
  std::vector<TLineState> States() const {
    std::vector<TLineState> s;
    for (int k = 0; k < cache.Count(); ++k) s.push_back(cache.StartState(k));
    return s;
  }
  // What a full re-scan from scratch gives.
  std::vector<TLineState> Expected() {
    TTestSyn fresh{7};
    TLineStateCache full(text);
    full.SetHighlighter(&fresh);
    std::vector<TLineState> s;
    for (int k = 0; k < full.Count(); ++k) s.push_back(full.StartState(k));
    return s;
  }
};

TEST(LineStateCache, FullRescanGivesEveryLineItsStartState) {
  TFixture f(0);
  f.text.lines = {"a \"b", "c", "d\" e", ""};
  f.cache.FullRescan();
  EXPECT_EQ(f.States(), (std::vector<TLineState>{7, 1, 1, 7}));
  EXPECT_EQ(f.syn.beginLines, 4);
}

TEST(LineStateCache, EditsRescanOnlyAsFarAsStatesChange) {
  struct Case {
    const char* name;
    int edit;  // line changed
    const char* newText;
    int expectedBeginLines;
  };
  const Case cases[] = {
      {"end state unchanged", 3, "other words", 1},
      {"opens a string to the end", 3, "\"open", 7},
      {"last line", 9, "\"open", 0},
  };
  for (const Case& c : cases) {
    TFixture f(10);
    f.text.lines[static_cast<size_t>(c.edit)] = c.newText;
    f.cache.LineChanged(c.edit);
    EXPECT_EQ(f.syn.beginLines, c.expectedBeginLines) << c.name;
    EXPECT_EQ(f.States(), f.Expected()) << c.name;
  }
}

TEST(LineStateCache, StringClosedLaterStopsTheRescanThere) {
  TFixture f(10);
  f.text.lines[6] = "#";  // ends a string that is open
  f.cache.FullRescan();
  f.syn.beginLines = 0;
  f.text.lines[2] = "\"open";
  f.cache.LineChanged(2);
  // Lines 2 to 6 are scanned; line 7's start state comes out as it was.
  EXPECT_EQ(f.syn.beginLines, 5);
  EXPECT_EQ(f.States(), f.Expected());
}

TEST(LineStateCache, InsertAndDeleteKeepStatesAligned) {
  TFixture f(6);
  f.text.lines.insert(f.text.lines.begin() + 2, {"\"a", "b"});
  f.cache.LinesInserted(2, 2);
  EXPECT_EQ(f.States(), f.Expected());
  f.text.lines.erase(f.text.lines.begin() + 2);
  f.cache.LinesDeleted(2, 1);
  EXPECT_EQ(f.States(), f.Expected());
  f.text.lines.insert(f.text.lines.begin(), "\"x");
  f.cache.LinesInserted(0, 1);
  EXPECT_EQ(f.States(), f.Expected());
  f.text.lines.erase(f.text.lines.begin(), f.text.lines.begin() + 3);
  f.cache.LinesDeleted(0, 3);
  EXPECT_EQ(f.States(), f.Expected());
}

TEST(LineStateCache, BoundedScanFinishesLater) {
  TFixture f(1000);
  f.cache.SetScanBudget(10);
  f.text.lines[0] = "\"open";
  f.cache.LineChanged(0);
  EXPECT_EQ(f.syn.beginLines, 10);
  EXPECT_FALSE(f.cache.Complete());
  // A second edit further down, inside the stale part, must still be scanned.
  f.text.lines[500] = "x\"y";
  f.cache.LineChanged(500);
  f.cache.EnsureValidThrough(300);
  EXPECT_GE(f.cache.ValidThrough(), 300);
  while (!f.cache.ContinueScan(50)) {
  }
  EXPECT_EQ(f.States(), f.Expected());
}

// A full re-scan makes its tables as zeros that are written only as lines are scanned, and 0
// is this highlighter's state outside a string: a line not scanned yet must never pass for
// one whose stored 0 is right, in a small table or one big enough to be mapped from the
// system, however the scan is cut into pieces and wherever an edit falls meanwhile.
TEST(LineStateCache, FreshTablesOfZerosAreNeverTakenForScannedStates) {
  struct TRow {
    int lines;
    int budget;
    int edit;  // a line changed before the scan is complete, or -1
  };
  const TRow rows[] = {
      {50, 1, -1},     {50, 3, 20},         {50, TLineStateCache::kUnbounded, 10},
      {300000, 7, -1}, {300000, 7, 200000}, {300000, 1000, 5},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << row.lines << " lines, budget " << row.budget << ", edit at " << row.edit);
    TLines text;
    text.lines.assign(static_cast<size_t>(row.lines), "x");
    // Lines 0 and 1 start outside the string that line 1 opens, so a scan that took the
    // zero stored for line 1 as its state would stop there, every line below left at 0.
    text.lines[1] = "\"";
    TTestSyn syn{0};
    TLineStateCache cache(text);
    cache.SetScanBudget(row.budget);
    // Attached, detached and attached again: each full re-scan makes its tables afresh.
    cache.SetHighlighter(&syn);
    cache.SetHighlighter(nullptr);
    cache.SetHighlighter(&syn);
    if (row.edit >= 0) {
      text.lines[static_cast<size_t>(row.edit)] = "y";
      cache.LineChanged(row.edit);
    }
    cache.EnsureValidThrough(row.lines - 1);
    ASSERT_EQ(cache.StartState(0), 0u);
    ASSERT_EQ(cache.StartState(1), 0u);
    int wrong = 0;
    for (int k = 2; k < row.lines; ++k) wrong += cache.StartState(k) != TTestSyn::kInString;
    EXPECT_EQ(wrong, 0);
  }
}

TEST(LineStateCache, ReplacedLinesAreScannedThenAsFarAsStatesChange) {
  struct Case {
    const char* name;
    int line, oldCount;
    std::vector<std::string> newLines;
    int expectedBeginLines;
  };
  const Case cases[] = {
      {"a line split in two", 3, 1, {"wo", "rd"}, 2},
      {"two lines joined", 3, 2, {"wordword"}, 1},
      {"three lines for one, a string opened in the middle", 3, 1, {"a", "\"b", "c"}, 9},
      {"the last lines replaced", 8, 2, {"x", "y", "z"}, 3},
  };
  for (const Case& c : cases) {
    TFixture f(10);
    auto& lines = f.text.lines;
    lines.erase(lines.begin() + c.line, lines.begin() + c.line + c.oldCount);
    lines.insert(lines.begin() + c.line, c.newLines.begin(), c.newLines.end());
    f.cache.LinesReplaced(c.line, c.oldCount, static_cast<int>(c.newLines.size()));
    EXPECT_EQ(f.syn.beginLines, c.expectedBeginLines) << c.name;
    EXPECT_EQ(f.States(), f.Expected()) << c.name;
  }
}

TEST(LineStateCache, AnEditAboveAPendingScanCostsOnlyItsOwnLines) {
  TFixture f(1000);
  f.cache.SetScanBudget(10);
  f.cache.FullRescan();
  EXPECT_EQ(f.cache.ValidThrough(), 10);
  f.syn.beginLines = 0;
  // An edit that leaves the end state alone, above where the pending scan stands.
  f.text.lines[2] = "other";
  f.cache.LineChanged(2);
  EXPECT_EQ(f.syn.beginLines, 1);
  EXPECT_EQ(f.cache.ValidThrough(), 10);
  // One below it, in the part not scanned yet, is scanned when the scan gets there.
  f.text.lines[500] = "\"open";
  f.cache.LineChanged(500);
  EXPECT_EQ(f.syn.beginLines, 1);
  while (!f.cache.ContinueScan(100)) {
  }
  EXPECT_EQ(f.States(), f.Expected());
}

TEST(LineStateCache, RandomEditsMatchAFullRescan) {
  TFixture f(40);
  f.cache.SetScanBudget(3);
  unsigned seed = 12345;
  auto next = [&](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  const char* texts[] = {"a", "\"", "b\"c", "", "\"\"", "x y"};
  for (int step = 0; step < 3000; ++step) {
    const int n = static_cast<int>(f.text.lines.size());
    const unsigned op = next(3);
    if (op == 0 || n < 2) {
      const int at = static_cast<int>(next(static_cast<unsigned>(n + 1)));
      f.text.lines.insert(f.text.lines.begin() + at, texts[next(6)]);
      f.cache.LinesInserted(at, 1);
    } else if (op == 1) {
      const int at = static_cast<int>(next(static_cast<unsigned>(n)));
      f.text.lines.erase(f.text.lines.begin() + at);
      f.cache.LinesDeleted(at, 1);
    } else {
      const int at = static_cast<int>(next(static_cast<unsigned>(n)));
      f.text.lines[static_cast<size_t>(at)] = texts[next(6)];
      f.cache.LineChanged(at);
    }
    if (step % 7 == 0) {
      f.cache.EnsureValidThrough(f.cache.Count() - 1);
      ASSERT_EQ(f.States(), f.Expected()) << "step " << step;
    }
  }
}

}  // namespace

namespace {

// A highlighter whose line state never changes but whose line context does: it counts the
// "%" signs seen so far. Only the context tells its lines apart.
class TCountingSyn : public TTestSyn {
 public:
  bool CarriesLineContext() const override { return true; }
  void SaveLineContext(TLineContext& out, int) const override { out.push_back(percents); }
  void RestoreLineContext(TLineContextReader& in, int) override { percents = in.Take(); }
  void ResetLineState() override {
    percents = 0;
    TTestSyn::ResetLineState();
  }
  void BeginLine(const char* text, int lineNumber) override {
    for (const char* p = text; *p; ++p) percents += *p == '%';
    TTestSyn::BeginLine(text, lineNumber);
  }
  TLineState percents = 0;
};

// The context each line starts with, as the cache hands it back.
std::vector<TLineState> Contexts(TLineStateCache& cache, TCountingSyn& syn) {
  std::vector<TLineState> counts;
  for (int k = 0; k < cache.Count(); ++k) {
    cache.RestoreStart(k);
    counts.push_back(syn.percents);
  }
  return counts;
}

TEST(LineStateCache, ContextsBesideTheStatesAreKeptAndDecideWhereARescanStops) {
  struct TRow {
    const char* name;
    int budget;
    std::function<void(TLines&, TLineStateCache&)> edit;
  };
  const TRow rows[] = {
      {"a line changed at the top", TLineStateCache::kUnbounded,
       [](TLines& t, TLineStateCache& c) {
         t.lines[1] = "%";
         c.LineChanged(1);
       }},
      {"lines inserted", TLineStateCache::kUnbounded,
       [](TLines& t, TLineStateCache& c) {
         t.lines.insert(t.lines.begin() + 2, {"%", "%%"});
         c.LinesInserted(2, 2);
       }},
      {"lines deleted", TLineStateCache::kUnbounded,
       [](TLines& t, TLineStateCache& c) {
         t.lines.erase(t.lines.begin() + 3, t.lines.begin() + 5);
         c.LinesDeleted(3, 2);
       }},
      {"a change with a scan budget", 2,
       [](TLines& t, TLineStateCache& c) {
         t.lines[0] = "%";
         c.LineChanged(0);
         while (!c.ContinueScan(1)) {
         }
       }},
  };
  for (const TRow& r : rows) {
    TLines text;
    text.lines = {"a", "b", "%c", "d", "e%", "f", "g", "h"};
    TCountingSyn syn;
    TLineStateCache cache(text);
    cache.SetScanBudget(r.budget);
    cache.SetHighlighter(&syn);
    while (!cache.ContinueScan(1)) {
    }
    r.edit(text, cache);
    TCountingSyn fresh;
    TLineStateCache full(text);
    full.SetHighlighter(&fresh);
    EXPECT_EQ(Contexts(cache, syn), Contexts(full, fresh)) << r.name;
  }
}

}  // namespace
