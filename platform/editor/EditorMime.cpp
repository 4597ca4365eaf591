// The private type carries the bytes as they are; the plain text is for everyone else.
#include "platform/editor/EditorMime.h"

#include <QMimeData>

#include "platform/text/ByteText.h"

namespace {

const QString kBytesType = QStringLiteral("application/x-quillmere-bytes");

}  // namespace

std::unique_ptr<QMimeData> MimeFromText(std::string_view text) {
  auto data = std::make_unique<QMimeData>();
  data->setData(kBytesType, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  QString plain = QString::fromStdString(DisplayUtf8(text));
#ifndef Q_OS_WIN
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
  data->setText(plain);
  return data;
}

std::optional<std::string> TextFromMime(const QMimeData* data) {
  if (!data) return std::nullopt;
  if (data->hasFormat(kBytesType)) return data->data(kBytesType).toStdString();
  if (data->hasText()) return data->text().toStdString();
  return std::nullopt;
}

bool MimeHasText(const QMimeData* data) {
  return data && (data->hasFormat(kBytesType) || data->hasText());
}
