// The editor model's background scan of line states: started when a long stretch is left
// to scan, fed into the line-state cache in short turns, thrown away when the text or the
// highlighter changes under it (and started again from the valid lines).
#include <algorithm>
#include <thread>

#include "highlight/SynHighlighterCopy.h"
#include "platform/editor/BackgroundScan.h"
#include "platform/editor/EditorModel.h"

namespace {
// Scanning threads: one fewer than the cores (the editor's), up to four, or half the cores
// where that is more, so that a machine busy with other work keeps cores for it; eight at
// most, as each holds the states of the chunks it scanned ahead until the editor takes them.
constexpr int kAllButOneUpTo = 4;
constexpr int kMaxScanThreads = 8;
}  // namespace

void TEditorModel::StopBackgroundScan() {
  std::erase_if(m_stoppingScans, [](const auto& scan) { return scan->Stopped(); });
  if (!m_scan) return;
  m_scan->RequestStop();
  // A finished scan's threads have nothing left to scan: waiting for them costs nothing.
  if (!m_scan->Stopped() && !m_scan->Done()) m_stoppingScans.push_back(std::move(m_scan));
  m_scan.reset();
}

bool TEditorModel::BackgroundScan(std::chrono::microseconds budget) {
  if (!m_stoppingScans.empty())
    std::erase_if(m_stoppingScans, [](const auto& scan) { return scan->Stopped(); });
  if (m_states.Complete() || !m_highlighter) {
    StopBackgroundScan();
    m_scanStartDue = false;
    return false;
  }
  if (m_scan && (m_scanGeneration != m_states.Generation() || m_scan->Failed()))
    StopBackgroundScan();
  if (!m_scan) {
    const int first = std::max(m_states.ValidThrough(), 0);
    // Only the scan of a text as it was loaded (or given a highlighter) goes to other
    // threads: after edits, their results came out unlike one scan from the top now and
    // then, so the rest is scanned here in idle time.
    if (m_scanNoCopy || !m_states.UneditedSinceFullRescan() ||
        m_states.Count() - first < std::max(m_scanOptions.minLines, 1))
      return false;
    // Starting costs the copy of the highlighter: not in the turn that asked (which after a
    // load or a key also paints), but in one of its own.
    if (!m_scanStartDue) {
      m_scanStartDue = true;
      return true;
    }
    m_scanStartDue = false;
    int threads = m_scanOptions.threads;
    if (threads <= 0) {
      const int cores = static_cast<int>(std::thread::hardware_concurrency());
      threads =
          std::clamp(std::max(std::min(cores - 1, kAllButOneUpTo), cores / 2), 1, kMaxScanThreads);
    }
    std::unique_ptr<TSynHighlighterCopy> copy = TSynHighlighterCopy::Make(*m_highlighter);
    if (!copy) {
      m_scanNoCopy = true;
      return false;
    }
    const TLineContext context =
        m_highlighter->CarriesLineContext() ? m_states.StartContextWords(first) : TLineContext();
    m_scan = std::make_unique<TBackgroundScan>(
        m_buffer.Snapshot(), m_buffer.LineStart(TLineIndex(first)), m_states.StartState(first),
        context, std::move(copy), threads, m_scanOptions.chunkBytes);
    m_scanGeneration = m_states.Generation();
    m_scanFirst = first;
  }
  if (!TakeBackgroundResults(budget)) return false;
  if (m_states.Complete() || m_scan->Done()) StopBackgroundScan();
  return true;
}

bool TEditorModel::TakeBackgroundResults(std::chrono::microseconds budget) {
  const auto until = std::chrono::steady_clock::now() + budget;
  TScannedLines lines;
  while (m_scan->Take(lines)) {
    if (!m_states.TakeScanned(m_scanFirst + lines.first, lines.states, lines.contexts, lines.pool,
                              m_scanGeneration)) {
      StopBackgroundScan();
      return false;
    }
    if (std::chrono::steady_clock::now() >= until) break;
  }
  return true;
}

void TEditorModel::EnsureStatesThrough(int line) {
  // Near the valid lines scanning here is quicker than waiting for a chunk to be done.
  const int nearBy = std::max(m_scanOptions.minLines, 1);
  if (m_scan && line - m_states.ValidThrough() > nearBy &&
      m_scanGeneration == m_states.Generation() && !m_scan->Failed()) {
    constexpr std::chrono::microseconds kUnbounded = std::chrono::hours(1);
    constexpr std::chrono::microseconds kLookAgain{1000};
    while (TakeBackgroundResults(kUnbounded)) {
      if (line <= m_states.ValidThrough() || m_scan->Done() || m_scan->Failed()) break;
      m_scan->WaitForReady(kLookAgain);
    }
    if (m_scan && (m_states.Complete() || m_scan->Done() || m_scan->Failed())) StopBackgroundScan();
  }
  m_states.EnsureValidThrough(line);
}
