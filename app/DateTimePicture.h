// Date/time pictures: the one small language every date and time text of the program is
// written in (the status bar's file date, the Date/Time command's stamp, the explorer's
// Modified column). A picture such as "d/mm/yy h:nn:ss" is expanded for one moment with the
// user's names and separators. No Qt here, so the rules are tested as plain tables; the
// locale glue lives in LocaleFormats.
#pragma once

#include <array>
#include <string>
#include <string_view>

// One moment, already broken down into the calendar and clock fields.
struct TDateTimeParts {
  int year = 1899;
  int month = 12;  // 1 to 12
  int day = 30;    // 1 to 31
  int hour = 0;    // 0 to 23
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int dayOfWeek = 7;  // 1 Sunday ... 7 Saturday
};

// The user's names, separators and the pictures that the "ddddd", "dddddd", "t", "tt" and
// "c" letters stand for. Texts are UTF-8.
struct TFormatSettings {
  std::string dateSeparator = "/";
  std::string timeSeparator = ":";
  std::string shortDateFormat = "d/mm/yyyy";
  std::string longDateFormat = "dddd, d mmmm yyyy";
  std::string shortTimeFormat = "h:nn";
  std::string longTimeFormat = "h:nn:ss";
  std::string timeAMString = "AM";
  std::string timePMString = "PM";
  std::array<std::string, 12> shortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> longMonthNames{"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
  // Sunday first, as TDateTimeParts::dayOfWeek counts.
  std::array<std::string, 7> shortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> longDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
};

// Expands `picture` for `moment`. Never fails: letters that mean nothing are copied, an
// unterminated quote copies the rest, and the locale pictures are expanded only a few
// levels deep so that one naming itself cannot loop.
std::string FormatDateTime(std::string_view picture, const TDateTimeParts& moment,
                           const TFormatSettings& settings);
