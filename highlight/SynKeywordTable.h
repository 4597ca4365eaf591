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
  int Lookup(const char* word, int length, int hash, int beyondKind) const {
    if (hash < 0 || hash >= static_cast<int>(m_buckets.size())) return beyondKind;
    if (m_flatStale) Flatten();
    const auto h = static_cast<size_t>(hash);
    // Most words are no keyword: a mask of the lengths present rejects them at once.
    const std::uint64_t lengthBit = std::uint64_t{1} << (length < 63 ? length : 63);
    if ((m_flatLengths[h] & lengthBit) == 0) return m_flatDefaults[h];
    return LookupInBucket(word, length, h);
  }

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
  // The lookup reads a flat copy of the buckets: one array of entries ordered by bucket, one
  // of bucket starts and one of the keywords' bytes, so a test touches no scattered strings.
  struct TFlatEntry {
    std::uint32_t text;
    std::int32_t length;
    std::int32_t kind;
  };
  void Flatten() const;
  int LookupInBucket(const char* word, int length, size_t bucket) const;
  bool Matches(const char* keyword, const char* word, int length) const;

  const TSynValueTable& m_values;
  TMatch m_match;
  std::vector<TBucket> m_buckets;
  mutable bool m_flatStale = true;
  mutable std::vector<std::uint32_t> m_flatStarts;
  mutable std::vector<std::int32_t> m_flatDefaults;
  mutable std::vector<std::uint64_t> m_flatLengths;  // bit n: a keyword of length n (63: 63+)
  mutable std::vector<TFlatEntry> m_flatEntries;
  mutable std::string m_flatText;
};
