// One running program per user and display: the first listens on a local socket in the
// user's runtime folder; a later start hands its files over and ends.
#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

class TSingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit TSingleInstance(QObject* parent = nullptr);
  ~TSingleInstance() override;

  // The socket's path: the runtime folder, with the display in the name.
  static QString SocketPath();
  enum class THandOver {
    hoTaken,     // a running program has the files
    hoNobody,    // no program listens: this one is the first
    hoNoAnswer,  // one listens but does not answer (busy, hung): its socket stays its own
  };
  // Hands `files` (absolute paths) to the running program.
  THandOver HandOver(const QStringList& files);
  // Becomes the program others hand their files to; false when the socket cannot be made.
  // Only after HandOver found nobody: a socket file left then is a crashed program's.
  bool Listen();
  // Stops listening, if this program listens: its socket goes.
  void Close();

 signals:
  // Files another start handed over (possibly none: the window is only to be raised).
  void FilesReceived(const QStringList& files);

 private:
  void Accept();
  QLocalServer* m_server = nullptr;
};
