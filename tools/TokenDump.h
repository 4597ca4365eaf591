// One scan, several sinks: the JSON-lines token dump, the HTML export and the golden tests
// all read tokens through ScanLines, a full re-scan in the order the editor control uses.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "highlight/SynHighlighter.h"

// Splits at CR LF, LF or CR; a break after the last line starts no further line.
std::vector<std::string> SplitLines(std::string_view data);

// A text cut into lines inside its own buffer: every line-break byte becomes a NUL, so each
// line is NUL-terminated where it lies and nothing is copied per line. Same cuts as
// SplitLines.
class TTextLines {
 public:
  explicit TTextLines(std::string data);
  size_t size() const { return m_lines.size(); }
  // The line's bytes; the byte after them is a NUL.
  std::string_view operator[](size_t k) const { return m_lines[k]; }
  size_t Bytes() const { return m_data.size(); }

 private:
  std::string m_data;
  std::vector<std::string_view> m_lines;
};

// Cuts a byte stream into lines with the same cuts as TTextLines, holding only the block
// being read and the line being put together, so any amount of input takes bounded memory
// (beyond its longest line).
class TLineReader {
 public:
  // Fills up to `size` bytes and returns how many; 0 at the end of the input.
  using TRead = std::function<size_t(char* into, size_t size)>;
  static constexpr size_t kBlockSize = 1 << 16;

  explicit TLineReader(TRead read, size_t blockSize = kBlockSize);
  // The next line without its break; the byte after it is a NUL. Valid until the next call.
  // False at the end of the input.
  bool Next(std::string_view& line);
  // Lines handed out so far.
  int LineCount() const { return m_lines; }

 private:
  TRead m_read;
  std::string m_block;
  size_t m_pos = 0;
  size_t m_end = 0;
  bool m_eof = false;
  bool m_skipLf = false;  // the last line ended with a CR; an LF right after belongs to it
  std::string m_line;     // a line that runs across blocks
  int m_lines = 0;
};

class TTokenSink {
 public:
  virtual ~TTokenSink() = default;
  virtual void LineBegin(int line, TLineState start, std::string_view text) = 0;
  virtual void Token(int start, int kind, std::string_view text,
                     const TSynHighlighterAttributes* style) = 0;
  virtual void LineEnd(TLineState end) = 0;
};

// Full re-scan: reset, then for each line store its start state, scan it to its end.
// Without a highlighter every line is one plain token and every state 0. A NUL byte ends
// a highlighter's scan but not the line: the bytes from it to the line's end follow as one
// plain token (kind 0, no style), as the editor shows them.
void ScanLines(TSynCustomHighlighter* highlighter, const TTextLines& lines, TTokenSink& sink);

// ScanLines one line at a time, for input that is read line by line.
class TLineScan {
 public:
  explicit TLineScan(TSynCustomHighlighter* highlighter);
  // `text` is followed by a NUL.
  void Line(std::string_view text, TTokenSink& sink);

 private:
  TSynCustomHighlighter* m_highlighter;
  int m_line = 0;
};

// Where output goes, piece by piece.
using THtmlWriter = std::function<void(std::string_view)>;

// {"line":0,"start":5,"end":5,"tokens":[[0,8,"<","Symbol"],...]} per line.
class TJsonTokenSink : public TTokenSink {
 public:
  explicit TJsonTokenSink(std::string& out) : m_out(out) {}
  // With a writer, the tokens of a line longer than memory should hold wait in a temporary
  // file, and at such a line's end `out` and they go to `write`.
  TJsonTokenSink(std::string& out, THtmlWriter write);
  ~TJsonTokenSink() override;
  void LineBegin(int line, TLineState start, std::string_view text) override;
  void Token(int start, int kind, std::string_view text,
             const TSynHighlighterAttributes* style) override;
  void LineEnd(TLineState end) override;

  static constexpr size_t kSpillAt = 4 << 20;

 private:
  // The line's tokens as they are written: a buffer that grows and is written into
  // through a pointer, with no per-byte checks.
  class TBytes {
   public:
    // Room for `n` more bytes; Advance says how many were written.
    char* Room(size_t n) {
      if (m_capacity - m_size < n) Grow(n);
      return m_data.get() + m_size;
    }
    void Advance(char* to) { m_size = static_cast<size_t>(to - m_data.get()); }
    std::string_view View() const { return {m_data.get(), m_size}; }
    size_t Size() const { return m_size; }
    void Clear() { m_size = 0; }

   private:
    void Grow(size_t n);
    std::unique_ptr<char[]> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
  };
  // ',"Name"]' or ',null]': what ends a token of the style, made once per style and
  // looked up through a cache in front of the list.
  const std::string& StyleEnd(const TSynHighlighterAttributes* style) {
    if (!style) return m_nullEnd;
    const auto key = reinterpret_cast<std::uintptr_t>(style);
    TCachedEnd& cached = m_endCache[((key >> 4) ^ (key >> 12)) % m_endCache.size()];
    return cached.style == style ? *cached.end : StyleEndMissed(style, cached);
  }
  struct TCachedEnd;
  const std::string& StyleEndMissed(const TSynHighlighterAttributes* style, TCachedEnd& cached);
  void Spill();
  std::string& m_out;
  int m_line = 0;
  TLineState m_start = 0;
  TBytes m_tokens;       // the line's tokens, written after its end state
  size_t m_count = 0;    // tokens of the line so far
  THtmlWriter m_write;
  std::FILE* m_spill = nullptr;
  bool m_spilled = false;  // part of this line's tokens are in m_spill
  std::string m_nullEnd = ",null]";
  // Kept where they are made: the cache points at them.
  std::deque<std::pair<const TSynHighlighterAttributes*, std::string>> m_styleEnds;
  struct TCachedEnd {
    const TSynHighlighterAttributes* style = nullptr;
    const std::string* end = nullptr;
  };
  std::array<TCachedEnd, 256> m_endCache{};
};

// A standalone HTML page: each token a span in its style's colours. The page is written in
// pieces through a buffer of bounded size, so a big file never needs its page in memory.
class THtmlTokenSink : public TTokenSink {
 public:
  THtmlTokenSink(THtmlWriter write, const TSynCustomHighlighter* highlighter,
                 const std::string& title);
  void LineBegin(int line, TLineState start, std::string_view text) override;
  void Token(int start, int kind, std::string_view text,
             const TSynHighlighterAttributes* style) override;
  void LineEnd(TLineState end) override;
  void Finish();
  // The whole scan and page in one loop: neighbouring tokens of one look become one run of
  // the line's bytes, escaped and wrapped in one span.
  void WriteLines(TSynCustomHighlighter* highlighter, const TTextLines& lines);
  // The same one line at a time; the highlighter's state is reset before line 0.
  void WriteLine(TSynCustomHighlighter* highlighter, int line, std::string_view text);

 private:
  static constexpr size_t kBufferSize = 1 << 20;
  void WriteRun(int cls, std::string_view bytes, size_t from);
  // Inline (defined beside its callers), so that the visitor runs it without another call.
  inline void AddToken(int length, const TSynHighlighterAttributes* style);
  static bool VisitToken(void* context, int start, int length, int kind,
                         TSynHighlighterAttributes* style);
  size_t m_runStart = 0;
  size_t m_runPos = 0;
  int m_runClass = -1;
  // The class of a style, from the cache in front of m_classes where it can.
  int ClassOf(const TSynHighlighterAttributes* style) {
    if (!style) return -1;
    const auto key = reinterpret_cast<std::uintptr_t>(style);
    TCached& cached = m_classCache[((key >> 4) ^ (key >> 12)) % m_classCache.size()];
    return cached.style == style ? cached.cls : ClassMissed(style, cached);
  }
  int AddClass(const TSynHighlighterAttributes* style);
  void Reserve(size_t n) {
    if (static_cast<size_t>(m_end - m_put) < n) Flush(n);
  }
  void Flush(size_t room);
  void Put(std::string_view s) {
    std::memcpy(m_put, s.data(), s.size());
    m_put += s.size();
  }
  void AppendShown(std::string_view bytes, size_t from);
  struct TCached;
  int ClassMissed(const TSynHighlighterAttributes* style, TCached& cached);

  THtmlWriter m_write;
  std::string m_buffer;
  char* m_put = nullptr;
  char* m_end = nullptr;
  std::string_view m_line;
  bool m_unitsReady = false;
  std::vector<std::uint8_t> m_units;  // DisplayUnits of the line, when it has high bytes
  // One CSS class per style; -1 for a style that draws like plain text.
  std::vector<std::pair<const TSynHighlighterAttributes*, int>> m_classes;
  // The span tag of each class, padded with NULs to kShortTag bytes, and its own size.
  static constexpr size_t kShortTag = 32;
  void AddClassOpen(std::string tag);
  std::vector<std::string> m_classOpen;
  std::vector<size_t> m_classOpenSize;
  // A background or a line that blanks show too (bytes rather than bits: read per token).
  std::vector<std::uint8_t> m_classShowsOnBlank;
  // A small cache in front of m_classes, indexed by the style's address.
  struct TCached {
    const TSynHighlighterAttributes* style = nullptr;
    int cls = -1;
  };
  std::array<TCached, 256> m_classCache{};
};

std::string DumpJson(TSynCustomHighlighter* highlighter, const TTextLines& lines);
// Writes the page through `write`, piece by piece.
void ExportHtmlTo(const THtmlWriter& write, TSynCustomHighlighter* highlighter,
                  const TTextLines& lines, const std::string& title);
std::string ExportHtml(TSynCustomHighlighter* highlighter, const TTextLines& lines,
                       const std::string& title);

// CSS colour text (#rrggbb) of a colour, resolving the system colours the program uses.
std::string CssColor(TColor color);
