// The editor control with word wrap on: painting rows, placing the caret on them, the keys
// that go by rows, and scrolling. The rows come from TWrapLayout, which works out only the
// lines in view (and the caret's); nothing here walks the whole text.
#include <QApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/editor/CharNav.h"
#include "platform/editor/EditorControl.h"
#include "platform/editor/EditorFontSet.h"
#include "platform/editor/EditorKeyMap.h"
#include "platform/editor/EditorModel.h"
#include "platform/editor/EditorMouse.h"
#include "platform/editor/EditorPainter.h"
#include "platform/editor/TextMarks.h"

namespace {

// Steps of the scroll bar within a line, fewer when the text has many lines.
constexpr int kWrapBarSteps = 1000;

}  // namespace

using TRowPos = TWrapLayout::TRowPos;
using TCaretSpot = TWrapLayout::TCaretSpot;

// The top line carries over in both directions. Without wrap the bar's value is a line number;
// with it, the value counts steps within lines, so it is read before the mode flips.
void TEditorControl::SetWordWrap(bool on) {
  if (on == m_wordWrap) return;
  const int topLine = verticalScrollBar()->value();
  m_wordWrap = on;
  m_rowEndCaret.reset();
  m_wrapGoalCaret.reset();
  if (on) {
    if (!m_wrap) m_wrap = std::make_unique<TWrapLayout>(*m_model);
    m_wrap->Clear();
    // Blocks of columns mean nothing across rows.
    if (m_model->SelectionMode() == TSelectionMode::smColumn)
      m_model->SetSelectionMode(TSelectionMode::smNormal);
    horizontalScrollBar()->setValue(0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_wrapTop = {TLineIndex(std::clamp(topLine, 0, m_model->ViewLineCount() - 1)), 0};
    UpdateScrollBars();
  } else {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(1);
    const int line = m_wrapTop.line.Value();
    UpdateScrollBars();
    // Set after the bars are back in lines, since a QScrollBar clamps its value to the range it
    // has at that moment.
    verticalScrollBar()->setValue(line);
  }
  EnsureCursorPosVisible();
  viewport()->update();
  emit StatusChange(scTopLine | scLeftChar);
}

TRowPos TEditorControl::WrapTop() const {
  // A new tab width forgets the rows without telling the view.
  TRowPos top = m_wrapTop;
  top.line = TLineIndex(std::clamp(top.line.Value(), 0, m_model->ViewLineCount() - 1));
  // A row that is gone becomes the line's last one: row 5 of a line that now has 3 rows turns into
  // row 2.
  if (!m_wrap->HasRow(top.line, top.row)) top.row = m_wrap->RowCount(top.line) - 1;
  return top;
}

// The offset where a row breaks is both the end of that row and the start of the next.
// m_rowEndCaret picks the first reading, and counts just while the caret is still at that exact
// point, so a caret moved elsewhere makes it void without a reset.
TCaretSpot TEditorControl::CaretSpot() const {
  const TEditPoint caret = m_model->Caret();
  return {{caret.at, 0}, m_rowEndCaret && *m_rowEndCaret == caret};
}

void TEditorControl::UpdateWrapWidth() {
  // One cell stays free at the edge for the caret after a full row.
  const qreal width = viewport()->width() - TextLeft();
  // With 805 pixels for text and cells of 8, 100 whole cells fit and 99 are used.
  const int cells = static_cast<int>(std::floor(width / m_fonts->CellWidth())) - 1;
  if (std::max(cells, 1) == m_wrap->Width()) return;
  // The top row keeps its first character in view.
  const TLineIndex line(std::clamp(m_wrapTop.line.Value(), 0, m_model->ViewLineCount() - 1));
  // Read before SetWidth, because row numbers of the old width mean nothing in the new one. The
  // byte survives the change: if rows break after exactly 80 one-byte characters, row 2 starts at
  // byte 160, which is row 4 at a width of 40.
  const TByteOffset byte = m_wrap->HasRow(line, m_wrapTop.row)
                               ? m_wrap->RowStart(line, m_wrapTop.row)
                               : TByteOffset(0);
  m_wrap->SetWidth(cells);
  m_wrapTop = m_wrap->RowOf({{{line, byte}, 0}, false});
}

TRowPos TEditorControl::WrapClampTop(TRowPos top) {
  top.line = TLineIndex(std::clamp(top.line.Value(), 0, m_model->ViewLineCount() - 1));
  if (!m_wrap->HasRow(top.line, top.row)) top.row = m_wrap->RowCount(top.line) - 1;
  if (Options() & eoScrollPastEof) return top;
  // Counted from the top down, so that the rows of a long last line are not all laid out.
  const int wanted = LinesInWindow() - 1;
  // With a window of 30 rows, 29 should follow the top one. If just 10 do, the top moves by 10 -
  // 29 = -19 rows, which puts the text's last row at the bottom of the window.
  const int below = m_wrap->RowsAfter(top, wanted);
  return below < wanted ? m_wrap->Advance(top, below - wanted) : top;
}

int TEditorControl::WrapBarValue(TRowPos top) const {
  const int length = m_model->LineLength(top.line);
  const std::int64_t start = m_wrap->RowStart(top.line, top.row).Value();
  const int step = length > 0 ? static_cast<int>(start * m_wrapSteps / length) : 0;
  // The cap keeps a row's value inside its own line's steps, so it can't be read back as the next
  // line.
  return top.line.Value() * m_wrapSteps + std::min(step, m_wrapSteps - 1);
}

TRowPos TEditorControl::WrapTopAtBar(int value) const {
  const TLineIndex line(std::clamp(value / m_wrapSteps, 0, m_model->ViewLineCount() - 1));
  const std::int64_t length = m_model->LineLength(line);
  const int byte = static_cast<int>(length * (value % m_wrapSteps) / m_wrapSteps);
  return m_wrap->RowOf({{{line, TCharNav::Snap(m_model->Line(line), TByteOffset(byte))}, 0},
                        false});
}

// The order matters: the width decides the rows, the rows decide how far down the top may go, and
// the step count must be current before WrapBarValue uses it.
void TEditorControl::WrapScrollBars() {
  UpdateWrapWidth();
  const int window = LinesInWindow();
  m_model->SetLinesInWindow(window);
  m_wrapTop = WrapClampTop(m_wrapTop);
  const int lines = m_model->ViewLineCount();
  // Keeps lines * steps within an int. A thousand lines get the full 1000 steps; ten million get
  // 2147483646 / 10000000 - 1 = 213. The line count must be at least 1 here.
  m_wrapSteps = std::clamp((std::numeric_limits<int>::max() - 1) / lines - 1, 1, kWrapBarSteps);
  QScrollBar* vertical = verticalScrollBar();
  // Marks the bar's changes as made by the code and not by the user. It covers setRange as well,
  // which can change the value by clamping it.
  m_wrapBarSync = true;
  vertical->setSingleStep(m_wrapSteps);
  vertical->setPageStep(window * m_wrapSteps);
  vertical->setRange(0, lines * m_wrapSteps - 1);
  vertical->setValue(WrapBarValue(m_wrapTop));
  m_wrapBarSync = false;
  horizontalScrollBar()->setRange(0, 0);
}

void TEditorControl::WrapBarMoved() {
  // The user moved the bar: the row it points at goes to the top, its end to the text's end.
  // The bar stays where the user put it.
  const int value = verticalScrollBar()->value();
  // When the value already matches the top row, the row is kept. Looking it up from the value
  // could jump to another row that shares it, for instance after WrapBarAction has stepped a
  // single row in a long line.
  if (value != WrapBarValue(WrapTop())) {
    // The highest value maps to a byte a little before the last line's end, which may not be in
    // its last row, so the end of the bar is handled apart. WrapClampTop then fills the window
    // above it if scrolling past the end is off.
    m_wrapTop = WrapClampTop(value >= verticalScrollBar()->maximum() ? m_wrap->LastRow()
                                                                     : WrapTopAtBar(value));
  }
  viewport()->update();
}

void TEditorControl::WrapBarAction(int action) {
  // The bar's arrows step a row, its groove a window of rows, wherever the rows break.
  int rows = 0;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      rows = 1;
      break;
    case QAbstractSlider::SliderSingleStepSub:
      rows = -1;
      break;
    case QAbstractSlider::SliderPageStepAdd:
      rows = LinesInWindow();
      break;
    case QAbstractSlider::SliderPageStepSub:
      rows = -LinesInWindow();
      break;
    default:
      // Other actions, such as dragging, leave the top as it is.
      return;
  }
  m_wrapTop = WrapClampTop(m_wrap->Advance(WrapTop(), rows));
  // Qt takes the bar's new value from the slider position once its action signal has been handled,
  // so this replaces the step the bar worked out itself.
  verticalScrollBar()->setSliderPosition(WrapBarValue(m_wrapTop));
  viewport()->update();
}

void TEditorControl::SetWrapTop(TRowPos top) {
  top = WrapClampTop(top);
  const int value = WrapBarValue(top);
  // Both are compared, since the bar may stand at a value the user chose that differs from the one
  // computed for the same row.
  if (top == m_wrapTop && verticalScrollBar()->value() == value) return;
  // Taken before setValue below, after which the two would be equal in any case.
  const bool sameValue = value == verticalScrollBar()->value();
  m_wrapTop = top;
  m_wrapBarSync = true;
  verticalScrollBar()->setValue(value);
  m_wrapBarSync = false;
  viewport()->update();
  // A new value told the status through the bar already.
  if (sameValue) emit StatusChange(scTopLine);
}

void TEditorControl::ScrollRows(int rows) {
  if (m_wordWrap)
    SetWrapTop(m_wrap->Advance(WrapTop(), rows));
  else
    verticalScrollBar()->setValue(verticalScrollBar()->value() + rows);
}

bool TEditorControl::WrapWheel(QWheelEvent* event) {
  // False hands the event back to the caller: for Shift with the wheel, and when wrap is off.
  if (!m_wordWrap || (event->modifiers() & Qt::ShiftModifier)) return false;
  const int delta = event->angleDelta().y();
  if (delta == 0) {
    event->ignore();
    return true;
  }
  // A notch is 120; a touchpad sends parts of one.
  m_wheelRows -= delta / 120.0 * QApplication::wheelScrollLines();
  const int rows = static_cast<int>(m_wheelRows);
  m_wheelRows -= rows;
  if (rows != 0) ScrollRows(rows);
  event->accept();
  return true;
}

// The model must hold the new text already, and the layout is told first, because the row checks
// below ask it about the changed lines.
void TEditorControl::WrapTextChanged(const TTextChange& change) {
  m_wrap->TextChanged(change);
  // The top stays on its line; lines that went take it to where they were.
  const int first = change.first.Value();
  TRowPos top = m_wrapTop;
  if (top.line.Value() >= first + change.oldCount)
    top.line += TLineIndex(change.newCount - change.oldCount);
  else if (top.line.Value() >= first)
    top.line = TLineIndex(std::min(top.line.Value(), first + std::max(change.newCount, 1) - 1));
  top.line = TLineIndex(std::clamp(top.line.Value(), 0, m_model->ViewLineCount() - 1));
  if (!m_wrap->HasRow(top.line, top.row)) top.row = m_wrap->RowCount(top.line) - 1;
  m_wrapTop = top;
}

// Gives the row counted from the top of the view. Any spot above the view yields -1, however far
// off it is; the cell is set in either case.
bool TEditorControl::WrapRowOf(const TCaretSpot& spot, int& viewRow, int& cell) const {
  const TRowPos pos = m_wrap->RowOf(spot);
  cell = m_wrap->CellOf(spot);
  const int window = LinesInWindow();
  if (pos < WrapTop()) {
    viewRow = -1;
    return false;
  }
  // The limit spares counting all the rows down to a distant spot. An index equal to the window's
  // row count still passes as in view.
  viewRow = m_wrap->Distance(WrapTop(), pos, window + 1);
  return viewRow <= window;
}

QRect TEditorControl::WrapRect(const TCaretSpot& spot, int width) const {
  int row = 0;
  int cell = 0;
  WrapRowOf(spot, row, cell);
  const int x = static_cast<int>(std::floor(TextLeft() + cell * m_fonts->CellWidth()));
  return QRect(x, row * m_fonts->LineHeight(), width, m_fonts->LineHeight());
}

// Also records in m_rowEndCaret which side of a row break was hit, though the method is const.
// CaretSpot uses that once the caret has moved to the returned point.
TEditPoint TEditorControl::WrapPointAt(QPoint position) const {
  const int lineHeight = m_fonts->LineHeight();
  // Integer division rounds toward zero, which would put points just above the view in row 0. With
  // rows 16 high, y = -1 and y = -16 give row -1, and y = -17 gives -2.
  const int row =
      position.y() < 0 ? -1 - (-position.y() - 1) / lineHeight : position.y() / lineHeight;
  const TRowPos pos = m_wrap->Advance(WrapTop(), row);
  const qreal cells = std::max<qreal>(0, (position.x() - TextLeft()) / m_fonts->CellWidth());
  // The character under the point, and the nearer of its edges.
  TCaretSpot spot = m_wrap->SpotAt(pos, static_cast<int>(std::floor(cells)));
  const TByteOffset rowEnd = m_wrap->RowEnd(pos.line, pos.row);
  if (!spot.rowEnd && spot.point.at.byte < rowEnd) {
    const std::string_view text = m_model->Line(pos.line);
    const TByteOffset at = spot.point.at.byte;
    const int from = m_wrap->CellOf(spot);
    // A tab's width depends on its column in the whole line, so the column where the row starts is
    // added to the cell within the row.
    const int width = TCharNav::CellsOf(
        text, at, m_wrap->RowColumn(pos.line, pos.row) + TDisplayColumn(from), TabWidth());
    // For a tab of 4 cells starting at cell 8, a hit at 9.9 stays before it and one at 10 goes
    // after it.
    if (cells - from >= width / 2.0) {
      const TByteOffset next = TCharNav::Next(text, at);
      // After the row's last character the caret belongs at this row's end, not at the start of
      // the next row, unless the text of the line ends there too.
      spot = {{{pos.line, next}, 0},
              next == rowEnd && next.Value() < static_cast<int>(text.size())};
    }
  }
  m_rowEndCaret.reset();
  if (spot.rowEnd) m_rowEndCaret = spot.point;
  return spot.point;
}

// Scrolls no further than needed: a caret above becomes the top row, and one below becomes the
// window's last row, 29 rows under the top in a window of 30.
void TEditorControl::WrapEnsureVisible() {
  const TRowPos caret = m_wrap->RowOf(CaretSpot());
  const int window = LinesInWindow();
  if (caret < WrapTop())
    SetWrapTop(caret);
  else if (m_wrap->Distance(WrapTop(), caret, window) >= window)
    SetWrapTop(m_wrap->Advance(caret, -(window - 1)));
}

// Returns false for commands where rows make no difference, leaving them to the caller. The others
// work out a target spot and share the move at the end.
bool TEditorControl::WrapMove(const TEditorCommand& command) {
  using K = TEditorCommandKind;
  using M = TCaretMove;
  TWrapLayout& wrap = *m_wrap;
  const TCaretSpot spot = CaretSpot();
  TCaretSpot to;
  bool vertical = false;
  switch (command.kind) {
    case K::ckMove:
      switch (command.move) {
        case M::cmLineUp:
        case M::cmLineDown:
        case M::cmPageUp:
        case M::cmPageDown: {
          const bool byLine = command.move == M::cmLineUp || command.move == M::cmLineDown;
          const int sign = command.move == M::cmLineUp || command.move == M::cmPageUp ? -1 : 1;
          const int rows = byLine ? 1 : std::max(1, LinesInWindow());
          // The goal cell lets the caret cross a short row and return to its old cell. It holds
          // while the caret is still where the last vertical move left it; otherwise -1 asks
          // Vertical for a fresh one.
          int goal = (Options() & eoKeepCaretX) && m_wrapGoalCaret == m_model->Caret() ? m_wrapGoal
                                                                                       : -1;
          to = wrap.Vertical(spot, sign * rows, goal);
          m_wrapGoal = goal;
          vertical = true;
          break;
        }
        case M::cmLineStart: {
          // On a line's first row, or at a row's start already, Home is the line's own.
          const TCaretSpot home = wrap.RowHome(spot);
          if (wrap.RowOf(spot).row == 0 || home == spot) return false;
          to = home;
          break;
        }
        case M::cmLineEnd: {
          const TCaretSpot end = wrap.RowEndOf(spot);
          // On the line's last row, or when already at the row's end, End is the line's own.
          if (!end.rowEnd || end == spot) return false;
          to = end;
          break;
        }
        default:
          return false;
      }
      break;
    case K::ckPageTop:
    case K::ckPageBottom: {
      const TRowPos row = command.kind == K::ckPageTop
                              ? WrapTop()
                              : wrap.Advance(WrapTop(), LinesInWindow() - 1);
      to = wrap.SpotAt(row, wrap.CellOf(spot));
      break;
    }
    case K::ckScrollUp:
    case K::ckScrollDown:
      ScrollRows(command.kind == K::ckScrollUp ? -1 : 1);
      return true;
    default:
      return false;
  }
  // Told before the move, so that scrolling to the caret finds it on its row.
  m_rowEndCaret.reset();
  if (to.rowEnd) m_rowEndCaret = to.point;
  m_model->MoveCaretTo(to.point, command.select);
  // Read back from the model after the move, since this is what the next vertical move compares
  // with.
  if (vertical)
    m_wrapGoalCaret = m_model->Caret();
  else
    m_wrapGoalCaret.reset();
  // The caret stayed where it was (on the text's first or last row): nothing told the view.
  viewport()->update();
  return true;
}

void TEditorControl::PaintWrapped(QPainter& painter, const QRect& area,
                                  TEditorPainter& linePainter) {
  const int lineHeight = m_fonts->LineHeight();
  const int firstRow = std::max(0, area.top() / lineHeight);
  const int lastRow = area.bottom() / lineHeight;
  const int lines = m_model->ViewLineCount();
  TWrapLayout& wrap = *m_wrap;
  // The caret's row is tinted (the row, not the whole wrapped line).
  if (m_caretLineColor.isValid()) {
    const QRect caretRow = CaretRect();
    painter.fillRect(QRect(TextAreaLeft(), caretRow.top(), viewport()->width(), lineHeight),
                     m_caretLineColor);
  }
  std::vector<int> rowLines;
  std::vector<TEditorPainter::TRowSpan> spans;
  TRowPos pos = WrapTop();
  bool more = pos.line.Value() < lines;
  int row = 0;
  // Rows above the painted area are walked too, so that rowLines has one entry per row from the
  // top of the view. The spans of a line are gathered first and painted in one call.
  while (more && row <= lastRow) {
    const TLineIndex line = pos.line;
    spans.clear();
    while (row <= lastRow) {
      const bool last = !wrap.HasRow(line, pos.row + 1);
      if (row >= firstRow) {
        spans.push_back({row * lineHeight, wrap.RowStart(line, pos.row).Value(),
                         wrap.RowColumn(line, pos.row).Value(),
                         wrap.RowEndColumn(line, pos.row).Value(), last});
      }
      // The line number goes with a line's first row; -1 marks a row that continues it.
      rowLines.push_back(pos.row == 0 ? line.Value() : -1);
      ++row;
      if (!last) {
        ++pos.row;
        continue;
      }
      more = line.Value() + 1 < lines;
      // This may point past the last line, but then `more` is false and the loop ends before it is
      // used.
      pos = {line + TLineIndex(1), 0};
      break;
    }
    if (!spans.empty()) {
      const std::vector<std::pair<int, int>> marks = m_marks->LineRanges(*m_model, line);
      linePainter.PaintRows(line, spans, TextLeft(), marks, MatchColumns(line));
    }
  }
  if (m_rightEdge > 0) {
    const qreal x = TextLeft() + m_rightEdge * m_fonts->CellWidth();
    painter.setPen(m_rightEdgeColor);
    painter.drawLine(QPointF(x, 0), QPointF(x, viewport()->height()));
  }
  const QRect caret = CaretRect();
  // Text still being composed by an input method is not in the model, so it is drawn over the row
  // at the caret, on its own background, in place of the caret.
  if (!m_preedit.isEmpty()) {
    QFont font = m_fonts->Font(0);
    font.setUnderline(true);
    painter.setFont(font);
    const int width = QFontMetrics(font).horizontalAdvance(m_preedit);
    painter.fillRect(QRect(caret.left() + 1, caret.top(), width, lineHeight), m_color);
    painter.setPen(m_fontColor);
    painter.drawText(caret.left() + 1, caret.top() + m_fonts->Ascent(), m_preedit);
  } else if (hasFocus() && m_caretShown) {
    QRect rect = caret;
    // In overwrite mode the caret is a low block: with rows 20 high it starts 5 pixels above the
    // bottom edge.
    if (!InsertMode()) rect.setTop(rect.bottom() - std::max(2, lineHeight / 4));
    painter.fillRect(rect, m_fontColor);
  }
  if (const auto drop = m_mouse->DropPoint()) {
    const QRect rect = WrapRect({{drop->at, 0}, false}, 2);
    painter.fillRect(rect.translated(-1, 0), m_fontColor);
  }
  painter.setClipRect(area);
  // The gutter is skipped when the area to repaint lies wholly to its right.
  if (TextAreaLeft() > 0 && area.left() < TextAreaLeft()) {
    TEditorPainter::PaintGutterRows(
        painter, m_gutter, QRect(0, area.top(), TextAreaLeft(), area.height()), lineHeight,
        rowLines, m_bookmarkGlyphs ? std::span<const int>(m_bookmarks) : std::span<const int>(),
        m_gutterDigits.get());
  }
}
