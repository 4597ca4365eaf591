// Sessions and their journals in the recovery folder.
#include "app/session/RecoveryFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace {

// Names journals by session and document, and uses lock files to tell running sessions from ended
// ones. Open takes this session's lock and m_lock holds it until RemoveSession. OrphanJournals
// tries the lock of each other session and lists the journals of those it can get. The underscore
// between session and serial number is what SessionOf and the file patterns go by.
const QString kJournalSuffix = QStringLiteral(".journal");
const QString kLockSuffix = QStringLiteral(".lock");

}  // namespace

TRecoveryFolder::TRecoveryFolder(QString folder)
    : m_folder(folder.isEmpty() ? DefaultFolder() : std::move(folder)) {
  // The start time keeps a reused process number from matching an older session. The name must
  // hold no underscore, because SessionOf cuts at the first one.
  m_session = QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
              QString::number(QDateTime::currentMSecsSinceEpoch());
}

TRecoveryFolder::~TRecoveryFolder() = default;

QString TRecoveryFolder::DefaultFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
         QStringLiteral("/recovery");
}

bool TRecoveryFolder::Open() {
  if (!QDir().mkpath(m_folder)) return false;
  QFile::setPermissions(m_folder,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  m_lock = std::make_unique<QLockFile>(m_folder + QLatin1Char('/') + m_session + kLockSuffix);
  // Zero means that age alone never makes a lock stale, however long the program runs; only a
  // vanished owner does.
  m_lock->setStaleLockTime(0);
  if (!m_lock->tryLock(0)) {
    m_lock.reset();
    return false;
  }
  return true;
}

QString TRecoveryFolder::JournalFile(quint64 serial) const {
  return m_folder + QLatin1Char('/') + m_session + QLatin1Char('_') + QString::number(serial) +
         kJournalSuffix;
}

QString TRecoveryFolder::SessionOf(const QString& journal) const {
  const QString name = QFileInfo(journal).fileName();
  return name.left(name.indexOf(QLatin1Char('_')));
}

QStringList TRecoveryFolder::OrphanJournals() const {
  const QFileInfoList files =
      QDir(m_folder).entryInfoList({QLatin1Char('*') + kJournalSuffix}, QDir::Files);
  QStringList orphans;
  for (const QFileInfo& file : files) {
    const QString session = SessionOf(file.filePath());
    if (session.isEmpty() || session == m_session) continue;
    // A lock whose owner is gone is stale: QLockFile takes it over. A live owner's is not.
    QLockFile lock(m_folder + QLatin1Char('/') + session + kLockSuffix);
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) continue;
    // The lock was taken only to ask whether anyone holds it.
    lock.unlock();
    orphans << file.filePath();
  }
  // By session, then in the order the documents were opened (their serial numbers).
  const auto key = [](const QString& path) {
    const QString name = QFileInfo(path).completeBaseName();
    const qsizetype cut = name.lastIndexOf(QLatin1Char('_'));
    // Serials compare as numbers, so document 10 comes after document 9, which it would not as
    // text.
    return std::make_pair(name.left(cut), name.mid(cut + 1).toULongLong());
  };
  std::stable_sort(orphans.begin(), orphans.end(),
                   [&key](const QString& a, const QString& b) { return key(a) < key(b); });
  return orphans;
}

void TRecoveryFolder::RemoveOrphan(const QString& journal) const {
  QFile::remove(journal);
  const QString session = SessionOf(journal);
  // The lock file goes with the last journal. The underscore in the pattern keeps session 41-5
  // from matching the journals of 41-57.
  if (QDir(m_folder)
          .entryList({session + QLatin1Char('_') + QLatin1Char('*') + kJournalSuffix}, QDir::Files)
          .isEmpty())
    QFile::remove(m_folder + QLatin1Char('/') + session + kLockSuffix);
}

void TRecoveryFolder::RemoveSession() {
  for (const QString& name : QDir(m_folder).entryList(
           {m_session + QLatin1Char('_') + QLatin1Char('*') + kJournalSuffix}, QDir::Files))
    QFile::remove(m_folder + QLatin1Char('/') + name);
  // The lock is released after the journals are gone; the other way round, another program could
  // take them for orphans.
  if (m_lock) {
    m_lock->unlock();
    m_lock.reset();
  }
}
