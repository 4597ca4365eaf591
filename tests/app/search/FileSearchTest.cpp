// Find in Files' engine: the matching of one text as a table (literals, cases, whole words,
// expressions with anchors, groups, empty matches and line breaks, invalid patterns), and a
// walk over a small tree with the things a search must skip or take once.
#include "app/search/FileSearch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// "line:text[from,to)..." per matching line, for compact expectations.
std::string Describe(const TFileSearchResult& result) {
  std::string out;
  for (const TFileSearchLine& line : result.lines) {
    if (!out.empty()) out += " | ";
    out += std::to_string(line.line) + ":";
    for (auto [a, b] : line.ranges) {
      out += '[';
      out.append(line.text, static_cast<size_t>(a), static_cast<size_t>(b - a));
      out += ']';
    }
  }
  return out;
}

struct TTextCase {
  const char* name;
  const char* pattern;
  bool matchCase;
  bool wholeWords;
  bool regex;
  const char* text;
  const char* expected;  // Describe() of the result
};

const TTextCase kTextCases[] = {
    {"literal, any case", "Foo", false, false, false, "a foo\nFOO b\nbar", "1:[foo] | 2:[FOO]"},
    {"literal, exact case", "Foo", true, false, false, "a foo\nFoo b", "2:[Foo]"},
    {"literal is no expression", "a.c", true, false, false, "abc a.c", "1:[a.c]"},
    {"several on one line", "ab", true, false, false, "ab ab\nxab", "1:[ab][ab] | 2:[ab]"},
    {"whole words", "id", true, true, false, "id ids _id id_x (id)", "1:[id][id]"},
    {"whole words by expression", "i.", true, true, true, "id ids xid", "1:[id]"},
    {"caret at every line", "^b", true, false, true, "ab\nbc\r\nbd", "2:[b] | 3:[b]"},
    {"dollar before CR LF", "c$", true, false, true, "abc\r\nxc\n", "1:[c] | 2:[c]"},
    {"groups and classes", "([A-Z]\\w+)Error", true, false, true, "x TypeError; ok\nEOFError",
     "1:[TypeError] | 2:[EOFError]"},
    {"empty matches step on", "x*", true, false, true, "axxb\nx", "1:[xx] | 2:[x]"},
    // Reported at its first line; what shows is the part in that line.
    {"across a line break", "a\\nb", true, false, true, "xa\nby\nb", "1:[a]"},
    {"CR LF lines give no CR", "end", true, false, false, "the end\r\nx", "1:[end]"},
    {"Unicode case folding in expressions", "été", false, false, true, "ÉTÉ", "1:[ÉTÉ]"},
    {"invalid UTF-8 is searched too", "b", true, false, true, "a\xff" "b", "1:[b]"},
    {"nothing found", "zz", false, false, false, "abc", ""},
    // Expressions with a plain part are first looked for by that part; the answers must not
    // change.
    {"literal part, several lines", "x[0-9]+Error", true, false, true,
     "Error\nx1Error x22Error\nxError\nx3Error", "2:[x1Error][x22Error] | 4:[x3Error]"},
    {"literal part, any case", "[a-z]+error\\b", false, false, true, "ValueERROR\nerror\nTypeError;",
     "1:[ValueERROR] | 3:[TypeError]"},
    {"literal part after an optional one", "colou?r", true, false, true, "color colour colr",
     "1:[color][colour]"},
    {"literal part, anchored", "^end[.]", true, false, true, "the end.\nend.\r\nend", "2:[end.]"},
    {"literal part and a dollar", "done$", true, false, true, "done!\nall done\r\ndone", "2:[done] | 3:[done]"},
    {"literal part with non-ASCII, any case", "CAFÉ[s]?", false, false, true, "café", "1:[café]"},
    // Ways an expression can take a line feed without saying "\n": each is searched over the
    // whole text, not line by line after its plain part.
    {"class range through the line feed", "ab[\\t-z]cd", true, false, true, "xab\ncd", "1:[ab]"},
    {"POSIX class of blanks", "ab[[:space:]]cd", true, false, true, "xab\ncd", "1:[ab]"},
    {"octal line feed", "ab\\12cd", true, false, true, "xab\ncd", "1:[ab]"},
};

TEST(FileSearchText, Table) {
  for (const TTextCase& c : kTextCases) {
    SCOPED_TRACE(c.name);
    TFileSearchOptions options;
    options.text = c.pattern;
    options.folder.assign(1, '/');
    options.matchCase = c.matchCase;
    options.wholeWords = c.wholeWords;
    options.regularExpression = c.regex;
    TFileSearch search(options);
    TFileSearchResult result;
    search.SearchText(c.text, result);
    EXPECT_EQ(Describe(result), c.expected);
  }
}

TEST(FileSearchText, LongLineIsCutAroundItsMatch) {
  TFileSearchOptions options;
  options.text = "needle";
  options.folder.assign(1, '/');
  TFileSearch search(options);
  const std::string text = std::string(100000, 'a') + "needle" + std::string(100000, 'b');
  TFileSearchResult result;
  ASSERT_TRUE(search.SearchText(text, result));
  const TFileSearchLine& line = result.lines.at(0);
  EXPECT_LE(line.text.size(), TFileSearch::kMaxLineText);
  ASSERT_EQ(line.ranges.size(), 1u);
  EXPECT_EQ(line.text.substr(line.ranges[0].first, 6), "needle");
  EXPECT_EQ(line.textOffset + line.ranges[0].first, 100000);
}

TEST(FileSearchText, Errors) {
  TFileSearchOptions options;
  options.folder.assign(1, '/');
  options.text = "a(b";
  options.regularExpression = true;
  try {
    TFileSearch search(options);
    FAIL() << "an invalid pattern was taken";
  } catch (const ERegexError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("Invalid regular expression: ", 0), 0u) << error.what();
    EXPECT_NE(std::string(error.what()).find(" at offset 3"), std::string::npos) << error.what();
  }
  options.text = "";
  EXPECT_THROW(TFileSearch{options}, std::invalid_argument);
  options.text = "x";
  options.folder = "/no/such/folder";
  EXPECT_THROW(TFileSearch{options}, std::invalid_argument);
}

class FileSearchTree : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/qm-fif-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    m_root = name;
  }
  void TearDown() override { fs::remove_all(m_root); }

  void Write(const std::string& relative, const std::string& bytes) {
    const fs::path path = fs::path(m_root) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Every result as "relative path:line", sorted.
  std::vector<std::string> Run(TFileSearchOptions options, std::vector<TOpenText> open = {}) {
    options.folder = m_root;
    TFileSearch search(options, std::move(open));
    search.Start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!search.Finished() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(search.Finished());
    std::vector<std::string> found;
    for (const TFileSearchResult& result : search.TakeResults())
      for (const TFileSearchLine& line : result.lines)
        found.push_back(fs::relative(result.path, m_root).string() + ":" +
                        std::to_string(line.line) +
                        (result.openId >= 0 ? "#" + std::to_string(result.openId) : ""));
    std::sort(found.begin(), found.end());
    return found;
  }

  std::string m_root;
};

TEST_F(FileSearchTree, SkipsWhatUsersExpectSkippedAndTakesEachFileOnce) {
  Write("a.txt", "one\nneedle\n");
  Write("sub/b.html", "<p>needle</p>\n");
  Write("sub/deeper/c.txt", "x needle\n");
  Write("bin.dat", std::string("needle\0\x01\x02", 9));
  Write(".git/config", "needle\n");
  Write("node_modules/p/index.txt", "needle\n");
  Write("big.txt", std::string(2000, 'x') + "needle\n");
  // A loop back to the root, and a second way into sub/.
  fs::create_directory_symlink(m_root, fs::path(m_root) / "sub/loop");
  fs::create_directory_symlink(fs::path(m_root) / "sub", fs::path(m_root) / "again");
  fs::create_symlink(fs::path(m_root) / "nowhere", fs::path(m_root) / "dangling.txt");

  TFileSearchOptions options;
  options.text = "needle";
  options.sizeLimit = 1000;
  EXPECT_EQ(Run(options), (std::vector<std::string>{"a.txt:2", "sub/b.html:1",
                                                    "sub/deeper/c.txt:1"}));

  options.filter = "*.html; *.txt";
  options.subfolders = false;
  EXPECT_EQ(Run(options), (std::vector<std::string>{"a.txt:2"}));

  options.subfolders = true;
  options.filter = "*.html";
  EXPECT_EQ(Run(options), (std::vector<std::string>{"sub/b.html:1"}));

  // A filter that names a skipped folder searches it.
  options.filter = "index.txt;node_modules";
  EXPECT_EQ(Run(options), (std::vector<std::string>{"node_modules/p/index.txt:1"}));
}

// A file bigger than the block it is read in gives what a search of its whole text gives:
// matches on both sides of the blocks' edges, at line starts and ends, in CR LF lines, in a
// line longer than a block, and at the file's end without a final line feed.
TEST_F(FileSearchTree, FileReadInBlocksGivesWhatItsWholeTextGives) {
  std::string text;
  bool longLine = false;
  for (int i = 0; text.size() < 3 * TFileSearch::kChunk; ++i) {
    text += i % 7 == 0 ? "return value;\r\n" : i % 5 == 0 ? "  x = ReturnOf(y) // return\n"
                                                          : "plain line " + std::to_string(i) + "\n";
    if (!longLine && text.size() > TFileSearch::kChunk / 2) {
      text += std::string(TFileSearch::kChunk + 100, 'r') + "return\n";
      longLine = true;
    }
  }
  text += "last return";
  Write("big.txt", text);
  Write("sub/binary.txt", std::string("return\0", 7) + text);
  const struct {
    const char* pattern;
    bool matchCase, wholeWords, regex;
  } cases[] = {
      {"return", true, false, false},   {"RETURN", false, true, false},
      {"^return", true, false, true},   {"return$", false, false, true},
      {";$", true, false, true},        {"[A-Z][a-z]+Of", true, false, true},
      {"n\\s+v", true, false, true},  {"r{3}return", true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    TFileSearchOptions options;
    options.folder = m_root;
    options.text = c.pattern;
    options.matchCase = c.matchCase;
    options.wholeWords = c.wholeWords;
    options.regularExpression = c.regex;
    TFileSearch search(options);
    TFileSearchResult whole;
    search.SearchText(text, whole);
    search.Start();
    while (!search.Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const std::vector<TFileSearchResult> results = search.TakeResults();
    ASSERT_EQ(results.size(), 1u);  // the binary file is passed over
    EXPECT_EQ(results[0].matches, whole.matches);
    EXPECT_EQ(Describe(results[0]), Describe(whole));
    std::string lines, expectedLines;
    for (const TFileSearchLine& line : results[0].lines)
      lines += std::to_string(line.line) + "+" + std::to_string(line.textOffset) + " ";
    for (const TFileSearchLine& line : whole.lines)
      expectedLines += std::to_string(line.line) + "+" + std::to_string(line.textOffset) + " ";
    EXPECT_EQ(lines, expectedLines);
    EXPECT_GT(whole.matches, 0);
  }
}

TEST_F(FileSearchTree, OpenDocumentsAreSearchedInTheirCurrentText) {
  Write("open.txt", "needle on disk\n");
  Write("closed.txt", "needle\n");
  struct stat st;
  ASSERT_EQ(::stat((m_root + "/open.txt").c_str(), &st), 0);
  TOpenText open{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                 std::make_shared<const std::string>("typed\nin the editor: needle\n"), 7};
  TFileSearchOptions options;
  options.text = "needle";
  EXPECT_EQ(Run(options, {open}), (std::vector<std::string>{"closed.txt:1", "open.txt:2#7"}));
  // An open document whose text is its file's is searched on disk, and still named.
  open.text.reset();
  EXPECT_EQ(Run(options, {open}), (std::vector<std::string>{"closed.txt:1", "open.txt:1#7"}));
}

TEST_F(FileSearchTree, StopEndsAtOnce) {
  const std::string bytes(50000, 'a');
  for (int i = 0; i < 200; ++i) {
    std::string name = "f";
    name += std::to_string(i);
    name += ".txt";
    Write(name, bytes);
  }
  TFileSearchOptions options;
  options.text = "a";
  options.folder = m_root;
  options.threads = 2;
  TFileSearch search(options);
  search.Start();
  search.Stop();
  EXPECT_TRUE(search.Stopped() || search.Finished());
  // Nothing is left running to touch the results afterwards.
  const std::int64_t searched = search.FilesSearched();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(search.FilesSearched(), searched);
}

}  // namespace
