// The tab row: a tab's close button and a middle click close that document as File > Close
// does, whichever tab is current; a dragged tab takes the Window menu, the next and previous
// document and the remembered order with it; the wheel scrolls the row without switching
// documents. And the zoom of every editor, apart from the chosen font.
#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QPrinterInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

#include "app/MainSettings.h"
#include "platform/print/EditorPrint.h"
#include "tests/app/AppTestSupport.h"

namespace {

QString Changed(const QString& caption) {
  return QStringLiteral("The file \"") + caption +
         QStringLiteral("\" has changed.\r\rDo you want to save the changes?");
}

QStringList WindowMenuCaptions(const TFormMain& form) {
  QStringList captions;
  for (QAction* item : form.MenuWindow->actions())
    captions << item->text() + (item->isChecked() ? QStringLiteral(" *") : QString());
  return captions;
}

// Files 0.txt ... n-1.txt opened in that order, with the tab `current` active.
TFormMain& StartWithFiles(qmtest::TWindowFixture& fixture, int tabs, int current) {
  QStringList files;
  for (int i = 0; i < tabs; ++i)
    files << fixture.WriteFile(QString::number(i) + QStringLiteral(".txt"), "line one\nline two\n");
  TFormMain& form = fixture.Start(files);
  form.MenuWindow->actions()[current]->trigger();
  return form;
}

void Wheel(QWidget& widget, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
  QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&widget, &event);
}

double PointsOf(const QFont& font) {
  return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
}

}  // namespace

class FormMainTabsTest : public QObject {
  Q_OBJECT

 private slots:
  void CloseFromTheTabRow_data();
  void CloseFromTheTabRow();
  void MiddleClickOffTheTabsClosesNothing();
  void MovedTabs_data();
  void MovedTabs();
  void WheelScrollsTheRow();
  void Zoom();
  void ZoomKeptAcrossStarts();
  void PagesPrintInTheChosenFont();
  void ZoomRewrapsLines();
};

void FormMainTabsTest::CloseFromTheTabRow_data() {
  QTest::addColumn<QString>("how");  // "button" or "middle"
  QTest::addColumn<int>("current");
  QTest::addColumn<int>("closed");
  QTest::addColumn<int>("modified");  // the tab typed into before, -1 for none
  QTest::addColumn<int>("answer");    // to the "has changed" question, when asked
  QTest::addColumn<QStringList>("captions");
  QTest::addColumn<QString>("active");
  for (const char* how : {"button", "middle"}) {
    const auto row = [how](const char* name) {
      return &QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(how, name)));
    };
    *row("current, the middle one")
        << how << 1 << 1 << -1 << 0 << QStringList{"0.txt", "2.txt"} << "2.txt";
    *row("current, the last one") << how << 2 << 2 << -1 << 0 << QStringList{"0.txt", "1.txt"}
                                  << "1.txt";
    // Another tab than the current one: the current one stays, whatever its place.
    *row("left of the current") << how << 2 << 0 << -1 << 0 << QStringList{"1.txt", "2.txt"}
                                << "2.txt";
    *row("right of the current") << how << 0 << 2 << -1 << 0 << QStringList{"0.txt", "1.txt"}
                                 << "0.txt";
    *row("modified, not current, no")
        << how << 0 << 1 << 1 << int(mbNo) << QStringList{"0.txt", "2.txt"} << "0.txt";
    *row("modified, not current, yes")
        << how << 0 << 1 << 1 << int(mbYes) << QStringList{"0.txt", "2.txt"} << "0.txt";
    *row("modified, not current, cancel")
        << how << 0 << 1 << 1 << int(mbCancel) << QStringList{"0.txt", "1.txt", "2.txt"} << "0.txt";
    // The current one modified is not asked about when another closes.
    *row("current modified, another closed")
        << how << 0 << 2 << 0 << 0 << QStringList{"0.txt", "1.txt"} << "0.txt";
  }
}

void FormMainTabsTest::CloseFromTheTabRow() {
  QFETCH(QString, how);
  QFETCH(int, current);
  QFETCH(int, closed);
  QFETCH(int, modified);
  QFETCH(int, answer);
  QFETCH(QStringList, captions);
  QFETCH(QString, active);
  qmtest::TWindowFixture fixture;
  TFormMain& form = StartWithFiles(fixture, 3, modified >= 0 ? modified : current);
  if (modified >= 0) fixture.Type(QStringLiteral("X"));
  form.MenuWindow->actions()[current]->trigger();
  // The current document's caret and selection survive another's closing.
  TTabSheet* const currentSheet = form.CurrentDocument();
  form.CurrentEditor()->SetSelection({2, 1}, {5, 2});
  const bool asked = modified == closed;
  if (asked) fixture.Ui().AnswerMessage(TMsgButton(answer));
  const QString closedCaption = form.Document(closed)->Caption();
  const QString closedPath = form.Document(closed)->Hint();

  QTabBar& bar = *form.Page->tabBar();
  if (how == QLatin1String("button")) {
    auto* button = qobject_cast<QAbstractButton*>(bar.tabButton(closed, QTabBar::RightSide));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
  } else {
    QTest::mouseClick(&bar, Qt::MiddleButton, {}, bar.tabRect(closed).center());
  }

  QCOMPARE(fixture.Captions(), captions);
  QCOMPARE(form.CurrentDocument()->Caption(), active);
  QCOMPARE(fixture.Ui().MessageTexts(),
           asked ? QStringList{Changed(closedCaption)} : QStringList());
  if (closed != current) {
    QCOMPARE(form.CurrentDocument(), currentSheet);
    QCOMPARE(form.CurrentEditor()->BlockBegin(), (TBufferCoord{2, 1}));
    QCOMPARE(form.CurrentEditor()->CaretXY(), (TBufferCoord{5, 2}));
  }
  if (asked)
    QCOMPARE(fixture.ReadFile(closedPath), answer == mbYes ? QByteArray("Xline one\nline two\n")
                                                           : QByteArray("line one\nline two\n"));
  QCOMPARE(form.MenuWindow->actions().size(), captions.size());
  QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere - ") + form.CurrentDocument()->Hint());
  QVERIFY(fixture.Settled());
  QM_CHECK_SCRIPT(fixture);
}

void FormMainTabsTest::MiddleClickOffTheTabsClosesNothing() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = StartWithFiles(fixture, 2, 0);
  QTabBar& bar = *form.Page->tabBar();
  const QRect last = bar.tabRect(1);
  // Pressed on one tab and released on the other, or beyond the last one.
  QTest::mousePress(&bar, Qt::MiddleButton, {}, bar.tabRect(0).center());
  QTest::mouseRelease(&bar, Qt::MiddleButton, {}, last.center());
  QTest::mouseClick(&bar, Qt::MiddleButton, {}, QPoint(last.right() + 20, last.center().y()));
  QCOMPARE(fixture.Captions(), (QStringList{"0.txt", "1.txt"}));
  QM_CHECK_SCRIPT(fixture);
}

void FormMainTabsTest::MovedTabs_data() {
  QTest::addColumn<QList<QPoint>>("moves");  // (from, to) as the tab bar reports a drag
  QTest::addColumn<int>("current");          // before the moves
  QTest::addColumn<QStringList>("order");
  QTest::addColumn<int>("currentAfter");
  QTest::newRow("none") << QList<QPoint>{} << 0 << QStringList{"0.txt", "1.txt", "2.txt"} << 0;
  QTest::newRow("first to last") << QList<QPoint>{{0, 2}} << 0
                                 << QStringList{"1.txt", "2.txt", "0.txt"} << 2;
  QTest::newRow("last to first, another current")
      << QList<QPoint>{{2, 0}} << 1 << QStringList{"2.txt", "0.txt", "1.txt"} << 2;
  QTest::newRow("step by step, as a drag passes each tab")
      << QList<QPoint>{{0, 1}, {1, 2}} << 0 << QStringList{"1.txt", "2.txt", "0.txt"} << 2;
  QTest::newRow("there and back") << QList<QPoint>{{1, 2}, {2, 1}} << 1
                                  << QStringList{"0.txt", "1.txt", "2.txt"} << 1;
}

void FormMainTabsTest::MovedTabs() {
  QFETCH(QList<QPoint>, moves);
  QFETCH(int, current);
  QFETCH(QStringList, order);
  QFETCH(int, currentAfter);
  qmtest::TWindowFixture fixture;
  TFormMain& form = StartWithFiles(fixture, 3, current);
  for (const QPoint& move : moves) form.Page->tabBar()->moveTab(move.x(), move.y());

  QCOMPARE(fixture.Captions(), order);
  QCOMPARE(form.Page->currentIndex(), currentAfter);
  QStringList menu;
  for (int i = 0; i < order.size(); ++i)
    menu << QStringLiteral("%1 - %2%3")
                .arg(i + 1)
                .arg(fixture.Path(order[i]), i == currentAfter ? " *" : "");
  QCOMPARE(WindowMenuCaptions(form), menu);
  // A Window menu item reaches the tab now at its number.
  form.MenuWindow->actions()[0]->trigger();
  QCOMPARE(form.CurrentDocument()->Caption(), order[0]);
  // Next File walks the new order, and stops at its end.
  QStringList walked{form.CurrentDocument()->Caption()};
  for (int i = 0; i < order.size(); ++i) {
    form.MenuViewNext->trigger();
    if (form.CurrentDocument()->Caption() != walked.last())
      walked << form.CurrentDocument()->Caption();
  }
  QCOMPARE(walked, order);
  // The order the next start restores.
  QStringList remembered;
  for (const QString& path : CurrentSettings(form, *form.ExplorerPanel).openFiles)
    remembered << QFileInfo(path).fileName();
  QCOMPARE(remembered, order);
  QM_CHECK_SCRIPT(fixture);
}

void FormMainTabsTest::WheelScrollsTheRow() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = StartWithFiles(fixture, 2, 1);
  QTabBar& bar = *form.Page->tabBar();
  // Tabs that fit: the wheel neither scrolls nor switches.
  const int firstLeft = bar.tabRect(0).left();
  Wheel(bar, QPoint(0, -120));
  Wheel(bar, QPoint(0, 120));
  QCOMPARE(form.Page->currentIndex(), 1);
  QCOMPARE(bar.tabRect(0).left(), firstLeft);

  for (int i = 2; i < 30; ++i)
    form.OpenDocument(fixture.WriteFile(QStringLiteral("a long file name %1.txt").arg(i), "x\n"),
                      false);
  form.MenuWindow->actions()[1]->trigger();
  QTRY_VERIFY(bar.tabRect(29).right() > bar.width());
  TTabSheet* const current = form.CurrentDocument();
  // Down and right go on towards the last tab; up and left back; fine steps add up.
  const int start = bar.tabRect(0).left();
  Wheel(bar, QPoint(0, -120));
  const int oneDown = bar.tabRect(0).left();
  QVERIFY2(oneDown < start, qPrintable(QStringLiteral("%1 %2").arg(oneDown).arg(start)));
  Wheel(bar, QPoint(-120, 0));
  const int twoDown = bar.tabRect(0).left();
  QVERIFY(twoDown < oneDown);
  Wheel(bar, QPoint(0, 60));
  QCOMPARE(bar.tabRect(0).left(), twoDown);
  Wheel(bar, QPoint(0, 60));
  QVERIFY(bar.tabRect(0).left() > twoDown);
  for (int i = 0; i < 40; ++i) Wheel(bar, QPoint(0, 120));
  QCOMPARE(bar.tabRect(0).left(), 0);
  QCOMPARE(form.CurrentDocument(), current);
  QM_CHECK_SCRIPT(fixture);
}

void FormMainTabsTest::Zoom() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = StartWithFiles(fixture, 2, 0);
  TEditorControl& first = *form.CurrentEditor();
  TEditorControl& second = *form.Document(1)->Editor();
  const QFont chosen = form.DlgFont.font;
  const double points = PointsOf(first.EditorFont());
  const int lineHeight = first.CharRect({1, 1}).height();
  const double gutterPoints = PointsOf(first.Gutter().font);

  form.MenuViewZoomIn->trigger();
  form.MenuViewZoomIn->trigger();
  QCOMPARE(PointsOf(first.EditorFont()), points + 2);
  QVERIFY(first.CharRect({1, 1}).height() > lineHeight);
  QVERIFY(PointsOf(first.Gutter().font) > gutterPoints);
  QCOMPARE(form.DlgFont.font, chosen);
  // Another editor takes the size when it is shown.
  form.MenuViewNext->trigger();
  QCOMPARE(second.EditorFont(), first.EditorFont());
  QCOMPARE(second.Gutter().font, first.Gutter().font);

  // Ctrl+wheel on an editor zooms too, a notch a step, and does not scroll.
  Wheel(*second.viewport(), QPoint(0, -120), Qt::ControlModifier);
  QCOMPARE(PointsOf(second.EditorFont()), points + 1);
  QCOMPARE(second.TopLine(), 1);

  // The Font dialog shows and keeps the chosen font; the zoom stays on the new one.
  QFont other(QStringLiteral("DejaVu Sans Mono"));
  other.setPointSize(20);
  fixture.Ui().AnswerFont(other);
  form.MenuOptionsFont->trigger();
  QCOMPARE(PointsOf(fixture.Ui().Asked().back().font), PointsOf(chosen));
  QCOMPARE(form.DlgFont.font.pointSize(), 20);
  QCOMPARE(PointsOf(second.EditorFont()), 21.0);

  // Reset: the chosen font exactly.
  form.MenuViewZoomReset->trigger();
  QCOMPARE(second.EditorFont().pointSize(), 20);
  QCOMPARE(form.ZoomOffset(), 0);
  // The bounds hold however often the keys are pressed.
  for (int i = 0; i < 100; ++i) form.MenuViewZoomOut->trigger();
  QCOMPARE(PointsOf(second.EditorFont()), 4.0);
  for (int i = 0; i < 100; ++i) form.MenuViewZoomIn->trigger();
  QCOMPARE(PointsOf(second.EditorFont()), 72.0);
  QCOMPARE(form.ZoomOffset(), 52);
  QM_CHECK_SCRIPT(fixture);
}

void FormMainTabsTest::ZoomKeptAcrossStarts() {
  {
    qmtest::TWindowFixture fixture;
    TFormMain& form = fixture.Start();
    for (int i = 0; i < 3; ++i) form.MenuViewZoomOut->trigger();
    QVERIFY(form.FormCloseQuery());
    QCOMPARE(form.Settings().value(QStringLiteral("Editor Zoom")).toString(), QStringLiteral("-3"));
  }
  TScriptedUserInterface ui;
  TFormMain restarted({});
  QCOMPARE(restarted.ZoomOffset(), -3);
  QCOMPARE(PointsOf(restarted.CurrentEditor()->EditorFont()), PointsOf(restarted.DlgFont.font) - 3);
  // A value no zoom could have reads as none.
  restarted.Settings().setValue(QStringLiteral("Editor Zoom"), QStringLiteral("99999"));
  restarted.Settings().sync();
  TFormMain again({});
  QCOMPARE(again.ZoomOffset(), 0);
  QCOMPARE(ui.Failures(), QStringList());
}

void FormMainTabsTest::PagesPrintInTheChosenFont() {
  if (!QPrinterInfo::defaultPrinter().isNull())
    QSKIP("a printer is installed here; the test would print on it");
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  form.MenuViewZoomIn->trigger();
  form.MenuViewZoomIn->trigger();
  // No printer: the command stops at printing, with the fonts set.
  form.MenuFilePrint->trigger();
  QCOMPARE(fixture.Ui().Exceptions().size(), 1);
  QCOMPARE(form.Print->Font(), form.StoredEditorFont());
  QCOMPARE(form.Print->Header().defaultFont, form.StoredEditorFont());
  QCOMPARE(form.Print->Footer().defaultFont, form.StoredEditorFont());
  QVERIFY(form.CurrentEditor()->EditorFont() != form.StoredEditorFont());
  QM_CHECK_SCRIPT(fixture);
}

void FormMainTabsTest::ZoomRewrapsLines() {
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(QStringLiteral("long.txt"), QByteArray(300, 'x') + "\n");
  TFormMain& form = fixture.Start({path});
  form.MenuViewWordWrap->trigger();
  TEditorControl& editor = *form.CurrentEditor();
  // The row the 300th character is drawn on.
  const auto lastRow = [&editor] {
    const QRect first = editor.CharRect({1, 1});
    return (editor.CharRect({300, 1}).top() - first.top()) / first.height();
  };
  const int before = lastRow();
  QVERIFY(before > 0);
  for (int i = 0; i < 6; ++i) form.MenuViewZoomIn->trigger();
  QVERIFY2(lastRow() > before, qPrintable(QStringLiteral("%1 %2").arg(lastRow()).arg(before)));
  form.MenuViewZoomReset->trigger();
  QCOMPARE(lastRow(), before);
  QM_CHECK_SCRIPT(fixture);
}

QM_APP_TEST_MAIN(FormMainTabsTest)
#include "FormMainTabsTest.moc"
