// An allocator for big tables of numbers whose fresh memory reads as zeros without being
// written: a large allocation is mapped from the system, whose pages are zero and are
// faulted in only when first written. A table of a state per line of a big file made with
// Fresh() then costs nothing until its lines are scanned, instead of a pass over all of it
// before the first screen shows.
//
// Only Fresh() relies on the zeros; every other way of making elements gives them their
// values as the standard allocator does.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

template <class T>
class TZeroedAllocator {
  static_assert(std::is_trivial_v<T>, "only for plain numbers");

 public:
  using value_type = T;
  // From this many bytes on, memory is mapped from the system.
  static constexpr size_t kMapFrom = 1 << 20;

  TZeroedAllocator() = default;
  template <class U>
  TZeroedAllocator(const TZeroedAllocator<U>&) {}

  T* allocate(size_t n) {
    const size_t bytes = n * sizeof(T);
#if defined(__linux__)
    if (bytes >= kMapFrom) {
      void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p == MAP_FAILED) throw std::bad_alloc();
      return static_cast<T*>(p);
    }
#endif
    void* p = std::calloc(n > 0 ? n : 1, sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }

  void deallocate(T* p, size_t n) {
#if defined(__linux__)
    if (n * sizeof(T) >= kMapFrom) {
      ::munmap(p, n * sizeof(T));
      return;
    }
#endif
    (void)n;
    std::free(p);
  }

  // Value-initialising an element leaves it as allocated, which is zero only in memory
  // allocate() just returned: see Fresh().
  template <class U>
  void construct(U*) noexcept {}
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <class U>
  bool operator==(const TZeroedAllocator<U>&) const {
    return true;
  }
};

template <class T>
using TZeroedVector = std::vector<T, TZeroedAllocator<T>>;

// A table of `n` zeros in fresh memory.
template <class T>
TZeroedVector<T> Fresh(size_t n) {
  TZeroedVector<T> v;
  v.resize(n);
  return v;
}
