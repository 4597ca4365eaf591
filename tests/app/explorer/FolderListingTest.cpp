// What one listing takes from a folder, and the icon of a row.
#include "app/explorer/FolderListing.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/explorer/TempFolder.h"

namespace {

// Keeps the order of the listing, so the comparisons below check the sorting along with the
// selection.
std::vector<std::string> Names(const std::vector<TFolderFile>& files) {
  std::vector<std::string> names;
  for (const TFolderFile& file : files) names.push_back(file.name);
  return names;
}

// Puts every kind of entry under a name that fits "*.txt", so type alone decides between them. A
// link follows its target: link.txt leads to a file and is listed, dirlink.txt leads to a folder
// and is left out like folder.txt itself.
TEST(FolderListing, FilesOnlyHiddenAndReadOnlyIncludedSortedByName) {
  TTempFolder folder;
  const auto& dir = folder.Path();
  folder.Write("b.txt", "12345");
  folder.Write("A.txt");
  folder.Write(".hidden.txt");
  folder.Write("notes.md");
  chmod(folder.Write("ro.txt").c_str(), 0444);
  std::filesystem::create_directory(dir / "folder.txt");
  std::filesystem::create_symlink(dir / "b.txt", dir / "link.txt");
  std::filesystem::create_symlink(dir / "folder.txt", dir / "dirlink.txt");
  std::filesystem::create_symlink(dir / "nowhere", dir / "dead.txt");
  // Asserted, since without a pipe in the folder its absence from the lists would prove nothing.
  ASSERT_EQ(mkfifo((dir / "pipe.txt").c_str(), 0600), 0);

  // A link whose target is gone is listed, to be renamed or deleted; a pipe is not.
  EXPECT_EQ(Names(ListFolderFiles(dir, "*.txt")),
            (std::vector<std::string>{".hidden.txt", "A.txt", "b.txt", "dead.txt", "link.txt",
                                      "ro.txt"}));
  // The widest pattern adds notes.md alone: folders, the link to one and the pipe stay out
  // whatever the pattern.
  EXPECT_EQ(Names(ListFolderFiles(dir, "*.*")),
            (std::vector<std::string>{".hidden.txt", "A.txt", "b.txt", "dead.txt", "link.txt",
                                      "notes.md", "ro.txt"}));
}

TEST(FolderListing, SizeAndModificationTime) {
  TTempFolder folder;
  const auto empty = folder.Write("empty.txt");
  const auto full = folder.Write("full.txt", std::string(12345, 'x'));
  // Access time first, then modification time, in seconds since 1970 and microseconds; the listing
  // must report the same whole seconds.
  const timeval times[2] = {{1700000000, 0}, {1700000000, 0}};
  ASSERT_EQ(utimes(full.c_str(), times), 0);

  const auto files = ListFolderFiles(folder.Path(), "*");
  // Guards the indexing below. "empty.txt" sorts before "full.txt", which fixes which entry is 0
  // and which is 1.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].name, "empty.txt");
  EXPECT_EQ(files[0].size, 0);
  EXPECT_EQ(files[1].size, 12345);
  EXPECT_EQ(files[1].modified, 1700000000);
}

// Letters compare as lower case: "_" (0x5F) comes before "a" (0x61), where folding to capitals
// would put it after "Z" (0x5A). Equal names fall back to bytes, so "B" (0x42) precedes "b"
// (0x62). Digits have no numeric value, hence "a10" before "a2", and the bytes of é count as
// unsigned, past every ASCII letter. Needs a file system that tells "b" from "B".
TEST(FolderListing, OrderIgnoresAsciiCaseThenBytes) {
  TTempFolder folder;
  for (const char* name : {"b", "B", "a10", "a2", "_x", "Z", "\xc3\xa9"}) folder.Write(name);
  EXPECT_EQ(Names(ListFolderFiles(folder.Path(), "*")),
            (std::vector<std::string>{"_x", "a10", "a2", "B", "b", "Z", "\xc3\xa9"}));
}

// A missing folder, a plain file and an empty path each give an empty list; an exception would
// fail the test.
TEST(FolderListing, FolderThatCannotBeReadListsNothing) {
  TTempFolder folder;
  const auto file = folder.Write("plain.txt");
  EXPECT_TRUE(ListFolderFiles(folder.Path() / "missing", "*.*").empty());
  EXPECT_TRUE(ListFolderFiles(file, "*.*").empty());
  EXPECT_TRUE(ListFolderFiles({}, "*.*").empty());
}

TEST(FolderListing, LockedFolderListsNothing) {
  if (geteuid() == 0) GTEST_SKIP() << "run as root, whom folder permissions do not stop";
  TTempFolder folder;
  const auto locked = folder.Path() / "locked";
  std::filesystem::create_directory(locked);
  folder.Write("locked/inside.txt");
  // Shows that the file is listed while the mode allows it, so the empty list after chmod comes
  // from the mode alone.
  ASSERT_FALSE(ListFolderFiles(locked, "*.*").empty());
  chmod(locked.c_str(), 0);
  EXPECT_TRUE(ListFolderFiles(locked, "*.*").empty());
  chmod(locked.c_str(), 0700);  // so that the folder can be cleaned up
}

// ";" does not separate patterns here: "*.php;*.htm" would need a name such as "a.php;b.htm".
TEST(FolderListing, PatternThatMatchesNothingListsNothing) {
  TTempFolder folder;
  folder.Write("index.php");
  EXPECT_TRUE(ListFolderFiles(folder.Path(), "*.php;*.htm").empty());
  EXPECT_TRUE(ListFolderFiles(folder.Path(), "").empty());
}

// The Open dialog's filter as the main window builds it from its highlighters.
constexpr std::string_view kOpenFilter =
    "Supported Types|*.php;*.pht;*.phtml;*.php3;*.phps;*.css;*.js;*.htm;*.html;*.htx;*.otm;"
    "*.htt;*.shtm;*.shtml;*.stm;*.pl;*.perl;*.pm;*.plx;*.cgi;*.java;*.c;*.cpp;*.h;*.hpp;*.cc;"
    "*.cxx;*.c++;*.hh;*.hxx;*.ipp;*.inl;*.xml;"
    "*.xsd;*.xsl;*.xslt;*.dtd;*.vbs;*.sql;*.asp;|PHP (*.php, *.pht, *.phtml, *.php3, *.phps)|"
    "*.php;*.pht;*.phtml;*.php3;*.phps|CSS (*.css)|*.css|JavaScript (*.js)|*.js|HTML (*.htm,"
    "*.html, *.htx, *.otm, *.htt, *.shtm, *.shtml, *.stm)|*.htm;*.html;*.htx;*.otm;*.htt;*.shtm;"
    "*.shtml;*.stm|Perl (*.pl, *.perl, *.pm, *.plx, *.cgi)|*.pl;*.perl;*.pm;*.plx;*.cgi|Java "
    "(*.java)|*.java|C/C++ (*.c,*.cpp,*.h,*.hpp)|*.c;*.cpp;*.h;*.hpp;*.cc;*.cxx;*.c++;*.hh;*.hxx;"
    "*.ipp;*.inl|XML (*.xml,*.xsd,*.xsl,"
    "*.xslt,*.dtd)|*.xml;*.xsd;*.xsl;*.xslt;*.dtd|VBScript (*.vbs)|*.vbs|SQL (*.sql)|*.sql|ASP "
    "(*.asp)|*.asp|Text (*.txt, *.ini, *.conf, *.diz, *.nfo)|*.txt;*.ini;*.conf;*.diz;*.nfo|All "
    "Files (*.*)|*.*";

// The expected icon is 1 for an extension found in the filter text, 2 for an image and 0 for
// neither.
struct TIconCase {
  std::string_view name;
  int icon;
};

const TIconCase kIconCases[] = {
    {"Makefile", 0},                         // no extension
    {"PHOTO.PNG", 2},                        // an image, in capitals
    {"index.php", 1},                        // highlighted
    {"INDEX.PHP", 1},     {"notes.txt", 1},  // the Text entry
    {"setup.ini", 1},     {"logo.jpeg", 2},     {"scan.pcx", 2},
    {"archive.zip", 0},   {"module.h", 1},       // also inside "*.htm"
    {"trailing.", 1},                            // "." occurs in every filter
    {".bashrc", 0},       {"page.html.bak", 0},  // the last dot counts
    {"photo.png.php", 1}, {"bundle.jp", 2},      // part of ".jpg"
};

// GoogleTest finds this through the argument's namespace, so it must stay beside TIconCase;
// failures then show the name, not raw bytes.
void PrintTo(const TIconCase& c, std::ostream* out) {
  *out << c.name;
}

class FileIconTest : public ::testing::TestWithParam<TIconCase> {};

TEST_P(FileIconTest, IconIndex) {
  EXPECT_EQ(FileIconIndex(GetParam().name, kOpenFilter), GetParam().icon) << GetParam().name;
}

// Makes one test of each row; a row added to the table needs no other change.
INSTANTIATE_TEST_SUITE_P(Table, FileIconTest, ::testing::ValuesIn(kIconCases));

}  // namespace
