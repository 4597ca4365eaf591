// The filter box's pattern rules, one row per case.
#include "app/explorer/Wildcard.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

namespace {

struct TWildcardCase {
  std::string_view pattern;
  std::string_view name;
  bool matches;
};

const TWildcardCase kCases[] = {
    // "*.*" takes every name, with or without a dot.
    {"*.*", "readme", true},
    {"*.*", "index.html", true},
    {"*.*", ".bashrc", true},
    {"*.*", "archive.tar.gz", true},
    {"*", "anything at all.txt", true},
    // "*.ht*" takes .htm, .html and .htt, and nothing without ".ht".
    {"*.ht*", "index.htm", true},
    {"*.ht*", "index.html", true},
    {"*.ht*", "frame.htt", true},
    {"*.ht*", "page.ht", true},
    {"*.ht*", "notes.txt", false},
    {"*.ht*", "htm", false},
    // Two patterns joined by ";" are one pattern: ";" is an ordinary character.
    {"*.php;*.htm", "index.php", false},
    {"*.php;*.htm", "index.htm", false},
    {"*.php;*.htm", "a.php;b.htm", true},
    // ASCII letters match without regard to case, in either side; other letters do not.
    {"*.txt", "NOTES.TXT", true},
    {"*.TXT", "notes.txt", true},
    {"Read*", "readme.md", true},
    {"\xc3\x89*", "\xc3\xa9t\xc3\xa9.txt", false},  // É* against été.txt
    {"\xc3\x89*", "\xc3\x89t\xc3\xa9.txt", true},
    // The extension must end the name.
    {"*.txt", "notes.txt.bak", false},
    {"*.txt", "notes.old.txt", true},
    {"*.txt", ".txt", true},
    {"*.txt", "notestxt", false},
    // "?" is one character, a UTF-8 sequence counting as one.
    {"a?c", "abc", true},
    {"a?c", "a.c", false},
    {"a?c", "ac", false},
    {"a?c", "abbc", false},
    {"a?c",
     "a\xc3\xa9"
     "c",
     true},
    {"?", "\xe2\x82\xac", true},  // €
    {"?", "ab", false},
    {"??.txt", "ab.txt", true},
    // ... or nothing where the name has a dot or has ended.
    {"a?.txt", "a.txt", true},
    {"file??.txt", "file1.txt", true},
    {"file??.txt", "file123.txt", false},
    {"a??", "a", true},
    // A dot before "*", "?" or the end also takes nothing once the name has ended.
    {"readme.*", "readme", true},
    {"readme.*", "README.md", true},
    {"readme.*", "readmex", false},
    {"readme.?", "readme", true},
    {"readme.?", "readme.c", true},
    {"readme.?", "readme.md", false},
    {"readme.", "readme", true},
    {"a.b", "a", false},
    // "*" before a dot does not take the last dot: "*." lists names without extension.
    {"*.", "Makefile", true},
    {"*.", "notes.txt", false},
    {"*.", ".bashrc", false},
    // Backtracking over several stars.
    {"a*b*c", "aXbYc", true},
    {"a*b*c", "abcb", false},
    {"*a", "banana", true},
    {"*a", "bananas", false},
    {"*na*na*", "banana", true},
    // Brackets, blanks and other characters are literal.
    {"[ab]*", "[ab] list", true},
    {"[ab]*", "a", false},
    {"my file.txt", "my file.txt", true},
    {"my file.txt", "myfile.txt", false},
    // An empty filter lists nothing.
    {"", "a", false},
};

void PrintTo(const TWildcardCase& c, std::ostream* out) {
  *out << '"' << c.pattern << "\" on \"" << c.name << '"';
}

class WildcardTest : public ::testing::TestWithParam<TWildcardCase> {};

TEST_P(WildcardTest, Matches) {
  const TWildcardCase& c = GetParam();
  EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches)
      << "pattern \"" << c.pattern << "\" name \"" << c.name << "\"";
}

INSTANTIATE_TEST_SUITE_P(Table, WildcardTest, ::testing::ValuesIn(kCases));

}  // namespace
