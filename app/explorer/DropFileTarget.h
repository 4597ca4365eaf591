// The drop target of the main window: files dragged from the shell onto any part of the
// window, whatever control is under the mouse, are taken as a copy and handed over as a list
// of local paths once the drop is over.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;

class TDropFileTarget : public QObject {
  Q_OBJECT

 public:
  // Registers `window` and everything in it as the target.
  explicit TDropFileTarget(QWidget* window);
  ~TDropFileTarget() override;

 signals:
  // The dropped local paths in the order the drag gave them. Sent after the drop event has
  // returned, so that the source is not kept waiting by what the program does with them.
  void Drop(const QStringList& paths);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> m_window;
};
