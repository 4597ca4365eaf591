// The search box and the search dialogs act when a key is released, not when it is pressed:
// Esc closes a dialog on release, so the release does not land in the window below. This
// filter reports each release in the widgets it watches of a key pressed in one of them.
#pragma once

#include <QObject>
#include <functional>
#include <set>

class QWidget;

class TKeyUpWatcher : public QObject {
 public:
  // Watches `widget`; the watcher is its child and lives as long as it.
  TKeyUpWatcher(QWidget* widget, std::function<void(int key)> onKeyUp);
  // Watches one more widget, for instance a child of the first.
  void Watch(QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(int key)> m_onKeyUp;
  // Keys pressed in a watched widget and not yet released.
  std::set<int> m_pressed;
};
