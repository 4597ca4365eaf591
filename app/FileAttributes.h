// Read-only files. On Windows a file is read-only by its attribute; elsewhere it is one the
// user may not write, and making it writable gives the user write permission on it.
#pragma once

#include <QString>

// True when `path` is an existing file the user may not write.
bool IsReadOnlyFile(const QString& path);
// Makes the file writable for the user (on Windows: clears the read-only, hidden and system
// attributes, keeping the others). Returns false when the system refused; the save that
// follows then reports whatever keeps it from writing.
bool ClearReadOnly(const QString& path);

// Clears the read-only state for a save and puts it back when the save did not go through
// (an error, an exception, or the user's No); Keep() once the file is written.
class TReadOnlyCleared {
 public:
  explicit TReadOnlyCleared(const QString& path);
  ~TReadOnlyCleared();
  TReadOnlyCleared(const TReadOnlyCleared&) = delete;
  TReadOnlyCleared& operator=(const TReadOnlyCleared&) = delete;
  void Keep() { m_keep = true; }

 private:
  QString m_path;
  bool m_cleared = false;
  bool m_keep = false;
#ifdef _WIN32
  unsigned long m_attributes = 0;
#else
  unsigned m_mode = 0;  // the permission bits, as the system keeps them
#endif
};
