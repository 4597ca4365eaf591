// Keyword buckets shared by the language highlighters.
#include "highlight/SynKeywordTable.h"

#include <algorithm>
#include <stdexcept>

TSynKeywordTable::TSynKeywordTable(const TSynValueTable& values, int bucketCount, TMatch match,
                                   int defaultKind)
    : m_values(values),
      m_match(match),
      m_buckets(static_cast<size_t>(bucketCount), TBucket{{}, defaultKind}) {}

int TSynKeywordTable::Hash(std::string_view word) const {
  int hash = 0;
  for (char c : word) hash += m_values[static_cast<unsigned char>(c)];
  return hash;
}

int TSynKeywordTable::Add(std::string_view keyword, int kind) {
  return Add(keyword, kind, Hash(keyword));
}

int TSynKeywordTable::Add(std::string_view keyword, int kind, int hash) {
  if (hash < 0 || hash >= BucketCount())
    throw std::out_of_range("keyword \"" + std::string(keyword) + "\" hashes to " +
                            std::to_string(hash) + ", beyond the table of " +
                            std::to_string(BucketCount()));
  m_buckets[static_cast<size_t>(hash)].entries.push_back({std::string(keyword), kind});
  m_flatStale = true;
  return hash;
}

void TSynKeywordTable::AddList(std::string_view list, int kind) {
  size_t start = 0;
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
  m_buckets.at(static_cast<size_t>(bucket)).defaultKind = kind;
  m_flatStale = true;
}

void TSynKeywordTable::Flatten() const {
  m_flatStarts.assign(1, 0);
  m_flatDefaults.clear();
  m_flatLengths.clear();
  m_flatEntries.clear();
  m_flatText.clear();
  for (const TBucket& bucket : m_buckets) {
    std::uint64_t lengths = 0;
    for (const Entry& e : bucket.entries) {
      lengths |= std::uint64_t{1} << std::min<size_t>(e.keyword.size(), 63);
      m_flatEntries.push_back({static_cast<std::uint32_t>(m_flatText.size()),
                               static_cast<std::int32_t>(e.keyword.size()), e.kind});
      m_flatText += e.keyword;
    }
    m_flatStarts.push_back(static_cast<std::uint32_t>(m_flatEntries.size()));
    m_flatDefaults.push_back(bucket.defaultKind);
    m_flatLengths.push_back(lengths);
  }
  m_flatStale = false;
}

bool TSynKeywordTable::Matches(const char* keyword, const char* word, int length) const {
  for (int i = 0; i < length; ++i) {
    const auto k = static_cast<unsigned char>(keyword[i]);
    const auto w = static_cast<unsigned char>(word[i]);
    if (m_match == TMatch::Exact ? k != w : m_values[k] != m_values[w]) return false;
  }
  return true;
}

int TSynKeywordTable::LookupInBucket(const char* word, int length, size_t h) const {
  const TFlatEntry* e = m_flatEntries.data() + m_flatStarts[h];
  const TFlatEntry* end = m_flatEntries.data() + m_flatStarts[h + 1];
  for (; e != end; ++e)
    if (e->length == length && Matches(m_flatText.data() + e->text, word, length)) return e->kind;
  return m_flatDefaults[h];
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

int TSynKeywordTable::LargestHash() const {
  for (int i = BucketCount() - 1; i >= 0; --i)
    if (!m_buckets[static_cast<size_t>(i)].entries.empty()) return i;
  return -1;
}
