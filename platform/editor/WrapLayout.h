// Word wrap: where each line of the text breaks into rows at a width in cells, and the caret
// moves that follow rows instead of lines. Rows are worked out only for the lines asked
// about, and within a line only as far as asked, so a file of millions of lines or a line
// of many megabytes costs what is shown. What is worked out is kept per line until an
// edit, a tab width or a width makes it wrong; an edit inside a line keeps the rows before
// it, so typing at the end of a long line does not lay the line out again.
//
// A row breaks after a blank or between two wide characters when the row has such a place;
// otherwise at the edge (so a quote after a wide character stays with it where it can). A blank that would stand past the edge hangs there, so that a row does not
// start with the blank that separated it from the row before. Tabs keep their stops from
// the line's start, as the unwrapped line draws them, and every row holds at least one
// character.
#pragma once

#include <compare>
#include <unordered_map>
#include <vector>

#include "platform/editor/EditorTypes.h"

class TEditorModel;

class TWrapLayout {
 public:
  // A row of the view: row `row` of line `line`.
  struct TRowPos {
    TLineIndex line;
    int row = 0;
    constexpr auto operator<=>(const TRowPos&) const = default;
  };
  // A caret as a row shows it. The place where a row breaks is both the end of the row
  // above and the start of the one below; `rowEnd` says it is shown at the end above.
  struct TCaretSpot {
    TEditPoint point;
    bool rowEnd = false;
    constexpr bool operator==(const TCaretSpot&) const = default;
  };

  explicit TWrapLayout(const TEditorModel& model) : m_model(model) {}

  // Cells a row may fill; at least 1. A change forgets every row.
  int Width() const { return m_width; }
  void SetWidth(int cells);
  void Clear() { m_lines.clear(); }
  // Follows an edit of the model: the rows of changed lines are dropped (in the first
  // changed line only those after the edit), the others move with their lines.
  void TextChanged(const TTextChange& change);

  // Rows of the line, laying all of it out.
  int RowCount(TLineIndex line);
  // Whether the line has row `row`, laying it out that far.
  bool HasRow(TLineIndex line, int row);
  // Where row `row` (which must exist) starts and ends in the line, in bytes and cells.
  TByteOffset RowStart(TLineIndex line, int row);
  TByteOffset RowEnd(TLineIndex line, int row);
  TDisplayColumn RowColumn(TLineIndex line, int row);
  TDisplayColumn RowEndColumn(TLineIndex line, int row);
  // The row starts worked out so far, for tests.
  std::vector<int> RowStarts(TLineIndex line);

  // The row that shows a caret.
  TRowPos RowOf(const TCaretSpot& spot);
  // The cell of the caret counted from its row's start.
  int CellOf(const TCaretSpot& spot);
  // The caret nearest to `cell` cells into a row (past its end: the end, shown there).
  TCaretSpot SpotAt(TRowPos pos, int cell);

  // `rows` rows on (back when negative), stopping at the first and last row of the text.
  TRowPos Advance(TRowPos from, int rows);
  // The last row of the text (which lays out all of the last line).
  TRowPos LastRow();
  // Rows below `from` up to the text's end, counting at most `limit`.
  int RowsAfter(TRowPos from, int limit);
  // How many rows `to` lies below `from`, counting at most `limit` (returned when farther
  // or above).
  int Distance(TRowPos from, TRowPos to, int limit);

  // Keys. Up and Down move `rows` rows (negative: up) keeping `goalCell`, which the first
  // of a run of moves sets from the caret (pass -1) and later ones pass on.
  TCaretSpot Vertical(const TCaretSpot& from, int rows, int& goalCell);
  // The start or end of the caret's row; at it already, the caller goes on to the line's.
  TCaretSpot RowHome(const TCaretSpot& from);
  TCaretSpot RowEndOf(const TCaretSpot& from);

 private:
  struct TLineRows {
    std::vector<int> starts{0};
    std::vector<int> columns{0};
    // reach[k]: the bytes before it decided where row k + 1 starts.
    std::vector<int> reach;
    bool complete = false;
  };
  // Lines kept at most; past it the kept rows are forgotten and worked out again as needed.
  static constexpr size_t kMaxLines = 4096;

  TLineRows& Rows(TLineIndex line);
  // Works out rows of the line until it has more than `row` or is complete.
  TLineRows& Extend(TLineIndex line, int row);
  void NextRow(TLineIndex line, TLineRows& rows);
  void CheckTabWidth();

  const TEditorModel& m_model;
  int m_width = 80;
  int m_tabWidth = 0;
  std::unordered_map<int, TLineRows> m_lines;
};
