// Finding a search text in the text store, for the editor's search operation. It runs over
// the stored blocks directly (a match never spans a line break, so it never spans a block),
// ignoring the case of the ASCII letters unless asked not to, and keeping only whole words
// when asked. A match never starts or ends inside a multi-byte character.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/editor/TextBuffer.h"
#include "platform/editor/WordChars.h"

class TTextSearch {
 public:
  // An empty search text or one holding a line break finds nothing.
  TTextSearch(std::string_view needle, bool matchCase, bool wholeWord, TWordChars wordChars);

  std::int64_t Length() const { return static_cast<std::int64_t>(m_needle.size()); }

  // The first match starting at or after `from` and ending at or before `to`; -1 if none.
  std::int64_t FindForward(const TTextBuffer& buffer, std::int64_t from, std::int64_t to) const;
  // The last match starting at or after `from` and ending at or before `to`; -1 if none.
  std::int64_t FindBackward(const TTextBuffer& buffer, std::int64_t from, std::int64_t to) const;
  // Every match in [from, to), in order, not overlapping.
  std::vector<std::int64_t> FindAll(const TTextBuffer& buffer, std::int64_t from,
                                    std::int64_t to) const;

 private:
  // Matches in bytes [pos, end) of a chunk, as offsets in the chunk; calls `found` with each
  // until it returns false, going on `step` bytes after each.
  template <class F>
  void Scan(std::string_view bytes, size_t pos, size_t end, size_t step, F&& found) const;
  size_t FindRaw(std::string_view bytes, size_t pos, size_t end) const;
  bool Accept(std::string_view bytes, size_t at) const;

  std::string m_needle;  // folded when the case is ignored
  bool m_matchCase;
  bool m_wholeWord;
  bool m_valid;
  TWordChars m_wordChars;
  // Whether the search text begins and ends with a word character.
  bool m_wordAtStart = false;
  bool m_wordAtEnd = false;
  std::array<std::uint8_t, 256> m_fold{};
  std::array<size_t, 256> m_skip{};
};
