// The mouse on the row of document tabs beyond clicking a tab: a middle click on a tab asks
// to close it, and the wheel scrolls the row when its tabs do not fit. Qt's own tab bar
// turns the wheel into switching documents, which a user only scrolling over the row to
// find a tab does not expect, and it would open the document under every notch on the way;
// here the wheel never changes the active document, and a row whose tabs all fit stays put.
#pragma once

#include <QObject>
#include <QPoint>

class QTabBar;

class TTabRow : public QObject {
  Q_OBJECT

 public:
  // Watches `bar`'s mouse events; parented to it.
  explicit TTabRow(QTabBar& bar);

  // Scrolls by whole tabs: positive towards the last tab. False when there was nowhere to go.
  bool Scroll(int tabs);

 signals:
  // A middle click (pressed and released on the same tab).
  void CloseRequested(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTabBar& m_bar;
  int m_middlePressed = -1;
  // Wheels with fine steps (touchpads) add up to whole notches.
  QPoint m_wheelRest;
};
