// Recent files: the ordering rule.
#include "app/session/RecentFiles.h"

// Adding b to a, b, c gives b, a, c; an empty path changes nothing.
QStringList TRecentFiles::Add(QStringList list, const QString& path) {
  if (path.isEmpty()) return list;
  list.removeAll(path);
  list.prepend(path);
  while (list.size() > kMax) list.removeLast();
  return list;
}
