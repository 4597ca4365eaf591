// Find in Files without the widgets: worker threads read the folders and search the files
// they list, and hand the results over in batches that the window collects on its own
// thread. Skips what people expect skipped: binary files (a NUL in the
// first 8 KB), the folders of version control and of installed packages (.git, .hg, .svn,
// node_modules) unless the filter names them, files over a size limit, and every folder or
// file reached a second time through a symbolic link, so a link loop ends. Documents that are
// open in the editor are searched in their current text, not in what is on disk.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/explorer/Wildcard.h"
#include "app/search/LiteralFinder.h"
#include "platform/regex/RegexPattern.h"

struct TFileSearchOptions {
  std::string text;
  std::string folder;
  // Wildcard patterns as the explorer's filter box takes them, several separated by ";".
  std::string filter = "*.*";
  bool matchCase = false;
  bool wholeWords = false;
  bool regularExpression = false;
  bool subfolders = true;
  std::int64_t sizeLimit = 100'000'000;
  // Worker threads; 0 for one per core.
  int threads = 0;
};

// One line with at least one match.
struct TFileSearchLine {
  std::int64_t line = 0;  // from 1
  // The line without its break; a very long line is cut around its first match.
  std::string text;
  // Byte offset of `text` in the line, so that the ranges below map back to the line.
  std::int64_t textOffset = 0;
  // The matches as byte ranges in `text`, in order.
  std::vector<std::pair<int, int>> ranges;
};

struct TFileSearchResult {
  std::string path;
  std::vector<TFileSearchLine> lines;
  int matches = 0;
  // The open document searched in place of the file (its TOpenText id), or -1.
  int openId = -1;
  // The file as it was when searched, so that a later change can be told.
  std::int64_t size = -1;
  std::int64_t modifiedNs = 0;
};

// A document open in the editor, identified by the file it was read from.
struct TOpenText {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  // Its text (lines joined by LF) where it differs from the file; none where the file's is
  // the same.
  std::shared_ptr<const std::string> text;
  // Reported back in the results of its file.
  int id = -1;
};

class TFileSearch {
 public:
  // Throws ERegexError for an invalid pattern, std::invalid_argument for an empty text or
  // a folder that cannot be read; nothing is started then.
  TFileSearch(TFileSearchOptions options, std::vector<TOpenText> openTexts = {});
  // Stops and waits for the threads.
  ~TFileSearch();
  TFileSearch(const TFileSearch&) = delete;
  TFileSearch& operator=(const TFileSearch&) = delete;

  void Start();
  // Asks every thread to end at once and waits for them.
  void Stop();
  bool Finished() const { return m_finished.load(); }
  bool Stopped() const { return m_stop.load(); }

  // What was found since the last call, file by file.
  std::vector<TFileSearchResult> TakeResults();
  // The folder being read, for the progress line.
  std::string CurrentFolder() const;
  std::int64_t FilesSearched() const { return m_filesSearched.load(); }
  std::int64_t Matches() const { return m_matches.load(); }
  std::int64_t FilesWithMatches() const { return m_filesWithMatches.load(); }

  // Searches one text as a file's; for the tests and the benchmark.
  bool SearchText(std::string_view text, TFileSearchResult& result) const;

  // The longest piece of a line a result keeps.
  static constexpr size_t kMaxLineText = 400;
  // A file is read and searched this much at a time (whole lines: more for a longer line),
  // so that a big file takes no memory of its size, and each block is searched while it is
  // still in the core's cache (a megabyte measured a fifth slower).
  static constexpr size_t kChunk = 64 * 1024;

 private:
  struct TQueue;
  struct TFolder;
  class TReadBuffer;
  static constexpr size_t kBatch = 32;
  // A NUL in this many first bytes makes a file binary.
  static constexpr size_t kBinaryProbe = 8192;
  void ReadFolder(const std::string& path, int depth);
  void Work();
  void SearchFile(int folderFd, const TFolder& folder, const std::string& name,
                  TRegexPattern::TMatchSpace& space, TReadBuffer& buffer);
  // `text` holds whole lines, the first of them line `firstLine` of its file.
  bool SearchIn(std::string_view text, TFileSearchResult& result,
                TRegexPattern::TMatchSpace& space, std::int64_t firstLine = 1) const;
  bool NextMatch(TRegexPattern::TMatchSpace& space, std::string_view text, size_t from,
                 size_t& start, size_t& end) const;
  bool NameMatches(std::string_view name) const;
  bool SkipsFolder(std::string_view name) const;
  bool FirstVisit(std::uint64_t device, std::uint64_t inode);

  TFileSearchOptions m_options;
  std::vector<std::string> m_patterns;
  std::vector<TWildcard> m_wildcards;  // the patterns, compiled
  bool m_everyName = false;            // one of them is "*" or "*.*"
  std::unique_ptr<TRegexPattern> m_pattern;
  // The text itself when it is no expression; for an expression, plain text each of its
  // matches holds (empty when none is known).
  TLiteralFinder m_literal;
  // No match can reach past its line, so a file can be searched a block of lines at a time.
  bool m_lineLocal = false;
  std::map<std::pair<std::uint64_t, std::uint64_t>, TOpenText> m_open;

  std::unique_ptr<TQueue> m_queue;
  std::vector<std::thread> m_workers;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_finished{false};
  std::atomic<int> m_running{0};

  mutable std::mutex m_mutex;  // guards what follows
  std::vector<TFileSearchResult> m_results;
  std::string m_currentFolder;
  std::mutex m_visitedMutex;
  std::set<std::pair<std::uint64_t, std::uint64_t>> m_visited;
  std::uint64_t m_rootDevice = 0;

  std::atomic<std::int64_t> m_filesSearched{0};
  std::atomic<std::int64_t> m_matches{0};
  std::atomic<std::int64_t> m_filesWithMatches{0};
};
