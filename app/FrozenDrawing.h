// A window's drawing frozen for the length of a command and thawed on every way out of it.
// Nested freezes are harmless: only the outermost one that froze the window thaws it.
#pragma once

#include <QPointer>
#include <QWidget>

class TFrozenDrawing {
 public:
  explicit TFrozenDrawing(QWidget* window) : m_window(window) { Acquire(); }
  ~TFrozenDrawing() { Release(); }
  TFrozenDrawing(const TFrozenDrawing&) = delete;
  TFrozenDrawing& operator=(const TFrozenDrawing&) = delete;

  void Acquire() {
    if (m_held || !m_window || !m_window->updatesEnabled()) return;
    m_window->setUpdatesEnabled(false);
    m_held = true;
  }
  void Release() {
    if (!m_held) return;
    if (m_window) m_window->setUpdatesEnabled(true);
    m_held = false;
  }

 private:
  QPointer<QWidget> m_window;
  bool m_held = false;
};
