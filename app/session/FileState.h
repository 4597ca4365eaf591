// What a file on disk is at one moment (device, inode, size, modification time), so that a
// change made by another program, or another file put at the same path, can be told from
// the file a document was read from; and the one name a file has however it was reached.
#pragma once

#include <QString>
#include <cstdint>

struct TFileState {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t mtimeNs = 0;

  // The same file (device and inode), whatever its contents.
  bool SameFile(const TFileState& other) const {
    return exists && other.exists && device == other.device && inode == other.inode;
  }
  // The same file, unchanged since.
  bool Unchanged(const TFileState& other) const {
    return SameFile(other) && size == other.size && mtimeNs == other.mtimeNs;
  }
};

// Follows symbolic links; a path naming nothing gives a state that does not exist.
TFileState ReadFileState(const QString& path);

// The path with symbolic links, "." and ".." resolved, as far as the file exists; a path to
// a file not yet there keeps its own name under its resolved folder.
QString ResolvedPath(const QString& path);

// One file under two names: the same resolved path, or the same device and inode.
bool SameFileOnDisk(const QString& a, const QString& b);
