// Key releases in watched widgets.
#include "app/search/KeyUpWatcher.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

TKeyUpWatcher::TKeyUpWatcher(QWidget* widget, std::function<void(int key)> onKeyUp)
    : QObject(widget), m_onKeyUp(std::move(onKeyUp)) {
  Watch(widget);
}

void TKeyUpWatcher::Watch(QWidget* widget) {
  widget->installEventFilter(this);
}

bool TKeyUpWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    m_pressed.insert(static_cast<QKeyEvent*>(event)->key());
  } else if (event->type() == QEvent::KeyRelease) {
    // A held key repeats as press and release pairs; only the final release is the user's.
    // A release whose press went elsewhere (the Enter that closed a message box, the key
    // that opened a dialog) is not this widget's stroke.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->isAutoRepeat() && m_pressed.erase(key->key()) > 0) m_onKeyUp(key->key());
  }
  return QObject::eventFilter(watched, event);
}
