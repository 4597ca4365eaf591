// The line states found by the parallel background scan against those of one scan from the
// top: for every configured instance over the golden examples and over generated texts
// whose chunk boundaries fall inside comments, strings and embedded blocks, and for a model
// whose text is edited while the scan runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/SynHighlighterCopy.h"
#include "highlight/SynHighlighterMulti.h"
#include "platform/editor/BackgroundScan.h"
#include "platform/editor/EditorModel.h"
#include "platform/editor/LineStateCache.h"
#include "platform/editor/TextBuffer.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the CR bytes as they are in the file, which WithLF needs to see. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// CR LF and CR made LF, as the editor keeps its lines.
std::string WithLF(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      // Steps over the LF of a CR LF pair so that the pair makes one line end: "a\r\nb" becomes
      // "a\nb", while the two CRs of "a\r\rb" stay two line ends.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A line's start state and the words of its start context.
struct TStart {
  TLineState state;
  TLineContext context;
  bool operator==(const TStart&) const = default;
};

// Both the reference scan and the model tests read their results through here, so they are
// compared in the same form. The braces are evaluated from left to right, so a line's state is
// asked for before its context.
std::vector<TStart> Starts(const TLineStateCache& cache) {
  std::vector<TStart> out;
  for (int k = 0; k < cache.Count(); ++k)
    out.push_back({cache.StartState(k), cache.StartContextWords(k)});
  return out;
}

// The reference for the other tests: one cache over the whole text, driven by the caller's own
// highlighter, where Parallel scans with a copy of it.
std::vector<TStart> Sequential(const std::string& text, TSynCustomHighlighter& hl) {
  TTextBuffer buffer;
  buffer.Assign(text);
  TLineStateCache cache(buffer);
  cache.SetHighlighter(&hl);
  return Starts(cache);
}

// Runs a scan without a model and joins its batches into one list. If the highlighter cannot be
// copied the list stays empty, which the size check in ExpectSame then reports.
std::vector<TStart> Parallel(const std::string& text, TSynCustomHighlighter& hl,
                             size_t chunkBytes, int threads) {
  TTextBuffer buffer(64);  // small blocks, so that chunks also span pieces
  buffer.Assign(text);
  std::unique_ptr<TSynHighlighterCopy> copy = TSynHighlighterCopy::Make(hl);
  if (!copy) return {};
  // The reset comes before the state is read, so nothing that an earlier scan left in hl gets into
  // the first line's state. A highlighter without line contexts hands over an empty one.
  hl.ResetLineState();
  const TLineState start = hl.SaveLineState();
  TLineContext context;
  if (hl.CarriesLineContext()) hl.SaveLineContext(context, -1);
  // The scan reads a snapshot of the buffer and takes over the copy, so copy must not be used
  // after this line.
  TBackgroundScan scan(buffer.Snapshot(), 0, start, context, std::move(copy), threads, chunkBytes);
  std::vector<TStart> out;
  TScannedLines lines;
  // Take returns false while no batch is ready, and the loop then lets the other threads run. It
  // relies on Done staying false until the last batch has been taken; otherwise the list would end
  // short.
  while (!scan.Done() && !scan.Failed()) {
    if (!scan.Take(lines)) {
      std::this_thread::yield();
      continue;
    }
    EXPECT_EQ(lines.first, static_cast<int>(out.size()));
    for (size_t i = 0; i < lines.states.size(); ++i)
      out.push_back({lines.states[i],
                     lines.contexts.empty() ? TLineContext() : lines.pool[lines.contexts[i]]});
  }
  // EXPECT and not ASSERT, since ASSERT returns without a value and would not compile in a
  // function that has to return one.
  EXPECT_FALSE(scan.Failed());
  return out;
}

// "MultiPHP@modern" → the instance, in the syntax and dialect its folder names.
TSynCustomHighlighter* Configure(THighlighters& all, const std::string& folder) {
  std::vector<std::string> parts;
  // Ends at the break, once no further "@" is found; substr with npos then takes the rest. In
  // "MultiPHP@modern" the "@" is at 8, so the first part is bytes 0 to 7 and the second starts at
  // 9. A name without "@" gives one part.
  for (size_t from = 0;;) {
    const size_t at = folder.find('@', from);
    parts.push_back(folder.substr(from, at == std::string::npos ? at : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  // The parts after the name may come in either order: what SyntaxFromName does not know is taken
  // for an SQL dialect. Both settings go to the whole set of highlighters, not just to the
  // instance returned, so the caller makes a new set for each folder.
  for (size_t i = 1; i < parts.size(); ++i) {
    TSynSyntax syntax;
    if (SyntaxFromName(parts[i], syntax))
      all.SetSyntax(syntax);
    else
      all.SetSQLDialect(parts[i]);
  }
  return all.Find(parts[0]);
}

void ExpectSame(const std::vector<TStart>& expected, const std::vector<TStart>& got,
                const std::string& where) {
  // Has to come before the loop, which indexes got by the length of expected. An ASSERT leaves
  // only this function, so a caller goes on with its next chunk size after a difference.
  ASSERT_EQ(got.size(), expected.size()) << where;
  for (size_t k = 0; k < expected.size(); ++k) {
    // Stops at the first line that differs, since a wrong state tends to carry on into the lines
    // below and would bury the place where it began.
    ASSERT_EQ(got[k].state, expected[k].state) << where << ": line " << k + 1;
    ASSERT_EQ(got[k].context, expected[k].context) << where << ": line " << k + 1 << " context";
  }
}

// The first pass checks that a copy's outermost highlighter has the class of its original. The
// second changes the settings on instances that already exist and checks that new copies take the
// syntax over. Entries without a highlighter are passed over in both.
TEST(BackgroundScan, EveryInstanceCopiesWithItsSettings) {
  THighlighters all;
  for (const auto& instance : all.Instances()) {
    if (!instance.highlighter) continue;
    EXPECT_TRUE(TSynHighlighterCopy::Make(*instance.highlighter)) << instance.name;
    EXPECT_EQ(TSynHighlighterCopy::Make(*instance.highlighter)->Top().ClassName(),
              instance.highlighter->ClassName())
        << instance.name;
  }
  all.SetSyntax(TSynSyntax::Modern);
  all.SetSQLDialect("sqlOracle");
  for (const auto& instance : all.Instances()) {
    if (!instance.highlighter) continue;
    EXPECT_EQ(TSynHighlighterCopy::Make(*instance.highlighter)->Top().Syntax(),
              instance.highlighter->Syntax())
        << instance.name;
  }
}

TEST(BackgroundScan, GoldenExamplesGiveTheStatesOfOneScan) {
  const fs::path root = fs::path(QM_SOURCE_DIR) / "tests" / "highlight" / "examples";
  std::vector<fs::path> dirs;
  for (const auto& entry : fs::directory_iterator(root))
    if (entry.is_directory()) dirs.push_back(entry.path());
  // A directory iterator gives no fixed order, so sorting makes the folders run in the same order
  // everywhere. The check after it keeps the test from passing when there was nothing to scan.
  std::sort(dirs.begin(), dirs.end());
  ASSERT_FALSE(dirs.empty());
  for (const fs::path& dir : dirs) {
    // A new set for each folder, so that a syntax or dialect set for one does not carry over to
    // the next.
    THighlighters all;
    TSynCustomHighlighter* hl = Configure(all, dir.filename().string());
    if (!hl) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string fn = entry.path().filename().string();
      if (!entry.is_regular_file() || fn == "kinds" || fn.ends_with(".tokens") ||
          fn.ends_with(".new"))
        continue;
      const std::string text = WithLF(ReadFile(entry.path()));
      // Worked out once for each file, as it does not depend on the chunk size. The largest size
      // below, 1 << 20 bytes, is more than a small file holds, so scanning without inner
      // boundaries is compared as well.
      const std::vector<TStart> expected = Sequential(text, *hl);
      // One byte: every line a chunk of its own, so every line boundary is a guess.
      for (size_t chunk : {size_t{1}, size_t{7}, size_t{200}, size_t{1} << 20})
        ExpectSame(expected, Parallel(text, *hl, chunk, 3),
                   entry.path().string() + " in chunks of " + std::to_string(chunk));
    }
  }
}

// Read alone, many of the inner lines look like plain code or like the start of something else, so
// a scan that begins at one of them can only be right if it takes account of the state reached
// above it.
TEST(BackgroundScan, ChunksCutInsideCommentsStringsAndBlocks) {
  struct Case {
    const char* instance;
    bool modern;
    const char* before;  // opens the construct
    const char* inside;  // a line inside it, repeated
    const char* after;   // closes it
  };
  const Case cases[] = {
      {"SynCPP", false, "int a; /* opened", "  still a comment", "closed */ int b;"},
      {"SynCPP", true, "auto s = R\"x(raw", "  raw text \" ) still", ")x\"; int c;"},
      {"SynJavaScript", true, "let t = `template ${a", "  inside ` nested `", "}` + 1;"},
      {"SynPython", false, "s = '''long", "  still a string", "''' + x"},
      {"SynPHP", true, "$x = <<<EOT", "  heredoc $v text", "EOT;"},
      {"SynPerl", false, "print <<END;", "  heredoc", "END"},
      {"SynCSS", false, "a { color: red; /* note", "  more note", "*/ }"},
      {"SynSQL", false, "select /* why", "  because", "*/ 1;"},
      {"SynXML", false, "<a><!-- a comment", "  inside <b>", "--></a>"},
      {"SynHTML", false, "<p><!-- a comment", "  inside <b>", "--></p>"},
      {"MultiHTML", false, "<script language=\"javascript\">", "  var a = 1; /* x */",
       "</script>"},
      {"MultiHTML", true, "<style>", "  a { color: red }", "</style><p>text"},
      {"MultiHTML", true, "<script>var s = '", "  x = /* comment", "*/ 1;</script>"},
      {"MultiPHP", true, "<p><?php echo 1; /*", "  <script> still php", "*/ ?></p>"},
      {"MultiPHP", true, "<script>var a = 1;", "  <?php $b = 2; ?> a++;", "</script>"},
      {"MultiASP", false, "<% dim a", "  a = \"<script>\"", "%><p>"},
      {"MultiMarkdown", false, "```js", "let a = 1; /* x", "```"},
  };
  for (const Case& c : cases) {
    THighlighters all;
    if (c.modern) all.SetSyntax(TSynSyntax::Modern);
    TSynCustomHighlighter* hl = all.Find(c.instance);
    if (!hl) continue;
    std::string text;
    // The number of inner lines goes from 1 to 5 and starts over, so blocks differ in length and
    // the chunk boundaries fall at other places in each. The 12 blocks have 33 inner lines and 3
    // others each, 69 lines in all.
    for (int block = 0; block < 12; ++block) {
      text += std::string("plain ") + std::to_string(block) + "\n" + c.before + "\n";
      for (int k = 0; k < block % 5 + 1; ++k) text += std::string(c.inside) + "\n";
      text += std::string(c.after) + "\n";
    }
    // Drops the last LF, which would otherwise leave an empty line at the end.
    text.pop_back();
    const std::vector<TStart> expected = Sequential(text, *hl);
    // The expected states are the same for every pair of chunk size and thread count; the runs
    // with 1 thread help to tell a wrong chunk boundary from a fault in how threads work together.
    for (size_t chunk : {size_t{1}, size_t{13}, size_t{40}, size_t{97}})
      for (int threads : {1, 4})
        ExpectSame(expected, Parallel(text, *hl, chunk, threads),
                   std::string(c.instance) + (c.modern ? "@modern" : "") + " chunks of " +
                       std::to_string(chunk) + ", " + std::to_string(threads) + " threads");
  }
}

// The model's lines joined by LF, as the cache sees them.
std::string LinesOf(const TEditorModel& model) {
  std::string text;
  for (int k = 0; k < model.Buffer().LineCount(); ++k) {
    // LF goes between lines and not after the last, so the text splits into as many lines as the
    // model has, and the size check in ExpectSame holds.
    if (k > 0) text += '\n';
    text += model.Buffer().Line(TLineIndex(k));
  }
  return text;
}

// Scans in the background to the end, taking results as they come.
void FinishScan(TEditorModel& model) {
  while (!model.ScanComplete()) {
    // When BackgroundScan returns false, ContinueScan carries the scan on from this thread, so the
    // loop moves forward even if the background has nothing to give.
    if (!model.BackgroundScan(std::chrono::microseconds(0))) model.ContinueScan(50);
    std::this_thread::yield();
  }
}

TEST(BackgroundScan, EditsWhileTheScanRunsEndWithTheStatesOfAFreshScan) {
  THighlighters all;
  all.SetSyntax(TSynSyntax::Modern);
  // Mostly openers and closers of the embedded languages, so a single edit can change the state of
  // many lines below it. The pieces with LF also change the number of lines.
  const char* pieces[] = {"<script>", "</script>", "/*",   "*/", "<?php ",  " ?>",
                          "\"",       "'",         "<!--", "-->", "<style>", "x",
                          "\n",       "\n\n",      "`",    "${"};
  for (const char* instance : {"MultiPHP", "MultiHTML"}) {
    TSynCustomHighlighter* hl = all.Find(instance);
    ASSERT_TRUE(hl);
    // A fixed seed gives the same numbers in every run. The timing of the threads still varies, so
    // an edit may meet the scan at another point each time.
    std::mt19937 random(21);
    for (int run = 0; run < 6; ++run) {
      std::string text;
      for (int k = 0; k < 600; ++k) {
        text += pieces[random() % std::size(pieces)];
        text += " text ";
        text += pieces[random() % std::size(pieces)];
        text += '\n';
      }
      TEditorModel model;
      // The first value is the chunk size, here 50 to 449 bytes, and the second the number of
      // threads. The options are set before the text and the highlighter, so they already hold
      // when scanning can begin.
      model.SetBackgroundScanOptions({static_cast<size_t>(50 + random() % 400), 3, 1});
      model.SetScanBudget(40);
      model.SetText(text);
      model.SetHighlighter(hl);
      for (int step = 0; step < 60; ++step) {
        switch (random() % 4) {
          case 0:  // results from the scan
            model.BackgroundScan(std::chrono::microseconds(0));
            break;
          case 1: {  // an edit somewhere
            // Read again at each edit, since edits add and remove lines. The caret counts from 1,
            // so the line drawn runs from 1 to lines and the column from 1 to 4.
            const int lines = model.LineCount();
            model.SetCaretXY(1 + static_cast<int>(random() % 4),
                             1 + static_cast<int>(random() % static_cast<unsigned>(lines)));
            if (random() % 3 == 0)
              model.DeleteRight();
            else
              model.TypeText(pieces[random() % std::size(pieces)]);
            break;
          }
          case 2:  // a line painted
            // The result is not used: the call is there to ask for a line in the middle of
            // scanning and editing, as painting does. Line indices count from 0, unlike the
            // caret's.
            model.LineStartState(TLineIndex(
                static_cast<int>(random() % static_cast<unsigned>(model.LineCount()))));
            break;
          default:
            std::this_thread::yield();
            break;
        }
      }
      // The scan has to be finished before the comparison. The reference is then made from the
      // text as the edits left it, not from the text generated above.
      FinishScan(model);
      const std::string where = std::string(instance) + " run " + std::to_string(run);
      ExpectSame(Sequential(LinesOf(model), *hl), Starts(model.LineStates()), where);
    }
  }
}

TEST(BackgroundScan, SwitchingHighlighterOrClosingWhileScanningIsSafe) {
  THighlighters all;
  std::string text;
  for (int k = 0; k < 3000; ++k) text += "<p>a /* b */ <script>var x = 1;</script>\n";
  for (int round = 0; round < 3; ++round) {
    // Held by a pointer so that the model can be destroyed at a chosen point while the
    // highlighters live on.
    auto model = std::make_unique<TEditorModel>();
    model->SetBackgroundScanOptions({128, 4, 1});
    model->SetScanBudget(10);
    model->SetText(text);
    model->SetHighlighter(all.MultiHTML);
    for (int call = 0; call < 2; ++call) model->BackgroundScan(std::chrono::microseconds(0));
    // Makes sure that the switch below meets a running scan; without one the round would show
    // nothing. The second check does the same for closing the model.
    EXPECT_TRUE(model->BackgroundScanRunning());
    model->SetHighlighter(all.MultiPHP);
    for (int call = 0; call < 2; ++call) model->BackgroundScan(std::chrono::microseconds(0));
    EXPECT_TRUE(model->BackgroundScanRunning());
    // Only this round runs to the end, to show that no result of the MultiHTML scan is left among
    // the states of MultiPHP. The other two go straight to destroying the model after the second
    // check.
    if (round == 1) {
      FinishScan(*model);
      ExpectSame(Sequential(LinesOf(*model), *all.MultiPHP), Starts(model->LineStates()),
                 "switched");
    }
    model.reset();  // closed with the scan running (or done)
  }
}

// A line asked for far below the valid ones while the scan runs (the view sent to the end
// of the text) gets its state from the scan's threads, and the same as from one scan.
TEST(BackgroundScan, LinesFarBelowTheValidOnesGetTheStatesOfOneScan) {
  THighlighters all;
  all.SetSyntax(TSynSyntax::Modern);
  std::string text;
  for (int k = 0; k < 4000; ++k)
    text += k % 7 == 0 ? "<script>var s = 'a';\n/* open\n" : "x */ </script><p>b</p>\n";
  text.pop_back();
  const std::vector<TStart> expected = Sequential(text, *all.MultiHTML);
  for (const int threads : {1, 3}) {
    for (const int line : {static_cast<int>(expected.size()) - 1, 4000, 2500}) {
      // A new model for each line and thread count, so that no state found for an earlier one can
      // answer the request.
      TEditorModel model;
      model.SetBackgroundScanOptions({700, threads, 100});
      model.SetScanBudget(10);
      model.SetText(text);
      model.SetHighlighter(all.MultiHTML);
      for (int call = 0; call < 2; ++call) model.BackgroundScan(std::chrono::microseconds(0));
      ASSERT_TRUE(model.BackgroundScanRunning());
      const std::string where = std::to_string(threads) + " threads, line " + std::to_string(line);
      // Asked before FinishScan, so the call itself has to bring the right state. The context is
      // read after it, from the cache that the call has filled for this line.
      EXPECT_EQ(model.LineStartState(TLineIndex(line)), expected[static_cast<size_t>(line)].state)
          << where;
      EXPECT_EQ(model.LineStates().StartContextWords(line),
                expected[static_cast<size_t>(line)].context)
          << where;
      // Reaching far ahead must not spoil the rest: once the scan is complete, the lines above and
      // below the one asked for are compared too.
      FinishScan(model);
      ExpectSame(expected, Starts(model.LineStates()), where);
    }
  }
}

// A scan thrown away goes on to its next line end on its own threads; the highlighters it
// was copied from may be gone by then (an instance removed, the program closing).
TEST(BackgroundScan, HighlightersDestroyedWhileCopiesOfThemScanAreSafe) {
  std::string text;
  for (int k = 0; k < 3000; ++k)
    text += "<p>a <?php echo $x; /* b */ ?> <script>var s = 'x';</script> <style>p { }</style>\n";
  for (const char* instance : {"MultiHTML", "MultiPHP", "SynHTML", "SynPHP"}) {
    // Held by a pointer so that the highlighters can be destroyed before the model, which lives to
    // the end of the loop's body.
    auto all = std::make_unique<THighlighters>();
    // Compared as a string_view, since == on two char pointers would compare addresses and not the
    // names.
    if (std::string_view(instance) == "MultiPHP") all->SetSyntax(TSynSyntax::Modern);
    TEditorModel model;
    // Chunks long enough that the threads are still in them when the highlighters go.
    model.SetBackgroundScanOptions({size_t{1} << 16, 4, 1});
    model.SetScanBudget(10);
    model.SetText(text);
    model.SetHighlighter(all->Find(instance));
    for (int call = 0; call < 2; ++call) model.BackgroundScan(std::chrono::microseconds(0));
    EXPECT_TRUE(model.BackgroundScanRunning()) << instance;
    // The model has to let go of its highlighter before the set is destroyed, or it would keep a
    // pointer to a freed object. The scan's threads may still be in their chunks, so their copies
    // must hold nothing that belongs to the set. No value is compared afterwards: the test passes
    // by not crashing.
    model.SetHighlighter(nullptr);
    all.reset();
  }
}

}  // namespace
