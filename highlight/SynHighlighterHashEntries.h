// The keyword hash list of the SQL highlighter: keywords filled at run time from
// comma-separated lists, kept in chains by hash, shortest keyword first.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "highlight/SynHighlighter.h"

class ESynHashError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TSynHashEntry {
 public:
  TSynHashEntry(std::string keyword, int kind);
  virtual ~TSynHashEntry();
  TSynHashEntry(const TSynHashEntry&) = delete;
  TSynHashEntry& operator=(const TSynHashEntry&) = delete;

  // Inserts `entry` into the chain starting here and returns the chain's first entry. On a
  // duplicate (letter case ignored) the entry is destroyed and ESynHashError is raised.
  virtual TSynHashEntry* InsertInChain(std::unique_ptr<TSynHashEntry> entry);

  TSynHashEntry* Next() const { return m_next.get(); }
  int KeywordLen() const { return m_keywordLen; }
  const std::string& Keyword() const { return m_keyword; }
  int Kind() const { return m_kind; }

 private:
  friend class TSynHashEntryList;
  std::unique_ptr<TSynHashEntry> m_next;
  std::int32_t m_keywordLen;
  std::string m_keyword;
  std::int32_t m_kind;
};

class TSynHashEntryList {
 public:
  TSynHashEntryList() = default;
  ~TSynHashEntryList() { Clear(); }
  TSynHashEntryList(const TSynHashEntryList&) = delete;
  TSynHashEntryList& operator=(const TSynHashEntryList&) = delete;

  TSynHashEntry* EntryAt(int index) const;
  void PutEntry(int index, std::unique_ptr<TSynHashEntry> entry);
  void Clear();
  int Count() const { return static_cast<int>(m_slots.size()); }

 private:
  std::vector<std::unique_ptr<TSynHashEntry>> m_slots;
};

// Calls callback(keyword, kind) for every run of word characters in `text`, in order.
template <class Callback>
void ForEachKeyword(int kind, std::string_view text, const TSynCharSet& wordChars,
                    Callback&& callback) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    while (i < n && !wordChars.test(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= n) return;
    const size_t start = i;
    while (i < n && wordChars.test(static_cast<unsigned char>(text[i]))) ++i;
    callback(text.substr(start, i - start), kind);
  }
}

// The character tables behind the SQL keyword hash: which bytes make words and what each
// adds to the hash. The server tables add "@" for the Microsoft dialects.
struct TSynSQLCharTables {
  std::array<bool, 256> word;
  std::array<std::int32_t, 256> value;
};

const TSynSQLCharTables& StandardSQLTables();
const TSynSQLCharTables& ServerSQLTables();

// Hash and length of the word at `text` under the given tables (length 0 when the first
// byte is not a word character). `text` is NUL-terminated.
struct TSynHashedWord {
  int hash;
  int length;
};
// Inline: the SQL highlighter calls it for every word it scans.
inline TSynHashedWord HashSQLWord(const char* text, const TSynSQLCharTables& tables) {
  std::uint32_t h = 0;
  int len = 0;
  while (tables.word[static_cast<unsigned char>(text[len])]) {
    h = 2 * h + static_cast<std::uint32_t>(tables.value[static_cast<unsigned char>(text[len])]);
    ++len;
  }
  return {static_cast<int>(h & 0xFF), len};
}
int HashSQLKeyword(std::string_view keyword, const TSynSQLCharTables& tables);

// Kind of the word of `length` bytes at `word` with the given hash, or `identifierKind`.
// Inline for the same reason as HashSQLWord.
inline int LookupSQLWord(const TSynHashEntryList& list, const char* word, int length, int hash,
                         int identifierKind) {
  const auto& values = StandardSQLTables().value;
  for (const TSynHashEntry* e = list.EntryAt(hash); e; e = e->Next()) {
    if (e->KeywordLen() > length) break;
    if (e->KeywordLen() != length) continue;
    bool same = true;
    for (int i = 0; i < length && same; ++i)
      same = values[static_cast<unsigned char>(e->Keyword()[static_cast<size_t>(i)])] ==
             values[static_cast<unsigned char>(word[i])];
    if (same) return e->Kind();
  }
  return identifierKind;
}
