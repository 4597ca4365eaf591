// The identity of a file at a path, and the content hash that backs up a recent time.
#include "platform/editor/FileIdentity.h"

#include <time.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t kP4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t kP5 = 0x27D4EB2F165667C5ull;

// How long after a change another one may leave the time as it was. File systems whose
// times carry nanoseconds take them from a clock that moves every tick of the kernel (a few
// milliseconds); those that keep whole seconds, or two of them, need the whole step.
constexpr std::int64_t kRacyFineNs = 100'000'000;
constexpr std::int64_t kRacyCoarseNs = 2'000'000'000;

constexpr std::uint64_t Rotl(std::uint64_t x, int r) {
  return (x << r) | (x >> (64 - r));
}

constexpr std::uint64_t Round(std::uint64_t acc, std::uint64_t input) {
  return Rotl(acc + input * kP2, 31) * kP1;
}

std::uint64_t Word64(const unsigned char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

std::uint32_t Word32(const unsigned char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

void TContentHash::Stripe(const unsigned char* p) {
  for (int k = 0; k < 4; ++k) m_lanes[k] = Round(m_lanes[k], Word64(p + 8 * k));
}

void TContentHash::Update(std::string_view bytes) {
  auto p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  m_total += n;
  if (m_pendingSize > 0) {
    const size_t take = std::min(n, sizeof m_pending - m_pendingSize);
    std::memcpy(m_pending + m_pendingSize, p, take);
    m_pendingSize += take;
    p += take;
    n -= take;
    if (m_pendingSize < sizeof m_pending) return;
    Stripe(m_pending);
    m_pendingSize = 0;
  }
  for (; n >= 32; p += 32, n -= 32) Stripe(p);
  std::memcpy(m_pending, p, n);
  m_pendingSize = n;
}

std::uint64_t TContentHash::Value() const {
  std::uint64_t h;
  if (m_total >= 32) {
    h = Rotl(m_lanes[0], 1) + Rotl(m_lanes[1], 7) + Rotl(m_lanes[2], 12) + Rotl(m_lanes[3], 18);
    for (std::uint64_t lane : m_lanes) h = (h ^ Round(0, lane)) * kP1 + kP4;
  } else {
    h = kP5;
  }
  h += m_total;
  const unsigned char* p = m_pending;
  size_t n = m_pendingSize;
  for (; n >= 8; p += 8, n -= 8) h = Rotl(h ^ Round(0, Word64(p)), 27) * kP1 + kP4;
  if (n >= 4) {
    h = Rotl(h ^ (std::uint64_t(Word32(p)) * kP1), 23) * kP2 + kP3;
    p += 4;
    n -= 4;
  }
  for (; n > 0; ++p, --n) h = Rotl(h ^ (*p * kP5), 11) * kP1;
  h ^= h >> 33;
  h *= kP2;
  h ^= h >> 29;
  h *= kP3;
  h ^= h >> 32;
  return h;
}

std::int64_t TFileIdentity::MtimeNs(const struct stat& st) {
  return std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

TFileIdentity TFileIdentity::Of(const struct stat& st, bool link) {
  TFileIdentity id;
  id.known = true;
  id.exists = true;
  id.link = link;
  id.device = std::uint64_t(st.st_dev);
  id.inode = std::uint64_t(st.st_ino);
  id.size = std::int64_t(st.st_size);
  id.mtimeNs = MtimeNs(st);
  return id;
}

TFileIdentity TFileIdentity::Absent() {
  TFileIdentity id;
  id.known = true;
  return id;
}

bool TFileIdentity::TimeIsRacy(const struct stat& st) {
  struct timespec now;
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) return true;
  const std::int64_t nowNs = std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
  const std::int64_t window = st.st_mtim.tv_nsec != 0 ? kRacyFineNs : kRacyCoarseNs;
  return nowNs - MtimeNs(st) < window;
}
