// Arena memory: mapped with a huge-page hint on Linux when it is big, else from the heap.
#include "platform/editor/TextArena.h"

#include <algorithm>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr size_t kHugePage = 2 * 1024 * 1024;

}  // namespace

class TTextArena::THold {
 public:
  THold(std::shared_ptr<const TTextArena> arena, size_t from, size_t to)
      : m_arena(std::move(arena)), m_from(from), m_to(to) {}
  ~THold() { m_arena->Release(m_from, m_to); }
  THold(const THold&) = delete;
  THold& operator=(const THold&) = delete;

 private:
  std::shared_ptr<const TTextArena> m_arena;
  size_t m_from, m_to;
};

std::shared_ptr<const void> TTextArena::Hold(std::shared_ptr<const TTextArena> arena, size_t from,
                                             size_t to) {
  // Memory from the heap goes back whole, with the arena.
  if (!arena->m_holds || to <= from) return arena;
  for (size_t unit = from / kHugePage; unit <= (to - 1) / kHugePage; ++unit)
    arena->m_holds[unit].fetch_add(1, std::memory_order_relaxed);
  return std::make_shared<const THold>(std::move(arena), from, to);
}

void TTextArena::Release(size_t from, size_t to) const {
  if (to <= from) return;
  // Runs of units whose last hold this was go back in one call each.
  size_t runStart = 0;
  size_t runEnd = 0;
  auto flush = [&] {
#if defined(__linux__)
    // The mapping stays (it is unmapped with the arena); its pages read as zeros from now
    // on, which no hold can see.
    if (runEnd > runStart) ::madvise(m_data + runStart, runEnd - runStart, MADV_DONTNEED);
#endif
  };
  for (size_t unit = from / kHugePage; unit <= (to - 1) / kHugePage; ++unit) {
    // The last hold's owner must see every read through the other holds done, as with
    // the counts of shared pointers.
    if (m_holds[unit].fetch_sub(1, std::memory_order_acq_rel) != 1) continue;
    const size_t start = unit * kHugePage;
    if (runEnd != start || runEnd == runStart) {
      flush();
      runStart = start;
    }
    runEnd = std::min(start + kHugePage, m_mapped);
  }
  flush();
}

TTextArena::TTextArena(size_t capacity) : m_capacity(capacity) {
#if defined(__linux__)
  if (capacity >= 4 * kHugePage) {
    const size_t size = (capacity + kHugePage - 1) / kHugePage * kHugePage;
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    // Only a hint: without huge pages the memory works the same, just with more faults.
    ::madvise(p, size, MADV_HUGEPAGE);
    m_data = static_cast<char*>(p);
    m_mapped = size;
    m_holds = std::make_unique<std::atomic<std::uint32_t>[]>(size / kHugePage);
    return;
  }
#endif
  m_data = new char[capacity > 0 ? capacity : 1];
}

TTextArena::~TTextArena() {
#if defined(__linux__)
  if (m_mapped) {
    ::munmap(m_data, m_mapped);
    return;
  }
#endif
  delete[] m_data;
}
