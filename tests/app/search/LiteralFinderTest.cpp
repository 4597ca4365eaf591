// The literal finder of Find in Files: a few cases by hand, then many texts checked against
// a plain byte-by-byte search, over an alphabet of letters of both cases and the
// punctuation that differs from a letter by the case bit alone ("@" and "`", "[" and "{").
#include "app/search/LiteralFinder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

size_t Plain(std::string_view text, std::string_view needle, bool caseless, size_t from) {
  auto fold = [&](char c) {
    return caseless && c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  };
  for (size_t p = from; p + needle.size() <= text.size(); ++p) {
    size_t k = 0;
    while (k < needle.size() && fold(text[p + k]) == fold(needle[k])) ++k;
    if (k == needle.size()) return p;
  }
  return std::string_view::npos;
}

TEST(LiteralFinder, Cases) {
  constexpr size_t npos = std::string_view::npos;
  const std::string longText = std::string(40, 'x') + "Needle" + std::string(3, 'y');
  struct {
    const char* needle;
    bool caseless;
    std::string text;
    size_t from;
    size_t expected;
  } const cases[] = {
      {"Needle", false, longText, 0, 40},
      {"needle", false, longText, 0, npos},
      {"nEEDLE", true, longText, 0, 40},
      {"Needle", false, longText, 41, npos},
      {"y", false, longText, 0, 46},             // one byte, in the tail
      {"yyy", false, longText, 0, 46},           // ends with the text
      {"yyyy", false, longText, 0, npos},        // would run past it
      {"@", true, "`a@", 0, 2},                  // "@" is no letter: no case
      {"[x", true, std::string(20, ' ') + "{x[X", 0, 22},
      {"abc", false, "ab", 0, npos},
      {"abc", false, "abc", 4, npos},
      {"\xc3\xa9t\xc3\xa9", true, "\xc3\x89T\xc3\x89 \xc3\xa9T\xc3\xa9", 0, 6},  // only ASCII folds
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.needle) + " in " + c.text);
    EXPECT_EQ(TLiteralFinder(c.needle, c.caseless).Find(c.text, c.from), c.expected);
  }
}

TEST(LiteralFinder, AgreesWithAPlainSearch) {
  constexpr std::string_view kAlphabet = "abAB@`[{ \n";
  std::mt19937 random(12345);
  auto pick = [&](size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += kAlphabet[random() % kAlphabet.size()];
    return s;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::string text = pick(random() % 80);
    std::string needle = pick(1 + random() % 5);
    // Often a piece of the text itself, so that there is something to find.
    if (round % 2 == 0 && text.size() > needle.size())
      needle = text.substr(random() % (text.size() - needle.size()), needle.size());
    const bool caseless = round % 3 != 0;
    const TLiteralFinder finder(needle, caseless);
    for (size_t from = 0; from <= text.size(); from += 1 + from / 8) {
      ASSERT_EQ(finder.Find(text, from), Plain(text, needle, caseless, from))
          << "needle \"" << needle << "\" in \"" << text << "\" from " << from
          << (caseless ? ", any case" : "");
    }
  }
}

}  // namespace
