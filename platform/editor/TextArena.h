// One piece of memory holding the bytes of a text as it was read. The text store's blocks
// point into it until they are edited, so loading a file copies its bytes once, from the
// system into the arena. Big arenas ask the system for huge pages where it offers them,
// which spares most of the page faults of filling 100 MB of fresh memory.
//
// The blocks and the snapshots read a big arena through holds on stretches of it: once no
// hold covers a stretch of 2 MB any more, its memory goes back to the system, so a text
// rewritten block by block (Replace All) never keeps the loaded bytes beside the new ones.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

class TTextArena {
 public:
  explicit TTextArena(size_t capacity);
  ~TTextArena();
  TTextArena(const TTextArena&) = delete;
  TTextArena& operator=(const TTextArena&) = delete;

  char* Data() { return m_data; }
  const char* Data() const { return m_data; }
  size_t Capacity() const { return m_capacity; }

  // Keeps bytes [from, to) of the arena readable while the result lives; it may be dropped
  // on any thread. All holds are taken before the first is dropped: memory let go is gone.
  static std::shared_ptr<const void> Hold(std::shared_ptr<const TTextArena> arena, size_t from,
                                          size_t to);

 private:
  class THold;
  void Release(size_t from, size_t to) const;

  char* m_data = nullptr;
  size_t m_capacity = 0;
  size_t m_mapped = 0;  // bytes mapped from the system; 0 when allocated with new
  // Holds on each 2 MB unit of mapped memory.
  mutable std::unique_ptr<std::atomic<std::uint32_t>[]> m_holds;
};
