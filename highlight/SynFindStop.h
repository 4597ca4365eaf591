// The next byte that ends a run of plain bytes in a NUL-terminated line, sixteen bytes at
// a time where the processor has SSE2. For comments, quoted texts and markup text, whose
// runs are long enough that testing byte by byte is most of a scan's work.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__GNUC__) || defined(__clang__)
// The loads are aligned sixteen-byte blocks: one that holds the NUL may reach past the
// line's storage, never past its memory page, so the read is harmless but not one that
// AddressSanitizer can tell from a fault, nor ThreadSanitizer from a read of memory that
// another thread freed (the bytes past the line may be a block freed a moment ago).
#define QM_BLOCK_READS __attribute__((no_sanitize_address, no_sanitize_thread))
#else
#define QM_BLOCK_READS
#endif

// The first position at or after `from` whose byte is NUL, one of `kStops`, or with
// `kControls` any byte below 32 (NUL included).
template <bool kControls, unsigned char... kStops>
QM_BLOCK_READS inline int FindStop(const char* line, int from) {
#if defined(__SSE2__)
  const auto stops = [](__m128i v) {
    __m128i m = kControls ? _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(31)), v)
                          : _mm_cmpeq_epi8(v, _mm_setzero_si128());
    ((m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(kStops))))), ...);
    return static_cast<unsigned>(_mm_movemask_epi8(m));
  };
  const auto start = reinterpret_cast<std::uintptr_t>(line + from);
  std::uintptr_t block = start & ~std::uintptr_t{15};
  unsigned mask = stops(_mm_load_si128(reinterpret_cast<const __m128i*>(block))) >> (start & 15);
  if (mask != 0) return from + __builtin_ctz(mask);
  for (;;) {
    block += 16;
    mask = stops(_mm_load_si128(reinterpret_cast<const __m128i*>(block)));
    if (mask != 0)
      return static_cast<int>(block - reinterpret_cast<std::uintptr_t>(line)) + __builtin_ctz(mask);
  }
#else
  const auto* bytes = reinterpret_cast<const unsigned char*>(line);
  for (;; ++from) {
    const unsigned char c = bytes[from];
    if (c == 0 || (kControls && c < 32) || ((c == kStops) || ...)) return from;
  }
#endif
}

// The first position at or after `from` whose byte is not a small ASCII letter, a digit,
// "_" or "-" (the NUL is none of them): the end of a style-sheet name as it is mostly
// written, sixteen bytes at a time.
QM_BLOCK_READS inline int SkipLowerNameBytes(const char* line, int from) {
#if defined(__SSE2__)
  const auto others = [](__m128i v) {
    const __m128i letter = _mm_sub_epi8(v, _mm_set1_epi8('a'));
    const __m128i digit = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    __m128i in = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(25)), letter);
    in = _mm_or_si128(in, _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit));
    in = _mm_or_si128(in, _mm_cmpeq_epi8(v, _mm_set1_epi8('_')));
    in = _mm_or_si128(in, _mm_cmpeq_epi8(v, _mm_set1_epi8('-')));
    return ~static_cast<unsigned>(_mm_movemask_epi8(in)) & 0xFFFFu;
  };
  const auto start = reinterpret_cast<std::uintptr_t>(line + from);
  std::uintptr_t block = start & ~std::uintptr_t{15};
  unsigned mask = others(_mm_load_si128(reinterpret_cast<const __m128i*>(block))) >> (start & 15);
  if (mask != 0) return from + __builtin_ctz(mask);
  for (;;) {
    block += 16;
    mask = others(_mm_load_si128(reinterpret_cast<const __m128i*>(block)));
    if (mask != 0)
      return static_cast<int>(block - reinterpret_cast<std::uintptr_t>(line)) + __builtin_ctz(mask);
  }
#else
  const auto* bytes = reinterpret_cast<const unsigned char*>(line);
  for (;; ++from) {
    const unsigned char c = bytes[from];
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return from;
  }
#endif
}

// The first place at or after `text` where `first` is followed by `second` (by either case
// of it when `foldSecond`), or else the NUL that ends the line; sixteen bytes at a time.
// Neither byte is NUL.
QM_BLOCK_READS inline const char* FindPairOrNul(const char* text, char first, char second,
                                                bool foldSecond) {
#if defined(__SSE2__)
  const __m128i wantFirst = _mm_set1_epi8(first);
  const __m128i wantSecond = _mm_set1_epi8(foldSecond ? static_cast<char>(second | 0x20) : second);
  const __m128i fold = _mm_set1_epi8(foldSecond ? 0x20 : 0);
  const auto start = reinterpret_cast<std::uintptr_t>(text);
  std::uintptr_t block = start & ~std::uintptr_t{15};
  unsigned firsts = 0;
  unsigned seconds = 0;
  unsigned ends = 0;
  // The loads stay in this function: the attribute that lets them reach past the line does
  // not pass on to a lambda.
  const auto look = [&](__m128i v) {
    firsts = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wantFirst)));
    seconds =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(v, fold), wantSecond)));
    ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
  };
  look(_mm_load_si128(reinterpret_cast<const __m128i*>(block)));
  const unsigned from = 0xFFFFu << (start & 15);
  firsts &= from;
  ends &= from;
  unsigned carried = 0;  // the last byte of the block before is `first`
  for (;;) {
    if (carried & seconds & 1u) return reinterpret_cast<const char*>(block - 1);
    // A pair whose second byte is in the next block is carried over to it.
    const unsigned hits = (firsts & (seconds >> 1)) | ends;
    if (hits != 0) return reinterpret_cast<const char*>(block + __builtin_ctz(hits));
    carried = firsts >> 15;
    block += 16;
    look(_mm_load_si128(reinterpret_cast<const __m128i*>(block)));
  }
#else
  const char lower = foldSecond ? static_cast<char>(second | 0x20) : second;
  for (const char* p = text;; ++p) {
    if (*p == '\0') return p;
    if (*p == first && (foldSecond ? static_cast<char>(p[1] | 0x20) : p[1]) == lower) return p;
  }
#endif
}
