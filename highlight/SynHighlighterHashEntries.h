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
TSynHashedWord HashSQLWord(const char* text, const TSynSQLCharTables& tables);
int HashSQLKeyword(std::string_view keyword, const TSynSQLCharTables& tables);

// Kind of the word of `length` bytes at `word` with the given hash, or `identifierKind`.
int LookupSQLWord(const TSynHashEntryList& list, const char* word, int length, int hash,
                  int identifierKind);
