// Walking a line's bytes character by character: a character is a valid UTF-8 sequence or
// any other single byte (shown as its Windows-1252 character). Converts between byte
// offsets, character columns and display columns (tabs expanded to the tab width), with
// fast paths for ASCII, because a minified file may be one line of many megabytes. A wide
// character (CharWidth.h) takes two cells in both kinds of column.
#pragma once

#include <string_view>

#include "platform/editor/EditorTypes.h"

class TCharNav {
 public:
  // Bytes of the character starting at `at` (1 to 4); 0 at or past the end.
  static int CharLength(std::string_view line, TByteOffset at);
  // True when `at` is not inside a multi-byte character (the ends count as boundaries).
  static bool IsBoundary(std::string_view line, TByteOffset at);
  // The boundary at or before `at`.
  static TByteOffset Snap(std::string_view line, TByteOffset at);
  static TByteOffset Next(std::string_view line, TByteOffset at);
  static TByteOffset Previous(std::string_view line, TByteOffset at);

  // Characters in bytes [0, at).
  static TCharColumn ColumnOf(std::string_view line, TByteOffset at);
  // The byte where character `column` starts; past the end, the line's length, and
  // `beyond` (when given) receives the missing characters.
  static TByteOffset ByteOfColumn(std::string_view line, TCharColumn column, int* beyond);

  // Display cells before byte `at` (tabs advance to the next multiple of `tabWidth`).
  static TDisplayColumn DisplayOf(std::string_view line, TByteOffset at, int tabWidth) {
    return DisplayFrom(line, TByteOffset(0), TDisplayColumn(0), at, tabWidth);
  }
  // The same, walking from boundary `from` known to stand at display column `fromColumn`.
  static TDisplayColumn DisplayFrom(std::string_view line, TByteOffset from,
                                    TDisplayColumn fromColumn, TByteOffset at, int tabWidth);
  // The boundary whose display column is nearest to `column` without passing it; past the
  // line's end, the line's length and the missing cells in `beyond` (when given).
  static TByteOffset ByteOfDisplay(std::string_view line, TDisplayColumn column, int tabWidth,
                                   int* beyond) {
    return ByteOfDisplayFrom(line, TByteOffset(0), TDisplayColumn(0), column, tabWidth, beyond);
  }
  // The same from boundary `from` at display column `fromColumn` (at most `column`).
  static TByteOffset ByteOfDisplayFrom(std::string_view line, TByteOffset from,
                                       TDisplayColumn fromColumn, TDisplayColumn column,
                                       int tabWidth, int* beyond);
  // The character that covers cell `column` and, in `into`, how many of its cells lie
  // before that cell (a tab or a wide character may be entered in the middle); past the
  // line's end, the line's length and the cells missing up to `column`.
  static TByteOffset ByteOfCell(std::string_view line, TDisplayColumn column, int tabWidth,
                                int* into);
  // Cells of the character at `at` when it starts at cell `startCell`; 0 at the end.
  static int CellsOf(std::string_view line, TByteOffset at, TDisplayColumn startCell,
                     int tabWidth);
};
