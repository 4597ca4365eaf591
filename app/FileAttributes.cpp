// Read-only files on each platform. Elsewhere than Windows a file counts as read-only when
// the system refuses the user to write it, and also when the write permission that applies
// to the user (the owner's, the group's or everyone's) is off: the administrator may write
// any file, yet a file whose permissions say read-only should still be flagged to them.
#include "app/FileAttributes.h"

#include <QFile>
#include <QFileInfo>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>

#include <vector>
#endif

#ifndef _WIN32
namespace {

bool InGroup(uint group) {
  if (group == uint(getegid())) return true;
  const int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  const int got = getgroups(count, groups.data());
  for (int i = 0; i < got; ++i)
    if (uint(groups[size_t(i)]) == group) return true;
  return false;
}

}  // namespace
#endif

bool IsReadOnlyFile(const QString& path) {
#ifdef _WIN32
  const DWORD attributes = GetFileAttributesW(reinterpret_cast<LPCWSTR>(path.utf16()));
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         (attributes & FILE_ATTRIBUTE_READONLY);
#else
  const QFileInfo info(path);
  if (!info.isFile()) return false;
  if (!info.isWritable()) return true;
  const QFileDevice::Permissions permissions = info.permissions();
  if (info.ownerId() == uint(geteuid())) return !(permissions & QFileDevice::WriteOwner);
  if (InGroup(info.groupId())) return !(permissions & QFileDevice::WriteGroup);
  return !(permissions & QFileDevice::WriteOther);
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
  return file.setPermissions(file.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
#endif
}

TReadOnlyCleared::TReadOnlyCleared(const QString& path) : m_path(path) {
#ifdef _WIN32
  m_attributes = GetFileAttributesW(reinterpret_cast<LPCWSTR>(path.utf16()));
  if (m_attributes == INVALID_FILE_ATTRIBUTES) return;
#else
  // The bits themselves: Qt's permissions mix in what the user may do, and would not
  // give the mode back as it was.
  struct stat st;
  if (stat(QFile::encodeName(path).constData(), &st) != 0) return;
  m_mode = st.st_mode & 07777;
#endif
  m_cleared = ClearReadOnly(path);
}

TReadOnlyCleared::~TReadOnlyCleared() {
  if (!m_cleared || m_keep) return;
#ifdef _WIN32
  SetFileAttributesW(reinterpret_cast<LPCWSTR>(m_path.utf16()), m_attributes);
#else
  chmod(QFile::encodeName(m_path).constData(), mode_t(m_mode));
#endif
}
