// The journal's file format and its atomic writing.
#include "app/session/Journal.h"

#include <QFile>
#include <QSaveFile>
#include <QUrl>

#include "platform/editor/EditorTypes.h"

namespace {

// Turns a document snapshot into a journal file and back. WriteJournal puts the header before the
// text and records the text's length there; both readers go through ParseHeader and accept a file
// only if exactly that many bytes follow the header. Failed writing throws, whereas a file that
// cannot be read as a journal gives an empty result. The line-break names at the end translate
// between the editor's enum and the header's words.
const QByteArray kMagic = QByteArrayLiteral("Quillmere journal 1");

// Percent-encoding turns a line break inside a value into %0A, so a field cannot spill over its
// one line.
QByteArray Field(const char* name, const QString& value) {
  return QByteArray(name) + ": " + QUrl::toPercentEncoding(value) + '\n';
}

QByteArray HeaderBytes(const TJournalHeader& h) {
  QByteArray out = kMagic + '\n';
  out += Field("path", h.path);
  out += Field("break", h.lineBreak);
  out += Field("encoding", h.encoding);
  out += Field("caret",
               QString::number(h.caretLine) + QLatin1Char(',') + QString::number(h.caretColumn));
  out += Field("changed", QString::number(h.changed.toMSecsSinceEpoch()));
  out += Field("size", QString::number(h.size));
  out += '\n';
  return out;
}

// The header's fields, and where the text starts; none when the bytes are no journal.
std::optional<std::pair<TJournalHeader, qint64>> ParseHeader(QFile& file) {
  if (file.readLine().trimmed() != kMagic) return std::nullopt;
  TJournalHeader h;
  bool sized = false;
  for (;;) {
    const QByteArray line = file.readLine();
    // Even a blank line comes with its line feed, so empty bytes mean the file ended, or failed,
    // inside the header.
    if (line.isEmpty()) return std::nullopt;
    if (line == "\n") break;
    const qsizetype colon = line.indexOf(": ");
    if (colon < 0) return std::nullopt;
    const QByteArray name = line.left(colon);
    const QString value = QUrl::fromPercentEncoding(line.mid(colon + 2).trimmed());
    if (name == "path") {
      h.path = value;
    } else if (name == "break") {
      h.lineBreak = value;
    } else if (name == "encoding") {
      h.encoding = value;
    } else if (name == "caret") {
      const QStringList parts = value.split(QLatin1Char(','));
      if (parts.size() == 2) {
        // A number that does not parse comes back as 0 and is raised to 1, the first line or
        // column.
        h.caretLine = std::max(1, parts[0].toInt());
        h.caretColumn = std::max(1, parts[1].toInt());
      }
    } else if (name == "changed") {
      h.changed = QDateTime::fromMSecsSinceEpoch(value.toLongLong());
    } else if (name == "size") {
      // Unknown field names are passed over, but a size that is missing or not a number rejects
      // the file.
      h.size = value.toLongLong(&sized);
    }
  }
  if (!sized || h.size < 0) return std::nullopt;
  // The blank line has just been read, so the position is that of the text's first byte.
  return std::make_pair(h, file.pos());
}

[[noreturn]] void Fail(const QString& file, const QString& message) {
  throw EJournalError(
      QStringLiteral("Cannot write the journal \"%1\": %2").arg(file, message).toStdString());
}

}  // namespace

void WriteJournal(const QString& file, TJournalHeader header, const TTextSnapshot& text) {
  // Whatever size the caller's header held is replaced, as the readers rely on it.
  header.size = text.Size();
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) Fail(file, out.errorString());
  const QByteArray head = HeaderBytes(header);
  if (out.write(head) != head.size()) Fail(file, out.errorString());
  std::int64_t left = text.Size();
  for (const TTextSnapshot::TPiece& piece : text.Pieces()) {
    // The pieces together never exceed the recorded size: with 10 bytes left, pieces of 6 and 6
    // are written as 6 and 4.
    const auto n = std::min<std::int64_t>(left, std::int64_t(piece.bytes.size()));
    if (n <= 0) break;
    if (out.write(piece.bytes.data(), n) != n) Fail(file, out.errorString());
    left -= n;
  }
  // Until this succeeds the old journal stays in place; a throw earlier makes QSaveFile drop its
  // temporary file.
  if (!out.commit()) Fail(file, out.errorString());
}

std::optional<TJournalHeader> ReadJournalHeader(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  auto parsed = ParseHeader(file);
  // If the text starts at byte 120 of a 150-byte file, the size must be 30.
  if (!parsed || file.size() - parsed->second != parsed->first.size) return std::nullopt;
  return parsed->first;
}

std::optional<TJournal> ReadJournal(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  auto parsed = ParseHeader(file);
  if (!parsed || file.size() - parsed->second != parsed->first.size) return std::nullopt;
  TJournal journal{parsed->first, {}};
  journal.text.resize(size_t(journal.header.size));
  if (file.read(journal.text.data(), journal.header.size) != journal.header.size)
    return std::nullopt;
  return journal;
}

QString LineBreakName(int lineBreak) {
  switch (static_cast<TLineBreak>(lineBreak)) {
    case TLineBreak::lbLF:
      return QStringLiteral("LF");
    case TLineBreak::lbCR:
      return QStringLiteral("CR");
    default:
      return QStringLiteral("CRLF");
  }
}

int LineBreakFromName(const QString& name, int fallback) {
  if (name == QLatin1String("LF")) return int(TLineBreak::lbLF);
  if (name == QLatin1String("CR")) return int(TLineBreak::lbCR);
  if (name == QLatin1String("CRLF")) return int(TLineBreak::lbCRLF);
  return fallback;
}
