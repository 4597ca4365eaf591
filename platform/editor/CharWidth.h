// How many character cells a character takes on the editor's grid: two for the East Asian
// wide and fullwidth characters and for the emoji shown as pictures by default, one for
// everything else (a byte that is not valid UTF-8 shows as one Windows-1252 character).
// Caret, selection, column mode and the columns shown to the user all count cells this way,
// so they agree with what is drawn.
#pragma once

#include <string_view>

class TCharWidth {
 public:
  static int Cells(char32_t c);
  // The code point of the valid UTF-8 sequence of `length` bytes at `at`.
  static char32_t Decode(std::string_view line, size_t at, int length);
  // Cells of the character at `at` that is `length` bytes long (not a tab).
  static int CellsAt(std::string_view line, size_t at, int length) {
    // Every character below U+1100 is narrow: one and two-byte sequences, single bytes.
    if (length < 3) return 1;
    return Cells(Decode(line, at, length));
  }
};
