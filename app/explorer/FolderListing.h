// The files of one folder under the filter pattern, as the file list shows them: the search
// the explorer runs at every listing, and the icon choice for a row. Qt-free, so that the
// listing of a large folder can be measured and tested without widgets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct TFolderFile {
  std::string name;           // UTF-8, without folder
  std::int64_t size = 0;      // bytes
  std::int64_t modified = 0;  // last modification, seconds since 1970-01-01 UTC
};

// Every file of `folder` whose name matches `pattern` (see MatchesWildcard), hidden and
// read-only ones included, sorted by name (ASCII letters without regard to case, then byte
// order). Folders are left out, and so is whatever cannot be opened as a file: devices, pipes,
// sockets and links that lead nowhere. A folder that cannot be read lists nothing.
std::vector<TFolderFile> ListFolderFiles(const std::filesystem::path& folder,
                                         std::string_view pattern);

// The file list's icon for a file name: 1 when its extension (dot included, ASCII capitals
// made small) occurs in `openFilter`, the Open dialog's filter text; else 2 when it occurs in
// the list of image extensions; else 0, also for a name without extension.
int FileIconIndex(std::string_view name, std::string_view openFilter);

// The order of the file list's rows.
bool FileNameLess(std::string_view a, std::string_view b);
