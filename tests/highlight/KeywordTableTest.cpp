// Keyword buckets: placement by hash, order of tests, both matching rules.
#include <gtest/gtest.h>

#include <cstring>

#include "highlight/SynKeywordTable.h"

namespace {

const TSynValueTable& LetterValues() {
  static const TSynValueTable values = [] {
    TSynValueTable v{};
    for (int c = 'a'; c <= 'z'; ++c) v[static_cast<size_t>(c)] = c - 'a' + 1;
    for (int c = 'A'; c <= 'Z'; ++c) v[static_cast<size_t>(c)] = c - 'A' + 1;
    return v;
  }();
  return values;
}

enum { kIdent = 0, kKey = 1, kOther = 2, kBeyond = 3 };

TEST(KeywordTable, LookupByValueAndExact) {
  struct Case {
    TSynKeywordTable::TMatch match;
    const char* word;
    int kind;
  };
  const Case cases[] = {
      {TSynKeywordTable::TMatch::ByValue, "if", kKey},
      {TSynKeywordTable::TMatch::ByValue, "IF", kKey},
      {TSynKeywordTable::TMatch::ByValue, "fi", kOther},  // same hash, later test wins
      {TSynKeywordTable::TMatch::ByValue, "iff", kIdent},
      {TSynKeywordTable::TMatch::Exact, "if", kKey},
      {TSynKeywordTable::TMatch::Exact, "If", kIdent},
      {TSynKeywordTable::TMatch::Exact, "zzzzzz", kBeyond},
  };
  for (const Case& c : cases) {
    TSynKeywordTable table(LetterValues(), 40, c.match, kIdent);
    EXPECT_EQ(table.Add("if", kKey), 15);
    table.Add("fi", kOther);
    const int len = static_cast<int>(std::strlen(c.word));
    EXPECT_EQ(table.Lookup(c.word, len, table.Hash(c.word), kBeyond), c.kind) << c.word;
  }
}

TEST(KeywordTable, FiguresAndRefusals) {
  TSynKeywordTable table(LetterValues(), 30, TSynKeywordTable::TMatch::ByValue, kIdent);
  table.AddList("a, b,ba,  ab ,c", kKey);
  EXPECT_EQ(table.KeywordCount(), 5);
  EXPECT_EQ(table.NonEmptyBucketCount(), 3);
  EXPECT_EQ(table.LargestBucketSize(), 3);
  EXPECT_EQ(table.LargestHash(), 3);
  EXPECT_THROW(table.Add("zz", kKey), std::out_of_range);
  table.SetBucketDefault(10, kOther);
  EXPECT_EQ(table.Lookup("j", 1, 10, kBeyond), kOther);
}

}  // namespace
