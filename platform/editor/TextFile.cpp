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

#include "platform/editor/TextArena.h"
#include "platform/editor/TextBuffer.h"

namespace {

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
TTextFileInfo AdoptFile(std::shared_ptr<TTextArena> arena, size_t start, size_t size,
                        TTextBuffer& buffer) {
  TBreaksSeen seen;
  size_t length = NormalizeBreaks(arena->Data(), start, size, seen);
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
TTextFileInfo AdoptDecoded(std::shared_ptr<TTextArena> arena, size_t size, TDecodedText decoded,
                           TTextBuffer& buffer) {
  TTextFileInfo info;
  if (decoded.asIs) {
    info = AdoptFile(std::move(arena), decoded.bomLength, size, buffer);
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
  return AdoptDecoded(std::move(arena), size, std::move(decoded), buffer);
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
