// The block searches stop at exactly the bytes a byte-by-byte test stops at, wherever the
// run starts and ends relative to the sixteen-byte blocks they read.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "highlight/SynFindStop.h"

namespace {

// Every byte value at every distance from the start, the start at every offset in a block.
template <class Search, class Stops>
void ExpectStopsAtEveryByte(Search search, Stops stops, char filler) {
  for (int c = 0; c < 256; ++c)
    for (int lead = 0; lead < 16; ++lead)
      for (int run = 0; run < 40; run += 7) {
        std::string line(static_cast<size_t>(lead + run), filler);
        line += static_cast<char>(c);
        line += std::string(20, filler);
        const int expected = stops(static_cast<unsigned char>(c)) ? lead + run : static_cast<int>(line.size());
        EXPECT_EQ(search(line.c_str(), lead), expected) << "byte " << c << " lead " << lead << " run " << run;
      }
}

TEST(FindStop, StopsAtTheNulTheNamedBytesAndControlsWhenAsked) {
  ExpectStopsAtEveryByte([](const char* l, int f) { return FindStop<false, '\n', '\r', '*'>(l, f); },
                         [](unsigned char c) { return c == 0 || c == '\n' || c == '\r' || c == '*'; }, 'x');
  ExpectStopsAtEveryByte([](const char* l, int f) { return FindStop<true, '&', '<'>(l, f); },
                         [](unsigned char c) { return c < 32 || c == '&' || c == '<'; }, ' ');
}

TEST(FindStop, LowerNameBytesEndAtAnyOtherByte) {
  ExpectStopsAtEveryByte(
      [](const char* l, int f) { return SkipLowerNameBytes(l, f); },
      [](unsigned char c) {
        return !((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-');
      },
      'q');
}

// What FindPairOrNul finds, byte by byte.
const char* PairOrNulByBytes(const char* p, char first, char second, bool fold) {
  for (;; ++p) {
    if (*p == '\0') return p;
    if (*p == first && (p[1] == second || (fold && (p[1] | 0x20) == (second | 0x20)))) return p;
  }
}

// The first byte at every distance from the start (across the blocks' edges), the start at
// every offset in a block, followed by the second byte, its other case, another byte or the
// NUL, with a lone first byte before it as a decoy.
TEST(FindStop, PairsAreFoundWhereverTheyStandAndTheNulEndsTheSearch) {
  const struct {
    char first, second;
    bool fold;
  } pairs[] = {{'<', '%', false}, {'%', '>', false}, {'<', 's', true}, {'<', 's', false}};
  for (const auto& pair : pairs)
    for (const char follow : {pair.second, static_cast<char>(pair.second ^ 0x20), 'x', '\0'})
      for (int lead = 0; lead < 16; ++lead)
        for (int at = 0; at < 40; ++at) {
          std::string line(static_cast<size_t>(lead + at), '.');
          if (at > 3) line[static_cast<size_t>(lead + at - 3)] = pair.first;
          line += pair.first;
          line += follow;
          line += std::string(20, '.');
          const char* text = line.c_str() + lead;
          EXPECT_EQ(FindPairOrNul(text, pair.first, pair.second, pair.fold),
                    PairOrNulByBytes(text, pair.first, pair.second, pair.fold))
              << pair.first << pair.second << " fold " << pair.fold << " follow " << int{follow}
              << " lead " << lead << " at " << at;
        }
}

// In a buffer of exactly the line's size the block reads pass its end; under the address
// checker (scripts/test.sh --sanitize) they must still not be reported.
TEST(FindStop, PairSearchReadsPastAnExactBufferUnreported) {
  for (size_t size = 0; size < 40; ++size) {
    auto line = std::make_unique<char[]>(size + 1);
    std::memset(line.get(), '<', size);
    line[size] = '\0';
    EXPECT_EQ(FindPairOrNul(line.get(), '<', '%', false), line.get() + size) << size;
  }
}

}  // namespace
