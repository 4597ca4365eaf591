// Rows are found one at a time from the end of the last one found; each remembers how far
// its decision looked, which tells after an edit which of them still stand.
#include "platform/editor/WrapLayout.h"

#include <algorithm>
#include <string_view>

#include "platform/editor/CharWidth.h"
#include "platform/editor/EditorModel.h"
#include "platform/text/ByteText.h"

namespace {

// Breaks lines into rows on demand and answers caret questions from the result. CharAt measures
// one character, NextRow uses it to find where the following row starts, and Extend, RowCount and
// RowOf call NextRow until they know enough. Rows keeps the results per line in m_lines, and
// SetWidth, CheckTabWidth and TextChanged discard what no longer holds. The caret moves are built
// on top: a caret becomes a row and a cell, the row is advanced, and SpotAt turns the pair back
// into a caret.
struct TCharCells {
  int length = 1;
  int cells = 1;
  bool blank = false;
  bool wide = false;
};

TCharCells CharAt(std::string_view text, int at, int column, int tabWidth) {
  const auto b = static_cast<unsigned char>(text[static_cast<size_t>(at)]);
  // A tab runs to the next stop counted from the line's start: at column 5 with stops every 4 it
  // takes 4 - 1 = 3 cells, ending at 8. The callers pass a tab width of at least 1, as 0 would
  // divide by zero.
  if (b == '\t') return {1, tabWidth - column % tabWidth, true, false};
  if (b < 0x80) return {1, 1, b == ' ', false};
  TCharCells c;
  // At least one byte, so that the loops adding this length always move on.
  c.length = std::max(1, Utf8SequenceAt(text, static_cast<size_t>(at)));
  c.cells = TCharWidth::CellsAt(text, static_cast<size_t>(at), c.length);
  c.wide = c.cells > 1;
  return c;
}

}  // namespace

void TWrapLayout::SetWidth(int cells) {
  cells = std::max(cells, 1);
  if (cells == m_width) return;
  m_width = cells;
  m_lines.clear();
}

// Rows calls this before each lookup, because both the columns and the breaks after a tab depend
// on the tab width.
void TWrapLayout::CheckTabWidth() {
  if (m_model.TabWidth() == m_tabWidth) return;
  m_tabWidth = m_model.TabWidth();
  m_lines.clear();
}

void TWrapLayout::TextChanged(const TTextChange& change) {
  const int first = change.first.Value();
  const int shift = change.newCount - change.oldCount;
  if (const auto found = m_lines.find(first); found != m_lines.end()) {
    // Rows decided by bytes before the edit stand.
    TLineRows& rows = found->second;
    // Row 0 starts at byte 0 whatever the text, so it always stays. With starts 0, 10, 20 and
    // reach 11, 21, an edit at byte 15 keeps the rows at 0 and 10 and drops the one at 20.
    size_t keep = 1;
    while (keep < rows.starts.size() && rows.reach[keep - 1] <= change.firstByte.Value()) ++keep;
    rows.starts.resize(keep);
    rows.columns.resize(keep);
    // One fewer than the starts, as row 0 needs no decision.
    rows.reach.resize(keep - 1);
    rows.complete = false;
  }
  const int changedEnd = first + std::max(change.oldCount, 1);
  if (shift == 0 && change.oldCount <= 1) return;
  // Filled as a second map, since renumbering in place could land on a line that has not moved
  // yet.
  std::unordered_map<int, TLineRows> moved;
  moved.reserve(m_lines.size());
  for (auto& [line, rows] : m_lines) {
    if (line < first || line == first)
      moved.emplace(line, std::move(rows));
    else if (line >= changedEnd)
      moved.emplace(line + shift, std::move(rows));
  }
  m_lines = std::move(moved);
}

TWrapLayout::TLineRows& TWrapLayout::Rows(TLineIndex line) {
  CheckTabWidth();
  const auto found = m_lines.find(line.Value());
  if (found != m_lines.end()) return found->second;
  // This invalidates references handed out earlier, so hold one only while working on a single
  // line.
  if (m_lines.size() >= kMaxLines) m_lines.clear();
  return m_lines[line.Value()];
}

// Adds exactly one row or marks the line complete. It resumes from the last known start, so rows
// must not be complete already.
void TWrapLayout::NextRow(TLineIndex line, TLineRows& rows) {
  const std::string_view text = m_model.Line(line);
  const int size = static_cast<int>(text.size());
  const int tabWidth = std::max(1, m_tabWidth);
  const int start = rows.starts.back();
  const int startColumn = rows.columns.back();
  // Most lines fit: no character takes more cells than bytes but a tab.
  if (start == 0 && size <= m_width && text.find('\t') == std::string_view::npos) {
    rows.complete = true;
    return;
  }
  int at = start;
  int column = startColumn;
  int breakAt = -1;
  int breakColumn = 0;
  bool afterBlank = false;
  bool afterWide = false;
  while (at < size) {
    const TCharCells c = CharAt(text, at, column, tabWidth);
    // The latest break place wins. Requiring at > start keeps a break from producing an empty row.
    if (at > start && (afterBlank || (afterWide && c.wide))) {
      breakAt = at;
      breakColumn = column;
    }
    // The first character is taken even when it is wider than the row, otherwise the layout would
    // never advance. At width 10, "hello world foo" overflows at the "d" in byte 10 and goes back
    // to the break at 6, with a reach of 11.
    if (at > start && column + c.cells - startColumn > m_width) {
      int next = at;
      int nextColumn = column;
      int reach = at + c.length;
      if (text[static_cast<size_t>(at)] == ' ') {
        // Hangs past the edge.
        next = at + 1;
        nextColumn = column + 1;
      } else if (breakAt > start) {
        next = breakAt;
        nextColumn = breakColumn;
      }
      // A blank hanging at the very end of the line opens no empty row: "hello " at width 5 stays
      // one row.
      if (next >= size) break;
      rows.starts.push_back(next);
      rows.columns.push_back(nextColumn);
      // That a row starts there at all depends on the byte there.
      rows.reach.push_back(std::max(reach, next + 1));
      return;
    }
    column += c.cells;
    at += c.length;
    afterBlank = c.blank;
    afterWide = c.wide;
  }
  rows.complete = true;
}

// The result may still have too few rows when the line ends first, which is how HasRow gets its
// answer.
TWrapLayout::TLineRows& TWrapLayout::Extend(TLineIndex line, int row) {
  TLineRows& rows = Rows(line);
  while (!rows.complete && static_cast<int>(rows.starts.size()) <= row) NextRow(line, rows);
  return rows;
}

int TWrapLayout::RowCount(TLineIndex line) {
  TLineRows& rows = Rows(line);
  while (!rows.complete) NextRow(line, rows);
  return static_cast<int>(rows.starts.size());
}

bool TWrapLayout::HasRow(TLineIndex line, int row) {
  return row >= 0 && static_cast<int>(Extend(line, row).starts.size()) > row;
}

TByteOffset TWrapLayout::RowStart(TLineIndex line, int row) {
  return TByteOffset(Extend(line, row).starts[static_cast<size_t>(row)]);
}

TDisplayColumn TWrapLayout::RowColumn(TLineIndex line, int row) {
  return TDisplayColumn(Extend(line, row).columns[static_cast<size_t>(row)]);
}

TByteOffset TWrapLayout::RowEnd(TLineIndex line, int row) {
  // A row ends where the next one starts, so one row more has to be worked out.
  const TLineRows& rows = Extend(line, row + 1);
  if (static_cast<int>(rows.starts.size()) > row + 1)
    return TByteOffset(rows.starts[static_cast<size_t>(row) + 1]);
  return TByteOffset(m_model.LineLength(line));
}

TDisplayColumn TWrapLayout::RowEndColumn(TLineIndex line, int row) {
  const TLineRows& rows = Extend(line, row + 1);
  if (static_cast<int>(rows.starts.size()) > row + 1)
    return TDisplayColumn(rows.columns[static_cast<size_t>(row) + 1]);
  // No next row holds the end column of the last row, so it is measured from the row's start.
  const std::string_view text = m_model.Line(line);
  const int tabWidth = std::max(1, m_tabWidth);
  int at = rows.starts[static_cast<size_t>(row)];
  int column = rows.columns[static_cast<size_t>(row)];
  while (at < static_cast<int>(text.size())) {
    const TCharCells c = CharAt(text, at, column, tabWidth);
    column += c.cells;
    at += c.length;
  }
  return TDisplayColumn(column);
}

std::vector<int> TWrapLayout::RowStarts(TLineIndex line) {
  return Rows(line).starts;
}

TWrapLayout::TRowPos TWrapLayout::RowOf(const TCaretSpot& spot) {
  const TLineIndex line = spot.point.at.line;
  const int at = spot.point.at.byte.Value();
  // Goes on until a start lies beyond the caret, so that a row starting exactly at the caret is
  // known too. With starts 0 and 6, byte 6 is row 1, or row 0 when rowEnd is set.
  TLineRows& rows = Rows(line);
  while (!rows.complete && rows.starts.back() <= at) NextRow(line, rows);
  int row = static_cast<int>(std::upper_bound(rows.starts.begin(), rows.starts.end(), at) -
                             rows.starts.begin()) - 1;
  if (spot.rowEnd && row > 0 && rows.starts[static_cast<size_t>(row)] == at) --row;
  return {line, row};
}

int TWrapLayout::CellOf(const TCaretSpot& spot) {
  const TRowPos pos = RowOf(spot);
  const std::string_view text = m_model.Line(pos.line);
  const int tabWidth = std::max(1, m_tabWidth);
  int at = RowStart(pos.line, pos.row).Value();
  const int startColumn = RowColumn(pos.line, pos.row).Value();
  int column = startColumn;
  // A caret beyond the text counts as standing at its end.
  const int to = std::min(spot.point.at.byte.Value(), static_cast<int>(text.size()));
  while (at < to) {
    const TCharCells c = CharAt(text, at, column, tabWidth);
    column += c.cells;
    at += c.length;
  }
  return column - startColumn;
}

TWrapLayout::TCaretSpot TWrapLayout::SpotAt(TRowPos pos, int cell) {
  const std::string_view text = m_model.Line(pos.line);
  const int tabWidth = std::max(1, m_tabWidth);
  const int end = RowEnd(pos.line, pos.row).Value();
  int at = RowStart(pos.line, pos.row).Value();
  int column = RowColumn(pos.line, pos.row).Value();
  const int target = column + std::max(cell, 0);
  while (at < end) {
    const TCharCells c = CharAt(text, at, column, tabWidth);
    // A target inside a tab or wide character gives the place before it.
    if (column + c.cells > target) break;
    column += c.cells;
    at += c.length;
  }
  // Without the flag, RowOf would put this caret on the row below. At the line's end there is no
  // such row, so it stays false.
  const bool rowEnd = at == end && end < static_cast<int>(text.size());
  return {{{pos.line, TByteOffset(at)}, 0}, rowEnd};
}

TWrapLayout::TRowPos TWrapLayout::Advance(TRowPos from, int rows) {
  const int lastLine = m_model.ViewLineCount() - 1;
  for (; rows > 0; --rows) {
    if (HasRow(from.line, from.row + 1))
      ++from.row;
    else if (from.line.Value() < lastLine)
      from = {from.line + TLineIndex(1), 0};
    else
      break;
  }
  for (; rows < 0; ++rows) {
    // Going back into the line above needs its last row, so that whole line is laid out; going
    // forward needs just one more row.
    if (from.row > 0)
      --from.row;
    else if (from.line.Value() > 0)
      from = {from.line - TLineIndex(1), RowCount(from.line - TLineIndex(1)) - 1};
    else
      break;
  }
  return from;
}

TWrapLayout::TRowPos TWrapLayout::LastRow() {
  const TLineIndex last(m_model.ViewLineCount() - 1);
  return {last, RowCount(last) - 1};
}

int TWrapLayout::RowsAfter(TRowPos from, int limit) {
  int rows = 0;
  for (; rows < limit; ++rows) {
    const TRowPos next = Advance(from, 1);
    // Advance returns its argument unchanged at the last row of the text.
    if (next == from) break;
    from = next;
  }
  return rows;
}

int TWrapLayout::Distance(TRowPos from, TRowPos to, int limit) {
  // Each line has at least one row, so lines more than limit apart are also more than limit rows
  // apart and need no layout.
  if (to < from || to.line.Value() - from.line.Value() > limit) return limit;
  int rows = 0;
  while (from != to && rows < limit) {
    const TRowPos next = Advance(from, 1);
    if (next == from) return limit;
    from = next;
    ++rows;
  }
  return rows;
}

TWrapLayout::TCaretSpot TWrapLayout::Vertical(const TCaretSpot& from, int rows, int& goalCell) {
  const TRowPos pos = RowOf(from);
  // Later moves reuse the goal, so a caret passing through a short row returns to its old cell on
  // a longer one.
  if (goalCell < 0) goalCell = CellOf(from);
  return SpotAt(Advance(pos, rows), goalCell);
}

TWrapLayout::TCaretSpot TWrapLayout::RowHome(const TCaretSpot& from) {
  const TRowPos pos = RowOf(from);
  return {{{pos.line, RowStart(pos.line, pos.row)}, 0}, false};
}

TWrapLayout::TCaretSpot TWrapLayout::RowEndOf(const TCaretSpot& from) {
  const TRowPos pos = RowOf(from);
  const TByteOffset end = RowEnd(pos.line, pos.row);
  return {{{pos.line, end}, 0}, end.Value() < m_model.LineLength(pos.line)};
}
