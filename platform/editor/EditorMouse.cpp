// Mouse handling of the editor control. Positions come in viewport coordinates and become
// model points through the control's PointAt, which clamps them to the text, so a drag far
// outside the window still selects up to the nearest line.
#include "platform/editor/EditorMouse.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QTimer>

#include "platform/editor/EditorControl.h"
#include "platform/editor/EditorMime.h"
#include "platform/editor/EditorModel.h"

namespace {

// Turns mouse presses, moves and drops on the editor into caret moves, selections and edits of its
// model. A press or double click picks a state, moves extend the selection by that state's unit,
// and a release goes back to idle; a press inside the selection may first wait to become a drag.
// While the pointer is held outside the viewport, a timer goes on scrolling and extending without
// mouse events. StartDrag blocks until its drag ends, and Drop, called meanwhile, tells it through
// m_droppedHere that the text landed in this editor.
constexpr int kAutoScrollMs = 40;

}  // namespace

TEditorMouse::TEditorMouse(TEditorControl& editor)
    : m_editor(editor), m_scrollTimer(new QTimer(&editor)) {
  // Forty milliseconds make about 25 scroll steps a second. The timer is a child of the editor,
  // which deletes it.
  m_scrollTimer->setInterval(kAutoScrollMs);
  QObject::connect(m_scrollTimer, &QTimer::timeout, &editor, [this] { AutoScroll(); });
}

TEditorMouse::~TEditorMouse() = default;

void TEditorMouse::SelectLines(int fromLine, int toLine) {
  TEditorModel& model = m_editor.Model();
  const int last = model.ViewLineCount() - 1;
  const auto start = [&](int line) -> TEditPoint {
    if (line > last)
      return {{TLineIndex(last), TByteOffset(model.LineLength(TLineIndex(last)))}, 0};
    return {{TLineIndex(line), TByteOffset(0)}, 0};
  };
  if (fromLine <= toLine)
    model.SetSelection(start(fromLine), start(toLine + 1));
  else
    model.SetSelection(start(fromLine + 1), start(toLine));
}

void TEditorMouse::Press(QMouseEvent* event) {
  TEditorModel& model = m_editor.Model();
  const QPoint pos = event->position().toPoint();
  m_editor.setFocus(Qt::MouseFocusReason);
  const TEditPoint point = m_editor.PointAt(pos);
  m_pressPos = pos;
  if (event->button() == Qt::RightButton) {
    // Inside the selection the click keeps it, so the popup menu acts on it.
    if ((model.Options() & eoRightMouseMovesCursor) && !m_editor.InSelectionAt(pos))
      model.MoveCaretTo(point, false);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  // Tested before the triple click and the drag, so a press in the gutter selects a line even
  // where that line is already selected.
  if (pos.x() < m_editor.TextAreaLeft()) {
    const int line = point.at.line.Value();
    m_origin = {{TLineIndex(line), TByteOffset(0)}, {TLineIndex(line), TByteOffset(0)}};
    SelectLines(line, line);
    m_state = TState::msLines;
    return;
  }
  // Qt reports the second press of a double click as DoubleClick, so the third arrives here as a
  // plain press. It counts as a triple click when it comes soon enough and near enough to the
  // double click.
  const bool triple =
      m_sinceDoubleClick.isValid() &&
      m_sinceDoubleClick.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
      (pos - m_doubleClickPos).manhattanLength() < QApplication::startDragDistance();
  // Cleared whatever the outcome, so a fourth quick press starts afresh.
  m_sinceDoubleClick.invalidate();
  if (triple) {
    const int line = point.at.line.Value();
    m_origin = {{TLineIndex(line), TByteOffset(0)}, {TLineIndex(line), TByteOffset(0)}};
    SelectLines(line, line);
    m_state = TState::msLines;
    return;
  }
  if (shift) {
    model.MoveCaretTo(point, true);
    m_state = TState::msSelecting;
  } else if ((model.Options() & eoDragDropEditing) && m_editor.InSelectionAt(pos)) {
    // The caret stays put for now, as moving it would lose the selection to be dragged. Move
    // starts the drag; a release without one places the caret.
    m_state = TState::msMaybeDrag;
  } else {
    model.MoveCaretTo(point, false);
    m_state = TState::msSelecting;
  }
}

void TEditorMouse::DoubleClick(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint pos = event->position().toPoint();
  if (pos.x() < m_editor.TextAreaLeft()) return;
  TEditorModel& model = m_editor.Model();
  const TEditPoint point = m_editor.PointAt(pos);
  const TTextRange word = model.WordAt(point.at);
  m_origin = word;
  if (!word.Empty()) model.SetSelection({word.from, 0}, {word.to, 0});
  m_state = TState::msWords;
  m_sinceDoubleClick.start();
  m_doubleClickPos = pos;
}

void TEditorMouse::ExtendTo(QPoint position) {
  TEditorModel& model = m_editor.Model();
  const TEditPoint point = m_editor.PointAt(position);
  switch (m_state) {
    case TState::msSelecting:
      model.MoveCaretTo(point, true);
      break;
    case TState::msWords: {
      // Whole words either way from the word first clicked.
      const TTextRange word = model.WordAt(point.at);
      // The selection starts at the far end of the first word, so that word stays selected. With
      // it at bytes 10 to 14, a pointer in a word at 3 to 7 selects 14 to 3, and one in a word at
      // 20 to 25 selects 10 to 25.
      if (point.at < m_origin.from)
        model.SetSelection({m_origin.to, 0}, {word.Empty() ? point.at : word.from, 0});
      else
        model.SetSelection({m_origin.from, 0}, {word.Empty() ? point.at : word.to, 0});
      break;
    }
    case TState::msLines:
      SelectLines(m_origin.from.line.Value(), point.at.line.Value());
      break;
    default:
      break;
  }
}

void TEditorMouse::Move(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPoint pos = event->position().toPoint();
  if (m_state == TState::msMaybeDrag) {
    if ((pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) StartDrag();
    return;
  }
  if (m_state == TState::msIdle) return;
  ExtendTo(pos);
  const QRect area = m_editor.viewport()->rect();
  if (area.contains(pos))
    m_scrollTimer->stop();
  else if (!m_scrollTimer->isActive())
    m_scrollTimer->start();
}

void TEditorMouse::AutoScroll() {
  // The button is asked for directly, so scrolling also ends when no release event reached the
  // editor.
  if (m_state == TState::msIdle || m_state == TState::msMaybeDrag ||
      !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
    m_scrollTimer->stop();
    return;
  }
  QWidget* viewport = m_editor.viewport();
  const QPoint pos = viewport->mapFromGlobal(QCursor::pos());
  const QRect area = viewport->rect();
  // Both divisors are kept at 1 or more, so a tiny viewport can't divide by zero. With 20-pixel
  // lines, a pointer 50 pixels outside scrolls 1 + 50 / 20 = 3 rows a step.
  const int lineHeight = std::max(1, area.height() / std::max(1, m_editor.LinesInWindow()));
  // Farther out scrolls faster.
  auto speed = [&](int outside) { return 1 + outside / lineHeight; };
  if (pos.y() < area.top())
    m_editor.ScrollRows(-speed(area.top() - pos.y()));
  else if (pos.y() > area.bottom())
    m_editor.ScrollRows(speed(pos.y() - area.bottom()));
  if (pos.x() < m_editor.TextAreaLeft())
    m_editor.horizontalScrollBar()->setValue(m_editor.horizontalScrollBar()->value() - 1);
  else if (pos.x() > area.right())
    m_editor.horizontalScrollBar()->setValue(m_editor.horizontalScrollBar()->value() + 1);
  // The text has moved under a pointer that may be still, so the selection must be extended here,
  // without a move event.
  ExtendTo(pos);
}

void TEditorMouse::Release(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_scrollTimer->stop();
  if (m_state == TState::msMaybeDrag)
    m_editor.Model().MoveCaretTo(m_editor.PointAt(event->position().toPoint()), false);
  m_state = TState::msIdle;
}

void TEditorMouse::StartDrag() {
  TEditorModel& model = m_editor.Model();
  // Set before the drag begins, since the drag takes over the mouse and the release may not come
  // to Release.
  m_state = TState::msIdle;
  if (!model.SelAvail()) return;
  auto* drag = new QDrag(&m_editor);
  // The drag takes ownership of the data, hence the release().
  drag->setMimeData(MimeFromText(model.SelText()).release());
  m_droppedHere = false;
  const Qt::DropActions actions =
      model.ReadOnly() ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction;
  // Returns when the drag is over; a drop onto this editor has run Drop by then.
  const Qt::DropAction action = drag->exec(actions, Qt::MoveAction);
  // A move to another program takes the text away from here.
  if (action == Qt::MoveAction && !m_droppedHere) model.SetSelText({});
  m_droppedHere = false;
}

bool TEditorMouse::AcceptsDrop(const QDropEvent* event) const {
  const QMimeData* data = event->mimeData();
  // Files dropped from the shell are for the main window to open, not text to insert.
  return !m_editor.ReadOnly() && data && !data->hasUrls() && MimeHasText(data);
}

void TEditorMouse::DragEnter(QDragEnterEvent* event) {
  if (!AcceptsDrop(event)) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  m_dropPoint = m_editor.PointAt(event->position().toPoint());
  m_editor.viewport()->update();
}

void TEditorMouse::DragMove(QDragMoveEvent* event) {
  if (!AcceptsDrop(event)) {
    event->ignore();
    return;
  }
  const TEditPoint point = m_editor.PointAt(event->position().toPoint());
  const bool own = event->source() == &m_editor;
  // With Ctrl held the drop is a copy, which is allowed inside the selection too.
  if (own && m_editor.InSelection(point) && !(event->modifiers() & Qt::ControlModifier)) {
    // Dropping a selection onto itself does nothing.
    event->ignore();
    m_dropPoint.reset();
  } else {
    if (own)
      event->setDropAction(event->modifiers() & Qt::ControlModifier ? Qt::CopyAction
                                                                    : Qt::MoveAction);
    event->accept();
    m_dropPoint = point;
  }
  m_editor.viewport()->update();
}

void TEditorMouse::DragLeave(QDragLeaveEvent*) {
  m_dropPoint.reset();
  m_editor.viewport()->update();
}

void TEditorMouse::Drop(QDropEvent* event) {
  // Done before the checks below, so the drop caret goes away on a refused drop as well.
  m_dropPoint.reset();
  m_editor.viewport()->update();
  if (!AcceptsDrop(event)) {
    event->ignore();
    return;
  }
  TEditorModel& model = m_editor.Model();
  const TEditPoint point = m_editor.PointAt(event->position().toPoint());
  if (event->source() == &m_editor) {
    const bool copy = event->modifiers() & Qt::ControlModifier;
    if (!model.DropSelection(point, copy)) {
      event->ignore();
      return;
    }
    // The model has already moved the text itself; without this mark StartDrag would take a move
    // as one to another program and delete the selection.
    m_droppedHere = true;
    event->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
    return;
  }
  const auto text = TextFromMime(event->mimeData());
  if (!text) {
    event->ignore();
    return;
  }
  // Placing the caret first gives up the old selection, which SetSelText would otherwise replace
  // with the dropped text.
  model.MoveCaretTo(point, false);
  model.SetSelText(*text);
  event->acceptProposedAction();
  m_editor.setFocus(Qt::OtherFocusReason);
}
