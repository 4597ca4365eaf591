/*
 * Narrows a repaint by comparing, row by row, what the last paint recorded with what the model
 * says now. Painting fills the records and the comparison reads them, so a paint has to report its
 * rows and its caret before the next comparison can be narrow. A change of the view makes the
 * records useless, and then the answer is to paint everything.
 */
#include "platform/editor/EditorShownRows.h"

#include <algorithm>

#include "platform/editor/TextMarks.h"

void TEditorShownRows::Forget() {
  m_viewKnown = false;
  m_rows.clear();
  m_caretFrom = 0;
  m_caretTo = -1;
}

void TEditorShownRows::Painted(const TView& view, int row, TEditorModel& model,
                               const std::vector<std::pair<int, int>>& marks) {
  if (!m_viewKnown || !(view == m_view)) {
    // A new view starts with unknown rows, so those not painted yet are listed by the next
    // comparison. The clamp keeps a negative row count from becoming a huge size_t.
    m_rows.assign(static_cast<size_t>(std::max(view.rows, 0)), TRow());
    m_view = view;
    m_viewKnown = true;
  }
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
  TRow& shown = m_rows[static_cast<size_t>(row)];
  shown.known = true;
  shown.line = view.top + row < view.lineCount ? view.top + row : -1;
  shown.marks = marks;
  if (shown.line < 0) return;
  const TLineIndex line(shown.line);
  shown.state = model.LineStartState(line);
  shown.context = model.LineStartContext(line);
  shown.selection = model.LineSelection(line);
}

void TEditorShownRows::CaretPainted(int fromRow, int toRow) {
  m_caretFrom = fromRow;
  m_caretTo = toRow;
}

bool TEditorShownRows::SameSelection(const TLineSelection& a, const TLineSelection& b) {
  if (a.selected != b.selected) return false;
  if (!a.selected) return true;
  return a.from == b.from && a.to == b.to && a.fromDisplay == b.fromDisplay &&
         a.toDisplay == b.toDisplay && a.throughLineEnd == b.throughLineEnd;
}

bool TEditorShownRows::ChangedRows(const TView& view, TEditorModel& model, TTextMarks& marks,
                                   const TTextChange* change, int caretFrom, int caretTo,
                                   std::vector<int>& rows) {
  rows.clear();
  if (!m_viewKnown || !(view == m_view)) return false;
  // Lines that moved: every row below the change shows another line now.
  if (change && change->oldCount != change->newCount) return false;
  const int count = static_cast<int>(m_rows.size());
  for (int row = 0; row < count; ++row) {
    TRow& shown = m_rows[static_cast<size_t>(row)];
    const int index = view.top + row;
    bool changed = !shown.known;
    if (!changed && change && index >= change->first.Value() &&
        index < change->first.Value() + change->newCount) {
      // Its text changed; it stays to be painted whatever is asked before the paint.
      shown.known = false;
      changed = true;
    }
    // The caret's old rows are painted to remove it, the new ones to draw it; an empty range such
    // as 0 .. -1 matches no row.
    if (!changed && (row >= m_caretFrom && row <= m_caretTo)) changed = true;
    if (!changed && row >= caretFrom && row <= caretTo) changed = true;
    if (!changed && index < view.lineCount) {
      // The checks below stop at the first difference, so the marks, compared last, are looked up
      // only for rows that otherwise look the same.
      const TLineIndex line(index);
      // A long line is painted again rather than searched for its marks twice.
      changed = shown.line != index || model.LineLength(line) > kLongestCompared ||
                shown.state != model.LineStartState(line) ||
                shown.context != model.LineStartContext(line) ||
                !SameSelection(shown.selection, model.LineSelection(line)) ||
                shown.marks != marks.LineRanges(model, line);
    } else if (!changed) {
      changed = shown.line != -1;
    }
    if (changed) rows.push_back(row);
  }
  return true;
}
