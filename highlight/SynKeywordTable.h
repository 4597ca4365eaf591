// Keyword buckets: N buckets indexed by a keyword hash, each an ordered list of
// (keyword, kind) tests with a default kind. Filled once from a language's keyword lists;
// a lookup looks into one bucket and never allocates.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using TSynValueTable = std::array<std::int32_t, 256>;

// A word's hash is summed in 64 bits without a sign: no line that fits in memory can make it
// wrap (an int would overflow on a long enough identifier in a minified file). A sum past
// the int range is past every table, and Lookup then gives the kind for words beyond it.
using TSynHashSum = std::uint64_t;
constexpr int HashOfSum(TSynHashSum sum) {
  return sum > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(sum);
}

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
    if ((m_flatFilters[h] & LengthBit(length)) == 0) return DefaultKind(h);
    return LookupInBucket(word, length, h);
  }

  // The same kind, for a scanner that also gathers the word's last eight bytes (all of a
  // shorter word) as it reads the word, each by `lastBytes = ShiftIn(lastBytes, byte)`.
  // Those bytes reject more words at once, and with exact matching a word of one to eight
  // bytes is then compared with one test in one step.
  static constexpr std::uint64_t ShiftIn(std::uint64_t lastBytes, unsigned char byte) {
    return lastBytes << 8 | byte;
  }
  int Lookup(const char* word, int length, int hash, std::uint64_t lastBytes,
             int beyondKind) const {
    if (m_flatStale || !m_flatShortCandidates) [[unlikely]]
      return Lookup(word, length, hash, beyondKind);  // and flattens a stale table
    const auto h = static_cast<std::uint32_t>(hash);  // a negative hash is beyond too
    if (h >= m_flatBucketCount) return beyondKind;
    // Most words are no keyword: masks of the lengths and last bytes present reject them at
    // once. Every bucket has the same default here.
    const std::uint64_t needed = LengthBit(length) | LastByteBit(lastBytes);
    if ((m_flatFilters[h] & needed) != needed) return m_flatDefault;
    if (static_cast<unsigned>(length - 1) < kShortLength) {
      // The bucket's first test of this length: the same last bytes are the same word.
      const TFlatBucket& bucket = m_flatBuckets[h];
      const TFlatEntry& e = m_flatEntries[bucket.firstEntry + ShortOffset(bucket, length)];
      if (e.lastBytes == lastBytes) return e.kind;
      if (!e.sameLengthFollows) return m_flatDefault;
    }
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
  // The lookup reads a flat copy of the buckets: a filter per bucket, an array of buckets,
  // one of all the tests ordered by bucket and, within a bucket, by length (tests of the same
  // length keep their order, which is all that decides between them), and one of the
  // keywords' bytes, so a test touches no scattered strings.
  static constexpr int kLongLength = 31;       // the last length bit of a filter: 31 and more
  static constexpr unsigned kShortLength = 8;  // the lengths that ShortOffset finds
  struct TFlatBucket {
    std::uint32_t shortStart;  // 4 bits per length 1 to 8: its first test from firstEntry
    std::uint32_t firstEntry;  // the next bucket's first test ends this bucket's tests
    std::int32_t defaultKind;
  };
  struct TFlatEntry {
    std::uint64_t lastBytes;  // the keyword's last eight bytes, as ShiftIn gathers them
    std::uint32_t text;       // where its bytes start in m_flatText
    std::int32_t length;
    std::int32_t kind;
    bool sameLengthFollows;  // a short test: the bucket's next test has the same length
  };
  static std::uint64_t LengthBit(int length) {
    return std::uint64_t{1} << (length < kLongLength ? length : kLongLength);
  }
  // The bit of a filter for a word's last byte, taken modulo 32 (an empty word has 0).
  static std::uint64_t LastByteBit(std::uint64_t lastBytes) {
    return std::uint64_t{1} << (32 + (lastBytes & 31));
  }
  int DefaultKind(size_t bucket) const {
    return m_flatSameDefault ? m_flatDefault : m_flatBuckets[bucket].defaultKind;
  }
  static unsigned ShortOffset(const TFlatBucket& bucket, int length) {
    return (bucket.shortStart >> (static_cast<unsigned>(length - 1) % kShortLength * 4)) & 15;
  }
  void Flatten() const;
  void MarkStale() {
    m_flatStale = true;
    m_flatShortCandidates = false;
  }
  int LookupInBucket(const char* word, int length, size_t bucket) const;
  bool Matches(const char* keyword, const char* word, int length) const;

  const TSynValueTable& m_values;
  TMatch m_match;
  std::vector<TBucket> m_buckets;
  // Tables shared by every instance of a language are looked up from several scanning
  // threads at once, so the first lookup's flattening is published with a fence and done
  // under a lock; afterwards the test is a plain load.
  struct TStaleFlag {
    std::atomic<bool> stale{true};
    TStaleFlag() = default;
    TStaleFlag(const TStaleFlag& other) : stale(other.stale.load(std::memory_order_acquire)) {}
    TStaleFlag& operator=(const TStaleFlag& other) {
      stale.store(other.stale.load(std::memory_order_acquire), std::memory_order_release);
      return *this;
    }
    operator bool() const { return stale.load(std::memory_order_acquire); }
    TStaleFlag& operator=(bool value) {
      stale.store(value, std::memory_order_release);
      return *this;
    }
  };
  mutable TStaleFlag m_flatStale;
  // Flattened, with exact matching, one default for all buckets, and every bucket's short
  // offsets within their four bits: what the lookup with last bytes needs.
  mutable bool m_flatShortCandidates = false;
  mutable bool m_flatSameDefault = false;  // every bucket's default is m_flatDefault
  mutable std::int32_t m_flatDefault = 0;
  mutable std::uint32_t m_flatBucketCount = 0;
  // Per bucket a filter of its keywords: bit n for length n (see kLongLength) and bit 32 + n
  // for a last byte of n modulo 32 (LastByteBit). Apart from the rest of the bucket, so the
  // test most words stop at reads a small array.
  mutable std::vector<std::uint64_t> m_flatFilters;
  mutable std::vector<TFlatBucket> m_flatBuckets;  // one more than the buckets: the end
  mutable std::vector<TFlatEntry> m_flatEntries;
  mutable std::string m_flatText;
};
