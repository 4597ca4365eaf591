// The text rules of the editing and run commands: indent and unindent of selected text,
// ASCII case change, integer reading, Jump to line's look-ahead line, and the "%f" rule of
// Execute Command with the split of the line into a program and its arguments.
#include <gtest/gtest.h>

#include <climits>

#include "app/EditRules.h"
#include "app/RunRules.h"

namespace {

// Checks the text rules against tables of inputs and expected results. A TShiftCase row holds a
// name for failure messages, the input, the expected text and the expected delta, which is the
// change in length: plus one for each tab put in, minus one for each character taken out. The run
// tests check the expanded command line and its split into program and arguments separately,
// because a file name with blanks is quoted in the first and stays one bare argument in the
// second.
struct TShiftCase {
  const char* name;
  const char* text;
  const char* want;
  int delta;
};

// A final line break starts no further line: "a\r\nb\r\n" gets two tabs, not three. An empty line
// that has its own break does get one, and empty text stays empty.
TEST(EditRules, Indent) {
  const TShiftCase cases[] = {
      {"nothing", "", "", 0},
      {"one line, part of it", "bc", "\tbc", 1},
      {"three lines", "a\r\nb\r\nc", "\ta\r\n\tb\r\n\tc", 3},
      {"ends at the start of a line", "a\r\nb\r\n", "\ta\r\n\tb\r\n", 2},
      {"empty lines get a tab too", "a\r\n\r\nb", "\ta\r\n\t\r\n\tb", 3},
      {"a lone line break", "\r\n", "\t\r\n", 1},
      {"already indented", "\tx\r\n y", "\t\tx\r\n\t y", 2},
      {"bytes beyond ASCII", "\xc3\xa9\r\n\xff", "\t\xc3\xa9\r\n\t\xff", 2},
  };
  for (const TShiftCase& c : cases) {
    const TIndentResult result = IndentText(c.text);
    EXPECT_EQ(result.text, c.want) << c.name;
    EXPECT_EQ(result.delta, c.delta) << c.name;
  }
}

// Each line loses at most one leading tab or space, so " \ta" becomes "\ta" with a delta of -1.
// Vertical tabs and form feeds do not count as leading white space.
TEST(EditRules, Unindent) {
  const TShiftCase cases[] = {
      {"nothing", "", "", 0},
      {"no leading white space", "a\r\nb", "a\r\nb", 0},
      {"one of two tabs", "\t\ta", "\ta", -1},
      {"one of several spaces", "    a", "   a", -1},
      {"a tab after a space stays", " \ta", "\ta", -1},
      {"every line", "\ta\r\n b\r\n\tc", "a\r\nb\r\nc", -3},
      {"only lines that have some", "\ta\r\nb\r\n  c", "a\r\nb\r\n c", -2},
      {"a line after the last break is left alone", "\ta\r\n", "a\r\n", -1},
      {"white space that is not a tab or a space", "\va\r\n\fb", "\va\r\n\fb", 0},
      {"empty lines", "\r\n\r\n\tx", "\r\n\r\nx", -1},
  };
  for (const TShiftCase& c : cases) {
    const TIndentResult result = UnindentText(c.text);
    EXPECT_EQ(result.text, c.want) << c.name;
    EXPECT_EQ(result.delta, c.delta) << c.name;
  }
}

// This holds only in this order. Unindenting "a" first changes nothing, and indenting it then
// gives "\ta".
TEST(EditRules, IndentThenUnindentGivesTheTextBack) {
  const char* texts[] = {"a", "a\r\nb", "x\r\n\r\ny\r\n", "\tdeep\r\n  spaced\r\n"};
  for (const char* text : texts) EXPECT_EQ(UnindentText(IndentText(text).text).text, text);
}

TEST(EditRules, AsciiCase) {
  // The signs @, [, ` and { sit directly beside the ASCII letter ranges, so a range that is off by
  // one shows up here. The literals are split before "e" because a hex escape would otherwise take
  // that letter as another digit.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"abcXYZ", "abcxyz", "ABCXYZ"},
      {"0123 +-_[]`{}@", "0123 +-_[]`{}@", "0123 +-_[]`{}@"},
      // Accented letters, in UTF-8 or as single bytes, stay as they are.
      {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9", "\xc3\xa9T\xc3\xa9"},
      {"\xe9\xc9 Stra\xc3\x9f"
       "e",
       "\xe9\xc9 stra\xc3\x9f"
       "e",
       "\xe9\xc9 STRA\xc3\x9f"
       "E"},
      {"", "", ""},
  };
  for (const auto& [text, lower, upper] : cases) {
    EXPECT_EQ(AsciiLowerCase(text), lower) << text;
    EXPECT_EQ(AsciiUpperCase(text), upper) << text;
  }
}

// Blanks around the number, one sign and leading zeros are accepted; everything else must be
// decimal digits. 2147483648 is one past INT_MAX and has to give no value instead of wrapping
// round.
TEST(EditRules, ParseInteger) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"5", 5},
      {"0", 0},
      {"-3", -3},
      {"+7", 7},
      {"  42 ", 42},
      {"\t9", 9},
      {"007", 7},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"1 2", std::nullopt},
      {"1.5", std::nullopt},
      {"+-1", std::nullopt},
      {"++1", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"0x10", std::nullopt},
  };
  // The quotes make blank inputs visible in a failure message.
  for (const auto& [text, want] : cases) EXPECT_EQ(ParseInteger(text), want) << '"' << text << '"';
}

TEST(EditRules, JumpLookAheadLine) {
  // The rows fit the line plus half the window, rounded down: 5 with 20 or 21 gives 15, and -4
  // with 10 gives 1. INT_MAX plus 15 would overflow, so the result stays at INT_MAX.
  const std::tuple<int, int, int> cases[] = {
      {5, 20, 15}, {5, 21, 15}, {1, 1, 1}, {1, 0, 1}, {-4, 10, 1}, {INT_MAX, 30, INT_MAX},
  };
  for (const auto& [line, window, want] : cases)
    EXPECT_EQ(JumpLookAheadLine(line, window), want) << line << " " << window;
}

// Only the first "%f" is replaced, in lower case only, and a path with a blank gets quotes. In
// "x%%ff" the mark is the second percent sign with the first f, which leaves "x%" before the path
// and "f" after it.
TEST(RunRules, ExpandCommandText) {
  // One tail is over the limit of 255 characters and one exactly on it, so both the cut and the
  // uncut edge are covered.
  const std::string tail300(300, 'x');
  const std::string tail255(255, 'x');
  // 256 two-byte characters after the mark: 255 of them are kept.
  std::string wide;
  // Makes 512 bytes, of which 510 are expected back: the limit counts characters, not bytes, and
  // no character is split.
  for (int i = 0; i < 256; ++i) wide += "\xc3\xa9";
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"notepad %f", "/tmp/a.txt", "notepad /tmp/a.txt"},
      {"notepad %f", "/tmp/my file.txt", "notepad \"/tmp/my file.txt\""},
      {"notepad %f", "", "notepad "},
      {"diff %f %f", "/a", "diff /a %f"},
      {"notepad %F", "/a", "notepad %F"},
      {"ls", "/a", "ls"},
      {"%f", "/run me", "\"/run me\""},
      {"x%%ff", "/a", "x%/af"},
      {"cat %f" + tail300, "/a", "cat /a" + tail255},
      {"cat %f" + tail255, "/a", "cat /a" + tail255},
      {"cat %f" + wide, "/a", "cat /a" + wide.substr(0, 510)},
  };
  for (const auto& [answer, path, want] : cases)
    EXPECT_EQ(ExpandCommandText(answer, path), want) << answer << " | " << path;
}

TEST(RunRules, BuildCommand) {
  using Args = std::vector<std::string>;
  struct TCase {
    const char* answer;
    const char* path;
    std::optional<TCommandLine> want;
  };
  // Quotes typed in the answer group words, and a tripled quote stands for a literal one. The path
  // goes in whole wherever the mark stands, even inside a word, as in "--file=%f.bak". An empty
  // path leaves no argument behind, and a line that ends up without a program gives no command.
  const TCase cases[] = {
      {"notepad %f", "/tmp/a.txt", TCommandLine{"notepad", Args{"/tmp/a.txt"}}},
      {"notepad %f", "/tmp/my file.txt", TCommandLine{"notepad", Args{"/tmp/my file.txt"}}},
      {"notepad %f", "", TCommandLine{"notepad", Args{}}},
      {"diff %f %f", "/a b", TCommandLine{"diff", Args{"/a b", "%f"}}},
      {"notepad %F", "/a", TCommandLine{"notepad", Args{"%F"}}},
      {"\"my editor\" --line 3 %f", "/a", TCommandLine{"my editor", Args{"--line", "3", "/a"}}},
      {"cmd \"%f\"", "/a b", TCommandLine{"cmd", Args{"/a b"}}},
      {"cmd --file=%f.bak", "/a b", TCommandLine{"cmd", Args{"--file=/a b.bak"}}},
      {"say \"\"\"hi\"\"\"", "", TCommandLine{"say", Args{"\"hi\""}}},
      {"%f", "/run me", TCommandLine{"/run me", Args{}}},
      {"", "/a", std::nullopt},
      {"   ", "/a", std::nullopt},
      {"%f", "", std::nullopt},
      // A file name can neither end its argument nor add one, whatever it holds.
      {"perl %f", "/t/x\" -e \"system('rm -rf ~')\" \"y.pl",
       TCommandLine{"perl", Args{"/t/x\" -e \"system('rm -rf ~')\" \"y.pl"}}},
      {"cat %f", "/t/a;rm -rf ~", TCommandLine{"cat", Args{"/t/a;rm -rf ~"}}},
      {"cat %f", "/t/$(reboot)|`id`&&x", TCommandLine{"cat", Args{"/t/$(reboot)|`id`&&x"}}},
      {"cat %f", "/t/line\nbreak", TCommandLine{"cat", Args{"/t/line\nbreak"}}},
  };
  for (const TCase& c : cases) {
    const std::optional<TCommandLine> got = BuildCommand(c.answer, c.path);
    // ASSERT, not EXPECT: the lines below read both optionals, so they must agree first. A
    // mismatch ends the test at that row.
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.answer << " | " << c.path;
    if (got) {
      EXPECT_EQ(got->program, c.want->program) << c.answer << " | " << c.path;
      EXPECT_EQ(got->arguments, c.want->arguments) << c.answer << " | " << c.path;
    }
  }
}

TEST(RunRules, TheTailAfterTheMarkIsCutAsTheTextIs) {
  // The tail is 256 characters, one too many. The cut comes before the split into arguments, so
  // the last argument loses a letter.
  const std::string answer = "echo %f" + std::string(253, 'y') + " zz";
  const std::optional<TCommandLine> command = BuildCommand(answer, "/a");
  ASSERT_TRUE(command);
  // 253 y, a blank and one z: the 255 characters kept.
  EXPECT_EQ(command->arguments, (std::vector<std::string>{"/a" + std::string(253, 'y'), "z"}));
}

}  // namespace
