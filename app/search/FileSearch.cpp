// The walk, the workers and the search of one text.
#include "app/search/FileSearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <stdexcept>

#include "app/explorer/Wildcard.h"

namespace {

// Letters, digits, the underscore and every byte of a multi-byte character: what a word is
// in the languages people search across.
bool IsWordByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         c == '_' || c >= 0x80;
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

// Reads a whole file; false (and nothing kept) when it cannot be read or is over the limit.
bool ReadFile(int fd, std::int64_t size, std::string& buffer) {
  buffer.resize(static_cast<size_t>(size));
  size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t got = ::read(fd, buffer.data() + done, buffer.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  buffer.resize(done);
  return true;
}

}  // namespace

// The work still to do: folders to read and batches of files to search. Every thread takes
// from it and adds to it; the search has ended when nothing is queued and nobody is busy.
struct TFileSearch::TQueue {
  struct TItem {
    std::string folder;  // a folder to read, or empty
    int depth = 0;
    std::vector<std::string> files;
  };
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<TItem> items;
  int pending = 0;  // queued plus being worked on

  void Push(TItem item) {
    std::lock_guard lock(mutex);
    items.push_back(std::move(item));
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
  m_patterns = SplitFilter(m_options.filter);
  for (TOpenText& open : openTexts)
    if (open.text) m_open[{open.device, open.inode}] = std::move(open.text);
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
  if (::stat(m_options.folder.c_str(), &st) == 0) FirstVisit(st.st_dev, st.st_ino);
  m_queue->Push({m_options.folder, 0, {}});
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
  for (const std::string& pattern : m_patterns)
    if (MatchesWildcard(pattern, name)) return true;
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
  const std::pair key{device, inode};
  auto at = std::lower_bound(m_visited.begin(), m_visited.end(), key);
  if (at != m_visited.end() && *at == key) return false;
  m_visited.insert(at, key);
  return true;
}

// Lists one folder: its subfolders become work of their own, its files batches of work.
void TFileSearch::ReadFolder(const std::string& folder, int depth) {
  if (m_stop.load() || depth > 256) return;
  {
    std::lock_guard lock(m_mutex);
    m_currentFolder = folder;
  }
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> files;
  const std::string prefix = folder == "/" ? folder : folder + "/";
  while (dirent* entry = ::readdir(dir)) {
    if (m_stop.load()) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    unsigned char type = entry->d_type;
    std::string path = prefix + std::string(name);
    const bool link = type == DT_LNK;
    struct stat st {};
    bool statted = false;
    if (type == DT_UNKNOWN || link) {
      if (::stat(path.c_str(), &st) != 0) continue;  // dangling links and the like
      statted = true;
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
      // What a link leads to is taken once, wherever it is reached from.
      if (link && !FirstVisit(st.st_dev, st.st_ino)) continue;
    }
    if (type == DT_DIR) {
      if (!m_options.subfolders || SkipsFolder(name)) continue;
      // A real folder is entered once too: a bind mount could lead back to it.
      if (!statted && (::stat(path.c_str(), &st) != 0 || !FirstVisit(st.st_dev, st.st_ino)))
        continue;
      m_queue->Push({std::move(path), depth + 1, {}});
    } else if (type == DT_REG && NameMatches(name)) {
      files.push_back(std::move(path));
      if (files.size() == kBatch) {
        m_queue->Push({{}, depth, std::move(files)});
        files.clear();
      }
    }
  }
  ::closedir(dir);
  if (!files.empty()) m_queue->Push({{}, depth, std::move(files)});
}

void TFileSearch::Work() {
  TRegexPattern::TMatchSpace space(*m_pattern);
  std::string buffer;
  TQueue::TItem item;
  while (m_queue->Pop(item, m_stop)) {
    if (!item.folder.empty()) ReadFolder(item.folder, item.depth);
    for (const std::string& path : item.files) {
      if (m_stop.load()) break;
      SearchFile(path, space, buffer);
    }
    m_queue->Done();
  }
  m_queue->WakeAll();
}

void TFileSearch::SearchFile(const std::string& path, TRegexPattern::TMatchSpace& space,
                             std::string& buffer) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  TFileSearchResult result;
  result.path = path;
  bool found = false;
  auto open = m_open.find({static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)});
  if (open != m_open.end()) {
    ::close(fd);
    found = SearchIn(*open->second, result, space);
  } else {
    if (st.st_size > m_options.sizeLimit) {
      ::close(fd);
      return;
    }
    ReadFile(fd, st.st_size, buffer);
    ::close(fd);
    const size_t head = std::min<size_t>(buffer.size(), 8192);
    if (std::memchr(buffer.data(), 0, head)) return;  // binary
    found = SearchIn(buffer, result, space);
  }
  ++m_filesSearched;
  if (!found || m_stop.load()) return;
  m_matches += result.matches;
  ++m_filesWithMatches;
  std::lock_guard lock(m_mutex);
  m_results.push_back(std::move(result));
}

bool TFileSearch::SearchText(std::string_view text, TFileSearchResult& result) const {
  TRegexPattern::TMatchSpace space(*m_pattern);
  return SearchIn(text, result, space);
}

bool TFileSearch::SearchIn(std::string_view text, TFileSearchResult& result,
                           TRegexPattern::TMatchSpace& space) const {
  size_t from = 0;
  // Lines are counted only up to each match, so a rare match costs one pass of counting.
  size_t counted = 0;
  std::int64_t line = 1;
  TFileSearchLine* current = nullptr;
  size_t currentStart = 0;
  size_t start = 0;
  size_t end = 0;
  int checks = 0;
  while (from <= text.size() && m_pattern->Next(space, text, from, start, end)) {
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
    const char* p = text.data() + counted;
    const char* stop = text.data() + start;
    while (p < stop) {
      const void* nl = std::memchr(p, '\n', static_cast<size_t>(stop - p));
      if (!nl) break;
      ++line;
      p = static_cast<const char*>(nl) + 1;
    }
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
