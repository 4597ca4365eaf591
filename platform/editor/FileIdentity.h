// What a path held when a document was read from it or written to it. Before the next save
// the path is looked at again, so that the save never writes silently over something else:
// another file moved into its place, a symbolic link that was not there, or the same file
// changed by another program.
//
// Device, inode, size and modification time tell almost every change. A time cannot be
// trusted when it is as recent as the moment it was read: another write in the same tick of
// the file system's clock would leave it as it was. Such an identity also carries a hash of
// the content, which the comparison then reads the file again to check.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string_view>

// A 64-bit hash of bytes fed in pieces; the same bytes give the same value however they are
// cut. Not cryptographic: it tells an accidental change, not a forged one.
class TContentHash {
 public:
  void Update(std::string_view bytes);
  std::uint64_t Value() const;

 private:
  void Stripe(const unsigned char* p);
  std::uint64_t m_lanes[4] = {0x9E3779B185EBCA87ull + 0xC2B2AE3D27D4EB4Full, 0xC2B2AE3D27D4EB4Full,
                              0, 0 - 0x9E3779B185EBCA87ull};
  unsigned char m_pending[32] = {};
  size_t m_pendingSize = 0;
  std::uint64_t m_total = 0;
};

struct TFileIdentity {
  bool known = false;   // false: nothing was recorded, so nothing is compared
  bool exists = false;  // a file stood at the path
  bool link = false;    // the path itself was a symbolic link
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t mtimeNs = 0;
  bool hashed = false;  // the time was too recent to be trusted; `hash` tells the content
  std::uint64_t hash = 0;

  // A file as fstat shows it, without a hash; the caller adds one when TimeIsRacy.
  static TFileIdentity Of(const struct stat& st, bool link);
  // Nothing at the path.
  static TFileIdentity Absent();
  // Whether a change made after `st` was taken could leave its time unchanged.
  static bool TimeIsRacy(const struct stat& st);
  static std::int64_t MtimeNs(const struct stat& st);

  bool SameInode(const struct stat& st) const {
    return device == std::uint64_t(st.st_dev) && inode == std::uint64_t(st.st_ino);
  }
};
