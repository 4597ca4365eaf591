// SIGTERM and SIGHUP turned into a Qt signal on the user-interface thread, where the
// program can end as File > Exit would (without questions: nobody is there to answer).
#pragma once

#include <QObject>

class QSocketNotifier;

class TSignalWatcher : public QObject {
  Q_OBJECT

 public:
  explicit TSignalWatcher(QObject* parent = nullptr);
  ~TSignalWatcher() override;

 signals:
  void EndRequested();

 private:
  QSocketNotifier* m_notifier = nullptr;
};
