// Full re-scan throughput of the configured instances over real files, and the HTML export
// over the same files. Tokens go to a sink that discards them, so only scanning is timed.
//   highlight_scan_bench --corpus=DIR [--check-states] [benchmark flags]
// With --check-states it first makes sure, for every instance it has, that the line
// states the scan reaches (with ScanToLineEnd's short cuts) are those of a token-by-token
// walk on every line of the corpus, and stops with an error where they are not.
// DIR is what bench/make-corpus.sh (in the shared bench folder) builds: corpus.css, .js, ...,
// and bench/make-script-corpus.sh: corpus.sh, .py, .ts, .json, .yaml, .md.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Highlighters.h"
#include "tools/TokenDump.h"

namespace {

struct TInput {
  std::string name;
  TTextLines lines;
  size_t bytes;
};

void FullRescan(TSynCustomHighlighter& h, const TTextLines& lines) {
  h.ResetLineState();
  for (size_t k = 0; k < lines.size(); ++k) {
    benchmark::DoNotOptimize(h.SaveLineState());
    h.BeginLine(lines[k].data(), static_cast<int>(k));
    h.ScanToLineEnd();
  }
}

THighlighters& Instances() {
  static THighlighters instances;
  return instances;
}

struct TConfig {
  const TInput* input;
  std::string instance;
  std::string dialect;
  TSynSyntax syntax;
  std::string label;
};

std::vector<TConfig>& Configs() {
  static std::vector<TConfig> configs;
  return configs;
}

// The states (and contexts) after every line, walked token by token or scanned.
std::vector<std::pair<TLineState, TLineContext>> StatesAfterLines(TSynCustomHighlighter& h,
                                                                  const TTextLines& lines,
                                                                  bool walk) {
  std::vector<std::pair<TLineState, TLineContext>> out;
  out.reserve(lines.size());
  h.ResetLineState();
  for (size_t k = 0; k < lines.size(); ++k) {
    h.BeginLine(lines[k].data(), static_cast<int>(k));
    if (walk) {
      while (!h.IsLineEnd()) h.AdvanceToken();
    } else {
      h.ScanToLineEnd();
    }
    TLineContext context;
    if (h.CarriesLineContext()) h.SaveLineContext(context, static_cast<int>(k));
    out.emplace_back(h.SaveLineState(), std::move(context));
  }
  return out;
}

// False, with the first line that differs printed, where a scan's states are not the walk's.
bool CheckStates(const TConfig& c) {
  TSynCustomHighlighter* h = Instances().Find(c.instance);
  if (!h) return true;
  if (!c.dialect.empty()) Instances().SetSQLDialect(c.dialect);
  Instances().SetSyntax(c.syntax);
  const auto walked = StatesAfterLines(*h, c.input->lines, true);
  const auto scanned = StatesAfterLines(*h, c.input->lines, false);
  for (size_t k = 0; k < walked.size(); ++k) {
    if (walked[k] != scanned[k]) {
      std::fprintf(stderr, "%s: line %zu: the scan ends in state %u, the walk in %u%s\n",
                   c.label.c_str(), k + 1, scanned[k].first, walked[k].first,
                   walked[k].first == scanned[k].first ? " (their contexts differ)" : "");
      return false;
    }
  }
  return true;
}

void Register(const TInput* input, const std::string& instance, const std::string& dialect,
              TSynSyntax syntax) {
  const bool modern = syntax == TSynSyntax::Modern;
  std::string label = instance + (modern ? "@modern" : "") + (dialect.empty() ? "" : "@" + dialect) +
                      "/" + input->name;
  Configs().push_back({input, instance, dialect, syntax, label});
  benchmark::RegisterBenchmark(("scan/" + label).c_str(), [=](benchmark::State& state) {
    TSynCustomHighlighter* h = Instances().Find(instance);
    if (!h) {
      state.SkipWithError("not built");
      return;
    }
    if (!dialect.empty()) Instances().SetSQLDialect(dialect);
    Instances().SetSyntax(syntax);
    for (auto _ : state) FullRescan(*h, input->lines);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input->bytes));
  })->Unit(benchmark::kMillisecond);
  if (!dialect.empty() && dialect != "sqlSybase") return;
  benchmark::RegisterBenchmark(("html/" + label).c_str(), [=](benchmark::State& state) {
    TSynCustomHighlighter* h = Instances().Find(instance);
    if (!h) {
      state.SkipWithError("not built");
      return;
    }
    Instances().SetSyntax(syntax);
    size_t written = 0;
    const THtmlWriter discard = [&written](std::string_view piece) { written += piece.size(); };
    for (auto _ : state) ExportHtmlTo(discard, h, input->lines, input->name);
    benchmark::DoNotOptimize(written);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input->bytes));
  })->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  std::string corpus;
  bool checkStates = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--corpus=", 9) == 0) corpus = argv[i] + 9;
    if (std::strcmp(argv[i], "--check-states") == 0) checkStates = true;
  }
  benchmark::Initialize(&argc, argv);
  if (corpus.empty()) {
    std::fprintf(stderr, "usage: highlight_scan_bench --corpus=DIR [benchmark flags]\n");
    return 2;
  }
  struct TPlan {
    const char* file;
    std::vector<const char*> instances;
  };
  const TPlan plans[] = {
      {"corpus.html", {"SynHTML", "MultiHTML"}},
      {"corpus.css", {"SynCSS"}},
      {"corpus.xml", {"SynXML"}},
      {"corpus.js", {"SynJavaScript"}},
      {"corpus.php", {"SynPHP", "MultiPHP"}},
      {"corpus.vbs", {"SynVBScript"}},
      {"corpus.asp", {"MultiASP"}},
      {"corpus.sql", {"SynSQL"}},
      {"corpus.pl", {"SynPerl"}},
      {"corpus.cpp", {"SynCPP"}},
      {"corpus.java", {"SynJava"}},
      // bench/make-script-corpus.sh builds these.
      {"corpus.sh", {"SynShell"}},
      {"corpus.py", {"SynPython"}},
      {"corpus.ts", {"SynTypeScript"}},
      {"corpus.json", {"SynJSON"}},
      {"corpus.yaml", {"SynYAML"}},
      {"corpus.md", {"SynMarkdown", "MultiMarkdown"}},
  };
  static std::vector<std::unique_ptr<TInput>> inputs;
  for (const TPlan& plan : plans) {
    std::ifstream in(corpus + "/" + plan.file, std::ios::binary);
    if (!in) continue;
    std::ostringstream s;
    s << in.rdbuf();
    const std::string data = s.str();
    const size_t bytes = data.size();
    inputs.push_back(std::make_unique<TInput>(TInput{plan.file, TTextLines(data), bytes}));
    for (const char* instance : plan.instances) {
      // Every instance with modern rules is measured in both syntaxes.
      const TSynCustomHighlighter* h = Instances().Find(instance);
      for (const TSynSyntax syntax : {TSynSyntax::Classic, TSynSyntax::Modern}) {
        if (syntax == TSynSyntax::Modern && !(h && h->HasModernSyntax())) continue;
        if (std::strcmp(instance, "SynSQL") == 0) {
          for (const std::string_view d : THighlighters::SQLDialectNames())
            Register(inputs.back().get(), instance, std::string(d), syntax);
        } else {
          Register(inputs.back().get(), instance, "", syntax);
        }
      }
    }
  }
  if (checkStates) {
    bool good = true;
    for (const TConfig& c : Configs()) good = CheckStates(c) && good;
    if (!good) return 1;
    std::fprintf(stderr, "line states: every scan reaches the walk's, over %zu instances\n",
                 Configs().size());
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
