// File identity through stat(2) where there is one.
#include "app/session/FileState.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#ifndef _WIN32
#include <sys/stat.h>
#endif

// Takes a snapshot of a file's identity and works out whether two paths lead to one file. A path
// that is empty or cannot be read leaves the state at its defaults, with exists false.
// SameFileOnDisk compares resolved names first and falls back on two such snapshots.
TFileState ReadFileState(const QString& path) {
  TFileState state;
  if (path.isEmpty()) return state;
#ifndef _WIN32
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return state;
  state.exists = true;
  state.device = std::uint64_t(info.st_dev);
  state.inode = std::uint64_t(info.st_ino);
  state.size = std::int64_t(info.st_size);
  // Seconds and nanoseconds become one number: 5 s and 20 ns give 5000000020.
  state.mtimeNs = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
#else
  const QFileInfo file(path);
  if (!file.exists()) return state;
  state.exists = true;
  state.device = 0;
  state.inode = std::uint64_t(qHash(file.canonicalFilePath().toLower()));
  state.size = file.size();
  state.mtimeNs = file.lastModified().toMSecsSinceEpoch() * 1000000;
#endif
  return state;
}

QString ResolvedPath(const QString& path) {
  if (path.isEmpty()) return path;
  const QFileInfo file(path);
  if (const QString canonical = file.canonicalFilePath(); !canonical.isEmpty())
    return QDir::toNativeSeparators(canonical);
  const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
  const QString base = folder.isEmpty() ? QDir::cleanPath(file.absolutePath()) : folder;
  return QDir::toNativeSeparators(QDir::cleanPath(base + QLatin1Char('/') + file.fileName()));
}

bool SameFileOnDisk(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  // Names also match for files not yet there, whose states never do; the states catch hard links.
  if (ResolvedPath(a) == ResolvedPath(b)) return true;
  return ReadFileState(a).SameFile(ReadFileState(b));
}
