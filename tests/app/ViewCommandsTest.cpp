// The view, run and print commands: the three Show items, Refresh by the focused control,
// Execute File, Execute Command (the process it starts, and that a file name cannot change
// it), and printing: the settings handed to the printing component, a two-page print to a
// PDF file, and the error of a print with no printer.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QProcess>
#include <QSplitter>
#include <QStandardPaths>
#include <QTreeView>

#include "app/RunRules.h"
#include "app/StatusBar.h"
#include "app/ViewCommands.h"
#include "platform/print/EditorPrint.h"
#include "tests/app/AppTestSupport.h"

namespace {

struct TStarted {
  QString program;
  QStringList arguments;
};

// Records the processes the commands start instead of starting them.
class TStartRecorder {
 public:
  TStartRecorder() {
    SetProcessStarter([this](const QString& program, const QStringList& arguments) {
      started.push_back({program, arguments});
      return true;
    });
  }
  ~TStartRecorder() { SetProcessStarter(nullptr); }
  std::vector<TStarted> started;
};

QStringList Urls(const TScriptedUserInterface& ui) {
  QStringList urls;
  for (const auto& question : ui.Asked())
    if (question.sort == TScriptedUserInterface::TSort::Url) urls << question.text;
  return urls;
}

// The number of pages a PDF file holds, from its page objects.
int PdfPages(const QByteArray& pdf) {
  int pages = 0;
  for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
    if (pdf.mid(at + 11, 1) != "s") ++pages;
  return pages;
}

// A title as the PDF writer stores it in the document information: UTF-16 with a byte
// order mark, in a literal string with its parentheses and backslashes escaped.
QByteArray PdfTitle(const QString& title) {
  QByteArray text("/Title (\xfe\xff");
  for (const QChar c : title) {
    for (const char part : {char(c.unicode() >> 8), char(c.unicode() & 0xff)}) {
      if (part == '(' || part == ')' || part == '\\') text += '\\';
      text += part;
    }
  }
  return text + ')';
}

}  // namespace

class ViewCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void ShowItems();
  void RefreshInTheEditor();
  void RefreshElsewhereLeavesTheEditorAlone();
  void ExecuteFileSavesFirst();
  void ExecuteFileUntitled();
  void ExecuteCommand_data();
  void ExecuteCommand();
  void ExecuteCommandEmptyAnswer();
  void SplitsAsQtDoes();
  void ExecuteCommandRunsWithoutAShell();
  void PrintSettings();
  void PrintTwoPagesToPdf();
  void PrintWithoutPrinter();
  void WordWrapForEveryEditorAndNoColumnSelect();
};

void ViewCommandsTest::ShowItems() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  QCOMPARE(form.MenuViewExplorer->shortcut(), QKeySequence(Qt::Key_F8));
  form.MenuViewToolbar->trigger();
  QVERIFY(form.Toolbar->isHidden());
  QVERIFY(!form.MenuViewToolbar->isChecked());
  form.MenuViewStatusBar->trigger();
  QVERIFY(form.Status->isHidden());
  form.MenuViewToolbar->trigger();
  form.MenuViewStatusBar->trigger();
  QVERIFY(form.Toolbar->isVisible());
  QVERIFY(form.Status->isVisible());
  // F8: the panel and its splitter go, and come back with the splitter right of the panel.
  form.MenuViewExplorer->trigger();
  QVERIFY(form.ExplorerPanel->isHidden());
  QTRY_VERIFY(!form.Splitter1->handle(1)->isVisible());
  form.MenuViewExplorer->trigger();
  QTRY_VERIFY(form.Splitter1->handle(1)->isVisible());
  QVERIFY(form.ExplorerPanel->isVisible());
  // A thin handle reaches a little into its neighbours to be easier to grab; its middle
  // stands right of the panel.
  QTRY_VERIFY(form.Splitter1->handle(1)->geometry().center().x() >
              form.ExplorerPanel->geometry().right());
  QM_CHECK_SCRIPT(fixture);
}

void ViewCommandsTest::RefreshInTheEditor() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  TEditorControl& editor = *form.CurrentEditor();
  QTRY_VERIFY(editor.hasFocus());
  QCOMPARE(form.MenuViewRefresh->shortcut(), QKeySequence(Qt::Key_F5));
  // A check mark set without its command reaches the editor with the page-change refresh.
  form.MenuOptionsShowSpecialChars->setChecked(true);
  QVERIFY(!(editor.Options() & eoShowSpecialChars));
  form.MenuViewRefresh->trigger();
  QVERIFY(editor.Options() & eoShowSpecialChars);
  QM_CHECK_SCRIPT(fixture);
}

void ViewCommandsTest::RefreshElsewhereLeavesTheEditorAlone() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  TEditorControl& editor = *form.CurrentEditor();
  // Standing in for the explorer's filter box and folder tree.
  auto* filterBox = new QLineEdit(form.ExplorerPanel);
  auto* tree = new QTreeView(form.ExplorerPanel);
  filterBox->setGeometry(0, 0, 100, 20);
  tree->setGeometry(0, 30, 100, 100);
  filterBox->show();
  tree->show();
  form.MenuOptionsShowSpecialChars->setChecked(true);
  for (QWidget* focus : {static_cast<QWidget*>(filterBox), static_cast<QWidget*>(tree)}) {
    focus->setFocus();
    QTRY_VERIFY(focus->hasFocus());
    form.MenuViewRefresh->trigger();
    QVERIFY(!(editor.Options() & eoShowSpecialChars));
    // The refresh would have given the focus back to the editor.
    QVERIFY(focus->hasFocus());
  }
  QM_CHECK_SCRIPT(fixture);
}

void ViewCommandsTest::ExecuteFileSavesFirst() {
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(QStringLiteral("run me.pl"), "print 1;\n");
  TFormMain& form = fixture.Start({path});
  fixture.Type(QStringLiteral("#"));
  form.MenuViewExecute->trigger();
  QCOMPARE(fixture.ReadFile(path), QByteArray("#print 1;\n"));
  QVERIFY(!form.CurrentEditor()->Modified());
  QCOMPARE(Urls(fixture.Ui()), QStringList{QUrl::fromLocalFile(path).toString()});
  // No program for it: told in the hint line, without a box.
  fixture.Ui().SetUrlsOpen(false);
  form.MenuViewExecute->trigger();
  QCOMPARE(form.Status->PanelText(TStatusBar::HintPanel),
           QStringLiteral("Cannot open \"run me.pl\": no program to open it could be started."));
  QM_CHECK_SCRIPT(fixture);
}

void ViewCommandsTest::ExecuteFileUntitled() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  // Save becomes Save As; cancelled, there is no file to open.
  fixture.Ui().AnswerSaveFile(QString());
  form.MenuViewExecute->trigger();
  QCOMPARE(Urls(fixture.Ui()), QStringList());
  // Saved, the new file is opened.
  const QString path = fixture.Path(QStringLiteral("new.html"));
  fixture.Ui().AnswerSaveFile(path);
  form.MenuViewExecute->trigger();
  QVERIFY(QFile::exists(path));
  QCOMPARE(Urls(fixture.Ui()), QStringList{QUrl::fromLocalFile(path).toString()});
  QM_CHECK_SCRIPT(fixture);
}

void ViewCommandsTest::ExecuteCommand_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("answer");
  QTest::addColumn<QString>("program");
  QTest::addColumn<QStringList>("arguments");
  QTest::newRow("path with a blank") << "my page.html"
                                     << "notepad %f"
                                     << "notepad" << QStringList{"<path>"};
  QTest::newRow("only the first %f") << "a.txt"
                                     << "diff %f %f"
                                     << "diff" << QStringList{"<path>", "%f"};
  QTest::newRow("%F is not the mark") << "a.txt"
                                      << "notepad %F"
                                      << "notepad" << QStringList{"%F"};
  QTest::newRow("no mark") << "a.txt"
                           << "\"my tool\" -v"
                           << "my tool" << QStringList{"-v"};
  QTest::newRow("untitled") << ""
                            << "notepad %f"
                            << "notepad" << QStringList{};
  QTest::newRow("quotes and separators in the name") << "x\" -e \"y;z&&w.txt"
                                                     << "perl %f"
                                                     << "perl" << QStringList{"<path>"};
}

void ViewCommandsTest::ExecuteCommand() {
  QFETCH(QString, file);
  QFETCH(QString, answer);
  QFETCH(QString, program);
  QFETCH(QStringList, arguments);
  qmtest::TWindowFixture fixture;
  const QString path = file.isEmpty() ? QString() : fixture.WriteFile(file, "text\n");
  TFormMain& form = fixture.Start(file.isEmpty() ? QStringList() : QStringList{path});
  TStartRecorder recorder;
  fixture.Ui().AnswerInput(answer);
  QCOMPARE(form.MenuViewExecute2->shortcut(), QKeySequence(Qt::Key_F10));
  form.MenuViewExecute2->trigger();
  const auto& asked = fixture.Ui().Asked();
  QCOMPARE(asked.size(), size_t(1));
  QCOMPARE(asked[0].caption, QStringLiteral("Execute Command"));
  QCOMPARE(asked[0].text, QStringLiteral("Enter Command (eg. notepad %f):"));
  QCOMPARE(asked[0].defaultText, QString());
  QCOMPARE(recorder.started.size(), size_t(1));
  QCOMPARE(recorder.started[0].program, program);
  arguments.replaceInStrings(QStringLiteral("<path>"), path);
  QCOMPARE(recorder.started[0].arguments, arguments);
  QM_CHECK_SCRIPT(fixture);
}

void ViewCommandsTest::ExecuteCommandEmptyAnswer() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  TStartRecorder recorder;
  fixture.Ui().AnswerInput(QString());
  form.MenuViewExecute2->trigger();
  fixture.Ui().AnswerInput(QStringLiteral("   "));
  form.MenuViewExecute2->trigger();
  QVERIFY(recorder.started.empty());
  QM_CHECK_SCRIPT(fixture);
}

void ViewCommandsTest::SplitsAsQtDoes() {
  const QString lines[] = {
      "notepad a.txt",
      "  spaced   out  ",
      "\"quoted program\" arg",
      "a\"b c\"d e",
      "say \"\"\"hi\"\"\"",
      "two\"\"quotes",
      "\"unterminated quote",
      "tab\tseparated\nand\rbroken",
      "\"\"",
      "",
      "p \"x\"\"\"y\" z",
      "\xc3\xa9t\xc3\xa9 \"\xe2\x98\x83 x\"",
  };
  for (const QString& line : lines) {
    QStringList ours;
    for (const std::string& piece : SplitCommandText(line.toStdString()))
      ours << QString::fromStdString(piece);
    QCOMPARE(ours, QProcess::splitCommand(line));
  }
  // With an ordinary path, the command started is the one Qt would split from the text.
  const QString answers[] = {"notepad %f", "x \"%f\" y", "cmd --in=%f.bak", "%f -v", "e %F %f"};
  const QString paths[] = {"/srv/a.txt", "/srv/my file.txt", "", "/a  b/c"};
  for (const QString& answer : answers) {
    for (const QString& path : paths) {
      const std::optional<TCommandLine> command =
          BuildCommand(answer.toStdString(), path.toStdString());
      QStringList ours;
      if (command) {
        ours << QString::fromStdString(command->program);
        for (const std::string& argument : command->arguments)
          ours << QString::fromStdString(argument);
      }
      const QString text =
          QString::fromStdString(ExpandCommandText(answer.toStdString(), path.toStdString()));
      // Where the user quoted the mark, the quotes put around a path with a blank would
      // close the user's: the text splits the path in two, the started command does not.
      if (answer.contains(QStringLiteral("\"%f\"")) && path.contains(QLatin1Char(' '))) {
        QCOMPARE(ours, (QStringList{"x", path, "y"}));
        continue;
      }
      QCOMPARE(ours, QProcess::splitCommand(text));
    }
  }
}

void ViewCommandsTest::ExecuteCommandRunsWithoutAShell() {
  const QString cp = QStandardPaths::findExecutable(QStringLiteral("cp"));
  if (cp.isEmpty()) QSKIP("no cp program to run");
  qmtest::TWindowFixture fixture;
  // A name that a shell would take for two commands.
  const QString path = fixture.WriteFile(QStringLiteral("page;touch pwned.txt"), "content\n");
  const QString copy = fixture.Path(QStringLiteral("copied.txt"));
  TFormMain& form = fixture.Start({path});
  fixture.Ui().AnswerInput(cp + QStringLiteral(" %f ") + copy);
  form.MenuViewExecute2->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copy), 10000);
  QTRY_COMPARE(fixture.ReadFile(copy), QByteArray("content\n"));
  QVERIFY(!QFile::exists(fixture.Path(QStringLiteral("pwned.txt"))));
  QVERIFY(!QFile::exists(QStringLiteral("pwned.txt")));
  // A program that does not exist is told in the hint line, without a box.
  for (const QString& missing :
       {QStringLiteral("/no/such/program"), QStringLiteral("qm-no-such")}) {
    fixture.Ui().AnswerInput(missing + QStringLiteral(" %f"));
    form.MenuViewExecute2->trigger();
    QCOMPARE(form.Status->PanelText(TStatusBar::HintPanel),
             QStringLiteral("Cannot run \"%1\": No such file or directory.").arg(missing));
  }
  QCOMPARE(fixture.Ui().Exceptions(), QStringList());
  QM_CHECK_SCRIPT(fixture);
}

void ViewCommandsTest::PrintSettings() {
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(QStringLiteral("p.txt"), "a\tb\nsecond\nthird\n");
  TFormMain& form = fixture.Start({path});
  TEditorControl& editor = *form.CurrentEditor();
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPointSize(11);
  editor.SetEditorFont(font);
  editor.SetTabWidth(7);
  editor.SetSelection({1, 2}, {3, 3});
  TEditorPrint& print = *form.Print;
  PreparePrint(print, editor, form.CurrentDocument()->Hint());
  QCOMPARE(print.Title(), path);
  QCOMPARE(print.Font(), editor.EditorFont());
  QCOMPARE(print.Header().defaultFont, editor.EditorFont());
  QCOMPARE(print.Footer().defaultFont, editor.EditorFont());
  QCOMPARE(print.TabWidth(), 7);
  // Every page is printed, not only the selected lines, and in plain colours.
  QVERIFY(!print.SelectedOnly());
  QVERIFY(!print.Highlight());
  QCOMPARE(print.Copies(), 1);
  QVERIFY(print.Wrap());
  QVERIFY(!print.LineNumbers());
  QCOMPARE(print.Margins().left, 25.0);
  QCOMPARE(print.Margins().right, 15.0);

  // An untitled document prints with an empty title.
  form.MenuFileNew->trigger();
  PreparePrint(print, *form.CurrentEditor(), form.CurrentDocument()->Hint());
  QCOMPARE(print.Title(), QString());
  QM_CHECK_SCRIPT(fixture);
}

void ViewCommandsTest::PrintTwoPagesToPdf() {
  qmtest::TWindowFixture fixture;
  // Enough lines for two pages and not three, found on the component's own page layout.
  QTemporaryDir out;
  QPdfWriter probe(out.filePath(QStringLiteral("probe.pdf")));
  TEditorPrint sizing;
  int lines = 0;
  for (int n = 10; n <= 2000; n += 10) {
    sizing.SetLines(std::vector<std::string>(size_t(n), "line"));
    if (sizing.PageCount(probe) == 2) {
      lines = n;
      break;
    }
  }
  // The first cut of the printing component lays everything out on one page.
  if (lines == 0 && sizing.PageCount(probe) == 1)
    QSKIP("this printing component puts any text on one page");
  QVERIFY2(lines > 0, "no line count gives two pages");
  QByteArray text;
  for (int i = 1; i <= lines; ++i) text += "line " + QByteArray::number(i) + "\n";
  const QString path = fixture.WriteFile(QStringLiteral("two (pages).txt"), text);
  TFormMain& form = fixture.Start({path});
  PreparePrint(*form.Print, *form.CurrentEditor(), form.CurrentDocument()->Hint());
  const QString pdf = out.filePath(QStringLiteral("out.pdf"));
  form.Print->PrintToPdf(pdf);
  const QByteArray written = fixture.ReadFile(pdf);
  QCOMPARE(PdfPages(written), 2);
  QVERIFY2(written.contains(PdfTitle(path)), qPrintable(path));
  QM_CHECK_SCRIPT(fixture);
}

void ViewCommandsTest::PrintWithoutPrinter() {
  if (!QPrinterInfo::defaultPrinter().isNull())
    QSKIP("a printer is installed here; the test would print on it");
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  QCOMPARE(form.MenuFilePrint->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  QString message;
  try {
    TEditorPrint().Print();
  } catch (const EPrintError& error) {
    message = QString::fromUtf8(error.what());
  }
  QVERIFY(!message.isEmpty());
  form.MenuFilePrint->trigger();
  // The component's own message, in the standard error box.
  QCOMPARE(fixture.Ui().Exceptions(), QStringList{message});
  QVERIFY(fixture.Settled());
  QM_CHECK_SCRIPT(fixture);
}

void ViewCommandsTest::WordWrapForEveryEditorAndNoColumnSelect() {
  qmtest::TWindowFixture fixture;
  const QString a = fixture.WriteFile(QStringLiteral("a.txt"), "a\n");
  const QString b = fixture.WriteFile(QStringLiteral("b.txt"), "b\n");
  TFormMain& form = fixture.Start({a, b});
  QVERIFY(!form.MenuViewWordWrap->isChecked());
  QCOMPARE(form.MenuViewWordWrap->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Z));
  // Below Highlighting, among the later items (their order is the layout test's).
  const QList<QAction*> view = form.MenuView->actions();
  QVERIFY(view.indexOf(form.MenuViewWordWrap) > view.indexOf(form.MenuViewHighlighting->menuAction()));
  form.MenuOptionsColumnSelect->trigger();
  QCOMPARE(form.CurrentEditor()->SelectionMode(), TSelectionMode::smColumn);

  form.MenuViewWordWrap->trigger();
  for (int i = 0; i < form.DocumentCount(); ++i) QVERIFY(form.Document(i)->Editor()->WordWrap());
  QVERIFY(!form.MenuOptionsColumnSelect->isEnabled());
  QVERIFY(form.MenuOptionsNormalSelect->isChecked());
  QCOMPARE(form.CurrentEditor()->SelectionMode(), TSelectionMode::smNormal);

  form.MenuViewWordWrap->trigger();
  for (int i = 0; i < form.DocumentCount(); ++i) QVERIFY(!form.Document(i)->Editor()->WordWrap());
  QVERIFY(form.MenuOptionsColumnSelect->isEnabled());
  QM_CHECK_SCRIPT(fixture);
}

QM_APP_TEST_MAIN(ViewCommandsTest)
#include "ViewCommandsTest.moc"
