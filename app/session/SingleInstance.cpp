// The hand-over: the later program writes its file list (a QDataStream of a QStringList)
// and waits for one byte back, sent once the first has opened them, so that it ends only
// when nothing of its request can be lost.
#include "app/session/SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

constexpr int kWaitMs = 5000;
constexpr quint32 kMagic = 0x516d4f31;  // "QmO1"

QString DisplayName() {
  QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (const QString x = qEnvironmentVariable("DISPLAY"); !x.isEmpty()) display = x;
  for (QChar& c : display)
    if (!c.isLetterOrNumber()) c = QLatin1Char('_');
  return display.isEmpty() ? QStringLiteral("none") : display;
}

}  // namespace

TSingleInstance::TSingleInstance(QObject* parent) : QObject(parent) {}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::SocketPath() {
#ifdef _WIN32
  // A named pipe of the user's session.
  return QStringLiteral("quillmere-") + qEnvironmentVariable("USERNAME") + QLatin1Char('-') +
         qEnvironmentVariable("SESSIONNAME");
#else
  QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return folder + QStringLiteral("/quillmere-") + DisplayName() + QStringLiteral(".socket");
#endif
}

TSingleInstance::THandOver TSingleInstance::HandOver(const QStringList& files) {
  QLocalSocket socket;
  socket.connectToServer(SocketPath());
  if (!socket.waitForConnected(kWaitMs)) return THandOver::hoNobody;
  QByteArray message;
  {
    QDataStream out(&message, QIODevice::WriteOnly);
    out << kMagic << files;
  }
  QByteArray framed;
  {
    QDataStream out(&framed, QIODevice::WriteOnly);
    out << message;
  }
  socket.write(framed);
  if (!socket.waitForBytesWritten(kWaitMs)) return THandOver::hoNoAnswer;
  // The running program answers once it has the files.
  if (socket.waitForReadyRead(kWaitMs * 6) && socket.read(1) == "1") return THandOver::hoTaken;
  return THandOver::hoNoAnswer;
}

bool TSingleInstance::Listen() {
  m_server = new QLocalServer(this);
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  const QString path = SocketPath();
  if (!m_server->listen(path)) {
    // Left behind by a program that crashed: nobody answered on it just now.
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) return false;
  }
  connect(m_server, &QLocalServer::newConnection, this, &TSingleInstance::Accept);
  return true;
}

void TSingleInstance::Close() {
  if (m_server) m_server->close();
}

void TSingleInstance::Accept() {
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      QDataStream in(socket);
      in.startTransaction();
      QByteArray message;
      in >> message;
      if (!in.commitTransaction()) return;
      QDataStream body(message);
      quint32 magic = 0;
      QStringList files;
      body >> magic >> files;
      if (magic != kMagic || body.status() != QDataStream::Ok) {
        socket->abort();
        return;
      }
      emit FilesReceived(files);
      socket->write("1");
      socket->flush();
      socket->disconnectFromServer();
    });
  }
}
