// Expressions over the store's blocks, or over one copy of the whole text.
#include "platform/editor/RegexTextSearch.h"

#include <algorithm>

namespace {

// Moves past one UTF-8 character: one byte, then its continuation bytes (10xxxxxx). From 0 in "é"
// followed by "a" it gives 2. At the text's end it gives size + 1, which is what ends the loop in
// Each.
size_t NextCharacter(std::string_view text, size_t at) {
  ++at;
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  return at;
}

}  // namespace

// `m_space` is built from `*m_pattern`, so `m_pattern` must stay declared before it in the class:
// members are initialised in declaration order, not in the order of this list.
TRegexTextSearch::TRegexTextSearch(std::string_view expression, bool matchCase, bool wholeWord,
                                   TWordChars wordChars)
    : m_pattern(std::make_unique<TRegexPattern>(expression,
                                                TRegexPattern::TOptions{!matchCase, true})),
      m_space(std::make_unique<TRegexPattern::TMatchSpace>(*m_pattern)),
      m_wholeWord(wholeWord),
      m_crossesLines(TRegexPattern::MayCrossLines(expression)),
      m_wordChars(wordChars) {}

TRegexTextSearch::~TRegexTextSearch() = default;

// A side fails only when the characters on both sides of that edge are word characters: "cat" in
// "cats" is refused for "t" and "s". The subject's own start and end count as word edges. Empty
// matches pass at once, so below `subject[start]` exists and `end - 1` lies inside the match.
bool TRegexTextSearch::Accept(std::string_view subject, size_t start, size_t end) const {
  if (!m_wholeWord || start == end) return true;
  // The character before the match: back over a multi-byte character's tail to its lead.
  if (start > 0) {
    size_t lead = start - 1;
    while (lead > 0 && (static_cast<unsigned char>(subject[lead]) & 0xC0) == 0x80) --lead;
    if (m_wordChars.IsWordByte(static_cast<unsigned char>(subject[lead])) &&
        m_wordChars.IsWordByte(static_cast<unsigned char>(subject[start])))
      return false;
  }
  if (end < subject.size()) {
    size_t lead = end - 1;
    while (lead > start && (static_cast<unsigned char>(subject[lead]) & 0xC0) == 0x80) --lead;
    if (m_wordChars.IsWordByte(static_cast<unsigned char>(subject[end])) &&
        m_wordChars.IsWordByte(static_cast<unsigned char>(subject[lead])))
      return false;
  }
  return true;
}

template <class F>
void TRegexTextSearch::Each(const TTextBuffer& buffer, std::int64_t from, std::int64_t to,
                            F&& found) const {
  // `to` is clamped against the clamped `from`, so a reversed range becomes an empty one at
  // `from`.
  from = std::clamp<std::int64_t>(from, 0, buffer.Size());
  to = std::clamp<std::int64_t>(to, from, buffer.Size());
  // One subject after another: the whole text, or each block holding part of [from, to).
  // A subject ends at `to`, so a match never runs past it.
  auto scan = [&](std::string_view subject, std::int64_t offset, std::int64_t begin) {
    size_t pos = static_cast<size_t>(begin - offset);
    size_t start = 0;
    size_t end = 0;
    // `pos` may equal the size, so an empty match at the very end is still found: "x*" over "ab"
    // matches at 0, 1 and 2, then `pos` becomes 3 and the loop stops.
    while (pos <= subject.size() && m_pattern->Next(*m_space, subject, pos, start, end)) {
      if (Accept(subject, start, end) &&
          !found(offset + static_cast<std::int64_t>(start),
                 static_cast<std::int64_t>(end - start), subject, offset))
        return false;
      // A match refused by Accept is stepped over whole too; no other match is tried inside it.
      pos = end > start ? end : NextCharacter(subject, start);
    }
    return true;
  };
  if (m_crossesLines) {
    // The copy is not tied to `buffer` or its version, so Invalidate must be called after an edit
    // before searching again. Being filled inside const methods, it also rules out sharing one
    // object between threads.
    if (!m_haveWhole) {
      m_whole = buffer.Substring(0, buffer.Size());
      m_haveWhole = true;
    }
    // The subject starts at 0, not at `from`, so Accept can see the character before a match at
    // `from`.
    scan(std::string_view(m_whole).substr(0, static_cast<size_t>(to)), 0, from);
    return;
  }
  for (int b = buffer.ChunkAt(from); b < buffer.ChunkCount(); ++b) {
    const TTextBuffer::TChunk chunk = buffer.Chunk(b);
    // A block starting exactly at `to` is left out unless it is the first, so an empty range at a
    // block's start still gets one scan for empty matches.
    if (chunk.offset > to || (chunk.offset == to && b != buffer.ChunkAt(from))) break;
    // The chunk's own bytes end with its last line's LF; the text's last LF is not the text's.
    std::string_view bytes = chunk.bytes;
    const std::int64_t chunkEnd = chunk.offset + static_cast<std::int64_t>(bytes.size());
    // With a block at 100 holding 50 bytes and `to` at 120, 20 bytes remain.
    if (chunkEnd > to) bytes = bytes.substr(0, static_cast<size_t>(to - chunk.offset));
    if (!scan(bytes, chunk.offset, std::max(from, chunk.offset))) return;
    if (chunkEnd >= to) break;
  }
}

TRegexTextSearch::THit TRegexTextSearch::FindForward(const TTextBuffer& buffer, std::int64_t from,
                                                     std::int64_t to) const {
  THit hit;
  Each(buffer, from, to, [&](std::int64_t at, std::int64_t length, std::string_view, std::int64_t) {
    hit.at = at;
    hit.length = length;
    return false;
  });
  return hit;
}

TRegexTextSearch::THit TRegexTextSearch::FindBackward(const TTextBuffer& buffer,
                                                      std::int64_t from, std::int64_t to) const {
  THit hit;
  // Block by block from the end, so a miss near the end does not cost the whole text.
  if (!m_crossesLines) {
    // `to` is exclusive, hence `to - 1`: with blocks at 0 and 100 and `to` at 100, the walk starts
    // in the first block.
    for (int b = buffer.ChunkAt(std::max<std::int64_t>(to - 1, 0)); b >= 0; --b) {
      const TTextBuffer::TChunk chunk = buffer.Chunk(b);
      const std::int64_t start = std::max(from, chunk.offset);
      const std::int64_t end =
          std::min(to, chunk.offset + static_cast<std::int64_t>(chunk.bytes.size()));
      if (start > end) continue;
      Each(buffer, start, end, [&](std::int64_t at, std::int64_t length, std::string_view,
                                   std::int64_t) {
        // Each hit overwrites the one before, so the last stays. Matches are still taken left to
        // right: "aa" in "aaa" gives 0, not 1, in step with FindAll.
        hit.at = at;
        hit.length = length;
        return true;
      });
      if (hit.at >= 0 || chunk.offset <= from) break;
    }
    return hit;
  }
  Each(buffer, from, to, [&](std::int64_t at, std::int64_t length, std::string_view, std::int64_t) {
    hit.at = at;
    hit.length = length;
    return true;
  });
  return hit;
}

std::vector<TRegexTextSearch::THit> TRegexTextSearch::FindAll(const TTextBuffer& buffer,
                                                              std::int64_t from, std::int64_t to,
                                                              const std::string* replacement) const {
  std::vector<THit> hits;
  Each(buffer, from, to,
       [&](std::int64_t at, std::int64_t length, std::string_view subject, std::int64_t offset) {
         // Expanded here, while `subject` is at hand; `at - offset` turns a text position back
         // into one in the subject, 130 in a block at 100 becoming 30.
         THit hit{at, length, {}};
         if (replacement)
           hit.replacement =
               m_pattern->Expand(*m_space, subject, static_cast<size_t>(at - offset), *replacement);
         hits.push_back(std::move(hit));
         return true;
       });
  return hits;
}

// A hit keeps no groups, so the search runs again from `at`. Only the first match counts: if it
// starts elsewhere, or there is none, the replacement comes back as written, its group references
// unfilled.
std::string TRegexTextSearch::Expand(const TTextBuffer& buffer, std::int64_t at,
                                     std::string_view replacement) const {
  std::string result;
  bool done = false;
  Each(buffer, at, buffer.Size(),
       [&](std::int64_t start, std::int64_t, std::string_view subject, std::int64_t offset) {
         if (start == at) {
           result = m_pattern->Expand(*m_space, subject, static_cast<size_t>(at - offset),
                                      replacement);
           done = true;
         }
         return false;
       });
  if (!done) result = std::string(replacement);
  return result;
}
