// Token dump (JSON lines) and HTML export.
#include "tools/TokenDump.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "highlight/SynHighlighterMulti.h"
#include "platform/text/ByteText.h"

std::vector<std::string> SplitLines(std::string_view data) {
  std::vector<std::string> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < data.size()) {
    const char c = data[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(data.substr(start, i - start));
      i += (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < data.size()) lines.emplace_back(data.substr(start));
  return lines;
}

TTextLines::TTextLines(std::string data) : m_data(std::move(data)) {
  char* p = m_data.data();
  char* const end = p + m_data.size();
  // The next CR and LF are found with memchr and kept until passed, so text without CRs
  // costs one search for them in all.
  char* cr = static_cast<char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
  char* lf = static_cast<char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
  char* start = p;
  while (cr || lf) {
    char* brk = !cr ? lf : !lf ? cr : std::min(cr, lf);
    m_lines.emplace_back(start, static_cast<size_t>(brk - start));
    const bool pair = brk == cr && brk + 1 < end && brk[1] == '\n';
    *brk = '\0';
    if (pair) brk[1] = '\0';
    start = brk + (pair ? 2 : 1);
    if (cr && cr < start)
      cr = static_cast<char*>(std::memchr(start, '\r', static_cast<size_t>(end - start)));
    if (lf && lf < start)
      lf = static_cast<char*>(std::memchr(start, '\n', static_cast<size_t>(end - start)));
  }
  if (start < end) m_lines.emplace_back(start, static_cast<size_t>(end - start));
}

TLineReader::TLineReader(TRead read, size_t blockSize)
    : m_read(std::move(read)), m_block(blockSize, '\0') {}

bool TLineReader::Next(std::string_view& line) {
  m_line.clear();
  bool partial = false;
  while (true) {
    if (m_pos == m_end) {
      if (m_eof) break;
      m_pos = 0;
      m_end = m_read(m_block.data(), m_block.size());
      if (m_end == 0) {
        m_eof = true;
        break;
      }
    }
    if (m_skipLf) {
      m_skipLf = false;
      if (m_block[m_pos] == '\n') {
        ++m_pos;
        continue;
      }
    }
    char* const p = m_block.data() + m_pos;
    const size_t n = m_end - m_pos;
    char* brk = static_cast<char*>(std::memchr(p, '\n', n));
    if (char* cr = static_cast<char*>(std::memchr(p, '\r', brk ? size_t(brk - p) : n))) brk = cr;
    if (!brk) {
      m_line.append(p, n);
      partial = true;
      m_pos = m_end;
      continue;
    }
    const size_t length = size_t(brk - p);
    m_skipLf = *brk == '\r';
    m_pos += length + 1;
    ++m_lines;
    if (!partial) {
      // The whole line lies in the block: its break byte becomes its NUL.
      *brk = '\0';
      line = std::string_view(p, length);
      return true;
    }
    m_line.append(p, length);
    line = m_line;
    return true;
  }
  if (!partial) return false;
  ++m_lines;
  line = m_line;
  return true;
}

TLineScan::TLineScan(TSynCustomHighlighter* h) : m_highlighter(h) {
  if (h) h->ResetLineState();
}

void TLineScan::Line(std::string_view text, TTokenSink& sink) {
  const int k = m_line++;
  TSynCustomHighlighter* const h = m_highlighter;
  if (!h) {
    sink.LineBegin(k, 0, text);
    sink.Token(0, 0, text, nullptr);
    sink.LineEnd(0);
    return;
  }
  sink.LineBegin(k, h->SaveLineState(), text);
  h->BeginLine(text.data(), k);
  // Through the highlighter's own loop: one call per line rather than five per token.
  struct TVisit {
    std::string_view text;
    TTokenSink& sink;
    size_t end = 0;
    static bool Token(void* self, int start, int length, int kind,
                      TSynHighlighterAttributes* style) {
      auto& v = *static_cast<TVisit*>(self);
      // The token's bytes where they lie in the line, without a copy (a token is always
      // inside its line; the bounds only keep a faulty highlighter from reading past it).
      const size_t from = std::min(size_t(std::max(start, 0)), v.text.size());
      const std::string_view token = v.text.substr(from, size_t(std::max(length, 0)));
      v.sink.Token(start, kind, token, style);
      v.end = std::max(v.end, size_t(start) + token.size());
      return true;
    }
  } visit{text, sink};
  h->ForEachToken(&TVisit::Token, &visit);
  const size_t end = visit.end;
  if (end < text.size()) sink.Token(int(end), 0, text.substr(end), nullptr);
  sink.LineEnd(h->SaveLineState());
}

void ScanLines(TSynCustomHighlighter* h, const TTextLines& lines, TTokenSink& sink) {
  TLineScan scan(h);
  for (size_t k = 0; k < lines.size(); ++k) scan.Line(lines[k], sink);
}

namespace {

// Bytes as the Latin-1 code points they are, JSON-escaped.
void AppendJsonString(std::string& out, std::string_view bytes) {
  out += '"';
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b == '"' || b == '\\') {
      out += '\\';
      out += static_cast<char>(b);
    } else if (b < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", b);
      out += buf;
    } else {
      AppendUtf8(out, b);
    }
  }
  out += '"';
}

void AppendHtmlEscaped(std::string& out, std::string_view utf8) {
  for (char c : utf8) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

TColor SystemColorRgb(TColor color) {
  switch (color) {
    case clWindowText:
      return clBlack;
    case clWindow:
      return clWhite;
    case clHighlight:
      return clNavy;
    case clHighlightText:
      return clWhite;
    case clBtnFace:
      return clSilver;
    case clGrayText:
      return clGray;
    default:
      return clBlack;
  }
}

}  // namespace

std::string CssColor(TColor color) {
  if (color & clSystemColor) color = SystemColorRgb(color);
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF,
                (color >> 16) & 0xFF);
  return buf;
}

TJsonTokenSink::TJsonTokenSink(std::string& out, THtmlWriter write)
    : m_out(out), m_write(std::move(write)) {}

TJsonTokenSink::~TJsonTokenSink() {
  if (m_spill) std::fclose(m_spill);
}

void TJsonTokenSink::TBytes::Grow(size_t n) {
  const size_t capacity = std::max({m_size + n, m_capacity * 2, size_t(4096)});
  auto data = std::make_unique_for_overwrite<char[]>(capacity);
  if (m_size > 0) std::memcpy(data.get(), m_data.get(), m_size);
  m_data = std::move(data);
  m_capacity = capacity;
}

namespace {

// What a byte becomes inside a JSON string, as its Latin-1 code point: itself, a
// backslash escape, "\u00XX" for a control character, or two bytes of UTF-8 for 0x80 and up.
struct TJsonByte {
  std::uint8_t size;
  char bytes[6];
};

constexpr std::array<TJsonByte, 256> kJsonBytes = [] {
  std::array<TJsonByte, 256> table{};
  constexpr char kHex[] = "0123456789abcdef";
  for (int b = 0; b < 256; ++b) {
    TJsonByte& e = table[static_cast<size_t>(b)];
    if (b == '"' || b == '\\') {
      e = {2, {'\\', static_cast<char>(b)}};
    } else if (b < 0x20) {
      e = {6, {'\\', 'u', '0', '0', kHex[b >> 4], kHex[b & 15]}};
    } else if (b < 0x80) {
      e = {1, {static_cast<char>(b)}};
    } else {
      e = {2, {static_cast<char>(0xC0 | (b >> 6)), static_cast<char>(0x80 | (b & 0x3F))}};
    }
  }
  return table;
}();

// Bytes copied into a JSON string as they are.
constexpr std::array<bool, 256> kJsonPlain = [] {
  std::array<bool, 256> t{};
  for (int b = 0; b < 256; ++b) t[static_cast<size_t>(b)] = kJsonBytes[static_cast<size_t>(b)].size == 1;
  return t;
}();

// Writes `bytes` as a JSON string at `to`, which has room for 6 bytes per byte and 2 more.
char* PutJsonString(char* to, std::string_view bytes) {
  *to++ = '"';
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  // Byte by byte: most tokens are a few bytes long, shorter than a copy call is worth.
  while (p < end) {
    const auto c = static_cast<unsigned char>(*p++);
    if (kJsonPlain[c]) {
      *to++ = static_cast<char>(c);
      continue;
    }
    const TJsonByte& e = kJsonBytes[c];
    std::memcpy(to, e.bytes, sizeof e.bytes);  // the table's entries have room for six
    to += e.size;
  }
  *to++ = '"';
  return to;
}

// Most numbers here are columns and kinds, one or two digits.
inline char* PutNumber(char* to, std::int64_t value) {
  if (value >= 0 && value < 10) {
    *to = static_cast<char>('0' + value);
    return to + 1;
  }
  if (value >= 10 && value < 100) {
    to[0] = static_cast<char>('0' + value / 10);
    to[1] = static_cast<char>('0' + value % 10);
    return to + 2;
  }
  return std::to_chars(to, to + 24, value).ptr;
}

}  // namespace

const std::string& TJsonTokenSink::StyleEndMissed(const TSynHighlighterAttributes* style,
                                                  TCachedEnd& cached) {
  const std::string* end = nullptr;
  for (const auto& [known, text] : m_styleEnds)
    if (known == style) end = &text;
  if (!end) {
    std::string text = ",";
    AppendJsonString(text, style->Name());
    text += ']';
    end = &m_styleEnds.emplace_back(style, std::move(text)).second;
  }
  cached = {style, end};
  return *end;
}

void TJsonTokenSink::LineBegin(int line, TLineState start, std::string_view) {
  m_line = line;
  m_start = start;
  m_tokens.Clear();
  m_count = 0;
}

void TJsonTokenSink::Token(int start, int kind, std::string_view text,
                           const TSynHighlighterAttributes* style) {
  const std::string& end = StyleEnd(style);
  char* to = m_tokens.Room(text.size() * 6 + end.size() + 64);
  if (m_count++ > 0) *to++ = ',';
  *to++ = '[';
  to = PutNumber(to, start);
  *to++ = ',';
  to = PutNumber(to, kind);
  *to++ = ',';
  to = PutJsonString(to, text);
  std::memcpy(to, end.data(), end.size());
  to += end.size();
  m_tokens.Advance(to);
  if (m_write && m_tokens.Size() >= kSpillAt) Spill();
}

void TJsonTokenSink::Spill() {
  if (!m_spill) m_spill = std::tmpfile();
  // Without a temporary file the tokens stay in memory, as without a writer.
  const std::string_view tokens = m_tokens.View();
  if (!m_spill || std::fwrite(tokens.data(), 1, tokens.size(), m_spill) != tokens.size())
    return;
  m_tokens.Clear();
  m_spilled = true;
}

void TJsonTokenSink::LineEnd(TLineState end) {
  char head[128];
  char* to = head;
  constexpr std::string_view kLine = "{\"line\":", kStart = ",\"start\":", kEnd = ",\"end\":",
                             kTokens = ",\"tokens\":[";
  to = std::copy(kLine.begin(), kLine.end(), to);
  to = PutNumber(to, m_line);
  to = std::copy(kStart.begin(), kStart.end(), to);
  to = PutNumber(to, m_start);
  to = std::copy(kEnd.begin(), kEnd.end(), to);
  to = PutNumber(to, end);
  to = std::copy(kTokens.begin(), kTokens.end(), to);
  m_out.append(head, static_cast<size_t>(to - head));
  if (m_spilled) {
    m_write(m_out);
    m_out.clear();
    std::rewind(m_spill);
    std::string piece(1 << 20, '\0');
    size_t got;
    while ((got = std::fread(piece.data(), 1, piece.size(), m_spill)) > 0)
      m_write(std::string_view(piece.data(), got));
    std::rewind(m_spill);
    if (ftruncate(fileno(m_spill), 0) != 0) {
      std::fclose(m_spill);
      m_spill = nullptr;
    }
    m_spilled = false;
  }
  m_out.append(m_tokens.View());
  m_out.append("]}\n");
}

namespace {

std::string CssOf(const TSynHighlighterAttributes& style) {
  std::string css;
  if (style.Foreground() != clNone) css += "color:" + CssColor(style.Foreground()) + ";";
  if (style.Background() != clNone) css += "background:" + CssColor(style.Background()) + ";";
  if (style.Style() & fsBold) css += "font-weight:bold;";
  if (style.Style() & fsItalic) css += "font-style:italic;";
  if (style.Style() & (fsUnderline | fsStrikeOut)) {
    css += "text-decoration:";
    if (style.Style() & fsUnderline) css += " underline";
    if (style.Style() & fsStrikeOut) css += " line-through";
    css += ";";
  }
  return css;
}

// Every style a scan with this highlighter can hand out: its own, and for a page highlighter
// those of the highlighters it hands stretches to.
void CollectStyles(const TSynCustomHighlighter* h,
                   std::vector<const TSynHighlighterAttributes*>& styles,
                   std::vector<const TSynCustomHighlighter*>& seen) {
  if (!h || std::find(seen.begin(), seen.end(), h) != seen.end()) return;
  seen.push_back(h);
  const auto* multi = dynamic_cast<const TSynMultiSyn*>(h);
  // A page highlighter's schemes of the other syntax hand out nothing.
  const auto serves = [multi](int i) {
    return multi->Schemes()->Items(i)->ServesSyntax(multi->Syntax());
  };
  for (int i = 0; i < h->StyleCount(); ++i)
    if (!multi || serves(i)) styles.push_back(h->StyleAt(i));
  if (multi) {
    CollectStyles(multi->DefaultHighlighter(), styles, seen);
    for (int i = 0; i < multi->Schemes()->Count(); ++i)
      if (serves(i)) CollectStyles(multi->Schemes()->Items(i)->Highlighter(), styles, seen);
  }
}

}  // namespace

THtmlTokenSink::THtmlTokenSink(THtmlWriter write, const TSynCustomHighlighter* h,
                               const std::string& title)
    : m_write(std::move(write)) {
  // A style without a background of its own shows the whitespace style's background.
  TColor page = clWhite;
  if (const TSynHighlighterAttributes* space = h ? h->StyleForRole(SYN_ATTR_WHITESPACE) : nullptr)
    if (space->Background() != clNone) page = space->Background();
  std::vector<const TSynHighlighterAttributes*> styles;
  std::vector<const TSynCustomHighlighter*> seen;
  CollectStyles(h, styles, seen);
  std::string head = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
  AppendHtmlEscaped(head, DisplayUtf8(title));
  head += "</title>\n<style>\n";
  for (const TSynHighlighterAttributes* style : styles) {
    const int cls = AddClass(style);
    if (cls >= 0) head += ".s" + std::to_string(cls) + "{" + CssOf(*style) + "}\n";
  }
  head += "</style>\n</head>\n<body style=\"margin:0;background:" + CssColor(page) +
          "\">\n<pre style=\"font-family:'Courier New',monospace;margin:0;padding:4px;"
          "color:#000000;background:" +
          CssColor(page) + "\">";
  m_buffer.resize(std::max(kBufferSize, head.size()));
  m_put = m_buffer.data();
  m_end = m_buffer.data() + m_buffer.size();
  Put(head);
}

void THtmlTokenSink::LineBegin(int, TLineState, std::string_view text) {
  m_line = text;
  m_runStart = 0;
  m_runPos = 0;
  m_runClass = -1;
  m_unitsReady = false;  // worked out at the line's first non-ASCII byte
}

void THtmlTokenSink::Flush(size_t room) {
  m_write(std::string_view(m_buffer.data(), static_cast<size_t>(m_put - m_buffer.data())));
  if (room > m_buffer.size()) m_buffer.resize(room);
  m_put = m_buffer.data();
  m_end = m_buffer.data() + m_buffer.size();
}

int THtmlTokenSink::AddClass(const TSynHighlighterAttributes* style) {
  for (const auto& [known, number] : m_classes)
    if (known == style) return number;
  int cls = -1;
  if (!CssOf(*style).empty()) {
    cls = static_cast<int>(m_classOpen.size());
    AddClassOpen("<span class=\"s" + std::to_string(cls) + "\">");
    m_classShowsOnBlank.push_back(style->Background() != clNone ||
                                  (style->Style() & (fsUnderline | fsStrikeOut)) != 0);
  }
  m_classes.emplace_back(style, cls);
  return cls;
}

int THtmlTokenSink::ClassMissed(const TSynHighlighterAttributes* style, TCached& cached) {
  int cls = -2;
  for (const auto& [known, number] : m_classes)
    if (known == style) cls = number;
  if (cls == -2) {
    // A style no highlighter listed: drawn with a span of its own look.
    const std::string css = CssOf(*style);
    cls = -1;
    if (!css.empty()) {
      cls = static_cast<int>(m_classOpen.size());
      AddClassOpen("<span style=\"" + css + "\">");
      m_classShowsOnBlank.push_back(style->Background() != clNone ||
                                    (style->Style() & (fsUnderline | fsStrikeOut)) != 0);
    }
    m_classes.emplace_back(style, cls);
  }
  cached = {style, cls};
  return cls;
}

namespace {

// Bytes that are not copied as they are: the four HTML specials and every non-ASCII byte.
constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> t{};
  for (int c = 0x80; c < 256; ++c) t[static_cast<size_t>(c)] = true;
  t['<'] = t['>'] = t['&'] = t['"'] = true;
  return t;
}();

}  // namespace

// The bytes [from, from + size) of the line as shown, HTML-escaped. A UTF-8 sequence cut by a
// token boundary shows as one character, in the token where it starts.
void THtmlTokenSink::AppendShown(std::string_view bytes, size_t from) {
  // Written through a local pointer, which the compiler keeps in a register: through the
  // member every byte would be a store and a load more.
  char* to = m_put;
  auto put = [&to](std::string_view s) {
    std::memcpy(to, s.data(), s.size());
    to += s.size();
  };
  const size_t n = bytes.size();
  const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t i = 0;
#if defined(__SSE2__)
  // The bytes are the line's from `from` on, so the line's rest may be read past them.
  const size_t readable = m_line.size() - from;
#endif
  while (i < n) {
#if defined(__SSE2__)
    if (i + 16 <= readable) {
      // Sixteen bytes of the line tested together and stored in one move, of which those up
      // to the run's end or its first special count: most runs are shorter than sixteen.
      // The rest is written over next. (The caller reserved room for six output bytes per
      // byte and sixteen more, so the wide store stays within it.)
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i));
      __m128i special = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')),
                                     _mm_cmpeq_epi8(v, _mm_set1_epi8('>')));
      special = _mm_or_si128(special, _mm_cmpeq_epi8(v, _mm_set1_epi8('&')));
      special = _mm_or_si128(special, _mm_cmpeq_epi8(v, _mm_set1_epi8('"')));
      // The high bit of a non-ASCII byte counts as well.
      unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(special, v)));
      const size_t take = std::min<size_t>(16, n - i);
      stops &= (1u << take) - 1;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v);
      if (stops == 0) {
        to += take;
        i += take;
        continue;
      }
      const auto plain = static_cast<size_t>(__builtin_ctz(stops));
      to += plain;
      i += plain;
    } else
#endif
    {
      // Eight plain bytes are tested together and copied in one move; up to the next special
      // byte by byte, since runs between specials are often shorter than a copy call is
      // worth. (The caller reserved room for every byte, so the wide copy stays within it.)
      if (i + 8 <= n &&
          !(kSpecial[u[i]] | kSpecial[u[i + 1]] | kSpecial[u[i + 2]] | kSpecial[u[i + 3]] |
            kSpecial[u[i + 4]] | kSpecial[u[i + 5]] | kSpecial[u[i + 6]] | kSpecial[u[i + 7]])) {
        std::memcpy(to, u + i, 8);
        to += 8;
        i += 8;
        continue;
      }
      while (i < n && !kSpecial[u[i]]) *to++ = static_cast<char>(u[i++]);
      if (i == n) break;
    }
    const char c = bytes[i];
    switch (c) {
      case '<':
        put("&lt;");
        ++i;
        continue;
      case '>':
        put("&gt;");
        ++i;
        continue;
      case '&':
        put("&amp;");
        ++i;
        continue;
      case '"':
        put("&quot;");
        ++i;
        continue;
      default:
        break;
    }
    if (!m_unitsReady) {
      m_units = DisplayUnits(m_line);
      m_unitsReady = true;
    }
    const size_t at = from + i;
    const std::uint8_t unit = at < m_units.size() ? m_units[at] : 1;
    if (unit == 0) {
      ++i;  // the tail of a sequence shown with the token before
    } else if (unit > 1) {
      put(m_line.substr(at, unit));
      i += unit;
    } else {
      std::string one;
      AppendUtf8(one, Windows1252ToUnicode(static_cast<unsigned char>(c)));
      put(one);
      ++i;
    }
  }
  m_put = to;
}

void THtmlTokenSink::Token(int, int, std::string_view text,
                           const TSynHighlighterAttributes* style) {
  AddToken(static_cast<int>(text.size()), style);
}

void THtmlTokenSink::LineEnd(TLineState) {
  // The bytes after a NUL that ended the scan.
  if (m_runPos < m_line.size()) AddToken(static_cast<int>(m_line.size() - m_runPos), nullptr);
  WriteRun(m_runClass, m_line.substr(m_runStart, m_runPos - m_runStart), m_runStart);
  Reserve(2);
  Put("\n");
}

void THtmlTokenSink::AddClassOpen(std::string tag) {
  m_classOpenSize.push_back(tag.size());
  // Padded, so that a short tag is copied in one move of a size known here.
  if (tag.size() < kShortTag) tag.resize(kShortTag, '\0');
  m_classOpen.push_back(std::move(tag));
}

void THtmlTokenSink::WriteRun(int cls, std::string_view bytes, size_t from) {
  if (bytes.empty()) return;
  if (cls < 0) {
    Reserve(bytes.size() * 6 + 16);
    AppendShown(bytes, from);
    return;
  }
  // A span of its own look can have a long tag.
  const std::string& open = m_classOpen[static_cast<size_t>(cls)];
  const size_t openSize = m_classOpenSize[static_cast<size_t>(cls)];
  Reserve(bytes.size() * 6 + open.size() + 16);
  if (openSize <= kShortTag) {
    std::memcpy(m_put, open.data(), kShortTag);  // the padding is written over next
    m_put += openSize;
  } else {
    Put(open);
  }
  AppendShown(bytes, from);
  Put("</span>");
}

// Tokens follow each other from column 0, so a token is its length after the last one.
// Neighbouring tokens of one look become one run, written when the look changes.
void THtmlTokenSink::AddToken(int length, const TSynHighlighterAttributes* style) {
  const int cls = ClassOf(style);
  const size_t pos = m_runPos;
  const size_t end = std::min(m_line.size(), pos + static_cast<size_t>(length));
  if (cls != m_runClass) {
    // Blanks look the same in any span without a background or a line, so they join the
    // run they stand in instead of starting their own.
    bool blank = cls < 0 || !m_classShowsOnBlank[static_cast<size_t>(cls)];
    size_t i = pos;
    // An indent's spaces eight at a time.
    for (std::uint64_t eight = 0; blank && i + 8 <= end; i += 8) {
      std::memcpy(&eight, m_line.data() + i, 8);
      if (eight != 0x2020202020202020ull) break;
    }
    for (; blank && i < end; ++i) blank = m_line[i] == ' ' || m_line[i] == '\t';
    if (!blank || pos == end) {
      WriteRun(m_runClass, m_line.substr(m_runStart, pos - m_runStart), m_runStart);
      m_runStart = pos;
      m_runClass = cls;
    }
  }
  m_runPos = end;
}

bool THtmlTokenSink::VisitToken(void* context, int, int length, int,
                                TSynHighlighterAttributes* style) {
  static_cast<THtmlTokenSink*>(context)->AddToken(length, style);
  return true;
}

void THtmlTokenSink::WriteLines(TSynCustomHighlighter* h, const TTextLines& lines) {
  for (size_t k = 0; k < lines.size(); ++k) WriteLine(h, static_cast<int>(k), lines[k]);
}

void THtmlTokenSink::WriteLine(TSynCustomHighlighter* h, int line, std::string_view text) {
  if (!h) {
    LineBegin(line, 0, text);
    Token(0, 0, text, nullptr);
    LineEnd(0);
    return;
  }
  // ScanLines with the tokens read through ForEachToken.
  if (line == 0) h->ResetLineState();
  LineBegin(line, 0, text);
  h->BeginLine(text.data(), line);
  h->ForEachToken(&THtmlTokenSink::VisitToken, this);
  LineEnd(0);
}

void THtmlTokenSink::Finish() {
  Reserve(64);
  Put("</pre>\n</body>\n</html>\n");
  Flush(0);
}

std::string DumpJson(TSynCustomHighlighter* h, const TTextLines& lines) {
  std::string out;
  TJsonTokenSink sink(out);
  ScanLines(h, lines, sink);
  return out;
}

void ExportHtmlTo(const THtmlWriter& write, TSynCustomHighlighter* h, const TTextLines& lines,
                  const std::string& title) {
  THtmlTokenSink sink(write, h, title);
  sink.WriteLines(h, lines);
  sink.Finish();
}

std::string ExportHtml(TSynCustomHighlighter* h, const TTextLines& lines,
                       const std::string& title) {
  std::string out;
  ExportHtmlTo([&out](std::string_view piece) { out.append(piece); }, h, lines, title);
  return out;
}
