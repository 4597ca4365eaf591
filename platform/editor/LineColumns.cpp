/*
 * Turns byte offsets into display columns and back on one long line by walking from a stored mark.
 * A query first drops stale marks through Sync, then adds marks through Extend until the target is
 * near, and walks the rest from the last mark at or before it. One line's marks are kept at a
 * time, so a query for another long line starts over.
 */
#include "platform/editor/LineColumns.h"

#include <algorithm>

#include "platform/editor/CharNav.h"
#include "platform/editor/EditorModel.h"

void TLineColumns::Sync(const TEditorModel& model, TLineIndex line) {
  if (m_line != line.Value() || m_tabWidth != model.TabWidth()) {
    m_marks.clear();
  } else if (m_revision != model.Revision()) {
    // A mark sums up the bytes before it: it holds while they are unchanged.
    const std::int64_t unchanged = model.UnchangedBefore(m_revision);
    // Marks are relative to the line, the unchanged limit to the text: with the line at 1000, a
    // mark at byte 65536 needs 66536 unchanged bytes.
    const std::int64_t start = model.Buffer().LineStart(line);
    while (!m_marks.empty() && start + m_marks.back().byte > unchanged) m_marks.pop_back();
  }
  // An edit above the line pops even the first mark, and the lookups need one at (0, 0).
  if (m_marks.empty()) m_marks.push_back({0, 0});
  m_line = line.Value();
  m_tabWidth = model.TabWidth();
  m_revision = model.Revision();
}

bool TLineColumns::Extend(const TEditorModel& model, TLineIndex line) {
  const std::string_view text = model.Line(line);
  const TMark last = m_marks.back();
  if (static_cast<size_t>(last.byte) + kSpacing >= text.size()) return false;
  const TByteOffset to = TCharNav::Snap(text, TByteOffset(last.byte + kSpacing));
  // Snapping may move the offset back; a mark that gains nothing would keep the callers' loops
  // running forever.
  if (to.Value() <= last.byte) return false;
  const int column = TCharNav::DisplayFrom(text, TByteOffset(last.byte),
                                           TDisplayColumn(last.column), to, m_tabWidth)
                         .Value();
  m_marks.push_back({to.Value(), column});
  return true;
}

TDisplayColumn TLineColumns::DisplayOf(const TEditorModel& model, TLineIndex line,
                                       TByteOffset at) {
  const std::string_view text = model.Line(line);
  if (static_cast<int>(text.size()) < kMinLength)
    return TCharNav::DisplayOf(text, at, model.TabWidth());
  at = TByteOffset(std::max(at.Value(), 0));
  Sync(model, line);
  // For byte 200000 of plain single-byte text the marks reach 196608, leaving 3392 bytes to walk.
  while (m_marks.back().byte + kSpacing <= at.Value() && Extend(model, line)) {
  }
  const auto it = std::upper_bound(m_marks.begin(), m_marks.end(), at.Value(),
                                   [](int byte, const TMark& mark) { return byte < mark.byte; });
  // A mark before `it` exists because `at` is not negative and the first mark is at byte 0.
  const TMark& mark = *(it - 1);
  return TCharNav::DisplayFrom(text, TByteOffset(mark.byte), TDisplayColumn(mark.column), at,
                               m_tabWidth);
}

TByteOffset TLineColumns::ByteOfDisplay(const TEditorModel& model, TLineIndex line,
                                        TDisplayColumn column, int* beyond) {
  const std::string_view text = model.Line(line);
  if (static_cast<int>(text.size()) < kMinLength)
    return TCharNav::ByteOfDisplay(text, column, model.TabWidth(), beyond);
  column = TDisplayColumn(std::max(column.Value(), 0));
  Sync(model, line);
  // Marks only where the walk from the last one would be long: a view at the line's start
  // costs no walk of a spacing.
  while (m_marks.back().column + kSpacing <= column.Value() && Extend(model, line)) {
  }
  const auto it =
      std::upper_bound(m_marks.begin(), m_marks.end(), column.Value(),
                       [](int wanted, const TMark& mark) { return wanted < mark.column; });
  const TMark& mark = *(it - 1);
  return TCharNav::ByteOfDisplayFrom(text, TByteOffset(mark.byte), TDisplayColumn(mark.column),
                                     column, m_tabWidth, beyond);
}
