// The settings store on an INI file of the test's own: the storage rules, a full round
// trip of every value, the rules of the "Filter" and "Open Files" sections, and stores that
// cannot be read or written.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "app/Settings.h"

namespace {

// Every value away from its default.
TSettingsValues Unusual() {
  // Starts from the defaults, so a field this function leaves alone would pass RoundTrip without
  // being tested: Read hands back the same default whether or not the value was stored. A new
  // setting needs a line here.
  TSettingsValues v;
  v.windowBounds = QRect(31, 42, 700, 520);
  // Has to stay false. A write with a maximized window leaves the stored bounds alone, so the
  // rectangle above would not come back in RoundTrip.
  v.windowMaximized = false;
  v.explorerWidth = 201;
  v.treeHeight = 222;
  // The comma and the quotes are there because the INI format gives them a meaning: an unquoted
  // comma splits a value into a list.
  v.treeFolder = QStringLiteral("/srv/www, \"pages\"/");
  // With false, a write removes the "Open Files" section, and openFiles and activePage below would
  // be lost.
  v.restoreLastOpened = true;
  v.autoIndent = false;
  v.dragDropEditing = false;
  v.keepCaretX = false;
  v.scrollPastEof = true;
  v.scrollPastEol = true;
  v.showScrollHint = true;
  v.showSpecialChars = true;
  v.rightMouseMovesCursor = true;
  v.filesColumnWidths = {155, 70, 90};
  v.timestamp = QStringLiteral("yyyy-mm-dd \"at\" hh:nn");
  v.fontName = QStringLiteral("DejaVu Sans Mono");
  v.fontSize = 13;
  v.fontCharset = 204;
  v.showToolbar = false;
  v.showExplorer = false;
  v.showStatusBar = false;
  v.matchDialogs = true;
  v.highlighter = false;
  v.modernSyntax = true;
  v.sqlDialect = QStringLiteral("sqlOracle");
  // The second entry begins with "@", which QSettings uses to mark encoded values and so must
  // escape, and holds a comma as well. The third has characters outside ASCII.
  v.filterEntries = QStringList{QStringLiteral("*.htm;*.html"), QStringLiteral("@odd, entry"),
                                QStringLiteral("*.\xc3\xa9t\xc3\xa9")};
  v.filterActive = QStringLiteral("*.php");
  v.openFiles = QStringList{QStringLiteral("/home/me/a b.txt"), QStringLiteral("/home/me/c.php")};
  v.activePage = QStringLiteral("/home/me/c.php");
  return v;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class SettingsStoreTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void IntegerReading_data();
  void IntegerReading();
  void BoolReading_data();
  void BoolReading();
  void StringReading();
  void EverythingIsWrittenAsText();
  void FirstStart();
  void RoundTrip();
  void UntitledTabsLeaveNoGap();
  void FilterCount_data();
  void FilterCount();
  void FilterEntriesLeftOver();
  void OpenFilesErasedWhenNotRestoring();
  void SpoiltCounts();
  void MaximizedKeepsTheNormalBounds();
  void DialogFoldersWrittenAtOnce();
  void UnreadableStore();
  void UnwritableStore();
  void StoresThatAreNotRegularFiles_data();
  void StoresThatAreNotRegularFiles();
  void LinesThatCannotBeRead();

 private:
  // Names a file inside the current temporary folder without creating it, so a test that seeds
  // nothing starts with no store at all.
  QString Path() const { return m_dir->filePath(QStringLiteral("Quillmere.conf")); }
  // A store with these raw values already in it.
  void Seed(const QList<std::pair<QString, QVariant>>& values) const;

  // Held by pointer so that init can replace the folder between runs.
  std::unique_ptr<QTemporaryDir> m_dir;
};

void SettingsStoreTest::init() {
  // Qt Test calls init before each test function and each data row, so no run sees a file left by
  // another. The assignment also destroys the previous folder object, which removes its directory
  // and contents.
  m_dir = std::make_unique<QTemporaryDir>();
}

void SettingsStoreTest::Seed(const QList<std::pair<QString, QVariant>>& values) const {
  // The destructor of this local object flushes the values, so they are in the file when Seed
  // returns. Keys already there are kept unless named again, which SpoiltCounts relies on. A key
  // without a slash belongs to no named section.
  QSettings raw(Path(), QSettings::IniFormat);
  for (const auto& [key, value] : values) raw.setValue(key, value);
}

// The expected 7 is the default passed by the test, so these rows say which texts count as whole
// numbers and which fall back.
void SettingsStoreTest::IntegerReading_data() {
  QTest::addColumn<QVariant>("stored");
  QTest::addColumn<int>("read");
  QTest::newRow("missing") << QVariant() << 7;
  QTest::newRow("decimal") << QVariant(QStringLiteral("12")) << 12;
  QTest::newRow("negative") << QVariant(QStringLiteral("-40")) << -40;
  QTest::newRow("blanks around") << QVariant(QStringLiteral(" 25 ")) << 25;
  QTest::newRow("empty") << QVariant(QStringLiteral("")) << 7;
  QTest::newRow("text") << QVariant(QStringLiteral("wide")) << 7;
  // The whole text must be a number; reading the leading digits would give 12 here.
  QTest::newRow("digits then text") << QVariant(QStringLiteral("12px")) << 7;
  QTest::newRow("fraction") << QVariant(QStringLiteral("1.5")) << 7;
  // Above 2147483647, the largest 32-bit int. It has to fall back, not wrap round or be cut to the
  // limit.
  QTest::newRow("too large") << QVariant(QStringLiteral("99999999999")) << 7;
  QTest::newRow("a list") << QVariant(QStringList{QStringLiteral("1"), QStringLiteral("2")}) << 7;
}

void SettingsStoreTest::IntegerReading() {
  QFETCH(QVariant, stored);
  QFETCH(int, read);
  // The "missing" row holds an invalid QVariant. It skips the seeding, so neither the key nor the
  // file exists.
  if (stored.isValid()) Seed({{QStringLiteral("Tree Height"), stored}});
  const TSettings store(Path());
  QCOMPARE(store.ReadInteger(QString(), QStringLiteral("Tree Height"), 7), read);
  // The same rule in the whole store's reading.
  TSettingsValues defaults;
  // Read takes its fallbacks from the struct it is given, so setting 7 here lets one expected
  // column serve both ways of reading.
  defaults.treeHeight = 7;
  QCOMPARE(store.Read(defaults).treeHeight, read);
}

// Two expected columns, because a text that is no number yields the caller's default: "yes" reads
// as true with default true and as false with default false. A number gives the same answer in
// both.
void SettingsStoreTest::BoolReading_data() {
  QTest::addColumn<QVariant>("stored");
  QTest::addColumn<bool>("whenDefaultTrue");
  QTest::addColumn<bool>("whenDefaultFalse");
  QTest::newRow("missing") << QVariant() << true << false;
  QTest::newRow("1") << QVariant(QStringLiteral("1")) << true << true;
  QTest::newRow("0") << QVariant(QStringLiteral("0")) << false << false;
  QTest::newRow("any other number") << QVariant(QStringLiteral("-2")) << true << true;
  QTest::newRow("not a number") << QVariant(QStringLiteral("yes")) << true << false;
  // Words are not understood, so "false" does not switch a setting off that is on by default.
  QTest::newRow("the word false") << QVariant(QStringLiteral("false")) << true << false;
}

void SettingsStoreTest::BoolReading() {
  QFETCH(QVariant, stored);
  QFETCH(bool, whenDefaultTrue);
  QFETCH(bool, whenDefaultFalse);
  if (stored.isValid()) Seed({{QStringLiteral("Filter/Auto"), stored}});
  const TSettings store(Path());
  QCOMPARE(store.ReadBool(QStringLiteral("Filter"), QStringLiteral("Auto"), true), whenDefaultTrue);
  // The same store is asked again with the opposite default. Had the first call stored its own
  // default, the "missing" row would read true here.
  QCOMPARE(store.ReadBool(QStringLiteral("Filter"), QStringLiteral("Auto"), false),
           whenDefaultFalse);
}

void SettingsStoreTest::StringReading() {
  Seed({{QStringLiteral("Timestamp"), QStringLiteral("")}});
  const TSettings store(Path());
  // An empty string is a value of its own; only a missing one takes the default.
  QCOMPARE(store.ReadString(QString(), QStringLiteral("Timestamp"), QStringLiteral("d")),
           QString());
  QCOMPARE(store.ReadString(QString(), QStringLiteral("Font Name"), QStringLiteral("d")),
           QStringLiteral("d"));
}

void SettingsStoreTest::EverythingIsWrittenAsText() {
  {
    // The inner block ends the store's life before the raw reader opens the file, so the checks do
    // not depend on an object still holding values. Other tests use the same pattern.
    TSettings store(Path());
    store.Write(Unusual());
  }
  QSettings raw(Path(), QSettings::IniFormat);
  // A value with a comma that was not quoted properly, such as the tree folder, would come back as
  // a list and be caught here.
  for (const QString& key : raw.allKeys())
    QVERIFY2(raw.value(key).typeId() == QMetaType::QString, qPrintable(key));
  QCOMPARE(raw.value(QStringLiteral("Window Left")), QVariant(QStringLiteral("31")));
  QCOMPARE(raw.value(QStringLiteral("Show Toolbar")), QVariant(QStringLiteral("0")));
  QCOMPARE(raw.value(QStringLiteral("Scroll Past EOF")), QVariant(QStringLiteral("1")));
  // The two counts mean different things. Filter/Count is the highest index, so three entries,
  // numbered 0 to 2, give 2; Open Files/Count is the number of files, so two files give 2.
  QCOMPARE(raw.value(QStringLiteral("Filter/Count")), QVariant(QStringLiteral("2")));
  QCOMPARE(raw.value(QStringLiteral("Open Files/Count")), QVariant(QStringLiteral("2")));
  QCOMPARE(raw.childGroups(),
           (QStringList{QStringLiteral("Filter"), QStringLiteral("Open Files")}));
}

void SettingsStoreTest::FirstStart() {
  const TSettingsValues defaults;
  {
    const TSettings store(Path());
    QCOMPARE(store.Read(defaults), defaults);
  }
  // Reading must not create the file.
  QVERIFY(!QFile::exists(Path()));
  TSettingsValues atClose = defaults;
  // One untitled tab, which has an empty path. It is not stored, so the count below is 0 while the
  // section itself still exists.
  atClose.openFiles = QStringList{QString()};
  {
    TSettings store(Path());
    store.Write(atClose);
    QCOMPARE(store.TakeProblem(), std::nullopt);
  }
  QSettings raw(Path(), QSettings::IniFormat);
  QCOMPARE(raw.childGroups(),
           (QStringList{QStringLiteral("Filter"), QStringLiteral("Open Files")}));
  QCOMPARE(raw.value(QStringLiteral("Open Files/Count")), QVariant(QStringLiteral("0")));
  // The highest index of an empty list, so that 0 can stand for one entry.
  QCOMPARE(raw.value(QStringLiteral("Filter/Count")), QVariant(QStringLiteral("-1")));
  QCOMPARE(raw.value(QStringLiteral("Filter/Active")), QVariant(QStringLiteral("*.*")));
  QCOMPARE(raw.value(QStringLiteral("Font Size")), QVariant(QStringLiteral("9")));
  QCOMPARE(raw.value(QStringLiteral("Timestamp")), QVariant(QStringLiteral("h:nn:ss d/mm/yyyy")));
}

void SettingsStoreTest::RoundTrip() {
  const TSettingsValues written = Unusual();
  {
    TSettings store(Path());
    store.Write(written);
  }
  const TSettings store(Path());
  // Read gets plain defaults, not the written values, so a setting that failed to be stored comes
  // back different and breaks the comparison.
  QCOMPARE(store.Read(TSettingsValues()), written);
}

void SettingsStoreTest::UntitledTabsLeaveNoGap() {
  TSettingsValues v;
  // Files are numbered as they are stored, not by tab position: the third tab gets key 1, because
  // the untitled one before it takes no number.
  v.openFiles =
      QStringList{QStringLiteral("/d/one.txt"), QString(), QStringLiteral("/d/three.txt")};
  v.activePage = QString();
  {
    TSettings store(Path());
    store.Write(v);
  }
  QSettings raw(Path(), QSettings::IniFormat);
  raw.beginGroup(QStringLiteral("Open Files"));
  // Inside the group the key names come without the section's prefix, and QSettings gives them
  // sorted. The active page is written even when empty.
  QCOMPARE(raw.allKeys(), (QStringList{QStringLiteral("0"), QStringLiteral("1"),
                                       QStringLiteral("Active Page"), QStringLiteral("Count")}));
  QCOMPARE(raw.value(QStringLiteral("0")).toString(), QStringLiteral("/d/one.txt"));
  QCOMPARE(raw.value(QStringLiteral("1")).toString(), QStringLiteral("/d/three.txt"));
  QCOMPARE(raw.value(QStringLiteral("Count")).toString(), QStringLiteral("2"));
  QCOMPARE(raw.value(QStringLiteral("Active Page")).toString(), QString());
}

void SettingsStoreTest::FilterCount_data() {
  QTest::addColumn<int>("entries");
  QTest::addColumn<QString>("count");
  QTest::newRow("none") << 0 << QStringLiteral("-1");
  QTest::newRow("one") << 1 << QStringLiteral("0");
  QTest::newRow("nine") << 9 << QStringLiteral("8");
}

void SettingsStoreTest::FilterCount() {
  QFETCH(int, entries);
  QFETCH(QString, count);
  TSettingsValues v;
  for (int i = 0; i < entries; ++i) v.filterEntries << QStringLiteral("*.x%1").arg(i);
  {
    TSettings store(Path());
    store.Write(v);
  }
  QSettings raw(Path(), QSettings::IniFormat);
  QCOMPARE(raw.value(QStringLiteral("Filter/Count")).toString(), count);
  const TSettings store(Path());
  // The list must survive the index-style count: -1 reads back as no entries, 0 as one, 8 as nine.
  QCOMPARE(store.Read(TSettingsValues()).filterEntries, v.filterEntries);
}

void SettingsStoreTest::FilterEntriesLeftOver() {
  TSettingsValues v;
  v.filterEntries = QStringList{"*.a", "*.b", "*.c", "*.d", "*.e"};
  {
    TSettings store(Path());
    store.Write(v);
    // The count drops from 4 to 1, which puts keys 2 to 4 outside the list though they remain in
    // the file.
    v.filterEntries = QStringList{"*.p", "*.q"};
    store.Write(v);
  }
  QSettings raw(Path(), QSettings::IniFormat);
  // The section is not erased: numbers past the list stay from the longer one...
  QCOMPARE(raw.value(QStringLiteral("Filter/4")).toString(), QStringLiteral("*.e"));
  QCOMPARE(raw.value(QStringLiteral("Filter/1")).toString(), QStringLiteral("*.q"));
  // ...and are not read back.
  const TSettings store(Path());
  QCOMPARE(store.Read(TSettingsValues()).filterEntries, (QStringList{"*.p", "*.q"}));
  // Nor is anything when the list was empty.
  {
    TSettings writer(Path());
    // The count becomes -1, so even key 0 lies outside it.
    v.filterEntries.clear();
    writer.Write(v);
  }
  QCOMPARE(TSettings(Path()).Read(TSettingsValues()).filterEntries, QStringList());
}

void SettingsStoreTest::OpenFilesErasedWhenNotRestoring() {
  TSettingsValues v;
  v.openFiles = QStringList{QStringLiteral("/d/a"), QStringLiteral("/d/b")};
  v.activePage = QStringLiteral("/d/b");
  {
    TSettings store(Path());
    store.Write(v);
    v.restoreLastOpened = false;
    // This second write has to remove what the first one stored, although v still holds both files
    // and the active page.
    store.Write(v);
  }
  QSettings raw(Path(), QSettings::IniFormat);
  QVERIFY(!raw.childGroups().contains(QStringLiteral("Open Files")));
  QCOMPARE(raw.value(QStringLiteral("Restore Last Opened")).toString(), QStringLiteral("0"));
  // Checking it again restores nothing until a close has stored files again.
  TSettingsValues defaults;
  const TSettingsValues read = TSettings(Path()).Read(defaults);
  QCOMPARE(read.openFiles, QStringList());
  QCOMPARE(read.activePage, QString());
}

void SettingsStoreTest::SpoiltCounts() {
  // Counts far past the numbers stored, and numbers written oddly: only the numbers within
  // the count are read, in their order, and the start does not look up every number below.
  Seed({{QStringLiteral("Open Files/Count"), QStringLiteral("2000000000")},
        {QStringLiteral("Open Files/7"), QStringLiteral("/d/seven")},
        {QStringLiteral("Open Files/0"), QStringLiteral("/d/zero")},
        {QStringLiteral("Open Files/007"), QStringLiteral("/d/odd")},
        {QStringLiteral("Filter/Count"), QStringLiteral("2147483647")},
        {QStringLiteral("Filter/12"), QStringLiteral("*.b")},
        {QStringLiteral("Filter/3"), QStringLiteral("*.a")},
        {QStringLiteral("Filter/-1"), QStringLiteral("*.neg")}});
  // Order is numeric: as text, "12" would sort before "3". "007" is not taken as another spelling
  // of 7, and -1 is no index. The filter count is the largest int, so adding one to it to get a
  // length would overflow.
  const TSettingsValues read = TSettings(Path()).Read(TSettingsValues());
  QCOMPARE(read.openFiles, (QStringList{"/d/zero", "/d/seven"}));
  QCOMPARE(read.filterEntries, (QStringList{"*.a", "*.b"}));
  // Replaces the two counts and leaves the earlier entries in place. A file count of 1 admits key
  // 0 alone, so 7 drops out; a filter count of 3 is an index and still admits key 3, but not 12.
  Seed({{QStringLiteral("Open Files/Count"), QStringLiteral("1")},
        {QStringLiteral("Filter/Count"), QStringLiteral("3")}});
  const TSettingsValues fewer = TSettings(Path()).Read(TSettingsValues());
  QCOMPARE(fewer.openFiles, QStringList{"/d/zero"});
  QCOMPARE(fewer.filterEntries, QStringList{"*.a"});
}

void SettingsStoreTest::MaximizedKeepsTheNormalBounds() {
  TSettingsValues v;
  v.windowBounds = QRect(10, 20, 800, 600);
  {
    TSettings store(Path());
    store.Write(v);
    v.windowMaximized = true;
    // The rectangle of the maximized window. Storing it would lose the size to return to when the
    // window is restored.
    v.windowBounds = QRect(0, 0, 1920, 1080);
    store.Write(v);
  }
  const TSettingsValues read = TSettings(Path()).Read(TSettingsValues());
  QVERIFY(read.windowMaximized);
  QCOMPARE(read.windowBounds, QRect(10, 20, 800, 600));
}

void SettingsStoreTest::DialogFoldersWrittenAtOnce() {
  TSettings store(Path());
  // No Write follows, so each setter has to bring its own value to the file.
  store.SetOpenDir(QStringLiteral("/srv/open/"));
  store.SetSaveDir(QStringLiteral("/srv/save/"));
  // On disk while the store is still open.
  const QSettings raw(Path(), QSettings::IniFormat);
  QCOMPARE(raw.value(QStringLiteral("Open Dir")).toString(), QStringLiteral("/srv/open/"));
  QCOMPARE(raw.value(QStringLiteral("Save Dir")).toString(), QStringLiteral("/srv/save/"));
  QCOMPARE(store.OpenDir(), QStringLiteral("/srv/open/"));
  QCOMPARE(store.SaveDir(), QStringLiteral("/srv/save/"));
  // Nothing else is written with them.
  QCOMPARE(raw.allKeys().size(), 2);
}

void SettingsStoreTest::UnreadableStore() {
  // A folder where the file should be: nothing can be read from it, nor written to it.
  QVERIFY(QDir().mkpath(Path()));
  TSettings store(Path());
  const TSettingsValues defaults;
  QCOMPARE(store.Read(defaults), defaults);
  // TakeProblem hands over the pending message and clears it, which is why later calls can show
  // whether anything new was reported.
  const std::optional<QString> problem = store.TakeProblem();
  // A failed QVERIFY returns from the test, so the optional is not dereferenced empty below.
  QVERIFY(problem);
  QVERIFY2(problem->contains(QStringLiteral("could not be read")), qPrintable(*problem));
  QVERIFY2(problem->contains(QDir::toNativeSeparators(Path())), qPrintable(*problem));
  store.Write(Unusual());
  // Told once, not again for the write that fails as well.
  QCOMPARE(store.TakeProblem(), std::nullopt);
}

void SettingsStoreTest::UnwritableStore() {
  // The file's folder cannot be made: a file stands where it should be.
  const QString blocker = m_dir->filePath(QStringLiteral("blocker"));
  QFile file(blocker);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  // A path that runs through a regular file fails for any user, whereas permission bits would not
  // stop root.
  TSettings store(blocker + QStringLiteral("/Quillmere.conf"));
  QCOMPARE(store.Read(TSettingsValues()), TSettingsValues());
  // A file that does not exist is an ordinary first start, not a problem to report.
  QCOMPARE(store.TakeProblem(), std::nullopt);
  store.Write(Unusual());
  const std::optional<QString> problem = store.TakeProblem();
  QVERIFY(problem);
  QVERIFY2(problem->contains(QStringLiteral("could not be saved")), qPrintable(*problem));
  // This setter cannot save either, but the failure has already been told.
  store.SetOpenDir(QStringLiteral("/x/"));
  QCOMPARE(store.TakeProblem(), std::nullopt);
}

void SettingsStoreTest::StoresThatAreNotRegularFiles_data() {
  QTest::addColumn<QString>("kind");
  QTest::newRow("folder") << "folder";
  // Opening a pipe to read it would wait for a writer for ever.
  QTest::newRow("named pipe") << "pipe";
}

void SettingsStoreTest::StoresThatAreNotRegularFiles() {
  QFETCH(QString, kind);
  if (kind == QStringLiteral("folder"))
    QVERIFY(QDir().mkpath(Path()));
  else
    QCOMPARE(mkfifo(QFile::encodeName(Path()).constData(), 0600), 0);
  // From here to the last check nothing may open the path for reading, or the pipe row would hang
  // instead of failing.
  TSettings store(Path());
  QCOMPARE(store.Read(TSettingsValues()), TSettingsValues());
  const std::optional<QString> problem = store.TakeProblem();
  QVERIFY(problem);
  QVERIFY2(problem->contains(QStringLiteral("not a regular file")), qPrintable(*problem));
  QVERIFY2(problem->contains(QStringLiteral("will not be saved")), qPrintable(*problem));
  store.Write(Unusual());
  store.SetSaveDir(QStringLiteral("/x/"));
  // Kept for the rest of the run, and never told again.
  QCOMPARE(store.SaveDir(), QStringLiteral("/x/"));
  QCOMPARE(store.TakeProblem(), std::nullopt);
  // Neither the write nor the setter may put a file in place of what stands there. Saving by
  // renaming a new file over the path would replace the pipe.
  QCOMPARE(QFileInfo(Path()).isFile(), false);
}

void SettingsStoreTest::LinesThatCannotBeRead() {
  QFile file(Path());
  QVERIFY(file.open(QIODevice::WriteOnly));
  // Unreadable lines come first, so the two good values are found only if reading goes on past
  // them. [General] is where QSettings keeps the keys that have no section.
  file.write("\x01\x02 not a setting\n[[[\n=\n[General]\nExplorer Width=201\nFont Size=13\n");
  file.close();
  TSettings store(Path());
  const TSettingsValues read = store.Read(TSettingsValues());
  QCOMPARE(read.explorerWidth, 201);
  QCOMPARE(read.fontSize, 13);
  const std::optional<QString> problem = store.TakeProblem();
  QVERIFY(problem);
  // Says what happened: the values were used, not the defaults.
  QVERIFY2(!problem->contains(QStringLiteral("defaults")), qPrintable(*problem));
  QVERIFY2(problem->contains(QStringLiteral("skipped")), qPrintable(*problem));
  // Written well, nothing more to tell; then its place taken by a folder, the failed write
  // is told, once.
  store.Write(read);
  QCOMPARE(store.TakeProblem(), std::nullopt);
  // The same store object stays in use while its path changes from a file to a folder, so the kind
  // of file found at the start cannot be relied on at a later write.
  QVERIFY(QFile::remove(Path()));
  QVERIFY(QDir().mkpath(Path()));
  store.Write(Unusual());
  // The skipped lines were reported earlier, yet the failed save is still told. In UnreadableStore
  // the first message already covers saving, so there the later write stays silent.
  const std::optional<QString> unsaved = store.TakeProblem();
  QVERIFY(unsaved);
  QVERIFY2(unsaved->contains(QStringLiteral("could not be saved")), qPrintable(*unsaved));
  store.Write(Unusual());
  QCOMPARE(store.TakeProblem(), std::nullopt);
}

// Runs without a GUI application, so no display is needed. The include below brings in the moc
// output, needed here because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "SettingsStoreTest.moc"
