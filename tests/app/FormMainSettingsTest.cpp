// The settings across starts of the main window: a first start, a close and a restart that
// bring back every value, the remembered files and the active tab, the filter list's count,
// turning restoring off, a maximized close, the file-list column rule, values that only the
// explorer uses, a cancelled close, and a store that cannot be read.
#include <QAction>
#include <QActionGroup>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>

#include "app/FormSplash.h"
#include "app/MainSettings.h"
#include "app/Settings.h"
#include "app/StatusBar.h"
#include "tests/app/AppTestSupport.h"

namespace {

// The filter box's list at a first start.
const QStringList kFirstFilters = {"*.*",  "*.asp", "*.cgi", "*.ht*", "*.java",
                                   "*.js", "*.php", "*.pl",  "*.txt"};

// Opens the store afresh on each call. The two names decide which settings are reached, so they
// must match the ones the window uses, or the checks would look at another store. QSettings cannot
// be copied; returning it works because the object is built directly in the caller's place.
QSettings Store() {
  return QSettings(QStringLiteral("Halvaro"), QStringLiteral("Quillmere"));
}

// Reads Filter/0 up to Filter/count-1, whatever Filter/Count says. A missing number gives an empty
// string, so a gap shows up as a difference in the compared list.
QStringList StoredFilters(int count) {
  QStringList entries;
  for (int i = 0; i < count; ++i)
    entries << Store().value(QStringLiteral("Filter/%1").arg(i)).toString();
  return entries;
}

// A missing key reads as an empty string, the same as a key stored empty. Where that difference
// matters, the tests ask contains() or childGroups() instead.
QString Stored(const QString& key) {
  return Store().value(key).toString();
}

// Adds to what is already stored and clears nothing, so a later call can change one value and
// leave the others in place. The local QSettings hands over its changes when it goes out of scope,
// so a window started afterwards reads them.
void Seed(const QList<std::pair<QString, QString>>& values) {
  QSettings store = Store();
  for (const auto& [key, value] : values) store.setValue(key, value);
}

// Closes the window as its close button does; true when it closed.
bool CloseWindow(TFormMain& form) {
  // QWidget::close() returns false when the window refuses its close event, which is how a
  // cancelled question is seen here.
  return form.close();
}

// Full paths in tab order. An untitled tab gives an empty string, so a window with just that tab
// compares equal to a list of one empty string, not to an empty list.
QStringList Paths(const TFormMain& form) {
  QStringList paths;
  for (int i = 0; i < form.DocumentCount(); ++i) paths << form.Document(i)->Hint();
  return paths;
}

// The check items the store keeps, by their value names.
QList<std::pair<QString, QAction*>> CheckItems(const TFormMain& form) {
  // The names are the store's keys as well as what FirstStart and RoundTripOfEveryValue use to
  // pick the expected state, so a renamed key has to be changed in their conditions too.
  return {
      {"Restore Last Opened", form.MenuOptionsLastOpened},
      {"Auto Indent", form.MenuOptionsAutoIndent},
      {"Drag Drop Editing", form.MenuOptionsDragDropEditing},
      {"Keep Caret X", form.MenuOptionsKeepCaretX},
      {"Scroll Past EOF", form.MenuOptionsScrollPastEOF},
      {"Scroll Past EOL", form.MenuOptionsScrollPastEOL},
      {"Show Scroll Hint", form.MenuOptionsShowScrollHint},
      {"Show Special Chars", form.MenuOptionsShowSpecialChars},
      {"Right Mouse Moves Cursor", form.MenuOptionsRightMouseMovesCursor},
      {"Show Toolbar", form.MenuViewToolbar},
      {"Show Explorer", form.MenuViewExplorer},
      {"Show Status Bar", form.MenuViewStatusBar},
      {"Match Dialogs with Explorer", form.MenuOptionsMatch},
      {"Word Wrap", form.MenuViewWordWrap},
  };
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. Each one builds its fixture
// before it seeds the store or starts a window, and a restart is played by starting a second
// window on the same fixture.
class FormMainSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void FirstStart();
  void RoundTripOfEveryValue();
  void RemembersTabsSkippingUntitled();
  void RestoreSkipsMissingFilesAndActivatesTheActivePage();
  void CommandLineFileAlreadyRestored();
  void SplashTellsOfTheRestoring();
  void FilterCount();
  void RestoringTurnedOff();
  void ClosingMaximized();
  void HiddenExplorerKeepsItsWidth();
  void ExplorerWidthZeroBecomesOne();
  void SizeColumnFromAStoredWidth();
  void ExplorerValuesSurvive();
  void CancelledCloseWritesNothing();
  void UnreadableStore();
  void NonNumericValuesTakeDefaults();
  void SizesBeyondTheScreen_data();
  void SizesBeyondTheScreen();
};

// Checks a start with nothing stored, then closes the window and checks what the untouched
// defaults look like once written.
void FormMainSettingsTest::FirstStart() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  QCOMPARE(form.size(), QSize(632, 488));
  QVERIFY(!form.isMaximized());
  QCOMPARE(form.ExplorerPanel->width(), 165);
  for (const auto& [name, item] : CheckItems(form)) {
    // Seven of the fourteen items start unchecked and are listed here; an item missing from this
    // list is expected to be checked. A new item that starts unchecked must be added here and in
    // RoundTripOfEveryValue.
    const bool on = name != "Scroll Past EOF" && name != "Scroll Past EOL" &&
                    name != "Show Scroll Hint" && name != "Show Special Chars" &&
                    name != "Right Mouse Moves Cursor" && name != "Match Dialogs with Explorer" &&
                    name != "Word Wrap";
    QVERIFY2(item->isChecked() == on, qPrintable(name));
  }
  QVERIFY(form.MenuViewHighlightingAutomatic->isChecked());
  QCOMPARE(form.TimestampFormat, QStringLiteral("h:nn:ss d/mm/yyyy"));
  QCOMPARE(form.DlgFont.font.family(), QStringLiteral("Courier New"));
  QCOMPARE(form.DlgFont.font.pixelSize(), 12);
  QCOMPARE(form.DlgFont.charset, 0);
  QCOMPARE(fixture.Captions(), QStringList{QStringLiteral("Untitled")});
  // Starting writes nothing. This has to be asked before the close below, which fills the store.
  QVERIFY(Store().allKeys().isEmpty());

  QVERIFY(CloseWindow(form));
  QSettings store = Store();
  // childGroups() lists just the prefixes before a slash, so the window, font and explorer values,
  // which have none, do not appear.
  QCOMPARE(store.childGroups(),
           (QStringList{QStringLiteral("Filter"), QStringLiteral("Open Files")}));
  QCOMPARE(Stored("Window Width"), QStringLiteral("632"));
  QCOMPARE(Stored("Window Height"), QStringLiteral("488"));
  QCOMPARE(Stored("Window Maximized"), QStringLiteral("0"));
  QCOMPARE(Stored("Explorer Width"), QStringLiteral("165"));
  QCOMPARE(Stored("Font Name"), QStringLiteral("Courier New"));
  // The size is kept in points although the font above is set in pixels: 12 pixels at 96 dots per
  // inch are 12 * 72 / 96 = 9 points.
  QCOMPARE(Stored("Font Size"), QStringLiteral("9"));
  QCOMPARE(Stored("Font Charset"), QStringLiteral("0"));
  QCOMPARE(Stored("Highlighter"), QStringLiteral("1"));
  // The one tab is untitled and has no path to remember, so the count is 0 and the active page is
  // empty.
  QCOMPARE(Stored("Open Files/Count"), QStringLiteral("0"));
  QCOMPARE(Stored("Open Files/Active Page"), QString());
  // The filter box starts with nine entries.
  QCOMPARE(Stored("Filter/Count"), QStringLiteral("8"));
  // Filter/Count holds the last index, not the number of entries: 8 goes with Filter/0 to
  // Filter/8. Open Files/Count differs, being the number of files.
  QCOMPARE(StoredFilters(9), kFirstFilters);
  QCOMPARE(Stored("Filter/Active"), QStringLiteral("*.*"));
  QCOMPARE(Stored("Tree Folder"), QDir::toNativeSeparators(QDir::rootPath()));
  // A width of 0 stands for a column that is not shown; SizeColumnFromAStoredWidth reads the same
  // rule in the other direction.
  QCOMPARE(Stored("Files Col 2 Width"), QStringLiteral("0"));
  QCOMPARE(Stored("Files Col 3 Width"), QStringLiteral("0"));
  // Asked with contains() because Stored() could not tell a missing key from an empty one.
  QVERIFY(!store.contains(QStringLiteral("Open Dir")));
  QM_CHECK_SCRIPT(fixture);
}

// Changes the values away from their defaults in one run, checks some of them in the store and
// then expects a second window to show them. A value left at its default would prove nothing,
// since it would come back even if it were never stored.
void FormMainSettingsTest::RoundTripOfEveryValue() {
  qmtest::TWindowFixture fixture;
  const QString a = fixture.WriteFile(QStringLiteral("a.html"), "<p>a</p>\n");
  const QString b = fixture.WriteFile(QStringLiteral("my b.txt"), "b\n");
  {
    TFormMain& form = fixture.Start({a, b});
    form.move(40, 30);
    form.resize(700, 540);
    // Set before the loop below hides the explorer, so that 210 is the width to be remembered
    // while it is hidden.
    form.Splitter1->setSizes({210, 490});
    // Each item is turned to the opposite of its first state. Restore Last Opened stays on,
    // because without it the two files would not come back.
    for (const auto& [name, item] : CheckItems(form))
      if (name != "Restore Last Opened") item->setChecked(!item->isChecked());
    form.TimestampFormat = QStringLiteral("yyyy-mm-dd hh:nn");
    QFont chosen(QStringLiteral("DejaVu Sans Mono"));
    chosen.setPointSize(13);
    chosen.setBold(true);
    // The answer must be waiting before the menu item is triggered, as the font is asked for
    // during the trigger.
    fixture.Ui().AnswerFont(chosen);
    form.MenuOptionsFont->trigger();
    form.MenuViewHighlightingDisable->trigger();
    // The second file is current after the start. Going back to the first makes the active tab
    // differ from the last one restored, which would be current if the active page were ignored.
    form.MenuViewPrevious->trigger();
    QCOMPARE(form.CurrentDocument()->Hint(), a);
    QVERIFY(CloseWindow(form));
  }
  QCOMPARE(Stored("Window Left"), QStringLiteral("40"));
  QCOMPARE(Stored("Window Top"), QStringLiteral("30"));
  QCOMPARE(Stored("Explorer Width"), QStringLiteral("210"));
  QCOMPARE(Stored("Font Name"), QStringLiteral("DejaVu Sans Mono"));
  QCOMPARE(Stored("Font Size"), QStringLiteral("13"));
  QCOMPARE(Stored("Highlighter"), QStringLiteral("0"));
  QCOMPARE(Stored("Show Explorer"), QStringLiteral("0"));

  TFormMain& form = fixture.Start();
  QCOMPARE(form.pos(), QPoint(40, 30));
  QCOMPARE(form.size(), QSize(700, 540));
  for (const auto& [name, item] : CheckItems(form)) {
    // This is the first-start state again, and the check expects its opposite: Auto Indent starts
    // checked, so it must now be unchecked. Restore Last Opened was not turned and must still be
    // checked.
    const bool first = name != "Scroll Past EOF" && name != "Scroll Past EOL" &&
                       name != "Show Scroll Hint" && name != "Show Special Chars" &&
                       name != "Right Mouse Moves Cursor" && name != "Match Dialogs with Explorer" &&
                    name != "Word Wrap";
    QVERIFY2(item->isChecked() == (name == "Restore Last Opened" ? true : !first),
             qPrintable(name));
  }
  // isHidden() tells that the part itself was hidden, without depending on whether its parents are
  // visible.
  QVERIFY(form.ExplorerPanel->isHidden());
  QVERIFY(form.Toolbar->isHidden());
  QVERIFY(form.Status->isHidden());
  form.MenuViewExplorer->trigger();
  // The splitter lays itself out after the explorer is shown, so the width is waited for. The 210
  // has survived a close and a start with the explorer hidden.
  QTRY_COMPARE(form.ExplorerPanel->width(), 210);
  QCOMPARE(form.TimestampFormat, QStringLiteral("yyyy-mm-dd hh:nn"));
  QCOMPARE(form.DlgFont.font.family(), QStringLiteral("DejaVu Sans Mono"));
  QCOMPARE(form.DlgFont.font.pointSize(), 13);
  // The style of the chosen font is not the editor's.
  QVERIFY(!form.DlgFont.font.bold());
  QVERIFY(form.MenuViewHighlightingDisable->isChecked());
  QCOMPARE(form.CurrentEditor()->Highlighter(), nullptr);
  QCOMPARE(Paths(form), (QStringList{a, b}));
  QCOMPARE(form.CurrentDocument()->Hint(), a);
  QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere - ") + a);
  QM_CHECK_SCRIPT(fixture);
}

// An untitled tab between two files must leave no gap in the stored numbers: three.txt is the
// third tab but is stored as Open Files/1.
void FormMainSettingsTest::RemembersTabsSkippingUntitled() {
  qmtest::TWindowFixture fixture;
  const QString one = fixture.WriteFile(QStringLiteral("one.txt"), "1\n");
  const QString three = fixture.WriteFile(QStringLiteral("three.txt"), "3\n");
  {
    TFormMain& form = fixture.Start({one});
    form.MenuFileNew->trigger();
    form.OpenDocument(three, true);
    QCOMPARE(fixture.Captions(), (QStringList{"one.txt", "Untitled", "three.txt"}));
    // Steps back from three.txt to the untitled tab, so the window closes with an active tab that
    // has no path to store.
    form.MenuViewPrevious->trigger();
    QVERIFY(CloseWindow(form));
  }
  QCOMPARE(Stored("Open Files/Count"), QStringLiteral("2"));
  QCOMPARE(Stored("Open Files/0"), one);
  QCOMPARE(Stored("Open Files/1"), three);
  QCOMPARE(Stored("Open Files/Active Page"), QString());
  QVERIFY(!Store().contains(QStringLiteral("Open Files/2")));

  TFormMain& form = fixture.Start();
  QCOMPARE(Paths(form), (QStringList{one, three}));
  // The untitled tab that was active is gone; the last one restored is current.
  QCOMPARE(form.CurrentDocument()->Hint(), three);
  QM_CHECK_SCRIPT(fixture);
}

// Of four stored entries, one names a file that does not exist and one names a folder. Both are
// passed over without a question, and the other two keep their order.
void FormMainSettingsTest::RestoreSkipsMissingFilesAndActivatesTheActivePage() {
  qmtest::TWindowFixture fixture;
  const QString one = fixture.WriteFile(QStringLiteral("one.txt"), "1\n");
  const QString two = fixture.WriteFile(QStringLiteral("two.txt"), "2\n");
  // The active page is stored as a path, not as a number, so entries that are dropped before it
  // cannot shift it to another tab. It names the first file because the last one restored would be
  // current anyway.
  Seed({{"Open Files/Count", "4"},
        {"Open Files/0", one},
        {"Open Files/1", fixture.Path(QStringLiteral("gone.txt"))},
        {"Open Files/2", two},
        {"Open Files/3", fixture.Folder()},
        {"Open Files/Active Page", one}});
  TFormMain& form = fixture.Start();
  QCOMPARE(Paths(form), (QStringList{one, two}));
  QCOMPARE(form.CurrentDocument()->Hint(), one);
  QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere - ") + one);
  QVERIFY(fixture.Ui().Asked().empty());
  QM_CHECK_SCRIPT(fixture);
}

// The file given at the start is already among the restored ones. It must not get a second tab,
// but it does become current, ahead of the stored active page.
void FormMainSettingsTest::CommandLineFileAlreadyRestored() {
  qmtest::TWindowFixture fixture;
  const QString one = fixture.WriteFile(QStringLiteral("one.txt"), "1\n");
  const QString two = fixture.WriteFile(QStringLiteral("two.txt"), "2\n");
  Seed({{"Open Files/Count", "2"},
        {"Open Files/0", one},
        {"Open Files/1", two},
        {"Open Files/Active Page", two}});
  TFormMain& form = fixture.Start({one});
  QCOMPARE(Paths(form), (QStringList{one, two}));
  QCOMPARE(form.CurrentDocument()->Hint(), one);
  QM_CHECK_SCRIPT(fixture);
}

// The windows are built directly instead of through the fixture, because the splash has to be
// passed in. Its status still holds the last text set after the constructor returns, which is what
// gets compared.
void FormMainSettingsTest::SplashTellsOfTheRestoring() {
  qmtest::TWindowFixture fixture;
  const QString one = fixture.WriteFile(QStringLiteral("one.txt"), "1\n");
  Seed({{"Open Files/Count", "1"}, {"Open Files/0", one}});
  TFormSplash splash;
  splash.ShowNow();
  {
    TFormMain form({}, &splash);
    QCOMPARE(splash.Status(), QStringLiteral("Loading Last Opened..."));
    QVERIFY(splash.isHidden());
    QCOMPARE(Paths(form), QStringList{one});
  }
  // Restoring off: the files are not looked at, and the splash does not say so.
  Seed({{"Restore Last Opened", "0"}});
  TFormSplash second;
  second.ShowNow();
  TFormMain form({}, &second);
  QCOMPARE(second.Status(), QStringLiteral("Loading Settings..."));
  QCOMPARE(Paths(form), QStringList{QString()});
  QM_CHECK_SCRIPT(fixture);
}

// Since the count is the last index, -1 is how an empty list is written.
void FormMainSettingsTest::FilterCount() {
  qmtest::TWindowFixture fixture;
  // Left over from a run with a longer list, behind a count that says there is none.
  Seed({{"Filter/Count", "-1"}, {"Filter/0", "*.old"}, {"Filter/9", "*.older"}});
  QVERIFY(CloseWindow(fixture.Start()));
  // Nothing was read back: the nine entries of the list are stored over the first numbers,
  // and the number past them stays as it was, unused.
  QCOMPARE(Stored("Filter/Count"), QStringLiteral("8"));
  QCOMPARE(StoredFilters(9), kFirstFilters);
  QCOMPARE(Stored("Filter/9"), QStringLiteral("*.older"));
  QM_CHECK_SCRIPT(fixture);
}

// With restoring off, a close leaves out the whole group of open files. The store starts without
// it, so its absence shows that it was not written, not even as a count of 0.
void FormMainSettingsTest::RestoringTurnedOff() {
  qmtest::TWindowFixture fixture;
  const QString one = fixture.WriteFile(QStringLiteral("one.txt"), "1\n");
  {
    TFormMain& form = fixture.Start({one});
    form.MenuOptionsLastOpened->trigger();
    QVERIFY(!form.MenuOptionsLastOpened->isChecked());
    QVERIFY(CloseWindow(form));
  }
  QVERIFY(!Store().childGroups().contains(QStringLiteral("Open Files")));
  QCOMPARE(Stored("Restore Last Opened"), QStringLiteral("0"));
  TFormMain& form = fixture.Start();
  QVERIFY(!form.MenuOptionsLastOpened->isChecked());
  QCOMPARE(Paths(form), QStringList{QString()});
  // Checking it again restores nothing in this run; the next close stores the tabs again.
  form.MenuOptionsLastOpened->trigger();
  form.OpenDocument(one, true);
  QVERIFY(CloseWindow(form));
  QCOMPARE(Stored("Open Files/Count"), QStringLiteral("1"));
  QCOMPARE(Stored("Open Files/0"), one);
  QM_CHECK_SCRIPT(fixture);
}

// Closing maximized must keep the normal position and size in the store beside the maximized flag,
// so that a later start can go back to them.
void FormMainSettingsTest::ClosingMaximized() {
  qmtest::TWindowFixture fixture;
  {
    TFormMain& form = fixture.Start();
    form.setGeometry(50, 60, 640, 500);
    QVERIFY(CloseWindow(form));
  }
  // Taken from the store instead of assuming 50 and 60, because setGeometry() places the inside of
  // the window while a stored position may count its frame.
  const QString left = Stored("Window Left");
  const QString top = Stored("Window Top");
  {
    TFormMain& form = fixture.Start();
    form.showMaximized();
    // The window system may carry out the change of state later, so it is waited for; closing
    // sooner could store the window as not maximized.
    QTRY_VERIFY(form.isMaximized());
    QVERIFY(CloseWindow(form));
  }
  QCOMPARE(Stored("Window Maximized"), QStringLiteral("1"));
  QCOMPARE(Stored("Window Left"), left);
  QCOMPARE(Stored("Window Top"), top);
  QCOMPARE(Stored("Window Width"), QStringLiteral("640"));
  QCOMPARE(Stored("Window Height"), QStringLiteral("500"));
  TFormMain& form = fixture.Start();
  QVERIFY(form.windowState() & Qt::WindowMaximized);
  // Leaving the maximized state shows whether the restored window knew its normal size, 640 by
  // 500, and not just the flag.
  form.showNormal();
  QTRY_VERIFY(!form.isMaximized());
  QTRY_COMPARE(form.size(), QSize(640, 500));
  QM_CHECK_SCRIPT(fixture);
}

// A hidden explorer has no laid-out width to read at the close, so the stored 230 has to come from
// what was remembered, across two closes in a row.
void FormMainSettingsTest::HiddenExplorerKeepsItsWidth() {
  qmtest::TWindowFixture fixture;
  {
    TFormMain& form = fixture.Start();
    form.Splitter1->setSizes({230, 400});
    form.MenuViewExplorer->trigger();
    QVERIFY(form.ExplorerPanel->isHidden());
    QVERIFY(CloseWindow(form));
  }
  QCOMPARE(Stored("Explorer Width"), QStringLiteral("230"));
  // Hidden from the start, it still has its width to give back.
  {
    TFormMain& form = fixture.Start();
    QVERIFY(form.ExplorerPanel->isHidden());
    QVERIFY(CloseWindow(form));
  }
  QCOMPARE(Stored("Explorer Width"), QStringLiteral("230"));
  TFormMain& form = fixture.Start();
  form.MenuViewExplorer->trigger();
  QTRY_COMPARE(form.ExplorerPanel->width(), 230);
  QM_CHECK_SCRIPT(fixture);
}

// A stored 0 is raised to 1 pixel and not replaced by the default of 165, which is for values that
// are not numbers.
void FormMainSettingsTest::ExplorerWidthZeroBecomesOne() {
  qmtest::TWindowFixture fixture;
  Seed({{"Explorer Width", "0"}});
  TFormMain& form = fixture.Start();
  QTRY_COMPARE(form.ExplorerPanel->width(), 1);
  QM_CHECK_SCRIPT(fixture);
}

// A stored width above 0 shows the column, and 0 hides it. The width itself is not taken as it is:
// 25 comes back as 70.
void FormMainSettingsTest::SizeColumnFromAStoredWidth() {
  qmtest::TWindowFixture fixture;
  Seed({{"Files Col 2 Width", "25"}, {"Files Col 3 Width", "0"}});
  TFormMain& form = fixture.Start();
  QVERIFY(form.PopupFilesSize->isChecked());
  QVERIFY(!form.PopupFilesDate->isChecked());
  QVERIFY(CloseWindow(form));
  QCOMPARE(Stored("Files Col 2 Width"), QStringLiteral("70"));
  QCOMPARE(Stored("Files Col 3 Width"), QStringLiteral("0"));
  QM_CHECK_SCRIPT(fixture);
}

// Values the main window has no menu item for must come back from a close, some unchanged and some
// brought into range first.
void FormMainSettingsTest::ExplorerValuesSurvive() {
  qmtest::TWindowFixture fixture;
  Seed({{"Tree Height", "250"},
        {"Tree Folder", fixture.Folder()},
        {"Files Col 1 Width", "140"},
        {"Files Col 3 Width", "12"},
        {"Filter/Count", "3"},
        {"Filter/0", "*.php"},
        {"Filter/1", "*.HTM"},
        {"Filter/2", "*.htm"},
        {"Filter/3", ""},
        {"Filter/Active", "*.php"}});
  int modifiedWidth = 0;
  {
    TFormMain& form = fixture.Start();
    QVERIFY(form.PopupFilesDate->isChecked());
    // This width is not a fixed number, so it is read from the running window and compared with
    // the stored one after the close. The seeded 12 is raised to at least 90.
    modifiedWidth = form.ExplorerPanel->ModifiedColumnWidth();
    QVERIFY(modifiedWidth >= 90);
    QVERIFY(CloseWindow(form));
  }
  QCOMPARE(Stored("Tree Height"), QStringLiteral("250"));
  QCOMPARE(Stored("Tree Folder"), fixture.Folder());
  QCOMPARE(Stored("Files Col 1 Width"), QStringLiteral("140"));
  QCOMPARE(Stored("Files Col 3 Width"), QString::number(modifiedWidth));
  // The list keeps itself sorted and holds an entry once, letter case aside.
  QCOMPARE(Stored("Filter/Count"), QStringLiteral("9"));
  // The nine built-in entries and *.HTM make ten, stored with a count of 9. *.php was there
  // already, and *.htm equals *.HTM apart from case, so the spelling that came first stays.
  QCOMPARE(StoredFilters(10), (QStringList{"*.*", "*.asp", "*.cgi", "*.ht*", "*.HTM", "*.java",
                                           "*.js", "*.php", "*.pl", "*.txt"}));
  QCOMPARE(Stored("Filter/Active"), QStringLiteral("*.php"));
  QM_CHECK_SCRIPT(fixture);
}

// Settings are written once the close is certain. The resize gives the window a size worth
// storing, and the store must still be empty after Cancel.
void FormMainSettingsTest::CancelledCloseWritesNothing() {
  qmtest::TWindowFixture fixture;
  const QString one = fixture.WriteFile(QStringLiteral("one.txt"), "1\n");
  const QString two = fixture.WriteFile(QStringLiteral("two.txt"), "2\n");
  TFormMain& form = fixture.Start({one, two});
  // Starts from the second file, so this step back and the step forward below leave both files
  // changed, and the close has two questions to ask.
  form.MenuViewPrevious->trigger();
  fixture.Type(QStringLiteral("x"));
  form.MenuViewNext->trigger();
  fixture.Type(QStringLiteral("y"));
  form.resize(700, 500);
  // Yes saves the first; Cancel on the second keeps the program running.
  fixture.Ui().AnswerMessage(mbYes);
  fixture.Ui().AnswerMessage(mbCancel);
  QVERIFY(!CloseWindow(form));
  QVERIFY(form.isVisible());
  // The save made before Cancel is not undone: the typed x is in the file although the window
  // stays open.
  QCOMPARE(fixture.ReadFile(one), QByteArray("x1\n"));
  QVERIFY(Store().allKeys().isEmpty());
  QM_CHECK_SCRIPT(fixture);
}

void FormMainSettingsTest::UnreadableStore() {
  qmtest::TWindowFixture fixture;
  // A folder where the settings file should be.
  const QString file = Store().fileName();
  // mkpath() cannot make a folder where a file of that name exists, so a settings file has to go
  // first.
  QFile::remove(file);
  QVERIFY(QDir().mkpath(file));
  // The warning comes up while the window is starting, so its answer must be given before Start().
  fixture.Ui().AnswerMessage(mbOK);
  TFormMain& form = fixture.Start();
  QCOMPARE(form.size(), QSize(632, 488));
  QCOMPARE(fixture.Captions(), QStringList{QStringLiteral("Untitled")});
  QCOMPARE(fixture.Ui().Asked().size(), size_t(1));
  QCOMPARE(fixture.Ui().Asked()[0].kind, TMsgKind::mtWarning);
  QVERIFY(fixture.Ui().Asked()[0].text.contains(QDir::toNativeSeparators(file)));
  // The close goes ahead, and the problem is not told again.
  QVERIFY(CloseWindow(form));
  QCOMPARE(fixture.Ui().Asked().size(), size_t(1));
  // The folder is taken away so that the path is free for the tests after this one. rmdir() fails
  // on a folder with something in it, so this also checks that the close put nothing there.
  QVERIFY(QDir().rmdir(file));
  QM_CHECK_SCRIPT(fixture);
}

// Each value falls back by itself: the width takes its default of 632 while the height beside it
// keeps the stored 500. The charset 300 is a number, yet it gives way to the default 0 as well.
void FormMainSettingsTest::NonNumericValuesTakeDefaults() {
  qmtest::TWindowFixture fixture;
  Seed({{"Window Width", "wide"},
        {"Window Height", "500"},
        {"Show Toolbar", "no"},
        {"Font Size", "big"},
        {"Font Charset", "300"},
        {"Explorer Width", "-"}});
  TFormMain& form = fixture.Start();
  QCOMPARE(form.size(), QSize(632, 500));
  QVERIFY(form.MenuViewToolbar->isChecked());
  QCOMPARE(form.DlgFont.font.pixelSize(), 12);
  QCOMPARE(form.DlgFont.charset, 0);
  QCOMPARE(form.ExplorerPanel->width(), 165);
  QM_CHECK_SCRIPT(fixture);
}

using TSeeds = QList<std::pair<QString, QString>>;

// Each row pairs the values seeded with those expected after a close. A value that depends on the
// screen or the font is left out of the second list and is just checked for its range.
void FormMainSettingsTest::SizesBeyondTheScreen_data() {
  QTest::addColumn<TSeeds>("seeds");
  // What each value is written back as, "" where it depends on the screen or the font.
  QTest::addColumn<TSeeds>("written");
  // The largest 32-bit signed number, so adding even 1 to it in a position or size sum would
  // overflow.
  const QString huge = QStringLiteral("2147483647");
  QTest::newRow("huge") << TSeeds{{"Window Width", huge},    {"Window Height", huge},
                                  {"Font Size", huge},       {"Explorer Width", "100000"},
                                  {"Tree Height", "100000"}, {"Files Col 2 Width", huge}}
                        << TSeeds{{"Font Size", "400"}};
  // Negative values do not share one rule: window width and font size go back to their defaults of
  // 632 and 9, explorer width and tree height become 1, and the column width becomes 0, which
  // hides the column.
  QTest::newRow("negative") << TSeeds{{"Window Width", "-5"},        {"Font Size", "-3"},
                                      {"Explorer Width", "-40"},     {"Tree Height", "-7"},
                                      {"Files Col 1 Width", "-100"}, {"Files Col 2 Width", "-1"}}
                            << TSeeds{{"Window Width", "632"},
                                      {"Font Size", "9"},
                                      {"Explorer Width", "1"},
                                      {"Tree Height", "1"},
                                      {"Files Col 2 Width", "0"}};
  // The size is fine by itself, but 700 + 640 = 1340 passes the right edge of a screen narrower
  // than that. The window then has to move and keep its width of 640.
  QTest::newRow("off to the right")
      << TSeeds{{"Window Left", "700"}, {"Window Top", "10"}, {"Window Width", "640"}}
      << TSeeds{{"Window Width", "640"}};
}

void FormMainSettingsTest::SizesBeyondTheScreen() {
  // The alias TSeeds is needed here: the comma inside the full type would split the arguments of
  // the macro.
  QFETCH(TSeeds, seeds);
  QFETCH(TSeeds, written);
  qmtest::TWindowFixture fixture;
  Seed(seeds);
  {
    TFormMain& form = fixture.Start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(screen.contains(QRect(form.pos(), form.size())),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(form.x())
                            .arg(form.y())
                            .arg(form.width())
                            .arg(form.height())));
    const int points = PointSizeOf(form.DlgFont.font);
    QVERIFY(points >= 1 && points <= 400);
    QVERIFY(form.ExplorerPanel->width() >= 1);
    // At least 120 pixels stay free beside the explorer, even when a width of 100000 was stored.
    QVERIFY(form.ExplorerPanel->width() <= form.width() - 120);
    QVERIFY(form.ExplorerPanel->TreeHeight() >= 1);
    // The Filename column keeps a width of its own, or the list's whole width when less.
    const int client = form.ExplorerPanel->ExplorerFiles()->viewport()->width();
    QVERIFY(form.ExplorerPanel->ColumnWidth(0) >= std::min(16, client));
    // Columns count from 0 here and from 1 in the store, so 1 and 2 are Files Col 2 and Files Col
    // 3.
    for (int column : {1, 2}) QVERIFY(form.ExplorerPanel->ColumnWidth(column) <= screen.width());
    QVERIFY(CloseWindow(form));
  }
  // What is written back is what was shown.
  for (const auto& [key, value] : written) QCOMPARE(Stored(key), value);
  // No seeded value may come back unchanged, as that would mean it was stored without being
  // brought into range. Window Left, Top and Width are exempt because the last row seeds usable
  // values for them, such as the width 640 it expects back.
  for (const auto& [key, value] : seeds)
    if (Stored(key) == value && key != QStringLiteral("Window Left") &&
        key != QStringLiteral("Window Top") && key != QStringLiteral("Window Width"))
      QFAIL(qPrintable(key + QStringLiteral(" written back as it was: ") + value));
  QM_CHECK_SCRIPT(fixture);
}

// The include that follows brings in the code moc generates, which is needed here because the
// Q_OBJECT class is declared in a source file and not in a header.
QM_APP_TEST_MAIN(FormMainSettingsTest)
#include "FormMainSettingsTest.moc"
