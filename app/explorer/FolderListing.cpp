// One pass over the folder's entries: the name is matched first, so only matching entries
// cost a status call; on Linux the entry type from the directory read spares even that for
// folders. Windows gets name, size and time from the search itself.
#include "app/explorer/FolderListing.h"

#include <algorithm>
#include <cstddef>

#include "app/explorer/Wildcard.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace {

char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr std::string_view kImageExtensions = ".jpg .gif .jif .jiff .jpeg .png .bmp .pcx";

#ifdef _WIN32

std::string ToUtf8(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string result(static_cast<std::size_t>(length - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), length, nullptr, nullptr);
  return result;
}

void CollectFiles(const std::filesystem::path& folder, const TWildcard& pattern,
                  std::vector<TFolderFile>& files) {
  const std::wstring search = (folder / L"*").wstring();
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileExW(search.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                 nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    std::string name = ToUtf8(data.cFileName);
    if (!pattern.Matches(name)) continue;
    const auto size = (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    const auto ticks = (static_cast<std::int64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                       data.ftLastWriteTime.dwLowDateTime;
    constexpr std::int64_t kTicksPerSecond = 10000000;
    constexpr std::int64_t kEpochOffset = 11644473600;  // 1601-01-01 to 1970-01-01
    files.push_back({std::move(name), size, ticks / kTicksPerSecond - kEpochOffset});
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

#else

void CollectFiles(const std::filesystem::path& folder, const TWildcard& pattern,
                  std::vector<TFolderFile>& files) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  const int dirFd = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (entry->d_type == DT_DIR) continue;
    if (!pattern.Matches(name)) continue;
    struct stat status;
    // Links are followed: a link to a file lists as that file, one to a folder not at all.
    // A link whose target is gone lists as itself, so that it can be renamed or deleted.
    if (fstatat(dirFd, entry->d_name, &status, 0) != 0) {
      if (fstatat(dirFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
          !S_ISLNK(status.st_mode))
        continue;
    } else if (!S_ISREG(status.st_mode)) {
      continue;
    }
    files.push_back({std::string(name), static_cast<std::int64_t>(status.st_size),
                     static_cast<std::int64_t>(status.st_mtime)});
  }
  closedir(dir);
}

#endif

}  // namespace

bool FileNameLess(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(FoldAscii(a[i]));
    const auto y = static_cast<unsigned char>(FoldAscii(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

std::vector<TFolderFile> ListFolderFiles(const std::filesystem::path& folder,
                                         std::string_view pattern) {
  std::vector<TFolderFile> files;
  if (folder.empty()) return files;
  CollectFiles(folder, TWildcard(pattern), files);
  std::sort(files.begin(), files.end(), [](const TFolderFile& a, const TFolderFile& b) {
    return FileNameLess(a.name, b.name);
  });
  return files;
}

int FileIconIndex(std::string_view name, std::string_view openFilter) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return 0;
  std::string extension(name.substr(dot));
  for (char& c : extension) c = FoldAscii(c);
  if (openFilter.find(extension) != std::string_view::npos) return 1;
  if (kImageExtensions.find(extension) != std::string_view::npos) return 2;
  return 0;
}
