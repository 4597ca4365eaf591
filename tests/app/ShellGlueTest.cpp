// The shell's glue to Qt and the system: the dialog filters, the locale's pictures,
// read-only files, and Qt's message and input boxes as the program sets them up.
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "app/DialogFilters.h"
#include "app/FileAttributes.h"
#include "app/LocaleFormats.h"
#include "platform/ui/QtUserInterface.h"
#include "tests/app/AppTestSupport.h"

class ShellGlueTest : public QObject {
  Q_OBJECT

 private slots:
  void FilterEntries_data();
  void FilterEntries();
  void QtFormatPictures_data();
  void QtFormatPictures();
  void LocaleSettings();
  void ReadOnlyFiles();
  void MessageBoxButtons_data();
  void MessageBoxButtons();
  void InputBoxTakesALongLine();
  void SaveDialogChecks();
};

void ShellGlueTest::FilterEntries_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QStringList>("entries");
  // The dialog shows what stands before the last parentheses, and matches what is in them.
  QTest::newRow("one") << "CSS (*.css)|*.css" << QStringList{"CSS (*.css) (*.css)"};
  QTest::newRow("description keeps its own commas")
      << "PHP (*.php, *.pht)|*.php;*.pht" << QStringList{"PHP (*.php, *.pht) (*.php *.pht)"};
  QTest::newRow("trailing semicolon") << "Supported Types|*.a;*.b;|All Files (*.*)|*.*"
                                      << QStringList{"Supported Types (*.a *.b)",
#ifdef _WIN32
                                                     "All Files (*.*) (*.*)"};
#else
                                                     "All Files (*.*) (*)"};
#endif
  QTest::newRow("empty") << "" << QStringList{};
}

void ShellGlueTest::FilterEntries() {
  QFETCH(QString, filter);
  QFETCH(QStringList, entries);
  QCOMPARE(DialogFilterEntries(filter.toStdString()), entries);
}

void ShellGlueTest::QtFormatPictures_data() {
  QTest::addColumn<QString>("qt");
  QTest::addColumn<QString>("picture");
  QTest::newRow("us short date") << "M/d/yy"
                                 << "m\"/\"d\"/\"yy";
  QTest::newRow("german") << "dd.MM.yyyy"
                          << "dd\".\"mm\".\"yyyy";
  QTest::newRow("iso") << "yyyy-MM-dd"
                       << "yyyy\"-\"mm\"-\"dd";
  QTest::newRow("12-hour") << "h:mm AP"
                           << "h\":\"nn\" \"ampm";
  QTest::newRow("24-hour") << "HH:mm:ss"
                           << "hh\":\"nn\":\"ss";
  QTest::newRow("zone dropped") << "h:mm:ss AP t"
                                << "h\":\"nn\":\"ss\" \"ampm";
  QTest::newRow("quoted") << "d 'de' MMMM"
                          << "d\" de \"mmmm";
  QTest::newRow("quote itself") << "h'h'mm ''"
                                << "h\"h\"nn\" '\"";
  QTest::newRow("long names") << "dddd, d MMMM yyyy"
                              << "dddd\", \"d\" \"mmmm\" \"yyyy";
}

void ShellGlueTest::QtFormatPictures() {
  QFETCH(QString, qt);
  QFETCH(QString, picture);
  QCOMPARE(QString::fromStdString(PictureOfQtFormat(qt)), picture);
}

void ShellGlueTest::LocaleSettings() {
  const TDateTimeParts tuesday{2024, 3, 5, 21, 7, 8, 0, 3};
  const TFormatSettings german = FormatSettingsOf(QLocale(QLocale::German, QLocale::Germany));
  QCOMPARE(QString::fromStdString(german.dateSeparator), QStringLiteral("."));
  QCOMPARE(QString::fromStdString(german.timeSeparator), QStringLiteral(":"));
  QCOMPARE(QString::fromStdString(FormatDateTime("d/mm/yy h:nn:ss", tuesday, german)),
           QStringLiteral("5.03.24 21:07:08"));
  QCOMPARE(QString::fromStdString(FormatDateTime("dddd mmmm", tuesday, german)),
           QStringLiteral("Dienstag März"));
  const TFormatSettings us = FormatSettingsOf(QLocale(QLocale::English, QLocale::UnitedStates));
  QCOMPARE(QString::fromStdString(FormatDateTime("ddd mmm", tuesday, us)),
           QStringLiteral("Tue Mar"));
  QCOMPARE(QString::fromStdString(FormatDateTime("t", tuesday, us)), QStringLiteral("9:07 PM"));
  const TFormatSettings finnish = FormatSettingsOf(QLocale(QLocale::Finnish, QLocale::Finland));
  QCOMPARE(QString::fromStdString(FormatDateTime("d/mm/yy h:nn:ss", tuesday, finnish)),
           QStringLiteral("5.03.24 21.07.08"));
}

void ShellGlueTest::ReadOnlyFiles() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("f.txt"));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  QVERIFY(!IsReadOnlyFile(path));
  QVERIFY(QFile::setPermissions(
      path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  QVERIFY(IsReadOnlyFile(path));
  QVERIFY(ClearReadOnly(path));
  QVERIFY(!IsReadOnlyFile(path));
  QVERIFY(QFileInfo(path).permissions() & QFileDevice::WriteOwner);
  // Folders and missing files are not read-only files.
  QVERIFY(!IsReadOnlyFile(dir.path()));
  QVERIFY(!IsReadOnlyFile(dir.filePath(QStringLiteral("missing"))));
}

void ShellGlueTest::MessageBoxButtons_data() {
  QTest::addColumn<uint>("buttons");
  QTest::addColumn<uint>("preferred");
  // The captions left to right, the default one in brackets.
  QTest::addColumn<QString>("shown");
  QTest::addColumn<uint>("escape");
  QTest::newRow("replace question") << uint(mbYes | mbNo | mbCancel | mbYesToAll) << uint(mbNone)
                                    << "[&Yes] &No Cancel Yes to &All" << uint(mbCancel);
  QTest::newRow("yes no") << uint(mbYes | mbNo) << uint(mbNone) << "[&Yes] &No" << uint(mbNo);
  QTest::newRow("no by default") << uint(mbYes | mbNo) << uint(mbNo) << "&Yes [&No]" << uint(mbNo);
  QTest::newRow("default not offered")
      << uint(mbYes | mbNo | mbCancel) << uint(mbOK) << "[&Yes] &No Cancel" << uint(mbCancel);
  QTest::newRow("ok") << uint(mbOK) << uint(mbNone) << "[OK]" << uint(mbOK);
}

// The real boxes: the order the buttons stand in, which one Enter presses, and what Esc is.
void ShellGlueTest::MessageBoxButtons() {
  QFETCH(uint, buttons);
  QFETCH(uint, preferred);
  QFETCH(QString, shown);
  QFETCH(uint, escape);
  TQtUserInterface ui;
  QString seen;
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    QList<QPushButton*> row = box->findChildren<QPushButton*>();
    std::sort(row.begin(), row.end(), [](QPushButton* a, QPushButton* b) {
      return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    QStringList captions;
    for (QPushButton* button : row)
      captions << (button->isDefault() ? QStringLiteral("[%1]").arg(button->text())
                                       : button->text());
    seen = captions.join(QLatin1Char(' '));
    QTest::keyClick(box, Qt::Key_Escape);
  });
  const TMsgButton pressed = ui.MessageBox(nullptr, TMsgKind::mtConfirmation, QStringLiteral("?"),
                                           buttons, static_cast<TMsgButton>(preferred));
  QCOMPARE(seen, shown);
  QCOMPARE(uint(pressed), escape);
}

void ShellGlueTest::InputBoxTakesALongLine() {
  TQtUserInterface ui;
  int boxWidth = 0;
  int sixtyCharacters = 0;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    if (auto* edit = dialog->findChild<QLineEdit*>()) {
      boxWidth = edit->width();
      sixtyCharacters = edit->fontMetrics().averageCharWidth() * 60;
      edit->setText(QStringLiteral("typed"));
    }
    QTest::keyClick(dialog, Qt::Key_Return);
  });
  QCOMPARE(ui.InputBox(nullptr, QStringLiteral("Execute Command"), QStringLiteral("Command:"),
                       QStringLiteral("default")),
           QStringLiteral("typed"));
  QVERIFY2(boxWidth >= sixtyCharacters,
           qPrintable(QStringLiteral("%1 < %2").arg(boxWidth).arg(sixtyCharacters)));
}

// Qt's own Save dialog: a folder that does not exist keeps it open with a warning, and a
// file its caller asks about is not asked about by the dialog as well.
void ShellGlueTest::SaveDialogChecks() {
  QTemporaryDir dir;
  const QString asked = dir.filePath(QStringLiteral("asked.txt"));
  QFile file(asked);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  TFileDialogOptions options;
  options.title = QStringLiteral("Save file to disk");
  options.folder = dir.path();
  options.overwritePrompt = true;
  options.pathMustExist = true;
  options.callerAsksAbout = [asked](const QString& path) { return path == asked; };
  TQtUserInterface ui;
  QStringList boxes;
  const auto answer = [&boxes] {
    QTimer::singleShot(0, [&boxes] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxes << box->text();
        box->accept();
      }
    });
  };
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) return dialog->reject();
    name->setText(dir.filePath(QStringLiteral("missing/new.txt")));
    answer();
    QTest::keyClick(name, Qt::Key_Return);
    if (!dialog->isVisible()) return;
    name->setText(asked);
    answer();
    QTest::keyClick(name, Qt::Key_Return);
  });
  const QString chosen = ui.SaveFile(nullptr, options);
  QCOMPARE(boxes.size(), 1);
  QVERIFY2(boxes[0].contains(QStringLiteral("does not exist")), qPrintable(boxes[0]));
  QCOMPARE(chosen, asked);
}

QM_APP_TEST_MAIN(ShellGlueTest)
#include "ShellGlueTest.moc"
