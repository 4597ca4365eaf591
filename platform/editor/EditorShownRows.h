// What each row of the text area showed when it was last painted, so that after a change
// only the rows that now look different are painted again. A keystroke inside a line
// then repaints that line and the caret's rows, not the whole screen; a change that moves
// lines, scrolls or alters the view's geometry repaints everything.
//
// A row is described by what painting it depends on: the line it shows, the line's start
// state and context (an edit above may change how it is highlighted), its selection and its
// marked occurrences. The text of changed lines is not compared: the change names them.
// EditorRepaintTest compares what the window then holds with a paint of the whole area.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/editor/EditorModel.h"

class TTextMarks;

class TEditorShownRows {
 public:
  // Everything about the view that moves or restyles every row at once.
  struct TView {
    int top = 0;
    int left = 0;
    int rows = 0;
    int lineCount = 0;
    int width = 0;
    int lineHeight = 0;
    double textLeft = 0;
    double cellWidth = 0;
    bool operator==(const TView&) const = default;
  };

  // Nothing is known to be shown: the next ChangedRows asks for everything.
  void Forget();
  // Row `row` of `view` was painted now (showing line view.top + row, or nothing past the
  // text's end) with these occurrences marked.
  void Painted(const TView& view, int row, TEditorModel& model,
               const std::vector<std::pair<int, int>>& marks);
  // The rows the caret was drawn on in the last paint (none: from > to).
  void CaretPainted(int fromRow, int toRow);

  // The rows to paint again now that the text or the caret changed (`change`, when the text
  // did), with the caret now on rows caretFrom .. caretTo. Returns false when every row
  // must be painted; else `rows` holds the row numbers, in order.
  bool ChangedRows(const TView& view, TEditorModel& model, TTextMarks& marks,
                   const TTextChange* change, int caretFrom, int caretTo, std::vector<int>& rows);

 private:
  struct TRow {
    bool known = false;
    int line = -1;
    TLineState state = 0;
    std::uint32_t context = 0;
    TLineSelection selection;
    std::vector<std::pair<int, int>> marks;
  };
  static bool SameSelection(const TLineSelection& a, const TLineSelection& b);
  // Rows of longer lines are always painted again: comparing their marks would search them
  // once more than the paint does.
  static constexpr int kLongestCompared = 64 * 1024;

  TView m_view;
  bool m_viewKnown = false;
  std::vector<TRow> m_rows;
  int m_caretFrom = 0;
  int m_caretTo = -1;
};
