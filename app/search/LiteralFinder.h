// Finds a run of bytes in a text, ASCII letters of either case when asked: the first step of
// every Find in Files search, so it has to keep up with reading files from the cache.
// Sixteen positions are tried at once for two of the needle's bytes, the two least likely in
// source text, and only where both agree is the rest compared.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class TLiteralFinder {
 public:
  TLiteralFinder() = default;
  // With `caseless`, ASCII letters of the needle match either case; other bytes match only
  // themselves.
  TLiteralFinder(std::string_view needle, bool caseless);

  bool Empty() const { return m_needle.empty(); }
  size_t Size() const { return m_needle.size(); }
  // The first occurrence starting at or after `from`, or npos.
  size_t Find(std::string_view text, size_t from) const;

 private:
  bool Equal(const char* at) const;
  size_t FindShort(const char* data, size_t from, size_t to) const;

  std::string m_needle;   // folded to lower case when caseless
  bool m_caseless = false;
  // The two positions tried first, and what their bytes are compared with after the fold
  // mask is applied (0x20 for a letter when caseless, so that both cases compare equal).
  size_t m_first = 0;
  size_t m_second = 0;
  unsigned char m_firstByte = 0;
  unsigned char m_secondByte = 0;
  unsigned char m_firstMask = 0;
  unsigned char m_secondMask = 0;
};
