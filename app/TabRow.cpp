#include "app/TabRow.h"

#include <QMouseEvent>
#include <QTabBar>
#include <QToolButton>
#include <QWheelEvent>
#include <cstdlib>

TTabRow::TTabRow(QTabBar& bar) : QObject(&bar), m_bar(bar) {
  bar.installEventFilter(this);
}

bool TTabRow::Scroll(int tabs) {
  // The bar's own scroll buttons move it tab by tab and keep the current tab; they are
  // shown only while the tabs overflow.
  const Qt::ArrowType towards = tabs > 0 ? Qt::RightArrow : Qt::LeftArrow;
  QToolButton* button = nullptr;
  for (QToolButton* child : m_bar.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
    if (child->arrowType() == towards) button = child;
  if (!button || !button->isVisible()) return false;
  bool moved = false;
  for (int i = std::abs(tabs); i > 0 && button->isEnabled(); --i) {
    button->click();
    moved = true;
  }
  return moved;
}

bool TTabRow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &m_bar) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::MiddleButton) return false;
      m_middlePressed = m_bar.tabAt(mouse->position().toPoint());
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::MiddleButton) return false;
      const int index = m_bar.tabAt(mouse->position().toPoint());
      const int pressed = m_middlePressed;
      m_middlePressed = -1;
      if (index >= 0 && index == pressed) emit CloseRequested(index);
      return true;
    }
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      m_wheelRest += wheel->angleDelta();
      // Down and right go on towards the last tab, as a scrolled page goes on down.
      const int notches = -(m_wheelRest.y() + m_wheelRest.x()) / QWheelEvent::DefaultDeltasPerStep;
      if (notches != 0) {
        m_wheelRest = QPoint();
        Scroll(notches);
      }
      return true;
    }
    default:
      return false;
  }
}
