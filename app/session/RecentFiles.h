// The list behind File > Recent Files: distinct paths, the most recent first, at most ten.
#pragma once

#include <QStringList>

namespace TRecentFiles {
constexpr int kMax = 10;
// `path` moved (or added) to the front; the oldest beyond kMax dropped.
QStringList Add(QStringList list, const QString& path);
}  // namespace TRecentFiles
