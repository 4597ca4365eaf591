// The block searches stop at exactly the bytes a byte-by-byte test stops at, wherever the
// run starts and ends relative to the sixteen-byte blocks they read.
#include <gtest/gtest.h>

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

}  // namespace
