// Searches over a NUL-terminated line that step over many bytes at a time: the C library's
// vectorised string functions, which stop at the NUL as the scanners do and read nothing
// past it that could fault. Worth their call where runs are long (comments, documentation);
// a short run is quicker in a byte loop.
#pragma once

#include <array>
#include <cstring>

// The first `byte` at or after `from`, else the line's NUL.
inline const char* FindByteOrEnd(const char* from, char byte) {
#if defined(__GLIBC__)
  return strchrnul(from, byte);
#else
  const char* at = std::strchr(from, byte);
  return at ? at : from + std::strlen(from);
#endif
}

// The line's NUL.
inline const char* FindEnd(const char* from) {
  return from + std::strlen(from);
}

// The first byte of `set` at or after `from`, else the line's NUL.
inline const char* FindAnyOrEnd(const char* from, const char* set) {
  return from + std::strcspn(from, set);
}

// Steps over the body of a "/* ... */" comment from `p`: true with `p` just past its "*/",
// false with `p` at the line's NUL when the comment goes on past the line.
inline bool SkipBlockCommentBody(const char*& p) {
  for (;;) {
    p = FindByteOrEnd(p, '*');
    if (*p == 0) return false;
    ++p;
    if (*p == '/') {
      ++p;
      return true;
    }
  }
}

// Skip (SynScanTools.h) four bytes a step: each byte is read only after the one before it
// was found in the class, so a class without NUL never reads past the line's end.
inline int SkipRun(const char* line, int from, const std::array<bool, 256>& cls) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(line);
  for (;; from += 4) {
    if (!cls[bytes[from]]) return from;
    if (!cls[bytes[from + 1]]) return from + 1;
    if (!cls[bytes[from + 2]]) return from + 2;
    if (!cls[bytes[from + 3]]) return from + 3;
  }
}
