// Documents in tabs: the command line, one tab per file whatever the spelling of its path,
// the double-spaced question and its conversion, the Open dialog, moving between tabs, the
// Window menu, the page-change refresh and the status panels.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "app/DocumentRules.h"
#include "app/StatusBar.h"
#include "tests/app/AppTestSupport.h"

using Lines = std::vector<std::string>;
// Lets the type travel in a QVariant, which the "lines" column of DoubleSpaced_data() needs. It
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Lines)

namespace {

// "$" in a test path stands for the scratch folder.
QString Expand(QString text, const qmtest::TWindowFixture& fixture) {
  // Works on its own copy of the text. An argument without "$", such as "file.txt", comes back
  // unchanged, which the split paths below rely on.
  return text.replace(QLatin1Char('$'), fixture.Folder());
}

// Marks a checked item with " *", so that one comparison covers the order, the text and the check
// of every item: "1 - Untitled", "2 - Untitled *".
QStringList WindowMenuCaptions(const TFormMain& form) {
  QStringList captions;
  for (QAction* item : form.MenuWindow->actions())
    captions << item->text() + (item->isChecked() ? QStringLiteral(" *") : QString());
  return captions;
}

}  // namespace

// Each test builds its own window fixture, writes its files, queues the answers to coming dialogs,
// then triggers the action and ends by checking the fixture's script. Answers have to be queued
// before the action, since the dialog is asked for while the action runs. A function ending in
// _data supplies the rows for the test of the same name, which runs once for each row.
class FormMainDocumentsTest : public QObject {
  Q_OBJECT

 private slots:
  void CommandLine_data();
  void CommandLine();
  void RelativeCommandLinePath();
  void ActivateCaseRule_data();
  void ActivateCaseRule();
  void OneTabPerFile();
  void DoubleSpaced_data();
  void DoubleSpaced();
  void OpenDialogSettings();
  void OpenReplacesBlankTab();
  void OpenAddsAfterNamedOrModifiedTab();
  void OpenActivatesRightmostTab();
  void OpenCancelled();
  void OpenUnreadableFile();
  void NewFile();
  void PreviousAndNext();
  void WindowMenu();
  void WindowMenuLongPath();
  void TabPopupActsOnTheClickedTab();
  void PageChangeAppliesOptions();
  void StatusOfFiles();
};

// "files" are created in the scratch folder first, "arguments" go to the program, "captions" are
// the tabs expected from left to right and "active" is the current one.
void FormMainDocumentsTest::CommandLine_data() {
  QTest::addColumn<QStringList>("files");
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QStringList>("captions");
  QTest::addColumn<QString>("active");
  QTest::newRow("none") << QStringList{} << QStringList{} << QStringList{"Untitled"} << "Untitled";
  QTest::newRow("one") << QStringList{"a.txt"} << QStringList{"$/a.txt"} << QStringList{"a.txt"}
                       << "a.txt";
  // A path with a blank that was not quoted arrives in two pieces: "$/my" is no file, but joined
  // with "file.txt" by a blank it is.
  QTest::newRow("blank split in two")
      << QStringList{"my file.txt"} << QStringList{"$/my", "file.txt"} << QStringList{"my file.txt"}
      << "my file.txt";
  // With nothing to open the window still holds one blank document.
  QTest::newRow("missing file ignored")
      << QStringList{} << QStringList{"$/missing.txt"} << QStringList{"Untitled"} << "Untitled";
  // The file inside makes "sub" exist, so this row is about a folder and not about one more
  // missing path.
  QTest::newRow("folder ignored") << QStringList{"sub/x.txt"} << QStringList{"$/sub"}
                                  << QStringList{"Untitled"} << "Untitled";
  // A piece that leads to no file must not swallow the argument after it.
  QTest::newRow("file after a missing one")
      << QStringList{"a.txt"} << QStringList{"$/missing", "$/a.txt"} << QStringList{"a.txt"}
      << "a.txt";
  // Three arguments give two tabs. The last argument decides which is active, even though its tab
  // is not the rightmost.
  QTest::newRow("open file only activated")
      << QStringList{"a.txt", "b.txt"} << QStringList{"$/a.txt", "$/b.txt", "$/a.txt"}
      << QStringList{"a.txt", "b.txt"} << "a.txt";
  // The tabs follow the arguments, not the alphabet, and two pieces are joined in the middle of
  // the list: four arguments make three tabs.
  QTest::newRow("in order") << QStringList{"a.txt", "b.txt", "c d.txt"}
                            << QStringList{"$/b.txt", "$/c", "d.txt", "$/a.txt"}
                            << QStringList{"b.txt", "c d.txt", "a.txt"} << "a.txt";
}

void FormMainDocumentsTest::CommandLine() {
  QFETCH(QStringList, files);
  QFETCH(QStringList, arguments);
  QFETCH(QStringList, captions);
  QFETCH(QString, active);
  qmtest::TWindowFixture fixture;
  for (const QString& file : files) fixture.WriteFile(file, "x\n");
  // QFETCH made a local copy of the row's list, so it can be changed in place.
  for (QString& argument : arguments) argument = Expand(argument, fixture);
  TFormMain& form = fixture.Start(arguments);
  QCOMPARE(fixture.Captions(), captions);
  QCOMPARE(form.CurrentDocument()->Caption(), active);
  // The hint is the document's full path and is empty for a blank one, whose title falls back to
  // "Untitled".
  const QString hint = form.CurrentDocument()->Hint();
  QCOMPARE(form.windowTitle(),
           QStringLiteral("Quillmere - ") + (hint.isEmpty() ? QStringLiteral("Untitled") : hint));
  QM_CHECK_SCRIPT(fixture);
}

void FormMainDocumentsTest::RelativeCommandLinePath() {
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(QStringLiteral("rel.txt"), "x\n");
  const QString before = QDir::currentPath();
  QDir::setCurrent(fixture.Folder());
  TFormMain& form = fixture.Start({QStringLiteral("rel.txt")});
  // The current folder belongs to the whole process. It is put back before the first check,
  // because a failed QCOMPARE leaves the function at once and the later tests would run in the
  // wrong folder.
  QDir::setCurrent(before);
  // The document's identity is the full path, whatever the folder the program started in.
  QCOMPARE(form.CurrentDocument()->Hint(), path);
  QM_CHECK_SCRIPT(fixture);
}

void FormMainDocumentsTest::ActivateCaseRule_data() {
  QTest::addColumn<QString>("asked");
  QTest::addColumn<bool>("found");
  // Whether capitals matter depends on the platform, so the two rows that differ only in case
  // expect what the program's own rule says.
  const bool fold = FileNamesIgnoreCase();
  QTest::newRow("same") << "$/Readme.txt" << true;
  QTest::newRow("capitals") << "$/README.TXT" << fold;
  QTest::newRow("small letters") << "$/readme.txt" << fold;
  // The open file's name is a prefix of this one; only a match of the whole path counts.
  QTest::newRow("other file") << "$/Readme.txt2" << false;
  // A blank document has an empty path too, and an empty request must not be taken for it.
  QTest::newRow("empty") << "" << false;
}

void FormMainDocumentsTest::ActivateCaseRule() {
  QFETCH(QString, asked);
  QFETCH(bool, found);
  qmtest::TWindowFixture fixture;
  fixture.WriteFile(QStringLiteral("Readme.txt"), "r\n");
  TFormMain& form = fixture.Start({fixture.Path(QStringLiteral("Readme.txt"))});
  // Puts a blank tab in front. If Readme.txt were still current, a successful activation could not
  // be told from one that did nothing.
  form.OpenDocument(QString(), true);
  QCOMPARE(form.CurrentDocument()->Caption(), QStringLiteral("Untitled"));
  QCOMPARE(form.ActivateDocument(Expand(asked, fixture)), found);
  QCOMPARE(form.CurrentDocument()->Caption(),
           found ? QStringLiteral("Readme.txt") : QStringLiteral("Untitled"));
  QM_CHECK_SCRIPT(fixture);
}

void FormMainDocumentsTest::OneTabPerFile() {
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(QStringLiteral("sub/a.txt"), "a\n");
  TFormMain& form = fixture.Start({path});
  form.OpenDocument(QString(), true);
  // Other spellings of the same path only activate its tab, without a refresh of their own.
  const QStringList spellings = {path, fixture.Folder() + QStringLiteral("/sub/./a.txt"),
                                 fixture.Folder() + QStringLiteral("/sub/../sub/a.txt"),
                                 fixture.Folder() + QStringLiteral("//sub/a.txt")};
  for (const QString& spelling : spellings) {
    // Previous and Next bring the blank tab back to the front with a refreshed title from either
    // tab: from the second by 1, 0, 1, and from the first by 0, 0, 1, since Previous stops at the
    // first tab.
    form.MenuViewPrevious->trigger();
    form.MenuViewNext->trigger();
    form.OpenDocument(spelling, false);
    QCOMPARE(form.DocumentCount(), 2);
    QCOMPARE(form.CurrentDocument()->Hint(), path);
    // The title still names the blank tab although the current document is a.txt: with false as
    // its second argument OpenDocument() leaves the refresh to the caller.
    QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere - Untitled"));
  }
  QM_CHECK_SCRIPT(fixture);
}

void FormMainDocumentsTest::DoubleSpaced_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<bool>("asked");
  QTest::addColumn<bool>("yes");
  QTest::addColumn<Lines>("lines");
  // The last line break ends a line and does not begin a fifth, so the lines are "a", "", "b", "".
  // Two empty lines in four are enough for the question.
  QTest::newRow("4 lines, 2 empty, yes")
      << QByteArray("a\n\nb\n\n") << true << true << Lines{"a", "b"};
  QTest::newRow("4 lines, 2 empty, no")
      << QByteArray("a\n\nb\n\n") << true << false << Lines{"a", "", "b", ""};
  QTest::newRow("5 lines, 2 empty")
      << QByteArray("a\n\nb\n\nc\n") << true << true << Lines{"a", "b", "c"};
  // The lines are "a", "", "", "b". The conversion takes out both empty ones, not just every
  // second line.
  QTest::newRow("runs of empty lines vanish")
      << QByteArray("a\r\n\r\n\r\nb\r\n") << true << true << Lines{"a", "b"};
  // The lines are "", "x", "", "y". The empty line after "x" goes, but the one at the very top
  // follows no text and is kept.
  QTest::newRow("empty first line stays")
      << QByteArray("\nx\n\ny\n") << true << true << Lines{"", "x", "y"};
  QTest::newRow("1 line") << QByteArray("\n") << false << false << Lines{""};
  // With three empty lines out of four the file no longer looks like text with a blank line after
  // each line, so nothing is asked and nothing changes.
  QTest::newRow("4 lines, 3 empty")
      << QByteArray("a\n\n\n\n") << false << false << Lines{"a", "", "", ""};
  // A line that holds a single blank is not empty: this file counts no empty line at all.
  QTest::newRow("blanks are not empty")
      << QByteArray("a\n \nb\n \n") << false << false << Lines{"a", " ", "b", " "};
}

void FormMainDocumentsTest::DoubleSpaced() {
  QFETCH(QByteArray, bytes);
  QFETCH(bool, asked);
  QFETCH(bool, yes);
  QFETCH(Lines, lines);
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(QStringLiteral("d.txt"), bytes);
  // The question comes up while Start() opens the file, so its answer has to be waiting before
  // that. In the rows that ask nothing, "yes" has no effect.
  if (asked) fixture.Ui().AnswerMessage(yes ? mbYes : mbNo);
  TFormMain& form = fixture.Start({path});
  if (asked) {
    // Read only when a question is expected, as there may be no first entry otherwise.
    const auto& q = fixture.Ui().Asked().front();
    QCOMPARE(q.kind, TMsgKind::mtWarning);
    QCOMPARE(q.buttons, TMsgButtons(mbYes | mbNo));
    QCOMPARE(q.text, QStringLiteral("The file \"d.txt\" contains double-space UNIX-style lines."
                                    "\r\n\r\nConvert to single-space style (recommended)?"));
  }
  QCOMPARE(fixture.Lines(), lines);
  // The conversion counts as an edit that still has to be saved; declining it leaves the document
  // as it was read.
  QCOMPARE(form.CurrentEditor()->Modified(), asked && yes);
  QCOMPARE(form.BtnSave->isEnabled(), asked && yes);
  QM_CHECK_SCRIPT(fixture);
}

void FormMainDocumentsTest::OpenDialogSettings() {
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(QStringLiteral("in/a.txt"), "a\n");
  TFormMain& form = fixture.Start();
  // The path is given with forward slashes here, while the folder remembered further down is
  // expected with the platform's own separators.
  fixture.Ui().AnswerOpenFiles({QDir::fromNativeSeparators(path)});
  form.MenuFileOpen->trigger();
  // Refers to an entry in the record of questions, so it is read to the end before the next dialog
  // adds another.
  const TFileDialogOptions& first = fixture.Ui().Asked().back().dialog;
  QCOMPARE(first.title, QStringLiteral("Open file for editing"));
  QVERIFY(first.multiSelect);
  QVERIFY(first.fileMustExist);
  QCOMPARE(first.filterIndex, 0);
  QVERIFY(first.filters.first().startsWith(QStringLiteral("Supported Types (")));
  // Nothing has been remembered yet, so the dialog is given no folder.
  QCOMPARE(first.folder, QString());
  // The chosen folder is remembered for the next time, with its separator.
  const QString folder = QDir::toNativeSeparators(fixture.Folder() + QStringLiteral("/in/"));
  QCOMPARE(form.Settings().value(QStringLiteral("Open Dir")).toString(), folder);
  // An empty list stands for a cancelled dialog. Its settings are recorded all the same, which is
  // what the next check reads.
  fixture.Ui().AnswerOpenFiles({});
  form.MenuFileOpen->trigger();
  QCOMPARE(fixture.Ui().Asked().back().dialog.folder, folder);
  // A remembered folder that is gone leaves the dialog its own default.
  form.Settings().setValue(QStringLiteral("Open Dir"), fixture.Path(QStringLiteral("gone/")));
  fixture.Ui().AnswerOpenFiles({});
  form.MenuFileOpen->trigger();
  QCOMPARE(fixture.Ui().Asked().back().dialog.folder, QString());
  // Matched with the explorer, the dialog starts in the explorer's folder.
  form.MenuOptionsMatch->trigger();
  fixture.Ui().AnswerOpenFiles({});
  form.MenuFileOpen->trigger();
  // The explorer stands at the root folder here, and it takes precedence over the remembered
  // folder, which is still the missing one.
  QCOMPARE(fixture.Ui().Asked().back().dialog.folder, QDir::toNativeSeparators(QDir::rootPath()));
  QM_CHECK_SCRIPT(fixture);
}

void FormMainDocumentsTest::OpenReplacesBlankTab() {
  qmtest::TWindowFixture fixture;
  const QString a = fixture.WriteFile(QStringLiteral("a.txt"), "a\n");
  const QString b = fixture.WriteFile(QStringLiteral("b.txt"), "b\n");
  TFormMain& form = fixture.Start();
  fixture.Ui().AnswerOpenFiles({a, b});
  form.MenuFileOpen->trigger();
  // The untouched blank tab of the start is gone: two chosen files make two tabs, not three.
  QCOMPARE(fixture.Captions(), (QStringList{"a.txt", "b.txt"}));
  // Of several chosen files the last one ends up in front.
  QCOMPARE(form.CurrentDocument()->Caption(), QStringLiteral("b.txt"));
  QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere - ") + b);
  QVERIFY(fixture.Settled());
  QM_CHECK_SCRIPT(fixture);
}

void FormMainDocumentsTest::OpenAddsAfterNamedOrModifiedTab() {
  qmtest::TWindowFixture fixture;
  const QString a = fixture.WriteFile(QStringLiteral("a.txt"), "a\n");
  const QString b = fixture.WriteFile(QStringLiteral("b.txt"), "b\n");
  TFormMain& form = fixture.Start();
  // Typing makes the blank document a modified one, which must not be replaced because the text
  // would be lost.
  fixture.Type(QStringLiteral("typed"));
  fixture.Ui().AnswerOpenFiles({a});
  form.MenuFileOpen->trigger();
  QCOMPARE(fixture.Captions(), (QStringList{"Untitled", "a.txt"}));
  // Goes back to the first tab, to show that the next file is added at the right end and not
  // beside the current tab.
  form.MenuViewPrevious->trigger();
  fixture.Ui().AnswerOpenFiles({b});
  form.MenuFileOpen->trigger();
  QCOMPARE(fixture.Captions(), (QStringList{"Untitled", "a.txt", "b.txt"}));
  QM_CHECK_SCRIPT(fixture);
}

void FormMainDocumentsTest::OpenActivatesRightmostTab() {
  qmtest::TWindowFixture fixture;
  const QString a = fixture.WriteFile(QStringLiteral("a.txt"), "a\n");
  const QString b = fixture.WriteFile(QStringLiteral("b.txt"), "b\n");
  TFormMain& form = fixture.Start({a, b});
  // The last chosen file is already open in the first tab: the rightmost tab is active.
  fixture.Ui().AnswerOpenFiles({a});
  form.MenuFileOpen->trigger();
  QCOMPARE(fixture.Captions(), (QStringList{"a.txt", "b.txt"}));
  // This differs from the command line, where naming an open file again brings its own tab to the
  // front.
  QCOMPARE(form.CurrentDocument()->Caption(), QStringLiteral("b.txt"));
  QM_CHECK_SCRIPT(fixture);
}

void FormMainDocumentsTest::OpenCancelled() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  fixture.Ui().AnswerOpenFiles({});
  form.MenuFileOpen->trigger();
  QCOMPARE(fixture.Captions(), QStringList{"Untitled"});
  // Asks whether the key exists, because an empty folder stored by mistake would read just like a
  // missing one.
  QVERIFY(!form.Settings().contains(QStringLiteral("Open Dir")));
  QVERIFY(fixture.Settled());
  QM_CHECK_SCRIPT(fixture);
}

void FormMainDocumentsTest::OpenUnreadableFile() {
  // A file that exists but refuses reading even to the administrator, which the tests may
  // run as.
  const QString unreadable = QStringLiteral("/proc/self/mem");
  // Skips before any window is made on systems that have no such file.
  if (!QFileInfo(unreadable).isFile()) QSKIP("no file here that refuses reading");
  qmtest::TWindowFixture fixture;
  const QString a = fixture.WriteFile(QStringLiteral("a.txt"), "a\n");
  TFormMain& form = fixture.Start();
  // The unreadable file comes first, so that the check of the tabs also shows what becomes of the
  // file behind it: the failure ends the whole opening and a.txt gets no tab.
  fixture.Ui().AnswerOpenFiles({unreadable, a});
  form.MenuFileOpen->trigger();
  QCOMPARE(fixture.Ui().Exceptions().size(), 1);
  // The blank tab went; the window keeps a document, the busy cursor and frozen drawing end.
  QCOMPARE(fixture.Captions(), QStringList{"Untitled"});
  QVERIFY(fixture.Settled());
  QM_CHECK_SCRIPT(fixture);
}

void FormMainDocumentsTest::NewFile() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  form.BtnNew->click();
  // New adds a tab even beside an untouched blank one, whereas the Open dialog replaces it.
  QCOMPARE(fixture.Captions(), (QStringList{"Untitled", "Untitled"}));
  QCOMPARE(form.Page->currentIndex(), 1);
  QCOMPARE(WindowMenuCaptions(form), (QStringList{"1 - Untitled", "2 - Untitled *"}));
  QM_CHECK_SCRIPT(fixture);
}

void FormMainDocumentsTest::PreviousAndNext() {
  qmtest::TWindowFixture fixture;
  const QString a = fixture.WriteFile(QStringLiteral("a.txt"), "a\n");
  const QString b = fixture.WriteFile(QStringLiteral("b.txt"), "b\n");
  const QString c = fixture.WriteFile(QStringLiteral("c.txt"), "c\n");
  TFormMain& form = fixture.Start({a, b, c});
  QCOMPARE(form.Page->currentIndex(), 2);
  // Each step names the index expected after it. Next on the last tab and Previous on the first
  // stay where they are; the order does not wrap round.
  const std::pair<QAction*, int> steps[] = {
      {form.MenuViewNext, 2},     {form.MenuViewPrevious, 1}, {form.MenuViewPrevious, 0},
      {form.MenuViewPrevious, 0}, {form.MenuViewNext, 1},
  };
  for (const auto& [item, index] : steps) {
    item->trigger();
    QCOMPARE(form.Page->currentIndex(), index);
    // The title has to follow on every step, including those that do not move.
    QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere - ") + form.Document(index)->Hint());
  }
  // Ctrl+Page Up and Down as well, where window managers take Ctrl+Alt+arrows.
  QVERIFY(form.MenuViewPrevious->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_PageUp)));
  QVERIFY(form.MenuViewNext->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_PageDown)));
  // The user's own change of tab refreshes too.
  form.Page->setCurrentIndex(2);
  QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere - ") + c);
  QM_CHECK_SCRIPT(fixture);
}

void FormMainDocumentsTest::WindowMenu() {
  qmtest::TWindowFixture fixture;
  const QString a = fixture.WriteFile(QStringLiteral("a.txt"), "a\n");
  const QString amp = fixture.WriteFile(QStringLiteral("x&y.txt"), "b\n");
  TFormMain& form = fixture.Start();
  QCOMPARE(WindowMenuCaptions(form), QStringList{"1 - Untitled *"});
  // The tip quotes the document's path, which is empty for an untitled one.
  QCOMPARE(form.MenuWindow->actions().first()->statusTip(), QStringLiteral("Switch to \"\""));
  // With text in it the first tab is no longer an untouched blank, so it stays beside the two
  // files.
  fixture.Type(QStringLiteral("keep"));
  // Only the second call asks for a refresh, and the menu still has to list all three documents
  // after it.
  form.OpenDocument(a, false);
  form.OpenDocument(amp, true);
  // An "&" in a path is shown as itself, not as an access letter.
  QCOMPARE(
      WindowMenuCaptions(form),
      (QStringList{"1 - Untitled", "2 - " + a, "3 - " + QString(amp).replace("&", "&&") + " *"}));
  QCOMPARE(form.MenuWindow->actions()[1]->statusTip(), "Switch to \"" + a + "\"");
  // Qt takes a single "&" in a tab's text for an access letter, so the tab doubles it too; the
  // document's caption keeps the real name.
  QCOMPARE(form.Page->tabText(2), QStringLiteral("x&&y.txt"));
  QCOMPARE(form.Document(2)->Caption(), QStringLiteral("x&y.txt"));
  // Choosing an item activates its tab and moves the check.
  form.MenuWindow->actions()[0]->trigger();
  QCOMPARE(form.Page->currentIndex(), 0);
  QCOMPARE(WindowMenuCaptions(form),
           (QStringList{"1 - Untitled *", "2 - " + a, "3 - " + QString(amp).replace("&", "&&")}));
  // Saving the untitled tab under a name renews its item.
  const QString saved = fixture.Path(QStringLiteral("saved.txt"));
  fixture.Ui().AnswerSaveFile(saved);
  form.MenuFileSaveAs->trigger();
  QCOMPARE(form.MenuWindow->actions()[0]->text(), "1 - " + QDir::toNativeSeparators(saved));
  // Closing a tab rebuilds the menu with one item fewer.
  form.MenuFileClose->trigger();
  // The remaining items are numbered anew, "2 - " becoming "1 - ", and the check passes to the tab
  // that took the closed one's place.
  QCOMPARE(WindowMenuCaptions(form),
           (QStringList{"1 - " + a + " *", "2 - " + QString(amp).replace("&", "&&")}));
  QM_CHECK_SCRIPT(fixture);
}

void FormMainDocumentsTest::WindowMenuLongPath() {
  qmtest::TWindowFixture fixture;
  QString name;
  // Twelve folders of 22 or 23 letters each make a path far wider than a menu should be.
  for (int i = 0; i < 12; ++i) name += QStringLiteral("a-rather-long-folder-%1/").arg(i);
  const QString path = fixture.WriteFile(name + QStringLiteral("page.html"), "<p>\n");
  TFormMain& form = fixture.Start({path});
  const QString caption = form.MenuWindow->actions().first()->text();
  QVERIFY2(caption.startsWith(QStringLiteral("1 - ")), qPrintable(caption));
  QVERIFY2(caption.contains(QStringLiteral("...")), qPrintable(caption));
  // The path is shortened inside: the last folder and the file name, which tell one file from
  // another, have to survive.
  QVERIFY2(caption.endsWith(QStringLiteral("/a-rather-long-folder-11/page.html")),
           qPrintable(caption));
  // mid(4) drops the "1 - " in front, so the limit of 300 pixels holds for the path alone,
  // measured in the window's font.
  QVERIFY(QFontMetrics(form.font()).horizontalAdvance(caption.mid(4)) <= 300);
  // The status tip still gives the whole path, which the shortened item no longer shows.
  QCOMPARE(form.MenuWindow->actions().first()->statusTip(), "Switch to \"" + path + "\"");
  // A name too long by itself is cut too, once the folders are gone.
  const QString longName =
      fixture.WriteFile(QString(245, QLatin1Char('n')) + QStringLiteral(".txt"), "x\n");
  form.OpenDocument(longName, true);
  const QString second = form.MenuWindow->actions().at(1)->text();
  // Here no folder is left to drop, so the name loses its end, extension included, and the dots
  // come last.
  QVERIFY2(second.startsWith(QStringLiteral("2 - nnn")) && second.endsWith(QStringLiteral("...")),
           qPrintable(second));
  QVERIFY(QFontMetrics(form.font()).horizontalAdvance(second.mid(4)) <= 300);
  QM_CHECK_SCRIPT(fixture);
}

void FormMainDocumentsTest::TabPopupActsOnTheClickedTab() {
  qmtest::TWindowFixture fixture;
  const QString a = fixture.WriteFile(QStringLiteral("a.txt"), "a\n");
  const QString b = fixture.WriteFile(QStringLiteral("b.txt"), "b\n");
  TFormMain& form = fixture.Start({a, b});
  // The popup's visibility and the place of the tabs are tested on a window that is really on
  // screen.
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QCOMPARE(form.Page->currentIndex(), 1);
  QTabBar* tabs = form.Page->tabBar();
  // Stands for a right click on the first tab while the second one is current.
  emit tabs->customContextMenuRequested(tabs->tabRect(0).center());
  QTRY_VERIFY(form.PopupPage->isVisible());
  // The clicked tab becomes current before a command is chosen. The popup's commands work on the
  // current document, so without this Close would hit b.txt.
  QCOMPARE(form.Page->currentIndex(), 0);
  QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere - ") + a);
  form.PopupPage->hide();
  form.findChild<QAction*>(QStringLiteral("PopupPageClose"))->trigger();
  QCOMPARE(fixture.Captions(), QStringList{QStringLiteral("b.txt")});
  QM_CHECK_SCRIPT(fixture);
}

void FormMainDocumentsTest::PageChangeAppliesOptions() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  TEditorControl& editor = *form.CurrentEditor();
  // A new editor starts with its own options until its first refresh.
  form.OpenDocument(QString(), false);
  // With false no refresh took place, so these are the control's own defaults. They differ from
  // the window's set in the line below by eoAutoSizeMaxLeftChar, which a refresh takes away, and
  // eoKeepCaretX, which it adds.
  QCOMPARE(form.CurrentEditor()->Options(),
           TEditorOptions(eoAutoIndent | eoDragDropEditing | eoAutoSizeMaxLeftChar));
  form.MenuViewPrevious->trigger();
  QCOMPARE(editor.Options(), TEditorOptions(eoAutoIndent | eoDragDropEditing | eoKeepCaretX));
  form.MenuOptionsShowSpecialChars->trigger();
  form.MenuOptionsAutoIndent->trigger();
  // One option was switched on and the other off; comparing the whole set also shows that the rest
  // stayed as they were.
  QCOMPARE(editor.Options(), TEditorOptions(eoDragDropEditing | eoKeepCaretX | eoShowSpecialChars));
  form.MenuOptionsLineSelect->trigger();
  QCOMPARE(editor.SelectionMode(), TSelectionMode::smLine);
  // The other editor takes all of it when its tab becomes current.
  TEditorControl& other = *form.Document(1)->Editor();
  // A menu option reaches the current editor at once, but an editor in another tab keeps its old
  // state until the switch.
  QCOMPARE(other.SelectionMode(), TSelectionMode::smNormal);
  form.MenuViewNext->trigger();
  QCOMPARE(other.Options(), editor.Options());
  QCOMPARE(other.SelectionMode(), TSelectionMode::smLine);
  // These come from the window's settings and not from the menu items above, so the refresh has to
  // bring over more than the two sets just compared.
  QCOMPARE(other.EditorFont().pixelSize(), 12);
  QCOMPARE(other.TabWidth(), 4);
  QVERIFY(other.WantTabs());
  QCOMPARE(other.RightEdge(), 0);
  QCOMPARE(other.Gutter().digitCount, 3);
  QCOMPARE(other.PopupMenu(), form.PopupEditor);
  // focusWidget() names the child that has the focus within the window, and so works even when the
  // window itself is not active.
  QCOMPARE(form.focusWidget(), &other);
  QM_CHECK_SCRIPT(fixture);
}

void FormMainDocumentsTest::StatusOfFiles() {
  qmtest::TWindowFixture fixture;
  // 12344 letters and one line break make the 12,345 bytes expected below.
  const QString big = fixture.WriteFile(QStringLiteral("big.txt"), QByteArray(12344, 'x') + "\n");
  const QString empty = fixture.WriteFile(QStringLiteral("empty.txt"), QByteArray());
  {
    // The block closes the file before the window reads it, so that nothing changes its time
    // afterwards.
    QFile file(big);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 8)),
                             QFileDevice::FileModificationTime));
  }
  TFormMain& form = fixture.Start({big, empty});
  const auto panel = [&form](int which) { return form.Status->PanelText(which); };
  QCOMPARE(panel(TStatusBar::SizePanel), QStringLiteral("0 bytes"));
  // Empty and new both show 0 bytes; only the date panel tells a file on disk from one never
  // saved.
  QVERIFY(panel(TStatusBar::DatePanel) != QStringLiteral("New File"));
  form.MenuViewPrevious->trigger();
  QCOMPARE(panel(TStatusBar::SizePanel), QStringLiteral("12,345 bytes"));
  // Day and hour have no leading zero, while month, minutes and seconds do: 5 March 2024 at
  // 09:07:08 reads "5/03/24 9:07:08".
  QCOMPARE(panel(TStatusBar::DatePanel), QStringLiteral("5/03/24 9:07:08"));
  // The column comes first in the pair and the line second, both counted from 1.
  form.CurrentEditor()->SetCaretXY({5, 1});
  QCOMPARE(panel(TStatusBar::PositionPanel), QStringLiteral("Line 1 Col 5"));
  // A file removed from under the editor reads as a new one.
  QVERIFY(QFile::remove(big));
  // The caret move makes the bar show its panels afresh. Size and date come from the disk, not
  // from the text, which is still in the editor.
  form.CurrentEditor()->SetCaretXY({6, 1});
  QCOMPARE(panel(TStatusBar::SizePanel), QStringLiteral("0 bytes"));
  QCOMPARE(panel(TStatusBar::DatePanel), QStringLiteral("New File"));
  QM_CHECK_SCRIPT(fixture);
}

QM_APP_TEST_MAIN(FormMainDocumentsTest)
#include "FormMainDocumentsTest.moc"
