// Keyword chains and the SQL keyword hash.
#include "highlight/SynHighlighterHashEntries.h"

namespace {

// Folds only a to z, so bytes above 127 must match exactly.
bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto ca = static_cast<unsigned char>(a[i]);
    auto cb = static_cast<unsigned char>(b[i]);
    if (ca >= 'a' && ca <= 'z') ca = static_cast<unsigned char>(ca - 32);
    if (cb >= 'a' && cb <= 'z') cb = static_cast<unsigned char>(cb - 32);
    if (ca != cb) return false;
  }
  return true;
}

// Both cases of a letter get the same value, 2 to 27, so the hash ignores case. Digits, # and $
// add 0 but still count as word characters.
TSynSQLCharTables BuildStandard() {
  TSynSQLCharTables t{};
  for (int c = 0; c < 256; ++c) {
    const bool lower = c >= 'a' && c <= 'z';
    const bool upper = c >= 'A' && c <= 'Z';
    const bool digit = c >= '0' && c <= '9';
    t.word[static_cast<size_t>(c)] = lower || upper || digit || c == '_' || c == '#' || c == '$';
    if (lower)
      t.value[static_cast<size_t>(c)] = c - 'a' + 2;
    else if (upper)
      t.value[static_cast<size_t>(c)] = c - 'A' + 2;
    else if (c == '_')
      t.value[static_cast<size_t>(c)] = 1;
    else
      t.value[static_cast<size_t>(c)] = 0;
  }
  return t;
}

}  // namespace

// The length is declared before the keyword and so initialised first, while the parameter still
// holds its text.
TSynHashEntry::TSynHashEntry(std::string keyword, int kind)
    : m_keywordLen(static_cast<std::int32_t>(keyword.size())),
      m_keyword(std::move(keyword)),
      m_kind(kind) {}

TSynHashEntry::~TSynHashEntry() {
  // Unlink iteratively so that a long chain cannot exhaust the stack.
  std::unique_ptr<TSynHashEntry> next = std::move(m_next);
  while (next) next = std::move(next->m_next);
}

// The caller must give up ownership of this entry before the call, since a new first entry takes
// it over.
TSynHashEntry* TSynHashEntry::InsertInChain(std::unique_ptr<TSynHashEntry> entry) {
  if (!entry) return this;
  // Walk the entries not longer than the new one, looking for a duplicate; the new entry
  // goes after the last of them.
  TSynHashEntry* prev = nullptr;
  TSynHashEntry* cur = this;
  while (cur) {
    if (SameTextAscii(entry->m_keyword, cur->m_keyword))
      throw ESynHashError("Keyword \"" + cur->m_keyword + "\" already in list");
    // Duplicates have equal length, so none can lie beyond this point. With lengths 2, 4, 4, 6 a
    // new 4 goes after the second 4.
    if (entry->m_keywordLen < cur->m_keywordLen) break;
    prev = cur;
    cur = cur->m_next.get();
  }
  if (!prev) {
    // New first entry: the caller's slot holds `this`, which the new entry now leads.
    entry->m_next.reset(this);
    return entry.release();
  }
  // The tail moves first; linking the new entry before that would destroy it.
  entry->m_next = std::move(prev->m_next);
  prev->m_next = std::move(entry);
  return this;
}

TSynHashEntry* TSynHashEntryList::EntryAt(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return m_slots[static_cast<size_t>(index)].get();
}

void TSynHashEntryList::PutEntry(int index, std::unique_ptr<TSynHashEntry> entry) {
  if (index < 0 || !entry) return;
  if (index >= Count()) m_slots.resize(static_cast<size_t>(index) + 1);
  auto& slot = m_slots[static_cast<size_t>(index)];
  if (!slot) {
    slot = std::move(entry);
    return;
  }
  // InsertInChain may return a new first entry that owns the old one.
  TSynHashEntry* first = slot.release();
  // If the insertion throws, first still points to the old chain, which must go back into the slot
  // or it would leak.
  try {
    first = first->InsertInChain(std::move(entry));
  } catch (...) {
    slot.reset(first);
    throw;
  }
  slot.reset(first);
}

void TSynHashEntryList::Clear() {
  m_slots.clear();
}

const TSynSQLCharTables& StandardSQLTables() {
  static const TSynSQLCharTables tables = BuildStandard();
  return tables;
}

const TSynSQLCharTables& ServerSQLTables() {
  static const TSynSQLCharTables tables = [] {
    TSynSQLCharTables t = BuildStandard();
    t.word['@'] = true;
    // One above the 27 of Z, so @ shares no value with another character.
    t.value['@'] = 28;
    return t;
  }();
  return tables;
}

// Must compute the same as HashSQLWord, or stored keywords would not be found. AS gives 2 * 2 + 20
// = 24, and so does as.
int HashSQLKeyword(std::string_view keyword, const TSynSQLCharTables& tables) {
  std::uint32_t h = 0;
  for (char c : keyword) {
    const auto b = static_cast<unsigned char>(c);
    if (!tables.word[b]) break;
    h = 2 * h + static_cast<std::uint32_t>(tables.value[b]);
  }
  // Each step doubles what came before, so only the last eight characters affect these low eight
  // bits.
  return static_cast<int>(h & 0xFF);
}
