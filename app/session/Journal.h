// A journal: what a modified document holds, kept in the recovery folder so that a crash,
// a kill or a power cut loses nothing typed more than a moment ago. One file per document:
// a header of "name: value" lines (values percent-encoded), an empty line, then the text
// exactly as the editor holds it (lines joined by LF).
//
// Writing goes to a temporary file that is flushed to the disk and renamed over the
// journal, so a journal is always whole: the old one or the new one.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <string>

#include "platform/editor/TextBuffer.h"

struct TJournalHeader {
  QString path;       // empty for an untitled document
  QString lineBreak;  // "CRLF", "LF" or "CR"
  QString encoding;   // empty when the document does not say
  int caretLine = 1;
  int caretColumn = 1;
  QDateTime changed;  // the last change the journal holds
  std::int64_t size = 0;
  bool operator==(const TJournalHeader&) const = default;
};

struct TJournal {
  TJournalHeader header;
  std::string text;
};

class EJournalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws EJournalError with the file's name and the system's message.
void WriteJournal(const QString& file, TJournalHeader header, const TTextSnapshot& text);
// Only the header: the recovery list shows it without reading every text.
std::optional<TJournalHeader> ReadJournalHeader(const QString& file);
// None when the file is missing, not a journal, or cut short.
std::optional<TJournal> ReadJournal(const QString& file);

QString LineBreakName(int lineBreak);
int LineBreakFromName(const QString& name, int fallback);
