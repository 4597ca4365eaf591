// The text store: all lines in one sequence of blocks of bytes, each block holding whole
// lines, each line followed by an LF. A line-start table per block and the blocks' running
// totals find a line without a heap string per line, so a 100 MB file costs little more than
// its bytes. A loaded text stays where it was read (one arena) and each block points into
// it until its first edit. An edit rewrites only the blocks it touches; many edits at once
// (Replace All, and its undo) are applied in one pass over those blocks.
//
// Offsets: the text seen as the lines joined by LF; offset 0 is the start of line 0 and
// Size() the end of the last line. There is always at least one line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/editor/EditorTypes.h"
#include "platform/editor/LineStateCache.h"

class TTextArena;

// The text as it stood at one moment, for a reader on another thread: pieces of immutable
// memory shared with the buffer, which copies a piece only when it next edits it. The bytes
// are the lines each followed by LF; the last piece's final LF is not part of the text.
class TTextSnapshot {
 public:
  struct TPiece {
    std::shared_ptr<const void> keep;
    std::string_view bytes;
  };
  const std::vector<TPiece>& Pieces() const { return m_pieces; }
  // Bytes of the lines joined by LF.
  std::int64_t Size() const { return m_size; }
  // The text as one string (tests and small documents).
  std::string Text() const;

 private:
  friend class TTextBuffer;
  std::vector<TPiece> m_pieces;
  std::int64_t m_size = 0;
};

class TTextBuffer : public TLineSource {
 public:
  static constexpr size_t kDefaultBlockSize = 64 * 1024;

  // One replacement: the bytes [offset, offset + length) become `text`, whose line breaks
  // are single LFs (no CR).
  struct TEdit {
    std::int64_t offset = 0;
    std::int64_t length = 0;
    std::string_view text;
  };

  // A block's bytes as they are stored (every line followed by LF) with the offset of its
  // first byte and the index of its first line; valid until the next change.
  struct TChunk {
    std::string_view bytes;
    std::int64_t offset = 0;
    TLineIndex firstLine;
  };

  // A group's new bytes and the end of each block-sized piece of them.
  struct TBuilt {
    std::string bytes;
    std::vector<size_t> ends;
  };

  // `blockSize` is the size blocks are cut to (tests use tiny ones to force splits).
  explicit TTextBuffer(size_t blockSize = kDefaultBlockSize);
  size_t BlockSize() const { return m_blockSize; }

  // TLineSource, for the line-state cache: a NUL-terminated copy of the line, valid until
  // the next call.
  int LineCount() const override;
  const char* LineText(int line) const override;

  int LineLength(TLineIndex line) const;
  // The bytes of a line without its break; valid until the next change.
  std::string_view Line(TLineIndex line) const;
  // Bytes of the lines joined by LF.
  std::int64_t Size() const { return m_size - 1; }

  std::int64_t OffsetOf(TTextCoord coord) const;
  // The line and byte of an offset in 0 .. Size().
  TTextCoord CoordOf(std::int64_t offset) const;
  std::int64_t LineStart(TLineIndex line) const;
  // Bytes [from, to) with LF breaks.
  std::string Substring(std::int64_t from, std::int64_t to) const;
  void AppendRange(std::string& out, std::int64_t from, std::int64_t to) const;

  // Replaces the whole text by `text` (LF breaks).
  void Assign(std::string_view text);
  // One empty line.
  void Clear();
  // Takes a loaded text as it stands in an arena: bytes [0, length) with LF breaks and one
  // more LF at the end. The blocks point into the arena until they are edited.
  void Adopt(std::shared_ptr<const TTextArena> arena, size_t length);

  // The texts of the edits must not point into the buffer: the blocks an edit replaces are
  // let go while the rest are still being rebuilt.
  void Replace(std::int64_t offset, std::int64_t length, std::string_view text);
  // Edits sorted by offset, not overlapping, offsets as before any of them.
  void Replace(std::span<const TEdit> edits);

  int ChunkCount() const { return static_cast<int>(m_blocks.size()); }
  TChunk Chunk(int index) const;
  // The chunk holding an offset in 0 .. Size().
  int ChunkAt(std::int64_t offset) const;

  // Costs a few words per block and copies nothing: edited blocks are handed to shared
  // memory, which the buffer leaves alone from then on.
  TTextSnapshot Snapshot();

  // Throws std::logic_error naming the first broken invariant.
  void Check() const;

 private:
  // Whole lines, each ending in LF: in shared memory (the loaded arena, or a string handed
  // to a snapshot) until the next edit copies them into the block's own string.
  struct TBlock {
    std::string owned;
    std::string_view loaded;
    std::shared_ptr<const void> arena;
    std::vector<std::uint32_t> starts;  // offset of each line in the bytes
    std::string_view Bytes() const { return arena ? loaded : std::string_view(owned); }
    size_t Size() const { return arena ? loaded.size() : owned.size(); }
    std::string& Own();
  };

  void UpdateTotals() const;
  int BlockOfLine(TLineIndex line) const;
  int BlockOfOffset(std::int64_t offset) const;
  static void IndexLines(TBlock& block, size_t fromLine);
  // Edits touching blocks firstBlock .. lastBlock, which are rebuilt together.
  struct TGroup {
    int firstBlock, lastBlock;
    std::span<const TEdit> edits;
  };
  void EditInBlock(int block, std::int64_t offset, std::int64_t length, std::string_view text);
  // The group's new bytes, cut into block-sized pieces.
  void WriteGroup(const TGroup& group, TBuilt& built) const;
  void AddBuilt(std::vector<TBlock>& result, const TBuilt& built);
  void Count(const TBlock& block);
  void Uncount(const TBlock& block);
  void Invalidate(int fromBlock);

  size_t m_blockSize;
  std::vector<TBlock> m_blocks;
  // Running totals per block (first line, first byte), valid below m_totalsValid.
  mutable std::vector<int> m_firstLine;
  mutable std::vector<std::int64_t> m_firstByte;
  mutable size_t m_totalsValid = 0;
  int m_lineCount = 1;
  std::int64_t m_size = 1;  // stored bytes, the final LF included
  mutable std::string m_scratch;
};
