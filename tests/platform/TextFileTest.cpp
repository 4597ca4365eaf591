// Loading and saving: which break a file is written back with, that every other byte
// survives, and that a failed save leaves the old file as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/editor/EditorModel.h"
#include "platform/editor/TextFile.h"

namespace {

namespace fs = std::filesystem;

std::string Lines(const TEditorModel& m) {
  std::string out;
  for (int k = 0; k < m.LineCount(); ++k) out += "[" + m.LineString(k) + "]";
  return out;
}

const char* BreakName(TLineBreak b) {
  return b == TLineBreak::lbLF ? "LF" : b == TLineBreak::lbCR ? "CR" : "CRLF";
}

// The text with every LF turned into the platform's break, which new documents and files
// with mixed or no breaks get.
std::string Platform(std::string_view lf) {
  std::string out;
  for (char c : lf)
    out += c == '\n' ? std::string(TTextFile::BreakText(kPlatformLineBreak)) : std::string(1, c);
  return out;
}

const char* const kPlatform = BreakName(kPlatformLineBreak);

TEST(TextFile, LoadSplitsAtEveryBreakAndSaveWritesTheFilesOwnStyle) {
  struct Case {
    std::string bytes;
    std::string lines;
    const char* style;
    std::string saved;
  };
  using namespace std::string_literals;
  const Case cases[] = {
      {"a\r\nb\r\n", "[a][b]", "CRLF", "a\r\nb\r\n"},
      {"a\nb\n", "[a][b]", "LF", "a\nb\n"},
      {"a\rb\r", "[a][b]", "CR", "a\rb\r"},
      {"a\nb", "[a][b]", "LF", "a\nb\n"},
      {"abc", "[abc]", kPlatform, Platform("abc\n")},
      {"", "", kPlatform, ""},
      {"\n", "[]", "LF", "\n"},
      {"\r\n\r\n", "[][]", "CRLF", "\r\n\r\n"},
      {"a\r\nb\nc", "[a][b][c]", kPlatform, Platform("a\nb\nc\n")},
      {"a\r\r\nb", "[a][][b]", kPlatform, Platform("a\n\nb\n")},
      {"a\n\rb", "[a][][b]", kPlatform, Platform("a\n\nb\n")},
      // Not UTF-8: read as Windows-1252, so the lines hold the decoded characters.
      {"a\0b\nc\xff\xfe\x80\n"s, "[a\0b][c\xc3\xbf\xc3\xbe\xe2\x82\xac]"s, "LF",
       "a\0b\nc\xff\xfe\x80\n"s},
      // UTF-8 with a stray byte: the stray byte stays in the line as it is.
      {"a\0b\nc\xc3\xa9\xff\n"s, "[a\0b][c\xc3\xa9\xff]"s, "LF", "a\0b\nc\xc3\xa9\xff\n"s},
  };
  for (const Case& c : cases) {
    TEditorModel m;
    m.LoadFromBytes(c.bytes);
    const std::string name = "input " + ::testing::PrintToString(c.bytes);
    EXPECT_EQ(Lines(m), c.lines) << name;
    EXPECT_STREQ(BreakName(m.LineBreak()), c.style) << name;
    EXPECT_EQ(m.SaveToBytes(), c.saved) << name;
  }
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "qm-textfile-XXXXXX").string();
    m_path = mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(m_path); }
  fs::path operator/(const std::string& name) const { return m_path / name; }
  const fs::path& Path() const { return m_path; }
  int Entries() const {
    return static_cast<int>(std::distance(fs::directory_iterator(m_path), {}));
  }

 private:
  fs::path m_path;
};

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(TextFile, ACrLfAcrossTheReadChunkStaysOneBreak) {
  TempDir dir;
  // Put the CR last in the first read.
  const std::string first(TTextFile::kReadChunk - 1, 'x');
  WriteFile(dir / "f.txt", first + "\r\nsecond\r\n");
  TEditorModel m;
  m.LoadFromFile((dir / "f.txt").string());
  ASSERT_EQ(m.LineCount(), 2);
  EXPECT_EQ(m.LineLength(TLineIndex(0)), static_cast<int>(first.size()));
  EXPECT_EQ(m.LineString(1), "second");
  EXPECT_EQ(m.LineBreak(), TLineBreak::lbCRLF);
}

// A big file is read in parts on several threads: whatever stands where one part ends and
// the next begins (a character, a stray byte, a break) is read as the plain reading of the
// same bytes reads it. The parts are kReadShare bytes each, so one ends at the cut in the
// middle. The UTF-8 decision is put on its edge (as many valid sequences as stray bytes,
// or one fewer), so that one byte judged wrongly at the cut changes the encoding.
TEST(TextFile, ABigFileReadInPartsReadsAsItsBytesDoAtTheCut) {
  using namespace std::string_literals;
  const size_t size = 2 * TTextFile::kReadPart + TTextFile::kReadPart / 2;
  ASSERT_GE(size, TTextFile::kParallelFrom);
  const size_t cut = size / 2 / TTextFile::kReadShare * TTextFile::kReadShare;
  struct Case {
    const char* name;
    std::string at;  // put so that its `before` bytes stand before the cut
    size_t before;
    const char* lineBreak = "\n";
  };
  const Case cases[] = {
      {"two-byte letter", "\xc3\xa9", 1},
      {"three-byte letter, one before", "\xe2\x82\xac", 1},
      {"three-byte letter, two before", "\xe2\x82\xac", 2},
      {"four-byte letter, one before", "\xf0\x9f\x98\x80", 1},
      {"four-byte letter, three before", "\xf0\x9f\x98\x80", 3},
      {"cut-short letter", "\xe2\x82x", 1},
      {"lead without its bytes", "\xe2x", 1},
      {"five continuation bytes", "\x80\x80\x80\x80\x80", 2},
      {"continuation bytes after a letter", "\xc3\xa9\x80\x80\x80\x80", 2},
      {"NUL bytes", "\0\0\xc3\xa9\0"s, 3},
      {"CR LF in a CR LF file", "\r\n", 1, "\r\n"},
      {"CR alone in an LF file", "\rx", 1},
      {"LF at the cut", "\n\n", 1},
  };
  TempDir dir;
  for (const Case& c : cases) {
    for (const int below : {0, 1}) {
      // Lines of 60 bytes, none ending near the cut, where the case's bytes are put.
      const std::string_view lineBreak = c.lineBreak;
      const std::string line = std::string(60, 'x') + std::string(lineBreak);
      std::string bytes;
      bytes.reserve(size);
      while (bytes.size() + line.size() <= cut - 16) bytes += line;
      bytes.append(cut + 16 - bytes.size(), 'x');
      bytes += lineBreak;
      while (bytes.size() + line.size() <= size) bytes += line;
      bytes.append(size - bytes.size(), 'x');
      bytes.replace(cut - c.before, c.at.size(), c.at);
      // Stray bytes or valid letters in the first line even out the counts of the case's
      // bytes (the rest is ASCII).
      TUtf8Counts counts;
      ScanUtf8(c.at.data(), c.at.size(), counts, true);
      // Bytes that are all ASCII leave the decision alone.
      if (below && counts.invalid + counts.multiByte == 0) continue;
      const long lead = static_cast<long>(counts.invalid) - static_cast<long>(counts.multiByte);
      const long wanted = lead - below;  // letters minus stray bytes to put in
      std::string evening;
      for (long k = 0; k < wanted; ++k) evening += "\xc3\xa9";
      for (long k = wanted; k < 0; ++k) evening += "\xff";
      ASSERT_LT(evening.size(), 60u) << c.name;
      bytes.replace(0, evening.size(), evening);
      const fs::path file = dir / "big.txt";
      WriteFile(file, bytes);
      TEditorModel read;
      read.LoadFromFile(file.string());
      TEditorModel plain;
      plain.LoadFromBytes(bytes);
      const std::string name = std::string(c.name) + (below ? ", one letter short" : "");
      EXPECT_EQ(read.Encoding(), plain.Encoding()) << name;
      EXPECT_EQ(read.LineBreak(), plain.LineBreak()) << name;
      EXPECT_EQ(read.LineCount(), plain.LineCount()) << name;
      EXPECT_TRUE(read.SaveToBytes() == plain.SaveToBytes()) << name;
      if (!below) {
        EXPECT_NO_THROW(read.Buffer().Check()) << name;
        EXPECT_TRUE(plain.Encoding().IsUtf8()) << name;
      }
    }
  }
}

// Read as an encoding the user chose, the parts are taken as they are.
TEST(TextFile, ABigFileReadInPartsInAChosenEncodingKeepsItsBytes) {
  const size_t size = 2 * TTextFile::kReadPart + TTextFile::kReadPart / 2;
  std::string bytes;
  for (size_t i = 0; bytes.size() < size; ++i)
    bytes += i % 7 == 0 ? "caf\xe9 \xe2\x82\xac\r\n" : "plain line\r\n";
  TempDir dir;
  WriteFile(dir / "big.txt", bytes);
  for (const char* name : {"UTF-8", "WINDOWS-1252"}) {
    TEncoding encoding;
    ASSERT_TRUE(EncodingByName(name, encoding));
    TEditorModel read;
    read.LoadFromFile((dir / "big.txt").string(), &encoding);
    TEditorModel plain;
    plain.LoadFromBytes(bytes, &encoding);
    EXPECT_EQ(read.Encoding(), plain.Encoding()) << name;
    EXPECT_EQ(read.LineBreak(), TLineBreak::lbCRLF) << name;
    EXPECT_TRUE(read.SaveToBytes() == bytes) << name;
    EXPECT_EQ(read.LineCount(), plain.LineCount()) << name;
    EXPECT_TRUE(read.Line(TLineIndex(7)) == plain.Line(TLineIndex(7))) << name;
  }
}

TEST(TextFile, SaveReplacesTheFileAndKeepsItsPermissions) {
  TempDir dir;
  const fs::path file = dir / "page.html";
  WriteFile(file, "old\n");
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  TEditorModel m;
  m.LoadFromFile(file.string());
  m.SetText("new\r\ntext");
  m.SaveToFile(file.string());
  EXPECT_EQ(ReadFile(file), "new\ntext\n");
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_FALSE(m.Modified());
  EXPECT_EQ(dir.Entries(), 1) << "no temporary file is left";
}

TEST(TextFile, SaveThroughALinkWritesTheFileItNames) {
  TempDir dir;
  WriteFile(dir / "real.txt", "old\n");
  fs::create_symlink(dir / "real.txt", dir / "link.txt");
  TEditorModel m;
  m.SetText("new");
  m.SaveToFile((dir / "link.txt").string());
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(ReadFile(dir / "real.txt"), Platform("new\n"));
}

TEST(TextFile, FailuresNameThePathAndTheSystemsReason) {
  TempDir dir;
  struct Case {
    const char* name;
    fs::path path;
    bool save;
    const char* reason;
  };
  fs::create_directory(dir / "folder");
  WriteFile(dir / "folder" / "inside.txt", "kept\n");
  const Case cases[] = {
      {"load a missing file", dir / "missing.txt", false, "No such file or directory"},
      {"load a folder", dir / "folder", false, "Is a directory"},
      {"save into a missing folder", dir / "none" / "x.txt", true, "No such file or directory"},
      {"save over a folder", dir / "folder", true, "Is a directory"},
  };
  for (const Case& c : cases) {
    TEditorModel m;
    m.SetText("text");
    try {
      if (c.save)
        m.SaveToFile(c.path.string());
      else
        m.LoadFromFile(c.path.string());
      ADD_FAILURE() << c.name << ": no error";
    } catch (const ETextFileError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.path.string()), std::string::npos) << c.name << ": " << what;
      EXPECT_NE(what.find(c.reason), std::string::npos) << c.name << ": " << what;
      EXPECT_EQ(e.Path(), c.path.string()) << c.name;
    }
    EXPECT_EQ(m.Text(), "text\r\n") << c.name << ": the text stays";
    EXPECT_EQ(m.Modified(), true) << c.name;
  }
  EXPECT_EQ(ReadFile(dir / "folder" / "inside.txt"), "kept\n");
}

TEST(TextFile, AWriteThatFailsHalfwayLeavesTheOldFileUntouched) {
  TempDir dir;
  const fs::path file = dir / "big.txt";
  WriteFile(file, "the old text\n");
  TEditorModel m;
  m.SetText(std::string(256 * 1024, 'y'));
  // The system refuses to let a file grow past 64 KB, as a full disk would.
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  small.rlim_cur = 64 * 1024;
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string what;
  try {
    m.SaveToFile(file.string());
  } catch (const ETextFileError& e) {
    what = e.what();
  }
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_NE(what.find("File too large"), std::string::npos) << what;
  EXPECT_NE(what.find(file.string()), std::string::npos) << what;
  EXPECT_EQ(ReadFile(file), "the old text\n");
  EXPECT_EQ(dir.Entries(), 1) << "the temporary file is removed";
  EXPECT_TRUE(m.Modified());
}

}  // namespace

namespace {

TEST(TextFile, AFileTooBigForMemoryIsAnErrorThatNamesIt) {
  std::ifstream overcommit("/proc/sys/vm/overcommit_memory");
  int mode = 0;
  overcommit >> mode;
  // Where every allocation is granted, the read would go on for a terabyte.
  if (mode == 1) GTEST_SKIP() << "the system grants any allocation";
  TempDir dir;
  const fs::path file = dir / "huge.txt";
  WriteFile(file, "");
  ASSERT_EQ(truncate(file.c_str(), off_t(1) << 40), 0);  // sparse: takes no disk
  TEditorModel m;
  m.SetText("kept");
  try {
    m.LoadFromFile(file.string());
    ADD_FAILURE() << "loaded";
  } catch (const ETextFileError& e) {
    EXPECT_NE(std::string(e.what()).find("\"" + file.string() + "\""), std::string::npos)
        << e.what();
    EXPECT_NE(std::string(e.what()).find(std::strerror(ENOMEM)), std::string::npos) << e.what();
  }
  EXPECT_EQ(m.Text(), "kept\r\n");
}

}  // namespace
