// Small pieces the language scanners share: constant byte-class tables, the skip over a
// class, the plain-function thunk their dispatch tables hold, and the builder of the
// character-value tables their keyword hashes add up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "highlight/SynKeywordTable.h"

using TByteClass = std::array<bool, 256>;

// A byte class as a constant table, so a hot loop tests one byte with one load.
template <class Pred>
constexpr TByteClass ByteClass(Pred pred) {
  TByteClass t{};
  for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = pred(c);
  return t;
}

// The first position at or after `from` whose byte is outside the class. A class that does
// not hold NUL stops at the line's end.
inline int Skip(const char* line, int from, const TByteClass& cls) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(line);
  while (cls[bytes[from]]) ++from;
  return from;
}

template <class>
struct TRuleOwner;
template <class T>
struct TRuleOwner<void (T::*)()> {
  using Type = T;
};

// A dispatch table of plain functions, each with its rule inlined, is markedly faster than
// one of member-function pointers (highlight_scan_bench): &Call<&TSynCssSyn::IdentProc>.
// A rule inherited from a base names the language: &Call<&TSynCssSyn::NullProc, TSynCssSyn>.
template <auto Rule, class T = typename TRuleOwner<decltype(Rule)>::Type>
void Call(T& self) {
  (self.*Rule)();
}

// The value of each byte as `valueOf` gives it, built at compile time where it can be.
template <class ValueOf>
constexpr TSynValueTable ValueTable(ValueOf valueOf) {
  TSynValueTable t{};
  for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = valueOf(c);
  return t;
}

// The hash value most languages give a byte: a letter its place in the alphabet in either
// case, "_" 31, everything else nothing.
constexpr std::int32_t CaselessLetterValue(int c) {
  if (c >= 'A' && c <= 'Z') return c - 64;
  if (c >= 'a' && c <= 'z') return c - 96;
  if (c == '_') return 31;
  return 0;
}
inline constexpr TSynValueTable kCaselessLetterValues = ValueTable(CaselessLetterValue);

// Every byte counts its own code: the keyword hash of the script and data languages, whose
// keyword tests are case-sensitive.
inline constexpr TSynValueTable kByteCodeValues = ValueTable([](int c) { return c; });
inline constexpr int kByteCodeBuckets = 2048;

// A word read in one pass: where it ends, and its byte-code hash and last bytes for the
// keyword lookup.
struct TWordScan {
  int end;
  int hash;
  std::uint64_t lastBytes;
};
inline TWordScan ScanWord(const char* line, int from, const TByteClass& cls) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(line);
  int hash = 0;
  std::uint64_t lastBytes = 0;
  int i = from;
  for (unsigned char c = bytes[i]; cls[c]; c = bytes[++i]) {
    hash += c;
    lastBytes = TSynKeywordTable::ShiftIn(lastBytes, c);
  }
  return {i, hash, lastBytes};
}
inline int LookupWord(const TSynKeywordTable& table, const char* line, int start,
                      const TWordScan& word, int otherwise) {
  return table.Lookup(line + start, word.end - start, word.hash, word.lastBytes, otherwise);
}

// The kind of the word line[start, end) in a table hashed by kByteCodeValues, `otherwise`
// when it is none of its words.
inline int LookupWord(const TSynKeywordTable& table, const char* line, int start, int end,
                      int otherwise) {
  int hash = 0;
  std::uint64_t lastBytes = 0;
  for (int i = start; i < end; ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    hash += c;
    lastBytes = TSynKeywordTable::ShiftIn(lastBytes, c);
  }
  return table.Lookup(line + start, end - start, hash, lastBytes, otherwise);
}
