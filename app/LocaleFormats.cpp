// Locale glue for the date/time pictures. Qt's formats use "M" for months and "m" for
// minutes and quote with single quotes; the picture language reads both m and n after an
// hour as minutes and keeps quoted text, so the rewrite is letter by letter. Literal text
// is quoted, so that a "/" or ":" inside a locale format is not taken for a separator.
#include "app/LocaleFormats.h"

namespace {

// The first character between the fields of a format: its separator.
std::string SeparatorOf(const QString& format, const char* fallback) {
  bool quoted = false;
  for (QChar c : format) {
    if (c == QLatin1Char('\'')) {
      quoted = !quoted;
      continue;
    }
    if (!quoted && !c.isLetter() && !c.isSpace()) return QString(c).toStdString();
  }
  return fallback;
}

void AppendQuoted(std::string& out, const QString& text) {
  if (text.isEmpty()) return;
  out += '"';
  out += text.toStdString();
  out += '"';
}

}  // namespace

std::string PictureOfQtFormat(const QString& qtFormat) {
  std::string out;
  QString literal;
  for (qsizetype i = 0; i < qtFormat.size();) {
    const QChar c = qtFormat[i];
    if (c == QLatin1Char('\'')) {
      // Quoted text; two single quotes stand for one.
      qsizetype j = i + 1;
      while (j < qtFormat.size()) {
        if (qtFormat[j] == QLatin1Char('\'')) {
          if (j + 1 < qtFormat.size() && qtFormat[j + 1] == QLatin1Char('\'')) {
            literal += QLatin1Char('\'');
            j += 2;
            continue;
          }
          break;
        }
        literal += qtFormat[j++];
      }
      if (j == i + 1 && j < qtFormat.size()) literal += QLatin1Char('\'');  // "''"
      i = j + 1;
      continue;
    }
    qsizetype run = 1;
    while (i + run < qtFormat.size() && qtFormat[i + run] == c) ++run;
    const char letter = c.toLatin1();
    std::string field;
    switch (letter) {
      case 'd':
      case 'y':
      case 's':
      case 'z':
        field.assign(size_t(run), letter);
        break;
      case 'M':
        field.assign(size_t(run), 'm');
        break;
      case 'h':
      case 'H':
        field.assign(size_t(run > 2 ? 2 : run), 'h');
        break;
      case 'm':
        field.assign(size_t(run > 2 ? 2 : run), 'n');
        break;
      case 'A':
      case 'a':
        field = "ampm";
        if (i + 1 < qtFormat.size() && qtFormat[i + 1].toLower() == QLatin1Char('p')) run = 2;
        break;
      case 't':
        // The time zone: the picture language has none, nor the blank before it.
        while (!literal.isEmpty() && literal.back().isSpace()) literal.chop(1);
        break;
      default:
        literal += qtFormat.mid(i, run);
        i += run;
        continue;
    }
    AppendQuoted(out, literal);
    literal.clear();
    out += field;
    i += run;
  }
  AppendQuoted(out, literal);
  return out;
}

TFormatSettings FormatSettingsOf(const QLocale& locale) {
  TFormatSettings s;
  const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
  const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
  s.dateSeparator = SeparatorOf(shortDate, "/");
  s.timeSeparator = SeparatorOf(shortTime, ":");
  s.shortDateFormat = PictureOfQtFormat(shortDate);
  s.longDateFormat = PictureOfQtFormat(locale.dateFormat(QLocale::LongFormat));
  s.shortTimeFormat = PictureOfQtFormat(shortTime);
  s.longTimeFormat = PictureOfQtFormat(locale.timeFormat(QLocale::LongFormat));
  s.timeAMString = locale.amText().toStdString();
  s.timePMString = locale.pmText().toStdString();
  for (int m = 1; m <= 12; ++m) {
    s.shortMonthNames[size_t(m - 1)] = locale.monthName(m, QLocale::ShortFormat).toStdString();
    s.longMonthNames[size_t(m - 1)] = locale.monthName(m, QLocale::LongFormat).toStdString();
  }
  for (int d = 1; d <= 7; ++d) {
    // Qt counts Monday as 1 and Sunday as 7; the pictures count Sunday as 1.
    const size_t ours = size_t(d % 7);
    s.shortDayNames[ours] = locale.dayName(d, QLocale::ShortFormat).toStdString();
    s.longDayNames[ours] = locale.dayName(d, QLocale::LongFormat).toStdString();
  }
  return s;
}

const TFormatSettings& UserFormatSettings() {
  static const TFormatSettings settings = FormatSettingsOf(QLocale::system());
  return settings;
}

std::string UserThousandSeparator() {
  static const std::string separator = QLocale::system().groupSeparator().toStdString();
  return separator;
}

TDateTimeParts DateTimePartsOf(const QDateTime& moment) {
  const QDateTime local = moment.toLocalTime();
  const QDate date = local.date();
  const QTime time = local.time();
  TDateTimeParts parts;
  parts.year = date.year();
  parts.month = date.month();
  parts.day = date.day();
  parts.dayOfWeek = date.dayOfWeek() % 7 + 1;
  parts.hour = time.hour();
  parts.minute = time.minute();
  parts.second = time.second();
  parts.millisecond = time.msec();
  return parts;
}

QString FormatDateTimeText(const QString& picture, const QDateTime& moment) {
  return QString::fromStdString(
      FormatDateTime(picture.toStdString(), DateTimePartsOf(moment), UserFormatSettings()));
}
