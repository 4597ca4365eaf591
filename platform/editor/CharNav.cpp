// Character boundaries and column arithmetic over a line's bytes.
#include "platform/editor/CharNav.h"

#include <algorithm>
#include <cstring>

#include "platform/editor/CharWidth.h"
#include "platform/text/ByteText.h"

namespace {

size_t Size(std::string_view line) {
  return line.size();
}

unsigned char ByteAt(std::string_view line, size_t at) {
  return static_cast<unsigned char>(line[at]);
}

// Bytes of the character at `at`, which must be inside the line.
int LengthAt(std::string_view line, size_t at) {
  if (ByteAt(line, at) < 0x80) return 1;
  const int n = Utf8SequenceAt(line, at);
  // Anything that is not a multi-byte sequence counts as one byte, so a loop that steps by this
  // length moves forward even over invalid bytes.
  return n > 1 ? n : 1;
}

// Length of the run of ASCII bytes other than tab from `at`, eight bytes at a time.
// The run is looked for no further than `most` bytes: asking about the start of a line of
// megabytes must not read all of it.
size_t PlainAsciiRun(std::string_view line, size_t at, bool stopAtTab, size_t most) {
  const size_t start = at;
  const size_t n = std::min(line.size(), at + most);
  while (at + 8 <= n) {
    std::uint64_t word;
    // Copying through memcpy lets the word be read from any address, aligned or not.
    std::memcpy(&word, line.data() + at, 8);
    // A set high bit means one of the eight bytes is not ASCII. The byte loop below then finds
    // exactly which one ends the run.
    if (word & 0x8080808080808080ull) break;
    if (stopAtTab) {
      // A zero byte in word ^ 0x0909... marks a tab.
      const std::uint64_t x = word ^ 0x0909090909090909ull;
      if ((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) break;
    }
    at += 8;
  }
  while (at < n && ByteAt(line, at) < 0x80 && !(stopAtTab && line[at] == '\t')) ++at;
  // Zero means the byte at the start is not plain, or nothing was left to look at. The walkers
  // take it as the sign to handle one character the slow way.
  return at - start;
}

}  // namespace

int TCharNav::CharLength(std::string_view line, TByteOffset at) {
  const auto pos = static_cast<size_t>(std::max(at.Value(), 0));
  return pos < Size(line) ? LengthAt(line, pos) : 0;
}

bool TCharNav::IsBoundary(std::string_view line, TByteOffset at) {
  // An offset outside the line is clamped by Snap, so it compares unequal and is no boundary.
  return Snap(line, at) == at;
}

TByteOffset TCharNav::Snap(std::string_view line, TByteOffset at) {
  const int n = static_cast<int>(Size(line));
  const int pos = std::clamp(at.Value(), 0, n);
  // An ASCII byte is never part of a longer sequence, so it needs no look back.
  if (pos == n || ByteAt(line, static_cast<size_t>(pos)) < 0x80) return TByteOffset(pos);
  // A sequence holding `pos` starts at most three bytes before it, on a lead byte.
  for (int back = 1; back <= 3 && pos - back >= 0; ++back) {
    const int start = pos - back;
    // The sequence must reach past the bytes stepped back. In "a" followed by a two-byte
    // character, offset 2 steps back one byte to 1, finds length 2 > 1 and snaps to 1.
    if (Utf8SequenceAt(line, static_cast<size_t>(start)) > back) return TByteOffset(start);
  }
  // No sequence covers this byte, so it is a character of its own.
  return TByteOffset(pos);
}

TByteOffset TCharNav::Next(std::string_view line, TByteOffset at) {
  const int n = static_cast<int>(Size(line));
  // Only the upper end is clamped here; the offset must not be negative.
  if (at.Value() >= n) return TByteOffset(n);
  return TByteOffset(at.Value() + LengthAt(line, static_cast<size_t>(at.Value())));
}

TByteOffset TCharNav::Previous(std::string_view line, TByteOffset at) {
  const int pos = std::clamp(at.Value(), 0, static_cast<int>(Size(line)));
  if (pos == 0) return TByteOffset(0);
  // The length must equal the distance: a longer sequence would run past `pos`, a shorter one
  // would leave other bytes in between. This relies on `pos` being a boundary.
  for (int back = 2; back <= 4 && pos - back >= 0; ++back)
    if (Utf8SequenceAt(line, static_cast<size_t>(pos - back)) == back)
      return TByteOffset(pos - back);
  return TByteOffset(pos - 1);
}

TCharColumn TCharNav::ColumnOf(std::string_view line, TByteOffset at) {
  const size_t end = std::min(static_cast<size_t>(std::max(at.Value(), 0)), Size(line));
  size_t pos = 0;
  int column = 0;
  while (pos < end) {
    // Tabs stay in the run because a tab is one column here, unlike in the display columns. An
    // offset inside a multi-byte character counts that character whole.
    const size_t run = PlainAsciiRun(line, pos, false, end - pos);
    if (run > 0) {
      pos += run;
      column += static_cast<int>(run);
      continue;
    }
    const int length = LengthAt(line, pos);
    column += TCharWidth::CellsAt(line, pos, length);
    pos += static_cast<size_t>(length);
  }
  return TCharColumn(column);
}

TByteOffset TCharNav::ByteOfColumn(std::string_view line, TCharColumn column, int* beyond) {
  const size_t n = Size(line);
  size_t pos = 0;
  int left = std::max(column.Value(), 0);
  while (left > 0 && pos < n) {
    // Each byte of the run is one column, so the columns still wanted also limit the bytes to
    // scan.
    const size_t run = PlainAsciiRun(line, pos, false, static_cast<size_t>(left));
    if (run > 0) {
      pos += run;
      left -= static_cast<int>(run);
      continue;
    }
    const int length = LengthAt(line, pos);
    const int cells = TCharWidth::CellsAt(line, pos, length);
    // A column inside a wide character is that character's start.
    if (cells > left) break;
    pos += static_cast<size_t>(length);
    left -= cells;
  }
  // For "ab" and column 5 the run takes 2, so the result is byte 2 with 3 beyond. Stopping before
  // a wide character leaves `pos` inside the line and reports 0.
  if (beyond) *beyond = pos >= n ? left : 0;
  return TByteOffset(static_cast<int>(pos));
}

TDisplayColumn TCharNav::DisplayFrom(std::string_view line, TByteOffset from,
                                     TDisplayColumn fromColumn, TByteOffset at, int tabWidth) {
  // A width of at least 1 keeps the remainder below from dividing by zero.
  tabWidth = std::max(tabWidth, 1);
  const size_t end = std::min(static_cast<size_t>(std::max(at.Value(), 0)), Size(line));
  size_t pos = static_cast<size_t>(std::max(from.Value(), 0));
  int column = fromColumn.Value();
  while (pos < end) {
    const size_t run = PlainAsciiRun(line, pos, true, end - pos);
    if (run > 0) {
      pos += run;
      column += static_cast<int>(run);
      continue;
    }
    if (line[pos] == '\t') {
      // The step depends on the column reached so far, which is why `fromColumn` must be the true
      // column of `from`. With width 4, a tab at column 5 adds 3 and one at column 8 adds 4.
      column += tabWidth - column % tabWidth;
      ++pos;
    } else {
      const int length = LengthAt(line, pos);
      column += TCharWidth::CellsAt(line, pos, length);
      pos += static_cast<size_t>(length);
    }
  }
  return TDisplayColumn(column);
}

TByteOffset TCharNav::ByteOfDisplayFrom(std::string_view line, TByteOffset from,
                                        TDisplayColumn fromColumn, TDisplayColumn column,
                                        int tabWidth, int* beyond) {
  tabWidth = std::max(tabWidth, 1);
  const size_t n = Size(line);
  const int target = std::max(column.Value(), 0);
  size_t pos = static_cast<size_t>(std::max(from.Value(), 0));
  int at = fromColumn.Value();
  while (pos < n && at < target) {
    // The loop condition keeps `target - at` above zero, so the limit is a valid size.
    const size_t run = PlainAsciiRun(line, pos, true, static_cast<size_t>(target - at));
    if (run > 0) {
      pos += run;
      at += static_cast<int>(run);
      continue;
    }
    const int length = LengthAt(line, pos);
    const int width =
        line[pos] == '\t' ? tabWidth - at % tabWidth : TCharWidth::CellsAt(line, pos, length);
    // A character whose cells pass the target is not reached.
    if (at + width > target) break;
    at += width;
    pos += static_cast<size_t>(length);
  }
  // For "a", a tab and width 4, target 6 ends at column 4 with 2 cells beyond.
  if (beyond) *beyond = pos >= n ? target - at : 0;
  return TByteOffset(static_cast<int>(pos));
}

TByteOffset TCharNav::ByteOfCell(std::string_view line, TDisplayColumn column, int tabWidth,
                                 int* into) {
  tabWidth = std::max(tabWidth, 1);
  const int target = std::max(column.Value(), 0);
  int beyond = 0;
  const TByteOffset at = ByteOfDisplay(line, TDisplayColumn(target), tabWidth, &beyond);
  // Past the end there is no character to enter, so the missing cells are given instead. `into` is
  // written without a check and must not be null.
  if (at.Value() >= static_cast<int>(line.size())) {
    *into = beyond;
    return at;
  }
  // `at` is the character whose cells hold the target, or starts at it.
  *into = target - DisplayOf(line, at, tabWidth).Value();
  return at;
}

int TCharNav::CellsOf(std::string_view line, TByteOffset at, TDisplayColumn startCell,
                      int tabWidth) {
  const auto pos = static_cast<size_t>(at.Value());
  // A negative offset becomes a huge size_t and gives 0 here too.
  if (pos >= line.size()) return 0;
  // Only a tab depends on the start cell: with width 8, one starting at cell 10 takes 6 cells.
  if (line[pos] == '\t') return std::max(tabWidth, 1) - startCell.Value() % std::max(tabWidth, 1);
  return TCharWidth::CellsAt(line, pos, LengthAt(line, pos));
}
