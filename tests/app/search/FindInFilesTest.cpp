// Find in Files' window side over a stand-in main window: results in the panel, a result
// opened with its match, stepping, and Replace in Files (asked once, open documents changed as
// one undo step, other files rewritten, a file changed since the search left alone).
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "app/search/FindInFiles.h"
#include "platform/editor/EditorControl.h"
#include "platform/editor/EditorModel.h"
#include "platform/ui/ScriptedUserInterface.h"

namespace {

// Binary, so that CR LF comes back as it is on disk; a file that cannot be opened reads as empty.
std::string Read(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Replaces the whole content. The temporary stream closes at the end of the statement, so the
// bytes can be read back straight after.
void Write(const QString& path, const std::string& bytes) {
  std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

// Answers as scripted, after doing what the test wants done at the moment of the question.
class TQuestionUi : public TScriptedUserInterface {
 public:
  // Runs before the scripted answer is returned, that is, after the search has counted its matches
  // and before anything is replaced. Left empty, it does nothing.
  std::function<void()> atQuestion;
  TMsgButton MessageBox(QWidget* parent, TMsgKind kind, const QString& text, TMsgButtons buttons,
                        TMsgButton defaultButton) override {
    if (atQuestion) atQuestion();
    return TScriptedUserInterface::MessageBox(parent, kind, text, buttons, defaultButton);
  }
};

// Plays the main window for TFindInFiles: it hands out the open editors, logs the results to be
// opened and keeps the errors. Entry i of open belongs to entry i of openPaths, so both must be
// filled together.
class TFakeHost : public TFindInFilesHost {
 public:
  QString folder;
  std::vector<TEditorControl*> open;  // with their files
  std::vector<QString> openPaths;
  QStringList opened;  // "path:line:offset:length"

  QString FindInFilesFolder() const override { return folder; }
  std::vector<TOpenDocument> FindInFilesOpenDocuments() const override {
    std::vector<TOpenDocument> documents;
    for (size_t i = 0; i < open.size(); ++i) {
      struct stat st;
      // Without a device and inode the document cannot be matched to a file of the walk, so it is
      // passed over.
      if (::stat(openPaths[i].toStdString().c_str(), &st) != 0) continue;
      TOpenDocument document;
      document.text.device = st.st_dev;
      document.text.inode = st.st_ino;
      // Only a modified document brings its own text; for the others the pointer stays null and
      // the search reads the file. The text is a copy, so later edits do not reach a running
      // search.
      if (open[i]->Modified()) {
        const TTextBuffer& buffer = open[i]->Model().Buffer();
        document.text.text = std::make_shared<const std::string>(buffer.Substring(0, buffer.Size()));
      }
      document.editor = open[i];
      documents.push_back(document);
    }
    return documents;
  }
  void OpenSearchResult(const QString& path, std::int64_t line, std::int64_t offset,
                        int length) override {
    // Logs the bare file name, as the temporary folder differs from run to run.
    opened << QStringLiteral("%1:%2:%3:%4").arg(QFileInfo(path).fileName()).arg(line).arg(offset).arg(length);
  }
  void RunFindInFilesCommand(const std::function<void()>& command) override {
    try {
      command();
    } catch (const std::exception& error) {
      // A failed command does not end the test here; the test has to look at errors itself.
      errors << QString::fromUtf8(error.what());
    }
  }
  QStringList errors;
};

}  // namespace

// QTest runs each private slot as a test, found through the meta-object code included at the end
// of the file.
class FindInFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void ResultsOpenAndStep();
  void ReplaceInFiles();
};

void FindInFilesTest::ResultsOpenAndStep() {
  QTemporaryDir dir;
  Write(dir.filePath("a.txt"), "one\nthe needle\n");
  Write(dir.filePath("b.txt"), "needle needle\n");
  TScriptedUserInterface ui;
  TFakeHost host;
  host.folder = dir.path();
  QWidget window;
  TFindInFiles find(host, &window, &window);
  TFileSearchOptions options;
  options.text = "needle";
  options.folder = dir.path().toStdString();
  find.Search(options);
  // The search runs in the background; this wait keeps handling events until it is done, for 30
  // seconds at most.
  QTRY_VERIFY_WITH_TIMEOUT(!find.Running(), 30000);
  find.Collect();
  // Two lines but three matches, since b.txt has two on its only line.
  QCOMPARE(find.ResultLines(), 2);
  QVERIFY(!find.Panel()->isHidden());
  QVERIFY(find.Panel()->Summary->text().startsWith(QStringLiteral("3 matches in 2 files")));
  // F4 from nothing chosen opens the first; on, and Shift+F4 back.
  find.Panel()->Results->setCurrentItem(nullptr);
  find.Step(+1);
  find.Step(+1);
  find.Step(-1);
  // Lines count from 1 and offsets from 0: "needle" starts at 4 in "the needle" and is 6 long.
  // Stepping goes by line, so the second match in b.txt gets no step of its own.
  QStringList expected = {"a.txt:2:4:6", "b.txt:1:0:6", "a.txt:2:4:6"};
  // The walk's order between files is its own; each file's lines come in order.
  if (host.opened.first().startsWith("b.txt")) expected = {"b.txt:1:0:6", "a.txt:2:4:6", "b.txt:1:0:6"};
  QCOMPARE(host.opened, expected);
}

void FindInFilesTest::ReplaceInFiles() {
  QTemporaryDir dir;
  const QString openPath = dir.filePath("open.txt");
  const QString closedPath = dir.filePath("closed.txt");
  const QString changedPath = dir.filePath("changed.txt");
  Write(openPath, "alpha\n");
  Write(closedPath, "x alpha\r\nalpha y\r\n");
  Write(changedPath, "alpha\n");
  TQuestionUi ui;
  TFakeHost host;
  QWidget window;
  TEditorControl editor(&window);
  editor.LoadFromFile(openPath);
  editor.SetCaretXY({1, 1});
  // Nothing is selected, so this inserts at the caret. The editor now differs from its file, and
  // the search has to take the editor's text.
  editor.SetSelText("my ");  // modified: "my alpha", not on disk
  host.open = {&editor};
  host.openPaths = {openPath};
  TFindInFiles find(host, &window, &window);
  TFileSearchOptions options;
  // Group 1 holds "al", so the replacement "[$1]" turns each "alpha" into "[al]".
  options.text = "(al)pha";
  options.regularExpression = true;
  options.folder = dir.path().toStdString();
  // Queued ahead, because the question comes up while the test is waiting below.
  ui.AnswerMessage(mbYes);
  // Between the search and the answer, another program changes one file: it is left alone.
  ui.atQuestion = [&] { Write(changedPath, "alpha, changed\n"); };
  // The second argument makes this a replace; without it, as in the test above, the files are only
  // searched.
  find.Search(options, std::string("[$1]"));
  QTRY_VERIFY_WITH_TIMEOUT(!find.Running(), 30000);
  find.Collect();
  QTRY_VERIFY_WITH_TIMEOUT(!ui.MessageTexts().isEmpty(), 30000);
  QCOMPARE(host.errors, QStringList());
  QCOMPARE(ui.MessageTexts().size(), 1);
  // One occurrence in the editor, two in closed.txt and one in changed.txt, which is still
  // unchanged when the question is put.
  QVERIFY2(ui.MessageTexts().first().startsWith(
               QStringLiteral("Replace 4 occurrences in 3 files with \"[$1]\"?")),
           qPrintable(ui.MessageTexts().first()));
  QCOMPARE(Read(closedPath), std::string("x [al]\r\n[al] y\r\n"));
  QCOMPARE(Read(changedPath), std::string("alpha, changed\n"));
  // The open document changes in its editor only; its file keeps the old text until someone saves.
  QCOMPARE(Read(openPath), std::string("alpha\n"));
  QCOMPARE(editor.Line(0), std::string("my [al]"));
  QVERIFY(editor.Modified());
  // One undo takes back the replacement but not the "my " typed before it, so the two are separate
  // steps.
  editor.Undo();
  QCOMPARE(editor.Line(0), std::string("my alpha"));
  // The counts leave out changed.txt: 4 - 1 occurrences in 3 - 1 files.
  QVERIFY(find.Panel()->Summary->text().startsWith(QStringLiteral("Replaced 3 occurrences in 2 files")));
  QVERIFY(find.Panel()->Summary->text().contains(QStringLiteral("1 files changed on disk")));
}

int main(int argc, char** argv) {
  // Lets the test run without a display, unless the caller has chosen a platform. It must come
  // before QApplication, which reads the variable when constructed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  FindInFilesTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "FindInFilesTest.moc"
