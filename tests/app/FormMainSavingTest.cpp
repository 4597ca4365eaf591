// Saving and closing with scripted answers: line breaks kept, Save As and its dialog,
// read-only files, a write that fails, Save All, Close, Close All and the program close,
// including the documents a close keeps because the user's Yes could not be carried out.
#include <sys/resource.h>

#include <QAction>
#include <QTabWidget>
#include <QToolButton>
#include <csignal>

#include "app/FileAttributes.h"
#include "app/Highlighters.h"
#include "platform/editor/TextFile.h"
#include "tests/app/AppTestSupport.h"

namespace {

// The tests compare the whole message with this text, so a change to its wording or to the two
// bare CRs must be made here as well. Close, Close All and the program close are all held to it.
// The caption is what the tab shows, so a document without a file is asked about as "Untitled".
QString Changed(const QString& caption) {
  return QStringLiteral("The file \"") + caption +
         QStringLiteral("\" has changed.\r\rDo you want to save the changes?");
}

// Takes the bare file name, not the path. Save, Save All and Save As are held to this one wording;
// after Save As the name is that of the chosen file, not of the open document.
QString ReadOnlyQuestion(const QString& name) {
  return QStringLiteral("The file \"") + name +
         QStringLiteral("\" is set to read-only.\r\n\r\nContinue to save?");
}

// Expected when the file under the document's name is no longer the one last read or written. The
// name is given without its folder.
QString ChangedOnDisk(const QString& name) {
  return QStringLiteral("The file \"") + name +
         QStringLiteral("\" has been changed on disk since it was opened. Overwrite it?");
}

// The text with every LF turned into the platform's break, which new documents and files
// without a break of their own get.
QByteArray Platform(QByteArray lf) {
  // The view carries its own length, so the break is copied by size and needs no terminating zero.
  // Where the platform's break is a plain LF the replacement changes nothing; with CR LF "one\n"
  // would become "one\r\n".
  const std::string_view eol = TTextFile::BreakText(kPlatformLineBreak);
  return lf.replace('\n', QByteArray(eol.data(), qsizetype(eol.size())));
}

// setPermissions replaces the whole set, so leaving out the three write bits is what makes the
// file read-only. Call it after the last write the test itself makes to that file.
void MakeReadOnly(const QString& path) {
  QFile::setPermissions(path,
                        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

}  // namespace

// Qt Test calls the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the slot of the same name. The class has no fields: each test builds its
// own fixture, so nothing carries over from one test or row to the next. Scripted answers are
// queued before the action that raises the questions, because the action has run to its end when
// the call returns.
class FormMainSavingTest : public QObject {
  Q_OBJECT

 private slots:
  void SaveKeepsLineBreaks_data();
  void SaveKeepsLineBreaks();
  void SaveUntitledAsksForAName();
  void SaveAs();
  void SaveReadOnly_data();
  void SaveReadOnly();
  void SaveAsOntoReadOnlyFile();
  void SaveAsFromReadOnlyFileAsksNothing();
  void WriteFailure();
  void SaveAsksBeforeWritingOverAChangedFile_data();
  void SaveAsksBeforeWritingOverAChangedFile();
  void ReadOnlyComesBackWhenTheSaveDoesNotGoThrough_data();
  void ReadOnlyComesBackWhenTheSaveDoesNotGoThrough();
  void OpeningOffersBackWhatADeadSaveLeft_data();
  void OpeningOffersBackWhatADeadSaveLeft();
  void SaveAll();
  void SaveAllStopsAtFailure();
  void Close_data();
  void Close();
  void CloseKeepsWhatCouldNotBeSaved_data();
  void CloseKeepsWhatCouldNotBeSaved();
  void CloseAll();
  void CloseAllStopsWhereSaveFailed();
  void CloseAllStopsAtCancel();
  void ProgramClose();
  void ProgramCloseRefused_data();
  void ProgramCloseRefused();
};

// Each row gives the bytes on disk and the bytes expected after an X is typed at the very start
// and the file is saved.
void FormMainSavingTest::SaveKeepsLineBreaks_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QByteArray>("saved");
  QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArray("Xa\nb\n");
  QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QByteArray("Xa\r\nb\r\n");
  QTest::newRow("CR") << QByteArray("a\rb\r") << QByteArray("Xa\rb\r");
  // Saving ends the last line with a break even if the file had none, and takes the kind already
  // in use: "a\nb" becomes "Xa\nb\n".
  QTest::newRow("LF, none after the last line") << QByteArray("a\nb") << QByteArray("Xa\nb\n");
  // With no break to copy, the one added at the end is the platform's.
  QTest::newRow("no break at all") << QByteArray("ab") << Platform("Xab\n");
  // 0xE9 followed by "t" and a lone 0x80 are not valid UTF-8. They must come back byte for byte;
  // decoding them to replacement characters on loading would lose them at the first save.
  QTest::newRow("bytes that are not UTF-8")
      << QByteArray("\xe9t\xe9\n\x80\n") << QByteArray("X\xe9t\xe9\n\x80\n");
}

void FormMainSavingTest::SaveKeepsLineBreaks() {
  QFETCH(QByteArray, bytes);
  QFETCH(QByteArray, saved);
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(QStringLiteral("f.txt"), bytes);
  TFormMain& form = fixture.Start({path});
  // The letter makes the document modified, which the enabled Save button confirms. It lands
  // before the first character, as a freshly opened document has its caret there, hence the X that
  // leads each expected result.
  fixture.Type(QStringLiteral("X"));
  QVERIFY(form.BtnSave->isEnabled());
  form.MenuFileSave->trigger();
  QCOMPARE(fixture.ReadFile(path), saved);
  QVERIFY(!form.CurrentEditor()->Modified());
  QVERIFY(!form.BtnSave->isEnabled());
  QVERIFY(fixture.Settled());
  QM_CHECK_SCRIPT(fixture);
}

// Starting without paths gives one untitled document. Save on it has to go through the file
// dialog, so this checks both what the dialog is given and that cancelling it leaves no trace.
void FormMainSavingTest::SaveUntitledAsksForAName() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  fixture.Type(QStringLiteral("new"));
  // An empty name is the scripted form of cancelling the dialog.
  fixture.Ui().AnswerSaveFile(QString());
  form.MenuFileSave->trigger();
  const TFileDialogOptions& dialog = fixture.Ui().Asked().back().dialog;
  QCOMPARE(dialog.title, QStringLiteral("Save file to disk"));
  QCOMPARE(dialog.fileName, QString());
  QCOMPARE(dialog.filterIndex, 0);
  QVERIFY(dialog.filters.first().startsWith(QStringLiteral("All Files (*.*)")));
  QVERIFY(dialog.overwritePrompt);
  QVERIFY(!dialog.multiSelect);
  // Cancelled: nothing changed.
  QVERIFY(form.CurrentEditor()->Modified());
  // The hint holds the document's full path; empty means it still has no file.
  QCOMPARE(form.CurrentDocument()->Hint(), QString());
  QVERIFY(!form.Settings().contains(QStringLiteral("Save Dir")));
  QM_CHECK_SCRIPT(fixture);
}

// Runs the dialog twice: first with no folder stored, where the suggestion comes from the
// document, then with the folder that the first, successful save stored.
void FormMainSavingTest::SaveAs() {
  qmtest::TWindowFixture fixture;
  const QString old = fixture.WriteFile(QStringLiteral("old.txt"), "text\n");
  TFormMain& form = fixture.Start({old});
  // The target folder must exist beforehand, since Save As into a missing one is refused.
  QDir().mkpath(fixture.Path(QStringLiteral("out")));
  const QString chosen = fixture.Path(QStringLiteral("out/new.php"));
  fixture.Ui().AnswerSaveFile(chosen);
  form.MenuFileSaveAs->trigger();
  QCOMPARE(fixture.Ui().Asked().back().dialog.fileName, QStringLiteral("old.txt"));
  // No folder stored yet: the document's own, not the one the program started in.
  QCOMPARE(fixture.Ui().Asked().back().dialog.folder,
           QDir::toNativeSeparators(fixture.Folder() + QStringLiteral("/")));
  // The document was never modified, yet its text is written: Save As does not depend on there
  // being changes.
  QCOMPARE(fixture.ReadFile(chosen), QByteArray("text\n"));
  QCOMPARE(form.CurrentDocument()->Caption(), QStringLiteral("new.php"));
  QCOMPARE(form.CurrentDocument()->Hint(), QDir::toNativeSeparators(chosen));
  QCOMPARE(form.Page->tabText(0), QStringLiteral("new.php"));
  QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere - ") + QDir::toNativeSeparators(chosen));
  // The refresh picks the highlighter of the new extension.
  QCOMPARE(form.CurrentEditor()->Highlighter(), form.Highlighters().Find("MultiPHP"));
  // The stored folder is that of the chosen file, in native form and with its trailing separator,
  // so the comparison needs the final slash.
  const QString folder = QDir::toNativeSeparators(fixture.Path(QStringLiteral("out/")));
  QCOMPARE(form.Settings().value(QStringLiteral("Save Dir")).toString(), folder);
  // Only what the second dialog suggests matters here, so it is cancelled and nothing more is
  // written.
  fixture.Ui().AnswerSaveFile(QString());
  form.MenuFileSaveAs->trigger();
  QCOMPARE(fixture.Ui().Asked().back().dialog.folder, folder);
  QCOMPARE(fixture.Ui().Asked().back().dialog.fileName, QStringLiteral("new.php"));
  QM_CHECK_SCRIPT(fixture);
}

// The "all" column picks the menu command and "yes" the answer; the expected results depend on the
// answer alone.
void FormMainSavingTest::SaveReadOnly_data() {
  QTest::addColumn<bool>("yes");
  QTest::addColumn<bool>("all");
  QTest::newRow("yes") << true << false;
  QTest::newRow("no") << false << false;
  // Save All asks as Save does.
  QTest::newRow("save all, yes") << true << true;
  QTest::newRow("save all, no") << false << true;
}

// Yes writes the file and leaves it writable afterwards. No leaves bytes, permissions and the
// modified state as they were, so the user can still save elsewhere.
void FormMainSavingTest::SaveReadOnly() {
  QFETCH(bool, yes);
  QFETCH(bool, all);
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(QStringLiteral("ro.txt"), "a\n");
  // Done before the start, so the document is opened from a file that is already read-only.
  MakeReadOnly(path);
  TFormMain& form = fixture.Start({path});
  fixture.Type(QStringLiteral("X"));
  fixture.Ui().AnswerMessage(yes ? mbYes : mbNo);
  (all ? form.MenuFileSaveAll : form.MenuFileSave)->trigger();
  const auto& q = fixture.Ui().Asked().back();
  QCOMPARE(q.kind, TMsgKind::mtConfirmation);
  QCOMPARE(q.buttons, TMsgButtons(mbYes | mbNo));
  QCOMPARE(q.text, ReadOnlyQuestion(QStringLiteral("ro.txt")));
  QCOMPARE(fixture.ReadFile(path), yes ? QByteArray("Xa\n") : QByteArray("a\n"));
  QCOMPARE(form.CurrentEditor()->Modified(), !yes);
  QCOMPARE(IsReadOnlyFile(path), !yes);
  QVERIFY(fixture.Settled());
  QM_CHECK_SCRIPT(fixture);
}

// Goes through Save As twice in one window: No for a foreign read-only file, then Yes for the
// document's own. The second round relies on the first having left name and text untouched.
void FormMainSavingTest::SaveAsOntoReadOnlyFile() {
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(QStringLiteral("ro.txt"), "a\n");
  const QString other = fixture.WriteFile(QStringLiteral("other.txt"), "other\n");
  MakeReadOnly(path);
  MakeReadOnly(other);
  TFormMain& form = fixture.Start({path});
  fixture.Type(QStringLiteral("X"));
  // Onto another read-only file, refused: nothing written, the document as it was.
  fixture.Ui().AnswerSaveFile(other);
  // Answers are queued in the order the questions come up: the dialog first, then the question
  // about the file it returned.
  fixture.Ui().AnswerMessage(mbNo);
  form.MenuFileSaveAs->trigger();
  QCOMPARE(fixture.Ui().MessageTexts(), QStringList{ReadOnlyQuestion(QStringLiteral("other.txt"))});
  // The dialog leaves a read-only file to that question, and asks about a writable one.
  const TFileDialogOptions& dialog = fixture.Ui().Asked().front().dialog;
  // callerAsksAbout is checked for being set before the next lines call it.
  QVERIFY(dialog.overwritePrompt && dialog.pathMustExist && dialog.callerAsksAbout);
  // True means the dialog leaves this file to the caller, which spares the user two questions
  // about one file. For the writable rw.txt, created on the spot, it is false, so the dialog's own
  // overwrite prompt applies.
  QVERIFY(dialog.callerAsksAbout(other));
  QVERIFY(!dialog.callerAsksAbout(fixture.WriteFile(QStringLiteral("rw.txt"), "rw\n")));
  QCOMPARE(fixture.ReadFile(other), QByteArray("other\n"));
  QCOMPARE(form.CurrentDocument()->Hint(), path);
  QVERIFY(form.CurrentEditor()->Modified());
  // A refused Save As must not store its folder as the one to offer next time.
  QVERIFY(!form.Settings().contains(QStringLiteral("Save Dir")));
  // Onto its own file, accepted: saved and left writable.
  fixture.Ui().AnswerSaveFile(path);
  fixture.Ui().AnswerMessage(mbYes);
  form.MenuFileSaveAs->trigger();
  // The list still holds the question from the first round, so the new one is the last entry.
  QCOMPARE(fixture.Ui().MessageTexts().last(), ReadOnlyQuestion(QStringLiteral("ro.txt")));
  QCOMPARE(fixture.ReadFile(path), QByteArray("Xa\n"));
  QVERIFY(!IsReadOnlyFile(path));
  QVERIFY(!form.CurrentEditor()->Modified());
  QM_CHECK_SCRIPT(fixture);
}

// What counts is the file being written, not the one the text came from. The copy does not exist
// yet, so there is nothing to ask, and the source keeps its read-only state.
void FormMainSavingTest::SaveAsFromReadOnlyFileAsksNothing() {
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(QStringLiteral("ro.txt"), "a\n");
  MakeReadOnly(path);
  TFormMain& form = fixture.Start({path});
  const QString copy = fixture.Path(QStringLiteral("copy.txt"));
  fixture.Ui().AnswerSaveFile(copy);
  form.MenuFileSaveAs->trigger();
  QCOMPARE(fixture.Ui().MessageTexts(), QStringList());
  QCOMPARE(fixture.ReadFile(copy), QByteArray("a\n"));
  QVERIFY(IsReadOnlyFile(path));
  QM_CHECK_SCRIPT(fixture);
}

// Errors are collected by the fixture and add up over the test: one after the failed Save, two
// after the failed Save As. Both times the document has to stay modified and keep its name, or the
// user's text would pass for saved.
void FormMainSavingTest::WriteFailure() {
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(QStringLiteral("gone/a.txt"), "a\n");
  TFormMain& form = fixture.Start({path});
  fixture.Type(QStringLiteral("X"));
  // The folder goes only after the file was opened and edited, so loading succeeds and the save
  // has nowhere to write.
  QVERIFY(QDir(fixture.Path(QStringLiteral("gone"))).removeRecursively());
  form.MenuFileSave->trigger();
  QCOMPARE(fixture.Ui().Exceptions().size(), 1);
  QVERIFY(form.CurrentEditor()->Modified());
  QCOMPARE(form.CurrentDocument()->Hint(), path);
  QVERIFY(fixture.Settled());
  // Save As into a folder that is not there: the document keeps its old name too.
  fixture.Ui().AnswerSaveFile(fixture.Path(QStringLiteral("missing/b.txt")));
  form.MenuFileSaveAs->trigger();
  QCOMPARE(fixture.Ui().Exceptions().size(), 2);
  // Refused before anything is stored.
  QVERIFY2(fixture.Ui().Exceptions()[1].contains(QStringLiteral("does not exist")),
           qPrintable(fixture.Ui().Exceptions()[1]));
  QVERIFY(!form.Settings().contains(QStringLiteral("Save Dir")));
  QCOMPARE(form.CurrentDocument()->Hint(), path);
  QCOMPARE(form.CurrentDocument()->Caption(), QStringLiteral("a.txt"));
  // Nor is the folder offered next time: it is only taken from a Save As that wrote.
  QVERIFY(!form.Settings().contains(QStringLiteral("Save Dir")));
  QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere - ") + path);
  QVERIFY(form.CurrentEditor()->Modified());
  QVERIFY(fixture.Settled());
  QM_CHECK_SCRIPT(fixture);
}

// "change" says how the file on disk comes to differ: written over in place, swapped for another
// file of the same name, or removed and created anew after the program itself had saved it.
void FormMainSavingTest::SaveAsksBeforeWritingOverAChangedFile_data() {
  QTest::addColumn<QString>("change");
  QTest::addColumn<bool>("yes");
  QTest::newRow("rewritten, yes") << "rewritten" << true;
  QTest::newRow("rewritten, no") << "rewritten" << false;
  QTest::newRow("replaced, no") << "replaced" << false;
  QTest::newRow("appeared after Save As chose the name, no") << "appeared" << false;
}

void FormMainSavingTest::SaveAsksBeforeWritingOverAChangedFile() {
  QFETCH(QString, change);
  QFETCH(bool, yes);
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(QStringLiteral("f.txt"), "a\n");
  TFormMain& form = fixture.Start({path});
  fixture.Type(QStringLiteral("X"));
  if (change == QLatin1String("rewritten")) {
    fixture.WriteFile(QStringLiteral("f.txt"), "outside\n");
  } else if (change == QLatin1String("replaced")) {
    // The other file is prepared under its own name and then moved into place. QFile::rename does
    // not overwrite an existing file, so the old one must be removed first.
    fixture.WriteFile(QStringLiteral("g.txt"), "outside\n");
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(fixture.Path(QStringLiteral("g.txt")), path));
  } else {
    // Saved under a new name, which someone else then takes.
    fixture.Ui().AnswerSaveFile(fixture.Path(QStringLiteral("new.txt")));
    // This save succeeds and makes new.txt the document's file. Typing Y then makes the document
    // modified again, so the later Save has something to write.
    form.MenuFileSaveAs->trigger();
    fixture.Type(QStringLiteral("Y"));
    QVERIFY(QFile::remove(fixture.Path(QStringLiteral("new.txt"))));
    fixture.WriteFile(QStringLiteral("new.txt"), "outside\n");
  }
  // Taken from the document because the third way of changing moved it to new.txt; in the other
  // two this is still f.txt.
  const QString saved = form.CurrentDocument()->Hint();
  fixture.Ui().AnswerMessage(yes ? mbYes : mbNo);
  form.MenuFileSave->trigger();
  const auto& q = fixture.Ui().Asked().back();
  QCOMPARE(q.text, ChangedOnDisk(QFileInfo(saved).fileName()));
  QCOMPARE(q.kind, TMsgKind::mtWarning);
  QCOMPARE(q.buttons, TMsgButtons(mbYes | mbNo));
  // "Xa\n" is enough for Yes because only the "rewritten" row answers so. After No the foreign
  // text must still be there, also where the document by then holds both X and Y.
  QCOMPARE(fixture.ReadFile(saved), yes ? QByteArray("Xa\n") : QByteArray("outside\n"));
  QCOMPARE(form.CurrentEditor()->Modified(), !yes);
  QCOMPARE(form.BtnSave->isEnabled(), !yes);
  // Answering No is a choice, not an error, so nothing may be reported.
  QVERIFY(fixture.Ui().Exceptions().isEmpty());
  QVERIFY(fixture.Settled());
  QM_CHECK_SCRIPT(fixture);
}

// Two ways for a save to end after the user agreed to write the read-only file: a second question
// answered No, or an error in the middle of writing.
void FormMainSavingTest::ReadOnlyComesBackWhenTheSaveDoesNotGoThrough_data() {
  QTest::addColumn<bool>("writeFails");
  QTest::newRow("no to writing over a change") << false;
  QTest::newRow("the write fails") << true;
}

// Saving a read-only file needs its write permission for a while. If the save then ends without
// success, the file must have its old bytes and its exact old permissions again, and the document
// must stay modified.
void FormMainSavingTest::ReadOnlyComesBackWhenTheSaveDoesNotGoThrough() {
  QFETCH(bool, writeFails);
  qmtest::TWindowFixture fixture;
  // For the failing write the text is made 70000 characters long, which is more than the 65536
  // bytes allowed further down. One typed letter would fit under that limit and the save would
  // succeed.
  const QString path = fixture.WriteFile(QStringLiteral("ro.txt"), "a\n");
  TFormMain& form = fixture.Start({path});
  if (writeFails)
    form.CurrentEditor()->SetText(std::string(70000, 'x'));
  else
    fixture.Type(QStringLiteral("X"));
  // Must come before the file is made read-only, or the test could not write the foreign text
  // itself.
  if (!writeFails) fixture.WriteFile(QStringLiteral("ro.txt"), "outside\n");
  MakeReadOnly(path);
  // The full set of permissions is kept, not just the read-only state, so a save that restored
  // other bits than before would be noticed.
  const QFileDevice::Permissions before = QFile::permissions(path);
  const QByteArray onDisk = fixture.ReadFile(path);
  // Yes to saving the read-only file; then No to writing over the change, or a write that
  // the system stops at 64 KB, as on a full disk.
  fixture.Ui().AnswerMessage(mbYes);
  if (!writeFails) fixture.Ui().AnswerMessage(mbNo);
  struct rlimit old;
  QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default a write past the file size limit ends the process through SIGXFSZ. With the signal
  // ignored the write call fails with an error instead, which the program can then report.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  if (writeFails) {
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the limit again
    // without special rights.
    small.rlim_cur = 64 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
  }
  form.MenuFileSave->trigger();
  // Limit and handler belong to the whole process. They are put back before the checks, because a
  // failing QCOMPARE returns at once and would leave later tests with the small limit.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  QStringList asked{ReadOnlyQuestion(QStringLiteral("ro.txt"))};
  if (!writeFails) asked << ChangedOnDisk("ro.txt");
  // With a failing write only the read-only question appears, as nobody changed the file. In the
  // other row the read-only question comes first and the one about the change second.
  QCOMPARE(fixture.Ui().MessageTexts(), asked);
  QCOMPARE(fixture.Ui().Exceptions().size(), writeFails ? 1 : 0);
  // Compared with what was there just before the save: "outside\n" in the first row, "a\n" in the
  // second. A half-written file would show up here.
  QCOMPARE(fixture.ReadFile(path), onDisk);
  QVERIFY(IsReadOnlyFile(path));
  QCOMPARE(QFile::permissions(path), before);
  QVERIFY(form.CurrentEditor()->Modified());
  QM_CHECK_SCRIPT(fixture);
}

void FormMainSavingTest::OpeningOffersBackWhatADeadSaveLeft_data() {
  QTest::addColumn<bool>("yes");
  QTest::newRow("put back") << true;
  QTest::newRow("left alone") << false;
}

// The remains of an interrupted save are laid out by hand, then the file is opened as usual. Yes
// must restore both the editor's text and the file; No must open the short file as it is.
void FormMainSavingTest::OpeningOffersBackWhatADeadSaveLeft() {
  QFETCH(bool, yes);
  qmtest::TWindowFixture fixture;
  // A save in place died after the backup was made and half the file was written.
  const QString path = fixture.WriteFile(QStringLiteral("f.txt"), "new te");
  // The backup lies beside the file and carries the file's name after its prefix, and that is
  // enough for opening f.txt to offer it.
  const QString backup =
      fixture.WriteFile(QStringLiteral(".qmbackup-AbC123-f.txt"), "the old text\n");
  // Queued before the start, because the question comes up while the file given there is being
  // opened.
  fixture.Ui().AnswerMessage(yes ? mbYes : mbNo);
  TFormMain& form = fixture.Start({path});
  const auto& q = fixture.Ui().Asked().front();
  QCOMPARE(q.kind, TMsgKind::mtWarning);
  QCOMPARE(q.buttons, TMsgButtons(mbYes | mbNo));
  QCOMPARE(q.text, QStringLiteral("A save of the file \"f.txt\" did not finish, so the file may "
                                  "be cut short. Its text from before that save is kept in \"") +
                       backup + QStringLiteral("\".\r\n\r\nPut that text back into the file?"));
  QCOMPARE(form.CurrentEditor()->Line(0), std::string(yes ? "the old text" : "new te"));
  QCOMPARE(fixture.ReadFile(path), yes ? QByteArray("the old text\n") : QByteArray("new te"));
  // Once its text is back in the file the backup is removed. After No it stays, as it may be the
  // only whole copy.
  QCOMPARE(QFileInfo::exists(backup), !yes);
  // After Yes the editor and the file hold the same text, so there is nothing left to save.
  QVERIFY(!form.CurrentEditor()->Modified());
  QM_CHECK_SCRIPT(fixture);
}

// The tabs are a.txt, an untitled one with "one", b.txt and an untitled one with "two". Only the
// two untitled documents are modified, so just two dialogs are expected.
void FormMainSavingTest::SaveAll() {
  qmtest::TWindowFixture fixture;
  const QString a = fixture.WriteFile(QStringLiteral("a.txt"), "a\n");
  const QString b = fixture.WriteFile(QStringLiteral("b.txt"), "b\n");
  TFormMain& form = fixture.Start({a});
  form.OpenDocument(QString(), false);
  fixture.Type(QStringLiteral("one"));
  form.OpenDocument(b, false);
  form.OpenDocument(QString(), true);
  fixture.Type(QStringLiteral("two"));
  // An unmodified named document is left alone: another program's change to it stays.
  fixture.WriteFile(QStringLiteral("a.txt"), "changed outside\n");
  const QString first = fixture.Path(QStringLiteral("first.txt"));
  const QString second = fixture.Path(QStringLiteral("second.txt"));
  // The names are handed out in tab order, so first.txt must receive "one" and second.txt "two".
  // The file contents checked below would show a swap.
  fixture.Ui().AnswerSaveFile(first);
  fixture.Ui().AnswerSaveFile(second);
  form.BtnSaveAll->click();
  QCOMPARE(fixture.ReadFile(a), QByteArray("changed outside\n"));
  QCOMPARE(fixture.ReadFile(first), Platform("one\n"));
  QCOMPARE(fixture.ReadFile(second), Platform("two\n"));
  QCOMPARE(fixture.Captions(), (QStringList{"a.txt", "first.txt", "b.txt", "second.txt"}));
  for (int i = 0; i < form.DocumentCount(); ++i) QVERIFY(!form.Document(i)->Editor()->Modified());
  QVERIFY(fixture.Settled());
  QM_CHECK_SCRIPT(fixture);
}

void FormMainSavingTest::SaveAllStopsAtFailure() {
  qmtest::TWindowFixture fixture;
  const QString a = fixture.WriteFile(QStringLiteral("gone/a.txt"), "a\n");
  const QString b = fixture.WriteFile(QStringLiteral("b.txt"), "b\n");
  TFormMain& form = fixture.Start({a, b});
  fixture.Type(QStringLiteral("X"));
  // The first X went to b.txt, which is current after the start. The Window menu has an entry per
  // document in tab order, so entry 0 switches to a.txt for the second X.
  form.MenuWindow->actions()[0]->trigger();
  fixture.Type(QStringLiteral("X"));
  QVERIFY(QDir(fixture.Path(QStringLiteral("gone"))).removeRecursively());
  form.MenuFileSaveAll->trigger();
  QCOMPARE(fixture.Ui().Exceptions().size(), 1);
  QCOMPARE(fixture.ReadFile(b), QByteArray("b\n"));
  QVERIFY(form.Document(1)->Editor()->Modified());
  QVERIFY(fixture.Settled());
  QM_CHECK_SCRIPT(fixture);
}

// The tab that follows the closed one becomes current: closing 1 of 0, 1, 2 leads to 2.txt.
// Closing the last falls back to the one before it, and closing the only tab leaves a fresh
// untitled document, so the window is never without one.
void FormMainSavingTest::Close_data() {
  QTest::addColumn<int>("tabs");
  QTest::addColumn<int>("current");
  QTest::addColumn<QStringList>("captions");
  QTest::addColumn<QString>("active");
  QTest::newRow("only tab") << 1 << 0 << QStringList{"Untitled"} << "Untitled";
  QTest::newRow("last of three") << 3 << 2 << QStringList{"0.txt", "1.txt"} << "1.txt";
  QTest::newRow("middle") << 3 << 1 << QStringList{"0.txt", "2.txt"} << "2.txt";
  QTest::newRow("first") << 3 << 0 << QStringList{"1.txt", "2.txt"} << "1.txt";
}

// The documents are unmodified, so Close has no question to ask and no answer is queued.
void FormMainSavingTest::Close() {
  QFETCH(int, tabs);
  QFETCH(int, current);
  QFETCH(QStringList, captions);
  QFETCH(QString, active);
  qmtest::TWindowFixture fixture;
  QStringList files;
  for (int i = 0; i < tabs; ++i)
    files << fixture.WriteFile(QString::number(i) + QStringLiteral(".txt"), "x\n");
  TFormMain& form = fixture.Start(files);
  form.MenuWindow->actions()[current]->trigger();
  form.MenuFileClose->trigger();
  QCOMPARE(fixture.Captions(), captions);
  QCOMPARE(form.CurrentDocument()->Caption(), active);
  // The Window menu has to shrink along with the tabs; a stale entry would point to a closed
  // document.
  QCOMPARE(form.MenuWindow->actions().size(), captions.size());
  QVERIFY(fixture.Settled());
  QM_CHECK_SCRIPT(fixture);
}

void FormMainSavingTest::CloseKeepsWhatCouldNotBeSaved_data() {
  // What happens to a modified document on Close, by the answers given.
  QTest::addColumn<QString>("document");    // "named", "untitled", "read-only", "gone"
  QTest::addColumn<QList<int>>("answers");  // message answers
  QTest::addColumn<QString>("saveAs");      // the Save As answer; "-" when not asked
  QTest::addColumn<bool>("closed");
  QTest::addColumn<QByteArray>("onDisk");
  QTest::addColumn<int>("errors");
  QTest::newRow("named, yes") << "named" << QList<int>{mbYes} << "-" << true << QByteArray("Xa\n")
                              << 0;
  QTest::newRow("named, no") << "named" << QList<int>{mbNo} << "-" << true << QByteArray("a\n")
                             << 0;
  // The X is the whole text of the new document; saving adds the platform's break.
  QTest::newRow("untitled, yes, saved")
      << "untitled" << QList<int>{mbYes} << "new.txt" << true << Platform("X\n") << 0;
  QTest::newRow("untitled, yes, dialog cancelled")
      << "untitled" << QList<int>{mbYes} << "" << false << QByteArray() << 0;
  QTest::newRow("read-only, yes, yes")
      << "read-only" << QList<int>{mbYes, mbYes} << "-" << true << QByteArray("Xa\n") << 0;
  // Yes to saving followed by No to the read-only file means the text was not saved, so the
  // document may not be closed, unlike with a plain No to the first question.
  QTest::newRow("read-only, yes, no")
      << "read-only" << QList<int>{mbYes, mbNo} << "-" << false << QByteArray("a\n") << 0;
  // The single error is the failed write. The file's folder no longer exists, so the empty onDisk
  // value is not compared.
  QTest::newRow("write fails") << "gone" << QList<int>{mbYes} << "-" << false << QByteArray() << 1;
  // Cancel stands for Esc and the box's close button too: the document stays as it is.
  QTest::newRow("named, cancel") << "named" << QList<int>{mbCancel} << "-" << false
                                 << QByteArray("a\n") << 0;
  QTest::newRow("untitled, cancel")
      << "untitled" << QList<int>{mbCancel} << "-" << false << QByteArray() << 0;
}

// One body serves all rows: it sets up the kind of document named in the row, queues the answers,
// closes it and checks what is left. The rule throughout is that a document closes only after No,
// or after a Yes whose save went through.
void FormMainSavingTest::CloseKeepsWhatCouldNotBeSaved() {
  QFETCH(QString, document);
  QFETCH(QList<int>, answers);
  QFETCH(QString, saveAs);
  QFETCH(bool, closed);
  QFETCH(QByteArray, onDisk);
  QFETCH(int, errors);
  qmtest::TWindowFixture fixture;
  // A second document is needed to tell the outcomes apart. Closing the only tab would bring up a
  // new untitled one, and the count would be 1 either way.
  const QString other = fixture.WriteFile(QStringLiteral("other.txt"), "o\n");
  QString path;
  if (document != QLatin1String("untitled"))
    path = fixture.WriteFile(QStringLiteral("dir/a.txt"), "a\n");
  if (document == QLatin1String("read-only")) MakeReadOnly(path);
  TFormMain& form = fixture.Start(path.isEmpty() ? QStringList{other} : QStringList{other, path});
  if (path.isEmpty()) form.OpenDocument(QString(), true);
  fixture.Type(QStringLiteral("X"));
  if (document == QLatin1String("gone"))
    QVERIFY(QDir(fixture.Path(QStringLiteral("dir"))).removeRecursively());
  // Read before closing, as the document may be gone afterwards.
  const QString caption = form.CurrentDocument()->Caption();
  // The first answer goes to the question whether to save. A file dialog can only follow that one,
  // so its answer is queued next, and any further message answers, such as the one for a read-only
  // file, come last.
  fixture.Ui().AnswerMessage(TMsgButton(answers[0]));
  if (saveAs != QLatin1String("-"))
    fixture.Ui().AnswerSaveFile(saveAs.isEmpty() ? QString() : fixture.Path(saveAs));
  for (qsizetype i = 1; i < answers.size(); ++i) fixture.Ui().AnswerMessage(TMsgButton(answers[i]));
  form.MenuFileClose->trigger();
  // The close question is the first one raised; others may follow it, so the last entry would be
  // the wrong one in some rows.
  const auto& question = fixture.Ui().Asked().front();
  QCOMPARE(question.text, Changed(caption));
  QCOMPARE(question.kind, TMsgKind::mtInformation);
  QCOMPARE(question.buttons, TMsgButtons(mbYes | mbNo | mbCancel));
  QCOMPARE(form.DocumentCount(), closed ? 1 : 2);
  QCOMPARE(form.CurrentDocument()->Caption(), closed ? QStringLiteral("other.txt") : caption);
  if (!closed) QVERIFY(form.CurrentEditor()->Modified());
  // The file to look at is the one named in the dialog if there was a name, otherwise the
  // document's own. For an untitled document that was never saved this is empty and there is
  // nothing to read.
  const QString written =
      saveAs.isEmpty() || saveAs == QLatin1String("-") ? path : fixture.Path(saveAs);
  if (!written.isEmpty() && document != QLatin1String("gone"))
    QCOMPARE(fixture.ReadFile(written), onDisk);
  QCOMPARE(fixture.Ui().Exceptions().size(), errors);
  QVERIFY(fixture.Settled());
  QM_CHECK_SCRIPT(fixture);
}

void FormMainSavingTest::CloseAll() {
  qmtest::TWindowFixture fixture;
  const QString a = fixture.WriteFile(QStringLiteral("a.txt"), "a\n");
  const QString b = fixture.WriteFile(QStringLiteral("b.txt"), "b\n");
  const QString c = fixture.WriteFile(QStringLiteral("c.txt"), "c\n");
  TFormMain& form = fixture.Start({a, b, c});
  // Modifies all three documents, so each one has to be asked about.
  for (int i = 0; i < 3; ++i) {
    form.MenuWindow->actions()[i]->trigger();
    fixture.Type(QStringLiteral("X"));
  }
  // From the current tab on, wrapping round to the first.
  form.MenuWindow->actions()[1]->trigger();
  // The answers go to b.txt, c.txt and a.txt in this order, so b.txt and a.txt are written with
  // their X while c.txt loses its change and keeps "c\n" on disk.
  fixture.Ui().AnswerMessage(mbYes);
  fixture.Ui().AnswerMessage(mbNo);
  fixture.Ui().AnswerMessage(mbYes);
  form.MenuFileCloseAll->trigger();
  QCOMPARE(fixture.Ui().MessageTexts(),
           (QStringList{Changed("b.txt"), Changed("c.txt"), Changed("a.txt")}));
  QCOMPARE(fixture.ReadFile(a), QByteArray("Xa\n"));
  QCOMPARE(fixture.ReadFile(b), QByteArray("Xb\n"));
  QCOMPARE(fixture.ReadFile(c), QByteArray("c\n"));
  // Like closing the only tab, closing all of them leaves one untitled document.
  QCOMPARE(fixture.Captions(), QStringList{"Untitled"});
  QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere - Untitled"));
  QVERIFY(fixture.Settled());
  QM_CHECK_SCRIPT(fixture);
}

// The tabs are a.txt, an untitled document and c.txt, and only the untitled one is modified.
// Starting from a.txt, the run closes one tab and must halt at the next.
void FormMainSavingTest::CloseAllStopsWhereSaveFailed() {
  qmtest::TWindowFixture fixture;
  const QString a = fixture.WriteFile(QStringLiteral("a.txt"), "a\n");
  const QString c = fixture.WriteFile(QStringLiteral("c.txt"), "c\n");
  TFormMain& form = fixture.Start({a});
  form.OpenDocument(QString(), true);
  fixture.Type(QStringLiteral("unsaved"));
  form.OpenDocument(c, true);
  form.MenuWindow->actions()[0]->trigger();
  // a.txt closes; the untitled one is to be saved but its dialog is cancelled: it stays,
  // and so does every tab after it.
  fixture.Ui().AnswerMessage(mbYes);
  fixture.Ui().AnswerSaveFile(QString());
  form.MenuFileCloseAll->trigger();
  // A single question is expected: a.txt had no changes, and c.txt was never reached.
  QCOMPARE(fixture.Ui().MessageTexts(), QStringList{Changed("Untitled")});
  QCOMPARE(fixture.Captions(), (QStringList{"Untitled", "c.txt"}));
  QCOMPARE(form.CurrentDocument()->Caption(), QStringLiteral("Untitled"));
  QVERIFY(form.CurrentEditor()->Modified());
  QVERIFY(fixture.Settled());
  QM_CHECK_SCRIPT(fixture);
}

// Only b.txt is modified. The round starts at a.txt, so one tab is already closed when Cancel
// stops it, and that tab is not brought back.
void FormMainSavingTest::CloseAllStopsAtCancel() {
  qmtest::TWindowFixture fixture;
  const QString a = fixture.WriteFile(QStringLiteral("a.txt"), "a\n");
  const QString b = fixture.WriteFile(QStringLiteral("b.txt"), "b\n");
  const QString c = fixture.WriteFile(QStringLiteral("c.txt"), "c\n");
  TFormMain& form = fixture.Start({a, b, c});
  form.MenuWindow->actions()[1]->trigger();
  fixture.Type(QStringLiteral("X"));
  form.MenuWindow->actions()[0]->trigger();
  // a.txt closes unasked; Cancel on b.txt keeps it and c.txt, nothing written.
  fixture.Ui().AnswerMessage(mbCancel);
  form.MenuFileCloseAll->trigger();
  QCOMPARE(fixture.Ui().MessageTexts(), QStringList{Changed("b.txt")});
  QCOMPARE(fixture.Ui().Asked().front().buttons, TMsgButtons(mbYes | mbNo | mbCancel));
  QCOMPARE(fixture.Captions(), (QStringList{"b.txt", "c.txt"}));
  QVERIFY(form.CurrentEditor()->Modified());
  QCOMPARE(fixture.ReadFile(b), QByteArray("b\n"));
  QVERIFY(fixture.Settled());
  QM_CHECK_SCRIPT(fixture);
}

// Closing the window asks about each modified document in tab order. Cancel stops the close but
// does not undo saves already made, and a later attempt asks only about what is still modified.
void FormMainSavingTest::ProgramClose() {
  qmtest::TWindowFixture fixture;
  const QString a = fixture.WriteFile(QStringLiteral("a.txt"), "a\n");
  const QString b = fixture.WriteFile(QStringLiteral("b.txt"), "b\n");
  const QString c = fixture.WriteFile(QStringLiteral("c.txt"), "c\n");
  TFormMain& form = fixture.Start({a, b, c});
  // b.txt is left unmodified on purpose: it must be passed over without a question.
  for (int i : {0, 2}) {
    form.MenuWindow->actions()[i]->trigger();
    fixture.Type(QStringLiteral("X"));
  }
  // Cancel at the second modified document: the first is already saved, the program runs on.
  fixture.Ui().AnswerMessage(mbYes);
  fixture.Ui().AnswerMessage(mbCancel);
  // QWidget::close returns false when the window refused its close event.
  QVERIFY(!form.close());
  QVERIFY(form.isVisible());
  const auto& asked = fixture.Ui().Asked();
  QCOMPARE(fixture.Ui().MessageTexts(), (QStringList{Changed("a.txt"), Changed("c.txt")}));
  // The wording is that of Close, but the message is of the warning kind, where Close uses the
  // information kind.
  QCOMPARE(asked[0].kind, TMsgKind::mtWarning);
  QCOMPARE(asked[0].buttons, TMsgButtons(mbYes | mbNo | mbCancel));
  QCOMPARE(fixture.ReadFile(a), QByteArray("Xa\n"));
  QCOMPARE(fixture.ReadFile(c), QByteArray("c\n"));
  // Even the document that was saved keeps its tab, since the program goes on running.
  QCOMPARE(form.DocumentCount(), 3);
  QCOMPARE(form.CurrentDocument()->Caption(), QStringLiteral("c.txt"));
  // No to the one left: the window closes, c.txt as it was on disk.
  fixture.Ui().AnswerMessage(mbNo);
  QVERIFY(form.close());
  QCOMPARE(fixture.ReadFile(c), QByteArray("c\n"));
  QM_CHECK_SCRIPT(fixture);
}

void FormMainSavingTest::ProgramCloseRefused_data() {
  QTest::addColumn<bool>("untitled");
  QTest::newRow("Save As dialog cancelled") << true;
  QTest::newRow("write fails") << false;
}

// A Yes whose save does not go through must keep the window open with the text still modified.
// Closing anyway would lose what the user asked to keep.
void FormMainSavingTest::ProgramCloseRefused() {
  QFETCH(bool, untitled);
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(QStringLiteral("gone/a.txt"), "a\n");
  TFormMain& form = fixture.Start(untitled ? QStringList{} : QStringList{path});
  fixture.Type(QStringLiteral("X"));
  if (!untitled) QVERIFY(QDir(fixture.Path(QStringLiteral("gone"))).removeRecursively());
  fixture.Ui().AnswerMessage(mbYes);
  // Only the untitled document gets as far as a file dialog; the named one fails while writing and
  // needs no further answer.
  if (untitled) fixture.Ui().AnswerSaveFile(QString());
  QVERIFY(!form.close());
  QVERIFY(form.isVisible());
  QVERIFY(form.CurrentEditor()->Modified());
  // Cancelling the dialog is no error, so only the failed write is reported.
  QCOMPARE(fixture.Ui().Exceptions().size(), untitled ? 0 : 1);
  QVERIFY(fixture.Settled());
  QM_CHECK_SCRIPT(fixture);
}

// The class with Q_OBJECT is declared in a source file rather than a header, so the output of moc
// has to be included here, after the class; without it the program would not link.
QM_APP_TEST_MAIN(FormMainSavingTest)
#include "FormMainSavingTest.moc"
