// The printing component, through its PDF output: pages counted by pdfinfo, text read back
// with pdftotext (both from poppler-utils; the tests skip without them).
#include "platform/print/EditorPrint.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/editor/EditorControl.h"

namespace {

// Runs the printing component end to end: each fixture test gives it lines and settings, has it
// write a PDF into a fresh temporary folder, then reads that file back with the poppler tools.
// Settings must be in place before PrintToPdf, and the page count and text are read only after it.
// RunTool collects a tool's standard output, which is empty when the tool cannot start, so Pages
// then gives -1. The last test uses no fixture, since it needs neither a PDF nor the tools.
QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

class EditorPrintTest : public ::testing::Test {
 protected:
  // A skip or a failed assertion here keeps the test body from running, so the tests can rely on
  // m_pdf being set.
  void SetUp() override {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
        QStandardPaths::findExecutable("pdfinfo").isEmpty())
      GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are needed";
    ASSERT_TRUE(m_dir.isValid());
    m_pdf = m_dir.filePath("out.pdf");
  }

  int Pages() {
    const QString info = RunTool("pdfinfo", {m_pdf});
    for (const QString& line : info.split('\n'))
      if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
  }
  // The text of pages [first, last], with pdftotext's page breaks removed.
  QString Text(int first = 1, int last = 0) {
    // A last page of 0 leaves out "-l", so the text runs to the end of the document; the final "-"
    // sends it to standard output.
    QStringList arguments{"-layout", "-f", QString::number(first)};
    if (last > 0) arguments << "-l" << QString::number(last);
    arguments << m_pdf << "-";
    return RunTool("pdftotext", arguments).remove('\f');
  }
  // Trimming hides indentation and blank rows, so tests about leading spaces split Text()
  // themselves.
  static QStringList NonEmptyLines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split('\n'))
      if (!line.trimmed().isEmpty()) lines << line.trimmed();
    return lines;
  }

  QTemporaryDir m_dir;
  QString m_pdf;
  TEditorPrint m_print;
};

TEST_F(EditorPrintTest, SmallTextFitsOnePageWithItsLinesInOrder) {
  m_print.SetLines({"first line", "second line", "", "fourth line"});
  m_print.SetTitle("/tmp/small.txt");
  m_print.PrintToPdf(m_pdf);
  EXPECT_EQ(Pages(), 1);
  EXPECT_EQ(NonEmptyLines(Text()), QStringList({"first line", "second line", "fourth line"}));
}

TEST_F(EditorPrintTest, LongTextBreaksIntoPagesWhereTheLayoutSays) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 200; ++i) lines.push_back("line " + std::to_string(i));
  m_print.SetLines(lines);
  m_print.PrintToPdf(m_pdf);
  // This writer only measures: the counts can agree only if its page lays out as PrintToPdf's
  // does.
  QPdfWriter writer(m_dir.filePath("measure.pdf"));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  const int pages = m_print.PageCount(writer);
  ASSERT_GT(pages, 1);
  EXPECT_EQ(Pages(), pages);
  const QStringList all = NonEmptyLines(Text());
  // Stops the test before the loop can index past the end of a shorter list.
  ASSERT_EQ(all.size(), 200);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(all[i], QString("line %1").arg(i + 1));
  // Every page but the last is full, so page 2 starts right after page 1's last row.
  const QStringList first = NonEmptyLines(Text(1, 1));
  const QStringList second = NonEmptyLines(Text(2, 2));
  ASSERT_FALSE(second.isEmpty());
  EXPECT_EQ(second.front(), QString("line %1").arg(first.size() + 1));
}

TEST_F(EditorPrintTest, LongLinesWrapAndNothingIsCut) {
  const std::string longLine(300, 'x');
  m_print.SetLines({"before", longLine, "after"});
  m_print.PrintToPdf(m_pdf);
  const QStringList lines = NonEmptyLines(Text());
  // Four is "before", "after" and at least two rows of the wrapped line.
  ASSERT_GE(lines.size(), 4) << "the long line takes several rows";
  EXPECT_EQ(lines.front(), "before");
  EXPECT_EQ(lines.back(), "after");
  // Joining the rows between the two markers and counting the letters shows that no break lost or
  // repeated one.
  EXPECT_EQ(lines.mid(1, lines.size() - 2).join("").count('x'), 300);
}

TEST_F(EditorPrintTest, WithoutWrappingALongLineIsOneRow) {
  m_print.SetLines({std::string(300, 'x'), "after"});
  m_print.SetWrap(false);
  m_print.PrintToPdf(m_pdf);
  const QStringList lines = NonEmptyLines(Text());
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines.back(), "after");
}

TEST_F(EditorPrintTest, TabsExpandAndBytesShowAsTheEditorShowsThem) {
  m_print.SetTabWidth(4);
  // With width 4, the tab after column 1 reaches column 4, giving three spaces. C3 A9 is a valid
  // UTF-8 pair, while each lone E9 is not, yet both must show as é.
  m_print.SetLines({"a\tb", "caf\xC3\xA9 \xE9t\xE9"});
  m_print.PrintToPdf(m_pdf);
  const QStringList lines = Text().split('\n');
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[0].trimmed(), "a   b");
  EXPECT_EQ(lines[1].trimmed(), QString::fromUtf8("café été"));
}

TEST_F(EditorPrintTest, TakesTheEditorsLinesAndTabWidth) {
  TEditorControl editor;
  editor.SetText("one\r\n\ttwo\r\nthree");
  editor.SetTabWidth(2);
  m_print.SetEditor(editor);
  EXPECT_EQ(m_print.TabWidth(), 2);
  m_print.PrintToPdf(m_pdf);
  // Compared untrimmed, because the two leading spaces are the expanded tab.
  EXPECT_EQ(Text().split('\n').mid(0, 3), QStringList({"one", "  two", "three"}));
}

TEST_F(EditorPrintTest, EmptyTextPrintsOneBlankPage) {
  m_print.SetLines({});
  m_print.PrintToPdf(m_pdf);
  EXPECT_EQ(Pages(), 1);
  EXPECT_TRUE(NonEmptyLines(Text()).isEmpty());
}

TEST_F(EditorPrintTest, HeaderWithPageNumbersOnEveryPage) {
  std::vector<std::string> lines(150, "text");
  m_print.SetLines(lines);
  m_print.SetTitle("doc.txt");
  m_print.Header().text = "$TITLE$ page $PAGENUM$ of $PAGECOUNT$";
  m_print.PrintToPdf(m_pdf);
  // The total comes from the finished file, so $PAGECOUNT$ is checked against the real number of
  // pages.
  const int pages = Pages();
  ASSERT_GT(pages, 1);
  for (int page = 1; page <= pages; ++page)
    EXPECT_EQ(NonEmptyLines(Text(page, page)).front(),
              QString("doc.txt page %1 of %2").arg(page).arg(pages));
}

TEST_F(EditorPrintTest, UnwritablePdfIsAnErrorWithThePath) {
  m_print.SetLines({"x"});
  // The parent folders do not exist, so opening fails whatever the user's permissions.
  const QString path = m_dir.filePath("no/such/folder/out.pdf");
  try {
    m_print.PrintToPdf(path);
    FAIL() << "no error";
  } catch (const EPrintError& error) {
    EXPECT_NE(std::string(error.what()).find(path.toStdString()), std::string::npos);
  }
}

TEST(EditorPrintNoPrinter, PrintWithoutAPrinterIsAClearError) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
  TEditorPrint print;
  print.SetLines({"x"});
  try {
    print.Print();
    FAIL() << "no error";
  } catch (const EPrintError& error) {
    EXPECT_NE(std::string(error.what()).find("no printer"), std::string::npos) << error.what();
  }
}

}  // namespace
