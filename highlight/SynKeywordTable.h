// Keyword buckets: N buckets indexed by a keyword hash, each an ordered list of
// (keyword, kind) tests with a default kind. Filled once from a language's keyword lists;
// a lookup walks one bucket and never allocates.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using TSynValueTable = std::array<std::int32_t, 256>;

class TSynKeywordTable {
 public:
  enum class TMatch {
    ByValue,  // two characters match when the value table gives them equal values
    Exact,    // two characters match only when they are the same byte
  };

  struct Entry {
    std::string keyword;
    int kind;
  };

  // `values` must outlive the table (languages keep theirs as a class-wide static).
  TSynKeywordTable(const TSynValueTable& values, int bucketCount, TMatch match, int defaultKind);

  // Hash of a keyword by the plain rule: the sum of its characters' values.
  int Hash(std::string_view word) const;
  // Adds a test to the bucket of the given hash (by default the plain hash of the keyword);
  // returns the bucket. Throws std::out_of_range when the hash does not fit the table, so a
  // table size too small for its keywords is caught at construction.
  int Add(std::string_view keyword, int kind);
  int Add(std::string_view keyword, int kind, int hash);
  // Adds every keyword of a comma-separated list.
  void AddList(std::string_view commaSeparated, int kind);
  void SetBucketDefault(int bucket, int kind);

  // Kind of a scanned word with its hash; `beyondKind` for a hash outside the table.
  int Lookup(const char* word, int length, int hash, int beyondKind) const;

  int BucketCount() const { return static_cast<int>(m_buckets.size()); }
  const std::vector<Entry>& Bucket(int hash) const {
    return m_buckets.at(static_cast<size_t>(hash)).entries;
  }
  int KeywordCount() const;
  int NonEmptyBucketCount() const;
  int LargestBucketSize() const;
  int LargestHash() const;  // -1 when empty

 private:
  struct TBucket {
    std::vector<Entry> entries;
    int defaultKind;
  };
  bool Matches(const std::string& keyword, const char* word, int length) const;

  const TSynValueTable& m_values;
  TMatch m_match;
  std::vector<TBucket> m_buckets;
};
