// The user's own formats, read from the system locale once: the names and separators the
// date/time pictures use, the thousands separator, and the two status-bar texts built from
// them.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <string>

#include "app/DateTimePicture.h"

// The picture settings of a locale: names, separators, and its date and time formats
// rewritten in the picture language.
TFormatSettings FormatSettingsOf(const QLocale& locale);
// Those of the system locale, read on first use.
const TFormatSettings& UserFormatSettings();
std::string UserThousandSeparator();

TDateTimeParts DateTimePartsOf(const QDateTime& moment);
// `picture` expanded for `moment` (local time) with the user's settings.
QString FormatDateTimeText(const QString& picture, const QDateTime& moment);

// Rewrites a Qt date or time format ("dd.MM.yyyy", "h:mm AP") in the picture language.
std::string PictureOfQtFormat(const QString& qtFormat);
