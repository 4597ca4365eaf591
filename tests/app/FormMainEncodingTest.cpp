// The document's encoding and line break in the main window: what the status panel shows,
// the question a save asks when the encoding cannot hold the text, Save and Reopen with
// Encoding, and the line-break items.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include "app/StatusBar.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Builds the question expected from a save, with the line counted from 1. arg() applies only to
// the literal it follows, so a "%1" in a caption would not be replaced.
QString CannotHold(const QString& caption, const QString& encoding, int line) {
  return QStringLiteral("The file \"") + caption + QStringLiteral("\" holds characters that ") +
         encoding + QStringLiteral(" cannot hold (the first on line %1).").arg(line) +
         QStringLiteral("\r\n\r\nSave it as UTF-8 instead?");
}

QString EncodingPanel(const TFormMain& form) {
  return form.Status->PanelText(TStatusBar::EncodingPanel);
}

}  // namespace

// The tests compare three things that have to agree after every command: the bytes on disk, the
// modified state and the encoding panel. Answers are queued in the order in which the window asks,
// a choice of encoding before any question that follows from it.
class FormMainEncodingTest : public QObject {
  Q_OBJECT

 private slots:
  void PanelShowsEncodingAndBreak_data();
  void PanelShowsEncodingAndBreak();
  void ACharacterTheEncodingCannotHoldIsAskedAboutFirst_data();
  void ACharacterTheEncodingCannotHoldIsAskedAboutFirst();
  void SaveWithEncoding();
  void SaveWithEncodingNotWrittenKeepsTheDocument();
  void ReopenWithEncoding();
  void ReopenOfAModifiedDocumentAsksFirst();
  void LineBreakChoice();
  void AClickOnThePanelOffersTheCommands();
};

void FormMainEncodingTest::PanelShowsEncodingAndBreak_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("panel");
  QTest::newRow("UTF-8 LF") << QByteArray("a\n") << "UTF-8 LF";
  // The literal is split because an "a" directly after \xbf would be read as one more hexadecimal
  // digit.
  QTest::newRow("UTF-8 BOM CR LF") << QByteArray(
                                          "\xef\xbb\xbf"
                                          "a\r\n")
                                   << "UTF-8 BOM CR LF";
  // The length is given because the zero bytes would otherwise end the text at the first one: two
  // bytes of mark and four characters of two bytes each make 10.
  QTest::newRow("UTF-16 LE CR LF") << QByteArray("\xff\xfeh\0i\0\r\0\n\0", 10) << "UTF-16 LE CR LF";
  // In UTF-8 the byte E9 has to be followed by two continuation bytes. A line break follows here,
  // so the file cannot be UTF-8 and is read as Windows-1252.
  QTest::newRow("Windows-1252 CR") << QByteArray("caf\xe9\r") << "Windows-1252 CR";
}

void FormMainEncodingTest::PanelShowsEncodingAndBreak() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, panel);
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(QStringLiteral("f.txt"), bytes);
  TFormMain& form = fixture.Start({path});
  QCOMPARE(EncodingPanel(form), panel);
  QM_CHECK_SCRIPT(fixture);
}

void FormMainEncodingTest::ACharacterTheEncodingCannotHoldIsAskedAboutFirst_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<QByteArray>("onDisk");
  QTest::addColumn<bool>("modified");
  QTest::addColumn<QString>("panel");
  // After "no" the old bytes stay on disk and the document stays modified, so the typed letter is
  // not lost.
  QTest::newRow("no: nothing written")
      << int(mbNo) << QByteArray("caf\xe9\n") << true << "Windows-1252 LF";
  // The new letter stands first because the caret is at the start of the text. As UTF-8 it takes
  // D1 8F, and the old letter E9 becomes C3 A9.
  QTest::newRow("yes: saved as UTF-8") << int(mbYes)
                                       << QByteArray(
                                              "\xd1\x8f"
                                              "caf\xc3\xa9\n")
                                       << false << "UTF-8 LF";
}

void FormMainEncodingTest::ACharacterTheEncodingCannotHoldIsAskedAboutFirst() {
  QFETCH(int, answer);
  QFETCH(QByteArray, onDisk);
  QFETCH(bool, modified);
  QFETCH(QString, panel);
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(QStringLiteral("menu.txt"), "caf\xe9\n");
  TFormMain& form = fixture.Start({path});
  // A key that types a Cyrillic letter, as a Russian keyboard layout sends it.
  QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\xd1\x8f"));
  // Sent straight to the editor, so it does not depend on which window is active, and handled
  // before the call returns.
  QApplication::sendEvent(form.CurrentEditor(), &key);
  fixture.Ui().AnswerMessage(TMsgButton(answer));
  form.MenuFileSave->trigger();
  QCOMPARE(fixture.Ui().MessageTexts(),
           QStringList{CannotHold(QStringLiteral("menu.txt"), QStringLiteral("Windows-1252"), 1)});
  QCOMPARE(fixture.Ui().Asked().back().kind, TMsgKind::mtConfirmation);
  QCOMPARE(fixture.ReadFile(path), onDisk);
  QCOMPARE(form.CurrentEditor()->Modified(), modified);
  // The document takes on UTF-8 only when it has really been written that way.
  QCOMPARE(EncodingPanel(form), panel);
  QVERIFY(fixture.Settled());
  QM_CHECK_SCRIPT(fixture);
}

void FormMainEncodingTest::SaveWithEncoding() {
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(QStringLiteral("f.txt"), "hi\r\n");
  TFormMain& form = fixture.Start({path});
  fixture.Ui().AnswerChoice(QStringLiteral("UTF-16 BE"));
  form.MenuFileSaveEncoding->trigger();
  const auto& asked = fixture.Ui().Asked().back();
  QCOMPARE(asked.caption, QStringLiteral("Save with Encoding"));
  // The Unicode encodings lead the list in this order; for the others only their presence is
  // checked.
  QCOMPARE(asked.items.mid(0, 4), (QStringList{"UTF-8", "UTF-8 BOM", "UTF-16 LE", "UTF-16 BE"}));
  QVERIFY(asked.items.contains(QStringLiteral("Windows-1252")));
  QVERIFY(asked.items.contains(QStringLiteral("Shift_JIS")));
  // The dialog starts on the document's present encoding, here UTF-8, the first item.
  QCOMPARE(asked.current, 0);
  // The mark FE FF comes first, then each character with its high byte in front, so "h" is 00 68:
  // 10 bytes in all.
  QCOMPARE(fixture.ReadFile(path), QByteArray("\xfe\xff\0h\0i\0\r\0\n", 10));
  QVERIFY(!form.CurrentEditor()->Modified());
  QCOMPARE(EncodingPanel(form), QStringLiteral("UTF-16 BE CR LF"));
  QM_CHECK_SCRIPT(fixture);
}

void FormMainEncodingTest::SaveWithEncodingNotWrittenKeepsTheDocument() {
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(QStringLiteral("f.txt"), "\xd1\x8f\n");
  TFormMain& form = fixture.Start({path});
  // Cyrillic in Windows-1252: refused, so the document stays UTF-8 and unmodified.
  fixture.Ui().AnswerChoice(QStringLiteral("Windows-1252"));
  fixture.Ui().AnswerMessage(mbNo);
  form.MenuFileSaveEncoding->trigger();
  // Neither the file nor the document may change when the save is declined; a document already
  // switched to Windows-1252 would ask again at every later save.
  QCOMPARE(fixture.ReadFile(path), QByteArray("\xd1\x8f\n"));
  QVERIFY(!form.CurrentEditor()->Modified());
  QCOMPARE(EncodingPanel(form), QStringLiteral("UTF-8 LF"));
  // A cancelled choice changes nothing and asks nothing more.
  fixture.Ui().AnswerChoice(QString());
  form.MenuFileSaveEncoding->trigger();
  // Three in all: the first choice, the question about the characters, and the choice just
  // cancelled.
  QCOMPARE(fixture.Ui().Asked().size(), size_t(3));
  QM_CHECK_SCRIPT(fixture);
}

void FormMainEncodingTest::ReopenWithEncoding() {
  qmtest::TWindowFixture fixture;
  // Read as Windows-1252 at first; the user knows better.
  const QByteArray bytes("\xcf\xf0\xe8\xe2\xe5\xf2\n");
  const QString path = fixture.WriteFile(QStringLiteral("ru.txt"), bytes);
  TFormMain& form = fixture.Start({path});
  fixture.Ui().AnswerChoice(QStringLiteral("Windows-1251"));
  form.MenuFileReopenEncoding->trigger();
  QCOMPARE(fixture.Ui().Asked().back().caption, QStringLiteral("Reopen with Encoding"));
  // Each of the six bytes before the line break is one Cyrillic letter in Windows-1251, and two
  // bytes in the UTF-8 that the editor's lines are compared in.
  QCOMPARE(fixture.Lines(),
           (std::vector<std::string>{"\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"}));
  QCOMPARE(EncodingPanel(form), QStringLiteral("Windows-1251 LF"));
  QVERIFY(!form.CurrentEditor()->Modified());
  // An encoding that would change the file: it is read as it is, and the user is told.
  fixture.Ui().AnswerChoice(QStringLiteral("UTF-16 LE"));
  fixture.Ui().AnswerMessage(mbOK);
  form.MenuFileReopenEncoding->trigger();
  // Seven bytes do not divide into units of two, so a later save in UTF-16 could not give the same
  // file back.
  QVERIFY(fixture.Ui().MessageTexts().last().contains(QStringLiteral("read as UTF-8")));
  QCOMPARE(EncodingPanel(form), QStringLiteral("UTF-8 LF"));
  // Marks the untouched text as modified so that Save writes it. The bytes are not valid UTF-8,
  // yet they have to come back exactly as they were.
  form.CurrentEditor()->SetModified(true);
  form.MenuFileSave->trigger();
  QCOMPARE(fixture.ReadFile(path), bytes);
  QM_CHECK_SCRIPT(fixture);
}

void FormMainEncodingTest::ReopenOfAModifiedDocumentAsksFirst() {
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(QStringLiteral("a.txt"), "caf\xe9\n");
  TFormMain& form = fixture.Start({path});
  fixture.Type(QStringLiteral("X"));
  fixture.Ui().AnswerChoice(QStringLiteral("ISO-8859-2"));
  // The encoding is chosen first; only then does the window warn that the changes would be lost.
  fixture.Ui().AnswerMessage(mbNo);
  form.MenuFileReopenEncoding->trigger();
  QCOMPARE(fixture.Ui().Asked().back().kind, TMsgKind::mtWarning);
  QCOMPARE(fixture.Lines(), (std::vector<std::string>{"Xcaf\xc3\xa9"}));
  QVERIFY(form.CurrentEditor()->Modified());
  fixture.Ui().AnswerChoice(QStringLiteral("ISO-8859-2"));
  fixture.Ui().AnswerMessage(mbYes);
  form.MenuFileReopenEncoding->trigger();
  // The typed "X" is gone because the text was read from disk again. E9 is the same letter in both
  // encodings, so only the panel shows the new one.
  QCOMPARE(fixture.Lines(), (std::vector<std::string>{"caf\xc3\xa9"}));
  QCOMPARE(EncodingPanel(form), QStringLiteral("ISO-8859-2 LF"));
  QVERIFY(!form.CurrentEditor()->Modified());
  QM_CHECK_SCRIPT(fixture);
}

void FormMainEncodingTest::LineBreakChoice() {
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(QStringLiteral("s.sh"), "a\nb\n");
  TFormMain& form = fixture.Start({path});
  QVERIFY(form.MenuFileLineBreakLF->isChecked());
  form.MenuFileLineBreakCRLF->trigger();
  // No line's text has changed, but the file would be written differently, so the document counts
  // as modified and can be saved.
  QVERIFY(form.CurrentEditor()->Modified());
  QVERIFY(form.BtnSave->isEnabled());
  QVERIFY(form.MenuFileLineBreakCRLF->isChecked());
  QCOMPARE(EncodingPanel(form), QStringLiteral("UTF-8 CR LF"));
  form.MenuFileSave->trigger();
  QCOMPARE(fixture.ReadFile(path), QByteArray("a\r\nb\r\n"));
  // Choosing the break the document has already is no change.
  form.MenuFileLineBreakCRLF->trigger();
  QVERIFY(!form.CurrentEditor()->Modified());
  form.MenuFileLineBreakCR->trigger();
  form.MenuFileSave->trigger();
  // The break applies to the whole document on saving: every CR LF written before is now a single
  // CR.
  QCOMPARE(fixture.ReadFile(path), QByteArray("a\rb\r"));
  QM_CHECK_SCRIPT(fixture);
}

void FormMainEncodingTest::AClickOnThePanelOffersTheCommands() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  int x = 0;
  // Adds up the panels to the left, each with the 2 pixels that separate it from the next, to find
  // where the encoding panel begins.
  for (int panel = 0; panel < TStatusBar::EncodingPanel; ++panel)
    x += form.Status->PanelWidth(panel) + 2;
  QVERIFY(!form.PopupEncoding->isVisible());
  QTest::mouseClick(form.Status, Qt::LeftButton, {}, QPoint(x + 10, 10));
  // The popup may open only once events are handled, hence the wait.
  QTRY_VERIFY(form.PopupEncoding->isVisible());
  // The popup holds the very actions of the File menu and not copies, so their checks and states
  // agree.
  QVERIFY(form.PopupEncoding->actions().contains(form.MenuFileSaveEncoding));
  QVERIFY(form.PopupEncoding->actions().contains(form.MenuFileLineBreakCR));
  form.PopupEncoding->hide();
  // Elsewhere on the bar nothing opens.
  QTest::mouseClick(form.Status, Qt::LeftButton, {}, QPoint(x - 20, 10));
  // The click lay 20 pixels to the left of the panel's edge, on its neighbour.
  QVERIFY(!form.PopupEncoding->isVisible());
  QM_CHECK_SCRIPT(fixture);
}

QM_APP_TEST_MAIN(FormMainEncodingTest)
#include "FormMainEncodingTest.moc"
