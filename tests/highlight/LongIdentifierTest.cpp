// A word whose keyword hash passes the int range (one long identifier, as minified files
// have) is scanned like any other word of its letters: one token, the kind of a short word,
// and no overflow on the way (the sanitizer build catches a signed sum that wraps).
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "highlight/languages/SynHighlighterCpp.h"
#include "highlight/languages/SynHighlighterCss.h"
#include "highlight/languages/SynHighlighterJScript.h"
#include "highlight/languages/SynHighlighterJava.h"
#include "highlight/languages/SynHighlighterPHP.h"
#include "highlight/languages/SynHighlighterPerl.h"
#include "highlight/languages/SynHighlighterVBScript.h"

namespace {

struct TLongWordCase {
  const char* language;
  std::unique_ptr<TSynCustomHighlighter> (*create)();
  // The value the language's hash gives the letter the word is made of.
  std::int64_t (*letterValue)(unsigned char letter);
};

template <class T>
std::unique_ptr<TSynCustomHighlighter> Make() {
  return std::make_unique<T>();
}

template <class T>
std::int64_t TableValue(unsigned char letter) {
  return T::CharValues()[letter];
}

std::int64_t ByteCode(unsigned char letter) {
  return letter;
}

struct TFirstToken {
  int kind;
  int length;
};

TFirstToken FirstToken(TSynCustomHighlighter& h, const std::string& line) {
  h.ResetLineState();
  h.BeginLine(line.c_str(), 0);
  return {h.CurrentTokenKind(), h.CurrentTokenLength()};
}

TEST(LongIdentifier, AHashPastTheIntRangeIsAnOrdinaryWord) {
  const TLongWordCase cases[] = {
      {"PHP", &Make<TSynPHPSyn>, &TableValue<TSynPHPSyn>},
      {"Java", &Make<TSynJavaSyn>, &TableValue<TSynJavaSyn>},
      {"JavaScript", &Make<TSynJScriptSyn>, &TableValue<TSynJScriptSyn>},
      {"CSS", &Make<TSynCssSyn>, &TableValue<TSynCssSyn>},
      {"VBScript", &Make<TSynVBScriptSyn>, &TableValue<TSynVBScriptSyn>},
      {"C++", &Make<TSynCppSyn>, &TableValue<TSynCppSyn>},
      {"Perl", &Make<TSynPerlSyn>, &ByteCode},
  };
  for (const TLongWordCase& c : cases) {
    SCOPED_TRACE(c.language);
    // The letter worth most, so that the word is as short as it can be.
    unsigned char letter = 'a';
    for (unsigned char l = 'a'; l <= 'z'; ++l)
      if (c.letterValue(l) > c.letterValue(letter)) letter = l;
    ASSERT_GT(c.letterValue(letter), 0);
    const auto length = static_cast<size_t>(INT_MAX / c.letterValue(letter) + 2);
    const std::string word(length, static_cast<char>(letter));
    auto h = c.create();
    const TFirstToken shortWord = FirstToken(*h, std::string(3, static_cast<char>(letter)));
    const TFirstToken longWord = FirstToken(*h, word);
    EXPECT_EQ(longWord.length, static_cast<int>(length));
    EXPECT_EQ(longWord.kind, shortWord.kind);
  }
}

}  // namespace
