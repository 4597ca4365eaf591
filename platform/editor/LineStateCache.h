// The editor control's side of the highlighter contract: the line state in force at the start
// of every line, kept aligned with the text by the one path that inserts and removes lines.
// After an edit only as many lines are re-scanned as needed until a start state comes out
// unchanged. Scanning can be bounded: what is left is marked, and painting or idle time
// continues it, so a change at the top of a huge file never blocks.
//
// The cache knows two things: the lines 0 .. ValidThrough() whose start states are right,
// and the stretches below them whose stored states cannot be trusted (not scanned yet, or
// following an edited line). Anywhere else a stored state is the end state of the line
// above scanned from its stored state, so a scan that meets an unchanged state there may
// skip ahead to the next untrusted stretch. That keeps an edit near the top cheap while the
// rest of a freshly loaded file is still being scanned.
//
// A highlighter that carries a line context beside its state (an embedded-language one) gets
// it stored per line too, so that a scan restarted anywhere goes on exactly as the continuous
// scan did. Contexts repeat (a page has few distinct ones), so each line keeps the number of
// its context in a pool of the distinct ones, and none at all for other highlighters.
#pragma once

#include <climits>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "highlight/SynHighlighter.h"
#include "platform/editor/ZeroedAllocator.h"

// Where the cache reads line texts from. The pointer returned stays valid until the next call.
class TLineSource {
 public:
  virtual ~TLineSource() = default;
  virtual int LineCount() const = 0;
  virtual const char* LineText(int line) const = 0;
};

class TLineStateCache {
 public:
  static constexpr TLineState kUnscanned = 0xFFFFFFFFu;
  static constexpr int kUnbounded = INT_MAX;

  explicit TLineStateCache(const TLineSource& source) : m_source(source) {}

  // Attaches (or with none, detaches) a highlighter and re-scans the whole text.
  void SetHighlighter(TSynCustomHighlighter* highlighter);
  TSynCustomHighlighter* Highlighter() const { return m_highlighter; }

  // Full re-scan: reset, then every line's start state from the line before it. With a scan
  // budget only that many lines are scanned now and the rest is left pending.
  void FullRescan();

  // The text of line `line` changed in place.
  void LineChanged(int line);
  // `count` lines were inserted before line `line` (so they are lines line .. line+count-1).
  void LinesInserted(int line, int count);
  // `count` lines starting at `line` were removed.
  void LinesDeleted(int line, int count);
  // Lines line .. line+oldCount-1 became lines line .. line+newCount-1 (one edit that may
  // change, insert and remove lines at once). Line `line` keeps its start state, which
  // depends only on the lines above it; the scan starts there and goes on at least through
  // the new lines, then as far as start states change.
  void LinesReplaced(int line, int oldCount, int newCount);
  // The whole text was replaced (a file loaded).
  void TextReplaced() { FullRescan(); }

  // The start state of a line; valid for lines up to ValidThrough().
  TLineState StartState(int line) const { return m_starts[static_cast<size_t>(line)]; }
  // The number of the line's start context (0 for an empty one); valid as StartState is.
  std::uint32_t StartContext(int line) const {
    return m_contexts.empty() ? 0 : m_contexts[static_cast<size_t>(line)];
  }
  // Puts the highlighter in the state (and context) in force at the start of `line`, which
  // must be up to date.
  void RestoreStart(int line) const;
  int Count() const { return static_cast<int>(m_starts.size()); }
  // Start states of lines 0 .. ValidThrough() are up to date.
  int ValidThrough() const { return m_validThrough; }
  bool Complete() const { return m_validThrough >= Count() - 1; }

  // Continues a pending re-scan for at most `maxLines` lines; returns true when complete.
  bool ContinueScan(int maxLines);
  // Scans as far as needed for `line`'s start state to be up to date.
  void EnsureValidThrough(int line);

  // The words of the line's start context; valid as StartState is.
  const TLineContext& StartContextWords(int line) const { return m_pool[StartContext(line)]; }

  // Goes up with every change of the text or the highlighter, so that states found
  // elsewhere for the text as it stood can be told from states of the text as it stands.
  std::uint64_t Generation() const { return m_generation; }
  // No edit since the last full re-scan (a load, a new text or highlighter).
  bool UneditedSinceFullRescan() const { return m_generation == m_fullRescanGeneration; }
  // Start states of lines first .. first+states.size()-1, found elsewhere for the text of
  // generation `generation`, their contexts numbered in `pool`. Taken only while nothing
  // changed since and when they go on from the valid lines; false when refused.
  bool TakeScanned(int first, std::span<const TLineState> states,
                   std::span<const std::uint32_t> contexts, const std::vector<TLineContext>& pool,
                   std::uint64_t generation);

  // Lines scanned at most per edit before the rest is left for ContinueScan.
  void SetScanBudget(int lines) { m_budget = lines > 0 ? lines : 1; }

 private:
  struct TRange {
    int first, last;
  };
  void Distrust(int first, int last);
  bool Distrusted(int line) const;
  // Scans from ValidThrough(); an edit's scan (`local`) ends where states stop changing,
  // the others go on into the untrusted stretches until `maxLines` are done.
  bool Scan(int maxLines, bool local);
  // The highlighter's context after scanning line `line`, as a number of the pool.
  std::uint32_t SaveContext(int line);
  void ResetContexts(int lineCount);

  const TLineSource& m_source;
  TSynCustomHighlighter* m_highlighter = nullptr;
  // A full re-scan makes both tables afresh, as zeros that cost nothing until written: the
  // lines not scanned yet are marked untrusted, so what they hold is never read.
  TZeroedVector<TLineState> m_starts;
  // Per line, the number of its start context in m_pool; empty when the highlighter carries
  // none. The pool is emptied at each full re-scan.
  TZeroedVector<std::uint32_t> m_contexts;
  std::vector<TLineContext> m_pool;
  std::map<TLineContext, std::uint32_t> m_poolIndex;
  TLineContext m_scratch;
  std::uint32_t m_lastContext = 0;
  int m_validThrough = -1;
  // Untrusted stored states: sorted, apart, all below the valid lines.
  std::vector<TRange> m_untrusted;
  int m_budget = kUnbounded;
  std::uint64_t m_generation = 0;
  std::uint64_t m_fullRescanGeneration = 0;
};
