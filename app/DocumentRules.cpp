// Document rules. The LF CR removal runs in one pass: removing one pair can only bring an LF
// and a CR that were apart next to each other, which a stack of the output catches, so the
// result equals the search-from-the-start-again loop without its quadratic time.
#include "app/DocumentRules.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/editor/ParallelParts.h"

bool IsDoubleSpaced(int lineCount, int emptyCount) {
  return lineCount >= 2 && emptyCount == lineCount / 2;
}

namespace {

// Lines of the block that are empty: an LF at its start or after another LF.
int EmptyLinesOf(std::string_view block) {
  const char* p = block.data();
  const size_t n = block.size();
  int count = 0;
  size_t i = 0;
  bool afterLf = true;  // a block starts a line
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  for (; i + 16 <= n; i += 16) {
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), lf)));
    const unsigned before = (mask << 1) | (afterLf ? 1u : 0u);
    // Empty lines are few in most files: one step per empty line beats a population count,
    // which the baseline instruction set leaves to a library call.
    for (unsigned empty = mask & before & 0xFFFFu; empty; empty &= empty - 1) ++count;
    afterLf = (mask & 0x8000u) != 0;
  }
#endif
  for (; i < n; ++i) {
    const bool isLf = p[i] == '\n';
    if (isLf && afterLf) ++count;
    afterLf = isLf;
  }
  return count;
}

}  // namespace

int EmptyLineCount(std::span<const std::string_view> blocks) {
  // A thread is worth it from about 4 MB on (blocks are some 64 KB); the threads take runs
  // of 32 blocks in turn.
  constexpr size_t kRun = 32;
  const int threads = PartCount(blocks.size(), 64);
  const size_t runs = (blocks.size() + kRun - 1) / kRun;
  std::vector<int> counts(runs, 0);
  ShareItems(threads, static_cast<int>(runs), [&](int run) {
    const size_t first = kRun * static_cast<size_t>(run);
    for (size_t b = first; b < std::min(blocks.size(), first + kRun); ++b)
      counts[static_cast<size_t>(run)] += EmptyLinesOf(blocks[b]);
  });
  int total = 0;
  for (int count : counts) total += count;
  return total;
}

std::string RemoveLineFeedCarriageReturns(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\r' && !out.empty() && out.back() == '\n')
      out.pop_back();
    else
      out += c;
  }
  return out;
}

namespace {
char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
}  // namespace

bool SameDocumentPath(std::string_view a, std::string_view b, bool foldCase) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    if (!foldCase || AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

bool FileNamesIgnoreCase() {
#if defined(_WIN32) || defined(__APPLE__)
  return true;
#else
  return false;
#endif
}
