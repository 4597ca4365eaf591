// Start states per line and the re-scan after edits.
#include "platform/editor/LineStateCache.h"

#include <algorithm>

void TLineStateCache::SetHighlighter(TSynCustomHighlighter* highlighter) {
  m_highlighter = highlighter;
  FullRescan();
}

// Number 0 is the empty context, which is what the zeroed table refers to. The table gets entries
// only for a highlighter that carries contexts, so the other methods test whether it is empty
// instead of asking the highlighter.
void TLineStateCache::ResetContexts(int lineCount) {
  m_pool.assign(1, TLineContext());
  m_poolIndex.clear();
  m_poolIndex.emplace(TLineContext(), 0);
  m_lastContext = 0;
  if (m_highlighter && m_highlighter->CarriesLineContext())
    m_contexts = Fresh<std::uint32_t>(static_cast<size_t>(lineCount));
  else
    m_contexts = TZeroedVector<std::uint32_t>();
}

std::uint32_t TLineStateCache::SaveContext(int line) {
  if (m_contexts.empty()) return 0;
  m_scratch.clear();
  m_highlighter->SaveLineContext(m_scratch, line);
  // Neighbouring lines mostly share their context.
  if (m_scratch == m_pool[m_lastContext]) return m_lastContext;
  // The number offered is the pool's size before the push, so index and pool stay in step; a
  // context already known keeps its old number.
  const auto [it, added] =
      m_poolIndex.emplace(m_scratch, static_cast<std::uint32_t>(m_pool.size()));
  if (added) m_pool.push_back(m_scratch);
  m_lastContext = it->second;
  return m_lastContext;
}

// The context stored for a line was saved with the number of the line above, just scanned, but is
// restored with the number of the line about to be scanned.
void TLineStateCache::RestoreStart(int line) const {
  m_highlighter->RestoreLineState(m_starts[static_cast<size_t>(line)]);
  if (m_contexts.empty()) return;
  const TLineContext& context = m_pool[m_contexts[static_cast<size_t>(line)]];
  TLineContextReader in{context.data(), context.data() + context.size()};
  m_highlighter->RestoreLineContext(in, line);
}

void TLineStateCache::FullRescan() {
  m_fullRescanGeneration = ++m_generation;
  const int n = m_source.LineCount();
  m_starts = Fresh<TLineState>(static_cast<size_t>(n));
  m_untrusted.clear();
  ResetContexts(n);
  if (!m_highlighter || n == 0) {
    // Without a highlighter every line starts in state 0, which the fresh table holds.
    m_validThrough = n - 1;
    return;
  }
  m_highlighter->ResetLineState();
  if (m_budget != kUnbounded) {
    // Line 0 gets the initial state; everything below waits for its scan.
    m_starts[0] = m_highlighter->SaveLineState();
    if (!m_contexts.empty()) m_contexts[0] = SaveContext(-1);
    m_validThrough = 0;
    // The zeros of the fresh table could equal a real state and end the scan too early, so every
    // line below the first is marked.
    Distrust(1, n - 1);
    Scan(m_budget, false);
    return;
  }
  for (int k = 0; k < n; ++k) {
    m_starts[static_cast<size_t>(k)] = m_highlighter->SaveLineState();
    if (!m_contexts.empty()) m_contexts[static_cast<size_t>(k)] = SaveContext(k - 1);
    m_highlighter->BeginLine(m_source.LineText(k), k);
    m_highlighter->ScanToLineEnd();
  }
  m_validThrough = n - 1;
}

void TLineStateCache::Distrust(int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, Count() - 1);
  if (first > last) return;
  m_untrusted.push_back({first, last});
  std::sort(m_untrusted.begin(), m_untrusted.end(),
            [](const TRange& a, const TRange& b) { return a.first < b.first; });
  // Merge what overlaps or touches.
  std::vector<TRange> merged;
  for (const TRange& r : m_untrusted) {
    // The + 1 joins neighbours as well: 3..5 and 6..8 become 3..8.
    if (!merged.empty() && r.first <= merged.back().last + 1)
      merged.back().last = std::max(merged.back().last, r.last);
    else
      merged.push_back(r);
  }
  m_untrusted = std::move(merged);
}

bool TLineStateCache::Distrusted(int line) const {
  // The stretches are sorted and apart, so only the last one starting at or before `line` can hold
  // it.
  const auto it = std::upper_bound(m_untrusted.begin(), m_untrusted.end(), line,
                                   [](int l, const TRange& r) { return l < r.first; });
  return it != m_untrusted.begin() && std::prev(it)->last >= line;
}

void TLineStateCache::LineChanged(int line) {
  LinesReplaced(line, 1, 1);
}

void TLineStateCache::LinesInserted(int line, int count) {
  if (count <= 0) return;
  if (Count() == 0) {
    FullRescan();
    return;
  }
  // The line before the new ones (or, at the top, the old first line) is taken as part of
  // the change, so the scan starts there.
  line = std::clamp(line, 0, Count());
  if (line == 0)
    LinesReplaced(0, 1, 1 + count);
  else
    LinesReplaced(line - 1, 1, 1 + count);
}

void TLineStateCache::LinesDeleted(int line, int count) {
  if (line < 0 || line >= Count() || count <= 0) return;
  count = std::min(count, Count() - line);
  // No line is left to scan from, so the tables are emptied here; the pool stays, as its numbers
  // remain valid until the next full re-scan.
  if (count == Count()) {
    ++m_generation;
    m_starts.clear();
    m_contexts.clear();
    m_untrusted.clear();
    m_validThrough = -1;
    return;
  }
  if (line == 0)
    LinesReplaced(0, count + 1, 1);
  else
    LinesReplaced(line - 1, count + 1, 1);
}

void TLineStateCache::LinesReplaced(int line, int oldCount, int newCount) {
  if (line < 0 || line >= Count() || oldCount <= 0 || newCount <= 0) return;
  ++m_generation;
  oldCount = std::min(oldCount, Count() - line);
  const int delta = newCount - oldCount;
  // Entries go in or out after `line`, whose own start state depends on the text above and stays.
  const auto at = m_starts.begin() + line + 1;
  if (delta > 0)
    m_starts.insert(at, static_cast<size_t>(delta), kUnscanned);
  else if (delta < 0)
    m_starts.erase(at, at - delta);
  if (!m_contexts.empty()) {
    const auto c = m_contexts.begin() + line + 1;
    if (delta > 0)
      m_contexts.insert(c, static_cast<size_t>(delta), 0);
    else if (delta < 0)
      m_contexts.erase(c, c - delta);
  }
  // Keep the untrusted stretches on their lines.
  const int oldEnd = line + oldCount;  // first line after the replaced ones, before
  std::vector<TRange> kept;
  for (TRange r : m_untrusted) {
    if (r.first >= oldEnd) {
      r.first += delta;
      r.last += delta;
    } else if (r.last > line) {
      r.first = std::min(r.first, line + 1);
      r.last = r.last >= oldEnd ? r.last + delta : line + newCount - 1;
    }
    if (r.first <= r.last) kept.push_back(r);
  }
  m_untrusted = std::move(kept);
  if (!m_highlighter) {
    // New lines were filled with kUnscanned, but without a highlighter every line starts in state
    // 0.
    std::fill(m_starts.begin() + line, m_starts.begin() + line + newCount, 0);
    m_untrusted.clear();
    m_validThrough = Count() - 1;
    return;
  }
  if (line > m_validThrough) {
    // Below a scan still on its way, which will get here: the state after the new lines is
    // stale too, so it may not stop there.
    Distrust(line + 1, line + newCount);
    return;
  }
  // The scan starts at `line`, so it computes the state after the last new line itself.
  m_validThrough = line;
  Distrust(line + 1, line + newCount - 1);
  Scan(m_budget, true);
}

// Each scanned line yields the start state of the next. The result is true only when every line is
// valid; a local scan that ends at a matching state returns false while stretches remain below.
bool TLineStateCache::Scan(int maxLines, bool local) {
  const int n = Count();
  if (!m_highlighter || m_validThrough >= n - 1) {
    m_validThrough = std::max(m_validThrough, n - 1);
    m_untrusted.clear();
    return true;
  }
  int j = std::max(m_validThrough, 0);
  if (m_validThrough < 0) {
    m_highlighter->ResetLineState();
    m_starts[0] = m_highlighter->SaveLineState();
    if (!m_contexts.empty()) m_contexts[0] = SaveContext(-1);
  } else {
    RestoreStart(j);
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
    const std::uint32_t context = SaveContext(j);
    // A match counts only if state and context both agree and the line is trusted; a stale entry
    // could be equal by chance while the lines after it are wrong.
    if (state == m_starts[static_cast<size_t>(m)] && context == StartContext(m) &&
        !Distrusted(m)) {
      // From here the stored states follow from each other up to the next untrusted stretch.
      const auto next = std::find_if(m_untrusted.begin(), m_untrusted.end(),
                                     [m](const TRange& r) { return r.first > m; });
      if (next == m_untrusted.end()) break;
      m_untrusted.erase(m_untrusted.begin(), next);
      m_validThrough = m_untrusted.front().first - 1;
      if (local || scanned >= maxLines) return false;
      j = m_validThrough;
      RestoreStart(j);
      continue;
    }
    m_starts[static_cast<size_t>(m)] = state;
    if (!m_contexts.empty()) m_contexts[static_cast<size_t>(m)] = context;
    j = m;
    // Stretches now scanned are dropped, and one reached partway is cut to begin after line j.
    while (!m_untrusted.empty() && m_untrusted.front().last <= j)
      m_untrusted.erase(m_untrusted.begin());
    if (!m_untrusted.empty() && m_untrusted.front().first <= j) m_untrusted.front().first = j + 1;
    if (scanned >= maxLines) {
      // Line j+1's stored state followed from line j's old start state, not the new one.
      m_validThrough = j;
      Distrust(j + 1, j + 1);
      return false;
    }
  }
  m_validThrough = n - 1;
  m_untrusted.clear();
  return true;
}

bool TLineStateCache::ContinueScan(int maxLines) {
  return Scan(maxLines, false);
}

void TLineStateCache::EnsureValidThrough(int line) {
  while (m_validThrough < line && !Scan(std::max(1, line - m_validThrough), false)) {
  }
}

bool TLineStateCache::TakeScanned(int first, std::span<const TLineState> states,
                                  std::span<const std::uint32_t> contexts,
                                  const std::vector<TLineContext>& pool,
                                  std::uint64_t generation) {
  const int size = static_cast<int>(states.size());
  // Results must start no later than the first line not yet valid, as a gap would leave lines
  // without a right state. Overlap with valid lines is fine.
  if (generation != m_generation || !m_highlighter || first < 0 || first > m_validThrough + 1 ||
      size > Count() - first || (!m_contexts.empty() && contexts.size() != states.size()))
    return false;
  const int last = first + size - 1;
  if (last <= m_validThrough) return true;
  std::vector<std::uint32_t> numbers;
  if (!m_contexts.empty()) {
    // Checked before the pool is touched, so a refusal leaves the cache as it was.
    if (std::any_of(contexts.begin(), contexts.end(),
                    [&pool](std::uint32_t n) { return n >= pool.size(); }))
      return false;
    numbers.resize(pool.size());
    for (size_t i = 0; i < pool.size(); ++i) {
      // The numbers in `contexts` count in the caller's pool, so each of its contexts is given its
      // number in this one.
      const auto [it, added] =
          m_poolIndex.emplace(pool[i], static_cast<std::uint32_t>(m_pool.size()));
      if (added) m_pool.push_back(pool[i]);
      numbers[i] = it->second;
    }
  }
  // Lines already valid keep their states; only those after them are taken over.
  for (int k = m_validThrough + 1; k <= last; ++k) {
    const auto at = static_cast<size_t>(k - first);
    m_starts[static_cast<size_t>(k)] = states[at];
    if (!m_contexts.empty()) m_contexts[static_cast<size_t>(k)] = numbers[contexts[at]];
  }
  m_validThrough = last;
  // The untrusted stretches lie below the valid lines.
  while (!m_untrusted.empty() && m_untrusted.front().last <= last)
    m_untrusted.erase(m_untrusted.begin());
  if (!m_untrusted.empty() && m_untrusted.front().first <= last)
    m_untrusted.front().first = last + 1;
  if (m_validThrough >= Count() - 1) m_untrusted.clear();
  return true;
}
