// Which characters make words. The highlighter's WordCharacters (the characters 33 to 255
// when no highlighter is attached) give the runs a double-click selects; the same set minus
// the highlighter's word-break characters drives word-wise caret moves, the word start and
// end, and whole-word search. A multi-byte UTF-8 character counts as its first byte does,
// so every answer stands on a character boundary.
#pragma once

#include <string_view>

#include "highlight/SynHighlighter.h"
#include "platform/editor/EditorTypes.h"

class TWordChars {
 public:
  // The word-break characters a highlighter has at construction.
  static const TSynCharSet& DefaultBreakChars();

  TWordChars() = default;
  explicit TWordChars(const TSynCharSet& set) : m_set(set) {}
  // WordCharacters of `highlighter` (or the default), minus its word-break characters when
  // `withoutBreakChars`.
  static TWordChars Of(const TSynCustomHighlighter* highlighter, bool withoutBreakChars);

  bool IsWordByte(unsigned char c) const { return m_set[c]; }
  // Whether the character starting at `at` is a word character.
  bool IsWordAt(std::string_view line, TByteOffset at) const;
  // Whether the character ending at `at` is one.
  bool IsWordBefore(std::string_view line, TByteOffset at) const;

  // The run of word characters around `at` (the one starting there, else the one ending
  // there); empty at `at` when there is none.
  void WordAround(std::string_view line, TByteOffset at, TByteOffset& start,
                  TByteOffset& end) const;
  // Start of the word `at` is in or ends at; `at` itself when none.
  TByteOffset WordStart(std::string_view line, TByteOffset at) const;
  // End of the word `at` is in or starts at; `at` itself when none.
  TByteOffset WordEnd(std::string_view line, TByteOffset at) const;
  // Past the rest of the word at `at` and the separators after it: the next word's start,
  // or the line's end.
  TByteOffset NextWordStart(std::string_view line, TByteOffset at) const;
  // Back over separators and then the word before `at`: that word's start, or 0.
  TByteOffset PreviousWordStart(std::string_view line, TByteOffset at) const;

 private:
  TSynCharSet m_set;
};
