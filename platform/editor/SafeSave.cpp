// The safe save: identity check, replace by rename or rewrite in place with a backup, and
// the leftovers of saves that died.
#include "platform/editor/SafeSave.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/editor/TextFile.h"

namespace {

constexpr size_t kCopyChunk = 1 << 20;
constexpr size_t kRandomChars = 6;

[[noreturn]] void FailText(const std::string& path, const std::string& reason) {
  throw ETextFileError(path, "Cannot save file \"" + path + "\". " + reason + ".");
}

[[noreturn]] void Fail(const std::string& path, int error) {
  FailText(path, std::strerror(error));
}

[[noreturn]] void FailRace(const std::string& path) {
  FailText(path, "It was changed by another program while it was being saved");
}

class TFd {
 public:
  explicit TFd(int fd = -1) : m_fd(fd) {}
  ~TFd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return m_fd; }
  void Reset(int fd) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
  }
  int Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }
  // Closes and tells the system's verdict on the last writes.
  int Close() {
    const int fd = m_fd;
    m_fd = -1;
    return fd >= 0 && ::close(fd) != 0 ? errno : 0;
  }

 private:
  int m_fd;
};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

size_t NameMax(const std::string& folder) {
  const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return max > 0 ? static_cast<size_t>(max) : 255;
}

// The part of the file's name a scratch name carries: as much as fits, cut before a UTF-8
// sequence rather than inside one, so the name still shows sensibly in a file manager.
std::string NamePart(std::string_view tag, const std::string& name, size_t nameMax) {
  const size_t fixed = tag.size() + kRandomChars + 1;
  if (nameMax <= fixed) return std::string();
  size_t room = std::min(name.size(), nameMax - fixed);
  if (room < name.size())
    while (room > 0 && (static_cast<unsigned char>(name[room]) & 0xC0) == 0x80) --room;
  return name.substr(0, room);
}

std::string RandomChars() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[kRandomChars];
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // Only uniqueness matters here; O_EXCL catches a clash.
    static unsigned counter = 0;
    const unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter;
    for (size_t k = 0; k < sizeof bytes; ++k) bytes[k] = static_cast<unsigned char>(seed >> k * 5);
  }
  std::string out;
  for (unsigned char b : bytes) out += kChars[b % (sizeof kChars - 1)];
  return out;
}

std::string Hex64(std::uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// Cache backups of different files share one folder: their tag carries the full path's
// hash, so each file finds its own.
std::string CacheTag(const std::string& target) {
  TContentHash hash;
  hash.Update(target);
  return std::string("qmbackup-") + Hex64(hash.Value()) + "-";
}

// A temporary or backup file, removed when it goes out of scope unless kept: a failure of
// any kind, an exception included, leaves nothing behind.
class TScratchFile {
 public:
  TScratchFile() = default;
  ~TScratchFile() {
    m_fd.Close();
    if (!m_path.empty() && !m_keep) ::unlink(m_path.c_str());
  }
  TScratchFile(const TScratchFile&) = delete;
  TScratchFile& operator=(const TScratchFile&) = delete;

  // 0, or the errno of the failure.
  int Create(const std::string& folder, std::string_view tag, const std::string& name,
             mode_t mode) {
    const std::string part = NamePart(tag, name, NameMax(folder));
    // Made without a name, locked, then named: no other save can ever see it unlocked and
    // take it for a leftover.
    TFd unnamed(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
    if (unnamed.Get() < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
      return errno;
    if (unnamed.Get() >= 0 && ::flock(unnamed.Get(), LOCK_EX) == 0) {
      const std::string self = "/proc/self/fd/" + std::to_string(unnamed.Get());
      for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = folder + std::string(tag) + RandomChars() + "-" + part;
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
          m_fd.Reset(unnamed.Release());
          m_path = std::move(path);
          return 0;
        }
        if (errno != EEXIST) break;  // no /proc, say: named the plain way below
      }
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string path = folder + std::string(tag) + RandomChars() + "-" + part;
      const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      if (fd >= 0) {
        m_fd.Reset(fd);
        m_path = std::move(path);
        // Held until the save ends: a leftover that can be locked belongs to no live save.
        ::flock(fd, LOCK_EX);
        return 0;
      }
      if (errno != EEXIST) return errno;
    }
    return EEXIST;
  }
  int Fd() const { return m_fd.Get(); }
  const std::string& Path() const { return m_path; }
  void Keep() { m_keep = true; }
  int Close() { return m_fd.Close(); }

 private:
  TFd m_fd;
  std::string m_path;
  bool m_keep = false;
};

int WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

// Copies everything `from` holds, from its start, to `to` at its current offset. 0 or errno.
int CopyAll(int from, int to, std::int64_t* copied) {
  std::unique_ptr<char[]> buf(new (std::nothrow) char[kCopyChunk]);
  if (!buf) return ENOMEM;
  off_t at = 0;
  while (true) {
    const ssize_t got = ::pread(from, buf.get(), kCopyChunk, at);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) break;
    if (const int error = WriteAll(to, buf.get(), static_cast<size_t>(got))) return error;
    at += got;
  }
  if (copied) *copied = at;
  return 0;
}

// 0 and the hash of everything the descriptor holds, or errno.
int HashAll(int fd, std::uint64_t& hash) {
  std::unique_ptr<char[]> buf(new (std::nothrow) char[kCopyChunk]);
  if (!buf) return ENOMEM;
  TContentHash h;
  off_t at = 0;
  while (true) {
    const ssize_t got = ::pread(fd, buf.get(), kCopyChunk, at);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) break;
    h.Update(std::string_view(buf.get(), static_cast<size_t>(got)));
    at += got;
  }
  hash = h.Value();
  return 0;
}

void SyncFolder(const std::string& folder) {
  TFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
}

bool HasExtendedAttributes(int fd) {
  const ssize_t size = ::flistxattr(fd, nullptr, 0);
  return size > 0;
}

// Whether an unlocked leftover at `path` (opened and locked here) is from a dead save.
bool IsDeadLeftover(const std::string& path) {
  TFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.Get() < 0) return false;
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
  return ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0;
}

// Leftovers in `folder` whose names carry `tag` and the part of `name` that fits.
std::vector<std::string> Scratch(const std::string& folder, std::string_view tag,
                                 const std::string& name) {
  std::vector<std::string> found;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return found;
  const std::string part = NamePart(tag, name, NameMax(folder));
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view entryName = entry->d_name;
    if (entryName.size() != tag.size() + kRandomChars + 1 + part.size()) continue;
    if (entryName.substr(0, tag.size()) != tag) continue;
    if (entryName[tag.size() + kRandomChars] != '-') continue;
    if (entryName.substr(tag.size() + kRandomChars + 1) != part) continue;
    std::string path = folder + std::string(entryName);
    if (IsDeadLeftover(path)) found.push_back(std::move(path));
  }
  ::closedir(dir);
  return found;
}

// Where the path leads: itself, or for a symbolic link the file it names. Empty with
// `error` set when a link leads nowhere.
std::string ResolveTarget(const std::string& path, bool& link, int& error) {
  struct stat lst;
  link = false;
  error = 0;
  if (::lstat(path.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode)) return path;
  link = true;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) {
    error = errno;
    return std::string();
  }
  std::string target = resolved;
  std::free(resolved);
  return target;
}

// One save of one file.
class TSaveJob {
 public:
  TSaveJob(const std::string& path, const TByteProducer& produce)
      : m_path(path), m_produce(produce) {}

  TSaveResult Run(const TFileIdentity& expected, bool overwriteChanged);

 private:
  bool Differs(const TFileIdentity& expected) const;
  // Produces the bytes into `fd` at its offset, hashing them; throws on failure.
  std::int64_t Produce(int fd);
  // False when the new file could not be given what the old one had.
  bool TryRename(TSaveResult& result, bool overwriteChanged);
  void InPlace(TSaveResult& result);
  int CreateBackup(TScratchFile& backup);
  TFileIdentity IdentityOf(int fd) const;

  const std::string& m_path;
  const TByteProducer& m_produce;
  std::string m_target;
  bool m_link = false;
  bool m_exists = false;
  struct stat m_st {};
  TFd m_fd;  // the existing file, opened for writing
  std::uint64_t m_hash = 0;
};

bool TSaveJob::Differs(const TFileIdentity& expected) const {
  if (!expected.known) return false;
  // A file that is gone loses nothing by being written again.
  if (!m_exists) return false;
  if (!expected.exists || expected.link != m_link || !expected.SameInode(m_st)) return true;
  if (expected.size != std::int64_t(m_st.st_size) ||
      expected.mtimeNs != TFileIdentity::MtimeNs(m_st))
    return true;
  if (!expected.hashed) return false;
  std::uint64_t hash = 0;
  if (const int error = HashAll(m_fd.Get(), hash)) Fail(m_path, error);
  return hash != expected.hash;
}

std::int64_t TSaveJob::Produce(int fd) {
  TContentHash hash;
  std::int64_t written = 0;
  m_produce([&](std::string_view piece) {
    if (const int error = WriteAll(fd, piece.data(), piece.size())) Fail(m_path, error);
    hash.Update(piece);
    written += std::int64_t(piece.size());
  });
  m_hash = hash.Value();
  return written;
}

TFileIdentity TSaveJob::IdentityOf(int fd) const {
  struct stat st;
  if (::fstat(fd, &st) != 0) return TFileIdentity();
  TFileIdentity id = TFileIdentity::Of(st, m_link);
  if (TFileIdentity::TimeIsRacy(st)) {
    id.hashed = true;
    id.hash = m_hash;
  }
  return id;
}

TSaveResult TSaveJob::Run(const TFileIdentity& expected, bool overwriteChanged) {
  TSaveResult result;
  int error = 0;
  m_target = ResolveTarget(m_path, m_link, error);
  if (m_target.empty())
    FailText(m_path, std::string("It is a symbolic link that leads nowhere (") +
                         std::strerror(error) + ")");
  struct stat lst;
  if (::lstat(m_target.c_str(), &lst) == 0) {
    if (S_ISDIR(lst.st_mode)) Fail(m_path, EISDIR);
    // The link was resolved a moment ago; a link here now was put in since.
    if (S_ISLNK(lst.st_mode)) {
      if (overwriteChanged) FailRace(m_path);
      return result;
    }
    if (!S_ISREG(lst.st_mode)) FailText(m_path, "It is not a regular file");
    m_fd.Reset(::open(m_target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (m_fd.Get() < 0) {
      if (errno != ELOOP) Fail(m_path, errno);
      if (overwriteChanged) FailRace(m_path);
      return result;
    }
    if (::fstat(m_fd.Get(), &m_st) != 0) Fail(m_path, errno);
    if (m_st.st_dev != lst.st_dev || m_st.st_ino != lst.st_ino) {
      if (overwriteChanged) FailRace(m_path);
      return result;
    }
    m_exists = true;
  } else if (errno != ENOENT) {
    Fail(m_path, errno);
  }
  if (!overwriteChanged && Differs(expected)) return result;
  // Not even on the user's word: a link put in place of the file is not followed, since
  // the question named the file, not whatever the link leads to.
  if (expected.known && expected.exists && !expected.link && m_link)
    FailText(m_path,
             "It has been replaced by a symbolic link since it was opened, and is not "
             "written through it");

  // Dead saves of this file leave nothing behind once it is saved again.
  for (const std::string& temp :
       Scratch(FolderOf(m_target), TSafeSave::kTempPrefix, NameOf(m_target)))
    ::unlink(temp.c_str());

  const uid_t euid = ::geteuid();
  const bool renameKeepsAll =
      !m_exists || (m_st.st_nlink == 1 && (euid == 0 || euid == m_st.st_uid) &&
                    !HasExtendedAttributes(m_fd.Get()));
  if (renameKeepsAll && TryRename(result, overwriteChanged)) return result;
  if (!m_exists) return result;
  InPlace(result);
  return result;
}

bool TSaveJob::TryRename(TSaveResult& result, bool overwriteChanged) {
  const std::string folder = FolderOf(m_target);
  TScratchFile temp;
  // A new file gets the mode the system gives new files (the umask and any default ACL of
  // the folder); a replacement starts private and takes the old file's mode below.
  if (const int error =
          temp.Create(folder, TSafeSave::kTempPrefix, NameOf(m_target), m_exists ? 0600 : 0666)) {
    if (m_exists && (error == EACCES || error == EPERM || error == EROFS)) return false;
    Fail(m_path, error);
  }
  const int fd = temp.Fd();
  if (m_exists) {
    struct stat mine;
    if (::fstat(fd, &mine) != 0) return false;
    // Root keeps the owner and the group; an owner keeps the group if he may give it.
    const bool chownNeeded = mine.st_uid != m_st.st_uid || mine.st_gid != m_st.st_gid;
    if (chownNeeded && ::fchown(fd, ::geteuid() == 0 ? m_st.st_uid : uid_t(-1), m_st.st_gid) != 0)
      return false;
    if (::fchmod(fd, m_st.st_mode & 07777) != 0) return false;
    if (::fstat(fd, &mine) != 0 || mine.st_uid != m_st.st_uid || mine.st_gid != m_st.st_gid ||
        (mine.st_mode & 07777) != (m_st.st_mode & 07777))
      return false;
  }
  Produce(fd);
  if (::fsync(fd) != 0) Fail(m_path, errno);
  if (m_exists) {
    // Still the file that was checked? Another one put there since is not replaced.
    struct stat now;
    if (::lstat(m_target.c_str(), &now) != 0 || now.st_dev != m_st.st_dev ||
        now.st_ino != m_st.st_ino) {
      if (overwriteChanged) FailRace(m_path);
      result = TSaveResult();
      return true;
    }
    if (::rename(temp.Path().c_str(), m_target.c_str()) != 0) Fail(m_path, errno);
  } else {
    // Nothing may have appeared at the name meanwhile.
    if (::renameat2(AT_FDCWD, temp.Path().c_str(), AT_FDCWD, m_target.c_str(), RENAME_NOREPLACE) !=
        0) {
      int error = errno;
      if (error == EINVAL || error == ENOSYS || error == ENOTSUP) {
        // File systems without it: a hard link refuses an existing name as well.
        error = ::link(temp.Path().c_str(), m_target.c_str()) == 0 ? 0 : errno;
        if (error == 0) ::unlink(temp.Path().c_str());
      }
      if (error == EEXIST) {
        if (overwriteChanged) FailRace(m_path);
        result = TSaveResult();
        return true;
      }
      if (error != 0) Fail(m_path, error);
    }
  }
  temp.Keep();
  result.identity = IdentityOf(fd);
  if (const int error = temp.Close()) Fail(m_path, error);
  SyncFolder(folder);
  result.outcome = TSaveOutcome::soSaved;
  result.method = TSaveMethod::smRename;
  return true;
}

int TSaveJob::CreateBackup(TScratchFile& backup) {
  int error = backup.Create(FolderOf(m_target), TSafeSave::kBackupPrefix, NameOf(m_target), 0600);
  if (error == EACCES || error == EPERM || error == EROFS) {
    const std::string cache = TSafeSave::CacheFolder();
    if (cache.empty()) return error;
    // Its folders one by one, private to the user.
    for (size_t slash = cache.find('/', 1); slash != std::string::npos;
         slash = cache.find('/', slash + 1))
      ::mkdir(cache.substr(0, slash).c_str(), 0700);
    error = backup.Create(cache, CacheTag(m_target), NameOf(m_target), 0600);
  }
  if (error) return error;
  if ((error = CopyAll(m_fd.Get(), backup.Fd(), nullptr))) return error;
  if (::fsync(backup.Fd()) != 0) return errno;
  SyncFolder(FolderOf(backup.Path()));
  return 0;
}

void TSaveJob::InPlace(TSaveResult& result) {
  TScratchFile backup;
  if (const int error = CreateBackup(backup))
    FailText(m_path, std::string("No copy of it could be kept while it is rewritten in place (") +
                         std::strerror(error) + ")");
  const int fd = m_fd.Get();
  std::string reason;
  try {
    if (::lseek(fd, 0, SEEK_SET) != 0) Fail(m_path, errno);
    const std::int64_t written = Produce(fd);
    if (::ftruncate(fd, off_t(written)) != 0) Fail(m_path, errno);
    if (::fsync(fd) != 0) Fail(m_path, errno);
    result.identity = IdentityOf(fd);
    result.outcome = TSaveOutcome::soSaved;
    result.method = TSaveMethod::smInPlace;
    return;  // the backup goes with its guard
  } catch (const ETextFileError& e) {
    reason = e.what();
  } catch (const std::bad_alloc&) {
    reason = "Cannot save file \"" + m_path + "\". " + std::strerror(ENOMEM) + ".";
  } catch (const std::exception& e) {
    reason = "Cannot save file \"" + m_path + "\". " + e.what() + ".";
  }
  // Put the original back before anything else.
  std::int64_t restored = 0;
  const bool back = ::lseek(fd, 0, SEEK_SET) == 0 && CopyAll(backup.Fd(), fd, &restored) == 0 &&
                    ::ftruncate(fd, off_t(restored)) == 0 && ::fsync(fd) == 0;
  if (!back) {
    backup.Keep();
    reason += " Its text as it was before the save is kept in \"" + backup.Path() + "\".";
  }
  throw ETextFileError(m_path, reason);
}

}  // namespace

TSaveResult TSafeSave::Write(const std::string& path, const TFileIdentity& expected,
                             bool overwriteChanged, const TByteProducer& produce) {
  TSaveJob job(path, produce);
  try {
    return job.Run(expected, overwriteChanged);
  } catch (const std::bad_alloc&) {
    // Staging a piece ran out of memory: the file is as it was, and the error names it.
    Fail(path, ENOMEM);
  }
}

TFileIdentity TSafeSave::Look(const std::string& path) {
  struct stat lst;
  if (::lstat(path.c_str(), &lst) != 0) return TFileIdentity::Absent();
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return TFileIdentity::Absent();
  return TFileIdentity::Of(st, S_ISLNK(lst.st_mode));
}

std::string TSafeSave::CacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  std::string base;
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    base = std::string(home) + "/.cache";
  } else {
    return std::string();
  }
  return base + "/Halvaro/Quillmere/backups/";
}

std::vector<std::string> TSafeSave::Leftovers(const std::string& path) {
  bool link = false;
  int error = 0;
  const std::string target = ResolveTarget(path, link, error);
  if (target.empty()) return {};
  const std::string folder = FolderOf(target);
  const std::string name = NameOf(target);
  for (const std::string& temp : Scratch(folder, kTempPrefix, name)) ::unlink(temp.c_str());
  std::vector<std::string> backups = Scratch(folder, kBackupPrefix, name);
  const std::string cache = CacheFolder();
  if (!cache.empty())
    for (std::string& backup : Scratch(cache, CacheTag(target), name))
      backups.push_back(std::move(backup));
  return backups;
}

void TSafeSave::PutBack(const std::string& path, const std::string& backup) {
  TFd from(::open(backup.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (from.Get() < 0)
    throw ETextFileError(path,
                         "Cannot read file \"" + backup + "\". " + std::strerror(errno) + ".");
  Write(path, TFileIdentity(), true, [&](const TByteSink& sink) {
    std::unique_ptr<char[]> buf(new char[kCopyChunk]);
    off_t at = 0;
    while (true) {
      const ssize_t got = ::pread(from.Get(), buf.get(), kCopyChunk, at);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0)
        throw ETextFileError(path,
                             "Cannot read file \"" + backup + "\". " + std::strerror(errno) + ".");
      if (got == 0) break;
      sink(std::string_view(buf.get(), static_cast<size_t>(got)));
      at += got;
    }
  });
  ::unlink(backup.c_str());
}
