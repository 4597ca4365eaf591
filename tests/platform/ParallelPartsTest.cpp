// Work shared out among threads: every item is done exactly once, whatever the counts of
// threads and items, and a failing item's exception reaches the caller.
#include "platform/editor/ParallelParts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>

TEST(ParallelParts, SharedItemsAreEachDoneOnce) {
  struct TRow {
    int threads;
    int items;
  };
  const TRow rows[] = {{1, 0}, {4, 0}, {1, 5}, {8, 3}, {3, 3}, {8, 1000}, {2, 1}};
  for (const TRow& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.threads << " threads, " << row.items << " items");
    const auto done = std::make_unique<std::atomic<int>[]>(static_cast<size_t>(row.items) + 1);
    ShareItems(row.threads, row.items, [&](int k) {
      ASSERT_GE(k, 0);
      ASSERT_LT(k, row.items);
      done[static_cast<size_t>(k)].fetch_add(1);
    });
    int wrong = 0;
    for (int k = 0; k < row.items; ++k) wrong += done[static_cast<size_t>(k)].load() != 1;
    EXPECT_EQ(wrong, 0);
  }
}

TEST(ParallelParts, AFailingItemThrowsToTheCaller) {
  std::atomic<int> done{0};
  EXPECT_THROW(ShareItems(4, 100,
                          [&](int k) {
                            if (k == 37) throw std::runtime_error("item 37");
                            done.fetch_add(1);
                          }),
               std::runtime_error);
  EXPECT_LE(done.load(), 99);
}
