// Blocks of whole lines, their line-start tables and running totals.
#include "platform/editor/TextBuffer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// Position of the last LF in [from, to) of `s`, or npos.
size_t LastNewline(const std::string& s, size_t from, size_t to) {
  if (to <= from) return std::string::npos;
  const size_t at = std::string_view(s).substr(from, to - from).rfind('\n');
  return at == std::string::npos ? at : from + at;
}

}  // namespace

// Collects the bytes of rebuilt blocks and cuts them into blocks near the block size, always
// just after an LF.
class TBlockWriter {
 public:
  TBlockWriter(size_t blockSize, std::vector<std::string>& out)
      : m_blockSize(blockSize), m_out(out) {}

  void Append(std::string_view bytes) {
    while (!bytes.empty()) {
      // Past the block size inside a long line, go on in block-sized steps.
      const size_t room = m_cur.size() < m_blockSize ? m_blockSize - m_cur.size() : m_blockSize;
      const size_t take = std::min(bytes.size(), room);
      const size_t base = m_cur.size();
      m_cur.append(bytes.data(), take);
      bytes.remove_prefix(take);
      const size_t nl = LastNewline(m_cur, base, m_cur.size());
      if (nl != std::string::npos) m_lastNewline = nl;
      if (m_cur.size() >= m_blockSize && m_lastNewline != std::string::npos) Cut();
    }
  }

  // The rest, which ends in an LF.
  void Finish() {
    if (!m_cur.empty()) m_out.emplace_back(m_cur);
    m_cur.clear();
    m_lastNewline = std::string::npos;
  }

 private:
  // Blocks are copied out at their exact size; the working string keeps its room.
  void Cut() {
    const size_t end = m_lastNewline + 1;
    m_out.emplace_back(m_cur.data(), end);
    m_cur.erase(0, end);
    m_lastNewline = std::string::npos;
  }

  size_t m_blockSize;
  std::vector<std::string>& m_out;
  std::string m_cur;
  size_t m_lastNewline = std::string::npos;
};

TTextBuffer::TTextBuffer(size_t blockSize) : m_blockSize(std::max<size_t>(blockSize, 1)) {
  Clear();
}

void TTextBuffer::Clear() {
  m_blocks.clear();
  m_blocks.push_back({"\n", {0}});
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
    byte = m_firstByte[b - 1] + static_cast<std::int64_t>(m_blocks[b - 1].bytes.size());
  }
  for (; b < n; ++b) {
    m_firstLine[b] = line;
    m_firstByte[b] = byte;
    line += static_cast<int>(m_blocks[b].starts.size());
    byte += static_cast<std::int64_t>(m_blocks[b].bytes.size());
  }
  m_totalsValid = n;
}

void TTextBuffer::IndexLines(TBlock& block, size_t fromLine) {
  fromLine = std::min(fromLine, block.starts.empty() ? 0 : block.starts.size() - 1);
  block.starts.resize(fromLine + 1);
  if (fromLine == 0) block.starts[0] = 0;
  const char* data = block.bytes.data();
  const size_t size = block.bytes.size();
  size_t pos = block.starts[fromLine];
  while (pos < size) {
    const void* nl = std::memchr(data + pos, '\n', size - pos);
    if (!nl) break;
    pos = static_cast<size_t>(static_cast<const char*>(nl) - data) + 1;
    if (pos < size) block.starts.push_back(static_cast<std::uint32_t>(pos));
  }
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
  const size_t end =
      (local + 1 < block.starts.size() ? block.starts[local + 1] : block.bytes.size()) - 1;
  return std::string_view(block.bytes).substr(start, end - start);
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
    const std::int64_t end = std::min(to, base + static_cast<std::int64_t>(block.bytes.size()));
    out.append(block.bytes, static_cast<size_t>(from - base), static_cast<size_t>(end - from));
    from = end;
  }
}

void TTextBuffer::Assign(std::string_view text) {
  StartAppend();
  AppendText(text);
  FinishAppend();
}

void TTextBuffer::StartAppend() {
  m_blocks.clear();
  m_lineCount = 0;
  m_size = 0;
  Invalidate(0);
}

void TTextBuffer::AppendText(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    // The last block is open (not yet indexed) while it lacks its final LF.
    if (m_blocks.empty() || !m_blocks.back().starts.empty()) m_blocks.emplace_back();
    TBlock& open = m_blocks.back();
    const size_t have = open.bytes.size();
    const size_t need = m_blockSize > have ? m_blockSize - have : 1;
    const size_t cutFrom = std::min(pos + need - 1, text.size());
    const void* nl = std::memchr(text.data() + cutFrom, '\n', text.size() - cutFrom);
    if (!nl) {
      open.bytes.append(text.data() + pos, text.size() - pos);
      break;
    }
    // The block ends after this LF and is complete.
    const size_t end = static_cast<size_t>(static_cast<const char*>(nl) - text.data()) + 1;
    open.bytes.reserve(have + end - pos);
    open.bytes.append(text.data() + pos, end - pos);
    if (open.bytes.capacity() > open.bytes.size() + open.bytes.size() / 8 + 64)
      open.bytes.shrink_to_fit();
    IndexLines(open, 0);
    m_lineCount += static_cast<int>(open.starts.size());
    m_size += static_cast<std::int64_t>(open.bytes.size());
    pos = end;
  }
}

void TTextBuffer::FinishAppend() {
  if (m_blocks.empty() || !m_blocks.back().starts.empty()) m_blocks.emplace_back();
  TBlock& last = m_blocks.back();
  last.bytes += '\n';
  if (last.bytes.capacity() > last.bytes.size() + last.bytes.size() / 8 + 64)
    last.bytes.shrink_to_fit();
  IndexLines(last, 0);
  m_lineCount += static_cast<int>(last.starts.size());
  m_size += static_cast<std::int64_t>(last.bytes.size());
  Invalidate(0);
}

TTextBuffer::TChunk TTextBuffer::Chunk(int index) const {
  UpdateTotals();
  const auto b = static_cast<size_t>(index);
  return {m_blocks[b].bytes, m_firstByte[b], TLineIndex(m_firstLine[b])};
}

int TTextBuffer::ChunkAt(std::int64_t offset) const {
  return BlockOfOffset(std::clamp<std::int64_t>(offset, 0, Size()));
}

size_t TTextBuffer::Capacity() const {
  size_t total = 0;
  for (const TBlock& b : m_blocks)
    total += b.bytes.capacity() + b.starts.capacity() * sizeof(std::uint32_t);
  return total;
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
  block.bytes.replace(local, static_cast<size_t>(length), text);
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
        m_firstByte[static_cast<size_t>(b)] + static_cast<std::int64_t>(block.bytes.size());
    const std::int64_t newSize = static_cast<std::int64_t>(block.bytes.size()) - e.length +
                                 static_cast<std::int64_t>(e.text.size());
    if (e.offset + e.length < blockEnd && newSize <= static_cast<std::int64_t>(2 * m_blockSize)) {
      EditInBlock(b, e.offset, e.length, e.text);
      return;
    }
  }
  // Group the edits by the runs of blocks they touch; each run is rebuilt once.
  struct TGroup {
    int firstBlock, lastBlock;
    size_t firstEdit, lastEdit;
  };
  std::vector<TGroup> groups;
  for (size_t i = 0; i < edits.size(); ++i) {
    const int first = BlockOfOffset(edits[i].offset);
    const int last = BlockOfOffset(edits[i].offset + edits[i].length);
    if (!groups.empty() && first <= groups.back().lastBlock) {
      groups.back().lastBlock = std::max(groups.back().lastBlock, last);
      groups.back().lastEdit = i;
    } else {
      groups.push_back({first, last, i, i});
    }
  }
  std::vector<TBlock> result;
  result.reserve(m_blocks.size() + 16);
  std::vector<std::string> built;
  int next = 0;  // first old block not yet moved to the result
  for (const TGroup& g : groups) {
    while (next < g.firstBlock) result.push_back(std::move(m_blocks[static_cast<size_t>(next++)]));
    TBlockWriter writer(m_blockSize, built);
    // Copies old bytes [from, to) of the group's blocks.
    int cursorBlock = g.firstBlock;
    auto copy = [&](std::int64_t from, std::int64_t to) {
      while (from < to) {
        while (m_firstByte[static_cast<size_t>(cursorBlock)] +
                   static_cast<std::int64_t>(
                       m_blocks[static_cast<size_t>(cursorBlock)].bytes.size()) <=
               from)
          ++cursorBlock;
        const std::string& bytes = m_blocks[static_cast<size_t>(cursorBlock)].bytes;
        const std::int64_t base = m_firstByte[static_cast<size_t>(cursorBlock)];
        const std::int64_t end = std::min(to, base + static_cast<std::int64_t>(bytes.size()));
        writer.Append(std::string_view(bytes).substr(static_cast<size_t>(from - base),
                                                     static_cast<size_t>(end - from)));
        from = end;
      }
    };
    std::int64_t cursor = m_firstByte[static_cast<size_t>(g.firstBlock)];
    for (size_t i = g.firstEdit; i <= g.lastEdit; ++i) {
      copy(cursor, edits[i].offset);
      writer.Append(edits[i].text);
      cursor = edits[i].offset + edits[i].length;
    }
    const TBlock& lastOld = m_blocks[static_cast<size_t>(g.lastBlock)];
    copy(cursor, m_firstByte[static_cast<size_t>(g.lastBlock)] +
                     static_cast<std::int64_t>(lastOld.bytes.size()));
    writer.Finish();
    for (int b = g.firstBlock; b <= g.lastBlock; ++b) {
      m_lineCount -= static_cast<int>(m_blocks[static_cast<size_t>(b)].starts.size());
      m_size -= static_cast<std::int64_t>(m_blocks[static_cast<size_t>(b)].bytes.size());
    }
    // The first of the following blocks joins the rebuilt ones when it is small.
    next = g.lastBlock + 1;
    const bool groupFollows = &g != &groups.back() && (&g + 1)->firstBlock == next;
    if (!groupFollows && next < static_cast<int>(m_blocks.size()) && !built.empty() &&
        built.back().size() + m_blocks[static_cast<size_t>(next)].bytes.size() <= m_blockSize) {
      TBlock& follower = m_blocks[static_cast<size_t>(next)];
      m_lineCount -= static_cast<int>(follower.starts.size());
      m_size -= static_cast<std::int64_t>(follower.bytes.size());
      built.back() += follower.bytes;
      ++next;
    }
    for (std::string& bytes : built) {
      if (!result.empty() && result.back().bytes.size() + bytes.size() <= m_blockSize / 2) {
        // Small pieces merge into the block before.
        TBlock& prev = result.back();
        m_lineCount -= static_cast<int>(prev.starts.size());
        m_size -= static_cast<std::int64_t>(prev.bytes.size());
        const size_t lastLine = prev.starts.size() - 1;
        prev.bytes += bytes;
        IndexLines(prev, lastLine);
        m_lineCount += static_cast<int>(prev.starts.size());
        m_size += static_cast<std::int64_t>(prev.bytes.size());
        continue;
      }
      TBlock block;
      block.bytes = std::move(bytes);
      IndexLines(block, 0);
      m_lineCount += static_cast<int>(block.starts.size());
      m_size += static_cast<std::int64_t>(block.bytes.size());
      result.push_back(std::move(block));
    }
    built.clear();
  }
  const int firstChanged = groups.front().firstBlock;
  while (next < static_cast<int>(m_blocks.size()))
    result.push_back(std::move(m_blocks[static_cast<size_t>(next++)]));
  m_blocks = std::move(result);
  Invalidate(firstChanged > 0 ? firstChanged - 1 : 0);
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
    if (block.bytes.empty() || block.bytes.back() != '\n') fail(at + "does not end in LF");
    if (m_firstLine[b] != lines || m_firstByte[b] != size) fail(at + "wrong running totals");
    std::vector<std::uint32_t> starts{0};
    for (size_t i = 0; i + 1 < block.bytes.size(); ++i)
      if (block.bytes[i] == '\n') starts.push_back(static_cast<std::uint32_t>(i + 1));
    if (starts != block.starts) fail(at + "wrong line starts");
    lines += static_cast<int>(block.starts.size());
    size += static_cast<std::int64_t>(block.bytes.size());
  }
  if (lines != m_lineCount)
    fail("line count " + std::to_string(m_lineCount) + ", counted " + std::to_string(lines));
  if (size != m_size) fail("size " + std::to_string(m_size) + ", counted " + std::to_string(size));
}
