// The editing commands on a whole large file, beside the floor of any edit of that size:
// replacing the whole text with itself (select all, take the text, put it back). Indent and
// Unindent walk the selection once and replace it once, so they should stay within a small
// factor of that floor. Also the settings store's full read and write at start and close.
//   commands_bench [--lines=N] [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstring>
#include <string>

#include "app/EditCommands.h"
#include "app/Settings.h"
#include "platform/editor/EditorControl.h"

namespace {

int g_lines = 200000;

std::string SampleText() {
  std::string text;
  text.reserve(size_t(g_lines) * 44);
  for (int i = 0; i < g_lines; ++i)
    text += (i % 3 == 0 ? "\t" : "  ") + std::string("<td class=\"cell\">Row ") +
            std::to_string(i) + "</td>\n";
  return text;
}

// Runs `command` on the whole text, which is loaded again before each run untimed.
template <class TCommand>
void OnWholeText(benchmark::State& state, TCommand command) {
  const std::string text = SampleText();
  TEditorControl editor;
  for (auto _ : state) {
    state.PauseTiming();
    editor.SetText(text);
    editor.SelectAll();
    state.ResumeTiming();
    command(editor);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

void BM_ReplaceWholeText(benchmark::State& state) {
  OnWholeText(state, [](TEditorControl& editor) { editor.SetSelText(editor.SelText()); });
}
BENCHMARK(BM_ReplaceWholeText)->Unit(benchmark::kMillisecond);

void BM_Indent(benchmark::State& state) {
  OnWholeText(state, [](TEditorControl& editor) { IndentSelection(editor); });
}
BENCHMARK(BM_Indent)->Unit(benchmark::kMillisecond);

void BM_Unindent(benchmark::State& state) {
  OnWholeText(state, [](TEditorControl& editor) { UnindentSelection(editor); });
}
BENCHMARK(BM_Unindent)->Unit(benchmark::kMillisecond);

void BM_UpperCase(benchmark::State& state) {
  OnWholeText(state, [](TEditorControl& editor) { ChangeSelectionCase(editor, true); });
}
BENCHMARK(BM_UpperCase)->Unit(benchmark::kMillisecond);

void BM_SettingsWriteAndRead(benchmark::State& state) {
  QTemporaryDir dir;
  TSettingsValues values;
  for (int i = 0; i < 20; ++i) {
    values.openFiles << dir.filePath(QStringLiteral("file %1.html").arg(i));
    values.filterEntries << QStringLiteral("*.x%1").arg(i);
  }
  const QString path = dir.filePath(QStringLiteral("Quillmere.conf"));
  for (auto _ : state) {
    {
      TSettings store(path);
      store.Write(values);
    }
    const TSettings store(path);
    benchmark::DoNotOptimize(store.Read(TSettingsValues()));
  }
}
BENCHMARK(BM_SettingsWriteAndRead)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--lines=", 8) == 0) g_lines = std::atoi(argv[i] + 8);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
