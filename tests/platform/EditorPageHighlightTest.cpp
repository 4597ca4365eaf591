// What the editor draws on a page of embedded languages equals a fresh full scan of the same
// text after any run of edits. The editor restarts its scans from the start states it keeps
// per line; a page highlighter carries more than its line state from line to line (the
// default highlighter's state at the last block start), so this pins that the editor keeps
// all of it. Real pages from the golden examples, random edits that open and close blocks,
// lines read in a random order as repaints would.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/SynHighlighterMulti.h"
#include "platform/editor/EditorModel.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// One line's tokens as text: start, kind and style name of each, then the end state.
std::string ScanLine(TSynCustomHighlighter& h, const std::string& line, int number) {
  std::string out;
  h.BeginLine(line.c_str(), number);
  while (!h.IsLineEnd()) {
    out += std::to_string(h.CurrentTokenStart()) + "," + std::to_string(h.CurrentTokenKind()) +
           "," + (h.CurrentTokenStyle() ? h.CurrentTokenStyle()->Name() : "-") + ";";
    h.AdvanceToken();
  }
  return out + "|" + std::to_string(h.SaveLineState());
}

std::vector<std::string> Lines(const TEditorModel& m) {
  std::vector<std::string> lines;
  for (int k = 0; k < m.Buffer().LineCount(); ++k) lines.push_back(m.LineString(k));
  return lines;
}

std::vector<std::string> FreshScan(TSynCustomHighlighter& h, const std::vector<std::string>& lines) {
  std::vector<std::string> tokens;
  h.ResetLineState();
  for (size_t k = 0; k < lines.size(); ++k)
    tokens.push_back(ScanLine(h, lines[k], static_cast<int>(k)));
  return tokens;
}

// The lines as painting gets them: each from the start the editor keeps for it.
std::vector<std::string> Drawn(TEditorModel& m, TSynCustomHighlighter& h, std::mt19937& rng) {
  const std::vector<std::string> lines = Lines(m);
  std::vector<int> order(lines.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
  std::shuffle(order.begin(), order.end(), rng);
  std::vector<std::string> tokens(lines.size());
  for (int k : order) {
    m.RestoreLineStart(TLineIndex(k));
    tokens[static_cast<size_t>(k)] = ScanLine(h, lines[static_cast<size_t>(k)], k);
  }
  return tokens;
}

// Where the two differ first, for the failure message.
std::string FirstDifference(const std::vector<std::string>& drawn,
                            const std::vector<std::string>& fresh,
                            const std::vector<std::string>& lines) {
  for (size_t k = 0; k < std::min(drawn.size(), fresh.size()); ++k)
    if (drawn[k] != fresh[k])
      return "line " + std::to_string(k + 1) + " «" + lines[k] + "»\n  drawn: " + drawn[k] +
             "\n  fresh: " + fresh[k];
  return "line counts differ";
}

struct TPageCase {
  const char* instance;
  const char* page;
};

TEST(EditorPageHighlight, DrawnTokensEqualAFreshScanAfterRandomEdits) {
  const TPageCase cases[] = {
      {"MultiPHP", "MultiPHP/php-in-html.php"},
      {"MultiHTML", "MultiHTML/script-and-style-blocks.html"},
      {"MultiHTML", "MultiHTML/markers-on-one-line.html"},
      {"MultiASP", "MultiASP/asp-page.asp"},
  };
  // Fragments that open and close blocks of every scheme, strings and comments, and breaks.
  const char* typed[] = {"<?php ", "?>", "<script language=\"javascript\">", "</script>",
                         "<style type=\"text/css\">", "</style>", "<%", "%>", "\"", "'",
                         "/*", "*/", "<!--", "-->", "<p>", "x", " "};
  const fs::path root = fs::path(QM_SOURCE_DIR) / "tests" / "highlight" / "examples";
  for (const TPageCase& c : cases) {
    SCOPED_TRACE(c.page);
    THighlighters all;
    TSynCustomHighlighter* h = all.Find(c.instance);
    ASSERT_NE(h, nullptr);
    std::mt19937 rng(4242);
    for (int budget : {TLineStateCache::kUnbounded, 3}) {
      TEditorModel m(16);
      m.SetScanBudget(budget);
      m.SetText(ReadFile(root / c.page));
      m.SetHighlighter(h);
      ASSERT_EQ(Drawn(m, *h, rng), FreshScan(*h, Lines(m))) << "before any edit";
      for (int step = 0; step < 300; ++step) {
        const int lines = m.Buffer().LineCount();
        const int line = 1 + static_cast<int>(rng() % static_cast<unsigned>(lines));
        m.SetCaretXY(1 + static_cast<int>(rng() % 40), line);
        switch (rng() % 8) {
          case 0:
            m.NewLine();
            break;
          case 1:
          case 2:
            m.DeleteLeft();
            break;
          case 3:
            m.Undo();
            break;
          default:
            m.TypeText(typed[rng() % std::size(typed)]);
        }
        if (step % 3 == 0) m.ContinueScan(2);
        if (step % 7 == 0) {
          const std::vector<std::string> text = Lines(m);
          const auto drawn = Drawn(m, *h, rng);
          const auto fresh = FreshScan(*h, text);
          ASSERT_EQ(drawn, fresh) << "budget " << budget << ", step " << step << ": "
                                  << FirstDifference(drawn, fresh, text);
        }
      }
    }
  }
}

}  // namespace
