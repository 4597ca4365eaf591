// The file list's rows and the three pictures of its image list, drawn here at the list's
// 14 x 13 size so that they look the same on every desktop.
#include "app/explorer/ExplorerFilesModel.h"

#include <QDateTime>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <string>

#include "app/LocaleFormats.h"
#include "app/NumberGrouping.h"

namespace {

// The panel's list asks for icons of this same 14 x 13 size, so a change here has to be made there
// too.
constexpr int kImageWidth = 14;
constexpr int kImageHeight = 13;

// A sheet of paper with a folded corner; `lines` draws text lines on it, `picture` a small
// landscape instead.
QIcon PaperImage(const QColor& ink, bool lines, bool picture) {
  QPixmap pixmap(kImageWidth, kImageHeight);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  // The outline uses columns 2 to 11 and rows 0 to 12; row 12 is the last one the pixmap has, so
  // the sheet cannot grow downwards.
  const QPolygon sheet({QPoint(2, 0), QPoint(8, 0), QPoint(11, 3), QPoint(11, 12), QPoint(2, 12)});
  painter.setPen(QColor(96, 96, 96));
  painter.setBrush(Qt::white);
  painter.drawPolygon(sheet);
  painter.drawPolyline(QPolygon({QPoint(8, 0), QPoint(8, 3), QPoint(11, 3)}));
  if (lines) {
    painter.setPen(ink);
    // Gives three lines, at rows 5, 7 and 9.
    for (int y = 5; y <= 10; y += 2) painter.drawLine(4, y, 9, y);
  }
  if (picture) {
    // With no pen the rectangle fills exactly 8 x 4 pixels, columns 3 to 10 and rows 4 to 7, and
    // so stays inside the sheet's outline at columns 2 and 11.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 180, 240));
    painter.drawRect(3, 4, 8, 4);
    painter.setBrush(ink);
    painter.drawPolygon(
        QPolygon({QPoint(3, 11), QPoint(6, 7), QPoint(8, 9), QPoint(9, 8), QPoint(11, 11)}));
  }
  return QIcon(pixmap);
}

// Listed names are the system's bytes on Linux and UTF-8 from the wide names on Windows.
QString NameText(const std::string& name) {
#ifdef _WIN32
  return QString::fromStdString(name);
#else
  // The panel turns names back into paths with QFile::encodeName, so the decoding here has to be
  // its counterpart, or a listed file would not be found again.
  return QFile::decodeName(QByteArray::fromStdString(name));
#endif
}

QString SizeText(qint64 size) {
  // Fetched at the first call and kept until the program ends; a separator changed in between does
  // not show. The cast below expects a size that is not negative.
  static const std::string separator = UserThousandSeparator();
  return QString::fromStdString(GroupDigits(static_cast<std::uint64_t>(size), separator));
}

}  // namespace

// The order is that of the icon indexes: plain sheet, blue text lines, green landscape. The gray
// of the first has no effect, as it draws neither lines nor picture. Pixmaps need the application
// object to exist before a model is made.
TExplorerFilesModel::TExplorerFilesModel(QObject* parent)
    : QAbstractTableModel(parent),
      m_images{PaperImage(Qt::gray, false, false), PaperImage(QColor(0, 0, 160), true, false),
               PaperImage(QColor(0, 128, 0), false, true)} {}

// Rows keep the order of `files`. The reset makes attached views drop their selection and current
// row, so row numbers taken earlier mean nothing afterwards.
void TExplorerFilesModel::SetFiles(std::vector<TFolderFile> files, const QByteArray& openFilter) {
  beginResetModel();
  m_rows.clear();
  m_rows.reserve(files.size());
  // A view into the bytes of `openFilter`, which outlives the loop, so nothing is copied for each
  // file.
  const std::string_view filter(openFilter.constData(), static_cast<size_t>(openFilter.size()));
  for (TFolderFile& file : files) {
    const int icon = FileIconIndex(file.name, filter);
    m_rows.push_back({NameText(file.name), file.size, file.modified, icon});
  }
  endResetModel();
}

void TExplorerFilesModel::Clear() {
  beginResetModel();
  m_rows.clear();
  endResetModel();
}

// A row out of range gives an empty name instead of reading past the rows.
QString TExplorerFilesModel::FileName(int row) const {
  return row >= 0 && row < rowCount() ? m_rows[static_cast<size_t>(row)].name : QString();
}

// A flat table: a valid parent is a cell, and cells have no children.
int TExplorerFilesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TExplorerFilesModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 3;
}

QVariant TExplorerFilesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TRow& row = m_rows[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case kFilename:
          return row.name;
        case kSize:
          return SizeText(row.size);
        case kModified:
          return FormatDateTimeText(QStringLiteral("dd/mm/yy hh:nn"),
                                    QDateTime::fromSecsSinceEpoch(row.modified));
        default:
          return {};
      }
    case Qt::DecorationRole:
      // The array access is unchecked, so the stored icon has to be 0, 1 or 2.
      if (index.column() == kFilename) return m_images[static_cast<size_t>(row.icon)];
      return {};
    case Qt::TextAlignmentRole:
      return index.column() == kSize ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                     : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    case kIconIndexRole:
      return row.icon;
    default:
      return {};
  }
}

QVariant TExplorerFilesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole) {
    switch (section) {
      case kFilename:
        return QStringLiteral("Filename");
      case kSize:
        return QStringLiteral("Size");
      case kModified:
        return QStringLiteral("Modified");
      default:
        return {};
    }
  }
  // The same alignment as in data(), so that each caption stands over its values.
  if (role == Qt::TextAlignmentRole)
    return section == kSize ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                            : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
  return {};
}
