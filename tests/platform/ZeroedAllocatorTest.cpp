// Tables made with Fresh() read as zeros even where the same memory held other values
// before, below and above the size mapped from the system; the other ways of making
// elements keep their values.
#include "platform/editor/ZeroedAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

TEST(ZeroedAllocator, FreshTablesAreZeroAndValuesGivenAreKept) {
  const size_t mapped = TZeroedAllocator<std::uint32_t>::kMapFrom / sizeof(std::uint32_t);
  for (const size_t n : {size_t{0}, size_t{1}, size_t{1000}, mapped - 1, mapped, 3 * mapped}) {
    SCOPED_TRACE(n);
    for (int round = 0; round < 3; ++round) {
      TZeroedVector<std::uint32_t> table = Fresh<std::uint32_t>(n);
      ASSERT_EQ(table.size(), n);
      EXPECT_TRUE(std::all_of(table.begin(), table.end(), [](std::uint32_t v) { return v == 0; }));
      // Dirty the memory for the next round, which may be handed the same.
      std::fill(table.begin(), table.end(), 0xFFFFFFFFu);
      table.insert(table.begin(), 5, 7u);
      table.push_back(9u);
      ASSERT_EQ(table.size(), n + 6);
      EXPECT_EQ(std::count(table.begin(), table.begin() + 5, 7u), 5);
      EXPECT_EQ(table.back(), 9u);
      EXPECT_EQ(static_cast<size_t>(std::count(table.begin() + 5, table.end() - 1, 0xFFFFFFFFu)),
                n);
    }
  }
}
