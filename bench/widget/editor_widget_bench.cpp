// What the user waits for in the editor widget, on the offscreen platform: a generated HTML
// file (about 50 bytes a line) opened with the HTML page highlighter up to its first painted
// screen, next to `wc -l` on the same file; one full screen (60 lines of 200 columns)
// painted again (and a screen of wide characters beside the same in ASCII), and a new screen
// painted after each Page Down (median and worst); a keystroke in line 1 that leaves the
// line's end state alone, with its repaint; the same screen with the caret line, marks and a
// bracket pair drawn, a keystroke until the bracket's partner is drawn again, and a partner
// search that walks its whole window; and a 10 MB single-line script opened, scrolled
// to its end and typed into. Between a key and its paint the event loop runs once, as in the
// real window, so timers and deferred re-scans count.
// Beside the first paint: the same load without the encoding check (what the check costs),
// and the page in UTF-16 (what decoding costs). With word wrap on, in a window of 40
// columns, so that most of the page's lines wrap: the first paint, a keystroke in the middle
// of the page, and keystrokes at either end of the 10 MB line. A zoom step, and the keystroke
// zoomed. From the load until the background scan has found every line state, with keys
// coming meanwhile: how fast, and how long the editor's thread is ever busy at a time; and
// the background scan alone on 1, 4 and 8 threads.
//   editor_widget_bench [--sizes=10,100] [benchmark flags]     (sizes in MB = 10^6 bytes)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/SynHighlighterCopy.h"
#include "highlight/SynHighlighterMulti.h"
#include "platform/editor/BackgroundScan.h"
#include "platform/editor/BracketMatch.h"
#include "platform/editor/EditorControl.h"
#include "platform/editor/EditorModel.h"

namespace {

constexpr int kScreenLines = 60;
constexpr int kScreenColumns = 200;

constexpr size_t kMB = 1000 * 1000;

std::vector<int> g_sizes = {10, 100};
QTemporaryDir* g_dir = nullptr;
THighlighters* g_highlighters = nullptr;

// A page's worth of lines that opens and closes comments, scripts and styles across lines.
const char* const kHtmlLines[] = {
    "<tr><td class=\"name\">item %</td><td align=\"right\">4.5%</td></tr>",
    "<p>Some <b>bold</b> text &amp; more plain text about item %.</p>",
    "<!-- a comment that runs on",
    "     over two lines % -->",
    "<script language=\"javascript\">",
    "  var total = %; if (total > 10) { show(\"big\", total); } // note",
    "</script>",
    "<style type=\"text/css\">",
    "  td.name { color: #336699; font-weight: bold; } /* % */",
    "</style>",
    "<a href=\"page%.html\" title='Page %'>next page</a><br>",
    "",
};

std::string GenerateHtml(size_t bytes) {
  std::string text;
  text.reserve(bytes + 256);
  for (int n = 0; text.size() < bytes; ++n) {
    for (const char* pattern : kHtmlLines) {
      for (const char* p = pattern; *p; ++p) {
        if (*p == '%')
          text += std::to_string(n);
        else
          text += *p;
      }
      text += "\r\n";
    }
  }
  return text;
}

std::string GenerateMinifiedScript(size_t bytes) {
  std::string text;
  text.reserve(bytes + 256);
  for (int n = 0; text.size() < bytes; ++n)
    text += "function f" + std::to_string(n) + "(a,b){var c=a*" + std::to_string(n % 97) +
            "+b;if(c>1e3){return\"big\"+c}else{return c/2}};";
  return text;
}

QString FileOf(const std::string& name, const std::string& (*make)(int), int megabytes) {
  const QString path = g_dir->filePath(QString::fromStdString(name + std::to_string(megabytes)));
  if (!QFile::exists(path)) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    const std::string& text = make(megabytes);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  return path;
}

const std::string& HtmlText(int megabytes) {
  static std::map<int, std::string> texts;
  auto& text = texts[megabytes];
  if (text.empty()) text = GenerateHtml(static_cast<size_t>(megabytes) * kMB);
  return text;
}

const std::string& ScriptText(int megabytes) {
  static std::map<int, std::string> texts;
  auto& text = texts[megabytes];
  if (text.empty()) text = GenerateMinifiedScript(static_cast<size_t>(megabytes) * kMB);
  return text;
}

QString HtmlFile(int megabytes) {
  const QString path = FileOf("page", &HtmlText, megabytes);
  return path;
}

// The page in UTF-16 LE with its mark, `megabytes` on disk: half as much text, every byte
// decoded.
const std::string& Utf16HtmlText(int megabytes) {
  static std::map<int, std::string> texts;
  auto& text = texts[megabytes];
  if (text.empty()) {
    const std::string html = GenerateHtml(static_cast<size_t>(megabytes) * kMB / 2);
    text.reserve(2 * html.size() + 2);
    text = "\xff\xfe";
    for (char c : html) {
      text += c;
      text += '\0';
    }
  }
  return text;
}

QString Utf16HtmlFile(int megabytes) {
  return FileOf("page-utf16-", &Utf16HtmlText, megabytes);
}

QString ScriptFile(int megabytes) {
  return FileOf("script", &ScriptText, megabytes);
}

// An editor whose text area shows exactly 60 lines of 200 columns (or `columns`).
std::unique_ptr<TEditorControl> ScreenEditor(int columns = kScreenColumns) {
  auto editor = std::make_unique<TEditorControl>();
  QFont font(QStringLiteral("Courier New"));
  font.setPixelSize(12);
  editor->SetEditorFont(font);
  editor->SetTabWidth(4);
  editor->resize(1800, 1000);
  editor->show();
  const QRect cell = editor->CharRect({columns + 1, 1});
  const QSize viewport(cell.left(), kScreenLines * cell.height());
  editor->resize(editor->size() - editor->viewport()->size() + viewport);
  QApplication::processEvents();
  return editor;
}

void Paint(TEditorControl& editor) {
  static QImage image;
  if (image.size() != editor.viewport()->size())
    image = QImage(editor.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  editor.viewport()->render(&image);
}

// Paint events that reached an editor's text area, so each figure can show that its key was
// painted exactly once.
class TPaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// The key alone: the edit, the line states and the status.
void SendKey(TEditorControl& editor, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
             const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(&editor, &press);
}

// The key as the real window takes it: then one turn of the event loop, which runs what the
// key posted and due timers and repaints the text area.
void Key(TEditorControl& editor, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
         const QString& text = {}) {
  SendKey(editor, key, mods, text);
  QCoreApplication::processEvents();
}

// Counts the paints of the editor while it lives; reports them per iteration at its end.
class TPaintsPerIteration {
 public:
  TPaintsPerIteration(TEditorControl& editor, benchmark::State& state)
      : m_editor(editor), m_state(state) {
    QCoreApplication::processEvents();
    m_editor.viewport()->installEventFilter(&m_counter);
  }
  ~TPaintsPerIteration() {
    m_editor.viewport()->removeEventFilter(&m_counter);
    if (m_state.iterations() > 0)
      m_state.counters["paints_per_key"] =
          static_cast<double>(m_counter.paints) / static_cast<double>(m_state.iterations());
  }

 private:
  TEditorControl& m_editor;
  benchmark::State& m_state;
  TPaintCounter m_counter;
};

// Linux lets a process reset its peak resident size ("5" to clear_refs), so the peak of one
// load can be read without the texts generated before it.
void ResetPeakRss() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

long ProcStatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
  return 0;
}

void BM_WcL(benchmark::State& state) {
  const QString path = HtmlFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QProcess wc;
    wc.start("wc", {"-l", path});
    wc.waitForFinished(-1);
    benchmark::DoNotOptimize(wc.readAllStandardOutput());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * static_cast<int64_t>(kMB));
}

void BM_LoadToFirstPaint(benchmark::State& state) {
  const QString path = HtmlFile(static_cast<int>(state.range(0)));
  long addedKb = 0;
  long peakKb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const long before = ProcStatusKb("VmRSS");
    ResetPeakRss();
    state.ResumeTiming();
    auto editor = ScreenEditor();
    editor->LoadFromFile(path);
    editor->SetHighlighter(g_highlighters->MultiHTML);
    Paint(*editor);
    state.PauseTiming();
    const long peak = ProcStatusKb("VmHWM");
    peakKb = std::max(peakKb, peak);
    addedKb = std::max(addedKb, peak - before);
    editor.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * static_cast<int64_t>(kMB));
  state.counters["file_MB"] = static_cast<double>(state.range(0));
  // The whole process's peak during the load, and how far it rose above the resident size
  // before it (MB = 10^6 bytes).
  state.counters["peak_rss_MB"] = static_cast<double>(peakKb) * 1024.0 / 1e6;
  state.counters["peak_added_MB"] = static_cast<double>(addedKb) * 1024.0 / 1e6;
}

// The load as it was before files were decoded: the bytes taken as UTF-8 without the check
// that decides the encoding. BM_LoadToFirstPaint over this is what deciding costs.
void BM_LoadToFirstPaintUnchecked(benchmark::State& state) {
  const QString path = HtmlFile(static_cast<int>(state.range(0)));
  const TEncoding utf8;
  for (auto _ : state) {
    auto editor = ScreenEditor();
    editor->LoadFromFile(path, &utf8);
    editor->SetHighlighter(g_highlighters->MultiHTML);
    Paint(*editor);
    state.PauseTiming();
    editor.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * static_cast<int64_t>(kMB));
}

// A UTF-16 file of range(0) MB up to its first painted screen.
void BM_LoadToFirstPaintUtf16(benchmark::State& state) {
  const QString path = Utf16HtmlFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto editor = ScreenEditor();
    editor->LoadFromFile(path);
    editor->SetHighlighter(g_highlighters->MultiHTML);
    Paint(*editor);
    state.PauseTiming();
    if (editor->Encoding().name != "UTF-16LE") state.SkipWithError("not read as UTF-16");
    editor.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * static_cast<int64_t>(kMB));
  state.counters["file_MB"] = static_cast<double>(state.range(0));
}

// One editor per file, loaded once and kept for the paint and typing figures; emptied before
// the application object goes.
std::map<QString, std::unique_ptr<TEditorControl>> g_editors;

TEditorControl& LoadedEditor(const QString& path, TSynCustomHighlighter* highlighter) {
  auto& editor = g_editors[path];
  if (!editor) {
    editor = ScreenEditor();
    editor->LoadFromFile(path);
    editor->SetHighlighter(highlighter);
    // As after the user has looked at the file for a moment: the idle slices have finished
    // the line states below the view.
    while (!editor->Model().ScanComplete()) QCoreApplication::processEvents();
  }
  return *editor;
}

qint64 CpuNs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<qint64>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

qint64 ThreadCpuNs() {
  return CpuNs(CLOCK_THREAD_CPUTIME_ID);
}

// Where a turn of the event loop stops waiting and starts working: the first event it
// delivers (to any object of the thread) after Reset().
class TFirstEvent : public QObject {
 public:
  TFirstEvent() {
    m_clock.start();
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~TFirstEvent() override { QCoreApplication::instance()->removeEventFilter(this); }
  void Reset() { seen = false; }
  qint64 Now() const { return m_clock.nsecsElapsed(); }
  bool eventFilter(QObject*, QEvent*) override {
    if (!seen) {
      seen = true;
      wallNs = Now();
      cpuNs = ThreadCpuNs();
    }
    return false;
  }

  bool seen = false;
  qint64 wallNs = 0;
  qint64 cpuNs = 0;

 private:
  QElapsedTimer m_clock;
};

// From the start of the load of a range(0) MB page until every line state is known: the
// file read, the first screen painted, the rest scanned in the background and taken in by
// the editor's thread. Meanwhile that thread runs its event loop a turn at a time, waiting
// for events between turns as in the real window, and every 20 ms a Page Down (each fifth a
// Page Up) comes and is painted; with range(1) 1 the first key is Ctrl+End instead, whose
// paint needs the states of the last lines long before the scan is there.
// scan_MB_per_s is the page's size over that time; longest_turn_ms the longest turn after
// the first paint, from its first event to its end (a key, a paint, a turn taking results:
// how long a key could wait), turns_over_5ms how many turns took longer than 5 ms (per
// load). The _cpu figures count the thread's own time only: on a busy machine a turn is
// also long when the thread merely waited for a core. others_cpu_ms is the time of the
// process's other threads (the scan's above all) over the same span, the work itself,
// which moves less with the machine's load than the span does.
void BM_IdleScanToComplete(benchmark::State& state) {
  const QString path = HtmlFile(static_cast<int>(state.range(0)));
  const bool toEnd = state.range(1) != 0;
  const double bytes = static_cast<double>(QFileInfo(path).size());
  double seconds = 0;
  double loadSeconds = 0;
  qint64 othersNs = 0;
  int64_t turns = 0;
  int64_t longOnes = 0;
  int64_t longCpuOnes = 0;
  int64_t keys = 0;
  int64_t paints = 0;
  qint64 longest = 0;
  qint64 longestCpu = 0;
  for (auto _ : state) {
    auto editor = ScreenEditor();
    QElapsedTimer clock;
    clock.start();
    const qint64 othersBefore = CpuNs(CLOCK_PROCESS_CPUTIME_ID) - ThreadCpuNs();
    editor->LoadFromFile(path);
    editor->SetHighlighter(g_highlighters->MultiHTML);
    Paint(*editor);
    loadSeconds += static_cast<double>(clock.nsecsElapsed()) / 1e9;
    TPaintCounter counter;
    editor->viewport()->installEventFilter(&counter);
    QTimer keyTimer;
    int sent = 0;
    QObject::connect(&keyTimer, &QTimer::timeout, [&] {
      if (++sent == 1 && toEnd)
        SendKey(*editor, Qt::Key_End, Qt::ControlModifier);
      else
        SendKey(*editor, sent % 5 == 0 ? Qt::Key_PageUp : Qt::Key_PageDown);
    });
    keyTimer.start(20);
    TFirstEvent first;
    while (!editor->Model().ScanComplete()) {
      first.Reset();
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      if (!first.seen) continue;
      const qint64 took = first.Now() - first.wallNs;
      const qint64 cpu = ThreadCpuNs() - first.cpuNs;
      ++turns;
      longest = std::max(longest, took);
      longestCpu = std::max(longestCpu, cpu);
      longOnes += took > 5'000'000;
      longCpuOnes += cpu > 5'000'000;
    }
    seconds += static_cast<double>(clock.nsecsElapsed()) / 1e9;
    othersNs += CpuNs(CLOCK_PROCESS_CPUTIME_ID) - ThreadCpuNs() - othersBefore;
    keyTimer.stop();
    keys += sent;
    paints += counter.paints;
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    editor->viewport()->removeEventFilter(&counter);
  }
  const auto perLoad = [&state](double n) { return n / static_cast<double>(state.iterations()); };
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
  state.counters["scan_MB_per_s"] = bytes / 1e6 / perLoad(seconds);
  state.counters["load_ms"] = perLoad(loadSeconds) * 1e3;
  state.counters["longest_turn_ms"] = static_cast<double>(longest) / 1e6;
  state.counters["turns_over_5ms"] = perLoad(static_cast<double>(longOnes));
  state.counters["longest_turn_cpu_ms"] = static_cast<double>(longestCpu) / 1e6;
  state.counters["turns_over_5ms_cpu"] = perLoad(static_cast<double>(longCpuOnes));
  state.counters["turns"] = perLoad(static_cast<double>(turns));
  state.counters["others_cpu_ms"] = perLoad(static_cast<double>(othersNs)) / 1e6;
  state.counters["keys"] = perLoad(static_cast<double>(keys));
  state.counters["paints"] = perLoad(static_cast<double>(paints));
}

// The background scan alone over a range(0) MB page on range(1) threads, the results taken
// as they come: its speed, and the CPU time of its threads per MB, which is the scan's work
// apart from the machine's load.
void BM_BackgroundScanAlone(benchmark::State& state) {
  static std::map<int, std::unique_ptr<TTextBuffer>> buffers;
  const int megabytes = static_cast<int>(state.range(0));
  auto& buffer = buffers[megabytes];
  if (!buffer) {
    std::string text = HtmlText(megabytes);
    std::erase(text, '\r');
    buffer = std::make_unique<TTextBuffer>();
    buffer->Assign(text);
  }
  TSynCustomHighlighter& hl = *g_highlighters->MultiHTML;
  hl.ResetLineState();
  const TLineState start = hl.SaveLineState();
  TLineContext context;
  hl.SaveLineContext(context, -1);
  const int threads = static_cast<int>(state.range(1));
  qint64 cpuNs = 0;
  for (auto _ : state) {
    const qint64 before = CpuNs(CLOCK_PROCESS_CPUTIME_ID) - ThreadCpuNs();
    {
      TBackgroundScan scan(buffer->Snapshot(), 0, start, context, TSynHighlighterCopy::Make(hl),
                           threads);
      TScannedLines lines;
      while (!scan.Done() && !scan.Failed())
        if (!scan.Take(lines)) std::this_thread::sleep_for(std::chrono::microseconds(200));
      if (scan.Failed()) state.SkipWithError("the scan failed");
    }
    cpuNs += CpuNs(CLOCK_PROCESS_CPUTIME_ID) - ThreadCpuNs() - before;
  }
  const auto bytes = static_cast<double>(buffer->Snapshot().Size());
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
  state.counters["threads_cpu_ms_per_MB"] =
      static_cast<double>(cpuNs) / 1e6 / static_cast<double>(state.iterations()) / (bytes / 1e6);
}

void BM_PaintScreen(benchmark::State& state) {
  TEditorControl& editor =
      LoadedEditor(HtmlFile(static_cast<int>(state.range(0))), g_highlighters->MultiHTML);
  // Half way down, where nothing is cached from the load.
  editor.SetTopLine(editor.LineCount() / 2);
  editor.horizontalScrollBar()->setValue(0);
  for (auto _ : state) Paint(editor);
  state.counters["lines"] = kScreenLines;
  state.counters["columns"] = kScreenColumns;
}

// Editors of their own, cleared before the application ends (they must not outlive it).
std::map<size_t, std::unique_ptr<TEditorControl>> g_screenEditors;
std::map<int, std::unique_ptr<TEditorControl>> g_matchingEditors;

// A screen of wide characters (CJK, two cells each), the same screen in ASCII, and one of
// Cyrillic (one cell each, beyond the font's first 256 characters): each wide character's
// glyph comes from the fallback font, centred in its two cells; a Cyrillic one is drawn
// from the glyph that shaping it once gave.
void BM_PaintScreenWide(benchmark::State& state) {
  const auto kind = static_cast<size_t>(state.range(0));
  const bool wide = kind == 1;
  auto& editor = g_screenEditors[kind];
  if (!editor) {
    editor = ScreenEditor();
    const char* const pairs[] = {"ab", "\xE6\x96\x87", "\xD0\x96\xD1\x8B"};
    std::string line;
    for (int i = 0; i < kScreenColumns / 2; ++i) line += pairs[kind];
    std::string text;
    for (int k = 0; k < kScreenLines; ++k) text += line + "\r\n";
    editor->SetText(text);
  }
  for (auto _ : state) Paint(*editor);
  state.SetLabel(wide ? "CJK" : kind == 2 ? "Cyrillic" : "ASCII");
}

// A screen never painted before, as Page Down brings one: the median and the worst of the
// iterations (each a new screen; back to the top when the text runs out).
void BM_PageDownPaint(benchmark::State& state) {
  TEditorControl& editor =
      LoadedEditor(HtmlFile(static_cast<int>(state.range(0))), g_highlighters->MultiHTML);
  editor.SetTopLine(1);
  editor.SetCaretXY({1, 1});
  editor.horizontalScrollBar()->setValue(0);
  Paint(editor);
  std::vector<double> times;
  QElapsedTimer timer;
  TPaintsPerIteration paints(editor, state);
  for (auto _ : state) {
    timer.start();
    if (editor.TopLine() + 2 * editor.LinesInWindow() > editor.LineCount())
      Key(editor, Qt::Key_Home, Qt::ControlModifier);
    else
      Key(editor, Qt::Key_PageDown);
    times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  if (!times.empty()) {
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["worst_ms"] = times.back();
  }
}

void BM_KeystrokeLine1(benchmark::State& state) {
  TEditorControl& editor =
      LoadedEditor(HtmlFile(static_cast<int>(state.range(0))), g_highlighters->MultiHTML);
  // Inside the text of the first cell, where a letter changes nothing that follows.
  editor.SetCaretXY({23, 1});
  editor.SetTopLine(1);
  Paint(editor);
  bool type = true;
  TPaintsPerIteration paints(editor, state);
  for (auto _ : state) {
    if (type)
      Key(editor, Qt::Key_A, Qt::NoModifier, "a");
    else
      Key(editor, Qt::Key_Backspace);
    type = !type;
  }
}

// The keystroke alone: the edit, the line states and the status, without the repaint.
void BM_KeystrokeLine1NoPaint(benchmark::State& state) {
  TEditorControl& editor =
      LoadedEditor(HtmlFile(static_cast<int>(state.range(0))), g_highlighters->MultiHTML);
  editor.SetCaretXY({23, 1});
  editor.SetTopLine(1);
  bool type = true;
  for (auto _ : state) {
    if (type)
      SendKey(editor, Qt::Key_A, Qt::NoModifier, "a");
    else
      SendKey(editor, Qt::Key_Backspace);
    type = !type;
  }
}

// Zoom: one step of the font's size (measuring the new font) and the repaint, in turn one
// point up and down; and the keystroke of BM_KeystrokeLine1 with the text at twice its
// size, which should cost what it costs at the usual size.
void BM_ZoomStep(benchmark::State& state) {
  TEditorControl& editor =
      LoadedEditor(HtmlFile(static_cast<int>(state.range(0))), g_highlighters->MultiHTML);
  const QFont usual = editor.EditorFont();
  editor.SetTopLine(1);
  QFont larger = usual;
  larger.setPointSizeF(10);
  bool up = true;
  for (auto _ : state) {
    editor.SetEditorFont(up ? larger : usual);
    Paint(editor);
    up = !up;
  }
  editor.SetEditorFont(usual);
}

void BM_KeystrokeLine1Zoomed(benchmark::State& state) {
  TEditorControl& editor =
      LoadedEditor(HtmlFile(static_cast<int>(state.range(0))), g_highlighters->MultiHTML);
  const QFont usual = editor.EditorFont();
  QFont zoomed = usual;
  zoomed.setPointSizeF(18);
  editor.SetEditorFont(zoomed);
  editor.SetCaretXY({23, 1});
  editor.SetTopLine(1);
  Paint(editor);
  bool type = true;
  TPaintsPerIteration paints(editor, state);
  for (auto _ : state) {
    if (type)
      Key(editor, Qt::Key_A, Qt::NoModifier, "a");
    else
      Key(editor, Qt::Key_Backspace);
    type = !type;
  }
  editor.SetEditorFont(usual);
}

void BM_SingleLineOpen(benchmark::State& state) {
  const QString path = ScriptFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto editor = ScreenEditor();
    editor->LoadFromFile(path);
    editor->SetHighlighter(g_highlighters->SynJavaScript);
    Paint(*editor);
    state.PauseTiming();
    editor.reset();
    state.ResumeTiming();
  }
}

void BM_SingleLineEndAndHome(benchmark::State& state) {
  TEditorControl& editor =
      LoadedEditor(ScriptFile(static_cast<int>(state.range(0))), g_highlighters->SynJavaScript);
  bool toEnd = true;
  TPaintsPerIteration paints(editor, state);
  for (auto _ : state) {
    Key(editor, toEnd ? Qt::Key_End : Qt::Key_Home);
    toEnd = !toEnd;
  }
  state.SetLabel("End or Home, with its repaint");
}

void BM_SingleLineTypeAtEnd(benchmark::State& state) {
  TEditorControl& editor =
      LoadedEditor(ScriptFile(static_cast<int>(state.range(0))), g_highlighters->SynJavaScript);
  Key(editor, Qt::Key_End);
  bool type = true;
  TPaintsPerIteration paints(editor, state);
  for (auto _ : state) {
    if (type)
      Key(editor, Qt::Key_X, Qt::NoModifier, "x");
    else
      Key(editor, Qt::Key_Backspace);
    type = !type;
  }
}

void BM_SingleLineTypeAtStart(benchmark::State& state) {
  TEditorControl& editor =
      LoadedEditor(ScriptFile(static_cast<int>(state.range(0))), g_highlighters->SynJavaScript);
  Key(editor, Qt::Key_Home);
  bool type = true;
  TPaintsPerIteration paints(editor, state);
  for (auto _ : state) {
    if (type)
      Key(editor, Qt::Key_X, Qt::NoModifier, "x");
    else
      Key(editor, Qt::Key_Backspace);
    type = !type;
  }
}

// The floor under any paint of the single line's far end: one scan of the whole line by
// the highlighter alone, as every paint after an edit must make.
void BM_SingleLineScanCeiling(benchmark::State& state) {
  const std::string& text = ScriptText(static_cast<int>(state.range(0)));
  TSynCustomHighlighter& hl = *g_highlighters->SynJavaScript;
  for (auto _ : state) {
    hl.ResetLineState();
    hl.BeginLine(text.c_str(), 0);
    hl.ScanToLineEnd();
    benchmark::DoNotOptimize(hl.SaveLineState());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

constexpr int kWrapColumns = 40;

void BM_WrapLoadToFirstPaint(benchmark::State& state) {
  const QString path = HtmlFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto editor = ScreenEditor(kWrapColumns);
    editor->SetWordWrap(true);
    editor->LoadFromFile(path);
    editor->SetHighlighter(g_highlighters->MultiHTML);
    Paint(*editor);
    state.PauseTiming();
    editor.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * static_cast<int64_t>(kMB));
  state.counters["file_MB"] = static_cast<double>(state.range(0));
}

std::map<QString, std::unique_ptr<TEditorControl>> g_wrappedEditors;

TEditorControl& WrappedEditor(const QString& path, TSynCustomHighlighter* highlighter) {
  auto& editor = g_wrappedEditors[path];
  if (!editor) {
    editor = ScreenEditor(kWrapColumns);
    editor->SetWordWrap(true);
    editor->LoadFromFile(path);
    editor->SetHighlighter(highlighter);
    while (!editor->Model().ScanComplete()) QCoreApplication::processEvents();
  }
  return *editor;
}

// A wrapped screen half way down painted again: the rows' layout is kept, the tokens are not.
void BM_WrapPaintScreen(benchmark::State& state) {
  TEditorControl& editor =
      WrappedEditor(HtmlFile(static_cast<int>(state.range(0))), g_highlighters->MultiHTML);
  editor.SetTopLine(editor.LineCount() / 2);
  for (auto _ : state) Paint(editor);
  state.counters["rows"] = editor.LinesInWindow();
  state.counters["columns"] = kWrapColumns;
}

// Typing and deleting a letter in a wrapped line half way down, with the repaint (or
// without it: the edit, the line states, the rows and the status).
void WrapKeystrokeMiddle(benchmark::State& state, bool paint) {
  TEditorControl& editor =
      WrappedEditor(HtmlFile(static_cast<int>(state.range(0))), g_highlighters->MultiHTML);
  int line = editor.LineCount() / 2 + 1;
  while (editor.Line(line - 1).size() < kWrapColumns + 20) ++line;
  editor.SetCaretXY({12, line});
  editor.SetTopLine(line - 10);
  Paint(editor);
  bool type = true;
  TPaintsPerIteration paints(editor, state);
  for (auto _ : state) {
    if (paint) {
      if (type)
        Key(editor, Qt::Key_A, Qt::NoModifier, "a");
      else
        Key(editor, Qt::Key_Backspace);
    } else {
      if (type)
        SendKey(editor, Qt::Key_A, Qt::NoModifier, "a");
      else
        SendKey(editor, Qt::Key_Backspace);
    }
    type = !type;
  }
  if (!paint) QCoreApplication::processEvents();
}

void BM_WrapKeystrokeMiddle(benchmark::State& state) {
  WrapKeystrokeMiddle(state, true);
}

void BM_WrapKeystrokeMiddleNoPaint(benchmark::State& state) {
  WrapKeystrokeMiddle(state, false);
}

// The 10 MB line wrapped: its far end shown and typed at, or its start.
void WrapSingleLineType(benchmark::State& state, bool atEnd) {
  TEditorControl& editor =
      WrappedEditor(ScriptFile(static_cast<int>(state.range(0))), g_highlighters->SynJavaScript);
  Key(editor, atEnd ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
  bool type = true;
  TPaintsPerIteration paints(editor, state);
  for (auto _ : state) {
    if (type)
      Key(editor, Qt::Key_X, Qt::NoModifier, "x");
    else
      Key(editor, Qt::Key_Backspace);
    type = !type;
  }
}

void BM_WrapSingleLineTypeAtEnd(benchmark::State& state) {
  WrapSingleLineType(state, true);
}

void BM_WrapSingleLineTypeAtStart(benchmark::State& state) {
  WrapSingleLineType(state, false);
}

// Down a row at a time through the wrapped 10 MB line's far end, each with its paint.
void BM_WrapSingleLineDown(benchmark::State& state) {
  TEditorControl& editor =
      WrappedEditor(ScriptFile(static_cast<int>(state.range(0))), g_highlighters->SynJavaScript);
  Key(editor, Qt::Key_End, Qt::ControlModifier);
  bool up = true;
  TPaintsPerIteration paints(editor, state);
  for (auto _ : state) {
    Key(editor, up ? Qt::Key_Up : Qt::Key_Down);
    up = !up;
  }
}

// The first line from `from` on that holds `needle`, and the byte where it stands.
std::pair<int, int> FindInLines(const TEditorControl& editor, int from, std::string_view needle) {
  for (int line = from; line < editor.LineCount(); ++line) {
    const std::string text = editor.Line(line);
    if (const size_t at = text.find(needle); at != std::string::npos)
      return {line, static_cast<int>(at)};
  }
  return {0, 0};
}

// Waits until the partner drawn is the one of the caret's present place.
void AwaitMatch(TEditorControl& editor) {
  for (int i = 0; i < 1000; ++i) {
    const auto& pair = editor.ShownMatch();
    const TTextCoord caret = editor.Model().Caret().at;
    if (pair && (pair->at.from == caret || pair->at.to == caret)) return;
    QCoreApplication::processEvents();
  }
}

// A screen half way down with everything drawn over the text: the caret's line, the marked
// word's occurrences and a bracket with its partner, both in view. An editor of its own, since
// marking, once on, stays on.
void BM_PaintScreenMatching(benchmark::State& state) {
  auto& own = g_matchingEditors[static_cast<int>(state.range(0))];
  if (!own) {
    own = ScreenEditor();
    own->LoadFromFile(HtmlFile(static_cast<int>(state.range(0))));
    own->SetHighlighter(g_highlighters->MultiHTML);
    while (!own->Model().ScanComplete()) QCoreApplication::processEvents();
  }
  TEditorControl& editor = *own;
  editor.SetTopLine(editor.LineCount() / 2);
  editor.horizontalScrollBar()->setValue(0);
  const auto [line, byte] = FindInLines(editor, editor.TopLine() + 5, "show(");
  editor.SetCaretXY({byte + 5, line + 1});
  editor.SetMarkText("total", 0);
  Paint(editor);
  AwaitMatch(editor);
  if (!editor.ShownMatch()) state.SkipWithError("no partner found");
  for (auto _ : state) Paint(editor);
  state.counters["lines"] = kScreenLines;
  state.counters["columns"] = kScreenColumns;
  own.reset();
}

// A keystroke in the middle of the file before a bracket, until its repaint shows the bracket
// and its partner again: the edit, the paint, the search for the partner at idle time and the
// repaint that draws it.
void BM_KeystrokeMatching(benchmark::State& state) {
  TEditorControl& editor =
      LoadedEditor(HtmlFile(static_cast<int>(state.range(0))), g_highlighters->MultiHTML);
  const auto [line, byte] = FindInLines(editor, editor.LineCount() / 2, "show(");
  editor.SetTopLine(line - 10);
  editor.horizontalScrollBar()->setValue(0);
  editor.SetCaretXY({byte + 5, line + 1});
  Paint(editor);
  AwaitMatch(editor);
  bool type = true;
  TPaintsPerIteration paints(editor, state);
  for (auto _ : state) {
    if (type)
      Key(editor, Qt::Key_A, Qt::NoModifier, "a");
    else
      Key(editor, Qt::Key_Backspace);
    AwaitMatch(editor);
    type = !type;
  }
}

// The search for a partner that is not there: a "(" put into a paragraph's text in the middle
// of the file pairs with nothing below it, so the whole window is walked, as the idle time
// after a caret move may have to. The page's own brackets balance and count as code too.
void BM_BracketMatchGivesUp(benchmark::State& state) {
  TEditorControl& editor =
      LoadedEditor(HtmlFile(static_cast<int>(state.range(0))), g_highlighters->MultiHTML);
  const auto [line, byte] = FindInLines(editor, editor.LineCount() / 2, "<p>Some");
  // "<p>Some (<b>bold</b> ...": the caret on the "(", clear of any tag's end.
  editor.SetCaretXY({byte + 9, line + 1});
  editor.SetSelText("(");
  TEditorModel& model = editor.Model();
  const TTextCoord at{TLineIndex(line), TByteOffset(byte + 8)};
  std::optional<TMatchPair> pair;
  for (auto _ : state) {
    pair = TBracketMatch::Find(model, at);
    benchmark::DoNotOptimize(pair);
  }
  editor.Undo();
  state.SetLabel(pair ? "found" : "gave up");
}

void SizeArgs(benchmark::internal::Benchmark* b) {
  for (int size : g_sizes) b->Arg(size);
  b->Unit(benchmark::kMillisecond);
}

void Register() {
  benchmark::RegisterBenchmark("BM_WcL", BM_WcL)->Apply(SizeArgs)->UseRealTime();
  benchmark::RegisterBenchmark("BM_LoadToFirstPaint", BM_LoadToFirstPaint)
      ->Apply(SizeArgs)
      ->Iterations(3);
  benchmark::RegisterBenchmark("BM_LoadToFirstPaintUnchecked", BM_LoadToFirstPaintUnchecked)
      ->Apply(SizeArgs)
      ->Iterations(3);
  benchmark::RegisterBenchmark("BM_LoadToFirstPaintUtf16", BM_LoadToFirstPaintUtf16)
      ->Apply(SizeArgs)
      ->Iterations(3);
  // Timed by hand from the load: the scan's threads do the work while the editor's thread
  // waits.
  benchmark::RegisterBenchmark("BM_IdleScanToComplete", BM_IdleScanToComplete)
      ->Apply([](benchmark::internal::Benchmark* b) {
        for (int size : g_sizes)
          for (int toEnd : {0, 1}) b->Args({size, toEnd});
        b->Unit(benchmark::kMillisecond);
      })
      ->Iterations(3)
      ->UseManualTime();
  for (int threads : {1, 4, 8})
    benchmark::RegisterBenchmark("BM_BackgroundScanAlone", BM_BackgroundScanAlone)
        ->Args({g_sizes.back(), threads})
        ->Iterations(3)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_PaintScreen", BM_PaintScreen)
      ->Apply(SizeArgs)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_PaintScreenWide", BM_PaintScreenWide)
      ->Arg(0)
      ->Arg(1)
      ->Arg(2)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_PageDownPaint", BM_PageDownPaint)
      ->Apply(SizeArgs)
      ->Iterations(100)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_KeystrokeLine1", BM_KeystrokeLine1)
      ->Apply(SizeArgs)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_KeystrokeLine1NoPaint", BM_KeystrokeLine1NoPaint)
      ->Apply(SizeArgs)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_PaintScreenMatching", BM_PaintScreenMatching)
      ->Apply(SizeArgs)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_KeystrokeMatching", BM_KeystrokeMatching)
      ->Apply(SizeArgs)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_BracketMatchGivesUp", BM_BracketMatchGivesUp)
      ->Apply(SizeArgs)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_ZoomStep", BM_ZoomStep)
      ->Apply(SizeArgs)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_KeystrokeLine1Zoomed", BM_KeystrokeLine1Zoomed)
      ->Apply(SizeArgs)
      ->Unit(benchmark::kMicrosecond);
  for (auto* b :
       {benchmark::RegisterBenchmark("BM_SingleLineOpen", BM_SingleLineOpen),
        benchmark::RegisterBenchmark("BM_SingleLineEndAndHome", BM_SingleLineEndAndHome),
        benchmark::RegisterBenchmark("BM_SingleLineTypeAtEnd", BM_SingleLineTypeAtEnd),
        benchmark::RegisterBenchmark("BM_SingleLineTypeAtStart", BM_SingleLineTypeAtStart),
        benchmark::RegisterBenchmark("BM_SingleLineScanCeiling", BM_SingleLineScanCeiling)})
    b->Arg(10)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_WrapLoadToFirstPaint", BM_WrapLoadToFirstPaint)
      ->Apply(SizeArgs)
      ->Iterations(3);
  benchmark::RegisterBenchmark("BM_WrapPaintScreen", BM_WrapPaintScreen)
      ->Apply(SizeArgs)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_WrapKeystrokeMiddle", BM_WrapKeystrokeMiddle)
      ->Apply(SizeArgs)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_WrapKeystrokeMiddleNoPaint", BM_WrapKeystrokeMiddleNoPaint)
      ->Apply(SizeArgs)
      ->Unit(benchmark::kMicrosecond);
  for (auto* b :
       {benchmark::RegisterBenchmark("BM_WrapSingleLineTypeAtEnd", BM_WrapSingleLineTypeAtEnd),
        benchmark::RegisterBenchmark("BM_WrapSingleLineTypeAtStart", BM_WrapSingleLineTypeAtStart),
        benchmark::RegisterBenchmark("BM_WrapSingleLineDown", BM_WrapSingleLineDown)})
    b->Arg(10)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--sizes=", 0) == 0) {
      g_sizes.clear();
      for (const QString& size : QString::fromStdString(arg.substr(8)).split(','))
        g_sizes.push_back(size.toInt());
    } else {
      rest.push_back(argv[i]);
    }
  }
  int restCount = static_cast<int>(rest.size());
  QTemporaryDir dir;
  g_dir = &dir;
  THighlighters highlighters;
  g_highlighters = &highlighters;
  Register();
  benchmark::Initialize(&restCount, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_editors.clear();
  g_wrappedEditors.clear();
  g_screenEditors.clear();
  g_matchingEditors.clear();
  g_highlighters = nullptr;
  return 0;
}
