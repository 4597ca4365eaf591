// The shell's small rules: number grouping, the command line, path shortening, the
// double-spaced test and its conversion, and when two paths are one document.
#include <gtest/gtest.h>

#include <vector>

#include <set>

#include "app/CommandLine.h"
#include "app/DocumentRules.h"
#include "app/NumberGrouping.h"
#include "app/PathShortening.h"

namespace {

TEST(NumberGrouping, GroupsOfThree) {
  const std::tuple<std::uint64_t, const char*, const char*> cases[] = {
      {0, ",", "0"},
      {7, ",", "7"},
      {999, ",", "999"},
      {1000, ",", "1,000"},
      {12345, ",", "12,345"},
      {123456, ".", "123.456"},
      {1234567, ".", "1.234.567"},
      {10485760, "\xC2\xA0",
       "10\xC2\xA0"
       "485\xC2\xA0"
       "760"},
      {1234, "", "1234"},
      {18446744073709551615ull, ",", "18,446,744,073,709,551,615"},
  };
  for (auto [value, separator, want] : cases) EXPECT_EQ(GroupDigits(value, separator), want);
}

TEST(CommandLine, ArgumentsJoinUntilTheyNameAFile) {
  const std::set<std::string> files = {"/d/a.txt", "/d/my file.txt", "/d/two  blanks.txt",
                                       "b.txt",    "/d/x y z.txt",   "-n"};
  const auto isFile = [&files](const std::string& p) { return files.count(p) > 0; };
  using Args = std::vector<std::string>;
  const std::pair<Args, Args> cases[] = {
      {{}, {}},
      {{"/d/a.txt"}, {"/d/a.txt"}},
      // A path with a blank given unquoted as two arguments.
      {{"/d/my", "file.txt"}, {"/d/my file.txt"}},
      {{"/d/x", "y", "z.txt"}, {"/d/x y z.txt"}},
      // Runs of blanks become single blanks, so such a name cannot be put back together.
      {{"/d/two", "blanks.txt"}, {}},
      {{"/d/two  blanks.txt"}, {"/d/two  blanks.txt"}},
      // Leading and trailing blanks do not matter.
      {{"  /d/a.txt  "}, {"/d/a.txt"}},
      {{"", "/d/a.txt"}, {"/d/a.txt"}},
      // Names that never make a file are ignored; a file after them still opens.
      {{"/d/missing"}, {}},
      {{"/d/missing", "/d/a.txt"}, {"/d/a.txt"}},
      {{"/d/missing", "b.txt", "/d/a.txt"}, {"b.txt", "/d/a.txt"}},
      // A file named twice is named twice: opening the second time only activates it.
      {{"b.txt", "b.txt"}, {"b.txt", "b.txt"}},
      // The accumulator restarts after every file.
      {{"/d/a.txt", "/d/my", "file.txt", "b.txt"}, {"/d/a.txt", "/d/my file.txt", "b.txt"}},
      // Anything that names a file is a file, option-like or not.
      {{"-n"}, {"-n"}},
  };
  for (const auto& [arguments, want] : cases) {
    std::string shown;
    for (const std::string& a : arguments) shown += "[" + a + "]";
    EXPECT_EQ(CommandLineFiles(arguments, isFile), want) << shown;
  }
}

// A mistyped option must be answered before Qt opens the display; Qt's own options, their
// values and file names that look like options must get through.
TEST(CommandLine, UnknownOptionIsTheFirstThatNeitherWeNorQtKnow) {
  const std::set<std::string> files = {"-n", "page.php"};
  const auto isFile = [&](const std::string& path) { return files.count(path) > 0; };
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, ""},
      {{"page.php"}, ""},
      {{"--bogus"}, "--bogus"},
      {{"-x", "page.php"}, "-x"},
      {{"page.php", "--bogus", "-y"}, "--bogus"},
      // Ours.
      {{"--version"}, ""},
      {{"-h"}, ""},
      {{"--help"}, ""},
      {{"--new-window", "page.php"}, ""},
      {{"-new-window"}, "-new-window"},
      {{"-help"}, "-help"},
      {{"-version"}, "-version"},
      // Qt's, with one dash or two; a value after a blank or an "=".
      {{"-reverse", "page.php"}, ""},
      {{"--reverse"}, ""},
      {{"-style", "Fusion"}, ""},
      {{"--style=Fusion"}, ""},
      {{"-platform", "xcb", "-display", ":1"}, ""},
      {{"-platformtheme", "-weird-theme"}, ""},
      {{"-reverse=1"}, "-reverse=1"},
      {{"-styles"}, "-styles"},
      // After "--" everything is a file name; a dash alone is a name too.
      {{"--", "--bogus"}, ""},
      {{"-"}, ""},
      // A file named like an option still opens.
      {{"-n"}, ""},
  };
  for (const auto& [arguments, want] : cases) {
    std::string shown;
    for (const std::string& a : arguments) shown += "[" + a + "]";
    EXPECT_EQ(UnknownOption(arguments, isFile), want) << shown;
  }
}

TEST(PathShortening, LeadingFoldersGiveWayFirst) {
  const auto chars = [](const std::string& s) { return int(s.size()); };
  const std::tuple<const char*, int, bool, const char*> cases[] = {
      {"/home/ann/site/index.html", 100, false, "/home/ann/site/index.html"},
      {"/home/ann/site/index.html", 25, false, "/home/ann/site/index.html"},
      {"/home/ann/site/index.html", 24, false, "/.../ann/site/index.html"},
      {"/home/ann/site/index.html", 20, false, "/.../site/index.html"},
      {"/home/ann/site/index.html", 15, false, "/.../index.html"},
      {"/home/ann/site/index.html", 14, false, ".../index.html"},
      {"/home/ann/site/index.html", 13, false, "index.html"},
      // A name too long by itself keeps its start.
      {"/home/ann/site/index.html", 8, false, "index..."},
      {"/home/ann/site/index.html", 3, false, "..."},
      {"/home/ann/site/index.html", 1, false, "..."},
      {"/index.html", 5, false, "in..."},
      // Never half a character: "\xC3\xA9" is one.
      {"/\xC3\xA9\xC3\xA9\xC3\xA9.txt", 8, false, "\xC3\xA9\xC3\xA9..."},
      {"/\xC3\xA9\xC3\xA9\xC3\xA9.txt", 6, false, "\xC3\xA9..."},
      {"relative/dir/f.txt", 14, false, ".../dir/f.txt"},
      {"relative/dir/f.txt", 8, false, "f.txt"},
      // The drive stays as long as possible.
      {"C:\\Website\\Site\\page.htm", 24, true, "C:\\Website\\Site\\page.htm"},
      {"C:\\Website\\Site\\page.htm", 23, true, "C:\\...\\Site\\page.htm"},
      {"C:\\Website\\Site\\page.htm", 19, true, "C:\\...\\page.htm"},
      {"C:\\Website\\Site\\page.htm", 14, true, "...\\page.htm"},
      {"C:\\Website\\Site\\page.htm", 11, true, "page.htm"},
      {"C:\\page.htm", 8, true, "page.htm"},
      {"\\\\server\\share\\a\\b.txt", 22, true, "\\\\server\\share\\a\\b.txt"},
      {"\\\\server\\share\\a\\b.txt", 21, true, "...\\b.txt"},
      {"\\\\server\\share\\a\\b.txt", 8, true, "b.txt"},
      // Without Windows paths a backslash is part of a name.
      {"/a\\b/c\\d.txt", 8, false, "c\\d.txt"},
  };
  for (auto [path, width, windows, want] : cases)
    EXPECT_EQ(ShortenPath(path, width, chars, windows), want) << path << " in " << width;
}

TEST(DocumentRules, DoubleSpacedCounts) {
  const std::tuple<int, int, bool> cases[] = {
      {4, 2, true},  {5, 2, true},  {1, 0, false}, {1, 1, false}, {0, 0, false},
      {4, 3, false}, {4, 1, false}, {2, 1, true},  {3, 1, true},  {2, 0, false},
  };
  for (auto [lines, empty, want] : cases)
    EXPECT_EQ(IsDoubleSpaced(lines, empty), want) << lines << " lines, " << empty << " empty";
}

// Empty lines are counted however the text is cut into blocks: a run of LFs across a
// block's end, an empty first line of a block, LFs on both sides of a sixteen-byte step.
TEST(DocumentRules, EmptyLinesAreCountedAcrossBlocks) {
  const std::pair<std::vector<std::string_view>, int> cases[] = {
      {{"\n"}, 1},
      {{"a\n"}, 0},
      {{"a\n", "\n", "b\n"}, 1},
      {{"a\n\n", "\n\nb\n"}, 3},
      {{"\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"}, 18},
      {{"0123456789abcde\n\nx\n", "0123456789abcdef0123456789abcd\n\n"}, 2},
      {{"0123456789abcdef\n", "\n"}, 1},
      {{"a\n\nb\n\nc\n\nd\n\ne\n\nf\n\ng\n\nh\n\n"}, 8},
  };
  for (const auto& [blocks, want] : cases)
    EXPECT_EQ(EmptyLineCount(blocks), want) << ::testing::PrintToString(blocks);
  // Enough blocks to be counted on several threads.
  std::vector<std::string> owned(1000);
  for (size_t b = 0; b < owned.size(); ++b)
    owned[b] = b % 2 ? "\n" + std::string(b % 40, 'x') + "\n\n" : std::string("y\n");
  const std::vector<std::string_view> many(owned.begin(), owned.end());
  EXPECT_EQ(EmptyLineCount(many), 2 * 500);
}

TEST(DocumentRules, LineFeedCarriageReturnRemoval) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      // Empty lines vanish, runs of them entirely.
      {"a\r\n\r\nb\r\n\r\n", "a\r\nb\r\n"},
      {"a\r\n\r\n\r\nb\r\n", "a\r\nb\r\n"},
      // An empty first line stays.
      {"\r\na\r\n\r\nb\r\n", "\r\na\r\nb\r\n"},
      // A removal that brings a new pair together is followed up.
      {"\n\n\r\r", ""},
      {"x\n\n\r\ry", "xy"},
      {"\r\n", "\r\n"},
      {"\n\r", ""},
  };
  for (auto [text, want] : cases) EXPECT_EQ(RemoveLineFeedCarriageReturns(text), want);
}

TEST(DocumentRules, SamePath) {
  const std::tuple<const char*, const char*, bool, bool> cases[] = {
      {"/a/Read.me", "/a/Read.me", false, true},
      {"/a/Read.me", "/a/READ.ME", false, false},
      {"/a/Read.me", "/a/READ.ME", true, true},
      {"C:\\Web\\x.htm", "c:\\web\\X.HTM", true, true},
      // Only the ASCII letters fold.
      {"/\xC3\xA4.txt", "/\xC3\x84.txt", true, false},
      {"/a@", "/A`", true, false},
      {"/a", "/a ", true, false},
      {"", "", true, true},
  };
  for (auto [a, b, fold, want] : cases) EXPECT_EQ(SameDocumentPath(a, b, fold), want) << a << b;
}

}  // namespace
