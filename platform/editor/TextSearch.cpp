// Horspool search over the store's blocks, with ASCII case folding.
#include "platform/editor/TextSearch.h"

#include <algorithm>
#include <cstring>

#include "platform/editor/CharNav.h"

namespace {

// Searches by two tables built once in the constructor: one folds bytes for comparison, the other
// says how far the window may move on. The finders walk the buffer's chunks, clip the wanted range
// to each, and pass it to Scan. There FindRaw proposes byte matches and Accept rejects those that
// break a character or a word, while the callback decides whether the scan goes on.
unsigned char Fold(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

}  // namespace

TTextSearch::TTextSearch(std::string_view needle, bool matchCase, bool wholeWord,
                         TWordChars wordChars)
    : m_needle(needle),
      m_matchCase(matchCase),
      m_wholeWord(wholeWord),
      m_valid(!needle.empty() && needle.find_first_of("\r\n") == std::string_view::npos),
      m_wordChars(wordChars) {
  for (int c = 0; c < 256; ++c) {
    const auto byte = static_cast<unsigned char>(c);
    m_fold[static_cast<size_t>(c)] = matchCase ? byte : Fold(byte);
  }
  for (char& c : m_needle) c = static_cast<char>(m_fold[static_cast<unsigned char>(c)]);
  // Horspool shifts by the byte under the window's last position, in either case.
  const size_t n = m_needle.size();
  // For "abc" the shifts are a: 2, b: 1, and 3 for every other byte. The last byte is left out of
  // the loop, since its own distance would be 0 and the window would stand still. Where a byte
  // repeats, the later, smaller shift wins, so no match is jumped over.
  std::array<size_t, 256> folded;
  folded.fill(n);
  for (size_t i = 0; i + 1 < n; ++i) folded[static_cast<unsigned char>(m_needle[i])] = n - 1 - i;
  // Indexed by the raw text byte, so "A" and "a" shift alike when the case is ignored.
  for (size_t c = 0; c < 256; ++c) m_skip[c] = folded[m_fold[c]];
  if (m_wholeWord) {
    m_wordAtStart = m_wordChars.IsWordAt(needle, TByteOffset(0));
    m_wordAtEnd = m_wordChars.IsWordBefore(needle, TByteOffset(static_cast<int>(n)));
  }
}

// Needs a needle of at least one byte, which the finders ensure by testing m_valid first. Looking
// for "abc" in "xxabc", the window at 0 ends on "a" and moves by 2, then matches at 2.
size_t TTextSearch::FindRaw(std::string_view bytes, size_t pos, size_t end) const {
  const size_t n = m_needle.size();
  const auto* h = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* p = reinterpret_cast<const unsigned char*>(m_needle.data());
  if (n == 1 && m_matchCase) {
    // Without the test, `end - pos` would wrap round to a huge length when pos is past end.
    const void* hit = pos < end ? std::memchr(h + pos, p[0], end - pos) : nullptr;
    return hit ? static_cast<size_t>(static_cast<const unsigned char*>(hit) - h)
               : std::string::npos;
  }
  const unsigned char last = p[n - 1];
  while (pos + n <= end) {
    const unsigned char c = m_fold[h[pos + n - 1]];
    if (c == last) {
      size_t i = 0;
      while (i + 1 < n && m_fold[h[pos + i]] == p[i]) ++i;
      if (i + 1 == n) return pos;
    }
    pos += m_skip[h[pos + n - 1]];
  }
  return std::string::npos;
}

// Looks at the whole chunk, not the clipped range, so a neighbour outside the range still makes
// the match part of a longer word.
bool TTextSearch::Accept(std::string_view bytes, size_t at) const {
  const TByteOffset start(static_cast<int>(at));
  const TByteOffset end(static_cast<int>(at + m_needle.size()));
  if (!TCharNav::IsBoundary(bytes, start) || !TCharNav::IsBoundary(bytes, end)) return false;
  if (!m_wholeWord) return true;
  // Not part of a longer word: no word character joins the match where it begins or ends
  // with one.
  if (m_wordAtStart && m_wordChars.IsWordBefore(bytes, start)) return false;
  if (m_wordAtEnd && m_wordChars.IsWordAt(bytes, end)) return false;
  return true;
}

template <class F>
void TTextSearch::Scan(std::string_view bytes, size_t pos, size_t end, size_t step,
                       F&& found) const {
  while (true) {
    const size_t at = FindRaw(bytes, pos, end);
    if (at == std::string::npos) return;
    if (Accept(bytes, at)) {
      if (!found(at)) return;
      pos = at + step;
    } else {
      // Only one byte on, because an acceptable match may overlap the rejected one.
      pos = at + 1;
    }
  }
}

std::int64_t TTextSearch::FindForward(const TTextBuffer& buffer, std::int64_t from,
                                      std::int64_t to) const {
  if (!m_valid || from >= to) return -1;
  for (int c = buffer.ChunkAt(from); c < buffer.ChunkCount(); ++c) {
    const TTextBuffer::TChunk chunk = buffer.Chunk(c);
    if (chunk.offset >= to) break;
    const auto size = static_cast<std::int64_t>(chunk.bytes.size());
    // Past the first chunk the difference is negative and clamps to 0: with from 10, a chunk at 8
    // starts at 2, one at 20 at 0.
    const auto lo = static_cast<size_t>(std::max<std::int64_t>(from - chunk.offset, 0));
    const auto hi = static_cast<size_t>(std::min(to - chunk.offset, size));
    std::int64_t hit = -1;
    Scan(chunk.bytes, lo, hi, m_needle.size(), [&](size_t at) {
      hit = chunk.offset + static_cast<std::int64_t>(at);
      return false;
    });
    if (hit >= 0) return hit;
  }
  return -1;
}

std::int64_t TTextSearch::FindBackward(const TTextBuffer& buffer, std::int64_t from,
                                       std::int64_t to) const {
  if (!m_valid || from >= to) return -1;
  // If this chunk begins exactly at `to`, hi is 0 and the loop moves on to the one before.
  for (int c = buffer.ChunkAt(to); c >= 0; --c) {
    const TTextBuffer::TChunk chunk = buffer.Chunk(c);
    const auto size = static_cast<std::int64_t>(chunk.bytes.size());
    if (chunk.offset + size <= from) break;
    const auto lo = static_cast<size_t>(std::max<std::int64_t>(from - chunk.offset, 0));
    const auto hi = static_cast<size_t>(std::min(to - chunk.offset, size));
    std::int64_t hit = -1;
    // Every start is tried, so the last match is found even where matches overlap.
    Scan(chunk.bytes, lo, hi, 1, [&](size_t at) {
      // Each hit replaces the one before: "aa" in "aaa" gives 0, then 1, and 1 is kept.
      hit = chunk.offset + static_cast<std::int64_t>(at);
      return true;
    });
    if (hit >= 0) return hit;
  }
  return -1;
}

std::vector<std::int64_t> TTextSearch::FindAll(const TTextBuffer& buffer, std::int64_t from,
                                               std::int64_t to) const {
  std::vector<std::int64_t> hits;
  if (!m_valid || from >= to) return hits;
  for (int c = buffer.ChunkAt(from); c < buffer.ChunkCount(); ++c) {
    const TTextBuffer::TChunk chunk = buffer.Chunk(c);
    if (chunk.offset >= to) break;
    const auto size = static_cast<std::int64_t>(chunk.bytes.size());
    const auto lo = static_cast<size_t>(std::max<std::int64_t>(from - chunk.offset, 0));
    const auto hi = static_cast<size_t>(std::min(to - chunk.offset, size));
    // Stepping by the needle's length keeps hits apart: "aa" in "aaaa" gives 0 and 2.
    Scan(chunk.bytes, lo, hi, m_needle.size(), [&](size_t at) {
      hits.push_back(chunk.offset + static_cast<std::int64_t>(at));
      return true;
    });
  }
  return hits;
}
