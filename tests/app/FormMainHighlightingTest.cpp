// The highlighter choice as the window makes it: by an exact extension, else by the classic
// substring rule, by a shebang line, from the Highlighting menu, switched off; and the
// dialog filters built from the instances. Rows whose instance is not built yet are skipped.
#include <QAction>
#include <QRegularExpression>

#include "app/Highlighters.h"
#include "highlight/languages/SynHighlighterSQL.h"
#include "highlight/SynHighlighter.h"
#include "tests/app/AppTestSupport.h"

namespace {

// The instance's name, or "none".
QString NameOf(const TFormMain& form, const TSynCustomHighlighter* highlighter) {
  // An editor without a highlighter maps to the same word the data rows use as their expected
  // value, so "no highlighting" is compared like any other result.
  if (!highlighter) return QStringLiteral("none");
  for (const auto& instance : form.Highlighters().Instances())
    if (instance.highlighter == highlighter)
      return QString::fromLatin1(instance.name.data(), qsizetype(instance.name.size()));
  // Reached when the editor holds a highlighter that is not in the form's instance list. No row
  // expects this word, so such a case fails the comparison instead of passing as "none".
  return QStringLiteral("unknown");
}

// Asks for the current editor at each call, so the same call gives a new answer after a tab change
// or a menu choice.
QString CurrentName(const TFormMain& form) {
  return NameOf(form, form.CurrentEditor()->Highlighter());
}

// "none" counts as built because it needs no instance. Without that case the rows that expect no
// highlighter would be skipped rather than checked.
bool Built(const TFormMain& form, const QString& name) {
  return name == QLatin1String("none") || form.Highlighters().Find(name.toStdString()) != nullptr;
}

// Compares the whole caption, so "Java" cannot pick "JavaScript". It gives null when nothing
// matches, and the tests call trigger() on the result without a check, so a caption passed here
// must be one the menu really has.
QAction* LanguageItem(const TFormMain& form, const QString& caption) {
  for (QAction* item : form.MenuViewHighlightingItems)
    if (item->text() == caption) return item;
  return nullptr;
}

// What a file dialog shows of an entry: all before its trailing patterns.
QString Shown(const QString& entry) {
  // The "$" ties the match to the last bracketed group, and the class without brackets stops it
  // from swallowing an earlier one: "CSS (*.css) (*.css)" becomes "CSS (*.css)". The entry is
  // copied first because remove() changes the string it is called on.
  return QString(entry).remove(QRegularExpression(QStringLiteral(" \\([^()]*\\)$")));
}

}  // namespace

// Qt Test runs each private slot as a test and feeds it from the slot of the same name ending in
// "_data", if there is one. Each test makes its own window fixture, so a highlighter chosen in one
// does not reach the next.
class FormMainHighlightingTest : public QObject {
  Q_OBJECT

 private slots:
  void ByExtension_data();
  void ByExtension();
  void Shebang_data();
  void Shebang();
  void NoMatchKeepsTheHighlighter();
  void ManualChoice();
  void Disable();
  void DialogFilters();
  void SyntaxAndDialectChoice();
};

// Each row gives a file name and the instance expected for it. Rows named "after" have an
// extension that occurs inside patterns of several languages; there the later language in the
// instance order is expected to win.
void FormMainHighlightingTest::ByExtension_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("instance");
  QTest::newRow("php") << "a.php"
                       << "MultiPHP";
  // Capitals in the extension must not matter; "view.TSX" further down checks the same for one of
  // the newer languages.
  QTest::newRow("PHP in capitals") << "A.PHP"
                                   << "MultiPHP";
  QTest::newRow("php3") << "a.php3"
                        << "MultiPHP";
  QTest::newRow("phtml") << "a.phtml"
                         << "MultiPHP";
  // ".h" is a pattern of C/C++ and also the start of HTML's ".htm". The exact pattern and the
  // later place in the order both lead to SynCPP.
  QTest::newRow("h: C/C++ after HTML") << "a.h"
                                       << "SynCPP";
  QTest::newRow("c: C/C++ after CSS and Perl") << "a.c"
                                               << "SynCPP";
  // No language has ".cs" as a pattern of its own, so the substring rule decides: it is found
  // inside ".css".
  QTest::newRow("cs") << "a.cs"
                      << "SynCSS";
  // By substring alone ".sh" would be found in HTML's ".shtm" and give MultiHTML. The exact
  // pattern has to be tried first for Shell to get the file.
  QTest::newRow("sh: an exact pattern of Shell beats the shtm substring") << "a.sh"
                                                                          << "SynShell";
  QTest::newRow("shtm") << "a.shtm"
                        << "MultiHTML";
  QTest::newRow("py") << "tool.py"
                      << "SynPython";
  QTest::newRow("ts") << "app.ts"
                      << "SynTypeScript";
  QTest::newRow("tsx") << "view.TSX"
                       << "SynTypeScript";
  QTest::newRow("json") << "package.json"
                        << "SynJSON";
  QTest::newRow("yml") << "ci.yml"
                       << "SynYAML";
  QTest::newRow("md") << "README.md"
                      << "MultiMarkdown";
  // The name starts with its only dot, so the whole name serves as the extension and equals
  // Shell's ".bashrc" pattern, which has no star.
  QTest::newRow("bashrc") << ".bashrc"
                          << "SynShell";
  // ".s" begins HTML's ".shtm" and ".stm" as well as SQL's ".sql", and SQL comes later. Shell's
  // ".sh" would fit too, but the newer languages are not expected to win by substring.
  QTest::newRow("s: SQL after HTML") << "a.s"
                                     << "SynSQL";
  QTest::newRow("d") << "a.d"
                     << "SynXML";
  QTest::newRow("j: Java after JavaScript") << "a.j"
                                            << "SynJava";
  // ".p" begins ".php", ".pl" and also Python's ".py". Perl is expected, so the substring search
  // must not reach on to Python.
  QTest::newRow("p: Perl after PHP") << "a.p"
                                     << "SynPerl";
  // A lone "." is part of every pattern, so the last language in the substring search wins. That
  // is ASP, although six newer languages follow it in the dialog filters.
  QTest::newRow("trailing dot: the last instance") << "a."
                                                   << "MultiASP";
  QTest::newRow("html") << "index.html"
                        << "MultiHTML";
  QTest::newRow("asp") << "default.asp"
                       << "MultiASP";
  QTest::newRow("js") << "x.js"
                      << "SynJavaScript";
  QTest::newRow("css") << "x.css"
                       << "SynCSS";
  QTest::newRow("vbs") << "x.vbs"
                       << "SynVBScript";
  QTest::newRow("sql") << "x.sql"
                       << "SynSQL";
  QTest::newRow("xslt") << "x.xslt"
                        << "SynXML";
  QTest::newRow("txt") << "notes.txt"
                       << "none";
  // ".ini" and ".txt" belong to the dialogs' Text entry, which has no instance behind it, so these
  // files stay without a highlighter.
  QTest::newRow("ini") << "setup.ini"
                       << "none";
  QTest::newRow("no extension") << "Makefile"
                                << "none";
  // The extension must come from the file name alone. If the whole path were searched for a dot,
  // ".php/Makefile" would be taken for one.
  QTest::newRow("dot in the folder only") << "dir.php/Makefile"
                                          << "none";
}

// Writes the file first and then starts the window with its path, so the highlighter seen is the
// one chosen while opening. The contents are a plain "x" line, which leaves the name as the only
// thing to go by.
void FormMainHighlightingTest::ByExtension() {
  QFETCH(QString, name);
  QFETCH(QString, instance);
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(name, "x\n");
  TFormMain& form = fixture.Start({path});
  // Comes after the start because the instance list belongs to the form. QSKIP ends this row
  // alone; the other rows still run.
  if (!Built(form, instance)) QSKIP("that language is not built yet");
  QCOMPARE(CurrentName(form), instance);
  QM_CHECK_SCRIPT(fixture);
}

// All names but the last have no extension, so the first line of the text is what can decide.
void FormMainHighlightingTest::Shebang_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("instance");
  QTest::newRow("sh") << "build" << QByteArray("#!/bin/sh\necho\n") << "SynShell";
  // The interpreter is the word after env, not env itself.
  QTest::newRow("env bash") << "run" << QByteArray("#!/usr/bin/env bash\n") << "SynShell";
  // Neither the digit after "python" nor the "-u" option may hinder the match.
  QTest::newRow("python3") << "tool" << QByteArray("#!/usr/bin/python3 -u\n") << "SynPython";
  QTest::newRow("not first line") << "x" << QByteArray("echo\n#!/bin/sh\n") << "none";
  // ".txt" matches no language, yet the shebang is still not consulted. Having an extension is
  // enough to rule it out, whether or not that extension is known.
  QTest::newRow("with an extension the extension decides")
      << "x.txt" << QByteArray("#!/bin/sh\n") << "none";
}

void FormMainHighlightingTest::Shebang() {
  QFETCH(QString, name);
  QFETCH(QByteArray, text);
  QFETCH(QString, instance);
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(name, text);
  TFormMain& form = fixture.Start({path});
  if (!Built(form, instance)) QSKIP("that language is not built yet");
  QCOMPARE(CurrentName(form), instance);
  QM_CHECK_SCRIPT(fixture);
}

// Gives the document a highlighter by hand first, because with none set "keeps what it has" could
// not be told apart from "was cleared".
void FormMainHighlightingTest::NoMatchKeepsTheHighlighter() {
  qmtest::TWindowFixture fixture;
  const QString path = fixture.WriteFile(QStringLiteral("notes.txt"), "x\n");
  TFormMain& form = fixture.Start({path});
  QCOMPARE(CurrentName(form), QStringLiteral("none"));
  LanguageItem(form, QStringLiteral("PHP"))->trigger();
  QCOMPARE(CurrentName(form), QStringLiteral("MultiPHP"));
  // Back to Automatic: nothing matches ".txt", so the document keeps what it has.
  form.MenuViewHighlightingAutomatic->trigger();
  // The menu mark moves to Automatic even though the highlighter stays, so the check mark alone
  // does not tell how the current highlighter was chosen.
  QVERIFY(form.MenuViewHighlightingAutomatic->isChecked());
  QCOMPARE(CurrentName(form), QStringLiteral("MultiPHP"));
  QM_CHECK_SCRIPT(fixture);
}

void FormMainHighlightingTest::ManualChoice() {
  qmtest::TWindowFixture fixture;
  const QString css = fixture.WriteFile(QStringLiteral("s.css"), "p {}\n");
  const QString sql = fixture.WriteFile(QStringLiteral("q.sql"), "select 1;\n");
  // The last path given becomes the current document, hence SynSQL below. The CSS file waits in
  // the tab before it.
  TFormMain& form = fixture.Start({css, sql});
  QCOMPARE(CurrentName(form), QStringLiteral("SynSQL"));
  LanguageItem(form, QStringLiteral("PHP"))->trigger();
  QVERIFY(LanguageItem(form, QStringLiteral("PHP"))->isChecked());
  // The language items and Automatic exclude each other, so choosing PHP must also take the mark
  // off Automatic.
  QVERIFY(!form.MenuViewHighlightingAutomatic->isChecked());
  QCOMPARE(CurrentName(form), QStringLiteral("MultiPHP"));
  // The form remembers the choice as a pointer to the instance in its list; the comparison is by
  // identity, not by name.
  QCOMPARE(form.ManualHighlighter, form.Highlighters().Find("MultiPHP"));
  // Every document gets the chosen instance when its tab becomes current.
  form.MenuViewPrevious->trigger();
  // By its extension this document would have SynCSS. MultiPHP here shows that the manual choice
  // is applied on the tab change and outranks the file name.
  QCOMPARE(CurrentName(form), QStringLiteral("MultiPHP"));
  // Each language item names its instance.
  const std::pair<const char*, const char*> items[] = {{"ASP", "MultiASP"},
                                                       {"C/C++", "SynCPP"},
                                                       {"CSS", "SynCSS"},
                                                       {"HTML", "MultiHTML"},
                                                       {"Java", "SynJava"},
                                                       {"JavaScript", "SynJavaScript"},
                                                       {"Perl", "SynPerl"},
                                                       {"PHP", "MultiPHP"},
                                                       {"SQL", "SynSQL"},
                                                       {"VBScript", "SynVBScript"},
                                                       {"XML", "SynXML"},
                                                       {"JSON", "SynJSON"},
                                                       {"Markdown", "MultiMarkdown"},
                                                       {"Python", "SynPython"},
                                                       {"Shell", "SynShell"},
                                                       {"TypeScript", "SynTypeScript"},
                                                       {"YAML", "SynYAML"}};
  for (const auto& [caption, instance] : items) {
    const QString name = QString::fromLatin1(instance);
    // Uses continue, since QSKIP would end the whole test and leave the remaining languages
    // unchecked.
    if (!Built(form, name)) continue;
    LanguageItem(form, QString::fromLatin1(caption))->trigger();
    QCOMPARE(CurrentName(form), name);
  }
  QM_CHECK_SCRIPT(fixture);
}

void FormMainHighlightingTest::Disable() {
  qmtest::TWindowFixture fixture;
  const QString js = fixture.WriteFile(QStringLiteral("a.js"), "var a;\n");
  const QString sql = fixture.WriteFile(QStringLiteral("q.sql"), "select 1;\n");
  TFormMain& form = fixture.Start({js, sql});
  // Going back and forth makes a.js current once, so it holds SynJavaScript before highlighting is
  // switched off. Then q.sql is current again when Disable is triggered.
  form.MenuViewPrevious->trigger();
  form.MenuViewNext->trigger();
  form.MenuViewHighlightingDisable->trigger();
  QVERIFY(form.MenuViewHighlightingDisable->isChecked());
  // The current document at once; the other when its tab next becomes current.
  QCOMPARE(CurrentName(form), QStringLiteral("none"));
  // Document 0 is a.js, the first path given. It is looked at without making its tab current,
  // since that would already take its highlighter away.
  QCOMPARE(NameOf(form, form.Document(0)->Editor()->Highlighter()),
           QStringLiteral("SynJavaScript"));
  form.MenuViewPrevious->trigger();
  QCOMPARE(CurrentName(form), QStringLiteral("none"));
  // Starts from a document that has no highlighter, so the result can come only from a new choice
  // by the ".js" extension.
  form.MenuViewHighlightingAutomatic->trigger();
  QCOMPARE(CurrentName(form), QStringLiteral("SynJavaScript"));
  QM_CHECK_SCRIPT(fixture);
}

void FormMainHighlightingTest::DialogFilters() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  // The order of this table is the order expected in both dialogs, and the texts are compared
  // character for character, including which lists have a blank after the comma.
  const std::pair<const char*, const char*> languages[] = {
      {"MultiPHP", "PHP (*.php, *.pht, *.phtml, *.php3, *.phps)"},
      {"SynCSS", "CSS (*.css)"},
      {"SynJavaScript", "JavaScript (*.js)"},
      {"MultiHTML", "HTML (*.htm,*.html, *.htx, *.otm, *.htt, *.shtm, *.shtml, *.stm)"},
      {"SynPerl", "Perl (*.pl, *.perl, *.pm, *.plx, *.cgi)"},
      {"SynJava", "Java (*.java)"},
      {"SynCPP", "C/C++ (*.c,*.cpp,*.h,*.hpp)"},
      {"SynXML", "XML (*.xml,*.xsd,*.xsl,*.xslt,*.dtd)"},
      {"SynVBScript", "VBScript (*.vbs)"},
      {"SynSQL", "SQL (*.sql)"},
      {"MultiASP", "ASP (*.asp)"},
      {"SynShell", "Shell (*.sh, *.bash, *.zsh, *.ksh, .bashrc, .profile)"},
      {"SynPython", "Python (*.py, *.pyw, *.pyi)"},
      {"SynTypeScript", "TypeScript (*.ts, *.mts, *.cts, *.tsx)"},
      {"SynJSON", "JSON (*.json, *.jsonc, *.json5, *.webmanifest, *.har)"},
      {"SynYAML", "YAML (*.yaml, *.yml)"},
      {"MultiMarkdown", "Markdown (*.md, *.markdown)"},
  };
  QStringList built;
  // Instances not built yet drop out of the expected list, which keeps the comparison exact at
  // each stage. Text is added outside the loop because no instance stands behind it.
  for (const auto& [instance, description] : languages)
    if (Built(form, QString::fromLatin1(instance))) built << QString::fromLatin1(description);
  built << QStringLiteral("Text (*.txt, *.ini, *.conf, *.diz, *.nfo)");

  QStringList openShown;
  for (const QString& entry : form.DlgOpen.filters) openShown << Shown(entry);
  QCOMPARE(openShown, QStringList{"Supported Types"} + built + QStringList{"All Files (*.*)"});
  QCOMPARE(form.DlgOpen.filterIndex, 0);
  QStringList saveShown;
  for (const QString& entry : form.DlgSave.filters) saveShown << Shown(entry);
  // The save dialog starts with "All Files" and has no "Supported Types", so index 0 means a
  // different entry in each dialog.
  QCOMPARE(saveShown, QStringList{"All Files (*.*)"} + built);
  QCOMPARE(form.DlgSave.filterIndex, 0);

  // The dialog's own patterns: the PHP entry matches its five extensions, "Supported Types"
  // every language's but not Text's, and "All Files" everything.
  QVERIFY(form.DlgOpen.filters[1].endsWith(QStringLiteral("(*.php *.pht *.phtml *.php3 *.phps)")));
  // The blanks around the patterns checked next make them match whole entries inside the list: "
  // *.java " cannot be found in a longer pattern.
  const QString supported = form.DlgOpen.filters.first();
  QVERIFY(supported.contains(QStringLiteral(" *.java ")));
  QVERIFY(supported.contains(QStringLiteral(" *.asp ")));
  // Markdown is the last language, so its last pattern stands directly before the closing bracket.
  // Anything added after it, such as Text's patterns, would break this.
  QVERIFY(supported.endsWith(QStringLiteral(" *.markdown)")));
  QVERIFY(!supported.contains(QStringLiteral("*.txt")));
#ifndef _WIN32
  // Outside Windows "*.*" matches only names with a dot, so the pattern for everything has to be a
  // plain star.
  QVERIFY(form.DlgOpen.filters.last().endsWith(QStringLiteral("(*)")));
#endif
  QM_CHECK_SCRIPT(fixture);
}

void FormMainHighlightingTest::SyntaxAndDialectChoice() {
  qmtest::TWindowFixture fixture;
  const QString css = fixture.WriteFile(QStringLiteral("s.css"), "p { border-width: 1em }\n");
  {
    // The inner block ends this reference before the second start, so the lines after it cannot
    // use the first window by mistake.
    TFormMain& form = fixture.Start({css});
    // Classic and the Sybase dialect at a first start.
    QVERIFY(!form.MenuViewHighlightingModern->isChecked());
    QCOMPARE(form.Highlighters().Syntax(), TSynSyntax::Classic);
    QCOMPARE(form.MenuViewHighlightingDialects.size(), THighlighters::kSQLDialectCount);
    // Checks both sides: the Sybase item must be marked and every other one must not be.
    for (const QAction* item : form.MenuViewHighlightingDialects)
      QCOMPARE(item->isChecked(), item->data().toString() == QLatin1String("sqlSybase"));

    form.MenuViewHighlightingModern->trigger();
    QVERIFY(form.MenuViewHighlightingModern->isChecked());
    QCOMPARE(form.Highlighters().SynCSS->Syntax(), TSynSyntax::Modern);
    // Languages without modern rules stay classic; the editor keeps its highlighter.
    QCOMPARE(form.Highlighters().SynVBScript->Syntax(), TSynSyntax::Classic);
    QCOMPARE(CurrentName(form), QStringLiteral("SynCSS"));

    // Found by the item's data, not its caption, so the test does not depend on what the menu
    // shows. It stays null if no item carries that value, which is checked before it is used.
    QAction* oracle = nullptr;
    for (QAction* item : form.MenuViewHighlightingDialects)
      if (item->data().toString() == QLatin1String("sqlOracle")) oracle = item;
    QVERIFY(oracle);
    oracle->trigger();
    QVERIFY(oracle->isChecked());
    if (TSynSQLSyn* sql = form.Highlighters().SQL())
      QCOMPARE(sql->SQLDialect(), TSQLDialect::sqlOracle);
    // The first window must agree to close before the second start reads the two choices back.
    QVERIFY(form.close());
  }
  // Both choices come back with the next start.
  TFormMain& form = fixture.Start();
  QVERIFY(form.MenuViewHighlightingModern->isChecked());
  QCOMPARE(form.Highlighters().SynCSS->Syntax(), TSynSyntax::Modern);
  if (TSynSQLSyn* sql = form.Highlighters().SQL())
    QCOMPARE(sql->SQLDialect(), TSQLDialect::sqlOracle);
  QM_CHECK_SCRIPT(fixture);
}

// The class uses Q_OBJECT inside a .cpp file, so its generated moc code has to be included after
// it; without that the program does not link.
QM_APP_TEST_MAIN(FormMainHighlightingTest)
#include "FormMainHighlightingTest.moc"
