// Byte display rules shared by the editor and the HTML export.
#include "platform/text/ByteText.h"

namespace {

// 0x80..0x9F of Windows-1252; the five unassigned bytes show as U+FFFD.
constexpr char32_t kHigh[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

bool IsContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

}  // namespace

// The lead byte gives the length and the smallest code point that length may encode; each further
// byte adds six bits. E2 82 AC starts with 2, becomes 0x82, then 0x20AC, and returns 3.
int Utf8SequenceAt(std::string_view bytes, size_t at) {
  if (at >= bytes.size()) return 0;
  const auto b0 = static_cast<unsigned char>(bytes[at]);
  int n = 0;
  char32_t min = 0;
  char32_t cp = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2, min = 0x80, cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3, min = 0x800, cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4, min = 0x10000, cp = b0 & 0x07;
  } else {
    // ASCII ends here too, so 0 does not by itself mean an invalid byte.
    return 0;
  }
  if (at + static_cast<size_t>(n) > bytes.size()) return 0;
  for (int i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    if (!IsContinuation(b)) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // The lead ranges alone let some bad forms through: E0 80 80 is overlong (0, below 0x800), ED A0
  // 80 is the surrogate 0xD800, and F4 90 80 80 lies past 0x10FFFF.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// Outside 0x80..0x9F the byte equals its code point, so 0xE9 gives U+00E9, while 0x85 takes entry
// 5, U+2026.
char32_t Windows1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
  return byte;
}

// The top bits go into the lead byte and six into each byte after it: 0x20AC becomes E2 82 AC. The
// range of `cp` is not checked.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Each byte starts as a unit of its own, and only valid sequences are rewritten: 61 C3 A9 FF gives
// 1, 2, 0, 1. The result has one entry per input byte.
std::vector<std::uint8_t> DisplayUnits(std::string_view bytes) {
  std::vector<std::uint8_t> units(bytes.size(), 1);
  size_t i = 0;
  while (i < bytes.size()) {
    const int n = static_cast<unsigned char>(bytes[i]) < 0x80 ? 0 : Utf8SequenceAt(bytes, i);
    if (n > 1) {
      units[i] = static_cast<std::uint8_t>(n);
      for (int k = 1; k < n; ++k) units[i + static_cast<size_t>(k)] = 0;
      i += static_cast<size_t>(n);
    } else {
      ++i;
    }
  }
  return units;
}

// Splits the bytes exactly as DisplayUnits does; the two must stay in step for units and shown
// characters to agree.
std::string DisplayUtf8(std::string_view bytes) {
  std::string out;
  // A lower bound: a lone byte above ASCII grows to two or three, as E9 becomes C3 A9.
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    const int n = b < 0x80 ? 0 : Utf8SequenceAt(bytes, i);
    if (n > 1) {
      out.append(bytes.substr(i, static_cast<size_t>(n)));
      i += static_cast<size_t>(n);
    } else {
      AppendUtf8(out, Windows1252ToUnicode(b));
      ++i;
    }
  }
  return out;
}
