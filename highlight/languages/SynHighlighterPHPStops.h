// The search the classic PHP scan for the line state makes over code and string bodies:
// the first of a few stop bytes, sixteen bytes a step. The caller has found the line's end
// once (strlen), so no load reaches past it: whole blocks while sixteen bytes remain, then
// one block ending at the line's end (overlapping the last), or a byte loop on a line
// shorter than a block.
#pragma once

#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The first byte in [from, end) that is one of Stops, else `end`. `line` is where the line
// starts (from >= line); `plain[c]` is false for the stops and for NUL.
template <char... Stops>
inline const char* FindStop(const char* line, const char* from, const char* end,
                            const std::array<bool, 256>& plain) {
#if defined(__SSE2__)
  const auto stopsIn = [](const char* at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i hits = _mm_setzero_si128();
    ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(v, _mm_set1_epi8(Stops)))), ...);
    return static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
  };
  const char* p = from;
  for (; end - p >= 16; p += 16)
    if (const std::uint32_t hits = stopsIn(p)) return p + __builtin_ctz(hits);
  if (p == end) return end;
  if (end - line >= 16) {
    const char* const last = end - 16;
    const std::uint32_t hits = stopsIn(last) & (~0u << (p - last));
    return hits ? last + __builtin_ctz(hits) : end;
  }
  from = p;
#else
  (void)line;
  (void)end;
#endif
  const auto* bytes = reinterpret_cast<const unsigned char*>(from);
  while (plain[*bytes]) ++bytes;
  return reinterpret_cast<const char*>(bytes);
}
