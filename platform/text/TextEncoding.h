// Character encodings of files. Inside the program text is UTF-8; a file may be in another
// encoding, which it keeps: reading decodes it, writing encodes it back.
//
// The decoded form keeps every byte: a byte the encoding cannot decode stays in the text as
// that raw byte (invalid UTF-8, shown as its Windows-1252 character), and a lone UTF-16
// surrogate as its three-byte generalised UTF-8 form; the encoder writes both back as they
// came. Reading only settles on an encoding when encoding the decoded text gives back the
// file's exact bytes, so an unedited document is always written back byte for byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct TEncoding {
  // The converter's name: "UTF-8", "UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE" or one
  // of the legacy names of KnownEncodings().
  std::string name = "UTF-8";
  // A byte-order mark starts the file. UTF-16 and UTF-32 files always have one.
  bool bom = false;

  friend bool operator==(const TEncoding&, const TEncoding&) = default;
  bool IsUtf8() const { return name == "UTF-8"; }
};

// An encoding a user can choose.
struct TEncodingChoice {
  TEncoding encoding;
  const char* label;  // as menus and the status bar show it
};

// UTF-8, UTF-8 with BOM, UTF-16 LE/BE, UTF-32 LE/BE, then the legacy encodings.
const std::vector<TEncodingChoice>& KnownEncodings();

// "UTF-8", "UTF-8 BOM", "UTF-16 LE", "Windows-1252" ...; the name itself when unknown.
std::string EncodingLabel(const TEncoding& encoding);

// The encoding a user's NAME means (any letter case, "-" and "_" alike, common aliases such
// as "latin1" and "cp1252" accepted); false when no known encoding has that name. "UTF-16"
// and "UTF-32" mean little endian; the Unicode forms get their mark.
bool EncodingByName(std::string_view name, TEncoding& out);

// How many bytes of `bytes` are a byte-order mark of `encoding` (0 when none).
size_t BomLength(std::string_view bytes, const TEncoding& encoding);
std::string_view BomBytes(const TEncoding& encoding);

// Counts of a UTF-8 check.
struct TUtf8Counts {
  size_t multiByte = 0;  // valid sequences of two to four bytes
  size_t invalid = 0;    // bytes outside any valid sequence
};

// Checks bytes as UTF-8, eight bytes at a time through ASCII. Stops before a sequence that
// may be cut by the end of `bytes` unless `final`; returns how many bytes it judged.
size_t ScanUtf8(const char* bytes, size_t size, TUtf8Counts& counts, bool final);

// What a reader decided from the counts of the whole file: UTF-8 when every byte was valid,
// or when valid multi-byte sequences are at least as many as the invalid bytes (a UTF-8
// file with a few stray bytes stays UTF-8).
bool LooksLikeUtf8(const TUtf8Counts& counts);

// The decoded text of a file.
struct TDecodedText {
  TEncoding encoding;
  // True when the text is the file's own bytes after the mark (UTF-8): nothing to convert.
  bool asIs = true;
  size_t bomLength = 0;
  std::string text;  // the decoded text when !asIs
};

// Decides a file's encoding (mark; valid UTF-8; else the detector's guess among the legacy
// encodings, Windows-1252 when it has none) and decodes it. `utf8` are the counts of the
// whole of `bytes` when the caller has them (nullptr: counted here).
TDecodedText DecodeFile(std::string_view bytes, const TUtf8Counts* utf8 = nullptr);
// The same in an encoding the user chose. When that encoding would not give back the
// file's exact bytes, the file is read as it is (UTF-8 with its stray bytes).
TDecodedText DecodeFileAs(std::string_view bytes, const TEncoding& encoding);

// Decodes `bytes` (without the mark) from `encoding` and appends the text to `out`. Returns
// false when encoding the result would not give `bytes` back exactly.
bool DecodeExactly(std::string_view bytes, const TEncoding& encoding, std::string& out);

// Encodes the program's text into one encoding, piece by piece (pieces end at line breaks,
// so no character is cut). Invalid UTF-8 bytes are written as they are.
class TTextEncoder {
 public:
  explicit TTextEncoder(const TEncoding& encoding);
  ~TTextEncoder();
  TTextEncoder(const TTextEncoder&) = delete;
  TTextEncoder& operator=(const TTextEncoder&) = delete;

  // Appends the encoded `text` to `out`. Returns false (with `out` holding the part before
  // it) at the first character the encoding cannot hold; `badAt` gets its offset.
  bool Encode(std::string_view text, std::string& out, size_t* badAt = nullptr);
  // Whether the text passes through unchanged (UTF-8).
  bool Identity() const { return m_kind == kUtf8; }
  // Whether every character has a form in the encoding (the Unicode ones).
  bool HoldsEverything() const { return m_kind != kLegacy; }

 private:
  enum TKind { kUtf8, kUtf16LE, kUtf16BE, kUtf32LE, kUtf32BE, kLegacy };
  TKind m_kind = kUtf8;
  // A single-byte code page goes through its table, any other through the converter.
  const struct TByteTable* m_table = nullptr;
  void* m_iconv = nullptr;
};

// Offset of the first character of `text` that `encoding` cannot hold, or npos.
size_t FirstUnencodable(std::string_view text, const TEncoding& encoding);
