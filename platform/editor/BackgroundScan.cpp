// Line states scanned in parallel chunks on other threads.
#include "platform/editor/BackgroundScan.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

// Chunks scanned ahead of the first one not taken yet, per thread: enough to keep the
// threads busy while one chunk is being put right, without holding the states of the whole
// text when the editor is slow to take them.
constexpr int kAheadPerThread = 4;

// Numbers contexts in a chunk's own pool; neighbouring lines mostly share theirs.
class TContextPool {
 public:
  explicit TContextPool(std::vector<TLineContext>& pool) : m_pool(pool) {
    for (size_t i = 0; i < m_pool.size(); ++i)
      m_index.emplace(m_pool[i], static_cast<std::uint32_t>(i));
  }
  std::uint32_t Number(const TLineContext& context) {
    if (!m_pool.empty() && context == m_pool[m_last]) return m_last;
    const auto [it, added] = m_index.emplace(context, static_cast<std::uint32_t>(m_pool.size()));
    if (added) m_pool.push_back(context);
    m_last = it->second;
    return m_last;
  }

 private:
  std::vector<TLineContext>& m_pool;
  std::map<TLineContext, std::uint32_t> m_index;
  std::uint32_t m_last = 0;
};

// How far a scanning thread steps back behind the thread that started it. When cores are
// short, the editor's thread (and the helpers that fill large areas of a paint for it) then
// take their turn first, so that a key or a paint never waits a scheduler tick behind the
// scan. Where the system shares the cores among groups of processes first (Linux groups
// them by session), the scan loses nothing to other programs by it.
constexpr int kNiceSteps = 5;

void StepBack() {
#if defined(__linux__)
  // A Linux thread has a nice value of its own, which the threads it starts inherit.
  const auto self = static_cast<id_t>(::syscall(SYS_gettid));
  errno = 0;
  const int now = ::getpriority(PRIO_PROCESS, self);
  if (errno == 0) ::setpriority(PRIO_PROCESS, self, std::min(now + kNiceSteps, 19));
#endif
}

void Restore(TSynCustomHighlighter& hl, TLineState state, const TLineContext& context,
             bool contexts) {
  hl.ResetLineState();
  hl.RestoreLineState(state);
  if (!contexts) return;
  TLineContextReader in{context.data(), context.data() + context.size()};
  hl.RestoreLineContext(in, 0);
}

}  // namespace

TBackgroundScan::TBackgroundScan(TTextSnapshot text, std::int64_t fromByte,
                                 TLineState startState, TLineContext startContext,
                                 std::unique_ptr<TSynHighlighterCopy> highlighter, int threads,
                                 size_t chunkBytes)
    : m_text(std::move(text)),
      m_highlighter(std::move(highlighter)),
      m_threadCount(std::max(threads, 1)),
      m_trueState(startState),
      m_trueContext(std::move(startContext)) {
  m_contexts = m_highlighter && m_highlighter->Top().CarriesLineContext();
  Plan(fromByte, std::max<size_t>(chunkBytes, 1));
  if (!m_highlighter) {
    m_failed = true;
    return;
  }
  m_running = m_threadCount;
  for (int i = 0; i < m_threadCount; ++i)
    m_threads.emplace_back([this] {
      Work();
      m_running.fetch_sub(1);
    });
}

TBackgroundScan::~TBackgroundScan() {
  RequestStop();
  for (std::thread& t : m_threads) t.join();
}

void TBackgroundScan::RequestStop() {
  {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_stop = true;
  }
  m_wake.notify_all();
}

void TBackgroundScan::Plan(std::int64_t fromByte, size_t chunkBytes) {
  TChunk chunk;
  size_t size = 0;
  std::int64_t skip = fromByte;
  for (const TTextSnapshot::TPiece& piece : m_text.Pieces()) {
    std::string_view bytes = piece.bytes;
    if (skip >= static_cast<std::int64_t>(bytes.size())) {
      skip -= static_cast<std::int64_t>(bytes.size());
      continue;
    }
    bytes.remove_prefix(static_cast<size_t>(skip));
    skip = 0;
    while (!bytes.empty()) {
      const size_t wanted = chunkBytes - size;
      size_t take = bytes.size();
      if (take > wanted) {
        // Cut after the line that reaches the chunk's size.
        const void* lf = std::memchr(bytes.data() + wanted - 1, '\n', bytes.size() - wanted + 1);
        take = lf ? static_cast<size_t>(static_cast<const char*>(lf) - bytes.data()) + 1
                  : bytes.size();
      }
      chunk.ranges.push_back(bytes.substr(0, take));
      size += take;
      bytes.remove_prefix(take);
      if (size >= chunkBytes) {
        m_chunks.push_back(std::move(chunk));
        chunk = TChunk();
        size = 0;
      }
    }
  }
  if (!chunk.ranges.empty()) m_chunks.push_back(std::move(chunk));
}

void TBackgroundScan::ScanChunk(TSynCustomHighlighter& hl, TChunk& chunk, TLineState state,
                                const TLineContext& context, bool fix) {
  // A first scan finds the lines as it goes (counting them first was a pass of its own over
  // the bytes); one that puts a chunk right overwrites what that scan stored.
  if (!fix) {
    chunk.states.clear();
    chunk.contexts.clear();
  }
  TContextPool pool(chunk.pool);
  const auto store = [&](size_t k, TLineState number) {
    if (fix) {
      chunk.states[k] = state;
      if (m_contexts) chunk.contexts[k] = number;
    } else {
      chunk.states.push_back(state);
      if (m_contexts) chunk.contexts.push_back(number);
    }
  };
  Restore(hl, state, context, m_contexts);
  TLineContext scratch = context;
  std::string line;
  size_t k = 0;
  for (std::string_view range : chunk.ranges) {
    while (!range.empty()) {
      if (m_stop.load(std::memory_order_relaxed)) return;
      const TLineState number = m_contexts ? pool.Number(scratch) : 0;
      // A chunk put right is done once a line starts as it did in the guessed scan: from
      // there on the guessed scan went as the true one goes.
      if (fix && k > 0 && chunk.states[k] == state && (!m_contexts || chunk.contexts[k] == number))
        return;
      store(k, number);
      const size_t end = std::min(range.find('\n'), range.size());
      line.assign(range.data(), end);
      range.remove_prefix(std::min(end + 1, range.size()));
      hl.BeginLine(line.c_str(), static_cast<int>(k));
      hl.ScanToLineEnd();
      state = hl.SaveLineState();
      if (m_contexts) {
        scratch.clear();
        hl.SaveLineContext(scratch, static_cast<int>(k));
      }
      ++k;
    }
  }
  store(k, m_contexts ? pool.Number(scratch) : 0);
  if (!fix) chunk.lines = static_cast<int>(k);
}

void TBackgroundScan::Work() {
  StepBack();
  std::unique_ptr<TSynHighlighterCopy> mine;
  try {
    mine = TSynHighlighterCopy::Make(m_highlighter->Top());
  } catch (...) {
  }
  if (mine) {
    WorkWith(mine->Top());
    return;
  }
  {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_failed = true;
    m_stop = true;
  }
  m_wake.notify_all();
}

void TBackgroundScan::WorkWith(TSynCustomHighlighter& hl) {
  // The guess every chunk but the first starts from.
  hl.ResetLineState();
  const TLineState guessState = hl.SaveLineState();
  TLineContext guessContext;
  if (m_contexts) hl.SaveLineContext(guessContext, -1);

  const int count = ChunkCount();
  const int ahead = kAheadPerThread * m_threadCount;
  std::unique_lock<std::mutex> lock(m_lock);
  try {
    while (!m_stop) {
      if (m_nextToConfirm < count &&
          m_chunks[static_cast<size_t>(m_nextToConfirm)].status == TStatus::kNeedsFix) {
        TChunk& chunk = m_chunks[static_cast<size_t>(m_nextToConfirm)];
        chunk.status = TStatus::kFixing;
        const TLineState state = m_trueState;
        const TLineContext context = m_trueContext;
        lock.unlock();
        ScanChunk(hl, chunk, state, context, true);
        lock.lock();
        // The start is right now, whatever the compare below makes of the context numbers.
        chunk.status = TStatus::kScanned;
        ConfirmReady();
        continue;
      }
      if (m_nextToScan < count && m_nextToScan < m_taken + ahead) {
        const int k = m_nextToScan++;
        TChunk& chunk = m_chunks[static_cast<size_t>(k)];
        chunk.status = TStatus::kScanning;
        const bool first = k == 0;
        const TLineState state = first ? m_trueState : guessState;
        const TLineContext context = first ? m_trueContext : guessContext;
        lock.unlock();
        ScanChunk(hl, chunk, state, context, false);
        lock.lock();
        chunk.status = TStatus::kScanned;
        ConfirmReady();
        continue;
      }
      if (m_nextToConfirm >= count) break;
      m_wake.wait(lock);
    }
  } catch (...) {
    // Out of memory on this thread: the others stop too, and the editor scans on its own.
    if (!lock.owns_lock()) lock.lock();
    m_failed = true;
    m_stop = true;
  }
  lock.unlock();
  m_wake.notify_all();
}

void TBackgroundScan::ConfirmReady() {
  const int count = ChunkCount();
  while (m_nextToConfirm < count && !m_stop) {
    TChunk& chunk = m_chunks[static_cast<size_t>(m_nextToConfirm)];
    if (chunk.status != TStatus::kScanned) break;
    const bool right =
        chunk.states[0] == m_trueState &&
        (!m_contexts || chunk.pool[chunk.contexts[0]] == m_trueContext);
    if (!right) {
      chunk.status = TStatus::kNeedsFix;
      m_wake.notify_all();
      return;
    }
    const auto lines = static_cast<size_t>(chunk.lines);
    m_trueState = chunk.states[lines];
    if (m_contexts) m_trueContext = chunk.pool[chunk.contexts[lines]];
    TScannedLines out;
    out.first = m_linesConfirmed;
    out.states = std::move(chunk.states);
    out.states.resize(lines);
    if (m_contexts) {
      out.contexts = std::move(chunk.contexts);
      out.contexts.resize(lines);
      out.pool = std::move(chunk.pool);
    }
    chunk = TChunk();
    chunk.status = TStatus::kDone;
    chunk.lines = static_cast<int>(lines);
    m_linesConfirmed += static_cast<int>(lines);
    m_ready.push_back(std::move(out));
    ++m_nextToConfirm;
    m_wake.notify_all();
  }
}

bool TBackgroundScan::Take(TScannedLines& out) {
  const std::lock_guard<std::mutex> hold(m_lock);
  if (m_ready.empty()) return false;
  out = std::move(m_ready.front());
  m_ready.pop_front();
  ++m_taken;
  m_wake.notify_all();
  return true;
}

bool TBackgroundScan::WaitForReady(std::chrono::microseconds timeout) {
  std::unique_lock<std::mutex> lock(m_lock);
  m_wake.wait_for(lock, timeout, [this] {
    return !m_ready.empty() || m_stop || m_failed || m_taken >= ChunkCount();
  });
  return !m_ready.empty();
}

bool TBackgroundScan::Done() const {
  const std::lock_guard<std::mutex> hold(m_lock);
  return m_taken >= ChunkCount();
}
