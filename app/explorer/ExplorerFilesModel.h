// The rows of the file list: one folder's files as the last listing found them. The texts of
// the Size and Modified columns are made only when a row is drawn, so a listing of a very
// large folder costs the search and the sort, not a hundred thousand date formats.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <array>
#include <vector>

#include "app/explorer/FolderListing.h"

class TExplorerFilesModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TColumn { kFilename = 0, kSize = 1, kModified = 2 };
  // The row's icon as its index in the explorer's image list (0 file, 1 highlighted or text
  // type, 2 image).
  static constexpr int kIconIndexRole = Qt::UserRole + 1;

  explicit TExplorerFilesModel(QObject* parent = nullptr);

  // Replaces every row; the icons are chosen by `openFilter` (see FileIconIndex).
  void SetFiles(std::vector<TFolderFile> files, const QByteArray& openFilter);
  void Clear();

  // The row's caption: the file name without folder.
  QString FileName(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  struct TRow {
    QString name;
    qint64 size;
    qint64 modified;
    int icon;
  };

  std::vector<TRow> m_rows;
  std::array<QIcon, 3> m_images;
};
