// The typing aids' cost per keystroke with every aid on, beside a plain typed letter at the
// same place (the model's own floor): in the middle of a generated HTML page of --mb MB
// (100 by default), where "</" searches back for the open tag and quotes ask the highlighter
// about the line, and in the middle of a one-line script of --line-mb MB (10), where the
// highlighter is not asked past a bounded distance. Each key is timed on its own and then
// undone, so every repetition meets the same text.
//   typing_bench [--mb=100] [--line-mb=10] [--reps=300]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/SynHighlighterMulti.h"
#include "platform/editor/EditorModel.h"
#include "platform/editor/TypingAids.h"

namespace {

using Clock = std::chrono::steady_clock;

struct TFigure {
  double median = 0;
  double max = 0;
};

// `prepare` (untimed) sets the place, `key` is timed, then the text is put back.
TFigure Time(TEditorModel& m, int reps, const std::function<void()>& prepare,
             const std::function<void()>& key) {
  std::vector<double> ms;
  for (int i = 0; i < reps; ++i) {
    prepare();
    const auto start = Clock::now();
    key();
    (void)m.CaretX();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    while (m.CanUndo()) m.Undo();
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.back()};
}

void Print(const char* what, TFigure figure, TFigure floor) {
  std::printf("  %-44s median %8.4f ms  max %8.4f ms  / floor %6.2f\n", what, figure.median,
              figure.max, floor.median > 0 ? figure.median / floor.median : 0.0);
}

std::string MakePage(int mb) {
  const size_t target = static_cast<size_t>(mb) * 1000 * 1000;
  std::string text;
  text.reserve(target + 256);
  char buf[160];
  for (long n = 0; text.size() < target; ++n) {
    std::snprintf(buf, sizeof buf,
                  "<div class=\"row\" id=\"r%ld\">\n  <td title='t'>foo %ld</td> <b>bold</b>\n"
                  "  <!-- row %ld -->\n</div>\n",
                  n, n, n);
    text += buf;
  }
  return text;
}

std::string MakeLine(int mb) {
  const size_t target = static_cast<size_t>(mb) * 1000 * 1000;
  std::string text;
  for (long i = 0; text.size() < target; ++i)
    text += "var a" + std::to_string(i) + "=function(b){return b+\"x\"+" + std::to_string(i) + "};";
  return text;
}

int Option(int argc, char** argv, const char* name, int fallback) {
  const size_t length = std::strlen(name);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], name, length) == 0 && argv[i][length] == '=')
      return std::atoi(argv[i] + length + 1);
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const int mb = Option(argc, argv, "--mb", 100);
  const int lineMb = Option(argc, argv, "--line-mb", 10);
  const int reps = Option(argc, argv, "--reps", 300);
  std::printf("typing_bench: %u cores, %d repetitions per key\n",
              std::thread::hardware_concurrency(), reps);
  THighlighters highlighters;
  const TTypingOptions all{true, true, true};

  {
    TEditorModel m;
    const TEncoding utf8;
    m.LoadFromBytes(MakePage(mb), &utf8);
    m.SetHighlighter(highlighters.MultiHTML);
    m.SetTabWidth(4);
    TTypingAids aids(m);
    aids.SetOptions(all);
    // The middle of the page, inside a <div>, at the end of a line of text: the view there
    // has had its line states scanned by the paint that showed it.
    const int line = (m.ViewLineCount() / 2) & ~3;
    m.LineStartState(TLineIndex(line + 2));
    const int length = m.LineLength(TLineIndex(line + 1));
    const auto there = [&] { m.SetCaretXY(length + 1, line + 2); };
    std::printf("%d MB page, %d lines, line %d:\n", mb, m.ViewLineCount(), line + 2);
    const TFigure plain = Time(m, reps, there, [&] { m.TypeText("x"); });
    Print("plain letter (model TypeText)", plain, plain);
    Print("letter", Time(m, reps, there, [&] { aids.Type("x"); }), plain);
    Print("( with its closer", Time(m, reps, there, [&] { aids.Type("("); }), plain);
    Print("\" with its closer (asks the highlighter)",
          Time(m, reps, there, [&] { aids.Type("\""); }), plain);
    Print("/ after < completing the tag",
          Time(
              m, reps,
              [&] {
                there();
                m.TypeText("<");
              },
              [&] { aids.Type("/"); }),
          plain);
    const TFigure enter = Time(m, reps, there, [&] { m.NewLine(); });
    Print("plain Enter (model NewLine)", enter, plain);
    Print("Enter (asks the highlighter)", Time(m, reps, there, [&] { aids.NewLine(); }), enter);
    Print("Tab in spaces", Time(m, reps, there, [&] { aids.Tab(); }), plain);
    Print("Backspace in leading spaces",
          Time(
              m, reps, [&] { m.SetCaretXY(3, line + 2); }, [&] { aids.Backspace(); }),
          plain);
  }
  {
    TEditorModel m;
    const TEncoding utf8;
    m.LoadFromBytes(MakeLine(lineMb), &utf8);
    m.SetHighlighter(highlighters.SynJavaScript);
    TTypingAids aids(m);
    aids.SetOptions(all);
    const int middle = m.LineLength(TLineIndex(0)) / 2;
    // A boundary between two statements, where a closer may go.
    const std::string_view text = m.Line(TLineIndex(0));
    const int at = static_cast<int>(text.find(';', size_t(middle))) + 1;
    const auto there = [&] { m.SetCaretXY(at + 1, 1); };
    std::printf("%d MB single line, at byte %d:\n", lineMb, at);
    const int few = std::max(reps / 10, 5);
    const TFigure plain = Time(m, few, there, [&] { m.TypeText("x"); });
    Print("plain letter (model TypeText)", plain, plain);
    Print("( with its closer", Time(m, few, there, [&] { aids.Type("("); }), plain);
    Print("\" with its closer", Time(m, few, there, [&] { aids.Type("\""); }), plain);
    const TFigure enter = Time(m, few, there, [&] { m.NewLine(); });
    Print("plain Enter (model NewLine)", enter, plain);
    Print("Enter", Time(m, few, there, [&] { aids.NewLine(); }), enter);
    Print("Backspace", Time(m, few, there, [&] { aids.Backspace(); }), plain);
  }
  return 0;
}
