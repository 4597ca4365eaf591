// Date/time pictures: every letter of the picture language, runs, case, the minutes rule,
// the 12-hour markers, quotes, separators and the nested locale pictures.
#include <gtest/gtest.h>

#include "app/DateTimePicture.h"

namespace {

// Tuesday 5 March 2024, 09:07:08.045, and the same day at 21:30:00.000.
TDateTimeParts Morning() {
  return {2024, 3, 5, 9, 7, 8, 45, 3};
}
TDateTimeParts Evening() {
  return {2024, 3, 5, 21, 30, 0, 0, 3};
}

struct TCase {
  const char* picture;
  const char* morning;
  const char* evening;
};

TEST(DateTimePicture, LettersAndRuns) {
  const TCase cases[] = {
      {"d", "5", "5"},
      {"dd", "05", "05"},
      {"ddd", "Tue", "Tue"},
      {"dddd", "Tuesday", "Tuesday"},
      {"ddddd", "5/03/2024", "5/03/2024"},
      {"dddddd", "Tuesday, 5 March 2024", "Tuesday, 5 March 2024"},
      {"ddddddd", "Tuesday, 5 March 2024", "Tuesday, 5 March 2024"},
      {"m", "3", "3"},
      {"mm", "03", "03"},
      {"mmm", "Mar", "Mar"},
      {"mmmm", "March", "March"},
      {"mmmmm", "March", "March"},
      {"yy", "24", "24"},
      {"y", "24", "24"},
      {"yyy", "2024", "2024"},
      {"yyyy", "2024", "2024"},
      {"h", "9", "21"},
      {"hh", "09", "21"},
      {"hhh", "09", "21"},
      {"n", "7", "30"},
      {"nn", "07", "30"},
      {"s", "8", "0"},
      {"ss", "08", "00"},
      {"z", "45", "0"},
      {"zzz", "045", "000"},
      {"t", "9:07", "21:30"},
      {"tt", "9:07:08", "21:30:00"},
      {"c", "5/03/2024 9:07:08", "5/03/2024 21:30:00"},
  };
  const TFormatSettings settings;
  for (const TCase& c : cases) {
    EXPECT_EQ(FormatDateTime(c.picture, Morning(), settings), c.morning) << c.picture;
    EXPECT_EQ(FormatDateTime(c.picture, Evening(), settings), c.evening) << c.picture;
  }
}

TEST(DateTimePicture, WholePictures) {
  const TCase cases[] = {
      // The status bar's and the time stamp's pictures.
      {"d/mm/yy h:nn:ss", "5/03/24 9:07:08", "5/03/24 21:30:00"},
      {"h:nn:ss d/mm/yyyy", "9:07:08 5/03/2024", "21:30:00 5/03/2024"},
      // Letters are read without regard to case, runs too.
      {"D/MM/YY H:NN:SS", "5/03/24 9:07:08", "5/03/24 21:30:00"},
      {"Dd mM yYyY", "05 03 2024", "05 03 2024"},
      // m right after an hour letter means minutes, with other characters between.
      {"h:mm", "9:07", "21:30"},
      {"hh mm ss", "09 07 08", "21 30 00"},
      {"h:m:s", "9:7:8", "21:30:0"},
      // Not after another letter in between, nor after a date letter.
      {"h:d:mm", "9:5:03", "21:5:03"},
      {"mm/dd", "03/05", "03/05"},
      // The 12-hour markers, as written in the picture.
      {"h:nn am/pm", "9:07 am", "9:30 pm"},
      {"h:nn AM/PM", "9:07 AM", "9:30 PM"},
      {"h:nn Am/pM", "9:07 Am", "9:30 pM"},
      {"h:nn a/p", "9:07 a", "9:30 p"},
      {"h:nn A/P", "9:07 A", "9:30 P"},
      {"h:nn ampm", "9:07 AM", "9:30 PM"},
      {"hh:nn ampm", "09:07 AM", "09:30 PM"},
      // A marker before the hour counts too.
      {"ampm h", "AM 9", "PM 9"},
      // A lone a is copied, and does not turn the clock to 12 hours.
      {"h a", "9 a", "21 a"},
      // Quoted text is copied unchanged, letters and separators included.
      {"'day' d", "day 5", "day 5"},
      {"\"at\" h:nn", "at 9:07", "at 21:30"},
      {"'h:nn' h", "h:nn 9", "h:nn 21"},
      {"\"it's\" d", "it's 5", "it's 5"},
      {"'unterminated d", "unterminated d", "unterminated d"},
      // A quoted marker does not make a 12-hour clock.
      {"h 'am/pm'", "9 am/pm", "21 am/pm"},
      // Everything else is copied.
      {"[d] - {x} #q", "[5] - {x} #q", "[5] - {x} #q"},
      {"", "", ""},
  };
  const TFormatSettings settings;
  for (const TCase& c : cases) {
    EXPECT_EQ(FormatDateTime(c.picture, Morning(), settings), c.morning) << c.picture;
    EXPECT_EQ(FormatDateTime(c.picture, Evening(), settings), c.evening) << c.picture;
  }
}

TEST(DateTimePicture, MidnightAndNoonOnTwelveHourClock) {
  const TFormatSettings settings;
  const std::pair<int, const char*> cases[] = {{0, "12 AM"},  {1, "1 AM"},  {11, "11 AM"},
                                               {12, "12 PM"}, {13, "1 PM"}, {23, "11 PM"}};
  for (auto [hour, want] : cases) {
    TDateTimeParts t = Morning();
    t.hour = hour;
    EXPECT_EQ(FormatDateTime("h ampm", t, settings), want) << hour;
  }
  TDateTimeParts midnight = Morning();
  midnight.hour = midnight.minute = midnight.second = 0;
  // The short date and long time both, even at midnight.
  EXPECT_EQ(FormatDateTime("c", midnight, settings), "5/03/2024 0:00:00");
}

TEST(DateTimePicture, UserSettings) {
  TFormatSettings german;
  german.dateSeparator = ".";
  german.timeSeparator = ":";
  german.shortDateFormat = "dd/mm/yyyy";
  german.longTimeFormat = "hh:nn:ss";
  german.shortMonthNames[2] = "Mär";
  german.longDayNames[2] = "Dienstag";
  EXPECT_EQ(FormatDateTime("d/mm/yy h:nn:ss", Morning(), german), "5.03.24 9:07:08");
  EXPECT_EQ(FormatDateTime("dddd, d. mmm", Morning(), german), "Dienstag, 5. Mär");
  EXPECT_EQ(FormatDateTime("c", Morning(), german), "05.03.2024 09:07:08");

  TFormatSettings blanks;
  blanks.dateSeparator = "";
  blanks.timeSeparator = "\xC2\xA0";  // a no-break space, several bytes
  EXPECT_EQ(FormatDateTime("d/m h:nn", Morning(), blanks),
            "53 9\xC2\xA0"
            "07");
}

TEST(DateTimePicture, LocalePictureNamingItselfStops) {
  TFormatSettings loop;
  loop.shortDateFormat = "ddddd!";
  loop.longTimeFormat = "c";
  // Bounded, and what is expanded is still correct.
  const std::string text = FormatDateTime("ddddd", Morning(), loop);
  EXPECT_EQ(text, "!!!");
  EXPECT_FALSE(FormatDateTime("tt", Morning(), loop).empty());
}

TEST(DateTimePicture, BytesOutsideAsciiAreCopied) {
  const TFormatSettings settings;
  EXPECT_EQ(FormatDateTime("d\xC3\xA9m", Morning(), settings),
            "5\xC3\xA9"
            "3");
}

}  // namespace
