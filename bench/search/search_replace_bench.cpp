// What Find and Replace cost on a large document, through the dialogs as the user runs
// them, beside ceilings measured in the same run: the C library's memmem over the same bytes
// for a text that is not there (the fastest plain search at hand, several times faster than
// std::string_view::find), and a plain one-pass copy that replaces every occurrence, finding
// them with memmem too.
//   search_replace_bench [--mb=N] [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>
#include <cstdlib>
#include <cstring>
#include <string.h>
#include <string>
#include <string_view>

#include "app/search/Find.h"
#include "app/search/Replace.h"
#include "app/search/SearchHistory.h"
#include "app/search/SearchHost.h"
#include "platform/editor/EditorControl.h"
#include "platform/ui/ScriptedUserInterface.h"

namespace {

int g_megabytes = 10;

std::string Document() {
  const std::string line = "  <td class=\"cell\">alpha beta gamma</td> <b>x</b>\n";
  std::string text;
  text.reserve(static_cast<size_t>(g_megabytes) * 1'000'000 + line.size());
  while (text.size() < static_cast<size_t>(g_megabytes) * 1'000'000) text += line;
  return text;
}

class TBenchHost : public TSearchHost {
 public:
  TBenchHost() {
    auto* column = new QVBoxLayout(&m_window);
    m_box = new QComboBox(&m_window);
    SearchHistory::Prepare(*m_box);
    m_editor = new TEditorControl(&m_window);
    column->addWidget(m_box);
    column->addWidget(m_editor);
  }
  TEditorControl* CurrentEditor() const override { return m_editor; }
  QComboBox* SearchBox() const override { return m_box; }
  void RunCommand(const std::function<void()>& command) override { command(); }

 private:
  QWidget m_window;
  TEditorControl* m_editor = nullptr;
  QComboBox* m_box = nullptr;
};

void SetBytes(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_FindAbsentThroughDialog(benchmark::State& state) {
  const std::string text = Document();
  TScriptedUserInterface ui;
  TBenchHost host;
  TFormFind find(host);
  host.CurrentEditor()->SetText(text);
  find.Find->setEditText(QStringLiteral("absent"));
  for (auto _ : state) {
    host.CurrentEditor()->SetCaretXY({1, 1});
    ui.AnswerMessage(mbOK);
    find.BtnFindClick();
    ui.Clear();
  }
  SetBytes(state, text.size());
}

// A regular expression with a class that occurs nowhere, through the dialog: the whole text
// searched block by block by the expression engine.
void BM_FindAbsentExpressionThroughDialog(benchmark::State& state) {
  const std::string text = Document();
  TScriptedUserInterface ui;
  TBenchHost host;
  TFormFind find(host);
  host.CurrentEditor()->SetText(text);
  find.Find->setEditText(QStringLiteral("[0-9]+absent"));
  find.BoxRegularExpression->setChecked(true);
  for (auto _ : state) {
    host.CurrentEditor()->SetCaretXY({1, 1});
    ui.AnswerMessage(mbOK);
    find.BtnFindClick();
    ui.Clear();
  }
  SetBytes(state, text.size());
}

// glibc's memmem, the ceiling for a search of plain bytes.
const char* Memmem(std::string_view haystack, size_t from, std::string_view needle) {
  return static_cast<const char*>(::memmem(haystack.data() + from, haystack.size() - from,
                                           needle.data(), needle.size()));
}

void BM_FindAbsentCeiling(benchmark::State& state) {
  const std::string text = Document();
  for (auto _ : state) benchmark::DoNotOptimize(Memmem(text, 0, "absent"));
  SetBytes(state, text.size());
}

// The scan the ceiling used before, kept to show what memmem gains.
void BM_FindAbsentStringViewFind(benchmark::State& state) {
  const std::string text = Document();
  for (auto _ : state) benchmark::DoNotOptimize(std::string_view(text).find("absent"));
  SetBytes(state, text.size());
}

void BM_ReplaceAllThroughDialog(benchmark::State& state) {
  const std::string text = Document();
  TScriptedUserInterface ui;
  TBenchHost host;
  TFormReplace replace(host);
  replace.BoxOptionsReplaceAll->setChecked(true);
  replace.Find->setEditText(QStringLiteral("beta"));
  replace.Replace->setEditText(QStringLiteral("BETA and more"));
  for (auto _ : state) {
    state.PauseTiming();
    host.CurrentEditor()->SetText(text);
    host.CurrentEditor()->SetCaretXY({1, 1});
    state.ResumeTiming();
    replace.BtnReplaceClick();
  }
  SetBytes(state, text.size());
}

void BM_ReplaceAllCeiling(benchmark::State& state) {
  const std::string text = Document();
  const std::string_view search = "beta";
  const std::string_view replacement = "BETA and more";
  for (auto _ : state) {
    std::string out;
    out.reserve(text.size() * 2);
    size_t from = 0;
    for (const char* hit; (hit = Memmem(text, from, search)) != nullptr;
         from = static_cast<size_t>(hit - text.data()) + search.size()) {
      out.append(text, from, static_cast<size_t>(hit - text.data()) - from);
      out.append(replacement);
    }
    out.append(text, from);
    benchmark::DoNotOptimize(out.data());
  }
  SetBytes(state, text.size());
}

}  // namespace

BENCHMARK(BM_FindAbsentThroughDialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAbsentCeiling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAbsentStringViewFind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAbsentExpressionThroughDialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAllThroughDialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAllCeiling)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--mb=", 5) == 0) g_megabytes = std::atoi(argv[i] + 5);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
