// The session against a real main window with scripted answers: changes on disk (reload,
// the change bar, a deleted file), journals and their recovery, one tab per file, the
// modified marks, recent files and remembered positions.
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "app/Settings.h"
#include "app/session/ChangeBar.h"
#include "app/session/Journal.h"
#include "app/session/Session.h"
#include "platform/editor/TextBuffer.h"
#include "tests/app/AppTestSupport.h"

namespace {

// A main window with a session over a recovery folder of the test's own.
struct TSessionFixture {
  // Members are initialised in the order they are declared, so window has to stand before form:
  // Start gives the main window that the reference binds to and the session is built over.
  explicit TSessionFixture(const QString& recovery, const QStringList& files = {})
      : form(window.Start(files)) {
    TSession::TOptions options;
    options.recoveryFolder = recovery;
    // An hour between rounds keeps the timer out of the way; a test calls FlushJournals when it
    // wants the journals on disk.
    options.journalRoundMs = 3600000;  // rounds are run by hand
    session = new TSession(form, options);
    form.AttachSession(session);
  }
  // The form lets go of the session before it is deleted, and both happen while the window still
  // exists. CleanExit is deliberately absent: Recovery relies on a fixture that ends with its
  // journals left in the folder.
  ~TSessionFixture() {
    form.AttachSession(nullptr);
    delete session;
  }
  TTabSheet& Current() { return *form.CurrentDocument(); }
  qmtest::TWindowFixture window;
  TFormMain& form;
  TSession* session;
};

// Sorting by name makes an index into the result repeatable; JournalsFollowTheDocuments takes
// entry 0 for the document it opened first.
QStringList Journals(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.journal")}, QDir::Files, QDir::Name);
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// test of the same name. QFETCH finds a column by its name and type, so a column changed in one
// has to change in the other.
class SessionTest : public QObject {
  Q_OBJECT

 private slots:
  void JournalFiles_data();
  void JournalFiles();
  void ChangeOnDisk_data();
  void ChangeOnDisk();
  void WatcherReloads();
  void BarAnswers();
  void JournalsFollowTheDocuments();
  void Recovery_data();
  void Recovery();
  void RecoveryKeepsTwoJournalsOfOneFile();
  void OneTabPerFile();
  void SaveAsOntoAnotherTabsFile_data();
  void SaveAsOntoAnotherTabsFile();
  void ModifiedMarker();
  void RecentFiles();
  void PositionsComeBack();
  void SettingsWrittenWhileRunning();

 private:
  // Shared by the tests that do not look at the journals. Those that count or recover them make a
  // folder of their own, so that nothing left by another test is counted.
  QTemporaryDir m_recovery;
};

void SessionTest::JournalFiles_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QByteArray>("text");
  QTest::newRow("untitled, empty") << QString() << QByteArray();
  QTest::newRow("an empty last line, a NUL, invalid UTF-8")
      << QStringLiteral("/tmp/a.txt") << QByteArray("a\n\0b\xff\n", 7);
  QTest::newRow("a name with a line break, a colon and a percent sign")
      << QStringLiteral("/tmp/odd\nname: 100%.txt") << QByteArray("x");
}

void SessionTest::JournalFiles() {
  QFETCH(QString, path);
  QFETCH(QByteArray, text);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("j.journal"));
  TTextBuffer buffer;
  // Pointer and length are passed together because a text may hold a NUL, at which a plain C
  // string would end.
  buffer.Assign(std::string_view(text.constData(), size_t(text.size())));
  TJournalHeader header;
  header.path = path;
  header.lineBreak = QStringLiteral("LF");
  header.caretLine = 2;
  header.caretColumn = 3;
  header.changed = QDateTime::fromMSecsSinceEpoch(1700000000123);
  WriteJournal(file, header, buffer.Snapshot());
  const std::optional<TJournal> read = ReadJournal(file);
  QVERIFY(read);
  // The header went to WriteJournal without a size being set, and ReadJournal reports one. The
  // expected header therefore gets the text's length only now, 1 for the text "x", before the two
  // are compared.
  header.size = text.size();
  QCOMPARE(read->header, header);
  QCOMPARE(QByteArray::fromStdString(read->text), text);
  // A journal cut short is no journal: it is never offered half.
  QFile cut(file);
  // One byte less is enough to make the journal invalid. An empty text has no byte to lose, so for
  // that row neither the resize nor the reading after it is checked.
  QVERIFY(cut.resize(cut.size() - 1) || text.isEmpty());
  if (!text.isEmpty()) QVERIFY(!ReadJournal(file));
}

void SessionTest::ChangeOnDisk_data() {
  QTest::addColumn<bool>("modified");
  QTest::addColumn<bool>("deleted");
  // An empty string here means that no bar text is expected, as when an unmodified document is
  // simply reloaded.
  QTest::addColumn<QString>("bar");
  QTest::addColumn<QString>("text");
  QTest::newRow("unmodified: reloaded") << false << false << ""
                                        << "first\nSECOND LINE\n";
  QTest::newRow("modified: the bar, the text kept")
      << true << false << "The file has been changed on disk."
      << "Xfirst\nsecond\n";
  QTest::newRow("deleted: the bar, counted as modified")
      << false << true << "The file has been deleted or moved."
      << "first\nsecond\n";
}

void SessionTest::ChangeOnDisk() {
  QFETCH(bool, modified);
  QFETCH(bool, deleted);
  QFETCH(QString, bar);
  QFETCH(QString, text);
  TSessionFixture f(m_recovery.path());
  const QString path = f.window.WriteFile(QStringLiteral("a.txt"), "first\nsecond\n");
  f.form.OpenDocument(path, true);
  TEditorControl& editor = *f.Current().Editor();
  if (modified) f.window.Type(QStringLiteral("X"));
  editor.SetCaretXY({4, 2});
  if (deleted)
    QVERIFY(QFile::remove(path));
  else
    f.window.WriteFile(QStringLiteral("a.txt"), "first\nSECOND LINE\n");
  // Runs the check at once instead of waiting for the watcher, which WatcherReloads covers.
  f.session->CheckAll();
  QCOMPARE(f.Current().Bar()->Text(), bar);
  // The editor may join its lines with CRLF while the rows are written with LF, so the breaks are
  // made alike before comparing.
  QCOMPARE(QString::fromStdString(editor.Text()).replace(QStringLiteral("\r\n"), "\n"), text);
  // Once the file is gone the editor holds text that is no longer on disk, so the document counts
  // as modified although nobody typed.
  QCOMPARE(editor.Modified(), modified || deleted);
  if (!modified && !deleted) {
    // The caret's line and column are kept; undo brings back what the editor held.
    QCOMPARE(editor.CaretXY(), (TBufferCoord{4, 2}));
    // The reload has to be an undoable edit. Line counts from 0 where the caret's coordinates
    // count from 1, so Line(1) is the line the caret stands on.
    editor.Undo();
    QCOMPARE(editor.Line(1), std::string("second"));
  }
  QM_CHECK_SCRIPT(f.window);
}

void SessionTest::WatcherReloads() {
  TSessionFixture f(m_recovery.path());
  const QString path = f.window.WriteFile(QStringLiteral("w.txt"), "old\n");
  f.form.OpenDocument(path, true);
  f.window.WriteFile(QStringLiteral("w.txt"), "new\n");
  // CheckAll is not called here: the macro keeps the event loop running until the change is
  // noticed and the text reloaded, or its time runs out.
  QTRY_COMPARE(f.Current().Editor()->Line(0), std::string("new"));
  // And a save after it keeps the change.
  f.window.Type(QStringLiteral("X"));
  // No answer is scripted for this save, so it has to go through without a question: the reloaded
  // content is what the session now knows as the file's. "Xnew" shows that the typing went on top
  // of the new text.
  f.form.MenuFileSave->trigger();
  QCOMPARE(f.window.ReadFile(path), QByteArray("Xnew\n"));
  QM_CHECK_SCRIPT(f.window);
}

void SessionTest::BarAnswers() {
  TSessionFixture f(m_recovery.path());
  const QString path = f.window.WriteFile(QStringLiteral("b.txt"), "b\n");
  f.form.OpenDocument(path, true);
  f.window.Type(QStringLiteral("X"));
  f.window.WriteFile(QStringLiteral("b.txt"), "other\n");
  f.session->CheckAll();
  // The tab stays current throughout, so one reference serves the whole test. What First does
  // depends on the bar's kind: it reloads under ckChanged and writes the file under ckDeleted.
  TChangeBar& bar = *f.Current().Bar();
  // Keep My Text: the bar goes and stays gone until the next change.
  bar.Second()->click();
  QCOMPARE(bar.Kind(), TChangeBar::TKind::ckNone);
  // The file still holds "other", the content already answered for, so a second check must not
  // raise the bar again. Writing "third" below is a new change and does raise it.
  f.session->CheckAll();
  QCOMPARE(bar.Kind(), TChangeBar::TKind::ckNone);
  QCOMPARE(f.Current().Editor()->Line(0), std::string("Xb"));
  f.window.WriteFile(QStringLiteral("b.txt"), "third\n");
  f.session->CheckAll();
  QCOMPARE(bar.Kind(), TChangeBar::TKind::ckChanged);
  // Reload gives up the typed "Xb" for the disk's text and leaves the document unmodified.
  bar.First()->click();
  QCOMPARE(f.Current().Editor()->Line(0), std::string("third"));
  QVERIFY(!f.Current().Editor()->Modified());
  // A deleted file: Save Again writes it back.
  QVERIFY(QFile::remove(path));
  f.session->CheckAll();
  QCOMPARE(bar.Kind(), TChangeBar::TKind::ckDeleted);
  // The editor still holds "third" from the reload, so that is what comes back to the disk, and
  // the bar has nothing more to report.
  bar.First()->click();
  QCOMPARE(f.window.ReadFile(path), QByteArray("third\n"));
  QCOMPARE(bar.Kind(), TChangeBar::TKind::ckNone);
  QM_CHECK_SCRIPT(f.window);
}

void SessionTest::JournalsFollowTheDocuments() {
  QTemporaryDir recovery;
  TSessionFixture f(recovery.path());
  const QString path = f.window.WriteFile(QStringLiteral("j.txt"), "j\n");
  f.form.OpenDocument(path, true);
  f.window.Type(QStringLiteral("named"));
  f.form.OpenDocument(QString(), true);
  f.window.Type(QStringLiteral("untitled"));
  f.session->FlushJournals();
  QCOMPARE(Journals(recovery.path()).size(), 2);
  const auto named = ReadJournal(recovery.filePath(Journals(recovery.path())[0]));
  QVERIFY(named);
  QCOMPARE(named->header.path, path);
  // The file's closing line break is not part of the journal's text: "j" with "named" typed before
  // it gives "namedj".
  QCOMPARE(named->text, std::string("namedj"));
  // Columns count from 1, so after the five letters of "named" the caret is at 6.
  QCOMPARE(named->header.caretColumn, 6);
  // Closing without saving removes the untitled one's; saving the named one removes its.
  f.window.Ui().AnswerMessage(mbNo);
  // The untitled document was opened last and is current, so Close acts on it and the scripted No
  // throws its text away. The named one has to be activated before it can be saved.
  f.form.MenuFileClose->trigger();
  f.form.ActivateDocument(path);
  f.form.MenuFileSave->trigger();
  f.session->FlushJournals();
  QCOMPARE(Journals(recovery.path()), QStringList());
  // A clean exit leaves nothing.
  f.window.Type(QStringLiteral("again"));
  f.session->FlushJournals();
  QCOMPARE(Journals(recovery.path()).size(), 1);
  f.session->CleanExit();
  // Lists every file, not just the journals, so anything else the session keeps in the folder has
  // to be gone as well.
  QCOMPARE(QDir(recovery.path()).entryList(QDir::Files), QStringList());
  QM_CHECK_SCRIPT(f.window);
}

void SessionTest::Recovery_data() {
  QTest::addColumn<int>("answer");
  // Matters for Discard alone, which asks once more before deleting. The other rows carry false
  // and script no message.
  QTest::addColumn<bool>("confirm");
  QTest::addColumn<int>("tabs");
  QTest::addColumn<int>("left");  // journals left of the old program
  QTest::newRow("Recover") << int(TRecoverAnswer::raRecover) << false << 2 << 0;
  QTest::newRow("Later") << int(TRecoverAnswer::raLater) << false << 1 << 2;
  QTest::newRow("Discard, yes") << int(TRecoverAnswer::raDiscard) << true << 1 << 0;
  // Taking Discard back has to end as Later does: the blank tab of the start, and both journals
  // still there to be offered again.
  QTest::newRow("Discard, no") << int(TRecoverAnswer::raDiscard) << false << 1 << 2;
}

void SessionTest::Recovery() {
  QFETCH(int, answer);
  QFETCH(bool, confirm);
  QFETCH(int, tabs);
  QFETCH(int, left);
  QTemporaryDir recovery;
  QTemporaryDir files;
  const QString path = files.filePath(QStringLiteral("r.txt"));
  {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // An empty last line, which the journal must bring back too.
    file.write("r\n\n");
  }
  {
    // A program that ends without its clean exit leaves its journals.
    TSessionFixture crashed(recovery.path());
    crashed.form.OpenDocument(path, true);
    crashed.window.Type(QStringLiteral("typed "));
    crashed.form.OpenDocument(QString(), true);
    crashed.window.Type(QStringLiteral("new one"));
    crashed.session->FlushJournals();
    // One No for each of the two unsaved documents, should the window ask about them as it goes.
    crashed.window.Ui().AnswerMessage(mbNo);
    crashed.window.Ui().AnswerMessage(mbNo);
  }
  QCOMPARE(Journals(recovery.path()).size(), 2);
  TSessionFixture f(recovery.path());
  f.window.Ui().AnswerRecover(TRecoverAnswer(answer));
  // Answers are queued before OfferRecovery because the questions come up inside that call.
  if (answer == int(TRecoverAnswer::raDiscard)) f.window.Ui().AnswerMessage(confirm ? mbYes : mbNo);
  f.session->OfferRecovery();
  // The recovery question is the first one asked; after Discard the confirmation follows it, so
  // the last entry would be the wrong one.
  const auto& asked = f.window.Ui().Asked().front();
  QCOMPARE(asked.recover.size(), 2);
  QCOMPARE(asked.recover[0].name, QStringLiteral("r.txt"));
  QCOMPARE(asked.recover[1].name, QStringLiteral("Untitled"));
  // "new one" is seven characters of one byte each.
  QCOMPARE(asked.recover[1].size, QStringLiteral("7 bytes"));
  QCOMPARE(f.form.DocumentCount(), tabs);
  if (answer == int(TRecoverAnswer::raRecover)) {
    // The blank tab of the start gives way.
    QCOMPARE(f.window.Captions(), (QStringList{"r.txt", "Untitled"}));
    // Recovered text is not on disk yet, so both documents have to come back as modified;
    // otherwise closing them could lose it without a question.
    for (int i = 0; i < 2; ++i) QVERIFY(f.form.Document(i)->Editor()->Modified());
    QCOMPARE(f.form.Document(1)->Editor()->Line(0), std::string("new one"));
    f.form.ActivateDocument(path);
    f.form.MenuFileSave->trigger();
    // Both line breaks after "r" are there, so the empty last line came through the journal and
    // the save.
    QCOMPARE(f.window.ReadFile(path), QByteArray("typed r\n\n"));
    // The untitled one is journaled again by this program.
    f.session->FlushJournals();
    // r.txt has just been saved and needs no journal, which leaves the untitled document's.
    QCOMPARE(Journals(recovery.path()).size(), 1);
  } else {
    QCOMPARE(Journals(recovery.path()).size(), left);
  }
  // Covers up to two unsaved documents. After Later there is just the blank tab with nothing typed
  // into it, so answers can remain unused, and this test ends without checking the script.
  f.window.Ui().AnswerMessage(mbNo);
  f.window.Ui().AnswerMessage(mbNo);
  f.form.close();
}

void SessionTest::RecoveryKeepsTwoJournalsOfOneFile() {
  QTemporaryDir recovery;
  QTemporaryDir files;
  const QString path = files.filePath(QStringLiteral("twice.txt"));
  {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("disk\n");
  }
  // Two runs that crashed, one after the other, each with its own unsaved text of the file.
  const char* texts[] = {"first run", "second run"};
  for (int run = 0; run < 2; ++run) {
    TTextBuffer buffer;
    buffer.Assign(texts[run]);
    TJournalHeader header;
    header.path = path;
    header.changed = QDateTime::currentDateTime();
    // The files are named 1-0_1.journal and 1-1_1.journal, so each run has its own and their name
    // order is the order of the runs.
    WriteJournal(recovery.filePath(QStringLiteral("1-%1_1.journal").arg(run)), header,
                 buffer.Snapshot());
  }
  TSessionFixture f(recovery.path());
  f.window.Ui().AnswerRecover(TRecoverAnswer::raRecover);
  f.session->OfferRecovery();
  // Just one document can stand for the path. The first journal gets it and the second opens as
  // untitled, so neither text replaces the other.
  QCOMPARE(f.window.Captions(), (QStringList{"twice.txt", "Untitled"}));
  QCOMPARE(f.form.Document(0)->Editor()->Line(0), std::string("first run"));
  QCOMPARE(f.form.Document(1)->Editor()->Line(0), std::string("second run"));
  f.session->FlushJournals();
  // Both recovered texts are still unsaved, so each has to be covered by a journal again.
  QCOMPARE(Journals(recovery.path()).size(), 2);
  f.session->CleanExit();
  QM_CHECK_SCRIPT(f.window);
}

void SessionTest::OneTabPerFile() {
  TSessionFixture f(m_recovery.path());
  const QString path = f.window.WriteFile(QStringLiteral("dir/one.txt"), "1\n");
  QVERIFY(QFile::link(path, f.window.Path(QStringLiteral("link.txt"))));
  f.form.OpenDocuments({path}, true);
  f.form.OpenDocument(QString(), true);
  // A link and a path with detours through ".." and "." are different strings for one file, so
  // comparing the paths as text would open it twice.
  const QString names[] = {f.window.Path(QStringLiteral("link.txt")),
                           f.window.Path(QStringLiteral("dir/../dir/./one.txt"))};
  for (const QString& name : names) {
    f.form.OpenDocument(name, true);
    QCOMPARE(f.form.DocumentCount(), 2);
    QCOMPARE(f.Current().Caption(), QStringLiteral("one.txt"));
    // Steps on to the untitled tab, so the next name has to bring one.txt forward rather than find
    // it already current.
    f.form.MenuViewNext->trigger();
  }
  QM_CHECK_SCRIPT(f.window);
}

void SessionTest::SaveAsOntoAnotherTabsFile_data() {
  QTest::addColumn<bool>("replace");
  QTest::newRow("yes") << true;
  QTest::newRow("no") << false;
}

void SessionTest::SaveAsOntoAnotherTabsFile() {
  QFETCH(bool, replace);
  TSessionFixture f(m_recovery.path());
  const QString held = f.window.WriteFile(QStringLiteral("held.txt"), "held\n");
  const QString mine = f.window.WriteFile(QStringLiteral("mine.txt"), "mine\n");
  f.form.OpenDocuments({held, mine}, true);
  f.form.PageChange();
  f.window.Ui().AnswerSaveFile(held);
  // Queued after the file dialog's answer since the question arises from the path chosen there.
  // Yes writes mine.txt's text into held.txt and leaves one tab under that name; No leaves both
  // files and both tabs as they were.
  f.window.Ui().AnswerMessage(replace ? mbYes : mbNo);
  f.form.MenuFileSaveAs->trigger();
  QCOMPARE(f.window.Ui().MessageTexts(),
           QStringList{QStringLiteral("The file \"held.txt\" is open in another tab.\r\n\r\n"
                                      "Replace it and close that tab?")});
  QCOMPARE(f.window.ReadFile(held), replace ? QByteArray("mine\n") : QByteArray("held\n"));
  QCOMPARE(f.window.Captions(),
           replace ? QStringList{"held.txt"} : (QStringList{"held.txt", "mine.txt"}));
  QM_CHECK_SCRIPT(f.window);
}

void SessionTest::ModifiedMarker() {
  TSessionFixture f(m_recovery.path());
  const QString path = f.window.WriteFile(QStringLiteral("m.txt"), "m\n");
  f.form.OpenDocument(path, true);
  const int index = f.form.Page->currentIndex();
  QVERIFY(f.form.Page->tabIcon(index).isNull());
  f.window.Type(QStringLiteral("X"));
  QVERIFY(!f.form.Page->tabIcon(index).isNull());
  // The mark is an icon beside the caption, and the caption itself stays the bare file name.
  QCOMPARE(f.form.Page->tabText(index), QStringLiteral("m.txt"));
  QVERIFY(!f.form.MenuWindow->actions()[index]->icon().isNull());
  f.form.MenuFileSave->trigger();
  QVERIFY(f.form.Page->tabIcon(index).isNull());
  QVERIFY(f.form.MenuWindow->actions()[index]->icon().isNull());
  QM_CHECK_SCRIPT(f.window);
}

void SessionTest::RecentFiles() {
  TSessionFixture f(m_recovery.path());
  QStringList paths;
  // Two more than the list holds, so that the oldest have to fall out.
  for (int i = 0; i < 12; ++i) paths << f.window.WriteFile(QStringLiteral("f%1.txt").arg(i), "x\n");
  // File > Recent Files stands above Exit, apart from it, with Clear List at its bottom.
  const QList<QAction*> items = f.form.MenuFile->actions();
  const qsizetype exit = items.indexOf(f.form.MenuFileExit);
  QCOMPARE(items[exit - 2], f.session->RecentMenu()->menuAction());
  QVERIFY(items[exit - 1]->isSeparator());
  QCOMPARE(f.session->RecentMenu()->title(), QStringLiteral("Recent &Files"));
  QCOMPARE(f.session->RecentMenu()->actions().back()->text(), QStringLiteral("Clear List"));
  for (const QString& path : paths) f.form.OpenDocument(path, true);
  // After the twelve openings the list runs from f11 down to f2. Opening f3 again moves its entry
  // to the front instead of adding another: f3, f11, f10 and so on, still ten, with f0 and f1
  // gone.
  f.form.OpenDocument(paths[3], true);
  const QStringList recent = f.session->RecentFiles();
  QCOMPARE(recent.size(), 10);
  QCOMPARE(recent.front(), paths[3]);
  QCOMPARE(recent[1], paths[11]);
  QVERIFY(!recent.contains(paths[0]));
  QCOMPARE(recent.count(paths[3]), 1);
  // A path gone from the disk is dropped when chosen, with a message.
  QVERIFY(QFile::remove(paths[11]));
  f.window.Ui().AnswerMessage(mbOK);
  // Entry 1 is f11, whose file has just been removed; the menu lists the files in the order of
  // RecentFiles.
  f.session->RecentMenu()->actions()[1]->trigger();
  QVERIFY(f.window.Ui().MessageTexts().front().contains(QStringLiteral("no longer exists")));
  QVERIFY(!f.session->RecentFiles().contains(paths[11]));
  f.session->RecentMenu()->actions().back()->trigger();
  QCOMPARE(f.session->RecentFiles(), QStringList());
  QM_CHECK_SCRIPT(f.window);
}

void SessionTest::PositionsComeBack() {
  TSessionFixture f(m_recovery.path());
  QByteArray lines;
  for (int i = 0; i < 300; ++i) lines += "line " + QByteArray::number(i) + "\n";
  const QString path = f.window.WriteFile(QStringLiteral("p.txt"), lines);
  f.form.OpenDocuments({path}, true);
  f.form.PageChange();
  TEditorControl* editor = f.form.CurrentEditor();
  editor->SetTopLine(120);
  editor->SetCaretXY({4, 130});
  // Read back rather than assumed to be 120, because placing the caret may scroll the view. The
  // reopened file is compared with what the editor really showed.
  const int top = editor->TopLine();
  QVERIFY(top > 1);
  // Has to come before the close, while the document still has an editor whose position can be
  // written.
  f.session->WriteSettings();
  f.form.MenuFileClose->trigger();
  // The next program's session reads them; the file opens where it was left.
  TSession::TOptions options;
  options.recoveryFolder = m_recovery.path();
  options.primary = false;
  auto next = std::make_unique<TSession>(f.form, options);
  f.form.AttachSession(next.get());
  f.form.OpenDocuments({path}, true);
  f.form.PageChange();
  // The earlier pointer belonged to the tab that was closed, so the editor is fetched anew.
  editor = f.form.CurrentEditor();
  QCOMPARE(editor->CaretXY(), (TBufferCoord{4, 130}));
  QCOMPARE(editor->TopLine(), top);
  // The form gets the fixture's session back before the second one is destroyed; otherwise it
  // would keep a pointer to a deleted object.
  f.form.AttachSession(f.session);
  next.reset();
  QM_CHECK_SCRIPT(f.window);
}

void SessionTest::SettingsWrittenWhileRunning() {
  // Built by hand rather than with TSessionFixture, which sets no settings round and attaches its
  // session before a test could tick the menu option.
  qmtest::TWindowFixture window;
  const QString path = window.WriteFile(QStringLiteral("s.txt"), "s\n");
  TFormMain& form = window.Start();
  form.MenuOptionsLastOpened->setChecked(true);
  TSession::TOptions options;
  options.recoveryFolder = m_recovery.path();
  options.journalRoundMs = 3600000;
  // Short enough for a round to come well within the time QTRY_COMPARE waits.
  options.settingsRoundMs = 50;
  auto session = std::make_unique<TSession>(form, options);
  form.AttachSession(session.get());
  TSettings& store = form.SettingsStore();
  // Opening a document writes the list of open files at once, not only at the close.
  form.OpenDocuments({path}, true);
  form.PageChange();
  QTRY_COMPARE(store.ReadString(QStringLiteral("Open Files"), QStringLiteral("0"), {}), path);
  // An option changed is written by the next settings round.
  const bool indent = form.MenuOptionsAutoIndent->isChecked();
  form.MenuOptionsAutoIndent->trigger();
  // The old value is passed as the default, so a key that has not been written reads as unchanged
  // and the wait goes on. Only a value really stored can satisfy it.
  QTRY_COMPARE(store.ReadBool(QString(), QStringLiteral("Auto Indent"), indent), !indent);
  // The same order as in the fixture's destructor: detach first, then destroy.
  form.AttachSession(nullptr);
  session.reset();
  QM_CHECK_SCRIPT(window);
}

QM_APP_TEST_MAIN(SessionTest)
#include "SessionTest.moc"
