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
