// The walk, the workers and the search of one text.
#include "app/search/FileSearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif


namespace {

// Letters, digits, the underscore and every byte of a multi-byte character: what a word is
// in the languages people search across.
bool IsWordByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         c == '_' || c >= 0x80;
}

// A run of plain characters every match of the expression must contain, so that a file can
// be searched for it first and the expression asked only about the lines that hold it. None
// for expressions that could match across a line break, or whose matching looks beyond a line
// (classes that take a break, look-arounds, options), or that have alternatives.
std::string RequiredLiteral(std::string_view e) {
  if (TRegexPattern::MayCrossLines(e) || e.find('|') != std::string_view::npos) return {};
  std::string best;
  std::string run;
  int depth = 0;
  auto endRun = [&] {
    if (run.size() > best.size()) best = run;
    run.clear();
  };
  for (size_t i = 0; i < e.size(); ++i) {
    char c = e[i];
    size_t next = i + 1;
    bool literal = false;
    if (c == '\\') {
      if (i + 1 >= e.size()) return {};
      c = e[i + 1];
      next = i + 2;
      literal = !std::isalnum(static_cast<unsigned char>(c));
    } else if (c == '[') {
      // Past the class: it takes one character of its own.
      size_t close = i + 1;
      if (close < e.size() && e[close] == ']') ++close;
      close = e.find(']', close);
      if (close == std::string_view::npos) return {};
      next = close + 1;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else {
      literal = std::strchr(".^$*+?{}", c) == nullptr;
    }
    const char after = next < e.size() ? e[next] : '\0';
    const bool optional = after == '?' || after == '*' || after == '{';
    if (literal && depth == 0 && !optional) {
      run += c;
      if (after == '+') endRun();
    } else {
      endRun();
    }
    i = next - 1;
  }
  endRun();
  return best;
}

std::vector<std::string> SplitFilter(std::string_view filter) {
  std::vector<std::string> patterns;
  size_t start = 0;
  while (start <= filter.size()) {
    size_t end = filter.find(';', start);
    if (end == std::string_view::npos) end = filter.size();
    std::string_view piece = filter.substr(start, end - start);
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    if (!piece.empty()) patterns.emplace_back(piece);
    start = end + 1;
  }
  if (patterns.empty()) patterns.emplace_back("*.*");
  return patterns;
}

// Reads up to `want` bytes at `into`; the count read (short only at the file's end or on an
// error).
size_t ReadSome(int fd, char* into, size_t want) {
  size_t done = 0;
  while (done < want) {
    const ssize_t got = ::read(fd, into + done, want - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

// The line feeds in [from, to).
std::int64_t CountBreaks(const char* from, const char* to) {
  std::int64_t count = 0;
#if defined(__SSE2__)
  // Each byte lane counts down by one per line feed (a match compares as -1), for at most
  // 255 blocks, and the lanes are then summed.
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  while (to - from >= 16) {
    __m128i lanes = zero;
    for (int k = 0; k < 255 && to - from >= 16; ++k, from += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(block, lf));
    }
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    count += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
  }
#endif
  for (; from < to; ++from) count += *from == '\n';
  return count;
}

}  // namespace

// A worker's read buffer: grown as needed, never cleared, so reading a file costs the copy
// from the system and nothing more.
class TFileSearch::TReadBuffer {
 public:
  // At least `size` bytes; the first `keep` of them are those the buffer held.
  char* Reserve(size_t size, size_t keep = 0) {
    if (size > m_capacity) {
      const size_t capacity = std::max(size, m_capacity * 2);
      auto data = std::make_unique_for_overwrite<char[]>(capacity);
      if (keep > 0) std::memcpy(data.get(), m_data.get(), keep);
      m_data = std::move(data);
      m_capacity = capacity;
    }
    return m_data.get();
  }
  size_t Capacity() const { return m_capacity; }

 private:
  std::unique_ptr<char[]> m_data;
  size_t m_capacity = 0;
};

// A folder whose files are still to be searched, shared by the batches of its files.
struct TFileSearch::TFolder {
  std::string path;
  std::string PathOf(std::string_view name) const {
    std::string whole = path;
    if (whole != "/") whole += '/';
    whole += name;
    return whole;
  }
};

// The work still to do: folders to read and batches of files to search. Every thread takes
// from it and adds to it; the search has ended when nothing is queued and nobody is busy.
struct TFileSearch::TQueue {
  struct TItem {
    // A batch of files: `files`, in `folder`; else the folder at `path` is to be read.
    std::shared_ptr<const TFolder> folder;
    std::string path;
    int depth = 0;
    std::vector<std::string> files;
  };
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<TItem> items;
  int pending = 0;  // queued plus being worked on

  // Folders go first: listing them is what makes more work, and one left behind the
  // files queued before it would leave threads idle at the end while it and its
  // subfolders are read one after another.
  void Push(TItem item) {
    std::lock_guard lock(mutex);
    if (item.folder)
      items.push_back(std::move(item));
    else
      items.push_front(std::move(item));
    ++pending;
    ready.notify_one();
  }
  // False once everything is done or the search is stopped.
  bool Pop(TItem& item, const std::atomic<bool>& stop) {
    std::unique_lock lock(mutex);
    ready.wait(lock, [&] { return !items.empty() || pending == 0 || stop.load(); });
    if (stop.load() || items.empty()) return false;
    item = std::move(items.front());
    items.pop_front();
    return true;
  }
  void Done() {
    std::lock_guard lock(mutex);
    if (--pending == 0) ready.notify_all();
  }
  void WakeAll() {
    std::lock_guard lock(mutex);
    ready.notify_all();
  }
};

TFileSearch::TFileSearch(TFileSearchOptions options, std::vector<TOpenText> openTexts)
    : m_options(std::move(options)), m_queue(std::make_unique<TQueue>()) {
  if (m_options.text.empty()) throw std::invalid_argument("Cannot search for empty text.");
  m_pattern = std::make_unique<TRegexPattern>(
      m_options.text,
      TRegexPattern::TOptions{!m_options.matchCase, m_options.regularExpression});
  if (m_options.regularExpression) {
    std::string literal = RequiredLiteral(m_options.text);
    // Caseless, a pattern's "k" and "s" also take the Kelvin sign and the long s, which an
    // ASCII search for the literal would miss.
    // Other letters outside ASCII fold in ways a byte search cannot follow.
    if (!m_options.matchCase &&
        (literal.find_first_of("kKsS") != std::string::npos ||
         std::any_of(literal.begin(), literal.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; })))
      literal.clear();
    if (literal.size() >= 2) m_literal = TLiteralFinder(literal, !m_options.matchCase);
  } else {
    // A plain text is found as it is, ASCII letters folded when caseless, as the pattern
    // would find it.
    m_literal = TLiteralFinder(m_options.text, !m_options.matchCase);
  }
  m_lineLocal = m_options.regularExpression ? !TRegexPattern::MayCrossLines(m_options.text)
                                            : m_options.text.find('\n') == std::string::npos;
  m_patterns = SplitFilter(m_options.filter);
  for (const std::string& pattern : m_patterns) {
    m_wildcards.emplace_back(pattern);
    if (pattern == "*" || pattern == "*.*") m_everyName = true;
  }
  for (TOpenText& open : openTexts) m_open[{open.device, open.inode}] = std::move(open);
  while (m_options.folder.size() > 1 && m_options.folder.back() == '/') m_options.folder.pop_back();
  struct stat st;
  if (::stat(m_options.folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw std::invalid_argument("The folder \"" + m_options.folder + "\" cannot be read.");
}

TFileSearch::~TFileSearch() {
  Stop();
}

void TFileSearch::Start() {
  int threads = m_options.threads;
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  struct stat st;
  if (::stat(m_options.folder.c_str(), &st) == 0) {
    m_rootDevice = st.st_dev;
    FirstVisit(st.st_dev, st.st_ino);
  }
  m_queue->Push({nullptr, m_options.folder, 0, {}});
  m_running = threads;
  for (int i = 0; i < threads; ++i)
    m_workers.emplace_back([this] {
      Work();
      if (--m_running == 0) m_finished = true;
    });
}

void TFileSearch::Stop() {
  if (!m_finished.load()) m_stop = true;
  m_queue->WakeAll();
  for (std::thread& worker : m_workers)
    if (worker.joinable()) worker.join();
  m_workers.clear();
}

std::vector<TFileSearchResult> TFileSearch::TakeResults() {
  std::lock_guard lock(m_mutex);
  std::vector<TFileSearchResult> taken;
  taken.swap(m_results);
  return taken;
}

std::string TFileSearch::CurrentFolder() const {
  std::lock_guard lock(m_mutex);
  return m_currentFolder;
}

bool TFileSearch::NameMatches(std::string_view name) const {
  if (m_everyName) return true;
  for (const TWildcard& wildcard : m_wildcards)
    if (wildcard.Matches(name)) return true;
  return false;
}

bool TFileSearch::SkipsFolder(std::string_view name) const {
  static constexpr std::string_view kSkipped[] = {".git", ".hg", ".svn", "node_modules"};
  if (std::find(std::begin(kSkipped), std::end(kSkipped), name) == std::end(kSkipped))
    return false;
  // A filter that names the folder asks for it.
  for (const std::string& pattern : m_patterns)
    if (pattern.find(name) != std::string::npos) return false;
  return true;
}

bool TFileSearch::FirstVisit(std::uint64_t device, std::uint64_t inode) {
  std::lock_guard lock(m_visitedMutex);
  return m_visited.insert({device, inode}).second;
}

// Lists one folder: its subfolders become work of their own, its files batches of work.
void TFileSearch::ReadFolder(const std::string& path, int depth) {
  if (m_stop.load() || depth > 256) return;
  {
    std::lock_guard lock(m_mutex);
    m_currentFolder = path;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return;
  }
  auto folder = std::make_shared<TFolder>(TFolder{path});
  std::vector<std::string> files;
  while (dirent* entry = ::readdir(dir)) {
    if (m_stop.load()) break;
    const std::string_view entryName = entry->d_name;
    if (entryName == "." || entryName == "..") continue;
    unsigned char type = entry->d_type;
    const bool link = type == DT_LNK;
    struct stat st {};
    bool statted = false;
    if (type == DT_UNKNOWN || link) {
      if (::fstatat(fd, entry->d_name, &st, 0) != 0) continue;  // dangling links and the like
      statted = true;
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
      // What a link leads to is taken once, wherever it is reached from.
      if (link && !FirstVisit(st.st_dev, st.st_ino)) continue;
    }
    if (type == DT_DIR) {
      if (!m_options.subfolders || SkipsFolder(entryName)) continue;
      // A real folder is noted too, so that a link leading back to it is not followed; its
      // inode comes with the entry, on the device the search started on.
      if (!statted && !FirstVisit(m_rootDevice, entry->d_ino)) continue;
      m_queue->Push({nullptr, folder->PathOf(entryName), depth + 1, {}});
    } else if (type == DT_REG && NameMatches(entryName)) {
      files.emplace_back(entryName);
    }
  }
  ::closedir(dir);
  // In the order of their names, so that a folder's results come in an order the user can
  // follow; batches of them go to whichever worker is free.
  std::sort(files.begin(), files.end());
  for (size_t from = 0; from < files.size(); from += kBatch) {
    const size_t to = std::min(files.size(), from + kBatch);
    m_queue->Push({folder, {}, depth,
                   std::vector<std::string>(std::make_move_iterator(files.begin() + static_cast<std::ptrdiff_t>(from)),
                                            std::make_move_iterator(files.begin() + static_cast<std::ptrdiff_t>(to)))});
  }
}

void TFileSearch::Work() {
  TRegexPattern::TMatchSpace space(*m_pattern);
  TReadBuffer buffer;
  TQueue::TItem item;
  while (m_queue->Pop(item, m_stop)) {
    if (!item.folder) ReadFolder(item.path, item.depth);
    // The files are opened by name in a folder this thread opens for itself: the system
    // walks the folder's path once per batch instead of once per file, and no other
    // thread shares the descriptor (sharing one costs more than the walks it saves).
    const int folderFd =
        item.files.empty() ? -1
                           : ::open(item.folder->path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (const std::string& name : item.files) {
      if (m_stop.load()) break;
      SearchFile(folderFd, *item.folder, name, space, buffer);
    }
    if (folderFd >= 0) ::close(folderFd);
    // The folder is let go here, not when the next item replaces this one.
    item = {};
    m_queue->Done();
  }
  m_queue->WakeAll();
}

void TFileSearch::SearchFile(int folderFd, const TFolder& folder, const std::string& name,
                             TRegexPattern::TMatchSpace& space, TReadBuffer& buffer) {
  constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  const int fd = folderFd >= 0 ? ::openat(folderFd, name.c_str(), kFlags)
                               : ::open(folder.PathOf(name).c_str(), kFlags);
  if (fd < 0) return;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  TFileSearchResult result;
  bool found = false;
  auto open = m_open.find({static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)});
  if (open != m_open.end()) result.openId = open->second.id;
  if (open != m_open.end() && open->second.text) {
    ::close(fd);
    found = SearchIn(*open->second.text, result, space);
  } else {
    if (st.st_size > m_options.sizeLimit) {
      ::close(fd);
      return;
    }
    // The head first: a binary file is passed over without reading the rest. (Half the
    // files of a system's folders are binary, so a bigger first read costs more than the
    // call it saves.)
    const auto size = static_cast<size_t>(st.st_size);
    size_t room = m_lineLocal ? std::min(size, kChunk) : size;
    char* data = buffer.Reserve(room + 1);
    size_t have = ReadSome(fd, data, std::min(size, kBinaryProbe));
    if (std::memchr(data, 0, have)) {
      ::close(fd);
      return;
    }
    // Then block by block: each ends after its last line feed, and the piece of line after
    // it goes on to the next block.
    size_t total = have;
    std::int64_t firstLine = 1;
    while (true) {
      const size_t want = std::min(room - have, size - total);
      const size_t got = ReadSome(fd, data + have, want);
      have += got;
      total += got;
      // A short read is the end: the file is shorter now than when it was looked at.
      const bool atEnd = total >= size || got < want;
      size_t cut = have;
      if (!atEnd) {
        const void* lastBreak = ::memrchr(data, '\n', have);
        if (!lastBreak) {
          // One line fills the block: the block grows to hold it.
          room = std::min(size, room * 2);
          data = buffer.Reserve(room + 1, have);
          continue;
        }
        cut = static_cast<size_t>(static_cast<const char*>(lastBreak) - data) + 1;
      }
      found = SearchIn(std::string_view(data, cut), result, space, firstLine) || found;
      if (atEnd || m_stop.load()) break;
      firstLine += CountBreaks(data, data + cut);
      std::memmove(data, data + cut, have - cut);
      have -= cut;
    }
    ::close(fd);
  }
  ++m_filesSearched;
  if (!found || m_stop.load()) return;
  result.path = folder.PathOf(name);
  result.size = st.st_size;
  result.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  m_matches += result.matches;
  ++m_filesWithMatches;
  std::lock_guard lock(m_mutex);
  m_results.push_back(std::move(result));
}

bool TFileSearch::NextMatch(TRegexPattern::TMatchSpace& space, std::string_view text,
                            size_t from, size_t& start, size_t& end) const {
  if (m_literal.Empty()) return m_pattern->Next(space, text, from, start, end);
  if (!m_options.regularExpression) {
    start = m_literal.Find(text, from);
    end = start + m_literal.Size();
    return start != std::string_view::npos;
  }
  // Only the lines that hold the literal can match; the expression is asked about each such
  // line on its own, from `from` on.
  size_t at = from;
  while (true) {
    const size_t hit = m_literal.Find(text, at);
    if (hit == std::string_view::npos) return false;
    const void* before = hit > 0 ? ::memrchr(text.data(), '\n', hit) : nullptr;
    const size_t lineStart =
        before ? static_cast<size_t>(static_cast<const char*>(before) - text.data()) + 1 : 0;
    const void* after = std::memchr(text.data() + hit, '\n', text.size() - hit);
    const size_t lineEnd =
        after ? static_cast<size_t>(static_cast<const char*>(after) - text.data()) : text.size();
    if (m_pattern->Next(space, text.substr(0, lineEnd), std::max(from, lineStart), start, end))
      return true;
    if (lineEnd >= text.size()) return false;
    at = lineEnd + 1;
  }
}

bool TFileSearch::SearchText(std::string_view text, TFileSearchResult& result) const {
  TRegexPattern::TMatchSpace space(*m_pattern);
  return SearchIn(text, result, space);
}

bool TFileSearch::SearchIn(std::string_view text, TFileSearchResult& result,
                           TRegexPattern::TMatchSpace& space, std::int64_t firstLine) const {
  size_t from = 0;
  // Lines are counted only up to each match, so a rare match costs one pass of counting.
  size_t counted = 0;
  std::int64_t line = firstLine;
  TFileSearchLine* current = nullptr;
  size_t currentStart = 0;
  size_t start = 0;
  size_t end = 0;
  int checks = 0;
  while (from <= text.size() && NextMatch(space, text, from, start, end)) {
    if ((++checks & 1023) == 0 && m_stop.load()) return false;
    if (end == start) {
      // Empty matches mark nothing; step over one character.
      from = start + 1;
      while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) ++from;
      continue;
    }
    if (m_options.wholeWords &&
        ((start > 0 && IsWordByte(static_cast<unsigned char>(text[start - 1])) &&
          IsWordByte(static_cast<unsigned char>(text[start]))) ||
         (end < text.size() && IsWordByte(static_cast<unsigned char>(text[end])) &&
          IsWordByte(static_cast<unsigned char>(text[end - 1]))))) {
      from = start + 1;
      continue;
    }
    // Which line the match starts in.
    line += CountBreaks(text.data() + counted, text.data() + start);
    counted = start;
    const void* before = start > 0 ? ::memrchr(text.data(), '\n', start) : nullptr;
    const size_t lineStart =
        before ? static_cast<size_t>(static_cast<const char*>(before) - text.data()) + 1 : 0;
    if (!current || current->line != line) {
      size_t lineEnd = text.find('\n', start);
      if (lineEnd == std::string_view::npos) lineEnd = text.size();
      if (lineEnd > lineStart && text[lineEnd - 1] == '\r') --lineEnd;
      TFileSearchLine entry;
      entry.line = line;
      size_t cutStart = lineStart;
      size_t cutEnd = lineEnd;
      if (cutEnd - cutStart > kMaxLineText) {
        cutStart = start > lineStart + kMaxLineText / 4 ? start - kMaxLineText / 4 : lineStart;
        while (cutStart > lineStart &&
               (static_cast<unsigned char>(text[cutStart]) & 0xC0) == 0x80)
          --cutStart;
        cutEnd = std::min(lineEnd, cutStart + kMaxLineText);
        while (cutEnd < lineEnd && (static_cast<unsigned char>(text[cutEnd]) & 0xC0) == 0x80)
          ++cutEnd;
      }
      entry.text.assign(text.substr(cutStart, cutEnd - cutStart));
      entry.textOffset = static_cast<std::int64_t>(cutStart - lineStart);
      result.lines.push_back(std::move(entry));
      current = &result.lines.back();
      currentStart = cutStart;
    }
    const size_t textEnd = currentStart + current->text.size();
    if (start < textEnd) {
      const size_t a = start - currentStart;
      const size_t b = std::min(end, textEnd) - currentStart;
      current->ranges.emplace_back(static_cast<int>(a), static_cast<int>(b));
    }
    ++result.matches;
    from = end;
  }
  return result.matches > 0;
}
