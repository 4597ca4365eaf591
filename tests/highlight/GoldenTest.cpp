// Golden files: every example under examples/<instance>/ is dumped with the tool's own JSON
// writer and compared with its .tokens file. Each example also checks that CR LF, LF and CR
// files give the same tokens, and (where the whole state is in the line state) that a
// line-by-line scan from the stored start states gives the continuous scan's tokens. A file
// "kinds" in an instance folder lists the token kinds its examples must use between them.
//
// On a difference the test writes x.tokens.new beside the example; promote.sh accepts them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/Highlighters.h"
#include "highlight/SynHighlighterMulti.h"
#include "tools/TokenDump.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string WithBreaks(const TTextLines& lines, const char* brk) {
  std::string out;
  for (size_t k = 0; k < lines.size(); ++k) out += std::string(lines[k]) + brk;
  return out;
}

// Collects the tokens of each line as text, and the kinds seen.
class TCollectSink : public TTokenSink {
 public:
  std::vector<std::string> lines;
  std::set<int> kinds;
  void LineBegin(int, TLineState, std::string_view) override { lines.emplace_back(); }
  void Token(int start, int kind, std::string_view text,
             const TSynHighlighterAttributes* style) override {
    kinds.insert(kind);
    lines.back() += std::to_string(start) + "," + std::to_string(kind) + "," + std::string(text) +
                    "," + (style ? style->Name() : "-") + ";";
  }
  void LineEnd(TLineState end) override { lines.back() += "|" + std::to_string(end); }
};

int FirstDifferentLine(const std::string& a, const std::string& b) {
  std::istringstream sa(a), sb(b);
  std::string la, lb;
  int n = 1;
  while (true) {
    const bool ha = static_cast<bool>(std::getline(sa, la));
    const bool hb = static_cast<bool>(std::getline(sb, lb));
    if (!ha && !hb) return 0;
    if (ha != hb || la != lb) return n;
    ++n;
  }
}

// Start states (and the contexts beside them) of every line from a full re-scan, and the
// restart of one line from them, as the editor restarts its scans.
struct TLineStarts {
  std::vector<TLineState> states;
  std::vector<TLineContext> contexts;
};

TLineStarts ScanStarts(TSynCustomHighlighter* h, const TTextLines& lines) {
  TLineStarts starts;
  h->ResetLineState();
  for (size_t k = 0; k < lines.size(); ++k) {
    starts.states.push_back(h->SaveLineState());
    starts.contexts.emplace_back();
    h->SaveLineContext(starts.contexts.back(), static_cast<int>(k) - 1);
    h->BeginLine(lines[k].data(), static_cast<int>(k));
    h->ScanToLineEnd();
  }
  return starts;
}

void RestoreStart(TSynCustomHighlighter* h, const TLineStarts& starts, size_t k) {
  h->RestoreLineState(starts.states[k]);
  const TLineContext& context = starts.contexts[k];
  TLineContextReader in{context.data(), context.data() + context.size()};
  h->RestoreLineContext(in, static_cast<int>(k));
}

void CheckLineByLine(TSynCustomHighlighter* h, const TTextLines& lines,
                     const std::vector<std::string>& continuous, const std::string& where) {
  // Every line on its own from the full re-scan's start states.
  const TLineStarts starts = ScanStarts(h, lines);
  for (size_t k = lines.size(); k-- > 0;) {
    RestoreStart(h, starts, k);
    TCollectSink one;
    one.LineBegin(0, 0, lines[k]);
    h->BeginLine(lines[k].data(), static_cast<int>(k));
    while (!h->IsLineEnd()) {
      one.Token(h->CurrentTokenStart(), h->CurrentTokenKind(), h->CurrentTokenText(),
                h->CurrentTokenStyle());
      h->AdvanceToken();
    }
    one.LineEnd(h->SaveLineState());
    if (one.lines[0] != continuous[k]) {
      ADD_FAILURE() << where << ":" << k + 1
                    << ": line scanned alone differs\n  alone:      " << one.lines[0]
                    << "\n  continuous: " << continuous[k];
      return;
    }
  }
}

// ScanToColumn stops on the first token that reaches the column, as the token walk would,
// and the walk goes on from there as it would have: the columns tried are every token's
// edges and their neighbours (in an embedding highlighter, the markers' too).
void CheckScannedToColumns(TSynCustomHighlighter* h, const TTextLines& lines,
                           const std::string& where) {
  struct TToken {
    int start, length, kind;
    bool operator==(const TToken&) const = default;
  };
  const auto walk = [h] {
    std::vector<TToken> tokens;
    for (; !h->IsLineEnd(); h->AdvanceToken())
      tokens.push_back({h->CurrentTokenStart(), h->CurrentTokenLength(), h->CurrentTokenKind()});
    tokens.push_back({h->CurrentTokenStart(), 0, -1});
    return std::make_pair(tokens, h->SaveLineState());
  };
  const TLineStarts starts = ScanStarts(h, lines);
  const auto begin = [&](size_t k) {
    RestoreStart(h, starts, k);
    h->BeginLine(lines[k].data(), static_cast<int>(k));
  };
  for (size_t k = 0; k < lines.size(); ++k) {
    begin(k);
    const auto [tokens, end] = walk();
    std::set<int> columns;
    for (const TToken& t : tokens)
      for (const int c : {t.start - 1, t.start, t.start + 1, t.start + t.length - 1,
                          t.start + t.length, t.start + t.length + 1})
        columns.insert(c);
    for (const int column : columns) {
      begin(k);
      h->ScanToColumn(column);
      size_t first = 0;
      while (first + 1 < tokens.size() && tokens[first].start + tokens[first].length < column)
        ++first;
      const auto [rest, restEnd] = walk();
      if (rest != std::vector<TToken>(tokens.begin() + static_cast<std::ptrdiff_t>(first),
                                      tokens.end()) ||
          restEnd != end) {
        ADD_FAILURE() << where << ":" << k + 1 << ": ScanToColumn(" << column
                      << ") stops elsewhere than the walk, or the walk goes on otherwise";
        return;
      }
    }
  }
}

// A scanner that can resume inside a line (the editor keeps such points along lines of
// megabytes) must go on from any token exactly as the scan that never stopped: the same
// tokens to the line's end and the same end state.
void CheckResumedInLine(TSynCustomHighlighter* h, const TTextLines& lines,
                        const std::string& where) {
  auto token = [&] {
    return std::to_string(h->CurrentTokenStart()) + "," + std::to_string(h->CurrentTokenKind()) +
           "," + h->CurrentTokenText() + "," +
           (h->CurrentTokenStyle() ? h->CurrentTokenStyle()->Name() : "-") + ";";
  };
  h->ResetLineState();
  for (size_t k = 0; k < lines.size(); ++k) {
    const int line = static_cast<int>(k);
    std::vector<std::string> tokens;
    std::vector<TSynCustomHighlighter::TResumePoint> points;
    h->BeginLine(lines[k].data(), line);
    while (!h->IsLineEnd()) {
      TSynCustomHighlighter::TResumePoint point;
      if (!h->SaveResumePoint(point)) return;  // this scanner always starts at a line's start
      points.push_back(point);
      tokens.push_back(token());
      h->AdvanceToken();
    }
    const TLineState end = h->SaveLineState();
    // Every token of a short line, a sample of a long one's.
    const size_t step = tokens.size() > 300 ? tokens.size() / 97 : 1;
    for (size_t i = 0; i < points.size(); i += step) {
      std::string expected;
      for (size_t j = i; j < tokens.size(); ++j) expected += tokens[j];
      expected += "|" + std::to_string(end);
      h->ResumeLine(lines[k].data(), line, points[i]);
      std::string resumed;
      while (!h->IsLineEnd()) {
        resumed += token();
        h->AdvanceToken();
      }
      resumed += "|" + std::to_string(h->SaveLineState());
      if (resumed != expected) {
        ADD_FAILURE() << where << ":" << k + 1 << ": resumed at token " << i
                      << " differs\n  resumed:    " << resumed << "\n  continuous: " << expected;
        return;
      }
    }
    // The continuous scan goes on from the line's end state.
    h->RestoreLineState(end);
  }
}

// The same scan through ForEachToken, which the HTML export and the editor's painting use,
// must give the same lines; also when the visitor stops now and then (every `stopEvery`th
// token) and the walk goes on after an AdvanceToken, as painting does at the view's edge.
std::vector<std::string> ScanByVisitor(TSynCustomHighlighter* h, const TTextLines& lines,
                                       int stopEvery) {
  struct TVisit {
    std::string_view line;
    std::string out;
    int stopEvery;
    int seen;
    static bool Token(void* self, int start, int length, int kind,
                      TSynHighlighterAttributes* style) {
      auto* v = static_cast<TVisit*>(self);
      v->out +=
          std::to_string(start) + "," + std::to_string(kind) + "," +
          std::string(v->line.substr(static_cast<size_t>(start), static_cast<size_t>(length))) +
          "," + (style ? style->Name() : "-") + ";";
      return v->stopEvery == 0 || ++v->seen % v->stopEvery != 0;
    }
  };
  std::vector<std::string> result;
  h->ResetLineState();
  for (size_t k = 0; k < lines.size(); ++k) {
    TVisit v{lines[k], {}, stopEvery, 0};
    h->BeginLine(lines[k].data(), static_cast<int>(k));
    h->ForEachToken(&TVisit::Token, &v);
    while (!h->IsLineEnd()) {
      h->AdvanceToken();
      h->ForEachToken(&TVisit::Token, &v);
    }
    result.push_back(v.out + "|" + std::to_string(h->SaveLineState()));
  }
  return result;
}

void RunInstance(const fs::path& dir) {
  // <instance>[@modern|@classic][@<SQL dialect>], the parts after the name in any order.
  const std::string folder = dir.filename().string();
  std::vector<std::string> parts;
  for (size_t from = 0;;) {
    const size_t at = folder.find('@', from);
    parts.push_back(folder.substr(from, at == std::string::npos ? at : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  const std::string name = parts[0];
  THighlighters all;
  TSynCustomHighlighter* h = all.Find(name);
  if (!h) GTEST_SKIP() << name << " is not built";
  for (size_t i = 1; i < parts.size(); ++i) {
    TSynSyntax syntax;
    if (SyntaxFromName(parts[i], syntax)) {
      all.SetSyntax(syntax);
      ASSERT_EQ(h->Syntax(), syntax) << folder << ": " << name << " has no " << parts[i]
                                     << " rules";
    } else {
      all.SetSQLDialect(parts[i]);
    }
  }

  std::set<int> kindsSeen;
  std::vector<fs::path> examples;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string fn = entry.path().filename().string();
    if (!entry.is_regular_file() || fn == "kinds" || fn.ends_with(".tokens") ||
        fn.ends_with(".new"))
      continue;
    examples.push_back(entry.path());
  }
  std::sort(examples.begin(), examples.end());
  for (const fs::path& example : examples) {
    const std::string where = example.string();
    const TTextLines lines(ReadFile(example));
    const std::string dump = DumpJson(h, lines);
    const fs::path golden = example.string() + ".tokens";
    const fs::path fresh = example.string() + ".tokens.new";
    if (!fs::exists(golden)) {
      std::ofstream(fresh, std::ios::binary) << dump;
      ADD_FAILURE() << where << ":1: no golden file; wrote " << fresh.string();
    } else if (const std::string expected = ReadFile(golden); expected != dump) {
      std::ofstream(fresh, std::ios::binary) << dump;
      ADD_FAILURE() << golden.string() << ":" << FirstDifferentLine(expected, dump)
                    << ": tokens differ; wrote " << fresh.string();
    } else {
      fs::remove(fresh);
    }

    TCollectSink continuous;
    ScanLines(h, lines, continuous);
    EXPECT_EQ(ScanByVisitor(h, lines, 0), continuous.lines) << where << ": ForEachToken differs";
    EXPECT_EQ(ScanByVisitor(h, lines, 3), continuous.lines)
        << where << ": ForEachToken stopped and resumed differs";
    kindsSeen.insert(continuous.kinds.begin(), continuous.kinds.end());
    for (const char* brk : {"\r\n", "\n", "\r"}) {
      TCollectSink other;
      ScanLines(h, TTextLines(WithBreaks(lines, brk)), other);
      EXPECT_EQ(other.lines, continuous.lines) << where << ": line breaks change the tokens";
    }
    CheckLineByLine(h, lines, continuous.lines, where);
    CheckScannedToColumns(h, lines, where);
    CheckResumedInLine(h, lines, where);
    CheckResumedInLine(h, TTextLines(WithBreaks(lines, " ")), where + " as one line");
  }

  if (fs::exists(dir / "kinds")) {
    std::istringstream in(ReadFile(dir / "kinds"));
    int kind;
    while (in >> kind)
      EXPECT_TRUE(kindsSeen.count(kind)) << dir.string() << ": no example uses kind " << kind;
  }
}

const bool kRegistered = [] {
  const fs::path root = fs::path(QM_SOURCE_DIR) / "tests" / "highlight" / "examples";
  if (!fs::exists(root)) return false;
  std::vector<fs::path> dirs;
  for (const auto& entry : fs::directory_iterator(root))
    if (entry.is_directory()) dirs.push_back(entry.path());
  std::sort(dirs.begin(), dirs.end());
  for (const fs::path& dir : dirs) {
    std::string testName = dir.filename().string();
    for (char& c : testName)
      if (c == '@') c = '_';
    testing::RegisterTest("Golden", testName.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                          [dir]() -> testing::Test* {
                            struct T : testing::Test {
                              fs::path d;
                              explicit T(fs::path p) : d(std::move(p)) {}
                              void TestBody() override { RunInstance(d); }
                            };
                            return new T(dir);
                          });
  }
  return true;
}();

}  // namespace
