// The whole-text expression search's replacements: groups by number and by name, the whole
// match, a dollar, case conversion, literal patterns, and the errors.
#include "platform/regex/RegexPattern.h"

#include <gtest/gtest.h>

namespace {

struct TExpandCase {
  const char* pattern;
  const char* text;
  const char* replacement;
  const char* expected;
};

// A row passes when the first match in text, expanded with replacement, gives expected. In the
// second row, group 11 is k and group 10 is j, so "${11}$10" gives "kj"; reading $10 as $1 and a
// zero would give "ka0".
const TExpandCase kExpandCases[] = {
    {"(\\w+)@(\\w+)", "mail ann@host now", "$2 at $1", "host at ann"},
    {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", "abcdefghijk", "${11}$10", "kj"},
    {"(?<user>\\w+)@", "bob@x", "[${user}]", "[bob]"},
    {"b+", "abbbc", "<$0>", "<bbb>"},
    {"x", "axb", "$$5", "$5"},
    {"(\\w+) (\\w+)", "hello world", "\\U$1\\E $2", "HELLO world"},
    {"(\\w+)", "MiXeD", "\\L$1", "mixed"},
    {"(\\w)(\\w+)", "word", "\\u$1$2", "Word"},
    {"(a)|(b)", "b", "[$1]", "[]"},  // an unset group is empty
    {"ü(.)", "xüy", "$1", "y"},
};

TEST(RegexPatternExpand, Table) {
  for (const TExpandCase& c : kExpandCases) {
    SCOPED_TRACE(c.pattern);
    TRegexPattern pattern(c.pattern, {});
    TRegexPattern::TMatchSpace space(pattern);
    size_t start = 0;
    size_t end = 0;
    // Expand below takes the start found here, so a row whose pattern doesn't match has to stop at
    // this point.
    ASSERT_TRUE(pattern.Next(space, c.text, 0, start, end));
    EXPECT_EQ(pattern.Expand(space, c.text, start, c.replacement), c.expected);
  }
}

TEST(RegexPatternExpand, LiteralPatternsTakeTheReplacementAsItIs) {
  // With these options the dot stands for itself, and "$1\\U" comes out as plain characters rather
  // than as a group and a case switch.
  TRegexPattern pattern("a.c", {false, false});
  TRegexPattern::TMatchSpace space(pattern);
  size_t start = 0;
  size_t end = 0;
  ASSERT_TRUE(pattern.Next(space, "xa.cx", 0, start, end));
  EXPECT_EQ(start, 1u);
  EXPECT_EQ(pattern.Expand(space, "xa.cx", start, "$1\\U"), "$1\\U");
}

TEST(RegexPatternExpand, Errors) {
  TRegexPattern pattern("(a)", {});
  TRegexPattern::TMatchSpace space(pattern);
  // The pattern has a single group, so $2 is an error, unlike a group that exists but took no part
  // in the match, which expands to nothing.
  EXPECT_THROW(pattern.Expand(space, "a", 0, "$2"), ERegexError);
  EXPECT_THROW(pattern.Expand(space, "ba", 0, "$1"), ERegexError);  // no match there
  try {
    TRegexPattern bad("(", {});
    FAIL();
  } catch (const ERegexError& error) {
    // Offsets count from 0: the pattern is one character long, so offset 1 is its end.
    EXPECT_STREQ(error.what(), "Invalid regular expression: missing closing parenthesis at offset 1");
  }
}

}  // namespace
