// The recovery folder: the journals of every running program, each program's under a
// session name of its own, and a lock file per session that is held while the program runs.
// Journals whose session lock nobody holds any more were left by a program that ended
// without a clean exit: those are the ones offered back at start.
#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>

class TRecoveryFolder {
 public:
  // `folder` empty: QStandardPaths' application data location + "/recovery".
  explicit TRecoveryFolder(QString folder = QString());
  ~TRecoveryFolder();

  QString Folder() const { return m_folder; }
  // Creates the folder and takes this program's session lock; false when that fails (then
  // no journal is written and the user is told once).
  bool Open();
  // The journal file of document number `serial` of this session.
  QString JournalFile(quint64 serial) const;
  // Journals of sessions whose program is no longer running, in the order opened.
  QStringList OrphanJournals() const;
  // Removes an orphan journal, and its session's lock file once it has no journal left.
  void RemoveOrphan(const QString& journal) const;
  // Removes this session's journals and lock (the clean exit).
  void RemoveSession();

  static QString DefaultFolder();

 private:
  QString SessionOf(const QString& journal) const;

  QString m_folder;
  QString m_session;
  std::unique_ptr<QLockFile> m_lock;
};
