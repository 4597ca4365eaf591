// View > Colour Scheme on the main window: a scheme colours every editor (open and new), the
// shared highlighters' styles and the explorer's lists; Classic brings the configured colours
// back; printing stays black on white; "Follow System" goes by the desktop's palette; the
// choice survives a restart under "Colour Scheme".
#include <QAction>
#include <QGuiApplication>
#include <QPalette>
#include <QSettings>
#include <QTableView>

#include "app/Highlighters.h"
#include "app/ViewCommands.h"
#include "app/explorer/ExplorerPanel.h"
#include "platform/editor/ColourScheme.h"
#include "platform/print/EditorPrint.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Looks the item up by the name kept in its data, not by its caption. The match is exact and gives
// nullptr when nothing fits; the callers dereference the result at once, so pass only names the
// menu holds.
QAction* SchemeItem(const TFormMain& form, const QString& name) {
  for (QAction* item : form.MenuViewColourSchemeItems)
    if (item->data().toString() == name) return item;
  return nullptr;
}

// Red sits in the lowest byte, then green, then blue: 0xA55650 gives QColor(80, 86, 165). Bits
// above the lowest 24 are dropped.
QColor Rgb(TColor c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

// Hands out the style itself, so its colour has to be read again after each change of scheme.
TSynHighlighterAttributes* HtmlKeywords(const TFormMain& form) {
  return form.Highlighters().SynHTML->StyleForRole(SYN_ATTR_KEYWORD);
}

}  // namespace

class FormMainColourSchemeTest : public QObject {
  Q_OBJECT

 private slots:
  void SchemesColourEverythingAndClassicComesBack();
  void FollowSystemGoesByTheDesktop();
  void TheChoiceSurvivesARestart();
};

void FormMainColourSchemeTest::SchemesColourEverythingAndClassicComesBack() {
  qmtest::TWindowFixture fixture;
  const QString page = fixture.WriteFile(QStringLiteral("a.html"), "<p>a</p>\n");
  TFormMain& form = fixture.Start({page});
  TEditorControl& open = *form.CurrentEditor();
  // Copied before the first switch, because Dark recolours the shared style in place; the return
  // to Classic is measured against this value.
  const TColor classicKeywords = HtmlKeywords(form)->Foreground();
  QVERIFY(SchemeItem(form, "Classic")->isChecked());
  QCOMPARE(open.Color(), QColor(Qt::white));
  QCOMPARE(open.SelectedBackground(), QColor(80, 86, 165));

  const TSchemeColours& dark = SchemeColours(TColourSchemeKind::Dark);
  SchemeItem(form, "Dark")->trigger();
  QVERIFY(SchemeItem(form, "Dark")->isChecked());
  QCOMPARE(open.Color(), Rgb(dark.background));
  QCOMPARE(open.FontColor(), Rgb(dark.text));
  QCOMPARE(open.Gutter().color, Rgb(dark.gutter));
  QCOMPARE(open.Gutter().fontColor, Rgb(dark.gutterText));
  QCOMPARE(open.SelectedBackground(), Rgb(dark.selBackground));
  QCOMPARE(open.CaretLineColor(), Rgb(dark.caretLine));
  QCOMPARE(open.MatchColor(), Rgb(dark.bracketMatch));
  QCOMPARE(open.MarkColor(), Rgb(dark.searchMark));
  QVERIFY(HtmlKeywords(form)->Foreground() != classicKeywords);
  // A scheme may change the keywords' colour, but they have to stay bold.
  QVERIFY(HtmlKeywords(form)->Style() & fsBold);
  QCOMPARE(form.ExplorerPanel->ExplorerFiles()->palette().color(QPalette::Base),
           Rgb(dark.background));
  form.MenuFileNew->trigger();
  // CurrentEditor() is the new tab by now, while "open" still refers to the first one.
  QCOMPARE(form.CurrentEditor()->Color(), Rgb(dark.background));

  // The page prints black on white whatever the screen shows.
  PreparePrint(*form.Print, open, page);
  // Dark is still in force here, so a screen colour that leaked into the print would show up in
  // these checks.
  QCOMPARE(form.Print->FontColor(), QColor(Qt::black));
  QCOMPARE(form.Print->Color(), QColor(Qt::white));
  QVERIFY(!form.Print->Highlight());

  SchemeItem(form, "Classic")->trigger();
  // Classic is checked against literal colours, not against SchemeColours(), so the look of the
  // window itself is pinned down.
  QCOMPARE(open.Color(), QColor(Qt::white));
  QCOMPARE(open.FontColor(), QColor(Qt::black));
  QCOMPARE(open.Gutter().color, QColor(234, 234, 234));
  QCOMPARE(open.SelectedBackground(), QColor(80, 86, 165));
  QCOMPARE(open.SelectedForeground(), QColor(Qt::white));
  QCOMPARE(HtmlKeywords(form)->Foreground(), classicKeywords);
  QM_CHECK_SCRIPT(fixture);
}

void FormMainColourSchemeTest::FollowSystemGoesByTheDesktop() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  const QPalette desktop = QGuiApplication::palette();
  SchemeItem(form, "Follow System")->trigger();
  // Lightness runs from 0 to 255 and is split in the middle. The expected scheme is worked out
  // from the desktop the test happens to run on.
  const bool dark = desktop.color(QPalette::Window).lightness() < 128;
  const TSchemeColours& chosen =
      SchemeColours(dark ? TColourSchemeKind::Dark : TColourSchemeKind::Light);
  QCOMPARE(form.CurrentEditor()->Color(), Rgb(chosen.background));
  QCOMPARE(form.CurrentEditor()->FontColor(), Rgb(chosen.text));

  QPalette other = desktop;
  // Picks a grey on the other side of the 128 limit, so the scheme has to flip on light and dark
  // desktops alike.
  other.setColor(QPalette::Window, dark ? QColor(240, 240, 240) : QColor(20, 20, 20));
  // A change of the desktop's colours is followed at once.
  QGuiApplication::setPalette(other);
  const TSchemeColours& flipped =
      SchemeColours(dark ? TColourSchemeKind::Light : TColourSchemeKind::Dark);
  // The new palette may reach the window through the event loop, so the check waits for it.
  QTRY_COMPARE(form.CurrentEditor()->FontColor(), Rgb(flipped.text));
  // Not so under a scheme of its own.
  SchemeItem(form, "Light")->trigger();
  // Puts the application's palette back and is at the same time a second change, which Light has
  // to ignore.
  QGuiApplication::setPalette(desktop);
  // Without this the comparison could run before the change had been delivered.
  QCoreApplication::processEvents();
  QCOMPARE(form.CurrentEditor()->FontColor(), Rgb(SchemeColours(TColourSchemeKind::Light).text));
  QM_CHECK_SCRIPT(fixture);
}

void FormMainColourSchemeTest::TheChoiceSurvivesARestart() {
  qmtest::TWindowFixture fixture;
  {
    TFormMain& form = fixture.Start();
    SchemeItem(form, "Light")->trigger();
    // The window has to accept the close before the stored value is looked at below.
    QVERIFY(form.close());
  }
  // A separate QSettings object reads what was really stored, not what the closed window held in
  // memory.
  QCOMPARE(QSettings(QStringLiteral("Halvaro"), QStringLiteral("Quillmere"))
               .value(QStringLiteral("Colour Scheme"))
               .toString(),
           QStringLiteral("Light"));
  // Starting again from the same fixture gives a second window that finds the first one's
  // settings.
  TFormMain& form = fixture.Start();
  QVERIFY(SchemeItem(form, "Light")->isChecked());
  QCOMPARE(form.CurrentEditor()->FontColor(), Rgb(SchemeColours(TColourSchemeKind::Light).text));
  QM_CHECK_SCRIPT(fixture);
}

QM_APP_TEST_MAIN(FormMainColourSchemeTest)
#include "FormMainColourSchemeTest.moc"
