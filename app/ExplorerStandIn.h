// Keeps the explorer panel's stored values (tree height and folder, file-list column widths
// and their two check marks, the filter list and text) while the main window has no panel
// that holds them, so that a start and a close carry them through unchanged. It answers to
// the same names as the panel, so the settings glue is written once for both.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

class QAction;

class TExplorerStandIn {
 public:
  // `fileSize` and `dateModified` are the file list's column check items, or none.
  TExplorerStandIn(QAction* fileSize, QAction* dateModified);

  int TreeHeight() const { return m_treeHeight; }
  void SetTreeHeight(int height) { m_treeHeight = height; }
  QString TreeFolder() const { return m_treeFolder; }
  void SetTreeFolder(const QString& folder) { m_treeFolder = folder; }
  // 0 Filename, 1 Size, 2 Modified.
  int ColumnWidth(int column) const;
  void SetColumnWidth(int column, int width);
  bool FileSizeChecked() const;
  void SetFileSizeChecked(bool checked);
  bool DateModifiedChecked() const;
  void SetDateModifiedChecked(bool checked);
  // The Size and Modified columns take 70 and 90, or 0, from their check marks.
  void ApplyColumnChecks();
  // Each check mark is on exactly when its column is wider than 0.
  void UpdateColumnChecks();
  QStringList FilterEntries() const { return m_filterEntries; }
  // Adds an entry to the sorted list unless it is empty or there already, letter case aside.
  void AddFilterEntry(const QString& entry);
  QString FilterText() const { return m_filterText; }
  void SetFilterText(const QString& text) { m_filterText = text; }

 private:
  QAction* m_fileSize;
  QAction* m_dateModified;
  bool m_fileSizeChecked = false;
  bool m_dateModifiedChecked = false;
  int m_treeHeight = 180;
  QString m_treeFolder;
  std::array<int, 3> m_columnWidths{130, 0, 0};
  QStringList m_filterEntries;
  QString m_filterText = QStringLiteral("*.*");
};
