// Keyword buckets shared by the language highlighters.
#include "highlight/SynKeywordTable.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdexcept>

// Maps words to token kinds through hash buckets. Keywords are added to growable buckets, and
// Flatten copies these into compact arrays, which LookupInBucket reads. Adding a keyword or
// changing a bucket's default makes that copy stale, so it has to be rebuilt before the next
// lookup. A bucket starts empty with defaultKind, the answer for a word that matches none of its
// entries.
TSynKeywordTable::TSynKeywordTable(const TSynValueTable& values, int bucketCount, TMatch match,
                                   int defaultKind)
    : m_values(values),
      m_match(match),
      m_buckets(static_cast<size_t>(bucketCount), TBucket{{}, defaultKind}) {}

// Adds up the byte values, so the order of letters has no effect: "for" and "orf" share a bucket
// and are told apart by the comparison in Matches.
int TSynKeywordTable::Hash(std::string_view word) const {
  TSynHashSum hash = 0;
  for (char c : word) hash += static_cast<TSynHashSum>(m_values[static_cast<unsigned char>(c)]);
  return HashOfSum(hash);
}

int TSynKeywordTable::Add(std::string_view keyword, int kind) {
  return Add(keyword, kind, Hash(keyword));
}

int TSynKeywordTable::Add(std::string_view keyword, int kind, int hash) {
  // Checked before anything is stored, so a refused keyword leaves the table as it was.
  if (hash < 0 || hash >= BucketCount())
    throw std::out_of_range("keyword \"" + std::string(keyword) + "\" hashes to " +
                            std::to_string(hash) + ", beyond the table of " +
                            std::to_string(BucketCount()));
  m_buckets[static_cast<size_t>(hash)].entries.push_back({std::string(keyword), kind});
  MarkStale();
  return hash;
}

void TSynKeywordTable::AddList(std::string_view list, int kind) {
  size_t start = 0;
  // The <= lets an empty last piece through, which is then skipped. For "if, do" (size 6) the
  // pieces are "if" and " do", trimmed to "do"; start then becomes 7 and the loop ends.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string_view::npos) comma = list.size();
    std::string_view word = list.substr(start, comma - start);
    while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    if (!word.empty()) Add(word, kind);
    start = comma + 1;
  }
}

void TSynKeywordTable::SetBucketDefault(int bucket, int kind) {
  // at() throws for a bucket out of range; a negative number turns into a huge index and is
  // refused too.
  m_buckets.at(static_cast<size_t>(bucket)).defaultKind = kind;
  MarkStale();
}

void TSynKeywordTable::Flatten() const {
  static std::mutex flattening;
  const std::lock_guard<std::mutex> lock(flattening);
  // Tested under the lock, so a thread that waited while another rebuilt the copy returns without
  // repeating the work.
  if (!m_flatStale) return;
  m_flatFilters.clear();
  m_flatBuckets.clear();
  m_flatEntries.clear();
  m_flatText.clear();
  bool shortOffsets = true;
  m_flatDefault = m_buckets.empty() ? 0 : m_buckets.front().defaultKind;
  m_flatSameDefault = true;
  auto lengthKey = [](const Entry* e) {
    return std::min<size_t>(e->keyword.size(), static_cast<size_t>(kLongLength));
  };
  std::vector<const Entry*> ordered;
  for (const TBucket& bucket : m_buckets) {
    TFlatBucket flat{0, static_cast<std::uint32_t>(m_flatEntries.size()), bucket.defaultKind};
    std::uint64_t filter = 0;
    if (bucket.defaultKind != m_flatDefault) m_flatSameDefault = false;
    ordered.clear();
    for (const Entry& e : bucket.entries) ordered.push_back(&e);
    // Lengths from kLongLength up share one key, so long keywords stay in the order they were
    // added.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const Entry* a, const Entry* b) { return lengthKey(a) < lengthKey(b); });
    for (const Entry* e : ordered) {
      const int length = static_cast<int>(e->keyword.size());
      const auto offset = static_cast<std::uint32_t>(m_flatEntries.size()) - flat.firstEntry;
      // The first entry of a length records its offset in the bucket, four bits per length. With
      // "if", "do", "for" the offsets are 0, 1, 2: length 2 starts at 0, length 3 at 2, and "do"
      // only flags "if" as followed by the same length.
      if ((filter & LengthBit(length)) == 0) {
        filter |= LengthBit(length);
        if (static_cast<unsigned>(length - 1) < kShortLength) {
          if (offset > 15) shortOffsets = false;
          flat.shortStart |= (offset & 15) << ((static_cast<unsigned>(length) - 1) * 4);
        }
      } else {
        // A set bit means this bucket already stored an entry, so back() exists and belongs to it.
        m_flatEntries.back().sameLengthFollows = true;
      }
      std::uint64_t lastBytes = 0;
      for (char c : e->keyword) lastBytes = ShiftIn(lastBytes, static_cast<unsigned char>(c));
      filter |= LastByteBit(lastBytes);
      // The text offset is the size before the keyword is appended, so the append must come after.
      m_flatEntries.push_back(
          {lastBytes, static_cast<std::uint32_t>(m_flatText.size()), length, e->kind, false});
      m_flatText += e->keyword;
    }
    m_flatFilters.push_back(filter);
    m_flatBuckets.push_back(flat);
  }
  m_flatShortCandidates = m_match == TMatch::Exact && m_flatSameDefault && shortOffsets;
  // An end mark: the last bucket finds its end in the firstEntry of the one after it.
  m_flatBuckets.push_back({0, static_cast<std::uint32_t>(m_flatEntries.size()), 0});
  m_flatBucketCount = static_cast<std::uint32_t>(m_buckets.size());
  // Cleared last, so a rebuild cut short by an exception is started afresh by the next call.
  m_flatStale = false;
}

// Both texts must have `length` bytes. Outside Exact, bytes with equal values in m_values count as
// equal.
bool TSynKeywordTable::Matches(const char* keyword, const char* word, int length) const {
  if (m_match == TMatch::Exact) return std::memcmp(keyword, word, static_cast<size_t>(length)) == 0;
  for (int i = 0; i < length; ++i)
    if (m_values[static_cast<unsigned char>(keyword[i])] != m_values[static_cast<unsigned char>(word[i])])
      return false;
  return true;
}

// The first test of the same length and bytes decides; the tests of one length keep their
// order in the flat copy, so this is the bucket's first such test.
int TSynKeywordTable::LookupInBucket(const char* word, int length, size_t h) const {
  // Needs a current flat copy and h below the bucket count. An empty bucket has e equal to end and
  // gives its default.
  const TFlatEntry* e = m_flatEntries.data() + m_flatBuckets[h].firstEntry;
  const TFlatEntry* end = m_flatEntries.data() + m_flatBuckets[h + 1].firstEntry;
  const char* text = m_flatText.data();
  for (; e != end; ++e)
    if (e->length == length && Matches(text + e->text, word, length)) return e->kind;
  return m_flatBuckets[h].defaultKind;
}

int TSynKeywordTable::KeywordCount() const {
  int n = 0;
  for (const auto& b : m_buckets) n += static_cast<int>(b.entries.size());
  return n;
}

int TSynKeywordTable::NonEmptyBucketCount() const {
  int n = 0;
  for (const auto& b : m_buckets) n += b.entries.empty() ? 0 : 1;
  return n;
}

int TSynKeywordTable::LargestBucketSize() const {
  size_t n = 0;
  for (const auto& b : m_buckets) n = std::max(n, b.entries.size());
  return static_cast<int>(n);
}

// Gives -1 when no bucket holds a keyword.
int TSynKeywordTable::LargestHash() const {
  for (int i = BucketCount() - 1; i >= 0; --i)
    if (!m_buckets[static_cast<size_t>(i)].entries.empty()) return i;
  return -1;
}
