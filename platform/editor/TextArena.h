// One piece of memory holding the bytes of a text as it was read. The text store's blocks
// point into it until they are edited, so loading a file copies its bytes once, from the
// system into the arena. Big arenas ask the system for huge pages where it offers them,
// which spares most of the page faults of filling 100 MB of fresh memory.
#pragma once

#include <cstddef>

class TTextArena {
 public:
  explicit TTextArena(size_t capacity);
  ~TTextArena();
  TTextArena(const TTextArena&) = delete;
  TTextArena& operator=(const TTextArena&) = delete;

  char* Data() { return m_data; }
  const char* Data() const { return m_data; }
  size_t Capacity() const { return m_capacity; }

 private:
  char* m_data = nullptr;
  size_t m_capacity = 0;
  size_t m_mapped = 0;  // bytes mapped from the system; 0 when allocated with new
};
