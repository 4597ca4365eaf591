// Filter conversion for QFileDialog.
#include "app/DialogFilters.h"

QStringList DialogFilterEntries(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  QStringList entries;
  // The parts are taken in pairs, so a description without patterns after it, or an empty filter,
  // gives no entry.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& pattern : patterns) {
      pattern = pattern.trimmed();
#ifndef _WIN32
      if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
#endif
    }
    // "Text|*.txt; *.log" becomes "Text (*.txt *.log)".
    entries << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return entries;
}
