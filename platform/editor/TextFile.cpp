// Loading with line-break detection, and the safe save through a temporary file.
#include "platform/editor/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/editor/TextBuffer.h"

namespace {

constexpr size_t kReadChunk = 4 * 1024 * 1024;

std::string SystemMessage(int error) {
  return std::strerror(error);
}

// Turns every break of the file into one LF as the bytes arrive, and notes which kinds of
// break it met. The bytes are rewritten in place: a CR LF only shrinks.
class TBreakSplitter {
 public:
  explicit TBreakSplitter(TTextBuffer& buffer) : m_buffer(buffer) { m_buffer.StartAppend(); }

  // `data` holds the next bytes; a CR at its very end must be held back by the caller unless
  // the file ends there, so that a CR LF is never cut in two.
  void Feed(char* data, size_t size) {
    if (size == 0) return;
    m_empty = false;
    Emit(data, Normalize(data, size));
  }

  TTextFileInfo Finish() {
    // The break after the last line ends that line; it does not start another.
    m_buffer.FinishAppend();
    TTextFileInfo info;
    info.empty = m_empty;
    const int kinds = int{m_crlf} + int{m_lf} + int{m_cr};
    if (kinds == 1)
      info.lineBreak = m_lf ? TLineBreak::lbLF : m_cr ? TLineBreak::lbCR : TLineBreak::lbCRLF;
    return info;
  }

 private:
  size_t Normalize(char* buf, size_t n) {
    size_t r = 0;
    size_t w = 0;
    while (r < n) {
      const void* found = std::memchr(buf + r, '\r', n - r);
      const size_t p = found ? static_cast<size_t>(static_cast<const char*>(found) - buf) : n;
      if (!m_lf && std::memchr(buf + r, '\n', p - r)) m_lf = true;
      if (w != r) std::memmove(buf + w, buf + r, p - r);
      w += p - r;
      if (!found) break;
      if (p + 1 < n && buf[p + 1] == '\n') {
        m_crlf = true;
        r = p + 2;
      } else {
        m_cr = true;
        r = p + 1;
      }
      buf[w++] = '\n';
    }
    return w;
  }

  void Emit(const char* data, size_t size) {
    if (size == 0) return;
    if (m_heldBreak) m_buffer.AppendText("\n");
    m_heldBreak = data[size - 1] == '\n';
    m_buffer.AppendText(std::string_view(data, size - (m_heldBreak ? 1 : 0)));
  }

  TTextBuffer& m_buffer;
  bool m_empty = true;
  bool m_crlf = false;
  bool m_lf = false;
  bool m_cr = false;
  bool m_heldBreak = false;
};

class TFd {
 public:
  explicit TFd(int fd = -1) : m_fd(fd) {}
  ~TFd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return m_fd; }
  int Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }

 private:
  int m_fd;
};

void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw errno;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// Calls `sink` with the file's bytes in pieces of about a block.
template <class F>
void ForEachPiece(const TTextBuffer& buffer, TLineBreak lineBreak, bool noLines, F&& sink) {
  if (noLines) return;
  std::string staged;
  for (int b = 0; b < buffer.ChunkCount(); ++b) {
    const std::string_view bytes = buffer.Chunk(b).bytes;
    if (lineBreak == TLineBreak::lbLF) {
      // The stored form is the file's form: every line followed by LF.
      sink(bytes);
      continue;
    }
    staged.clear();
    staged.reserve(bytes.size() + bytes.size() / 8);
    size_t pos = 0;
    while (pos < bytes.size()) {
      const size_t nl = bytes.find('\n', pos);
      staged.append(bytes, pos, nl - pos);
      staged += lineBreak == TLineBreak::lbCR ? "\r" : "\r\n";
      pos = nl + 1;
    }
    sink(std::string_view(staged));
  }
}

}  // namespace

ETextFileError::ETextFileError(const std::string& path, const std::string& message)
    : std::runtime_error(message), m_path(path) {}

std::string_view TTextFile::BreakText(TLineBreak lineBreak) {
  switch (lineBreak) {
    case TLineBreak::lbLF:
      return "\n";
    case TLineBreak::lbCR:
      return "\r";
    case TLineBreak::lbCRLF:
      break;
  }
  return "\r\n";
}

TTextFileInfo TTextFile::Parse(std::string_view bytes, TTextBuffer& buffer) {
  TBreakSplitter splitter(buffer);
  std::string copy(bytes);
  splitter.Feed(copy.data(), copy.size());
  return splitter.Finish();
}

TTextFileInfo TTextFile::Load(const std::string& path, TTextBuffer& buffer) {
  auto fail = [&](int error) {
    throw ETextFileError(path, "Cannot open file \"" + path + "\". " + SystemMessage(error) + ".");
  };
  TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) fail(errno);
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) fail(errno);
  if (S_ISDIR(st.st_mode)) fail(EISDIR);

  // Read into a scratch buffer first, so a failed read leaves the buffer's text alone.
  TTextBuffer loaded(buffer.BlockSize());
  TBreakSplitter splitter(loaded);
  std::vector<char> chunk(kReadChunk + 1);
  size_t carried = 0;  // a CR held back from the end of the previous chunk
  while (true) {
    const ssize_t got = ::read(fd.Get(), chunk.data() + carried, kReadChunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    size_t n = carried + static_cast<size_t>(got);
    carried = 0;
    if (got > 0 && n > 0 && chunk[n - 1] == '\r') {
      carried = 1;
      --n;
    }
    splitter.Feed(chunk.data(), n);
    if (carried) chunk[0] = '\r';
    if (got == 0) break;
  }
  const TTextFileInfo info = splitter.Finish();
  buffer = std::move(loaded);
  return info;
}

std::string TTextFile::Serialize(const TTextBuffer& buffer, TLineBreak lineBreak, bool noLines) {
  std::string out;
  ForEachPiece(buffer, lineBreak, noLines, [&](std::string_view piece) { out += piece; });
  return out;
}

void TTextFile::Save(const std::string& path, const TTextBuffer& buffer, TLineBreak lineBreak,
                     bool noLines) {
  // Through a link the file it names is replaced, not the link.
  std::string target = path;
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) target = resolved;
  }
  auto fail = [&](int error) {
    throw ETextFileError(path, "Cannot save file \"" + path + "\". " + SystemMessage(error) + ".");
  };
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) fail(EISDIR);
  // Renaming would replace a file we may not write; refuse as writing it would.
  if (exists && ::access(target.c_str(), W_OK) != 0) fail(errno);

  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = folder + (slash == std::string::npos ? "/." : ".") + name + ".XXXXXX";
  TFd fd(::mkstemp(temp.data()));
  if (fd.Get() < 0) fail(errno);
  try {
    mode_t mode;
    if (exists) {
      mode = st.st_mode & 07777;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    if (::fchmod(fd.Get(), mode) != 0) throw errno;
    // The owner is kept where the system lets us; the permissions are what is promised.
    if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
      (void)!::fchown(fd.Get(), st.st_uid, st.st_gid);
    ForEachPiece(buffer, lineBreak, noLines,
                 [&](std::string_view piece) { WriteAll(fd.Get(), piece.data(), piece.size()); });
    if (::fsync(fd.Get()) != 0) throw errno;
    if (::close(fd.Release()) != 0) throw errno;
    if (::rename(temp.c_str(), target.c_str()) != 0) throw errno;
  } catch (int error) {
    ::unlink(temp.c_str());
    fail(error);
  }
  // Make the rename itself durable; the new file is complete either way.
  TFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
}
