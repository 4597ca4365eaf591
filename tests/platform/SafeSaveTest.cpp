// Saving that never damages a file: which way a save writes (rename or in place) and what
// each keeps (links, owner, group, mode), the identity check before writing, symbolic
// links, long names, a disk that fills up, and the leftovers of saves that died.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/editor/EditorModel.h"
#include "platform/editor/SafeSave.h"
#include "platform/editor/TextFile.h"

namespace {

namespace fs = std::filesystem;

// Serves as user id and as group id in the chown and setuid calls below.
constexpr uid_t kNobody = 65534;
constexpr gid_t kSharedGroup = 47111;  // a group only the test gives out

// A scratch folder of its own for each test, removed with all its contents when the object goes
// out of scope.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "qm-safesave-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's, so it needs the string's own writable
    // buffer.
    m_path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    // Errors are collected here and dropped, because an exception must not leave a destructor.
    std::error_code ignored;
    // Deleting an entry needs write permission on the folder that holds it. Some tests leave
    // folders at 0555, so the owner's rights are put back before remove_all runs.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::recursive_directory_iterator(m_path, ignored))
      if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
  }
  fs::path operator/(const std::string& name) const { return m_path / name; }
  const fs::path& Path() const { return m_path; }
  std::vector<std::string> Names(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    // A directory iterator promises no order. Sorted by bytes, names with a leading dot come
    // before those with a letter, which is the order the expected lists below are written in.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> Names() const { return Names(m_path); }

 private:
  fs::path m_path;
};

void WriteFile(const fs::path& path, const std::string& bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // bytes can be read as soon as the function returns. An existing file is truncated and keeps its
  // inode.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Uses lstat, so a symbolic link is described itself and not the file it leads to.
struct stat StatOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}

// Loads `path`, puts `text` in front and saves; "" or what went wrong.
std::string EditAndSave(const fs::path& path, const std::string& text) {
  // Every result becomes a string, exceptions included, because the function often runs in a child
  // process and a string is what InChild can send back through its pipe.
  try {
    TEditorModel m;
    m.LoadFromFile(path.string());
    // Text goes in front so that the old content must survive too: "new " before "old\n" has to
    // give "new old\n".
    m.SetText(text + m.Text());
    if (m.SaveToFile(path.string()) != TSaveOutcome::soSaved) return "asked about a change";
    if (m.Modified()) return "still modified";
    return std::string();
  } catch (const std::exception& e) {
    return e.what();
  }
}

// Runs `body` in a child process after `setup` (which returns "" or what went wrong); what
// the body returns ("" when all went well) comes back.
std::string InChild(const std::function<std::string()>& setup,
                    const std::function<std::string()>& body) {
  // The child writes its result to ends[1] and the parent reads it from ends[0]. What setup
  // changes, such as user ids or limits, stays in the child and ends with it.
  int ends[2];
  if (::pipe(ends) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(ends[0]);
    std::string result = setup();
    if (result.empty()) result = body();
    if (write(ends[1], result.data(), result.size()) < 0) _exit(2);
    // Leaves without unwinding. A child that returned from here would run the destructor of its
    // copy of the caller's TempDir, deleting the folder the parent still checks, and would carry
    // on with the tests as a second process.
    _exit(0);
  }
  // The read below sees the end of the data once no write end is open; with the parent's own copy
  // left open it would wait forever.
  close(ends[1]);
  std::string result;
  char buf[512];
  ssize_t got;
  while ((got = read(ends[0], buf, sizeof buf)) > 0) result.append(buf, size_t(got));
  close(ends[0]);
  int status = 0;
  // Waiting comes after reading: a child with more to say than the pipe holds would block in write
  // while the parent blocked here.
  waitpid(pid, &status, 0);
  // A child that crashed may have sent nothing, which would look like success, so the note makes
  // the result non-empty.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result += " (child died)";
  return result;
}

// As the unprivileged user nobody, with `groups` besides its own. Needs root.
std::string AsNobody(const std::vector<gid_t>& groups, const std::function<std::string()>& body) {
  return InChild(
      [&] {
        // The order matters: setuid gives up root's rights, after which the groups could no longer
        // be changed. The && chain runs from left to right and stops at the first failure.
        return setgroups(groups.size(), groups.data()) == 0 && setgid(kNobody) == 0 &&
                       setuid(kNobody) == 0
                   ? std::string()
                   : std::string("cannot become nobody");
      },
      body);
}

// No file may grow past `limit` bytes, as on a full disk.
std::string WithFileSizeLimit(rlim_t limit, const std::function<std::string()>& body) {
  return InChild(
      [&] {
        // By default this signal kills a process that writes past the limit. Ignored, it lets
        // write fail with EFBIG instead, whose text is the "File too large" looked for below.
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit small = {limit, limit};
        return setrlimit(RLIMIT_FSIZE, &small) == 0 ? std::string() : std::string("no limit");
      },
      body);
}

TEST(SafeSave, TheWayOfWritingKeepsWhatTheFileHad) {
  // Each case builds a file the way a user meets it; the save must keep its inode where a
  // new file would lose something, and its owner, group, mode and other names always. As
  // root the user is played by nobody, so that folder and file permissions bind.
  struct Case {
    const char* name;
    bool otherOwner;  // the file is root's, in a group nobody is in
    mode_t folderMode;
    mode_t fileMode;
    bool hardLink;
    bool inPlace;  // the file keeps its inode
  };
  // A rename would split the file from its hard link, needs a writable folder, and would give
  // another owner's file to whoever saves. In a sticky folder a user can't replace someone else's
  // file at all. The first row has none of these obstacles and gets a new inode.
  const Case cases[] = {
      {"own file in own folder", false, 0755, 0640, false, false},
      {"through a hard link", false, 0755, 0644, true, true},
      {"writable file in a folder that is not", false, 0555, 0644, false, true},
      {"group-writable file of another owner", true, 0777, 0664, false, true},
      {"another owner's 0666 file in a sticky folder", true, 01777, 0666, false, true},
  };
  const bool root = geteuid() == 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Handing a file to another owner takes root.
    if (c.otherOwner && !root) {
      std::cout << "skipped without root: " << c.name << "\n";
      continue;
    }
    TempDir dir;
    // mkdtemp makes the folder with mode 0700, which would keep nobody from reaching anything
    // inside it.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    const fs::path folder = dir / "folder";
    fs::create_directory(folder);
    // Where backups go when the folder takes none.
    const fs::path cache = dir / "cache";
    fs::create_directory(cache);
    if (root) {
      ASSERT_EQ(chown(cache.c_str(), kNobody, kNobody), 0);
    }
    // Set before the fork, so the child that saves inherits it.
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    const fs::path file = folder / "page.html";
    WriteFile(file, "old\n");
    // The mode given at creation is cut by the umask; chmod sets the exact bits.
    ASSERT_EQ(chmod(file.c_str(), c.fileMode), 0);
    if (c.hardLink) fs::create_hard_link(file, dir / "other-name.html");
    if (root && c.otherOwner) {
      ASSERT_EQ(chown(file.c_str(), 0, kSharedGroup), 0);
    }
    if (root && !c.otherOwner) {
      ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
      ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
    }
    // Comes after the files are made: at 0555 an ordinary user could no longer create page.html in
    // it.
    ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
    const struct stat before = StatOf(file);

    auto save = [&] { return EditAndSave(file, "new "); };
    // The shared group is what lets nobody write the 0664 file, which belongs to root.
    const std::string error = root ? AsNobody({kSharedGroup}, save) : save();
    unsetenv("XDG_CACHE_HOME");
    ASSERT_EQ(error, "");

    EXPECT_EQ(ReadFile(file), "new old\n");
    if (c.hardLink) {
      EXPECT_EQ(ReadFile(dir / "other-name.html"), "new old\n");
    }
    const struct stat after = StatOf(file);
    // Checked in both directions. A replacement file exists beside the old one until the rename,
    // so the two can't have the same inode number.
    EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    // The mask drops the file type and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(dir.Names(folder), std::vector<std::string>{"page.html"}) << "nothing is left";
  }
}

TEST(SafeSave, ANewFileGetsTheModeNewFilesGet) {
  TempDir dir;
  // 0666 without the bits of 027 is 0640, the mode expected below. The umask belongs to the whole
  // process, so the old one is put back right after the save.
  const mode_t old = umask(027);
  TEditorModel m;
  m.SetText("x");
  m.SaveToFile((dir / "new.txt").string());
  umask(old);
  EXPECT_EQ(StatOf(dir / "new.txt").st_mode & 07777, 0640u);
  EXPECT_EQ(ReadFile(dir / "new.txt"), "x" + std::string(TTextFile::BreakText(kPlatformLineBreak)));
}

TEST(SafeSave, AFileChangedSinceItWasReadIsNotWrittenOverUnasked) {
  // What happens to the file between reading and saving.
  struct Case {
    const char* name;
    std::function<void(const fs::path& file, const fs::path& folder)> change;
    std::string onDisk;  // what the refused save leaves
  };
  const Case cases[] = {
      {"rewritten with other text",
       [](const fs::path& f, const fs::path&) { WriteFile(f, "other text\n"); }, "other text\n"},
      {"same size and time, other bytes",
       [](const fs::path& f, const fs::path&) {
         // The time set back to what it was: only the content tells.
         const struct stat st = StatOf(f);
         // Four bytes, like "old\n", so the size gives nothing away either.
         WriteFile(f, "OLD\n");
         const struct timespec times[2] = {st.st_atim, st.st_mtim};
         utimensat(AT_FDCWD, f.c_str(), times, 0);
       },
       "OLD\n"},
      {"replaced by another file",
       [](const fs::path& f, const fs::path& folder) {
         // The same bytes under another inode: here the content can't tell, and the file's
         // identity has to.
         WriteFile(folder / "x", "old\n");
         fs::rename(folder / "x", f);
       },
       "old\n"},
      {"swapped for a link to another file",
       [](const fs::path& f, const fs::path& folder) {
         // A save that followed the new link would overwrite a file the model never read.
         WriteFile(folder / "victim", "victim\n");
         fs::remove(f);
         fs::create_symlink(folder / "victim", f);
       },
       "victim\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "f.txt";
    WriteFile(file, "old\n");
    // A time the clock has not reached yet is never trusted, however slowly the test runs;
    // the content is then what tells a change.
    struct timespec later[2];
    clock_gettime(CLOCK_REALTIME, &later[0]);
    later[0].tv_sec += 3600;
    later[1] = later[0];
    // Done before loading, so that the time is part of what the model remembers of the file.
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), later, 0), 0);
    TEditorModel m;
    m.LoadFromFile(file.string());
    m.SetText("mine");
    c.change(file, dir.Path());
    EXPECT_EQ(m.SaveToFile(file.string()), TSaveOutcome::soChangedOnDisk);
    EXPECT_EQ(ReadFile(file), c.onDisk);
    // A refused save must leave the text marked as unsaved, or the user could close it and lose
    // the edit.
    EXPECT_TRUE(m.Modified());
    // Noted before the forced save, since a save that replaced the link would hide that it had
    // been there.
    const bool link = fs::is_symlink(file);
    // Told to write over it: done, except through a link that took the file's place.
    try {
      // The second argument allows overwriting a changed file. Three rows end here; the link row
      // has to throw and is checked in the handler.
      EXPECT_EQ(m.SaveToFile(file.string(), true), TSaveOutcome::soSaved);
      EXPECT_FALSE(link) << "written through a link put in the file's place";
      EXPECT_EQ(ReadFile(file), "mine\n");
    } catch (const ETextFileError& e) {
      EXPECT_TRUE(link) << e.what();
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
      EXPECT_EQ(ReadFile(dir / "victim"), "victim\n");
      EXPECT_TRUE(fs::is_symlink(file));
    }
  }
}

TEST(SafeSave, AnUnchangedFileIsSavedAgainAndAgainWithoutAQuestion) {
  TempDir dir;
  const fs::path file = dir / "f.txt";
  WriteFile(file, "a\n");
  TEditorModel m;
  m.LoadFromFile(file.string());
  // Each save changes the file itself, so the model must take over the new identity every time.
  // With the one from loading, the second round would report a change made by its own first save.
  for (const char* text : {"b", "c", "d"}) {
    m.SetText(text);
    EXPECT_EQ(m.SaveToFile(file.string()), TSaveOutcome::soSaved) << text;
  }
  EXPECT_EQ(ReadFile(file), "d\n");
  // Saved under another name, it is that file's identity that counts from then on.
  m.SetText("e");
  EXPECT_EQ(m.SaveToFile((dir / "g.txt").string()), TSaveOutcome::soSaved);
  WriteFile(dir / "g.txt", "changed\n");
  EXPECT_EQ(m.SaveToFile((dir / "g.txt").string()), TSaveOutcome::soChangedOnDisk);
}

TEST(SafeSave, AFileThatAppearedWhereNoneWasIsNotWrittenOver) {
  TempDir dir;
  const fs::path file = dir / "f.txt";
  // Records that nothing is there yet. The file written next contradicts it, and Write must answer
  // with an outcome, not an exception.
  const TFileIdentity absent = TSafeSave::Look(file.string());
  WriteFile(file, "theirs\n");
  auto produce = [](const TByteSink& sink) { sink("mine\n"); };
  EXPECT_EQ(TSafeSave::Write(file.string(), absent, false, produce).outcome,
            TSaveOutcome::soChangedOnDisk);
  EXPECT_EQ(ReadFile(file), "theirs\n");
}

TEST(SafeSave, LinksAreWrittenThroughAndALinkThatLeadsNowhereIsAnError) {
  TempDir dir;
  WriteFile(dir / "real.txt", "old\n");
  // A relative target is looked up from the link's own folder, not from the current directory.
  fs::create_symlink("real.txt", dir / "link.txt");
  fs::create_symlink("missing.txt", dir / "dangling.txt");
  // The two links lead to each other, so following either one never reaches a file.
  fs::create_symlink("loop-b", dir / "loop-a");
  fs::create_symlink("loop-a", dir / "loop-b");

  TEditorModel m;
  m.LoadFromFile((dir / "link.txt").string());
  m.SetText("new");
  EXPECT_EQ(m.SaveToFile((dir / "link.txt").string()), TSaveOutcome::soSaved);
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(ReadFile(dir / "real.txt"), "new\n");

  for (const char* name : {"dangling.txt", "loop-a"}) {
    SCOPED_TRACE(name);
    const fs::path path = dir / name;
    try {
      m.SaveToFile(path.string());
      ADD_FAILURE() << "saved";
    } catch (const ETextFileError& e) {
      // The message has to quote the path the user asked for, not the target of the link.
      EXPECT_NE(std::string(e.what()).find("\"" + path.string() + "\""), std::string::npos)
          << e.what();
      EXPECT_NE(std::string(e.what()).find("symbolic link"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_symlink(path)) << "the link stays a link";
  }
  // Writing through the dangling link would have created its target.
  EXPECT_FALSE(fs::exists(dir / "missing.txt"));
}

TEST(SafeSave, ANameOfTheLongestLengthSavesBothWays) {
  // A second hard link is what makes a save write in place; without one it goes by rename. The
  // tests below use the same switch.
  for (bool hardLink : {false, true}) {
    SCOPED_TRACE(hardLink ? "in place" : "by rename");
    TempDir dir;
    // 255 bytes, with a two-byte character where the scratch names cut it.
    const std::string name = std::string(239, 'n') + "\xc3\xa9" + std::string(14, 'n');
    // A scratch name such as ".qmsave-AbCdE1-f.txt" puts 15 bytes before the file's name. Of 255
    // bytes that leaves 240: the 239 n's and the first half of the two-byte character.
    const fs::path file = dir / name;
    WriteFile(file, "old\n");
    if (hardLink) fs::create_hard_link(file, dir / "second");
    EXPECT_EQ(EditAndSave(file, "new "), "");
    EXPECT_EQ(ReadFile(file), "new old\n");
    EXPECT_EQ(dir.Names().size(), hardLink ? 2u : 1u);
  }
}

TEST(SafeSave, AFullDiskLeavesTheOriginalAsItWasAndNamesIt) {
  for (bool hardLink : {false, true}) {
    SCOPED_TRACE(hardLink ? "in place" : "by rename");
    TempDir dir;
    const fs::path file = dir / "big.txt";
    WriteFile(file, "the old text\n");
    if (hardLink) fs::create_hard_link(file, dir / "second");
    // Four times the limit of 64 KB, while a copy of the 13 old bytes fits well below it. The
    // in-place save can therefore keep its backup and still fails on the new text.
    const std::string big(256 * 1024, 'y');
    const std::string error = WithFileSizeLimit(64 * 1024, [&] { return EditAndSave(file, big); });
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_NE(error.find("\"" + file.string() + "\""), std::string::npos) << error;
    EXPECT_EQ(ReadFile(file), "the old text\n");
    EXPECT_EQ(dir.Names().size(), hardLink ? 2u : 1u) << "no temporary file or backup is left";
  }
}

TEST(SafeSave, AFullFileSystemLeavesTheOriginalAsItWas) {
  TempDir dir;
  const fs::path mountPoint = dir / "small";
  fs::create_directory(mountPoint);
  // Mounting needs privileges that an ordinary test run lacks.
  if (mount("qm-test", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
  // Declared after dir and so destroyed before it: the file system is unmounted before TempDir
  // deletes the folder it sits on.
  struct TUnmount {
    fs::path at;
    ~TUnmount() { umount(at.c_str()); }
  } unmount{mountPoint};
  for (bool hardLink : {false, true}) {
    SCOPED_TRACE(hardLink ? "in place" : "by rename");
    const fs::path file = mountPoint / "f.txt";
    WriteFile(file, std::string(8 * 1024, 'o'));
    if (hardLink) fs::create_hard_link(file, mountPoint / "second");
    // The 64 KB hold the old 8 KB and a copy of them, but not 256 KB of new text.
    const std::string error = EditAndSave(file, std::string(256 * 1024, 'n'));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_EQ(ReadFile(file), std::string(8 * 1024, 'o'));
    EXPECT_EQ(dir.Names(mountPoint).size(), hardLink ? 2u : 1u);
    fs::remove(mountPoint / "second");
  }
}

TEST(SafeSave, AProducerThatFailsHalfwayLeavesTheOriginalAsItWas) {
  // The bytes run out of memory after the first piece went to the disk.
  for (bool hardLink : {false, true}) {
    SCOPED_TRACE(hardLink ? "in place" : "by rename");
    TempDir dir;
    const fs::path file = dir / "f.txt";
    WriteFile(file, "the old text\n");
    if (hardLink) fs::create_hard_link(file, dir / "second");
    try {
      // A default identity doesn't hold the save back although the file exists, unlike the one
      // Look returns for a missing file. The save gets as far as the producer.
      TSafeSave::Write(file.string(), TFileIdentity(), false, [](const TByteSink& sink) {
        sink(std::string(100000, 'n'));
        throw std::bad_alloc();
      });
      ADD_FAILURE() << "saved";
    } catch (const ETextFileError& e) {
      // The bad_alloc reaches the caller as a file error with the system's text for ENOMEM, so a
      // caller has one exception type to handle.
      EXPECT_EQ(std::string(e.what()),
                "Cannot save file \"" + file.string() + "\". " + std::strerror(ENOMEM) + ".");
    }
    EXPECT_EQ(ReadFile(file), "the old text\n");
    EXPECT_EQ(dir.Names().size(), hardLink ? 2u : 1u) << "no temporary file or backup is left";
  }
}

TEST(SafeSave, LeftoversOfDeadSavesAreRemovedOrHandedBack) {
  TempDir dir;
  const fs::path file = dir / "f.txt";
  WriteFile(file, "damaged\n");
  // Scratch names hold a kind, six varying characters and the name of the file they belong to.
  // That last part keeps a save of f.txt away from what belongs to g.txt.
  const std::string deadTemp = ".qmsave-AbCdE1-f.txt";
  const std::string liveTemp = ".qmsave-LiVe00-f.txt";
  const std::string otherTemp = ".qmsave-AbCdE1-g.txt";
  const std::string deadBackup = ".qmbackup-XyZ123-f.txt";
  for (const std::string& name : {deadTemp, liveTemp, otherTemp, deadBackup})
    WriteFile(dir / name, "partial\n");
  // Gives the backup a text of its own, so that the check after PutBack shows where the content
  // came from.
  WriteFile(dir / deadBackup, "the text before\n");
  // A save that is still running holds its lock.
  const int live = open((dir / liveTemp).c_str(), O_RDONLY);
  // A flock belongs to this one opening of the file, so the lock is respected even by code in the
  // same process that opens the file again.
  ASSERT_EQ(flock(live, LOCK_EX), 0);

  // Removes the dead temporary file but merely reports the backup, which may be the last good
  // copy. The locked file and the one of g.txt stay.
  const std::vector<std::string> backups = TSafeSave::Leftovers(file.string());
  EXPECT_EQ(backups, std::vector<std::string>{(dir / deadBackup).string()});
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{deadBackup, otherTemp, liveTemp, "f.txt"}));

  // Puts the backup's text into the file and uses the backup up, as the two checks below show.
  TSafeSave::PutBack(file.string(), backups.front());
  EXPECT_EQ(ReadFile(file), "the text before\n");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{otherTemp, liveTemp, "f.txt"}));
  // Once its save is gone, a save of the file clears what it left.
  close(live);
  EXPECT_EQ(EditAndSave(file, "x"), "");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{otherTemp, "f.txt"}));
}

TEST(SafeSave, BackupsGoToTheCacheFolderWhenTheFilesFolderTakesNone) {
  if (geteuid() == 0) {
    // Root writes any folder; the case is for users, so run it as one.
    TempDir dir;
    ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
    const fs::path folder = dir / "locked";
    const fs::path cache = dir / "cache";
    fs::create_directory(folder);
    fs::create_directory(cache);
    ASSERT_EQ(chown(cache.c_str(), kNobody, kNobody), 0);
    const fs::path file = folder / "f.txt";
    WriteFile(file, "old\n");
    ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
    // The second name lies outside the locked folder. The file itself is writable, so it can be
    // rewritten in place, while the folder accepts no backup beside it.
    fs::create_hard_link(file, dir / "second");
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    const std::string error = AsNobody({}, [&] {
      // Set inside the child, so the test process keeps its own environment.
      setenv("XDG_CACHE_HOME", cache.c_str(), 1);
      return EditAndSave(file, std::string(256 * 1024, 'y'));
    });
    EXPECT_EQ(error, "");
    // The 4 is the length of "old\n", which follows the new text.
    EXPECT_EQ(ReadFile(file).size(), 256 * 1024 + 4u);
    EXPECT_TRUE(fs::exists(cache / "Halvaro" / "Quillmere" / "backups"));
    // The folder shows that the backup was made there; its being empty shows that the backup went
    // away once the save succeeded.
    EXPECT_TRUE(fs::is_empty(cache / "Halvaro" / "Quillmere" / "backups"));
  } else {
    GTEST_SKIP() << "needs root to make a folder the user cannot write into";
  }
}

TEST(SafeSave, AFileRewrittenInPlaceIsLeftAloneWhenNoCopyOfItCanBeKept) {
  TempDir dir;
  const fs::path file = dir / "f.txt";
  WriteFile(file, "old\n");
  fs::create_hard_link(file, dir / "second");
  // Not even the backup can be written, as on a disk with no room for it.
  const std::string error = WithFileSizeLimit(0, [&] { return EditAndSave(file, "new "); });
  // With a limit of 0 even a 4-byte copy fails. The save must then stop before touching the file,
  // since it would have nothing to restore it from. The pipe carrying the error isn't a regular
  // file, so the limit doesn't affect it.
  EXPECT_NE(error.find("Cannot save file \"" + file.string() + "\". No copy of it could be kept"),
            std::string::npos)
      << error;
  EXPECT_EQ(ReadFile(file), "old\n");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"f.txt", "second"}));
}

TEST(SafeSave, TheContentHashDoesNotDependOnHowTheBytesAreCut) {
  std::string bytes;
  // The cast keeps the low byte. The k / 13 term stops the bytes from repeating every 256: k = 0
  // gives 0, but k = 256 gives 1792 + 19, whose low byte is 19.
  for (int k = 0; k < 1000; ++k) bytes += static_cast<char>(k * 7 + k / 13);
  TContentHash whole;
  whole.Update(bytes);
  // 31, 32 and 33 fall just below, on and just above a 32-byte boundary; 999 leaves a last piece
  // of a single byte.
  for (size_t piece : {1u, 3u, 7u, 31u, 32u, 33u, 64u, 999u}) {
    TContentHash cut;
    for (size_t at = 0; at < bytes.size(); at += piece)
      cut.Update(std::string_view(bytes).substr(at, piece));
    EXPECT_EQ(cut.Value(), whole.Value()) << "pieces of " << piece;
  }
  // One byte changed anywhere changes it.
  for (size_t at : {0u, 31u, 32u, 500u, 999u}) {
    std::string other = bytes;
    // Flips the lowest bit, the smallest change a byte can have.
    other[at] ^= 1;
    TContentHash changed;
    changed.Update(other);
    EXPECT_NE(changed.Value(), whole.Value()) << "byte " << at;
  }
}

}  // namespace
