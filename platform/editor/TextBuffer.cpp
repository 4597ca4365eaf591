// Blocks of whole lines, their line-start tables and running totals.
#include "platform/editor/TextBuffer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/editor/ParallelParts.h"
#include "platform/editor/TextArena.h"

namespace {

// Appends to `starts` the offset after every LF of data[pos, size) that is not its end. Lines
// of a few dozen bytes make one memchr per line cost more than the search itself, so the
// bytes are compared sixteen at a time.
void AppendLineStarts(const char* data, size_t pos, size_t size,
                      std::vector<std::uint32_t>& starts) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  for (; pos + 16 <= size; pos += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
    while (mask) {
      const size_t next = pos + static_cast<size_t>(__builtin_ctz(mask)) + 1;
      if (next < size) starts.push_back(static_cast<std::uint32_t>(next));
      mask &= mask - 1;
    }
  }
#endif
  while (pos < size) {
    const void* nl = std::memchr(data + pos, '\n', size - pos);
    if (!nl) break;
    pos = static_cast<size_t>(static_cast<const char*>(nl) - data) + 1;
    if (pos < size) starts.push_back(static_cast<std::uint32_t>(pos));
  }
}

// The LFs of data[pos, size). A loaded block's lines are counted before they are stored, so
// that its table is allocated once at its size: grown step by step, the tables of a big file
// cost several times their memory in copies and fresh pages, on every indexing thread.
size_t CountLineFeeds(const char* data, size_t pos, size_t size) {
  size_t count = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  while (pos + 16 <= size) {
    // Each byte of `sums` counts the LFs of its column, for at most 255 rounds.
    __m128i sums = zero;
    for (int round = 0; round < 255 && pos + 16 <= size; ++round, pos += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
      sums = _mm_sub_epi8(sums, _mm_cmpeq_epi8(bytes, lf));
    }
    const __m128i halves = _mm_sad_epu8(sums, zero);
    count += static_cast<size_t>(_mm_cvtsi128_si32(halves)) +
             static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(halves, 8)));
  }
#endif
  for (; pos < size; ++pos) count += data[pos] == '\n';
  return count;
}

// A loaded text's lines are indexed by several threads from this many blocks on.
constexpr size_t kParallelBlocks = 256;
constexpr size_t kSharedBlocks = 32;

// Collects the bytes of rebuilt blocks in one working string and marks where they are cut
// into blocks near the block size, always just after an LF. The blocks' own strings are made
// from it only once the old blocks are gone, so the heap can give their memory straight back.
class TBlockWriter {
 public:
  TBlockWriter(size_t blockSize, TTextBuffer::TBuilt& out) : m_blockSize(blockSize), m_out(out) {
    m_out.bytes.clear();
    m_out.ends.clear();
  }

  void Append(std::string_view bytes) {
    std::string& cur = m_out.bytes;
    while (!bytes.empty()) {
      // Past the block size inside a long line, go on in block-sized steps.
      const size_t size = cur.size() - m_start;
      const size_t room = size < m_blockSize ? m_blockSize - size : m_blockSize;
      const size_t take = std::min(bytes.size(), room);
      const size_t nl = bytes.substr(0, take).rfind('\n');
      if (nl != std::string_view::npos) m_lastNewline = cur.size() + nl;
      cur.append(bytes.data(), take);
      bytes.remove_prefix(take);
      if (cur.size() - m_start >= m_blockSize && m_lastNewline != std::string::npos) {
        m_start = m_lastNewline + 1;
        m_out.ends.push_back(m_start);
        m_lastNewline = std::string::npos;
      }
    }
  }

  // The rest, which ends in an LF. A short rest (the end of a loaded block, which is cut
  // after its size is reached) joins the block before it instead of standing alone, so
  // rewriting every block does not leave a tiny one after each.
  void Finish() {
    const size_t size = m_out.bytes.size();
    if (size == m_start) return;
    if (!m_out.ends.empty() && size - m_start <= m_blockSize / 8)
      m_out.ends.back() = size;
    else
      m_out.ends.push_back(size);
  }

 private:
  size_t m_blockSize;
  TTextBuffer::TBuilt& m_out;
  size_t m_start = 0;  // where the block being filled starts
  size_t m_lastNewline = std::string::npos;
};

}  // namespace

TTextBuffer::TTextBuffer(size_t blockSize) : m_blockSize(std::max<size_t>(blockSize, 1)) {
  Clear();
}

std::string& TTextBuffer::TBlock::Own() {
  if (arena) {
    owned.assign(loaded);
    loaded = {};
    arena.reset();
  }
  return owned;
}

TTextSnapshot TTextBuffer::Snapshot() {
  TTextSnapshot snapshot;
  snapshot.m_pieces.reserve(m_blocks.size());
  for (TBlock& block : m_blocks) {
    if (!block.arena) {
      auto shared = std::make_shared<const std::string>(std::move(block.owned));
      block.owned = std::string();
      block.loaded = *shared;
      block.arena = std::move(shared);
    }
    snapshot.m_pieces.push_back({block.arena, block.loaded});
  }
  snapshot.m_size = Size();
  return snapshot;
}

std::string TTextSnapshot::Text() const {
  std::string text;
  text.reserve(static_cast<size_t>(m_size) + 1);
  for (const TPiece& piece : m_pieces) text.append(piece.bytes);
  text.resize(static_cast<size_t>(m_size));
  return text;
}

void TTextBuffer::Clear() {
  m_blocks.clear();
  TBlock block;
  block.owned = "\n";
  block.starts = {0};
  m_blocks.push_back(std::move(block));
  m_lineCount = 1;
  m_size = 1;
  Invalidate(0);
}

void TTextBuffer::Invalidate(int fromBlock) {
  m_totalsValid = std::min(m_totalsValid, static_cast<size_t>(std::max(fromBlock, 0)));
}

void TTextBuffer::UpdateTotals() const {
  const size_t n = m_blocks.size();
  if (m_totalsValid >= n && m_firstLine.size() == n) return;
  m_firstLine.resize(n);
  m_firstByte.resize(n);
  size_t b = std::min(m_totalsValid, n);
  int line = 0;
  std::int64_t byte = 0;
  if (b > 0) {
    line = m_firstLine[b - 1] + static_cast<int>(m_blocks[b - 1].starts.size());
    byte = m_firstByte[b - 1] + static_cast<std::int64_t>(m_blocks[b - 1].Size());
  }
  for (; b < n; ++b) {
    m_firstLine[b] = line;
    m_firstByte[b] = byte;
    line += static_cast<int>(m_blocks[b].starts.size());
    byte += static_cast<std::int64_t>(m_blocks[b].Size());
  }
  m_totalsValid = n;
}

void TTextBuffer::IndexLines(TBlock& block, size_t fromLine) {
  fromLine = std::min(fromLine, block.starts.empty() ? 0 : block.starts.size() - 1);
  block.starts.resize(fromLine + 1);
  if (fromLine == 0) block.starts[0] = 0;
  AppendLineStarts(block.Bytes().data(), block.starts[fromLine], block.Size(), block.starts);
}

int TTextBuffer::LineCount() const {
  return m_lineCount;
}

int TTextBuffer::BlockOfLine(TLineIndex line) const {
  UpdateTotals();
  const auto it = std::upper_bound(m_firstLine.begin(), m_firstLine.end(), line.Value());
  return static_cast<int>(it - m_firstLine.begin()) - 1;
}

int TTextBuffer::BlockOfOffset(std::int64_t offset) const {
  UpdateTotals();
  const auto it = std::upper_bound(m_firstByte.begin(), m_firstByte.end(), offset);
  return std::max(static_cast<int>(it - m_firstByte.begin()) - 1, 0);
}

std::string_view TTextBuffer::Line(TLineIndex line) const {
  const int b = BlockOfLine(line);
  const TBlock& block = m_blocks[static_cast<size_t>(b)];
  const size_t local = static_cast<size_t>(line.Value() - m_firstLine[static_cast<size_t>(b)]);
  const size_t start = block.starts[local];
  const size_t end = (local + 1 < block.starts.size() ? block.starts[local + 1] : block.Size()) - 1;
  return block.Bytes().substr(start, end - start);
}

const char* TTextBuffer::LineText(int line) const {
  m_scratch.assign(Line(TLineIndex(line)));
  return m_scratch.c_str();
}

int TTextBuffer::LineLength(TLineIndex line) const {
  return static_cast<int>(Line(line).size());
}

std::int64_t TTextBuffer::LineStart(TLineIndex line) const {
  if (line.Value() >= m_lineCount) return Size() + 1;
  const int b = BlockOfLine(line);
  const size_t local = static_cast<size_t>(line.Value() - m_firstLine[static_cast<size_t>(b)]);
  return m_firstByte[static_cast<size_t>(b)] + m_blocks[static_cast<size_t>(b)].starts[local];
}

std::int64_t TTextBuffer::OffsetOf(TTextCoord coord) const {
  return LineStart(coord.line) + coord.byte.Value();
}

TTextCoord TTextBuffer::CoordOf(std::int64_t offset) const {
  offset = std::clamp<std::int64_t>(offset, 0, Size());
  const int b = BlockOfOffset(offset);
  const TBlock& block = m_blocks[static_cast<size_t>(b)];
  const auto local = static_cast<std::uint32_t>(offset - m_firstByte[static_cast<size_t>(b)]);
  const auto it = std::upper_bound(block.starts.begin(), block.starts.end(), local);
  const size_t line = static_cast<size_t>(it - block.starts.begin()) - 1;
  return {TLineIndex(m_firstLine[static_cast<size_t>(b)] + static_cast<int>(line)),
          TByteOffset(static_cast<int>(local - block.starts[line]))};
}

std::string TTextBuffer::Substring(std::int64_t from, std::int64_t to) const {
  std::string out;
  AppendRange(out, from, to);
  return out;
}

void TTextBuffer::AppendRange(std::string& out, std::int64_t from, std::int64_t to) const {
  from = std::clamp<std::int64_t>(from, 0, Size());
  to = std::clamp<std::int64_t>(to, from, Size());
  if (from == to) return;
  for (int b = BlockOfOffset(from); from < to; ++b) {
    const TBlock& block = m_blocks[static_cast<size_t>(b)];
    const std::int64_t base = m_firstByte[static_cast<size_t>(b)];
    const std::int64_t end = std::min(to, base + static_cast<std::int64_t>(block.Size()));
    out.append(
        block.Bytes().substr(static_cast<size_t>(from - base), static_cast<size_t>(end - from)));
    from = end;
  }
}

void TTextBuffer::Assign(std::string_view text) {
  auto arena = std::make_shared<TTextArena>(text.size() + 1);
  std::memcpy(arena->Data(), text.data(), text.size());
  arena->Data()[text.size()] = '\n';
  Adopt(std::move(arena), text.size() + 1);
}

void TTextBuffer::Adopt(std::shared_ptr<const TTextArena> arena, size_t length) {
  m_blocks.clear();
  m_lineCount = 0;
  m_size = 0;
  Invalidate(0);
  const char* data = arena->Data();
  size_t pos = 0;
  while (pos < length) {
    // Cut after the first LF once the block has reached its size.
    const size_t from = std::min(pos + m_blockSize, length) - 1;
    const void* nl = std::memchr(data + from, '\n', length - from);
    const size_t end = nl ? static_cast<size_t>(static_cast<const char*>(nl) - data) + 1 : length;
    TBlock block;
    block.arena = TTextArena::Hold(arena, pos, end);
    block.loaded = std::string_view(data + pos, end - pos);
    m_blocks.push_back(std::move(block));
    pos = end;
  }
  // The cuts take one short search per block; finding every line is the work worth sharing.
  // The threads take runs of kSharedBlocks blocks in turn.
  const size_t blocks = m_blocks.size();
  const int threads = blocks >= kParallelBlocks ? PartCount(blocks, kParallelBlocks / 2) : 1;
  const int runs = static_cast<int>((blocks + kSharedBlocks - 1) / kSharedBlocks);
  ShareItems(threads, runs, [&](int run) {
    const size_t first = kSharedBlocks * static_cast<size_t>(run);
    for (size_t b = first; b < std::min(blocks, first + kSharedBlocks); ++b) {
      TBlock& block = m_blocks[b];
      block.starts.reserve(1 + CountLineFeeds(block.loaded.data(), 0, block.loaded.size()));
      IndexLines(block, 0);
    }
  });
  for (const TBlock& block : m_blocks) Count(block);
}

TTextBuffer::TChunk TTextBuffer::Chunk(int index) const {
  UpdateTotals();
  const auto b = static_cast<size_t>(index);
  return {m_blocks[b].Bytes(), m_firstByte[b], TLineIndex(m_firstLine[b])};
}

int TTextBuffer::ChunkAt(std::int64_t offset) const {
  return BlockOfOffset(std::clamp<std::int64_t>(offset, 0, Size()));
}

void TTextBuffer::Replace(std::int64_t offset, std::int64_t length, std::string_view text) {
  const TEdit edit{offset, length, text};
  Replace(std::span<const TEdit>(&edit, 1));
}

void TTextBuffer::EditInBlock(int b, std::int64_t offset, std::int64_t length,
                              std::string_view text) {
  TBlock& block = m_blocks[static_cast<size_t>(b)];
  const auto local = static_cast<size_t>(offset - m_firstByte[static_cast<size_t>(b)]);
  const auto it =
      std::upper_bound(block.starts.begin(), block.starts.end(), static_cast<std::uint32_t>(local));
  const size_t line = static_cast<size_t>(it - block.starts.begin()) - 1;
  const int linesBefore = static_cast<int>(block.starts.size());
  block.Own().replace(local, static_cast<size_t>(length), text);
  IndexLines(block, line);
  m_lineCount += static_cast<int>(block.starts.size()) - linesBefore;
  m_size += static_cast<std::int64_t>(text.size()) - length;
  Invalidate(b + 1);
}

void TTextBuffer::Replace(std::span<const TEdit> edits) {
  if (edits.empty()) return;
  UpdateTotals();
  if (edits.size() == 1) {
    const TEdit& e = edits[0];
    const int b = BlockOfOffset(e.offset);
    const TBlock& block = m_blocks[static_cast<size_t>(b)];
    const std::int64_t blockEnd =
        m_firstByte[static_cast<size_t>(b)] + static_cast<std::int64_t>(block.Size());
    const std::int64_t newSize = static_cast<std::int64_t>(block.Size()) - e.length +
                                 static_cast<std::int64_t>(e.text.size());
    // A block of one long line cannot be cut smaller, so an edit that adds no line break
    // stays in place there too.
    const bool fits = newSize <= static_cast<std::int64_t>(2 * m_blockSize) ||
                      (block.starts.size() == 1 && e.text.find('\n') == std::string_view::npos);
    if (e.offset + e.length < blockEnd && fits) {
      EditInBlock(b, e.offset, e.length, e.text);
      return;
    }
  }
  // Group the edits by the runs of blocks they touch; each run is rebuilt once.
  std::vector<TGroup> groups;
  for (size_t i = 0; i < edits.size(); ++i) {
    const int first = BlockOfOffset(edits[i].offset);
    const int last = BlockOfOffset(edits[i].offset + edits[i].length);
    if (!groups.empty() && first <= groups.back().lastBlock) {
      TGroup& g = groups.back();
      g.lastBlock = std::max(g.lastBlock, last);
      g.edits = std::span<const TEdit>(g.edits.data(), g.edits.size() + 1);
    } else {
      groups.push_back({first, last, edits.subspan(i, 1)});
    }
  }
  std::vector<TBlock> result;
  result.reserve(m_blocks.size() + 16);
  TBuilt built;
  int next = 0;  // first old block not yet moved to the result
  for (size_t gi = 0; gi < groups.size(); ++gi) {
    const TGroup& g = groups[gi];
    while (next < g.firstBlock) result.push_back(std::move(m_blocks[static_cast<size_t>(next++)]));
    WriteGroup(g, built);
    for (int b = g.firstBlock; b <= g.lastBlock; ++b) Uncount(m_blocks[static_cast<size_t>(b)]);
    // The first of the following blocks joins the rebuilt ones when it is small.
    next = g.lastBlock + 1;
    const bool groupFollows = gi + 1 < groups.size() && groups[gi + 1].firstBlock == next;
    const size_t lastPiece = built.ends.size() > 1 ? built.ends[built.ends.size() - 2] : 0;
    if (!groupFollows && next < static_cast<int>(m_blocks.size()) && !built.ends.empty() &&
        built.bytes.size() - lastPiece + m_blocks[static_cast<size_t>(next)].Size() <=
            m_blockSize) {
      Uncount(m_blocks[static_cast<size_t>(next)]);
      built.bytes += m_blocks[static_cast<size_t>(next++)].Bytes();
      built.ends.back() = built.bytes.size();
    }
    // No later group reads these blocks: letting them go before the new ones are made keeps
    // the old text and the new one from both being whole at once (unless a snapshot still
    // holds the old). They are moved out, not assigned over: a string assigned an empty one
    // keeps its memory.
    for (int b = g.firstBlock; b < next; ++b)
      TBlock gone = std::move(m_blocks[static_cast<size_t>(b)]);
    AddBuilt(result, built);
  }
  const int firstChanged = groups.front().firstBlock;
  while (next < static_cast<int>(m_blocks.size()))
    result.push_back(std::move(m_blocks[static_cast<size_t>(next++)]));
  m_blocks = std::move(result);
  Invalidate(firstChanged > 0 ? firstChanged - 1 : 0);
}

void TTextBuffer::WriteGroup(const TGroup& g, TBuilt& built) const {
  TBlockWriter writer(m_blockSize, built);
  int block = g.firstBlock;
  // Copies old bytes [from, to) of the group's blocks.
  auto copy = [&](std::int64_t from, std::int64_t to) {
    while (from < to) {
      const auto b = static_cast<size_t>(block);
      const std::string_view bytes = m_blocks[b].Bytes();
      const std::int64_t base = m_firstByte[b];
      const std::int64_t end = base + static_cast<std::int64_t>(bytes.size());
      if (end <= from) {
        ++block;
        continue;
      }
      const std::int64_t stop = std::min(to, end);
      writer.Append(
          bytes.substr(static_cast<size_t>(from - base), static_cast<size_t>(stop - from)));
      from = stop;
    }
  };
  std::int64_t cursor = m_firstByte[static_cast<size_t>(g.firstBlock)];
  for (const TEdit& e : g.edits) {
    copy(cursor, e.offset);
    writer.Append(e.text);
    cursor = e.offset + e.length;
  }
  const auto last = static_cast<size_t>(g.lastBlock);
  copy(cursor, m_firstByte[last] + static_cast<std::int64_t>(m_blocks[last].Size()));
  writer.Finish();
}

void TTextBuffer::Uncount(const TBlock& block) {
  m_lineCount -= static_cast<int>(block.starts.size());
  m_size -= static_cast<std::int64_t>(block.Size());
}

void TTextBuffer::Count(const TBlock& block) {
  m_lineCount += static_cast<int>(block.starts.size());
  m_size += static_cast<std::int64_t>(block.Size());
}

void TTextBuffer::AddBuilt(std::vector<TBlock>& result, const TBuilt& built) {
  size_t from = 0;
  for (const size_t end : built.ends) {
    const std::string_view bytes = std::string_view(built.bytes).substr(from, end - from);
    from = end;
    if (!result.empty() && result.back().Size() + bytes.size() <= m_blockSize / 2) {
      // Small pieces merge into the block before.
      TBlock& prev = result.back();
      Uncount(prev);
      const size_t lastLine = prev.starts.size() - 1;
      prev.Own() += bytes;
      IndexLines(prev, lastLine);
      Count(prev);
      continue;
    }
    TBlock block;
    block.owned.assign(bytes);
    IndexLines(block, 0);
    Count(block);
    result.push_back(std::move(block));
  }
}

void TTextBuffer::Check() const {
  auto fail = [](const std::string& what) { throw std::logic_error("text buffer: " + what); };
  if (m_blocks.empty()) fail("no block");
  int lines = 0;
  std::int64_t size = 0;
  UpdateTotals();
  for (size_t b = 0; b < m_blocks.size(); ++b) {
    const TBlock& block = m_blocks[b];
    const std::string at = "block " + std::to_string(b) + ": ";
    const std::string_view bytes = block.Bytes();
    if (bytes.empty() || bytes.back() != '\n') fail(at + "does not end in LF");
    if (m_firstLine[b] != lines || m_firstByte[b] != size) fail(at + "wrong running totals");
    std::vector<std::uint32_t> starts{0};
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
      if (bytes[i] == '\n') starts.push_back(static_cast<std::uint32_t>(i + 1));
    if (starts != block.starts) fail(at + "wrong line starts");
    lines += static_cast<int>(block.starts.size());
    size += static_cast<std::int64_t>(block.Size());
  }
  if (lines != m_lineCount)
    fail("line count " + std::to_string(m_lineCount) + ", counted " + std::to_string(lines));
  if (size != m_size) fail("size " + std::to_string(m_size) + ", counted " + std::to_string(size));
}
