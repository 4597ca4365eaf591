// The rename is the delicate one: rename(2) and a plain Windows move replace an existing target,
// so Linux asks for RENAME_NOREPLACE and falls back, on file systems that refuse the flag, to a
// hard link (which fails on an existing name) and then to a checked rename.
#include "app/explorer/FileOperations.h"

#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#endif

bool IsExistingFile(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::is_regular_file(file, error);
}

bool IsDanglingLink(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::is_symlink(std::filesystem::symlink_status(file, error)) &&
         !std::filesystem::exists(std::filesystem::status(file, error));
}

bool CreateFolders(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return !error && std::filesystem::is_directory(folder, error);
}

#ifdef _WIN32

bool RenameWithoutReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Without MOVEFILE_REPLACE_EXISTING the move fails on an existing target; a case change of
  // the same file is allowed.
  return MoveFileExW(from.c_str(), to.c_str(), 0) != 0;
}

bool DeleteFilePermanently(const std::filesystem::path& file) {
  const DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    const DWORD cleared =
        attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                         FILE_ATTRIBUTE_SYSTEM);
    SetFileAttributesW(file.c_str(), cleared == 0 ? FILE_ATTRIBUTE_NORMAL : cleared);
  }
  return DeleteFileW(file.c_str()) != 0;
}

#else

namespace {

bool SameFile(const char* a, const char* b) {
  struct stat first, second;
  return lstat(a, &first) == 0 && lstat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace

bool RenameWithoutReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  const char* source = from.c_str();
  const char* target = to.c_str();
#ifdef __linux__
  if (renameat2(AT_FDCWD, source, AT_FDCWD, target, RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) {
    // On a case-insensitive file system the "existing" target of a case change is the source.
    return SameFile(source, target) && std::rename(source, target) == 0;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
#endif
  // No exclusive rename here. A hard link fails on an existing name by itself.
  if (link(source, target) == 0) {
    if (unlink(source) == 0) return true;
    unlink(target);
    return false;
  }
  if (errno == EEXIST) return SameFile(source, target) && std::rename(source, target) == 0;
  struct stat existing;
  if (lstat(target, &existing) == 0 || errno != ENOENT) return false;
  return std::rename(source, target) == 0;
}

bool DeleteFilePermanently(const std::filesystem::path& file) {
  // Unlinking needs no write permission on the file itself, so a read-only file goes without
  // touching its mode (a failed delete then leaves it exactly as it was). unlink never removes
  // a folder.
  return unlink(file.c_str()) == 0;
}

#endif
