// What journaling costs the user, on the offscreen platform: a keystroke (a key event into
// the editor widget, alone and with its turn of the event loop and repaint) in a modified
// document of N MB (10^6 bytes), alone and while that
// document's journal is being written on the writer's thread (a snapshot handed over every
// 20 keys, so the writer never rests); and the snapshot itself, taken on the user-interface
// thread, after a few edits and with every block of the text edited. Max columns give the
// slowest single keystroke.
//   journal_bench [--mb=100] [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/session/JournalWriter.h"
#include "platform/editor/EditorControl.h"
#include "platform/editor/EditorModel.h"

namespace {

int g_megabytes = 100;
QTemporaryDir* g_dir = nullptr;

std::string Page(size_t bytes) {
  std::string text;
  text.reserve(bytes + 128);
  for (int n = 0; text.size() < bytes; ++n)
    text += "<p>line " + std::to_string(n) + " of a page, with <b>some</b> markup</p>\n";
  return text;
}

QString PageFile() {
  const QString path = g_dir->filePath(QStringLiteral("page.html"));
  if (!QFile::exists(path)) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    const std::string text = Page(size_t(g_megabytes) * 1000000);
    file.write(text.data(), qint64(text.size()));
  }
  return path;
}

std::unique_ptr<TEditorControl> OpenModified() {
  auto editor = std::make_unique<TEditorControl>();
  editor->resize(1000, 800);
  editor->show();
  editor->LoadFromFile(PageFile());
  editor->SetText(editor->Text());  // keeps nothing of the loaded arena: the worst snapshot
  editor->SetCaretXY({1, 1});
  QCoreApplication::processEvents();
  return editor;
}

// The key alone (the edit, the line states, the status); with `turn`, then one turn of the
// event loop as the real window takes it, which repaints the text area.
void Key(TEditorControl& editor, bool turn = true) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QCoreApplication::sendEvent(&editor, &press);
  if (turn) QCoreApplication::processEvents();
}

void Typing(benchmark::State& state, bool journaling) {
  const bool turn = state.range(0) != 0;
  auto editor = OpenModified();
  std::unique_ptr<TJournalWriter> writer;
  if (journaling) writer = std::make_unique<TJournalWriter>();
  const QString journal = g_dir->filePath(QStringLiteral("page.journal"));
  TJournalHeader header;
  header.path = PageFile();
  double slowest = 0;
  int keys = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    if (writer && keys % 20 == 0) writer->Write(journal, header, editor->Model().Snapshot());
    Key(*editor, turn);
    slowest = std::max(slowest, double(timer.nsecsElapsed()) / 1e6);
    ++keys;
  }
  if (writer) writer->Flush();
  state.counters["max_ms"] = slowest;
}

void BM_Keystroke(benchmark::State& state) {
  Typing(state, false);
}

void BM_KeystrokeWhileJournaling(benchmark::State& state) {
  Typing(state, true);
}

void BM_Snapshot(benchmark::State& state) {
  auto editor = OpenModified();
  for (auto _ : state) {
    if (state.range(0) == 0) {
      // A few keys typed since the last snapshot.
      state.PauseTiming();
      Key(*editor);
      state.ResumeTiming();
    } else {
      // Every block edited since (Replace All): the snapshot still copies nothing.
      state.PauseTiming();
      editor->SetText(editor->Text());
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(editor->Model().Snapshot());
  }
}

void BM_WriteJournal(benchmark::State& state) {
  auto editor = OpenModified();
  TJournalWriter writer;
  TJournalHeader header;
  const QString journal = g_dir->filePath(QStringLiteral("page.journal"));
  for (auto _ : state) {
    writer.Write(journal, header, editor->Model().Snapshot());
    writer.Flush();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(g_megabytes) * 1000000);
}

}  // namespace

// Arg 0: the key alone; 1: with its turn of the event loop and repaint.
BENCHMARK(BM_Keystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(400);
BENCHMARK(BM_KeystrokeWhileJournaling)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(400);
BENCHMARK(BM_Snapshot)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_WriteJournal)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--mb=", 5) == 0) {
      g_megabytes = std::max(1, std::atoi(argv[i] + 5));
      std::memmove(argv + i, argv + i + 1, sizeof(char*) * size_t(argc - i));
      --argc;
      --i;
    }
  QApplication application(argc, argv);
  QTemporaryDir dir;
  g_dir = &dir;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
