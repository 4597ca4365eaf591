// The private type carries the bytes as they are; the plain text is for everyone else.
#include "platform/editor/EditorMime.h"

#include <QMimeData>

#include "platform/text/ByteText.h"

namespace {

// Packs editor text into MIME data and reads it back. The same text is stored as exact bytes and
// as readable text, and a line or column selection adds its shape under a second private type.
// Reading prefers the exact bytes, and the shape is believed only when they are present.
const QString kBytesType = QStringLiteral("application/x-quillmere-bytes");
const QString kShapeType = QStringLiteral("application/x-quillmere-shape");

}  // namespace

std::unique_ptr<QMimeData> MimeFromText(std::string_view text, TSelectionMode shape) {
  auto data = std::make_unique<QMimeData>();
  data->setData(kBytesType, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  if (shape == TSelectionMode::smLine) data->setData(kShapeType, "line");
  if (shape == TSelectionMode::smColumn) data->setData(kShapeType, "column");
  QString plain = QString::fromStdString(DisplayUtf8(text));
#ifndef Q_OS_WIN
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
  data->setText(plain);
  return data;
}

std::optional<std::string> TextFromMime(const QMimeData* data) {
  if (!data) return std::nullopt;
  // The exact bytes must be tried first, since the plain text beside them may have been changed
  // for display.
  if (data->hasFormat(kBytesType)) return data->data(kBytesType).toStdString();
  if (data->hasText()) return data->text().toStdString();
  return std::nullopt;
}

bool MimeHasText(const QMimeData* data) {
  return data && (data->hasFormat(kBytesType) || data->hasText());
}

TSelectionMode ShapeFromMime(const QMimeData* data) {
  // Only alongside our exact bytes: the shape describes those.
  if (!data || !data->hasFormat(kBytesType)) return TSelectionMode::smNormal;
  // A normal selection writes no shape, so missing data reads as empty and ends at smNormal below.
  const QByteArray shape = data->data(kShapeType);
  if (shape == "line") return TSelectionMode::smLine;
  if (shape == "column") return TSelectionMode::smColumn;
  return TSelectionMode::smNormal;
}
