// Path shortening for the Window menu. The folder part is cut from the front, one folder per
// step, leaving "..." in its place: "/a/b/c/f" becomes "/.../b/c/f", "/.../c/f", "/.../f",
// then ".../f" without the root, then "f", and last the name itself loses its end to "...",
// one character at a time, never inside a UTF-8 sequence.
#include "app/PathShortening.h"

namespace {

bool IsSeparator(char c, bool windowsPaths) {
  return c == '/' || (windowsPaths && c == '\\');
}

size_t DriveLength(const std::string& path, bool windowsPaths) {
  if (!windowsPaths) return 0;
  if (path.size() >= 2 && path[1] == ':') return 2;
  if (path.size() >= 2 && IsSeparator(path[0], true) && IsSeparator(path[1], true)) {
    // "\\server\share": the drive ends before the separator after the share name.
    size_t at = 2;
    for (int part = 0; part < 2 && at <= path.size(); ++part) {
      while (at < path.size() && !IsSeparator(path[at], true)) ++at;
      if (part == 0) ++at;
    }
    return at > path.size() ? path.size() : at;
  }
  return 0;
}

// Drops the first folder of `dir` (which ends with a separator), leaving "..." in front of
// what remains; a lone "..." folder is dropped altogether.
std::string CutFirstFolder(std::string dir, char separator, bool windowsPaths) {
  if (dir.size() == 1 && IsSeparator(dir[0], windowsPaths)) return std::string();
  const bool rooted = !dir.empty() && IsSeparator(dir[0], windowsPaths);
  if (rooted) dir.erase(0, 1);
  if (dir.rfind("...", 0) == 0 && dir.size() > 3 && IsSeparator(dir[3], windowsPaths))
    dir.erase(0, 4);
  size_t cut = 0;
  while (cut < dir.size() && !IsSeparator(dir[cut], windowsPaths)) ++cut;
  if (cut < dir.size())
    dir = "..." + std::string(1, separator) + dir.substr(cut + 1);
  else
    dir.clear();
  if (rooted) dir.insert(0, 1, separator);
  return dir;
}

}  // namespace

std::string ShortenPath(const std::string& path, int maxWidth,
                        const std::function<int(const std::string&)>& width, bool windowsPaths) {
  size_t nameStart = path.size();
  while (nameStart > 0 && !IsSeparator(path[nameStart - 1], windowsPaths)) --nameStart;
  std::string drive = path.substr(0, DriveLength(path, windowsPaths));
  if (drive.size() > nameStart) drive = path.substr(0, nameStart);
  std::string dir = path.substr(drive.size(), nameStart - drive.size());
  const std::string name = path.substr(nameStart);
  char separator = '/';
  for (char c : dir)
    if (IsSeparator(c, windowsPaths)) separator = c;

  const std::string shortRoot = std::string(1, separator) + "..." + std::string(1, separator);
  std::string result = path;
  while ((!dir.empty() || !drive.empty()) && width(result) > maxWidth) {
    if (dir == shortRoot) {
      drive.clear();
      dir = "..." + std::string(1, separator);
    } else if (dir.empty()) {
      drive.clear();
    } else {
      dir = CutFirstFolder(dir, separator, windowsPaths);
    }
    result = drive + dir + name;
  }
  if (width(result) <= maxWidth) return result;
  const std::string ellipsis = "...";
  size_t keep = name.size();
  while (keep > 0) {
    --keep;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    result = name.substr(0, keep) + ellipsis;
    if (width(result) <= maxWidth) break;
  }
  return result;
}
