// Start states per line and the re-scan after edits.
#include "platform/editor/LineStateCache.h"

#include <algorithm>

void TLineStateCache::SetHighlighter(TSynCustomHighlighter* highlighter) {
  m_highlighter = highlighter;
  FullRescan();
}

void TLineStateCache::FullRescan() {
  const int n = m_source.LineCount();
  m_starts.assign(static_cast<size_t>(n), kUnscanned);
  m_mustReach = -1;
  if (!m_highlighter || n == 0) {
    std::fill(m_starts.begin(), m_starts.end(), 0);
    m_validThrough = n - 1;
    return;
  }
  m_highlighter->ResetLineState();
  if (m_budget != kUnbounded) {
    // Line 0 gets the initial state; everything below must be scanned before it counts.
    m_starts[0] = m_highlighter->SaveLineState();
    m_validThrough = 0;
    m_mustReach = n - 1;
    Scan(m_budget);
    return;
  }
  for (int k = 0; k < n; ++k) {
    m_starts[static_cast<size_t>(k)] = m_highlighter->SaveLineState();
    m_highlighter->BeginLine(m_source.LineText(k), k);
    m_highlighter->ScanToLineEnd();
  }
  m_validThrough = n - 1;
}

void TLineStateCache::MarkDirty(int from, int mustReach) {
  m_validThrough = std::min(m_validThrough, from);
  m_mustReach = std::max(m_mustReach, mustReach);
  Scan(m_budget);
}

void TLineStateCache::LineChanged(int line) {
  if (line < 0 || line >= Count()) return;
  if (!m_highlighter) return;
  MarkDirty(line, line);
}

void TLineStateCache::LinesReplaced(int line, int oldCount, int newCount) {
  if (line < 0 || line >= Count() || oldCount <= 0 || newCount <= 0) return;
  oldCount = std::min(oldCount, Count() - line);
  const int delta = newCount - oldCount;
  const auto at = m_starts.begin() + line + 1;
  if (delta > 0)
    m_starts.insert(at, static_cast<size_t>(delta), kUnscanned);
  else if (delta < 0)
    m_starts.erase(at, at - delta);
  const int oldEnd = line + oldCount;  // first line after the replaced ones
  if (m_mustReach >= oldEnd)
    m_mustReach += delta;
  else if (m_mustReach > line)
    m_mustReach = line;
  if (!m_highlighter) {
    std::fill(m_starts.begin() + line, m_starts.begin() + line + newCount, 0);
    m_validThrough = Count() - 1;
    return;
  }
  // Line `line` itself keeps its start state, so the scan may start there.
  if (m_validThrough > line) m_validThrough = line;
  MarkDirty(line, line + newCount - 1);
}

void TLineStateCache::LinesInserted(int line, int count) {
  if (count <= 0) return;
  line = std::clamp(line, 0, Count());
  m_starts.insert(m_starts.begin() + line, static_cast<size_t>(count), kUnscanned);
  if (m_validThrough >= line) m_validThrough += count;
  if (m_mustReach >= line) m_mustReach += count;
  if (!m_highlighter) {
    std::fill(m_starts.begin() + line, m_starts.begin() + line + count, 0);
    m_validThrough = Count() - 1;
    return;
  }
  if (line == 0) {
    m_highlighter->ResetLineState();
    m_starts[0] = m_highlighter->SaveLineState();
    m_validThrough = std::min(m_validThrough, 0);
    MarkDirty(0, count - 1);
  } else {
    MarkDirty(line - 1, line + count - 1);
  }
}

void TLineStateCache::LinesDeleted(int line, int count) {
  if (line < 0 || line >= Count() || count <= 0) return;
  count = std::min(count, Count() - line);
  m_starts.erase(m_starts.begin() + line, m_starts.begin() + line + count);
  if (m_validThrough >= line + count)
    m_validThrough -= count;
  else if (m_validThrough >= line)
    m_validThrough = line - 1;
  if (m_mustReach >= line + count)
    m_mustReach -= count;
  else if (m_mustReach >= line)
    m_mustReach = line - 1;
  if (!m_highlighter || Count() == 0) {
    m_validThrough = Count() - 1;
    return;
  }
  if (line == 0) {
    m_highlighter->ResetLineState();
    m_starts[0] = m_highlighter->SaveLineState();
    m_validThrough = std::max(m_validThrough, 0);
    MarkDirty(0, -1);
  } else {
    MarkDirty(line - 1, line - 1);
  }
}

bool TLineStateCache::Scan(int maxLines) {
  const int n = Count();
  if (!m_highlighter || m_validThrough >= n - 1) {
    m_validThrough = std::max(m_validThrough, n - 1);
    m_mustReach = -1;
    return true;
  }
  int j = std::max(m_validThrough, 0);
  if (j >= n - 1) {
    // The last line's end state goes nowhere.
    m_validThrough = n - 1;
    m_mustReach = -1;
    return true;
  }
  if (m_validThrough < 0) {
    m_highlighter->ResetLineState();
    m_starts[0] = m_highlighter->SaveLineState();
  } else {
    m_highlighter->RestoreLineState(m_starts[static_cast<size_t>(j)]);
  }
  // Line j's start state is right; scan it and carry its end state on.
  int scanned = 0;
  while (true) {
    m_highlighter->BeginLine(m_source.LineText(j), j);
    m_highlighter->ScanToLineEnd();
    ++scanned;
    const int m = j + 1;
    if (m >= n) break;
    const TLineState state = m_highlighter->SaveLineState();
    if (m > m_mustReach && state == m_starts[static_cast<size_t>(m)]) break;
    m_starts[static_cast<size_t>(m)] = state;
    j = m;
    if (scanned >= maxLines) {
      // Line j+1's stored state came from line j's old start state, so the scan that
      // resumes here may stop only past this frontier, whatever edits come first.
      m_validThrough = j;
      m_mustReach = std::max(m_mustReach, j);
      return false;
    }
  }
  m_validThrough = n - 1;
  m_mustReach = -1;
  return true;
}

bool TLineStateCache::ContinueScan(int maxLines) {
  return Scan(maxLines);
}

void TLineStateCache::EnsureValidThrough(int line) {
  while (m_validThrough < line && !Scan(std::max(1, line - m_validThrough))) {
  }
}
