// Read-only files on each platform.
#include "app/FileAttributes.h"

#include <QFile>
#include <QFileInfo>

#ifdef _WIN32
#include <windows.h>
#endif

bool IsReadOnlyFile(const QString& path) {
#ifdef _WIN32
  const DWORD attributes = GetFileAttributesW(reinterpret_cast<LPCWSTR>(path.utf16()));
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         (attributes & FILE_ATTRIBUTE_READONLY);
#else
  const QFileInfo info(path);
  return info.isFile() && !info.isWritable();
#endif
}

bool ClearReadOnly(const QString& path) {
#ifdef _WIN32
  const auto* name = reinterpret_cast<LPCWSTR>(path.utf16());
  const DWORD attributes = GetFileAttributesW(name);
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  const DWORD cleared =
      attributes & ~DWORD(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  return SetFileAttributesW(name, cleared ? cleared : FILE_ATTRIBUTE_NORMAL) != 0;
#else
  QFile file(path);
  return file.setPermissions(file.permissions() | QFileDevice::WriteOwner |
                             QFileDevice::WriteUser);
#endif
}
