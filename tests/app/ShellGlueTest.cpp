// The shell's glue to Qt and the system: the dialog filters, the locale's pictures, and
// read-only files.
#include <QLocale>
#include <QTest>

#include "app/DialogFilters.h"
#include "app/FileAttributes.h"
#include "app/LocaleFormats.h"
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

QM_APP_TEST_MAIN(ShellGlueTest)
#include "ShellGlueTest.moc"
