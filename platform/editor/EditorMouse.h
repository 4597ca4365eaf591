// The editor control's mouse: clicks place the caret, Shift-clicks and drags select (by
// words after a double click, by lines after a triple click or in the gutter), dragging
// past the edge scrolls, the right button moves the caret when the option says so, and the
// selection can be dragged to move or copy it, within the editor or to other programs.
#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <optional>

#include "platform/editor/EditorTypes.h"

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QMouseEvent;
class QTimer;
class TEditorControl;

class TEditorMouse {
 public:
  explicit TEditorMouse(TEditorControl& editor);
  ~TEditorMouse();

  void Press(QMouseEvent* event);
  void Move(QMouseEvent* event);
  void Release(QMouseEvent* event);
  void DoubleClick(QMouseEvent* event);

  void DragEnter(QDragEnterEvent* event);
  void DragMove(QDragMoveEvent* event);
  void DragLeave(QDragLeaveEvent* event);
  void Drop(QDropEvent* event);

  // Where a drag hovering over the editor would drop its text; painted as a caret.
  std::optional<TEditPoint> DropPoint() const { return m_dropPoint; }

 private:
  enum class TState { msIdle, msSelecting, msWords, msLines, msMaybeDrag };

  void ExtendTo(QPoint position);
  void SelectLines(int fromLine, int toLine);
  void StartDrag();
  void AutoScroll();
  bool AcceptsDrop(const QDropEvent* event) const;

  TEditorControl& m_editor;
  TState m_state = TState::msIdle;
  QPoint m_pressPos;
  // The word or line the selection started from, kept while a word- or line-wise drag
  // extends it either way.
  TTextRange m_origin;
  QTimer* m_scrollTimer;
  QElapsedTimer m_sinceDoubleClick;
  QPoint m_doubleClickPos;
  std::optional<TEditPoint> m_dropPoint;
  // Set when a drag that started here was dropped here, so its end leaves the text alone.
  bool m_droppedHere = false;
};
