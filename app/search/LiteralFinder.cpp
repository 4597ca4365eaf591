// The two-byte filter of TLiteralFinder, with SSE2 where the machine has it.
#include "app/search/LiteralFinder.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsAsciiLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// How common a byte is in source text and prose, higher for rarer: the order below is
// roughly that of their counts in a large tree of sources; bytes not listed are rarer still.
constexpr std::array<unsigned char, 256> kRarity = [] {
  constexpr std::string_view kCommonFirst =
      " etaoinsrlcdhupm\nfg.y_b=,()w\"v;k'x-/:>{}<*0\t1$j[]2#+q&!|z3%4@59876?\\^~`";
  std::array<unsigned char, 256> rank{};
  for (auto& r : rank) r = 255;
  // Capitals come after their own letters' frequencies, but before most punctuation.
  constexpr std::string_view kCapitals = "ETASIRNOCDLPMFBHUGWVKYXJQZ";
  for (size_t i = 0; i < kCapitals.size(); ++i)
    rank[static_cast<unsigned char>(kCapitals[i])] = static_cast<unsigned char>(120 + i);
  for (size_t i = 0; i < kCommonFirst.size(); ++i)
    rank[static_cast<unsigned char>(kCommonFirst[i])] = static_cast<unsigned char>(i);
  return rank;
}();

}  // namespace

TLiteralFinder::TLiteralFinder(std::string_view needle, bool caseless)
    : m_needle(needle), m_caseless(caseless) {
  if (m_needle.empty()) return;
  auto rarity = [&](size_t i) {
    const auto c = static_cast<unsigned char>(m_needle[i]);
    // Either case of a letter is looked for: as common as the two together, about the
    // lower case's.
    if (m_caseless && c >= 'A' && c <= 'Z') return kRarity[c + 32u];
    return kRarity[c];
  };
  for (size_t i = 1; i < m_needle.size(); ++i)
    if (rarity(i) > rarity(m_first)) m_first = i;
  m_second = m_first == 0 && m_needle.size() > 1 ? 1 : 0;
  for (size_t i = 0; i < m_needle.size(); ++i)
    if (i != m_first && rarity(i) > rarity(m_second)) m_second = i;
  if (m_caseless)
    for (char& c : m_needle)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  auto setUp = [&](size_t at, unsigned char& byte, unsigned char& mask) {
    byte = static_cast<unsigned char>(m_needle[at]);
    mask = m_caseless && IsAsciiLetter(byte) ? 0x20 : 0;
  };
  setUp(m_first, m_firstByte, m_firstMask);
  setUp(m_second, m_secondByte, m_secondMask);
}

bool TLiteralFinder::Equal(const char* at) const {
  if (!m_caseless) return std::memcmp(at, m_needle.data(), m_needle.size()) == 0;
  for (size_t k = 0; k < m_needle.size(); ++k) {
    const auto want = static_cast<unsigned char>(m_needle[k]);
    auto c = static_cast<unsigned char>(at[k]);
    if (want >= 'a' && want <= 'z') c |= 0x20;
    if (c != want) return false;
  }
  return true;
}

// Candidates one at a time: the tail of a text, and texts too short for a block.
size_t TLiteralFinder::FindShort(const char* data, size_t from, size_t to) const {
  for (size_t p = from; p < to; ++p) {
    if ((static_cast<unsigned char>(data[p + m_first]) | m_firstMask) != m_firstByte) continue;
    if (Equal(data + p)) return p;
  }
  return std::string_view::npos;
}

size_t TLiteralFinder::Find(std::string_view text, size_t from) const {
  const size_t size = m_needle.size();
  if (size == 0 || from > text.size() || text.size() - from < size)
    return std::string_view::npos;
  const char* data = text.data();
  // Candidates start before `last`.
  const size_t last = text.size() - size + 1;
  size_t p = from;
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi8(static_cast<char>(m_firstByte));
  const __m128i second = _mm_set1_epi8(static_cast<char>(m_secondByte));
  const __m128i firstMask = _mm_set1_epi8(static_cast<char>(m_firstMask));
  const __m128i secondMask = _mm_set1_epi8(static_cast<char>(m_secondMask));
  // Sixteen candidates p .. p + 15 at once; each has the whole needle inside the text.
  while (p + 16 <= last) {
    const __m128i a = _mm_or_si128(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p + m_first)), firstMask);
    const __m128i b = _mm_or_si128(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p + m_second)), secondMask);
    auto bits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, second))));
    while (bits != 0) {
      const size_t at = p + static_cast<size_t>(__builtin_ctz(bits));
      if (Equal(data + at)) return at;
      bits &= bits - 1;
    }
    p += 16;
  }
#endif
  return FindShort(data, p, last);
}
