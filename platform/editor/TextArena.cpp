// Arena memory: mapped with a huge-page hint on Linux when it is big, else from the heap.
#include "platform/editor/TextArena.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr size_t kHugePage = 2 * 1024 * 1024;

}  // namespace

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
