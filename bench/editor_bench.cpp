// The editor model's speed and size on big texts, as whole-process figures: load to the
// first screen of tokens (against `wc -l` on the same file in the same run), peak memory,
// typing in line 1, Replace All and its Undo with the peak memory they reach, a search that
// finds nothing, and a file of one long line.
// Each size runs in a child process of its own so that its peak memory is its own; the
// table at the end shows how every figure grows from the first size to the last.
// Then saving, beside the floor of writing the same bytes to a new file.
//   editor_bench [--sizes=10,100] [--dir=/tmp/qm-editor-bench] [--line-mb=10]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/SynHighlighterMulti.h"
#include "platform/editor/CharNav.h"
#include "platform/editor/EditorModel.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

template <class F>
double TimeMs(F&& f) {
  const auto start = Clock::now();
  f();
  return Ms(Clock::now() - start);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Memory figures are in MB of 10^6 bytes, as the files' sizes are.
double KbToMb(long kb) {
  return static_cast<double>(kb) * 1024.0 / 1e6;
}

long VmHwmKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

// Lets VmHWM start again from the memory in use now, so that the next peak read is the one
// of the work in between. Without the file (an old kernel) the peak keeps counting from the
// start, which only overstates.
void ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// An HTML page of about `mb` MB in lines of about 50 bytes; every other line holds "foo".
std::string MakeHtml(const std::string& dir, int mb, long& lines, long& foos) {
  const std::string path = dir + "/page-" + std::to_string(mb) + "mb.html";
  const long target = static_cast<long>(mb) * 1000 * 1000;
  std::string text;
  text.reserve(static_cast<size_t>(target) + 256);
  lines = 0;
  foos = 0;
  char buf[128];
  while (static_cast<long>(text.size()) < target) {
    const long n = lines;
    switch (n % 4) {
      case 0:
        std::snprintf(buf, sizeof buf, "<div class=\"row odd\" id=\"r%ld\" title=\"row\">\n", n);
        break;
      case 1:
        std::snprintf(buf, sizeof buf, "  <td class=\"cell wide\">foo %ld</td> <b>bold</b></td>\n",
                      n);
        ++foos;
        break;
      case 2:
        std::snprintf(buf, sizeof buf, "  <!-- a longer comment about row %ld here -->\n", n);
        break;
      default:
        std::snprintf(buf, sizeof buf, "  <a href=\"page%ld.html\">the link &amp; foo</a><br>\n",
                      n);
        ++foos;
    }
    text += buf;
    ++lines;
  }
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Minified script: one line of about `mb` MB.
std::string MakeOneLine(const std::string& dir, int mb) {
  const std::string path = dir + "/one-line-" + std::to_string(mb) + "mb.js";
  std::string text;
  const long target = static_cast<long>(mb) * 1000 * 1000;
  for (long i = 0; static_cast<long>(text.size()) < target; ++i)
    text += "var a" + std::to_string(i) + "=function(b){return b+\"x\"+" + std::to_string(i) + "};";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The tokens of lines [first, first + count), as painting reads them: a painter showing
// only the first `columns` bytes of a line stops there.
long ScanScreen(TEditorModel& m, TSynCustomHighlighter& h, int first, int count,
                int columns = 1 << 30) {
  long tokens = 0;
  for (int k = first; k < std::min(first + count, m.ViewLineCount()); ++k) {
    m.RestoreLineStart(TLineIndex(k));
    const std::string line(m.Line(TLineIndex(k)));
    h.BeginLine(line.c_str(), k);
    while (!h.IsLineEnd() && h.CurrentTokenStart() < columns) {
      tokens += h.CurrentTokenLength() > 0;
      h.AdvanceToken();
    }
  }
  return tokens;
}

void Emit(FILE* out, const std::string& key, double value) {
  std::fprintf(out, "%s %.3f\n", key.c_str(), value);
  std::fflush(out);
}

// Everything measured for one size, written as "key value" lines.
void RunSize(int mb, const std::string& dir, FILE* out) {
  long lines = 0;
  long foos = 0;
  const std::string path = MakeHtml(dir, mb, lines, foos);
  Emit(out, "lines", static_cast<double>(lines));
  Emit(out, "foo occurrences", static_cast<double>(foos));
  // Warm the page cache, then time wc -l and our load on the same file.
  // A failed shell command would make the ceiling meaningless, so it is said.
  const auto run = [](const std::string& command) {
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
  };
  run("cat '" + path + "' > /dev/null");
  const std::string wc = "wc -l '" + path + "' > /dev/null";
  std::vector<double> wcTimes;
  for (int i = 0; i < 3; ++i) wcTimes.push_back(TimeMs([&] { run(wc); }));
  Emit(out, "wc -l ms", Median(wcTimes));

  THighlighters highlighters;
  TSynCustomHighlighter& html = *highlighters.MultiHTML;
  TEditorModel m;
  long tokens = 0;
  const double load = TimeMs([&] {
    m.LoadFromFile(path);
    m.SetHighlighter(&html);
    m.SetLinesInWindow(60);
    tokens = ScanScreen(m, html, 0, 60);
  });
  Emit(out, "load to first screen ms", load);
  Emit(out, "load / wc -l", load / Median(wcTimes));
  Emit(out, "peak memory after load MB", KbToMb(VmHwmKb()));
  Emit(out, "file MB", static_cast<double>(std::filesystem::file_size(path)) / 1e6);
  if (tokens == 0) Emit(out, "ERROR no tokens", 0);

  // Typing a letter into line 1, which leaves its end state as it was; then the line is
  // painted again and the status bar reads the caret.
  m.SetCaretXY(3, 1);
  std::vector<double> typing;
  for (int i = 0; i < 2000; ++i) {
    typing.push_back(TimeMs([&] {
      m.TypeText("x");
      (void)m.CaretX();
      ScanScreen(m, html, 0, 1);
    }));
  }
  Emit(out, "type in line 1 median ms", Median(typing));
  Emit(out, "type in line 1 max ms", *std::max_element(typing.begin(), typing.end()));

  // One screen of tokens deep inside the text (its start states scanned once before).
  const int middle = m.ViewLineCount() / 2;
  m.LineStartState(TLineIndex(middle + 60));
  std::vector<double> screens;
  for (int i = 0; i < 50; ++i) screens.push_back(TimeMs([&] { ScanScreen(m, html, middle, 60); }));
  Emit(out, "tokens of one screen ms", Median(screens));

  std::vector<double> misses, missesCase;
  for (int i = 0; i < 3; ++i) {
    m.SetCaretXY(1, 1);
    misses.push_back(TimeMs([&] {
      if (m.SearchReplace("no such text", "", 0) != 0) Emit(out, "ERROR found", 0);
    }));
    m.SetCaretXY(1, 1);
    missesCase.push_back(TimeMs([&] { m.SearchReplace("no such text", "", soMatchCase); }));
  }
  Emit(out, "failing search ms", Median(misses));
  Emit(out, "failing search, match case ms", Median(missesCase));

  // Replace All of every "foo" and its Undo, each with the peak memory up to its end from
  // just before the Replace All, beside the goal of 1.5 times the file plus 64 MB.
  m.SetCaretXY(1, 1);
  const long peakBefore = VmHwmKb();
  ResetPeak();
  int replaced = 0;
  const double all =
      TimeMs([&] { replaced = m.SearchReplace("foo", "bar", soReplace | soReplaceAll); });
  Emit(out, "replace all ms", all);
  Emit(out, "replaced", replaced);
  Emit(out, "peak memory, replace all MB", KbToMb(VmHwmKb()));
  Emit(out, "undo replace all ms", TimeMs([&] { m.Undo(); }));
  const long peakEdit = VmHwmKb();
  Emit(out, "peak memory, replace all + undo MB", KbToMb(peakEdit));
  const double fileMb = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  Emit(out, "goal: 1.5 x file + 64 MB", 1.5 * fileMb + 64);
  Emit(out, "peak, replace all + undo / goal", KbToMb(peakEdit) / (1.5 * fileMb + 64));

  // Saving: the floor is writing the same bytes to a new file and flushing it, which any
  // save that never damages a file pays; a second save also reads the file back to hash it,
  // its time being too recent to trust; a file with a second name is rewritten in place
  // behind a backup.
  const std::string bytes = m.SaveToBytes();
  const std::string floorPath = dir + "/floor.html";
  const double floor = TimeMs([&] {
    const int fd = ::open(floorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) ||
        ::fsync(fd) != 0)
      Emit(out, "ERROR floor write", 0);
    ::close(fd);
  });
  Emit(out, "write + fsync floor ms", floor);
  const std::string saved = dir + "/saved.html";
  std::remove(saved.c_str());
  const double first = TimeMs([&] { m.SaveToFile(saved); });
  Emit(out, "save new file ms", first);
  Emit(out, "save new file / floor", first / floor);
  m.SetModified(true);
  const double again = TimeMs([&] {
    if (m.SaveToFile(saved) != TSaveOutcome::soSaved) Emit(out, "ERROR asked", 0);
  });
  Emit(out, "save again (rename) ms", again);
  Emit(out, "save again / floor", again / floor);
  const std::string second = dir + "/saved-link.html";
  std::remove(second.c_str());
  if (::link(saved.c_str(), second.c_str()) != 0) Emit(out, "ERROR second name", 0);
  const double inPlace = TimeMs([&] { m.SaveToFile(saved); });
  Emit(out, "save in place ms", inPlace);
  Emit(out, "save in place / floor", inPlace / floor);
  for (const std::string& name : {floorPath, saved, second}) std::remove(name.c_str());
  Emit(out, "peak memory at the end MB", KbToMb(std::max(peakBefore, VmHwmKb())));
}

void RunOneLine(int mb, const std::string& dir, FILE* out) {
  const std::string path = MakeOneLine(dir, mb);
  THighlighters highlighters;
  TSynCustomHighlighter& js = *highlighters.SynJavaScript;
  TEditorModel m;
  const double open = TimeMs([&] {
    m.LoadFromFile(path);
    m.SetHighlighter(&js);
    ScanScreen(m, js, 0, 1, 200);
  });
  Emit(out, "one line: open, first screen ms", open);
  const TLineIndex line(0);
  const double end = TimeMs([&] {
    // Scrolling to the end: the caret to the line's end and the cells before it.
    m.MoveCaret(TCaretMove::cmLineEnd, false);
    const TDisplayColumn last = m.DisplayColumnOf(m.Caret());
    (void)m.PointAtDisplay(line, last);
  });
  Emit(out, "one line: scroll to end ms", end);
  std::vector<double> model, paint;
  for (int i = 0; i < 30; ++i) {
    model.push_back(TimeMs([&] {
      m.TypeText("x");
      (void)m.CaretX();
      (void)m.DisplayColumnOf(m.Caret());
    }));
    paint.push_back(TimeMs([&] { ScanScreen(m, js, 0, 1); }));
  }
  Emit(out, "one line: keystroke (model) ms", Median(model));
  // The end of the line can only be painted by scanning the whole line up to it.
  Emit(out, "one line: tokens up to its end ms", Median(paint));
}

std::vector<int> ParseSizes(const std::string& s) {
  std::vector<int> sizes;
  std::stringstream in(s);
  std::string item;
  while (std::getline(in, item, ',')) sizes.push_back(std::atoi(item.c_str()));
  return sizes;
}

// Runs `body` in a child process and reads back its "key value" lines.
std::vector<std::pair<std::string, double>> InChild(void (*body)(int, const std::string&, FILE*),
                                                    int mb, const std::string& dir) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(1);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    FILE* out = fdopen(fds[1], "w");
    body(mb, dir, out);
    std::fclose(out);
    _exit(0);
  }
  close(fds[1]);
  FILE* in = fdopen(fds[0], "r");
  std::vector<std::pair<std::string, double>> results;
  char line[512];
  while (std::fgets(line, sizeof line, in)) {
    std::string text(line);
    const size_t space = text.rfind(' ');
    results.emplace_back(text.substr(0, space), std::atof(text.c_str() + space + 1));
  }
  std::fclose(in);
  int status = 0;
  waitpid(pid, &status, 0);
  return results;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes{10, 100};
  std::string dir = "/tmp/qm-editor-bench";
  int lineMb = 10;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--sizes=", 0) == 0) sizes = ParseSizes(arg.substr(8));
    if (arg.rfind("--dir=", 0) == 0) dir = arg.substr(6);
    if (arg.rfind("--line-mb=", 0) == 0) lineMb = std::atoi(arg.c_str() + 10);
  }
  std::filesystem::create_directories(dir);
  std::printf("cores (nproc): %ld\n", sysconf(_SC_NPROCESSORS_ONLN));
  std::vector<std::vector<std::pair<std::string, double>>> columns;
  for (int mb : sizes) columns.push_back(InChild(&RunSize, mb, dir));
  std::printf("\n%-36s", "HTML text");
  for (int mb : sizes) std::printf("%12d MB", mb);
  if (sizes.size() > 1) std::printf("%12s", "growth");
  std::printf("\n");
  for (size_t row = 0; row < columns[0].size(); ++row) {
    std::printf("%-36s", columns[0][row].first.c_str());
    for (const auto& column : columns)
      std::printf("%15.3f", row < column.size() ? column[row].second : 0.0);
    if (sizes.size() > 1 && row < columns.back().size() && columns[0][row].second > 0)
      std::printf("%11.2fx", columns.back()[row].second / columns[0][row].second);
    std::printf("\n");
  }
  std::printf("\n");
  for (const auto& [key, value] : InChild(&RunOneLine, lineMb, dir))
    std::printf("%-36s%15.3f   (%d MB)\n", key.c_str(), value, lineMb);
  return 0;
}
