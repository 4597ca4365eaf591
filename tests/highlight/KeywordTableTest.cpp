// Keyword buckets: placement by hash, order of tests, both matching rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "highlight/SynKeywordTable.h"

namespace {

// Letters count 1 to 26 in either case and other bytes count 0, so "if" hashes to 9 + 6 = 15 and
// shares that bucket with "fi" and "hg". The static is built once, on first use.
const TSynValueTable& LetterValues() {
  static const TSynValueTable values = [] {
    TSynValueTable v{};
    for (int c = 'a'; c <= 'z'; ++c) v[static_cast<size_t>(c)] = c - 'a' + 1;
    for (int c = 'A'; c <= 'Z'; ++c) v[static_cast<size_t>(c)] = c - 'A' + 1;
    return v;
  }();
  return values;
}

// kIdent serves as the table's default kind and kBeyond as the answer the caller passes in for a
// hash outside the table. Keeping them apart shows which path answered.
enum { kIdent = 0, kKey = 1, kOther = 2, kBeyond = 3 };

// A table shared by every instance of a language may get its first lookups from several
// scanning threads at once (the thread sanitizer build shows a race if flattening is not
// guarded); each must see the whole table.
TEST(KeywordTable, FirstLookupsFromSeveralThreadsAtOnce) {
  TSynKeywordTable table(LetterValues(), 40, TSynKeywordTable::TMatch::Exact, kIdent);
  table.Add("if", kKey);
  table.Add("fi", kOther);
  const TSynKeywordTable& shared = table;
  // Each thread writes its own element of a vector that does not grow meanwhile, so the test adds
  // no race of its own.
  std::vector<int> found(8, -1);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < found.size(); ++t)
    threads.emplace_back([&shared, &found, t] {
      const std::uint64_t last = TSynKeywordTable::ShiftIn(TSynKeywordTable::ShiftIn(0, 'f'), 'i');
      // Odd threads use the plain lookup and even ones the lookup with last bytes, so either kind
      // may be the first to prepare the table.
      found[t] = t % 2 ? shared.Lookup("fi", 2, 15, kBeyond)
                       : shared.Lookup("fi", 2, 15, last, kBeyond);
    });
  for (std::thread& t : threads) t.join();
  for (int kind : found) EXPECT_EQ(kind, kOther);
}

TEST(KeywordTable, LookupByValueAndExact) {
  struct Case {
    TSynKeywordTable::TMatch match;
    const char* word;
    int kind;
  };
  // By value, "IF" equals "if" because both cases have the same letter values, yet "fi" differs
  // since the order counts. "iff" hashes to 21, an empty bucket, and "zzzzzz" to 156, past the
  // limit of 40.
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
  // Blanks around the names are dropped. The hashes are 1 for a, 2 for b and 3 for ba, ab and c:
  // five keywords in three buckets, the largest holding three.
  table.AddList("a, b,ba,  ab ,c", kKey);
  EXPECT_EQ(table.KeywordCount(), 5);
  EXPECT_EQ(table.NonEmptyBucketCount(), 3);
  EXPECT_EQ(table.LargestBucketSize(), 3);
  EXPECT_EQ(table.LargestHash(), 3);
  // The hash 26 + 26 = 52 is past this table's limit of 30, and Add reports that by throwing
  // instead of dropping the word silently.
  EXPECT_THROW(table.Add("zz", kKey), std::out_of_range);
  // "j" hashes to 10, a bucket without keywords, and the bucket's own default then replaces
  // kIdent.
  table.SetBucketDefault(10, kOther);
  EXPECT_EQ(table.Lookup("j", 1, 10, kBeyond), kOther);
}

// The lookup that also takes the word's last bytes gives the kinds the plain lookup gives,
// on tables it serves in one step and on those it hands to the plain lookup.
TEST(KeywordTable, LookupWithLastBytes) {
  enum TSetUp { kPlain, kOtherDefault, kByValue };
  struct Case {
    const char* name;
    TSetUp setUp;
    const char* word;
    int hash;  // -1: the plain hash of the word
    int kind;
  };
  // Lookup goes by the hash it is given: "if" sent to bucket 14 finds nothing. "abcdefghij" and
  // "bacdefghij" agree in hash 55, length and last eight bytes, so a match on those three must
  // still be checked against the word's first bytes.
  const Case cases[] = {
      {"first test of its length", kPlain, "if", -1, kKey},
      {"second test of the same length", kPlain, "fi", -1, kOther},
      {"same hash and length, no test", kPlain, "hg", -1, kIdent},
      {"same hash, length and last byte, no test", kPlain, "iF", -1, kIdent},
      {"only test of its length", kPlain, "ox", -1, kKey},
      {"only test of its length, not the word", kPlain, "Ox", -1, kIdent},
      {"same hash, another length", kPlain, "iff", 21, kIdent},
      {"first of two equal keywords wins", kPlain, "do", -1, kKey},
      {"case matters", kPlain, "If", -1, kIdent},
      {"longer than eight bytes", kPlain, "abcdefghij", -1, kKey},
      {"same last eight bytes, another first", kPlain, "bacdefghij", -1, kIdent},
      {"long, same letters in another order", kPlain, "jihgfedcba", -1, kOther},
      {"the empty keyword", kPlain, "", -1, kOther},
      {"beyond the table", kPlain, "zzzzzz", -1, kBeyond},
      {"a negative hash is beyond", kPlain, "if", -5, kBeyond},
      {"a word given another bucket", kPlain, "if", 14, kIdent},
      {"a bucket with its own default", kOtherDefault, "j", -1, kOther},
      {"a keyword beside that default", kOtherDefault, "if", -1, kKey},
      {"no test, table default", kOtherDefault, "hg", -1, kIdent},
      {"by value ignores case", kByValue, "IF", -1, kKey},
      {"by value, another word", kByValue, "hg", -1, kIdent},
      {"by value, the only test of its length", kByValue, "OX", -1, kKey},
  };
  for (const Case& c : cases) {
    const auto match =
        c.setUp == kByValue ? TSynKeywordTable::TMatch::ByValue : TSynKeywordTable::TMatch::Exact;
    // The limit of 120 lets in the ten-letter words at 55 and still leaves "zzzzzz" at 156
    // outside.
    TSynKeywordTable table(LetterValues(), 120, match, kIdent);
    table.Add("if", kKey);
    table.Add("fi", kOther);
    table.Add("do", kKey);
    table.Add("do", kOther);
    table.Add("abcdefghij", kKey);
    table.Add("jihgfedcba", kOther);
    table.Add("", kOther);
    table.Add("ox", kKey);
    if (c.setUp == kOtherDefault) table.SetBucketDefault(10, kOther);
    const int length = static_cast<int>(std::strlen(c.word));
    const int hash = c.hash == -1 ? table.Hash(c.word) : c.hash;
    // The 64 bits hold eight bytes, so in a longer word the earlier ones are shifted out. The cast
    // keeps bytes above 127 from turning negative where char is signed.
    std::uint64_t lastBytes = 0;
    for (int i = 0; i < length; ++i)
      lastBytes = TSynKeywordTable::ShiftIn(lastBytes, static_cast<unsigned char>(c.word[i]));
    // Twice each, as the first lookup after the last Add also prepares the table.
    for (int pass = 0; pass < 2; ++pass) {
      EXPECT_EQ(table.Lookup(c.word, length, hash, lastBytes, kBeyond), c.kind) << c.name;
      EXPECT_EQ(table.Lookup(c.word, length, hash, kBeyond), c.kind) << c.name;
    }
  }
}

// A test added after a lookup takes part in the next one.
TEST(KeywordTable, LookupAfterAdding) {
  struct Case {
    const char* word;
    int before;
    int after;
  };
  const Case cases[] = {
      {"if", kIdent, kKey},
      {"fi", kOther, kOther},
      {"hg", kIdent, kIdent},
  };
  for (const Case& c : cases) {
    TSynKeywordTable table(LetterValues(), 40, TSynKeywordTable::TMatch::Exact, kIdent);
    const std::uint64_t lastBytes = TSynKeywordTable::ShiftIn(
        TSynKeywordTable::ShiftIn(0, static_cast<unsigned char>(c.word[0])),
        static_cast<unsigned char>(c.word[1]));
    // The same word is added twice with different kinds, and the first one keeps winning, both
    // before and after "if" joins their bucket.
    table.Add("fi", kOther);
    table.Add("fi", kKey);
    // The second pass runs on the table that the first one prepared. The Add that follows must
    // make that preparation void, or "if" would still come out as kIdent.
    for (int pass = 0; pass < 2; ++pass)
      EXPECT_EQ(table.Lookup(c.word, 2, table.Hash(c.word), lastBytes, kBeyond), c.before);
    table.Add("if", kKey);
    for (int pass = 0; pass < 2; ++pass)
      EXPECT_EQ(table.Lookup(c.word, 2, table.Hash(c.word), lastBytes, kBeyond), c.after);
  }
}

}  // namespace
