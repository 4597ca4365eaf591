// The keyword hash list: chain order and duplicates, the list's slots, keyword splitting,
// and the SQL keyword hash with its matching rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "highlight/SynHighlighterHashEntries.h"

namespace {

// Follows Next() from the slot's first entry to null, so an empty slot, or one outside the list,
// gives an empty vector.
std::vector<std::string> ChainOf(const TSynHashEntryList& list, int slot) {
  std::vector<std::string> chain;
  for (const TSynHashEntry* e = list.EntryAt(slot); e; e = e->Next()) chain.push_back(e->Keyword());
  return chain;
}

// An empty error means that every addition has to succeed.
struct TChainCase {
  const char* name;
  std::vector<std::string> added;  // all into slot 0, in this order
  std::vector<std::string> chain;  // the chain afterwards
  std::string error;               // raised by the last addition, if any
};

TEST(HashEntryList, ChainsKeepLengthAndInsertionOrderAndRefuseDuplicates) {
  // An entry goes behind those of its own length and before longer ones: with a, ab, abc in the
  // chain, xy lands between ab and abc. Duplicates are found without regard to letter case, and
  // the message quotes the spelling already stored, so adding XyZ reports xyz. LOG10 and LOG1$
  // both stay, although a lookup takes one for the other.
  const TChainCase cases[] = {
      {"shortest first", {"abc", "a", "ab"}, {"a", "ab", "abc"}, ""},
      {"equal length behind earlier", {"abc", "a", "ab", "xy"}, {"a", "ab", "xy", "abc"}, ""},
      {"new first entry", {"long", "s"}, {"s", "long"}, ""},
      {"appended at the end", {"s", "mid", "longest"}, {"s", "mid", "longest"}, ""},
      {"duplicate at the head", {"abc", "ABC"}, {"abc"}, "Keyword \"abc\" already in list"},
      {"duplicate deep in the chain",
       {"a", "abc", "xyz", "longer", "XyZ"},
       {"a", "abc", "xyz", "longer"},
       "Keyword \"xyz\" already in list"},
      {"matching is no duplicate", {"LOG10", "LOG1$"}, {"LOG10", "LOG1$"}, ""},
      {"duplicate of the last entry",
       {"a", "Tail", "tAIL"},
       {"a", "Tail"},
       "Keyword \"Tail\" already in list"},
  };
  for (const TChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    TSynHashEntryList list;
    std::string error;
    // The loop goes on after a refusal, so the chain compared below also shows that the refused
    // entry left it unchanged.
    for (const std::string& kw : c.added) {
      try {
        list.PutEntry(0, std::make_unique<TSynHashEntry>(kw, 6));
      } catch (const ESynHashError& e) {
        error = e.what();
      }
    }
    EXPECT_EQ(ChainOf(list, 0), c.chain);
    EXPECT_EQ(error, c.error);
  }
}

TEST(HashEntryList, SlotsGrowOnDemandAndOutsideIndexesGiveNone) {
  TSynHashEntryList list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.EntryAt(0), nullptr);
  list.PutEntry(200, std::make_unique<TSynHashEntry>("select", 6));
  // Slots count from 0, so filling slot 200 makes 201 of them, and those skipped hold null.
  EXPECT_EQ(list.Count(), 201);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(list.EntryAt(i), nullptr) << i;
  // An ASSERT, because the lines below dereference the entry.
  ASSERT_NE(list.EntryAt(200), nullptr);
  EXPECT_EQ(list.EntryAt(200)->Keyword(), "select");
  EXPECT_EQ(list.EntryAt(200)->KeywordLen(), 6);
  EXPECT_EQ(list.EntryAt(200)->Kind(), 6);
  EXPECT_EQ(list.EntryAt(-1), nullptr);
  EXPECT_EQ(list.EntryAt(201), nullptr);
  // Slot 3 already exists, so the count stays at 201.
  list.PutEntry(3, std::make_unique<TSynHashEntry>("x", 1));
  EXPECT_EQ(list.Count(), 201);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.EntryAt(200), nullptr);
}

TEST(ForEachKeyword, SplitsAtEveryNonWordCharacter) {
  // Digits are not in this set, so they would split words too; "@" and "_" are, which keeps
  // @@ERROR and x_y whole.
  const TSynCharSet letters = CharRange('a', 'z') | CharRange('A', 'Z') | CharSetOf("@_");
  const struct {
    std::string text;
    std::vector<std::string> words;
  } cases[] = {
      {",,a,,b,", {"a", "b"}},
      {"", {}},
      {",,,", {}},
      {"abc", {"abc"}},
      {"one two;three", {"one", "two", "three"}},
      {"@@ERROR,x_y", {"@@ERROR", "x_y"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words;
    std::vector<int> kinds;
    // Separators in a row produce no empty words, and the kind passed in, 4, comes back with each
    // word.
    ForEachKeyword(4, c.text, letters, [&](std::string_view word, int kind) {
      words.emplace_back(word);
      kinds.push_back(kind);
    });
    EXPECT_EQ(words, c.words) << "'" << c.text << "'";
    EXPECT_EQ(kinds, std::vector<int>(c.words.size(), 4)) << "'" << c.text << "'";
  }
}

TEST(SQLKeywordHash, LetterCaseAndValueZeroCharactersDoNotChangeTheHash) {
  const TSynSQLCharTables& standard = StandardSQLTables();
  const TSynSQLCharTables& server = ServerSQLTables();
  // The expected values fit a sum doubled before each character is added, cut to its low byte.
  // With a, b and c worth 2, 3 and 4, "ba" gives 2*3+2 = 8 and "ac" 2*2+4 = 8. A character worth
  // zero still doubles the sum: LOG is 92, and two more places make 368, whose low byte is 112.
  const struct {
    const char* word;
    const TSynSQLCharTables* tables;
    int hash;
    int length;
  } cases[] = {
      {"Select", &standard, 125, 6},
      {"SELECT", &standard, 125, 6},
      {"LOG10", &standard, 112, 5},
      {"LOG1$", &standard, 112, 5},
      {"a_", &standard, 5, 2},  // "_" adds 1
      {"ba", &standard, 8, 2},
      {"ac", &standard, 8, 2},
      {"sys$x#1 rest", &standard, 228, 7},
      {"@@ERROR", &standard, 0, 0},  // "@" is no word character here
      {"@@ERROR", &server, 247, 7},
      {"@", &server, 28, 1},
      // Only the last eight characters reach the low byte; the sum wraps at 32 bits.
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ_SELECTED", &standard, 5, 61},
      {"SELECTED", &standard, 5, 8},
  };
  for (const auto& c : cases) {
    const TSynHashedWord hashed = HashSQLWord(c.word, *c.tables);
    EXPECT_EQ(hashed.hash, c.hash) << c.word;
    EXPECT_EQ(hashed.length, c.length) << c.word;
    // HashSQLKeyword gets just the part HashSQLWord measured, "sys$x#1" out of "sys$x#1 rest",
    // since both must agree for a scanned word to reach its keyword's slot.
    EXPECT_EQ(HashSQLKeyword(std::string_view(c.word, static_cast<size_t>(c.length)), *c.tables),
              c.hash)
        << c.word;
  }
}

TEST(SQLKeywordHash, LookupMatchesByStandardValues) {
  // The kind returned when nothing matches. It must differ from the kinds the cases hand out, so a
  // case with five keywords would be ambiguous.
  constexpr int kIdentifier = 5;
  const TSynSQLCharTables& standard = StandardSQLTables();
  const TSynSQLCharTables& server = ServerSQLTables();
  const struct {
    std::vector<std::string> keywords;  // each gets kind 1, 2, 3, ... in this order
    const char* word;
    const TSynSQLCharTables* tables;
    int kind;
  } cases[] = {
      {{"SELECT"}, "select", &standard, 1},
      {{"select"}, "SeLeCt", &standard, 1},
      {{"LOG10"}, "LOG1$", &standard, 1},
      {{"LOG10"}, "log1#", &standard, 1},
      {{"ac"}, "ba", &standard, kIdentifier},  // same hash and length, other letters
      {{"a", "ac", "acxx"}, "AC", &standard, 2},
      {{"ac", "ba"}, "ba", &standard, 2},
      {{"abc"}, "ab", &standard, kIdentifier},
      {{"@@ERROR"}, "@@error", &server, 1},
      {{"@@ERROR"}, "@@nothing", &server, kIdentifier},
      {{}, "select", &standard, kIdentifier},
  };
  // "ac" and "ba" share slot 8 and length 2, so finding "ba" as kind 2 takes a walk past the first
  // entry, comparing characters.
  for (const auto& c : cases) {
    TSynHashEntryList list;
    int kind = 0;
    // The keywords must be hashed with the same tables as the word looked up, or they would land
    // in other slots.
    for (const std::string& kw : c.keywords)
      list.PutEntry(HashSQLKeyword(kw, *c.tables), std::make_unique<TSynHashEntry>(kw, ++kind));
    const TSynHashedWord hashed = HashSQLWord(c.word, *c.tables);
    EXPECT_EQ(LookupSQLWord(list, c.word, hashed.length, hashed.hash, kIdentifier), c.kind)
        << c.word;
  }
}

}  // namespace
