// Rename never replaces, delete takes read-only files and never folders, folders nest.
#include "app/explorer/FileOperations.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/app/explorer/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(RenameWithoutReplace, RenamesToAFreeName) {
  TTempFolder folder;
  const auto from = folder.Write("old.txt", "content");
  EXPECT_TRUE(RenameWithoutReplace(from, folder.Path() / "new.txt"));
  EXPECT_FALSE(fs::exists(from));
  EXPECT_EQ(TTempFolder::Read(folder.Path() / "new.txt"), "content");
}

TEST(RenameWithoutReplace, ChangeOfCaseAloneRenames) {
  TTempFolder folder;
  const auto from = folder.Write("readme.txt", "content");
  EXPECT_TRUE(RenameWithoutReplace(from, folder.Path() / "README.txt"));
  EXPECT_EQ(fs::directory_iterator(folder.Path())->path().filename(), "README.txt");
  EXPECT_EQ(TTempFolder::Read(folder.Path() / "README.txt"), "content");
}

TEST(RenameWithoutReplace, ExistingFileOrFolderIsNeverReplaced) {
  TTempFolder folder;
  const auto from = folder.Write("a.txt", "first");
  const auto taken = folder.Write("b.txt", "second");
  fs::create_directory(folder.Path() / "sub");
  EXPECT_FALSE(RenameWithoutReplace(from, taken));
  EXPECT_FALSE(RenameWithoutReplace(from, folder.Path() / "sub"));
  EXPECT_EQ(TTempFolder::Read(from), "first");
  EXPECT_EQ(TTempFolder::Read(taken), "second");
  EXPECT_TRUE(fs::is_directory(folder.Path() / "sub"));
}

TEST(RenameWithoutReplace, RelativeTargetMovesTheFile) {
  TTempFolder folder;
  fs::create_directory(folder.Path() / "sub");
  const auto from = folder.Write("a.txt", "moved");
  EXPECT_TRUE(RenameWithoutReplace(from, folder.Path() / "sub/b.txt"));
  EXPECT_EQ(TTempFolder::Read(folder.Path() / "sub" / "b.txt"), "moved");
}

TEST(RenameWithoutReplace, MissingSourceOrFolderFails) {
  TTempFolder folder;
  EXPECT_FALSE(RenameWithoutReplace(folder.Path() / "none", folder.Path() / "other"));
  const auto from = folder.Write("a.txt");
  EXPECT_FALSE(RenameWithoutReplace(from, folder.Path() / "missing" / "a.txt"));
  EXPECT_TRUE(fs::exists(from));
}

// On Windows this checks that the read-only attribute is cleared before deleting, which
// DeleteFile would otherwise refuse. On Linux a file's own mode plays no part (its folder's
// does, see the next test), so there it only pins that the mode is not looked at.
TEST(DeleteFilePermanently, DeletesReadOnlyFiles) {
  TTempFolder folder;
  const auto file = folder.Write("locked.txt", "x");
  chmod(file.c_str(), 0444);
  EXPECT_TRUE(DeleteFilePermanently(file));
  EXPECT_FALSE(fs::exists(file));
}

#ifndef _WIN32
// What does decide on Linux: a folder that may not be written keeps its files, and a failed
// delete leaves the file as it was.
TEST(DeleteFilePermanently, LeavesFilesOfAFolderThatMayNotBeWritten) {
  if (geteuid() == 0) GTEST_SKIP() << "run as root, whom folder permissions do not stop";
  TTempFolder folder;
  const auto sub = folder.Path() / "sub";
  fs::create_directory(sub);
  const auto file = folder.Write("sub/kept.txt", "kept");
  chmod(sub.c_str(), 0555);
  EXPECT_FALSE(DeleteFilePermanently(file));
  chmod(sub.c_str(), 0755);
  EXPECT_EQ(TTempFolder::Read(file), "kept");
}
#endif

TEST(DeleteFilePermanently, LeavesFoldersAndLinkTargets) {
  TTempFolder folder;
  const auto sub = folder.Path() / "sub";
  fs::create_directory(sub);
  EXPECT_FALSE(DeleteFilePermanently(sub));
  EXPECT_TRUE(fs::is_directory(sub));
  const auto target = folder.Write("target.txt", "kept");
  fs::create_symlink(target, folder.Path() / "link.txt");
  EXPECT_TRUE(DeleteFilePermanently(folder.Path() / "link.txt"));
  EXPECT_EQ(TTempFolder::Read(target), "kept");
  EXPECT_FALSE(DeleteFilePermanently(folder.Path() / "gone.txt"));
}

TEST(CreateFolders, CreatesNestedFolders) {
  TTempFolder folder;
  EXPECT_TRUE(CreateFolders(folder.Path() / "one/two"));
  EXPECT_TRUE(fs::is_directory(folder.Path() / "one" / "two"));
  EXPECT_TRUE(CreateFolders(folder.Path() / "one"));  // already there
}

TEST(CreateFolders, FileInTheWayFails) {
  TTempFolder folder;
  folder.Write("file");
  EXPECT_FALSE(CreateFolders(folder.Path() / "file"));
  EXPECT_FALSE(CreateFolders(folder.Path() / "file" / "below"));
}

TEST(IsExistingFile, FilesOnly) {
  TTempFolder folder;
  EXPECT_TRUE(IsExistingFile(folder.Write("a")));
  EXPECT_FALSE(IsExistingFile(folder.Path()));
  EXPECT_FALSE(IsExistingFile(folder.Path() / "missing"));
}

}  // namespace
