// The busy cursor of a long command, restored on every way out of it, failures included.
// Release and Acquire let a command hand the normal cursor back while it asks the user.
#pragma once

#include <QGuiApplication>

class TBusyCursor {
 public:
  TBusyCursor() { Acquire(); }
  ~TBusyCursor() { Release(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

  void Acquire() {
    if (m_held) return;
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    m_held = true;
  }
  void Release() {
    if (!m_held) return;
    QGuiApplication::restoreOverrideCursor();
    m_held = false;
  }

 private:
  bool m_held = false;
};
