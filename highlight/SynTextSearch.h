// Searches over a NUL-terminated line that step over many bytes at a time: the C library's
// vectorised string functions, which stop at the NUL as the scanners do and read nothing
// past it that could fault. Worth their call where runs are long (comments, documentation);
// a short run is quicker in a byte loop.
#pragma once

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
