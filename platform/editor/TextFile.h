// Reading and writing text files. Reading decodes the file (see platform/text/TextEncoding),
// splits at every line break (CR LF, LF alone or CR alone) and tells which break the file
// used: its one style, or the platform's when it mixed styles or had none. A break after the
// last line does not start another line. Every other byte is kept: invalid UTF-8, bytes the
// file's encoding cannot decode, NUL bytes, very long lines.
//
// Writing puts the chosen break after every line, through TSafeSave: the file at the path
// is checked against the identity recorded when it was read or last written, and is never
// damaged, whatever fails. ETextFileError carries the system's message and the path.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/editor/EditorTypes.h"
#include "platform/editor/SafeSave.h"
#include "platform/text/TextEncoding.h"

class TTextBuffer;

class ETextFileError : public std::runtime_error {
 public:
  ETextFileError(const std::string& path, const std::string& message);
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

// What reading found.
struct TTextFileInfo {
  TLineBreak lineBreak = kPlatformLineBreak;
  TEncoding encoding;
  // No bytes at all: the text has no line (the buffer still shows one empty line).
  bool empty = true;
};

class TTextFile {
 public:
  // Files are read this many bytes at a time.
  static constexpr size_t kReadChunk = 4 * 1024 * 1024;
  // Files from kParallelFrom bytes on are read by several threads at once, at most one per
  // kReadPart bytes (and per core, and eight), which take parts of kReadShare bytes in turn.
  static constexpr size_t kParallelFrom = 16 * 1024 * 1024;
  static constexpr size_t kReadPart = 8 * 1024 * 1024;
  static constexpr size_t kReadShare = 2 * 1024 * 1024;

  // Replaces the buffer's text by the file's lines, decoded from the encoding the file is
  // found to be in, or from `encoding` when given, and records in `identity` the file it
  // read. Throws ETextFileError.
  static TTextFileInfo Load(const std::string& path, TTextBuffer& buffer,
                            const TEncoding* encoding = nullptr,
                            TFileIdentity* identity = nullptr);
  // The same for bytes in memory.
  static TTextFileInfo Parse(std::string_view bytes, TTextBuffer& buffer,
                             const TEncoding* encoding = nullptr);

  // Writes every line followed by `lineBreak` in `encoding` (its mark first); with
  // `noLines` an empty file. A path that does not hold `expected` is written only with
  // `overwriteChanged`. Throws ETextFileError, also before writing anything when the
  // encoding cannot hold a character of the text.
  static TSaveResult Save(const std::string& path, const TTextBuffer& buffer,
                          TLineBreak lineBreak, bool noLines, const TEncoding& encoding,
                          const TFileIdentity& expected, bool overwriteChanged);
  // The bytes Save writes.
  static std::string Serialize(const TTextBuffer& buffer, TLineBreak lineBreak, bool noLines,
                               const TEncoding& encoding = TEncoding());
  // The first line holding a character `encoding` cannot hold, or -1.
  static int FirstUnencodableLine(const TTextBuffer& buffer, const TEncoding& encoding);

  static std::string_view BreakText(TLineBreak lineBreak);
};
