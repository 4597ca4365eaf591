// Loading with line-break detection, and the safe save through a temporary file.
#include "platform/editor/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/editor/ParallelParts.h"
#include "platform/editor/TextArena.h"
#include "platform/editor/TextBuffer.h"

namespace {

// Big files are read by several threads at once, each into its own part of the arena: the
// copies and the page faults of the fresh memory then share the cores.
constexpr size_t kParallelFrom = TTextFile::kParallelFrom;
constexpr size_t kPartBytes = TTextFile::kReadPart;
// A thread reads this much at a time and checks it as UTF-8 while it is still in the cache.
constexpr size_t kPiece = 512 * 1024;
// The threads take the file in parts of this size (the arena's huge page), one after another.
constexpr size_t kPartSize = TTextFile::kReadShare;

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Reads bytes [0, size) of `fd` into `data` in parts on several threads; with `check`, adds
// the UTF-8 counts of bytes [0, scanned) to `utf8`, exactly as one check from the start
// would count them. `anyCr` tells whether a CR was among the bytes. False when the file
// ended early (it shrank meanwhile); a failed read leaves its errno in `error`.
bool ReadInParts(int fd, char* data, size_t size, bool check, TUtf8Counts& utf8, size_t& scanned,
                 bool& anyCr, int& error) {
  struct TPart {
    size_t begin = 0;
    size_t end = 0;
    bool complete = false;
    int error = 0;
    bool cr = false;
    // The check starts after the continuation bytes a sequence of the part before may own
    // and stops before a sequence the part's end may cut; the gaps are judged afterwards.
    size_t judgedFrom = 0;
    size_t judgedTo = 0;
    TUtf8Counts utf8;
  };
  const int threads = PartCount(size, kPartBytes);
  // A file not in memory yet is fetched from the disk front to back, as the plain reading
  // would, rather than from as many places as there are threads.
  if (threads > 1) ::posix_fadvise(fd, 0, static_cast<off_t>(size), POSIX_FADV_WILLNEED);
  const int count = static_cast<int>((size + kPartSize - 1) / kPartSize);
  std::vector<TPart> parts(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    parts[static_cast<size_t>(i)].begin = kPartSize * static_cast<size_t>(i);
    parts[static_cast<size_t>(i)].end = std::min(size, kPartSize * static_cast<size_t>(i + 1));
  }
  // The parts are taken in turn, so they are asked of the disk nearly in order too.
  ShareItems(threads, count, [&](int i) {
    TPart& part = parts[static_cast<size_t>(i)];
    size_t at = part.begin;
    bool judging = false;
    while (at < part.end) {
      const size_t want = std::min(kPiece, part.end - at);
      const ssize_t got = ::pread(fd, data + at, want, static_cast<off_t>(at));
      if (got < 0) {
        if (errno == EINTR) continue;
        part.error = errno;
        return;
      }
      if (got == 0) return;
      if (!part.cr) part.cr = std::memchr(data + at, '\r', static_cast<size_t>(got)) != nullptr;
      at += static_cast<size_t>(got);
      if (!check) continue;
      if (!judging) {
        size_t from = part.begin;
        if (i > 0)
          while (from < at && from < part.begin + 3 && IsContinuation(data[from])) ++from;
        if (from == at && at < part.end) continue;
        part.judgedFrom = part.judgedTo = from;
        judging = true;
      }
      part.judgedTo += ScanUtf8(data + part.judgedTo, at - part.judgedTo, part.utf8, false);
    }
    part.complete = true;
  });
  anyCr = false;
  for (const TPart& part : parts) {
    if (part.error) {
      error = part.error;
      return false;
    }
    if (!part.complete) return false;
    anyCr = anyCr || part.cr;
  }
  if (!check) return true;
  for (size_t i = 0; i < parts.size(); ++i) {
    const TPart& part = parts[i];
    utf8.multiByte += part.utf8.multiByte;
    utf8.invalid += part.utf8.invalid;
    if (i + 1 < parts.size()) {
      // No sequence runs over the next part's first judged byte, so the gap is judged on
      // its own as the whole check would judge it.
      const size_t gapEnd = parts[i + 1].judgedFrom;
      ScanUtf8(data + part.judgedTo, gapEnd - part.judgedTo, utf8, true);
    }
  }
  scanned = parts.back().judgedTo;
  return true;
}

std::string SystemMessage(int error) {
  return std::strerror(error);
}

// Which kinds of break a text held.
struct TBreaksSeen {
  bool crlf = false;
  bool lf = false;
  bool cr = false;
};

// Turns every break of buf[start, n) into one LF, moving the text to the front of `buf` (a
// CR LF only shrinks); returns the new length.
size_t NormalizeBreaks(char* buf, size_t start, size_t n, TBreaksSeen& seen) {
  size_t r = start;
  size_t w = 0;
  while (r < n) {
    const void* found = std::memchr(buf + r, '\r', n - r);
    const size_t p = found ? static_cast<size_t>(static_cast<const char*>(found) - buf) : n;
    if (!seen.lf && std::memchr(buf + r, '\n', p - r)) seen.lf = true;
    if (w != r) std::memmove(buf + w, buf + r, p - r);
    w += p - r;
    if (!found) break;
    if (p + 1 < n && buf[p + 1] == '\n') {
      seen.crlf = true;
      r = p + 2;
    } else {
      seen.cr = true;
      r = p + 1;
    }
    buf[w++] = '\n';
  }
  return w;
}

// Bytes [start, size) of `arena` are a file's text in UTF-8; makes them the buffer's lines.
// `noCr`: the bytes are known to hold no CR, so there is nothing to rewrite.
TTextFileInfo AdoptFile(std::shared_ptr<TTextArena> arena, size_t start, size_t size,
                        TTextBuffer& buffer, bool noCr = false) {
  TBreaksSeen seen;
  size_t length;
  if (noCr && start == 0) {
    seen.lf = std::memchr(arena->Data(), '\n', size) != nullptr;
    length = size;
  } else {
    length = NormalizeBreaks(arena->Data(), start, size, seen);
  }
  // The break after the last line ends that line and serves as the store's final LF; a
  // text without one gets it added.
  if (length == 0 || arena->Data()[length - 1] != '\n') arena->Data()[length++] = '\n';
  buffer.Adopt(std::move(arena), length);
  TTextFileInfo info;
  info.empty = size == start;
  const int kinds = int{seen.crlf} + int{seen.lf} + int{seen.cr};
  if (kinds == 1)
    info.lineBreak = seen.lf ? TLineBreak::lbLF : seen.cr ? TLineBreak::lbCR : TLineBreak::lbCRLF;
  return info;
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
  int Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }

 private:
  int m_fd;
};

// The decoded file becomes the buffer's text: in place when it is the file's own bytes.
// `noCr`: the file's bytes are known to hold no CR.
TTextFileInfo AdoptDecoded(std::shared_ptr<TTextArena> arena, size_t size, TDecodedText decoded,
                           TTextBuffer& buffer, bool noCr = false) {
  TTextFileInfo info;
  if (decoded.asIs) {
    info = AdoptFile(std::move(arena), decoded.bomLength, size, buffer, noCr);
  } else {
    arena.reset();
    auto text = std::make_shared<TTextArena>(decoded.text.size() + 1);
    std::memcpy(text->Data(), decoded.text.data(), decoded.text.size());
    const size_t length = decoded.text.size();
    std::string().swap(decoded.text);
    info = AdoptFile(std::move(text), 0, length, buffer);
  }
  info.encoding = decoded.encoding;
  return info;
}

// Calls `sink` with the file's bytes in pieces of about a block. Throws EILSEQ (an int, as
// the save's other failures) at a character the encoding cannot hold.
template <class F>
void ForEachPiece(const TTextBuffer& buffer, TLineBreak lineBreak, bool noLines,
                  const TEncoding& encoding, F&& sink) {
  if (const std::string_view bom = BomBytes(encoding); !bom.empty()) sink(bom);
  if (noLines) return;
  TTextEncoder encoder(encoding);
  std::string staged;
  std::string encoded;
  auto put = [&](std::string_view piece) {
    if (encoder.Identity()) {
      sink(piece);
      return;
    }
    encoded.clear();
    if (!encoder.Encode(piece, encoded)) throw int{EILSEQ};
    sink(std::string_view(encoded));
  };
  for (int b = 0; b < buffer.ChunkCount(); ++b) {
    const std::string_view bytes = buffer.Chunk(b).bytes;
    if (lineBreak == TLineBreak::lbLF) {
      // The stored form is the file's form: every line followed by LF.
      put(bytes);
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
    put(std::string_view(staged));
  }
}

std::string CannotHoldMessage(const std::string& path, const TEncoding& encoding, int line) {
  const std::string what = "line " + std::to_string(line + 1) + " holds a character that " +
                           EncodingLabel(encoding) + " cannot hold.";
  if (path.empty()) return "The text cannot be written in " + EncodingLabel(encoding) + ": " + what;
  return "Cannot save file \"" + path + "\" in " + EncodingLabel(encoding) + ": " + what;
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

TTextFileInfo TTextFile::Parse(std::string_view bytes, TTextBuffer& buffer,
                               const TEncoding* encoding) {
  auto arena = std::make_shared<TTextArena>(bytes.size() + 1);
  std::memcpy(arena->Data(), bytes.data(), bytes.size());
  TDecodedText decoded = encoding ? DecodeFileAs(bytes, *encoding) : DecodeFile(bytes);
  return AdoptDecoded(std::move(arena), bytes.size(), std::move(decoded), buffer);
}

int TTextFile::FirstUnencodableLine(const TTextBuffer& buffer, const TEncoding& encoding) {
  if (TTextEncoder(encoding).HoldsEverything()) return -1;
  for (int b = 0; b < buffer.ChunkCount(); ++b) {
    const TTextBuffer::TChunk chunk = buffer.Chunk(b);
    const size_t at = FirstUnencodable(chunk.bytes, encoding);
    if (at == std::string_view::npos) continue;
    const auto before = std::count(chunk.bytes.begin(),
                                   chunk.bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    return chunk.firstLine.Value() + static_cast<int>(before);
  }
  return -1;
}

TTextFileInfo TTextFile::Load(const std::string& path, TTextBuffer& buffer,
                              const TEncoding* encoding, TFileIdentity* identity) {
  auto fail = [&](int error) {
    throw ETextFileError(path, "Cannot open file \"" + path + "\". " + SystemMessage(error) + ".");
  };
  struct stat lst;
  const bool link = ::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode);
  TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) fail(errno);
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) fail(errno);
  if (S_ISDIR(st.st_mode)) fail(EISDIR);

  // The whole file goes into one arena (with room for a final LF), straight from the
  // system; a file that grows while it is read gets a bigger arena.
  size_t capacity = static_cast<size_t>(st.st_size) + 1;
  std::shared_ptr<TTextArena> arena;
  // A file too big for memory is reported by name, as any other failure to read it.
  auto allocate = [&](size_t bytes) {
    try {
      return std::make_shared<TTextArena>(bytes);
    } catch (const std::bad_alloc&) {
      fail(ENOMEM);
    }
    return std::shared_ptr<TTextArena>();
  };
  arena = allocate(capacity);
  size_t size = 0;
  // The UTF-8 check runs on each piece just read, while it is still in the cache.
  TUtf8Counts utf8;
  size_t scanned = 0;
  auto readSome = [&](char* into, size_t want) {
    while (true) {
      const ssize_t got = ::read(fd.Get(), into, want);
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EINTR) fail(errno);
    }
  };
  // Whether bytes [0, crFreeTo) were seen to hold no CR.
  size_t crFreeTo = 0;
  if (capacity - 1 >= kParallelFrom) {
    int error = 0;
    bool anyCr = true;
    if (ReadInParts(fd.Get(), arena->Data(), capacity - 1, !encoding, utf8, scanned, anyCr,
                    error)) {
      size = capacity - 1;
      if (!anyCr) crFreeTo = size;
    } else {
      if (error) fail(error);
      // It shrank while it was read: read it again from the start, one piece after another.
      utf8 = TUtf8Counts();
      scanned = 0;
    }
    // The plain reading goes on from here, and finds out whether the file grew meanwhile.
    if (::lseek(fd.Get(), static_cast<off_t>(size), SEEK_SET) < 0) fail(errno);
  }
  while (true) {
    if (size + 1 == capacity) {
      // Full as the file's size said: either at its end, or it grew meanwhile.
      char probe[4096];
      const size_t got = readSome(probe, sizeof probe);
      if (got == 0) break;
      capacity = 2 * capacity + got;
      auto bigger = allocate(capacity);
      std::memcpy(bigger->Data(), arena->Data(), size);
      std::memcpy(bigger->Data() + size, probe, got);
      arena = std::move(bigger);
      size += got;
      continue;
    }
    const size_t got =
        readSome(arena->Data() + size, std::min(capacity - 1 - size, TTextFile::kReadChunk));
    if (got == 0) break;
    size += got;
    if (!encoding) scanned += ScanUtf8(arena->Data() + scanned, size - scanned, utf8, false);
  }
  const std::string_view bytes(arena->Data(), size);
  TDecodedText decoded;
  if (encoding) {
    decoded = DecodeFileAs(bytes, *encoding);
  } else {
    ScanUtf8(arena->Data() + scanned, size - scanned, utf8, true);
    decoded = DecodeFile(bytes, &utf8);
  }
  if (identity) {
    // What was read, before the breaks are rewritten in the arena: a recent time is backed
    // by the hash of these bytes.
    if (::fstat(fd.Get(), &st) != 0) fail(errno);
    *identity = TFileIdentity::Of(st, link);
    if (TFileIdentity::TimeIsRacy(st) || std::int64_t(size) != std::int64_t(st.st_size)) {
      TContentHash hash;
      hash.Update(std::string_view(arena->Data(), size));
      identity->hashed = true;
      identity->hash = hash.Value();
    }
  }
  // Only now is the buffer's old text replaced, so a failed read leaves it alone.
  return AdoptDecoded(std::move(arena), size, std::move(decoded), buffer, crFreeTo == size);
}

std::string TTextFile::Serialize(const TTextBuffer& buffer, TLineBreak lineBreak, bool noLines,
                                 const TEncoding& encoding) {
  std::string out;
  try {
    ForEachPiece(buffer, lineBreak, noLines, encoding,
                 [&](std::string_view piece) { out += piece; });
  } catch (int) {
    throw ETextFileError("",
                         CannotHoldMessage("", encoding, FirstUnencodableLine(buffer, encoding)));
  }
  return out;
}

TSaveResult TTextFile::Save(const std::string& path, const TTextBuffer& buffer,
                            TLineBreak lineBreak, bool noLines, const TEncoding& encoding,
                            const TFileIdentity& expected, bool overwriteChanged) {
  // Nothing is written when the encoding cannot hold the text.
  if (!noLines)
    if (const int line = FirstUnencodableLine(buffer, encoding); line >= 0)
      throw ETextFileError(path, CannotHoldMessage(path, encoding, line));
  return TSafeSave::Write(path, expected, overwriteChanged, [&](const TByteSink& sink) {
    try {
      ForEachPiece(buffer, lineBreak, noLines, encoding, sink);
    } catch (int) {
      // A character the encoding cannot hold, found only while writing: an error like any
      // other, so the save puts everything back.
      throw ETextFileError(path,
                           CannotHoldMessage(path, encoding, FirstUnencodableLine(buffer, encoding)));
    }
  });
}
