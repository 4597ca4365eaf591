// The Tools menu's editing options on a real main window: what a first start has, how a
// change reaches every editor (and the ones opened later), how the store keeps them, the
// Indent commands in spaces, and what Trim Trailing Whitespace on Save writes.
#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

#include "app/EditCommands.h"
#include "app/EditOptions.h"
#include "app/Settings.h"
#include "platform/editor/EditorModel.h"
#include "tests/app/AppTestSupport.h"

class EditOptionsTest : public QObject {
  Q_OBJECT

 private slots:
  void FirstStartIsTheClassicEditor();
  void ChangesReachEveryEditor();
  void StoreRoundTrip_data();
  void StoreRoundTrip();
  void IndentInSpaces();
  void TrimOnSaveWritesTheTrimmedText();
};

void EditOptionsTest::FirstStartIsTheClassicEditor() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  QVERIFY(form.EditOptions());
  QCOMPARE(form.EditOptions()->Values(), TEditOptionValues{});
  QCOMPARE(form.CurrentEditor()->TabWidth(), 4);
  QCOMPARE(form.CurrentEditor()->TypingOptions(), TTypingOptions{});
  // The items close the Tools menu, after the classic commands.
  const QList<QAction*> items = form.MenuTools->actions();
  QCOMPARE(items.back(), form.EditOptions()->MenuTrimOnSave);
  QM_CHECK_SCRIPT(fixture);
}

void EditOptionsTest::ChangesReachEveryEditor() {
  qmtest::TWindowFixture fixture;
  const QString a = fixture.WriteFile(QStringLiteral("a.c"), "a\n");
  const QString b = fixture.WriteFile(QStringLiteral("b.c"), "b\n");
  TFormMain& form = fixture.Start({a, b});
  TEditOptions& options = *form.EditOptions();
  options.MenuTabWidthItems[2]->trigger();
  options.MenuInsertSpaces->trigger();
  options.MenuAutoClose->trigger();
  const TTypingOptions expected{true, false, true};
  form.MenuFileNew->trigger();
  QCOMPARE(form.DocumentCount(), 3);
  for (int i = 0; i < form.DocumentCount(); ++i) {
    const TEditorControl& editor = *form.Document(i)->Editor();
    QCOMPARE(editor.TabWidth(), 8);
    QCOMPARE(editor.TypingOptions(), expected);
  }
  // Typed into the new document, the keys take the options.
  fixture.Type(QStringLiteral("ab\tf("));
  QCOMPARE(fixture.Lines(), std::vector<std::string>{"ab      f()"});
  QM_CHECK_SCRIPT(fixture);
}

void EditOptionsTest::StoreRoundTrip_data() {
  QTest::addColumn<QString>("ini");
  QTest::addColumn<int>("tabWidth");
  QTest::addColumn<bool>("spaces");
  QTest::newRow("nothing stored") << "" << 4 << false;
  QTest::newRow("width 2, spaces") << "Tab Width=2\nInsert Spaces=1\n" << 2 << true;
  QTest::newRow("a width not offered") << "Tab Width=3\n" << 4 << false;
  QTest::newRow("not a number") << "Tab Width=wide\nInsert Spaces=yes\n" << 4 << false;
}

void EditOptionsTest::StoreRoundTrip() {
  QFETCH(QString, ini);
  QFETCH(int, tabWidth);
  QFETCH(bool, spaces);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("store.ini"));
  {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[General]\n" + ini.toUtf8());
  }
  TEditOptionValues read;
  {
    TSettings store(path);
    read = ReadEditOptions(store);
  }
  QCOMPARE(read.tabWidth, tabWidth);
  QCOMPARE(read.typing.insertSpaces, spaces);
  QVERIFY(!read.typing.smartIndent && !read.typing.autoClose && !read.trimOnSave);
  // What is written reads back the same, every value under a key of its own.
  TEditOptionValues all{8, {true, true, true}, true};
  {
    TSettings store(path);
    WriteEditOptions(store, all);
    store.Flush();
  }
  TSettings again(path);
  QCOMPARE(ReadEditOptions(again), all);
  for (const char* key :
       {"Tab Width", "Insert Spaces", "Smart Indent", "Auto Close", "Trim On Save"})
    QVERIFY2(again.Store().contains(QString::fromLatin1(key)), key);
}

void EditOptionsTest::IndentInSpaces() {
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(QStringLiteral("a.txt"), "a\n  b\nc\n");
  TFormMain& form = fixture.Start({path});
  form.EditOptions()->MenuInsertSpaces->trigger();
  TEditorControl& editor = *form.CurrentEditor();
  editor.SetSelection({1, 1}, {2, 2});
  form.MenuEditIndent->trigger();
  QCOMPARE(fixture.Lines(), (std::vector<std::string>{"    a", "    b", "c"}));
  QCOMPARE(editor.BlockBegin(), (TBufferCoord{1, 1}));
  // A selection ending inside the leading blanks takes them all: the stop is counted from
  // the line's whole indent.
  QCOMPARE(editor.BlockEnd(), (TBufferCoord{5, 2}));
  form.MenuEditUnindent->trigger();
  form.MenuEditUnindent->trigger();
  QCOMPARE(fixture.Lines(), (std::vector<std::string>{"a", "b", "c"}));
  QM_CHECK_SCRIPT(fixture);
}

void EditOptionsTest::TrimOnSaveWritesTheTrimmedText() {
  for (bool trim : {false, true}) {
    qmtest::TWindowFixture fixture;
    const QString path = fixture.WriteFile(QStringLiteral("t.txt"), "a  \r\nb\t\r\n  \r\nc\r\n");
    TFormMain& form = fixture.Start({path});
    if (trim) form.EditOptions()->MenuTrimOnSave->trigger();
    TEditorControl& editor = *form.CurrentEditor();
    editor.SetCaretXY({2, 2});
    fixture.Type(QStringLiteral("x "));
    form.MenuFileSave->trigger();
    QCOMPARE(fixture.ReadFile(path),
             trim ? QByteArray("a\r\nbx\r\n\r\nc\r\n") : QByteArray("a  \r\nbx \t\r\n  \r\nc\r\n"));
    QVERIFY(!editor.Modified());
    if (!trim) continue;
    // The caret stays on its line; one undo gives the blanks back.
    QCOMPARE(editor.CaretY(), 2);
    editor.Undo();
    QCOMPARE(fixture.Lines(), (std::vector<std::string>{"a  ", "bx \t", "  ", "c"}));
    QM_CHECK_SCRIPT(fixture);
  }
}

QM_APP_TEST_MAIN(EditOptionsTest)
#include "EditOptionsTest.moc"
