// Detection, decoding and encoding. UTF-16 and UTF-32 are converted by arithmetic, the
// legacy code pages by the system's iconv, and the guess among them is uchardet's.
#include "platform/text/TextEncoding.h"

#include <iconv.h>
#include <uchardet.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>

#include "platform/text/ByteText.h"

namespace {

// Stateless code pages only: a shifting one (ISO-2022-JP) could not take a raw byte back
// in the middle of its text.
constexpr struct {
  const char* name;
  const char* label;
} kLegacy[] = {
    {"WINDOWS-1252", "Windows-1252"},
    {"WINDOWS-1250", "Windows-1250"},
    {"WINDOWS-1251", "Windows-1251"},
    {"WINDOWS-1253", "Windows-1253"},
    {"WINDOWS-1254", "Windows-1254"},
    {"WINDOWS-1255", "Windows-1255"},
    {"WINDOWS-1256", "Windows-1256"},
    {"WINDOWS-1257", "Windows-1257"},
    {"WINDOWS-1258", "Windows-1258"},
    {"ISO-8859-1", "ISO-8859-1"},
    {"ISO-8859-2", "ISO-8859-2"},
    {"ISO-8859-3", "ISO-8859-3"},
    {"ISO-8859-4", "ISO-8859-4"},
    {"ISO-8859-5", "ISO-8859-5"},
    {"ISO-8859-6", "ISO-8859-6"},
    {"ISO-8859-7", "ISO-8859-7"},
    {"ISO-8859-8", "ISO-8859-8"},
    {"ISO-8859-9", "ISO-8859-9"},
    {"ISO-8859-10", "ISO-8859-10"},
    {"ISO-8859-11", "ISO-8859-11"},
    {"ISO-8859-13", "ISO-8859-13"},
    {"ISO-8859-14", "ISO-8859-14"},
    {"ISO-8859-15", "ISO-8859-15"},
    {"ISO-8859-16", "ISO-8859-16"},
    {"KOI8-R", "KOI8-R"},
    {"KOI8-U", "KOI8-U"},
    {"IBM866", "IBM866"},
    {"MAC-CYRILLIC", "Mac Cyrillic"},
    {"MAC-CENTRALEUROPE", "Mac Central European"},
    {"TIS-620", "TIS-620"},
    {"VISCII", "VISCII"},
    {"SHIFT_JIS", "Shift_JIS"},
    {"EUC-JP", "EUC-JP"},
    {"EUC-KR", "EUC-KR"},
    {"UHC", "UHC"},
    {"GB18030", "GB18030"},
    {"BIG5", "Big5"},
    {"EUC-TW", "EUC-TW"},
};

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEBom = "\xFF\xFE";
constexpr std::string_view kUtf16BEBom = "\xFE\xFF";
constexpr std::string_view kUtf32LEBom{"\xFF\xFE\0\0", 4};
constexpr std::string_view kUtf32BEBom{"\0\0\xFE\xFF", 4};

// The detector looks at this much of a file; its guess does not improve past it.
constexpr size_t kDetectSample = 4 * 1024 * 1024;

std::string Folded(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == '-' || c == '_' || c == ' ') continue;
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

// Other names users and other programs give the same code pages.
constexpr struct {
  const char* alias;
  const char* name;
} kAliases[] = {
    {"CP1250", "WINDOWS-1250"},      {"CP1251", "WINDOWS-1251"}, {"CP1252", "WINDOWS-1252"},
    {"CP1253", "WINDOWS-1253"},      {"CP1254", "WINDOWS-1254"}, {"CP1255", "WINDOWS-1255"},
    {"CP1256", "WINDOWS-1256"},      {"CP1257", "WINDOWS-1257"}, {"CP1258", "WINDOWS-1258"},
    {"LATIN1", "ISO-8859-1"},        {"LATIN2", "ISO-8859-2"},   {"LATIN3", "ISO-8859-3"},
    {"LATIN4", "ISO-8859-4"},        {"LATIN5", "ISO-8859-9"},   {"LATIN6", "ISO-8859-10"},
    {"LATIN7", "ISO-8859-13"},       {"LATIN8", "ISO-8859-14"},  {"LATIN9", "ISO-8859-15"},
    {"LATIN10", "ISO-8859-16"},      {"CYRILLIC", "ISO-8859-5"}, {"GREEK", "ISO-8859-7"},
    {"HEBREW", "ISO-8859-8"},        {"ARABIC", "ISO-8859-6"},   {"SJIS", "SHIFT_JIS"},
    {"MSKANJI", "SHIFT_JIS"},        {"CP866", "IBM866"},        {"CP949", "UHC"},
    {"MACCYRILLIC", "MAC-CYRILLIC"}, {"TIS620", "TIS-620"},
};

const char* LegacyName(std::string_view name) {
  const std::string folded = Folded(name);
  for (const auto& e : kLegacy)
    if (Folded(e.name) == folded) return e.name;
  for (const auto& a : kAliases)
    if (a.alias == folded) return a.name;
  return nullptr;
}

// Central European code pages, which the detector takes for Western text on short samples
// (a French page with only "é" in it reads as ISO-8859-2).
bool IsCentralEuropean(std::string_view name) {
  for (const char* latin : {"ISO-8859-2", "ISO-8859-16", "WINDOWS-1250", "MAC-CENTRALEUROPE"})
    if (name == latin) return true;
  return false;
}

// Whether every byte above ASCII is, in Windows-1252, a letter of Western European languages
// or typographic punctuation: text the detector should not have taken for Central European.
bool LooksWestern(std::string_view bytes) {
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) continue;
    const bool letter = (b >= 0xC0 && b != 0xD7 && b != 0xF7) || b == 0x8A || b == 0x8C ||
                        b == 0x8E || b == 0x9A || b == 0x9C || b == 0x9E || b == 0x9F;
    const bool punctuation = b == 0x80 || b == 0x82 || b == 0x84 || b == 0x85 || b == 0x8B ||
                             b == 0x9B || (b >= 0x91 && b <= 0x97) || b == 0x99 || b == 0xA0 ||
                             b == 0xA9 || b == 0xAB || b == 0xAE || b == 0xB0 || b == 0xB7 ||
                             b == 0xBB;
    if (!letter && !punctuation) return false;
  }
  return true;
}

bool IsCont(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence at p[0..n), else 0; `cp` its code point.
inline int SequenceAt(const unsigned char* p, size_t n, char32_t& cp) {
  const unsigned char b0 = p[0];
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    if (n < 2 || !IsCont(p[1])) return 0;
    cp = (char32_t{b0} & 0x1F) << 6 | (p[1] & 0x3F);
    return 2;
  }
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (n < 3 || !IsCont(p[1]) || !IsCont(p[2])) return 0;
    cp = (char32_t{b0} & 0x0F) << 12 | char32_t{p[1] & 0x3Fu} << 6 | (p[2] & 0x3F);
    if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (n < 4 || !IsCont(p[1]) || !IsCont(p[2]) || !IsCont(p[3])) return 0;
    cp = (char32_t{b0} & 0x07) << 18 | char32_t{p[1] & 0x3Fu} << 12 | char32_t{p[2] & 0x3Fu} << 6 |
         (p[3] & 0x3F);
    if (cp < 0x10000 || cp > 0x10FFFF) return 0;
    return 4;
  }
  return 0;
}

// A lone surrogate in its generalised three-byte form (ED A0..BF 80..BF).
inline bool SurrogateAt(const unsigned char* p, size_t n, char32_t& unit) {
  if (n < 3 || p[0] != 0xED || p[1] < 0xA0 || p[1] > 0xBF || !IsCont(p[2])) return false;
  unit = 0xD000 | char32_t{p[1] & 0x3Fu} << 6 | (p[2] & 0x3F);
  return true;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

inline std::uint64_t Word(const unsigned char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// Bytes from `at` on that are plain ASCII: 64 at a time where SSE2 is (every x86-64), else
// 32, then eight at a time.
inline size_t SkipAscii(const unsigned char* p, size_t at, size_t n) {
#if defined(__SSE2__)
  while (at + 64 <= n) {
    const auto* v = reinterpret_cast<const __m128i*>(p + at);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(v), _mm_loadu_si128(v + 1)),
                                     _mm_or_si128(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3)));
    if (_mm_movemask_epi8(any) != 0) break;
    at += 64;
  }
#endif
  while (at + 32 <= n &&
         ((Word(p + at) | Word(p + at + 8) | Word(p + at + 16) | Word(p + at + 24)) & kHighBits) ==
             0)
    at += 32;
  while (at + 8 <= n && (Word(p + at) & kHighBits) == 0) at += 8;
  while (at < n && p[at] < 0x80) ++at;
  return at;
}

// From a lead byte at `at`: whole words of ASCII and valid two-byte sequences, judged with
// masks (a continuation byte is 10xxxxxx, a two-byte lead 110xxxxx but not C0 or C1, and
// each lead is followed by exactly the continuations that follow leads). Returns where the
// run ends, at the start of a sequence; `leads` gets the sequences in it.
inline size_t TwoByteRun(const unsigned char* p, size_t at, size_t n, size_t& leads) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  constexpr std::uint64_t kBits4To1 = 0x1E1E1E1E1E1E1E1Eull;
  size_t q = at;
  std::uint64_t carry = 0;  // 0x80: the last lead's continuation is the next word's first byte
  // Leads are counted in the eight byte lanes of one word and summed every 255 words: the
  // portable popcount costs more than the rest of the loop.
  std::uint64_t lanes = 0;
  int inLanes = 0;
  auto sumLanes = [&] {
    constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FFull;
    const std::uint64_t pairs = (lanes & kEvenBytes) + ((lanes >> 8) & kEvenBytes);
    leads += static_cast<size_t>((pairs * 0x0001000100010001ull) >> 48);
    lanes = 0;
    inLanes = 0;
  };
  while (q + 8 <= n) {
    const std::uint64_t w = Word(p + q);
    const std::uint64_t high = w & kHighBits;
    const std::uint64_t bit6 = (w << 1) & kHighBits;
    const std::uint64_t bit5 = (w << 2) & kHighBits;
    const std::uint64_t cont = high & ~bit6;
    const std::uint64_t lead = high & bit6;
    if (lead & bit5) break;  // a lead of three or four bytes, or no lead at all
    const std::uint64_t t = w & kBits4To1;
    const std::uint64_t nonZero = (((t & kLow7) + kLow7) | t) & kHighBits;
    if (lead & ~nonZero) break;  // C0 or C1: an overlong form
    if (cont != ((lead << 8) | carry)) break;
    carry = lead >> 56;
    lanes += lead >> 7;
    if (++inLanes == 255) sumLanes();
    q += 8;
  }
  sumLanes();
  if (carry) {
    // Judged again with the bytes after it.
    --q;
    --leads;
  }
  return q;
}

void PutUnit16(std::string& out, char32_t u, bool big) {
  const char lo = static_cast<char>(u & 0xFF);
  const char hi = static_cast<char>(u >> 8);
  if (big) {
    out += hi;
    out += lo;
  } else {
    out += lo;
    out += hi;
  }
}

void PutUnit32(std::string& out, char32_t u, bool big) {
  char b[4];
  for (int i = 0; i < 4; ++i) b[big ? 3 - i : i] = static_cast<char>((u >> (8 * i)) & 0xFF);
  out.append(b, 4);
}

// Appends the generalised UTF-8 form of a code point or lone surrogate.
void PutUtf8(char*& w, char32_t cp) {
  if (cp < 0x80) {
    *w++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *w++ = static_cast<char>(0xC0 | (cp >> 6));
    *w++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *w++ = static_cast<char>(0xE0 | (cp >> 12));
    *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *w++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *w++ = static_cast<char>(0xF0 | (cp >> 18));
    *w++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *w++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// UTF-16 is decoded exactly except for an odd last byte below 0x80, which the text could
// only hold as a character of its own.
bool DecodeUtf16(std::string_view bytes, bool big, std::string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t units = bytes.size() / 2;
  const size_t base = out.size();
  out.resize(base + units * 3 + 1);
  char* w = out.data() + base;
  auto unit = [&](size_t k) -> char32_t {
    const unsigned char a = p[2 * k], b = p[2 * k + 1];
    return big ? char32_t{a} << 8 | b : char32_t{b} << 8 | a;
  };
  for (size_t k = 0; k < units; ++k) {
    const char32_t u = unit(k);
    if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
      const char32_t v = unit(k + 1);
      if (v >= 0xDC00 && v <= 0xDFFF) {
        PutUtf8(w, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
        ++k;
        continue;
      }
    }
    PutUtf8(w, u);  // a lone surrogate keeps its generalised form
  }
  bool exact = true;
  if (bytes.size() % 2) {
    const unsigned char last = p[bytes.size() - 1];
    if (last < 0x80) exact = false;
    *w++ = static_cast<char>(last);
  }
  out.resize(static_cast<size_t>(w - out.data()));
  return exact;
}

bool DecodeUtf32(std::string_view bytes, bool big, std::string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t units = bytes.size() / 4;
  const size_t base = out.size();
  out.resize(base + units * 4 + 3);
  char* w = out.data() + base;
  for (size_t k = 0; k < units; ++k) {
    char32_t u = 0;
    for (int i = 0; i < 4; ++i)
      u |= char32_t{p[4 * k + static_cast<size_t>(i)]} << (8 * (big ? 3 - i : i));
    // A unit that is no character has no form in the text that would give it back.
    if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return false;
    PutUtf8(w, u);
  }
  // The bytes after the last whole unit stay as they are, where the encoder gives them back
  // as they came: not if they read as a character, which it would write as a unit.
  for (size_t i = units * 4; i < bytes.size(); ++i) {
    char32_t cp;
    if (p[i] < 0x80 || SequenceAt(p + i, bytes.size() - i, cp) > 0) return false;
    *w++ = static_cast<char>(p[i]);
  }
  out.resize(static_cast<size_t>(w - out.data()));
  return true;
}

class TIconv {
 public:
  TIconv(const char* to, const char* from) : m_cd(::iconv_open(to, from)) {}
  ~TIconv() {
    if (Ok()) ::iconv_close(m_cd);
  }
  TIconv(const TIconv&) = delete;
  TIconv& operator=(const TIconv&) = delete;
  bool Ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() const { return m_cd; }

 private:
  iconv_t m_cd;
};

// Converts as much of [in, in + size) as it can onto `out`. Returns the bytes consumed;
// `error` is 0 at the end, else EILSEQ or EINVAL where it stopped.
size_t Convert(iconv_t cd, const char* in, size_t size, std::string& out, int& error) {
  char* src = const_cast<char*>(in);
  size_t left = size;
  error = 0;
  char buf[16 * 1024];
  while (left > 0) {
    char* dst = buf;
    size_t outLeft = sizeof buf;
    const size_t r = ::iconv(cd, &src, &left, &dst, &outLeft);
    out.append(buf, sizeof buf - outLeft);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      error = errno;
      break;
    }
  }
  return size - left;
}

}  // namespace

// A single-byte code page as the converter defines it, asked of the converter once: what
// each byte decodes to, and the byte of each character. Converting through the table spares
// the converter's call per run of text, which makes reading such a file several times faster.
struct TByteTable {
  std::array<std::array<char, 4>, 256> utf8{};
  std::array<std::uint8_t, 256> length{};  // 0: the byte decodes to nothing
  bool asciiAsIs = true;                   // bytes below 0x80 are their ASCII characters
  std::vector<std::int16_t> byteOf = std::vector<std::int16_t>(0x10000, -1);
};

namespace {

std::unique_ptr<TByteTable> BuildByteTable(const char* name) {
  TIconv cd("UTF-8", name);
  if (!cd.Ok()) return nullptr;
  auto table = std::make_unique<TByteTable>();
  for (int b = 0; b < 256; ++b) {
    ::iconv(cd.Get(), nullptr, nullptr, nullptr, nullptr);
    const char in = static_cast<char>(b);
    std::string out;
    int error = 0;
    Convert(cd.Get(), &in, 1, out, error);
    // A byte that starts a longer sequence: not a single-byte code page.
    if (error == EINVAL) return nullptr;
    if (error == EILSEQ) continue;
    char32_t cp = 0;
    const auto* u = reinterpret_cast<const unsigned char*>(out.data());
    if (out.empty() || SequenceAt(u, out.size(), cp) != int(out.size())) return nullptr;
    std::copy(out.begin(), out.end(), table->utf8[size_t(b)].begin());
    table->length[size_t(b)] = static_cast<std::uint8_t>(out.size());
    if (b < 0x80 && cp != char32_t(b)) table->asciiAsIs = false;
    if (cp < 0x10000 && table->byteOf[cp] < 0) table->byteOf[cp] = static_cast<std::int16_t>(b);
  }
  return table;
}

// The table of a code page, or nullptr when it is not a single-byte one. Built on first use;
// everything runs on one thread.
const TByteTable* ByteTableOf(const char* name) {
  static std::map<std::string, std::unique_ptr<TByteTable>, std::less<>> tables;
  auto [it, added] = tables.try_emplace(name);
  if (added) it->second = BuildByteTable(name);
  return it->second.get();
}

void DecodeByTable(std::string_view bytes, const TByteTable& table, std::string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  const size_t base = out.size();
  out.resize(base + 3 * n);
  char* w = out.data() + base;
  size_t at = 0;
  while (at < n) {
    if (table.asciiAsIs && p[at] < 0x80) {
      const size_t end = SkipAscii(p, at, n);
      std::memcpy(w, p + at, end - at);
      w += end - at;
      at = end;
      continue;
    }
    const std::uint8_t len = table.length[p[at]];
    if (len == 0) {
      *w++ = static_cast<char>(p[at]);  // undecodable: the byte itself
    } else {
      std::memcpy(w, table.utf8[p[at]].data(), len);
      w += len;
    }
    ++at;
  }
  out.resize(static_cast<size_t>(w - out.data()));
}

bool DecodeLegacy(std::string_view bytes, const char* name, std::string& out) {
  const size_t base = out.size();
  if (const TByteTable* table = ByteTableOf(name)) {
    DecodeByTable(bytes, *table, out);
    TTextEncoder encoder(TEncoding{name, false});
    std::string again;
    again.reserve(bytes.size());
    return encoder.Encode(std::string_view(out).substr(base), again) && again == bytes;
  }
  TIconv cd("UTF-8", name);
  if (!cd.Ok()) return false;
  size_t at = 0;
  while (at < bytes.size()) {
    int error = 0;
    at += Convert(cd.Get(), bytes.data() + at, bytes.size() - at, out, error);
    if (error == 0) break;
    // An undecodable byte stays in the text as itself.
    out += bytes[at++];
    ::iconv(cd.Get(), nullptr, nullptr, nullptr, nullptr);
  }
  // Only an encoding that gives the very bytes back may be the document's.
  TTextEncoder encoder(TEncoding{name, false});
  std::string again;
  again.reserve(bytes.size());
  return encoder.Encode(std::string_view(out).substr(base), again) && again == bytes;
}

std::string Guess(std::string_view bytes) {
  uchardet_t detector = uchardet_new();
  std::string name;
  if (uchardet_handle_data(detector, bytes.data(), std::min(bytes.size(), kDetectSample)) == 0) {
    uchardet_data_end(detector);
    name = uchardet_get_charset(detector);
  }
  uchardet_delete(detector);
  return name;
}

TEncoding FindBom(std::string_view bytes) {
  auto starts = [&](std::string_view bom) { return bytes.substr(0, bom.size()) == bom; };
  if (starts(kUtf8Bom)) return {"UTF-8", true};
  if (starts(kUtf32LEBom)) return {"UTF-32LE", true};
  if (starts(kUtf32BEBom)) return {"UTF-32BE", true};
  if (starts(kUtf16LEBom)) return {"UTF-16LE", true};
  if (starts(kUtf16BEBom)) return {"UTF-16BE", true};
  return {"UTF-8", false};
}

TDecodedText AsIs(size_t bomLength, bool bom) {
  TDecodedText d;
  d.encoding = TEncoding{"UTF-8", bom};
  d.bomLength = bomLength;
  return d;
}

}  // namespace

const std::vector<TEncodingChoice>& KnownEncodings() {
  static const std::vector<TEncodingChoice> list = [] {
    std::vector<TEncodingChoice> l = {
        {{"UTF-8", false}, "UTF-8"},
        {{"UTF-8", true}, "UTF-8 BOM"},
        {{"UTF-16LE", true}, "UTF-16 LE"},
        {{"UTF-16BE", true}, "UTF-16 BE"},
    };
    for (const auto& e : kLegacy) {
      // Only what this system's converter has.
      TIconv cd("UTF-8", e.name);
      if (cd.Ok()) l.push_back({{e.name, false}, e.label});
    }
    return l;
  }();
  return list;
}

std::string EncodingLabel(const TEncoding& encoding) {
  if (encoding.name == "UTF-32LE") return "UTF-32 LE";
  if (encoding.name == "UTF-32BE") return "UTF-32 BE";
  for (const TEncodingChoice& c : KnownEncodings())
    if (c.encoding.name == encoding.name && (c.encoding.bom == encoding.bom || !encoding.IsUtf8()))
      return c.label;
  return encoding.name;
}

bool EncodingByName(std::string_view name, TEncoding& out) {
  const std::string folded = Folded(name);
  struct Unicode {
    const char* alias;
    TEncoding encoding;
  };
  const Unicode unicode[] = {
      {"UTF8", {"UTF-8", false}},      {"UTF8BOM", {"UTF-8", true}},
      {"UTF16", {"UTF-16LE", true}},   {"UTF16LE", {"UTF-16LE", true}},
      {"UTF16BE", {"UTF-16BE", true}}, {"UTF32", {"UTF-32LE", true}},
      {"UTF32LE", {"UTF-32LE", true}}, {"UTF32BE", {"UTF-32BE", true}},
  };
  for (const Unicode& u : unicode) {
    if (folded == u.alias) {
      out = u.encoding;
      return true;
    }
  }
  if (const char* legacy = LegacyName(name)) {
    out = TEncoding{legacy, false};
    return true;
  }
  return false;
}

std::string_view BomBytes(const TEncoding& encoding) {
  if (!encoding.bom) return {};
  if (encoding.name == "UTF-8") return kUtf8Bom;
  if (encoding.name == "UTF-16LE") return kUtf16LEBom;
  if (encoding.name == "UTF-16BE") return kUtf16BEBom;
  if (encoding.name == "UTF-32LE") return kUtf32LEBom;
  if (encoding.name == "UTF-32BE") return kUtf32BEBom;
  return {};
}

size_t BomLength(std::string_view bytes, const TEncoding& encoding) {
  const std::string_view bom = BomBytes(TEncoding{encoding.name, true});
  return !bom.empty() && bytes.substr(0, bom.size()) == bom ? bom.size() : 0;
}

size_t ScanUtf8(const char* bytes, size_t size, TUtf8Counts& counts, bool final) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  size_t at = 0;
  size_t multiByte = 0;
  while (at < size) {
    const unsigned char b0 = p[at];
    if (b0 < 0x80) {
      // Runs of ASCII go eight bytes at a time; a lone space between letters does not.
      if (at + 8 <= size && (Word(p + at) & kHighBits) == 0)
        at = SkipAscii(p, at + 8, size);
      else
        ++at;
      continue;
    }
    // A sequence may go on in the bytes not given yet.
    if (!final && size - at < 4) break;
    // Text of two-byte letters (Latin, Greek, Cyrillic, Hebrew, Arabic) between ASCII goes
    // eight bytes at a time, then one letter at a time.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      size_t leads = 0;
      const size_t end = TwoByteRun(p, at, size, leads);
      if (end > at) {
        multiByte += leads;
        at = end;
        continue;
      }
    }
    if (b0 >= 0xC2 && b0 <= 0xDF && at + 1 < size && IsCont(p[at + 1])) {
      ++multiByte;
      at += 2;
      continue;
    }
    char32_t cp;
    const int n = SequenceAt(p + at, size - at, cp);
    if (n == 0) {
      ++counts.invalid;
      ++at;
    } else {
      ++multiByte;
      at += static_cast<size_t>(n);
    }
  }
  counts.multiByte += multiByte;
  return at;
}

bool LooksLikeUtf8(const TUtf8Counts& counts) {
  return counts.invalid == 0 || counts.multiByte >= counts.invalid;
}

bool DecodeExactly(std::string_view bytes, const TEncoding& encoding, std::string& out) {
  const std::string& n = encoding.name;
  if (n == "UTF-8") {
    out.append(bytes);
    return true;
  }
  if (n == "UTF-16LE" || n == "UTF-16BE") return DecodeUtf16(bytes, n == "UTF-16BE", out);
  if (n == "UTF-32LE" || n == "UTF-32BE") return DecodeUtf32(bytes, n == "UTF-32BE", out);
  const char* legacy = LegacyName(n);
  return legacy && DecodeLegacy(bytes, legacy, out);
}

TDecodedText DecodeFile(std::string_view bytes, const TUtf8Counts* utf8) {
  const TEncoding bom = FindBom(bytes);
  if (bom.bom) {
    if (bom.IsUtf8()) return AsIs(kUtf8Bom.size(), true);
    return DecodeFileAs(bytes, bom);
  }
  TUtf8Counts counted;
  if (!utf8) {
    ScanUtf8(bytes.data(), bytes.size(), counted, true);
    utf8 = &counted;
  }
  if (LooksLikeUtf8(*utf8)) return AsIs(0, false);
  std::vector<const char*> candidates;
  if (const char* guessed = LegacyName(Guess(bytes))) {
    // Latin-1 files are written on systems whose Latin-1 is Windows-1252 (its C1 controls
    // are never meant); the unassigned bytes stay raw either way.
    if (std::string_view(guessed) == "ISO-8859-1") guessed = "WINDOWS-1252";
    // Turkish, Baltic and the rest keep the guess: their letters read as other Western
    // letters in Windows-1252, so its look says nothing there.
    if (IsCentralEuropean(guessed) &&
        LooksWestern(bytes.substr(0, std::min(bytes.size(), kDetectSample))))
      guessed = "WINDOWS-1252";
    candidates.push_back(guessed);
  }
  candidates.push_back("WINDOWS-1252");
  for (const char* name : candidates) {
    TDecodedText d;
    d.encoding = TEncoding{name, false};
    d.asIs = false;
    if (DecodeLegacy(bytes, name, d.text)) return d;
  }
  return AsIs(0, false);
}

TDecodedText DecodeFileAs(std::string_view bytes, const TEncoding& encoding) {
  TDecodedText d;
  d.encoding = encoding;
  d.bomLength = BomLength(bytes, encoding);
  // The mark follows the file: it is written back when it was there.
  d.encoding.bom = d.bomLength > 0;
  if (encoding.IsUtf8()) return d;
  d.asIs = false;
  if (DecodeExactly(bytes.substr(d.bomLength), d.encoding, d.text)) return d;
  return AsIs(0, false);
}

TTextEncoder::TTextEncoder(const TEncoding& encoding) {
  const std::string& n = encoding.name;
  if (n == "UTF-8") {
    m_kind = kUtf8;
  } else if (n == "UTF-16LE") {
    m_kind = kUtf16LE;
  } else if (n == "UTF-16BE") {
    m_kind = kUtf16BE;
  } else if (n == "UTF-32LE") {
    m_kind = kUtf32LE;
  } else if (n == "UTF-32BE") {
    m_kind = kUtf32BE;
  } else {
    m_kind = kLegacy;
    const char* legacy = LegacyName(n);
    if (legacy) m_table = ByteTableOf(legacy);
    iconv_t cd = legacy ? ::iconv_open(legacy, "UTF-8") : reinterpret_cast<iconv_t>(-1);
    if (cd != reinterpret_cast<iconv_t>(-1)) m_iconv = cd;
  }
}

TTextEncoder::~TTextEncoder() {
  if (m_iconv) ::iconv_close(static_cast<iconv_t>(m_iconv));
}

bool TTextEncoder::Encode(std::string_view text, std::string& out, size_t* badAt) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  if (m_kind == kUtf8) {
    out.append(text);
    return true;
  }
  if (m_kind == kLegacy && m_table) {
    out.reserve(out.size() + n);
    size_t at = 0;
    while (at < n) {
      if (m_table->asciiAsIs && p[at] < 0x80) {
        const size_t end = SkipAscii(p, at, n);
        out.append(text.data() + at, end - at);
        at = end;
        continue;
      }
      char32_t cp;
      const int k = SequenceAt(p + at, n - at, cp);
      if (k == 0) {
        out += text[at++];  // a byte that was never a character goes back as it came
        continue;
      }
      const std::int16_t byte = cp < 0x10000 ? m_table->byteOf[cp] : std::int16_t{-1};
      if (byte < 0) {
        if (badAt) *badAt = at;
        return false;
      }
      out += static_cast<char>(byte);
      at += static_cast<size_t>(k);
    }
    return true;
  }
  if (m_kind == kLegacy) {
    if (!m_iconv) {
      if (badAt) *badAt = 0;
      return n == 0;
    }
    size_t at = 0;
    while (at < n) {
      // A run of valid text goes through the converter, an invalid byte as it is.
      const size_t start = at;
      while (at < n) {
        at = SkipAscii(p, at, n);
        if (at >= n) break;
        char32_t cp;
        const int k = SequenceAt(p + at, n - at, cp);
        if (k == 0) break;
        at += static_cast<size_t>(k);
      }
      int error = 0;
      const size_t done =
          Convert(static_cast<iconv_t>(m_iconv), text.data() + start, at - start, out, error);
      if (error != 0) {
        if (badAt) *badAt = start + done;
        ::iconv(static_cast<iconv_t>(m_iconv), nullptr, nullptr, nullptr, nullptr);
        return false;
      }
      if (at < n) out += text[at++];
    }
    return true;
  }
  const bool big = m_kind == kUtf16BE || m_kind == kUtf32BE;
  const bool wide = m_kind == kUtf32LE || m_kind == kUtf32BE;
  out.reserve(out.size() + n * (wide ? 4 : 2));
  size_t at = 0;
  while (at < n) {
    char32_t cp;
    int k = SequenceAt(p + at, n - at, cp);
    if (k > 0) {
      if (wide) {
        PutUnit32(out, cp, big);
      } else if (cp >= 0x10000) {
        PutUnit16(out, 0xD800 + ((cp - 0x10000) >> 10), big);
        PutUnit16(out, 0xDC00 + ((cp - 0x10000) & 0x3FF), big);
      } else {
        PutUnit16(out, cp, big);
      }
      at += static_cast<size_t>(k);
    } else if (!wide && SurrogateAt(p + at, n - at, cp)) {
      PutUnit16(out, cp, big);
      at += 3;
    } else {
      out += text[at++];
    }
  }
  return true;
}

size_t FirstUnencodable(std::string_view text, const TEncoding& encoding) {
  TTextEncoder encoder(encoding);
  if (encoder.HoldsEverything()) return std::string_view::npos;
  std::string scratch;
  size_t bad = 0;
  // In pieces, so that a big text needs no second copy of itself.
  constexpr size_t kPiece = 1 << 20;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = std::min(text.size(), at + kPiece);
    while (end < text.size() && IsCont(static_cast<unsigned char>(text[end]))) ++end;
    scratch.clear();
    if (!encoder.Encode(text.substr(at, end - at), scratch, &bad)) return at + bad;
    at = end;
  }
  return std::string_view::npos;
}
