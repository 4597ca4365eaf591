// Work on a big file cut into parts that threads take at once: reading a 100 MB file and
// finding its lines is bound by memory and page faults, which several cores share out.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

// How many parts `bytes` are worth: one per `partBytes`, at most one per core and `most`.
inline int PartCount(size_t bytes, size_t partBytes, int most = 8) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const size_t wanted = std::max<size_t>(1, bytes / partBytes);
  return static_cast<int>(std::min<size_t>(wanted, static_cast<size_t>(std::min(cores, most))));
}

// Calls job(i) for every i in [0, count), each on a thread of its own (part 0 on the calling
// thread), and returns when all are done; then throws what the first failed part threw. A
// thread the system refuses runs its part here.
template <class F>
void RunParts(int count, F&& job) {
  std::exception_ptr failure;
  std::mutex failureLock;
  auto run = [&](int i) {
    try {
      job(i);
    } catch (...) {
      const std::lock_guard<std::mutex> hold(failureLock);
      if (!failure) failure = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  std::vector<int> refused;
  for (int i = 1; i < count; ++i) {
    try {
      threads.emplace_back(run, i);
    } catch (...) {
      refused.push_back(i);
    }
  }
  if (count > 0) run(0);
  for (int i : refused) run(i);
  for (std::thread& t : threads) t.join();
  if (failure) std::rethrow_exception(failure);
}

// Calls job(k) for every k in [0, items), the items shared out among `threads` threads (as
// RunParts runs them) that each take the next item not taken yet. On a busy machine some
// threads get their core late or run slower; parts fixed in advance would all wait for the
// slowest, while small items taken in turn let the others do its share.
template <class F>
void ShareItems(int threads, int items, F&& job) {
  std::atomic<int> next{0};
  RunParts(std::min(threads, items), [&](int) {
    for (int k = next.fetch_add(1, std::memory_order_relaxed); k < items;
         k = next.fetch_add(1, std::memory_order_relaxed))
      job(k);
  });
}
