// Framework costs: a keyword-hash-list lookup, and what the embedded-language highlighter
// adds per line over the highlighter it hands the text to.
//   framework_bench [--lines=N] [benchmark flags]
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "highlight/SynHighlighterHashEntries.h"
#include "highlight/SynHighlighterMulti.h"
#include "highlight/SynScanner.h"

namespace {

// Times full passes over generated lines, first with a highlighter that does next to nothing, then
// with the same one behind one or two levels of TSynMultiSyn, so the gap between the timings is
// what the wrapping costs. FullRescan makes each pass and ReportLines turns the iterations into
// rates. A separate benchmark fills a keyword list once and times lookups in it. The line count is
// read when a benchmark runs, so it has to be set before then.
int g_lines = 100000;

// One token per line and no state: the cheapest highlighter there can be.
class TNullSyn : public TSynScanner {
 public:
  TNullSyn() : TSynScanner(nullptr, 1, 0) {}
  TSynHighlighterAttributes* StyleForRole(int) const override { return nullptr; }
  void AdvanceToken() override {
    m_tokenPos = m_run;
    // The first call on a line takes all of its text as kind 0; the next one stands on the
    // terminating zero and gives kind 1 without moving. An empty line gives kind 1 at once.
    if (m_line[m_run] == 0) {
      m_tokenKind = 1;
      return;
    }
    m_run += static_cast<int>(std::strlen(m_line + m_run));
    m_tokenKind = 0;
  }
};

std::vector<std::string> Lines() {
  std::vector<std::string> lines;
  for (int i = 0; i < g_lines; ++i)
    lines.push_back("    <td class=\"cell\">value " + std::to_string(i) + "</td> <b>x</b>");
  return lines;
}

// The reset makes every pass start from the same state, whatever the last line of the pass before
// left behind. The state is saved before each line, so that cost is part of the timing.
void FullRescan(TSynCustomHighlighter& h, const std::vector<std::string>& lines) {
  h.ResetLineState();
  for (size_t k = 0; k < lines.size(); ++k) {
    benchmark::DoNotOptimize(h.SaveLineState());
    h.BeginLine(lines[k].c_str(), static_cast<int>(k));
    h.ScanToLineEnd();
  }
}

void ReportLines(benchmark::State& state, const std::vector<std::string>& lines) {
  size_t bytes = 0;
  // The extra byte stands for the line break, which the strings don't hold.
  for (const auto& l : lines) bytes += l.size() + 1;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_NullHighlighter(benchmark::State& state) {
  const auto lines = Lines();
  TNullSyn h;
  for (auto _ : state) FullRescan(h, lines);
  ReportLines(state, lines);
}
BENCHMARK(BM_NullHighlighter)->Unit(benchmark::kMillisecond);

// The page configuration: four schemes that never match these lines, and a nested one.
void BM_MultiOverNull(benchmark::State& state) {
  const auto lines = Lines();
  // Declared before the multi highlighters that are given their addresses, so they are destroyed
  // after them.
  TNullSyn inner, script, style, php;
  TSynMultiSyn page;
  page.SetDefaultHighlighter(&inner);
  const char* starts[] = {"<script language=\"javascript\">", "<script language=\"javascript1.1\">",
                          "<script language=\"javascript1.2\">", "<style type=\"text/css\">"};
  for (const char* start : starts) {
    TgmScheme* s = page.Schemes()->Add();
    s->SetCaseSensitive(false);
    s->SetStartExpr(start);
    s->SetEndExpr("</script>");
    // The third character decides: "<style" has a 't' there, "<script" a 'c', so the three script
    // schemes share one highlighter.
    s->SetHighlighter(start[1] == 's' && start[2] == 't' ? &style : &script);
  }
  TSynMultiSyn outer;
  outer.SetDefaultHighlighter(&page);
  TgmScheme* p = outer.Schemes()->Add();
  p->SetCaseSensitive(false);
  p->SetStartExpr("<\\?");
  p->SetEndExpr("\\?>");
  p->SetHighlighter(&php);
  // Level 1 scans with page alone; level 2 goes through outer, whose default highlighter is page.
  TSynCustomHighlighter* target =
      state.range(0) == 1 ? static_cast<TSynCustomHighlighter*>(&page) : &outer;
  for (auto _ : state) FullRescan(*target, lines);
  ReportLines(state, lines);
}
BENCHMARK(BM_MultiOverNull)->Arg(1)->Arg(2)->ArgName("levels")->Unit(benchmark::kMillisecond);

void BM_HashListLookup(benchmark::State& state) {
  TSynHashEntryList list;
  const TSynSQLCharTables& tables = StandardSQLTables();
  const char* keywords =
      "SELECT,FROM,WHERE,GROUP,ORDER,BY,HAVING,INSERT,INTO,VALUES,UPDATE,SET,DELETE,CREATE,"
      "TABLE,INDEX,VIEW,DROP,ALTER,ADD,COLUMN,PRIMARY,KEY,FOREIGN,REFERENCES,UNIQUE,NOT,NULL,"
      "AND,OR,IN,EXISTS,BETWEEN,LIKE,IS,AS,ON,JOIN,INNER,OUTER,LEFT,RIGHT,FULL,UNION,ALL,"
      "DISTINCT,CASE,WHEN,THEN,ELSE,END,BEGIN,COMMIT,ROLLBACK,GRANT,REVOKE,INTEGER,VARCHAR,"
      "CHAR,DATE,TIMESTAMP,NUMERIC,DECIMAL,FLOAT,REAL,DOUBLE,PRECISION,COUNT,SUM,AVG,MIN,MAX";
  TSynCharSet word;
  for (int c = 0; c < 256; ++c)
    word.set(static_cast<size_t>(c), tables.word[static_cast<size_t>(c)]);
  // Keywords are hashed with the same tables as the words looked up later; with different tables
  // the hashes could disagree and lookups would miss.
  ForEachKeyword(1, keywords, word, [&](std::string_view kw, int kind) {
    list.PutEntry(HashSQLKeyword(kw, tables),
                  std::make_unique<TSynHashEntry>(std::string(kw), kind));
  });
  const char* words[] = {"select", "customer_id", "FROM", "orders", "where",
                         "total",  "Between",     "x1",   "group",  "varchar2"};
  size_t i = 0;
  for (auto _ : state) {
    // Cycles through hits in mixed case and misses, some of which only extend a keyword, such as
    // "orders" and "varchar2".
    const char* w = words[i++ % 10];
    const TSynHashedWord h = HashSQLWord(w, tables);
    benchmark::DoNotOptimize(LookupSQLWord(list, w, h.length, h.hash, 0));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_HashListLookup);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--lines=", 8) == 0) g_lines = std::atoi(argv[i] + 8);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
