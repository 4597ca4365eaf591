// Date/time pictures. Letters are read without regard to case and in runs ("dd", "MMMM"); a
// run of m right after an hour letter (other letters not in between) means minutes, which
// is what lets "h:mm" and "h:nn" both work.
#include "app/DateTimePicture.h"

#include <cstdio>

namespace {

// Deep enough for "c" inside a picture inside a picture; a locale picture that names
// itself stops here instead of recursing for ever.
constexpr int kMaxDepth = 3;

// Only ASCII letters change, so the bytes of a UTF-8 character are never taken for picture
// letters.
char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
bool IsLetter(char c) {
  return Upper(c) >= 'A' && Upper(c) <= 'Z';
}

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view word) {
  // `at` must not lie past the end of the text, or this unsigned subtraction would wrap round and
  // let the loop read outside it.
  if (text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (Upper(text[at + i]) != Upper(word[i])) return false;
  return true;
}

// True when the picture holds a 12-hour marker outside quoted text.
bool HasHalfDayMarker(std::string_view picture) {
  char quote = 0;
  for (size_t i = 0; i < picture.size(); ++i) {
    const char c = picture[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (StartsWithNoCase(picture, i, "am/pm") || StartsWithNoCase(picture, i, "a/p") ||
               StartsWithNoCase(picture, i, "ampm")) {
      return true;
    }
  }
  return false;
}

// `digits` is a least width, filled with zeros: 7 in two digits gives "07", while a longer number
// is written in full.
void AppendNumber(std::string& out, int value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", digits, value);
  out += buffer;
}

template <size_t N>
const std::string& Name(const std::array<std::string, N>& names, int oneBased) {
  // Static, so that the reference returned for a number out of range stays valid; such a month or
  // day adds no text.
  static const std::string none;
  return oneBased >= 1 && oneBased <= static_cast<int>(N) ? names[size_t(oneBased - 1)] : none;
}

class TPictureWriter {
 public:
  TPictureWriter(const TDateTimeParts& moment, const TFormatSettings& settings)
      : m_moment(moment), m_settings(settings) {}

  void Append(std::string_view picture, int depth);
  std::string Result() { return std::move(m_out); }

 private:
  void AppendNested(std::string_view picture, int depth) {
    // The caller's picture is at depth 0 and nested ones run at depths 1 to 3; a picture letter
    // met at depth 3 that asks for another picture adds nothing.
    if (depth < kMaxDepth) Append(picture, depth + 1);
  }
  // Returns the picture characters consumed by the marker, or 0 when none starts at `at`.
  size_t AppendHalfDayMarker(std::string_view picture, size_t at);
  void AppendLetter(char token, size_t count, bool twelveHour, int depth);

  // Held by reference: the moment and the settings must outlive the writer.
  const TDateTimeParts& m_moment;
  const TFormatSettings& m_settings;
  std::string m_out;
};

size_t TPictureWriter::AppendHalfDayMarker(std::string_view picture, size_t at) {
  // Noon counts as PM and midnight as AM.
  const bool pm = m_moment.hour >= 12;
  if (StartsWithNoCase(picture, at, "am/pm")) {
    m_out += picture.substr(at + (pm ? 3 : 0), 2);  // as written: "AM/PM" gives "PM"
    return 5;
  }
  if (StartsWithNoCase(picture, at, "a/p")) {
    m_out += picture[at + (pm ? 2 : 0)];
    return 3;
  }
  if (StartsWithNoCase(picture, at, "ampm")) {
    // Only this marker takes the user's own texts; the two forms with a slash copy their letters
    // from the picture.
    m_out += pm ? m_settings.timePMString : m_settings.timeAMString;
    return 4;
  }
  return 0;
}

void TPictureWriter::AppendLetter(char token, size_t count, bool twelveHour, int depth) {
  const TDateTimeParts& t = m_moment;
  switch (token) {
    case 'Y':
      // One or two letters give the last two digits, so 2005 becomes "05"; three or more give at
      // least four.
      if (count <= 2)
        AppendNumber(m_out, t.year % 100, 2);
      else
        AppendNumber(m_out, t.year, 4);
      break;
    case 'M':
      if (count <= 2)
        AppendNumber(m_out, t.month, static_cast<int>(count));
      else if (count == 3)
        m_out += Name(m_settings.shortMonthNames, t.month);
      else
        m_out += Name(m_settings.longMonthNames, t.month);
      break;
    case 'D':
      if (count <= 2)
        AppendNumber(m_out, t.day, static_cast<int>(count));
      else if (count == 3)
        m_out += Name(m_settings.shortDayNames, t.dayOfWeek);
      else if (count == 4)
        m_out += Name(m_settings.longDayNames, t.dayOfWeek);
      else if (count == 5)
        AppendNested(m_settings.shortDateFormat, depth);
      else
        AppendNested(m_settings.longDateFormat, depth);
      break;
    case 'H': {
      int hour = t.hour;
      if (twelveHour) {
        // On the 12-hour clock 0 becomes 12, 12 stays, and 13 becomes 1.
        if (hour == 0)
          hour = 12;
        else if (hour > 12)
          hour -= 12;
      }
      AppendNumber(m_out, hour, count >= 2 ? 2 : 1);
      break;
    }
    case 'N':
      AppendNumber(m_out, t.minute, count >= 2 ? 2 : 1);
      break;
    case 'S':
      AppendNumber(m_out, t.second, count >= 2 ? 2 : 1);
      break;
    case 'Z':
      // A single letter writes 7 ms as "7", a longer run as "007".
      AppendNumber(m_out, t.millisecond, count >= 2 ? 3 : 1);
      break;
    case 'T':
      AppendNested(count == 1 ? m_settings.shortTimeFormat : m_settings.longTimeFormat, depth);
      break;
    case 'C':
      AppendNested(m_settings.shortDateFormat, depth);
      m_out += ' ';
      AppendNested(m_settings.longTimeFormat, depth);
      break;
  }
}

void TPictureWriter::Append(std::string_view picture, int depth) {
  // Found out before the walk, since the marker usually comes after the hour it affects, as in
  // "h:nn am/pm". Each nested picture is searched for itself, so a marker in one does not change
  // the hours of another.
  const bool twelveHour = HasHalfDayMarker(picture);
  char lastToken = 0;
  size_t i = 0;
  while (i < picture.size()) {
    const char c = picture[i];
    if (c == '\'' || c == '"') {
      // Without a closing quote the rest of the picture is copied. A doubled quote is just an
      // empty quoted text and writes nothing.
      const size_t close = picture.find(c, i + 1);
      const size_t end = close == std::string_view::npos ? picture.size() : close;
      m_out += picture.substr(i + 1, end - i - 1);
      i = end == picture.size() ? end : end + 1;
      continue;
    }
    // Separators leave lastToken alone, which is why the m in "h:mm" still sees the hour before
    // it.
    if (c == '/') {
      m_out += m_settings.dateSeparator;
      ++i;
      continue;
    }
    if (c == ':') {
      m_out += m_settings.timeSeparator;
      ++i;
      continue;
    }
    if (!IsLetter(c)) {
      m_out += c;
      ++i;
      continue;
    }
    char token = Upper(c);
    // In "h:mm d/mm" the first run follows H and becomes minutes; the second follows D and stays
    // the month.
    if (token == 'M' && lastToken == 'H') token = 'N';
    // Recorded for every letter, with minutes as N, so a second run of m after the same hour is a
    // month again.
    lastToken = token;
    if (token == 'A') {
      const size_t used = AppendHalfDayMarker(picture, i);
      // An A that starts no marker is copied alone rather than as a run, so that a marker may
      // begin at the very next letter.
      if (used == 0) m_out += c;
      i += used == 0 ? 1 : used;
      continue;
    }
    // The run is counted by the letter in the picture, not by `token`, which may have been turned
    // from M into N.
    size_t count = 1;
    while (i + count < picture.size() && Upper(picture[i + count]) == Upper(c)) ++count;
    // Letters without a meaning are copied as a whole run, in the case they were written in.
    if (std::string_view("YMDHNSZTC").find(token) == std::string_view::npos)
      m_out += picture.substr(i, count);
    else
      AppendLetter(token, count, twelveHour, depth);
    i += count;
  }
}

}  // namespace

std::string FormatDateTime(std::string_view picture, const TDateTimeParts& moment,
                           const TFormatSettings& settings) {
  TPictureWriter writer(moment, settings);
  writer.Append(picture, 0);
  return writer.Result();
}
