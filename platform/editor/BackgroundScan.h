// The line states of a long stretch of text found off the editor's thread: the text is read
// from a snapshot and cut into chunks that a few threads scan at once, each with its own copy
// of the highlighter. The first chunk starts from the true start state; every other one from
// the initial state, a guess. When the chunk before it is done, its end state (and context)
// is compared with the guess, and where they differ the chunk is scanned again from the true
// state until its states meet those of the guessed scan (they soon do in real files: a
// comment or a block closes). What comes out, chunk by chunk in text order, is exactly what
// one scan from the top would give.
//
// The scan holds no reference to the editor, its text or its highlighter: closing the
// document or switching highlighters only has to destroy it, which stops the threads.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "highlight/SynHighlighter.h"
#include "highlight/SynHighlighterCopy.h"
#include "platform/editor/TextBuffer.h"

// Start states of consecutive lines, counted from the scan's first line.
struct TScannedLines {
  int first = 0;
  std::vector<TLineState> states;
  // Per line the number of its start context in `pool`; empty for a highlighter that
  // carries none.
  std::vector<std::uint32_t> contexts;
  std::vector<TLineContext> pool;
};

class TBackgroundScan {
 public:
  static constexpr size_t kDefaultChunkBytes = 1 << 20;

  // Scans the lines of `text` from byte `fromByte` (a line start) to the end, the first of
  // them from `startState` and `startContext`, on `threads` threads. Each thread makes its
  // own copy of `highlighter`, which nobody scans with, so the editor's thread only pays
  // for one.
  TBackgroundScan(TTextSnapshot text, std::int64_t fromByte, TLineState startState,
                  TLineContext startContext, std::unique_ptr<TSynHighlighterCopy> highlighter,
                  int threads, size_t chunkBytes = kDefaultChunkBytes);
  // Stops the threads and waits for them; each stops after the line it is scanning.
  ~TBackgroundScan();
  // Asks the threads to stop without waiting for them.
  void RequestStop();
  // Every thread has stopped, so destroying the scan waits for nothing.
  bool Stopped() const { return m_running.load() == 0; }
  TBackgroundScan(const TBackgroundScan&) = delete;
  TBackgroundScan& operator=(const TBackgroundScan&) = delete;

  // The next finished stretch in text order, if one is ready.
  bool Take(TScannedLines& out);
  // Waits at most `timeout` for a stretch to be ready; false when none came, or none will
  // (the scan stopped, failed or was all taken).
  bool WaitForReady(std::chrono::microseconds timeout);
  // Every stretch has been taken.
  bool Done() const;
  // A thread ran out of memory: what was not taken yet will never come.
  bool Failed() const { return m_failed.load(); }

  int ChunkCount() const { return static_cast<int>(m_chunks.size()); }

 private:
  enum class TStatus : std::uint8_t { kWaiting, kScanning, kScanned, kNeedsFix, kFixing, kDone };
  struct TChunk {
    std::vector<std::string_view> ranges;  // whole lines, each ending in LF
    TStatus status = TStatus::kWaiting;
    int lines = 0;
    // Start states of its lines and, last, the state after them; contexts likewise.
    std::vector<TLineState> states;
    std::vector<std::uint32_t> contexts;
    std::vector<TLineContext> pool;
  };

  void Plan(std::int64_t fromByte, size_t chunkBytes);
  void Work();
  void WorkWith(TSynCustomHighlighter& highlighter);
  // From the given start state: every line of the chunk (`fix` false), or (`fix` true) as
  // far as the states differ from those the chunk holds.
  void ScanChunk(TSynCustomHighlighter& highlighter, TChunk& chunk, TLineState state,
                 const TLineContext& context, bool fix);
  // Hands out the chunks whose start is now known to be right; with the lock held.
  void ConfirmReady();

  TTextSnapshot m_text;
  std::unique_ptr<TSynHighlighterCopy> m_highlighter;
  int m_threadCount = 0;
  std::vector<TChunk> m_chunks;
  bool m_contexts = false;

  mutable std::mutex m_lock;
  std::condition_variable m_wake;
  int m_nextToScan = 0;
  int m_nextToConfirm = 0;
  int m_linesConfirmed = 0;
  int m_taken = 0;
  TLineState m_trueState = 0;
  TLineContext m_trueContext;
  std::deque<TScannedLines> m_ready;

  std::atomic<bool> m_stop{false};
  std::atomic<int> m_running{0};
  std::atomic<bool> m_failed{false};
  std::vector<std::thread> m_threads;
};
