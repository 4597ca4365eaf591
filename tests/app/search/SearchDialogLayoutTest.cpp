// The two dialogs as the user first sees them: captions, initial states, and a layout that
// grows with the platform's fonts without clipping or overlapping anything.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tests/app/search/SearchTestSupport.h"

using namespace searchtest;

namespace {

// Checks the Find and Replace dialogs as laid-out widgets, each test working on its own fixture.
// The caption test looks controls up by object name and compares their text, and the state test
// reads the dialogs before they are shown. The layout tests go through CheckLayout, which shows a
// dialog, measures its controls and hides it again. Exact sizes are compared only after that call,
// because showing the dialog is what settles the geometry.
QString CaptionOf(const QWidget* widget) {
  if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
  return {};
}

// The named controls directly on the dialog, and those inside its group boxes.
QList<QWidget*> Controls(QWidget* parent) {
  QList<QWidget*> controls;
  // Only direct children are taken, so the geometries in one list share one coordinate system and
  // can be compared with each other.
  for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->objectName().isEmpty() && !child->isWindow()) controls << child;
  return controls;
}

// Checks one dialog against a smallest allowed size and against its own contents. A larger dialog
// passes, so a caller that needs an exact size compares it afterwards.
void CheckLayout(TSearchDialog& dialog, QSize least) {
  // As the user sees it: the group boxes lay out their contents when shown.
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QVERIFY(dialog.width() >= least.width());
  QVERIFY(dialog.height() >= least.height());
  // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
  QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
  // A control's geometry is relative to its parent, so the dialog and its two group boxes are
  // checked one at a time. On the dialog's own pass a group box counts as a single control.
  for (QWidget* parent : {static_cast<QWidget*>(&dialog), static_cast<QWidget*>(dialog.BoxOptions),
                          static_cast<QWidget*>(dialog.BoxDirection)}) {
    const QList<QWidget*> controls = Controls(parent);
    for (QWidget* control : controls) {
      const QString name = control->objectName();
      QVERIFY2(parent->rect().contains(control->geometry()), qPrintable(name));
      // A caption is never cut.
      if (!CaptionOf(control).isEmpty())
        QVERIFY2(control->width() >= control->sizeHint().width(), qPrintable(name));
      // Holds for controls without a caption too, such as the text boxes, whose width is left
      // free.
      QVERIFY2(control->height() >= control->minimumSizeHint().height(), qPrintable(name));
      for (QWidget* other : controls)
        if (other != control)
          QVERIFY2(!control->geometry().intersects(other->geometry()),
                   qPrintable(name + QStringLiteral(" / ") + other->objectName()));
    }
  }
  // Hiding keeps the geometry, which Layout() still reads after this call.
  dialog.hide();
}

}  // namespace

// QTest runs the private slots as tests, except Captions_data(), which it calls to fill the table
// that Captions() runs through.
class SearchDialogLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void Captions_data();
  void Captions();
  void InitialStates();
  void Layout();
  void LayoutWithAWideFont();
};

// Builds 24 rows: nine captions common to both dialogs make 18, and six more belong to one dialog
// only.
void SearchDialogLayoutTest::Captions_data() {
  QTest::addColumn<QString>("dialog");
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("caption");
  const std::pair<const char*, const char*> common[] = {{"BoxOptions", "Options"},
                                                        {"BoxOptionsWhole", "Whole Words Only"},
                                                        {"BoxOptionsCase", "Match Exact Case"},
                                                        {"BoxDirection", "Direction"},
                                                        {"BoxDirectionBackwards", "Backwards"},
                                                        {"BoxDirectionForwards", "Forwards"},
                                                        {"BtnClose", "Close"},
                                                        {"BoxRegularExpression", "Regular Expression"},
                                                        {"BoxWrapAround", "Wrap Around"}};
  // The row name joins dialog and control, as in "FormFind BtnClose", so a failure names both.
  for (const char* dialog : {"FormFind", "FormReplace"})
    for (const auto& [control, caption] : common)
      QTest::addRow("%s %s", dialog, control) << dialog << control << caption;
  QTest::newRow("find label") << "FormFind"
                              << "FindLabel"
                              << "Find text:";
  QTest::newRow("find button") << "FormFind"
                               << "BtnFind"
                               << "Find";
  // The comparison is case-sensitive, and this label has a capital T where the Find dialog's has a
  // small one.
  QTest::newRow("replace find label") << "FormReplace"
                                      << "FindLabel"
                                      << "Find Text:";
  QTest::newRow("replace label") << "FormReplace"
                                 << "ReplaceLabel"
                                 << "Replace:";
  QTest::newRow("replace all") << "FormReplace"
                               << "BoxOptionsReplaceAll"
                               << "Replace All";
  QTest::newRow("replace button") << "FormReplace"
                                  << "BtnReplace"
                                  << "Replace";
}

void SearchDialogLayoutTest::Captions() {
  QFETCH(QString, dialog);
  QFETCH(QString, control);
  QFETCH(QString, caption);
  TSearchFixture f;
  // The casts give both branches one type, since the two dialogs are different classes.
  QWidget* form = dialog == QLatin1String("FormFind") ? static_cast<QWidget*>(&f.find)
                                                      : static_cast<QWidget*>(&f.replace);
  // The search goes through all levels, so it also reaches controls inside the group boxes.
  auto* widget = form->findChild<QWidget*>(control);
  QVERIFY(widget);
  QCOMPARE(CaptionOf(widget), caption);
}

// Nothing is shown here, so the values are those the dialogs have straight after construction.
void SearchDialogLayoutTest::InitialStates() {
  TSearchFixture f;
  QCOMPARE(f.find.windowTitle(), QStringLiteral("Find"));
  QCOMPARE(f.replace.windowTitle(), QStringLiteral("Replace"));
  for (TSearchDialog* dialog :
       {static_cast<TSearchDialog*>(&f.find), static_cast<TSearchDialog*>(&f.replace)}) {
    QCOMPARE(dialog->parentWidget(), &f.host.Window());
    QVERIFY(!dialog->BoxOptionsWhole->isChecked());
    QVERIFY(!dialog->BoxOptionsCase->isChecked());
    QVERIFY(dialog->BoxDirectionForwards->isChecked());
    QVERIFY(!dialog->BoxDirectionBackwards->isChecked());
    QVERIFY(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    // The hint combines the minimize and maximize flags, so either one alone would fail the check.
    QVERIFY(!(dialog->windowFlags() & Qt::WindowMinMaxButtonsHint));
    QVERIFY(dialog->Find->isEditable());
    QVERIFY(!dialog->BoxRegularExpression->isChecked());
    QVERIFY(!dialog->BoxWrapAround->isChecked());
    // Below every classic control, which keeps its place.
    QVERIFY(dialog->BoxRegularExpression->y() > dialog->BtnClose->geometry().bottom());
  }
  QVERIFY(!f.replace.BoxOptionsReplaceAll->isChecked());
  // The main button of each dialog is its default and yet starts disabled, so both properties are
  // checked.
  QVERIFY(f.find.BtnFind->isDefault());
  QVERIFY(f.replace.BtnReplace->isDefault());
  QVERIFY(!f.find.BtnFind->isEnabled());
  QVERIFY(!f.replace.BtnReplace->isEnabled());
}

void SearchDialogLayoutTest::Layout() {
  TSearchFixture f;
  CheckLayout(f.find, QSize(337, 142));
  CheckLayout(f.replace, QSize(337, 167));
  // Exactly as drawn where the platform's fonts fit in it: a wider label takes its room
  // from the text boxes, and the options stand close under their group's title. The added
  // options' row below the buttons is the only growth.
  auto classicHeight = [](TSearchDialog& dialog) {
    const int added = dialog.BoxWrapAround->geometry().bottom() - dialog.BtnClose->geometry().bottom();
    return dialog.height() - added;
  };
  // CheckLayout accepts anything from 337 up, so the exact width needs its own comparison.
  QCOMPARE(f.find.width(), 337);
  QCOMPARE(classicHeight(f.find), 142);
  QCOMPARE(f.replace.width(), 337);
  QCOMPARE(classicHeight(f.replace), 167);
  // The text boxes line up and reach the right edge with the direction box.
  QCOMPARE(f.replace.Find->x(), f.replace.Replace->x());
  QCOMPARE(f.replace.Find->geometry().right(), f.replace.BoxDirection->geometry().right());
  QCOMPARE(f.find.Find->geometry().right(), f.find.BoxDirection->geometry().right());
}

void SearchDialogLayoutTest::LayoutWithAWideFont() {
  // A platform whose fonts are far wider than the ones the dialogs were drawn for.
  TSearchFixture f;
  // Starting from the dialog's own font changes the size and leaves the family and style alone.
  QFont wide = f.find.font();
  wide.setPixelSize(24);
  for (TSearchDialog* dialog :
       {static_cast<TSearchDialog*>(&f.find), static_cast<TSearchDialog*>(&f.replace)})
    dialog->setFont(wide);
  CheckLayout(f.find, QSize(337, 142));
  CheckLayout(f.replace, QSize(337, 167));
  // CheckLayout would also pass at exactly the least size, so these strict comparisons prove that
  // the dialogs really grew.
  QVERIFY(f.find.width() > 337);
  QVERIFY(f.replace.height() > 167);
}

// Expands to main(), which uses Qt's offscreen platform unless QT_QPA_PLATFORM is set. The moc
// output is included below because the Q_OBJECT class is defined in this source file.
QM_SEARCH_TEST_MAIN(SearchDialogLayoutTest)
#include "SearchDialogLayoutTest.moc"
