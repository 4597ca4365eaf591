// The main window as a frame: every menu item's caption, key, check and hint in its place,
// the popup menus, the toolbar, the status panels, the hint line, Help and About, the
// standard error box, and the start with nothing to open.
#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "app/AppConfig.h"
#include "app/FormSplash.h"
#include "app/StatusBar.h"
#include "tests/app/AppTestSupport.h"

namespace {

// One menu row: caption, shortcuts, hint and "c" (check), "r" (radio) or "" for a plain
// item, a leading "*" on the check kind when it starts checked; "-" is a separator and
// ">" a submenu.
struct TRow {
  // The text as the action holds it, with the "&" of its access key and any dots.
  QString caption;
  QString keys;
  QString kind;
  QString hint;
};

// Turns a menu into rows in the order its actions stand. It goes one level deep: a submenu gives
// just its own row, and its items are checked by a data row of their own.
QList<TRow> RowsOf(const QMenu* menu) {
  QList<TRow> rows;
  for (QAction* action : menu->actions()) {
    // Handled first, so that whatever else a separator action carries stays out of the row; it
    // becomes "-|||".
    if (action->isSeparator()) {
      rows.append({QStringLiteral("-"), {}, {}, {}});
      continue;
    }
    QString kind;
    // The submenu test comes before the check test, so a submenu is marked ">" whatever other
    // properties its action has. Among checkable items, belonging to an action group is what makes
    // one "r" instead of "c": a marked radio item gives "*r".
    if (action->menu())
      kind = QStringLiteral(">");
    else if (action->isCheckable())
      kind = QString(action->isChecked() ? QStringLiteral("*") : QString()) +
             (action->actionGroup() ? QStringLiteral("r") : QStringLiteral("c"));
    // An action can have several shortcuts, and their order counts: "Previous File" must give
    // "Ctrl+Alt+Left, Ctrl+PgUp". The portable form keeps the key names the same on each platform
    // and in each language.
    QStringList keys;
    for (const QKeySequence& key : action->shortcuts())
      keys << key.toString(QKeySequence::PortableText);
    rows.append({action->text(), keys.join(QStringLiteral(", ")), kind, action->statusTip()});
  }
  return rows;
}

// Makes one string of the rows, so that the data table can hold a whole menu in one column. The
// first File row becomes "&New...|Ctrl+N||Create new file" and a line break. The four texts go in
// with a single arg() call, so a "%" sign in one of them is not taken for a place to fill.
QString Show(const QList<TRow>& rows) {
  QString text;
  for (const TRow& r : rows)
    text += QStringLiteral("%1|%2|%3|%4\n").arg(r.caption, r.keys, r.kind, r.hint);
  return text;
}

}  // namespace

// Each test that needs the window starts it in a fixture of its own, so toggles, sizes and menu
// marks begin from their defaults every time. SplashGivesWayToAQuestion does without the main
// window.
class FormMainLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void MainMenuBar();
  void Menus_data();
  void Menus();
  void RadioGroups();
  void Toolbar();
  void ToolbarFollowsTheEditor();
  void StatusPanels();
  void HintLine();
  void HelpAndAbout();
  void StartWithNothingToOpen();
  void SplashGivesWayToAQuestion();
  void StandardErrorBox();
  void ExplorerToggle();
};

// Started without a path, the window holds one new document, and its caption forms the second half
// of the title.
void FormMainLayoutTest::MainMenuBar() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  QStringList titles;
  for (QAction* action : form.Menu->actions()) titles << action->text();
  QCOMPARE(titles,
           (QStringList{"&File", "&Edit", "&Search", "&View", "&Options", "&Tools", "&Window", "&Help"}));
  QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere - Untitled"));
  QM_CHECK_SCRIPT(fixture);
}

// The first column is the object name by which Menus() looks the menu up, not its caption; the
// second is the exact text Show() must give. The check marks in the rows are those of a first
// start with one untitled document.
void FormMainLayoutTest::Menus_data() {
  QTest::addColumn<QString>("menu");
  QTest::addColumn<QString>("rows");
  QTest::newRow("File") << "MenuFile"
                        << "&New...|Ctrl+N||Create new file\n"
                           "&Open...|Ctrl+O||Open existing file from disk\n"
                           "-|||\n"
                           "&Save|Ctrl+S||Save file to disk\n"
                           "Save &As...|||Save current file as...\n"
                           "Save All|||Save all open files to disk\n"
                           "-|||\n"
                           "&Close|Ctrl+W||Close current file\n"
                           "Close All|||Close all open files\n"
                           "-|||\n"
                           "Print...|Ctrl+P||Print...\n"
                           "-|||\n"
                           "Reopen with Encoding...|||Read the file again in another encoding\n"
                           "Save with Encoding...|||Save the file in another encoding\n"
                           "Line Breaks||>|\n"
                           "-|||\n"
                           "E&xit|||Exit Quillmere\n";
  // A new document has the platform's break.
  const bool lf = kPlatformLineBreak == TLineBreak::lbLF;
  // The mark depends on the platform: where LF is native the first row reads "LF||*r|" and the
  // second "CR LF||r|"; elsewhere the two marks change places. CR is never the marked one.
  QTest::newRow("Line Breaks") << "MenuFileLineBreak"
                               << QString(lf ? "LF||*r|" : "LF||r|") +
                                      "End lines with LF (Linux, macOS)\n" +
                                      (lf ? "CR LF||r|" : "CR LF||*r|") +
                                      "End lines with CR LF (Windows)\n"
                                      "CR||r|End lines with CR (classic Mac OS)\n";
  // Repeats the two encoding commands and the three line break items of the File menu, so a change
  // to one of those captions or hints has to be made in both rows.
  QTest::newRow("PopupEncoding") << "PopupEncoding"
                                 << QString(
                                        "Reopen with Encoding...|||Read the file again in "
                                        "another encoding\n"
                                        "Save with Encoding...|||Save the file in another "
                                        "encoding\n"
                                        "-|||\n") +
                                        (lf ? "LF||*r|" : "LF||r|") +
                                        "End lines with LF (Linux, macOS)\n" +
                                        (lf ? "CR LF||r|" : "CR LF||*r|") +
                                        "End lines with CR LF (Windows)\n"
                                        "CR||r|End lines with CR (classic Mac OS)\n";
  QTest::newRow("Edit") << "MenuEdit"
                        << "&Undo|Ctrl+Z||Undo last operation\n"
                           "&Redo|Ctrl+Shift+Z||Redo last operation\n"
                           "-|||\n"
                           "C&ut|Ctrl+X||Cut selected text to clipboard\n"
                           "&Copy|Ctrl+C||Copy selected text to disk\n"
                           "&Paste|Ctrl+V||Paste text from clipboard\n"
                           "Select &All|Ctrl+A||Select all text in current file\n"
                           "-|||\n"
                           "Jump to line...|Ctrl+J||Jump to specified line in file\n"
                           "Date/Time|F7||\n"
                           "-|||\n"
                           "&Indent|Ctrl+Shift+.||Indent text\n"
                           "Unindent|Ctrl+Shift+,||Unindent text\n"
                           "-|||\n"
                           "To Lower Case|||Convert Text to Lower Case\n"
                           "To Upper Case|||Convert Text to Upper Case\n";
  QTest::newRow("Search") << "MenuSearch"
                          << "&Find...|Ctrl+F||Find text in current file\n"
                             "Find Next|F3||Find next occurance of text\n"
                             "&Replace...|Ctrl+R||Replace text in current file\n"
                             "-|||\n"
                             "Find in F&iles...|Ctrl+Shift+F||Find text in the files of a folder\n"
                             "Next Result|F4||Go to the next found line\n"
                             "Previous Result|Shift+F4||Go to the previous found line\n"
                             "Show Find Results|F12||Show or hide the Find in Files results\n";
  // The toolbar, the explorer and the status bar start shown, hence the three "*c". "Zoom In"
  // lists three shortcuts, the last one for the numeric keypad; "Ctrl++" there is the plus key
  // itself after the joining plus.
  QTest::newRow("View") << "MenuView"
                        << "Previous File|Ctrl+Alt+Left, Ctrl+PgUp||Goto previously opened file\n"
                           "Next File|Ctrl+Alt+Right, Ctrl+PgDown||Goto next opened file\n"
                           "-|||\n"
                           "Show Toolbar||*c|Show Toolbar\n"
                           "Show Explorer|F8|*c|Show Explorer\n"
                           "Show Status Bar||*c|Show Status Bar\n"
                           "-|||\n"
                           "Refresh|F5||Refresh file tree/list and edit window\n"
                           "Execute File...|F9||Execute (Run) file in default handler\n"
                           "Execute Command...|F10||Run a specific command\n"
                           "-|||\n"
                           "Highlighting||>|\n"
                           "-|||\n"
                           "Word Wrap|Alt+Z|c|Wrap long lines at the window's edge\n"
                           "-|||\n"
                           "Zoom In|Ctrl++, Ctrl+=, Ctrl+Num++||Show the text larger\n"
                           "Zoom Out|Ctrl+-, Ctrl+Num+-||Show the text smaller\n"
                           "Reset Zoom|Ctrl+0, Ctrl+Num+0||"
                           "Show the text at the editor font's own size\n"
                           "-|||\n"
                           "&Colour Scheme||>|\n";
  QTest::newRow("Colour Scheme")
      << "MenuViewColourScheme"
      << "&Classic||*r|The program's long-standing colours\n"
         "&Light||r|Dark text on a light page, for contrast\n"
         "&Dark||r|Light text on a dark page, for contrast\n"
         "&Follow System||r|Light or Dark as the desktop's colours are\n";
  // "Modern Syntax" is a plain check, not a radio item: it is switched on top of whichever
  // language is chosen. The seventeen languages stand between the second and third separators,
  // with the newer six after XML.
  QTest::newRow("Highlighting") << "MenuViewHighlighting"
                                << "Disable||r|Turn syntax highlighting off\n"
                                   "-|||\n"
                                   "Automatic||*r|Enable automatic syntax highlighting\n"
                                   "-|||\n"
                                   "ASP||r|\nC/C++||r|\nCSS||r|\nHTML||r|\nJava||r|\n"
                                   "JavaScript||r|\nPerl||r|\nPHP||r|\nSQL||r|\nVBScript||r|\n"
                                   "XML||r|\nJSON||r|\nMarkdown||r|\nPython||r|\n"
                                   "Shell||r|\nTypeScript||r|\nYAML||r|\n"
                                   "-|||\n"
                                   "Modern Syntax||c|Highlight languages as their current standards "
                                   "define them\n"
                                   "SQL Dialect||>|\n";
  // The captions are the dialects' identifiers as they stand. Ten rows are expected, with Sybase
  // marked until another dialect is chosen.
  QTest::newRow("SQL Dialect") << "MenuViewHighlightingSQLDialect"
                               << "sqlStandard||r|Highlight SQL as this dialect\n"
                                  "sqlInterbase6||r|Highlight SQL as this dialect\n"
                                  "sqlMSSQL7||r|Highlight SQL as this dialect\n"
                                  "sqlMySQL||r|Highlight SQL as this dialect\n"
                                  "sqlOracle||r|Highlight SQL as this dialect\n"
                                  "sqlSybase||*r|Highlight SQL as this dialect\n"
                                  "sqlIngres||r|Highlight SQL as this dialect\n"
                                  "sqlMSSQL2K||r|Highlight SQL as this dialect\n"
                                  "sqlPostgreSQL||r|Highlight SQL as this dialect\n"
                                  "sqlSQLite||r|Highlight SQL as this dialect\n";
  // The three selection modes are radio items; all the others that carry a mark are independent
  // checks. The "*" signs record which options are on by default, so changing a default means
  // changing this row too.
  QTest::newRow("Options")
      << "MenuOptions"
      << "Set Editor Font...|||Set Default Editor Font\n"
         "Date/Time Format...|||Customize Date/Time Format\n"
         "-|||\n"
         "Normal Select|Ctrl+Shift+N|*r|Normal Select\n"
         "Line Select|Ctrl+Shift+L|r|Line Select\n"
         "Column Select|Ctrl+Shift+C|r|Column Select\n"
         "-|||\n"
         "Restore Last Opened Files||*c|Option to Restore Last Opened Files on Startup\n"
         "Match Dialogs with Explorer||c|Match Dialogs with Explorer\n"
         "-|||\n"
         "Auto Indent||*c|Auto Indent new lines\n"
         "Drag and Drop Editing||*c|Enabled Drag and Drop Editing\n"
         "Keep Caret X||*c|Keep Horizontal Position when moving between lines\n"
         "Right Click Sensitive||c|Be Right Click Sensitive on selection\n"
         "Scroll Past EOF||c|Scroll Past End of File\n"
         "Scroll Past EOL||c|Scroll Past End of Line\n"
         "Show Scroll Hint||c|Show Scroll Hint\n"
         "Show Special Characters||c|Show Special Characters (Tabs, Spaces etc.)\n";
  QTest::newRow("Tools") << "MenuTools"
                         << "Toggle Comment|Ctrl+/||Comment or uncomment the selected lines\n"
                            "-|||\n"
                            "Duplicate Line|Ctrl+D||Duplicate the selected lines\n"
                            "Delete Line|Ctrl+Shift+K||Delete the selected lines\n"
                            "Move Line Up|Alt+Up||Move the selected lines up\n"
                            "Move Line Down|Alt+Down||Move the selected lines down\n"
                            "-|||\n"
                            "Trim Trailing Whitespace|||Remove blanks at the ends of all lines\n"
                            "-|||\n"
                            "Go to Matching Bracket|Ctrl+M||Move to the bracket or tag that pairs "
                            "with the one at the caret\n"
                            "-|||\n"
                            "Tab &Width||>|Set the width of a tab\n"
                            "Insert &Spaces||c|Tab and Indent insert spaces to the next tab stop\n"
                            "Smart &Indent||c|Indent one level more after a line that opens a "
                            "block\n"
                            "Auto-&Close Brackets||c|Close brackets, quotes and tags as they are "
                            "typed\n"
                            "Trim Trailing Whitespace on Sa&ve||c|Remove blanks at the ends of all "
                            "lines at each save\n";
  // The access keys are the digits themselves, and 4 is the width at a first start.
  QTest::newRow("ToolsTabWidth") << "MenuToolsTabWidth"
                                 << "&2||r|Tabs 2 characters wide\n"
                                    "&4||*r|Tabs 4 characters wide\n"
                                    "&8||r|Tabs 8 characters wide\n";
  QTest::newRow("Help") << "MenuHelp"
                        << "Visit Homepage...|||Visit my homepage for updates, comments etc.\n"
                           "Email Author...|||Send me an Email\n"
                           "-|||\n"
                           "&About...|||Show About box\n";
  // The items of this popup have no hints, so the last field is empty in each row. It is also the
  // one menu that Menus() expects to have a default action.
  QTest::newRow("PopupFiles") << "PopupFiles"
                              << "Open|||\n-|||\nRename...|F2||\nDelete...|Del||\nRefresh|F5||\n"
                                 "-|||\nNew Folder...|||\n-|||\nColumns||>|\n";
  QTest::newRow("PopupFilesColumns") << "PopupFilesColumns"
                                     << "File Size||c|\nDate Modified||c|\n";
  // The same captions, keys and hints as the save and close items of the File menu, in the same
  // order.
  QTest::newRow("PopupPage") << "PopupPage"
                             << "&Save|Ctrl+S||Save file to disk\n"
                                "Save &As...|||Save current file as...\n"
                                "Save All|||Save all open files to disk\n"
                                "-|||\n"
                                "&Close|Ctrl+W||Close current file\n"
                                "Close All|||Close all open files\n";
  // Equal to the first seven rows of the Edit menu. Undo has to stay first, because HintLine()
  // takes this popup's first action and expects its hint.
  QTest::newRow("PopupEditor") << "PopupEditor"
                               << "&Undo|Ctrl+Z||Undo last operation\n"
                                  "&Redo|Ctrl+Shift+Z||Redo last operation\n"
                                  "-|||\n"
                                  "C&ut|Ctrl+X||Cut selected text to clipboard\n"
                                  "&Copy|Ctrl+C||Copy selected text to disk\n"
                                  "&Paste|Ctrl+V||Paste text from clipboard\n"
                                  "Select &All|Ctrl+A||Select all text in current file\n";
}

// Runs once for each data row with a window of its own, so a menu is seen as it is directly after
// the start.
void FormMainLayoutTest::Menus() {
  QFETCH(QString, menu);
  QFETCH(QString, rows);
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  const auto* found = form.findChild<QMenu*>(menu);
  // A menu whose object name does not match gives null here. The check stops the row with the name
  // in the message before RowsOf() would use the pointer.
  QVERIFY2(found, qPrintable(menu));
  QCOMPARE(Show(RowsOf(found)), rows);
  // The default action is the one Qt shows as the menu's main choice. Just PopupFiles has one, its
  // "Open" item; for the other menus the call must give null.
  QVERIFY(found->defaultAction() ==
          (menu == QLatin1String("PopupFiles") ? form.PopupFilesOpen : nullptr));
  QM_CHECK_SCRIPT(fixture);
}

void FormMainLayoutTest::RadioGroups() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  // All nineteen Highlighting items (Disable, Automatic, eleven classic and six newer
  // languages) are one group, the three selection modes another.
  QActionGroup* highlighting = form.MenuViewHighlightingDisable->actionGroup();
  // Exclusive means that marking one item takes the mark off the rest. The test for null comes
  // first, because the item might be in no group at all.
  QVERIFY(highlighting && highlighting->isExclusive());
  QCOMPARE(highlighting->actions().size(), 19);
  for (QAction* item : form.MenuViewHighlightingItems) QCOMPARE(item->actionGroup(), highlighting);
  // This must be a different group from the highlighting one; if they were shared, choosing a
  // selection mode would clear the mark of the language.
  QActionGroup* select = form.MenuOptionsNormalSelect->actionGroup();
  QVERIFY(select && select != highlighting && select->isExclusive());
  QCOMPARE(select->actions().size(), 3);
  // Two effects are checked: the group takes the mark off Normal, and the current editor itself
  // has changed to column mode.
  form.MenuOptionsColumnSelect->trigger();
  QVERIFY(!form.MenuOptionsNormalSelect->isChecked());
  QCOMPARE(form.CurrentEditor()->SelectionMode(), TSelectionMode::smColumn);
  QM_CHECK_SCRIPT(fixture);
}

void FormMainLayoutTest::Toolbar() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  QStringList order;
  // children() lists objects in the order they were made the toolbar's children, which is the
  // order checked here. It also returns objects that are not widgets, such as a layout; for these
  // the cast gives null and they are passed over.
  for (QObject* child : form.Toolbar->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget) continue;
    // All buttons share one size. The empty tool tip is on purpose part of the check: a button's
    // hint is its status tip, shown in the status bar. An entry reads "BtnNew=Create new file".
    if (auto* button = qobject_cast<QToolButton*>(widget)) {
      QCOMPARE(button->size(), QSize(24, 23));
      QCOMPARE(button->iconSize(), QSize(17, 17));
      QVERIFY(!button->icon().isNull());
      QVERIFY(button->toolTip().isEmpty());
      order << button->objectName() + QLatin1Char('=') + button->statusTip();
    } else if (widget == form.PanelFind) {
      order << widget->objectName() + QLatin1Char('=') + widget->statusTip();
    } else {
      // Any other widget must be a gap 8 pixels wide and is noted as "|". A new control of another
      // kind would fail here instead of going unnoticed.
      QCOMPARE(widget->width(), 8);
      order << QStringLiteral("|");
    }
  }
  QCOMPARE(order,
           (QStringList{
               "BtnNew=Create new file", "BtnOpen=Open existing file from disk",
               "BtnSave=Save file to disk", "BtnSaveAll=Save all open files to disk",
               "BtnPrint=Print", "|", "BtnUndo=Undo last operation", "BtnRedo=Redo last operation",
               "|", "BtnCut=Cut selected text to clipboard", "BtnCopy=Copy selected text to disk",
               "BtnPaste=Paste text from clipboard", "|", "PanelFind=Find text in current file",
               "BtnFindNext=Find next occurance of text", "BtnFind=Find text in current file",
               "BtnReplace=Replace text in current file"}));
  // The search box sits inside PanelFind, and the loop sees direct children alone, so it is
  // checked separately.
  QCOMPARE(form.ComboFind->parentWidget(), form.PanelFind);
  QVERIFY(form.ComboFind->x() >= 42);
  QCOMPARE(form.ComboFind->width(), 109);
  QM_CHECK_SCRIPT(fixture);
}

void FormMainLayoutTest::ToolbarFollowsTheEditor() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  // Reads the buttons afresh at each call and puts them in one line, with 1 for enabled and 0 for
  // disabled, so a failure shows the state of all five at once.
  const auto states = [&form] {
    return QString::fromLatin1("save %1 undo %2 redo %3 cut %4 copy %5")
        .arg(form.BtnSave->isEnabled())
        .arg(form.BtnUndo->isEnabled())
        .arg(form.BtnRedo->isEnabled())
        .arg(form.BtnCut->isEnabled())
        .arg(form.BtnCopy->isEnabled());
  };
  // A new, untouched document has nothing to save, undo, redo or copy.
  QCOMPARE(states(), QStringLiteral("save 0 undo 0 redo 0 cut 0 copy 0"));
  fixture.Type(QStringLiteral("abc"));
  // Typing makes the document modified and gives it something to undo, but there is no selection
  // yet, so cut and copy stay off.
  QCOMPARE(states(), QStringLiteral("save 1 undo 1 redo 0 cut 0 copy 0"));
  form.CurrentEditor()->SelectAll();
  // Selecting is not an edit: save, undo and redo stay as they were, and just cut and copy change.
  QCOMPARE(states(), QStringLiteral("save 1 undo 1 redo 0 cut 1 copy 1"));
  form.CurrentEditor()->Undo();
  // Undo takes back the only edit, so the document counts as unmodified again and save goes off.
  // The selection is gone with the text, and redo has become possible.
  QCOMPARE(states(), QStringLiteral("save 0 undo 0 redo 1 cut 0 copy 0"));
  // Paste follows the clipboard, whoever fills or empties it, with the caret where it was.
  QApplication::clipboard()->clear();
  // The first clear() gives a known start, since the clipboard is shared with other programs and
  // may hold anything. News of a change can arrive through the event loop, so the test waits
  // instead of looking once.
  QTRY_VERIFY(!form.BtnPaste->isEnabled());
  QApplication::clipboard()->setText(QStringLiteral("x"));
  QTRY_VERIFY(form.BtnPaste->isEnabled());
  QApplication::clipboard()->clear();
  QTRY_VERIFY(!form.BtnPaste->isEnabled());
  // The menu items stay usable whatever the buttons show.
  QVERIFY(form.MenuFileSave->isEnabled());
  QM_CHECK_SCRIPT(fixture);
}

void FormMainLayoutTest::StatusPanels() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  QCOMPARE(form.Status->height(), 19);
  // The last panel shows the encoding and the line break; the hint panel takes the rest.
  const int widths[] = {-1, 100, 120, 100, 40, TStatusBar::kEncodingPanelWidth};
  // Starts at 1 because panel 0 is the hint panel, whose width is not fixed; the -1 in its place
  // is never compared.
  for (int panel = 1; panel < TStatusBar::kPanelCount; ++panel)
    QCOMPARE(form.Status->PanelWidth(panel), widths[panel]);
  // The three widths are the starting one, a wider and a narrower one. The four fixed panels take
  // 100 + 120 + 100 + 40 = 360, and 380 leaves 20 more outside the panels. When the sum no longer
  // fits, the hint panel stops at 0 instead of turning negative.
  for (int width : {632, 900, 400}) {
    form.resize(width, 488);
    // The new width reaches the panels when the layout is done, which can be after resize()
    // returns, so the comparison is repeated until it holds.
    QTRY_COMPARE(form.Status->PanelWidth(TStatusBar::HintPanel),
                 std::max(0, form.Status->width() - 380 - TStatusBar::kEncodingPanelWidth));
  }
  QCOMPARE(form.Status->PanelText(TStatusBar::SizePanel), QStringLiteral("0 bytes"));
  QCOMPARE(form.Status->PanelText(TStatusBar::DatePanel), QStringLiteral("New File"));
  QCOMPARE(form.Status->PanelText(TStatusBar::PositionPanel), QStringLiteral("Line 1 Col 1"));
  QCOMPARE(form.Status->PanelText(TStatusBar::ModePanel), QStringLiteral("INS"));
  QCOMPARE(form.Status->PanelText(TStatusBar::EncodingPanel), kPlatformLineBreak == TLineBreak::lbLF
                                                                  ? QStringLiteral("UTF-8 LF")
                                                                  : QStringLiteral("UTF-8 CR LF"));
  // Set on the editor, not by a key, so this checks that the status bar follows the editor's own
  // state.
  form.CurrentEditor()->SetInsertMode(false);
  QCOMPARE(form.Status->PanelText(TStatusBar::ModePanel), QStringLiteral("OVR"));
  // A text wider than its panel widens it; the hint panel gives up the room, and gets it
  // back when the text fits again. The window is wide enough for the hint panel to show it.
  const int rest = 380 + TStatusBar::kEncodingPanelWidth;
  form.resize(900, 488);
  QTRY_COMPARE(form.Status->PanelWidth(TStatusBar::HintPanel), form.Status->width() - rest);
  const QFontMetrics metrics(form.Status->font());
  // Each text is chosen to be too wide for its panel, 100, 120 and 100 pixels, in the status bar's
  // font.
  const std::pair<int, QString> texts[] = {
      {TStatusBar::SizePanel, QStringLiteral("103,000,000,000 bytes")},
      {TStatusBar::DatePanel, QStringLiteral("Wednesday 28/12/2026 23:59:59")},
      {TStatusBar::PositionPanel, QStringLiteral("Line 2180140 Col 1234567")},
  };
  // One panel at a time is widened and put back, so the hint panel's loss can be compared with the
  // growth of that one panel.
  for (const auto& [panel, text] : texts) {
    const QString before = form.Status->PanelText(panel);
    form.Status->SetPanelText(panel, text);
    // How far the panel has gone beyond its fixed width. If a text needed 150 pixels in a panel of
    // 100, this would be 50, and the hint panel would have to be exactly 50 narrower.
    const int grown = form.Status->PanelWidth(panel) - widths[panel];
    // The panel must hold the text as measured in the bar's font plus 6 pixels. A growth of 0 is
    // refused as well, since then the text would have fitted and the case would prove nothing.
    QVERIFY2(grown > 0 && form.Status->PanelWidth(panel) >= metrics.horizontalAdvance(text) + 6,
             qPrintable(text));
    QCOMPARE(form.Status->PanelWidth(TStatusBar::HintPanel), form.Status->width() - rest - grown);
    // Putting the old text back must return both panels to their exact widths; a panel that only
    // ever grew would fail here.
    form.Status->SetPanelText(panel, before);
    QCOMPARE(form.Status->PanelWidth(panel), widths[panel]);
    QCOMPARE(form.Status->PanelWidth(TStatusBar::HintPanel), form.Status->width() - rest);
  }
  QM_CHECK_SCRIPT(fixture);
}

void FormMainLayoutTest::HintLine() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  // Reads the hint panel at each call, so every check below sees the text left by the last event.
  const auto hint = [&form] { return form.Status->PanelText(TStatusBar::HintPanel); };
  // A control's hint travels up to the window.
  QStatusTipEvent open(form.BtnOpen->statusTip());
  // sendEvent() delivers at once, so the panel can be read on the next line without waiting. The
  // button does not handle the tip itself; the event is passed on to its parents until the window
  // takes it.
  QApplication::sendEvent(form.BtnOpen, &open);
  QCOMPARE(hint(), QStringLiteral("Open existing file from disk"));
  // Leaving it, or a control without a hint, leaves the text in place.
  QStatusTipEvent empty{QString()};
  // Qt clears a status line by sending an empty tip. Here the empty tip must be ignored, otherwise
  // the hint would vanish each time the mouse left a control.
  QApplication::sendEvent(form.Page, &empty);
  QCOMPARE(hint(), QStringLiteral("Open existing file from disk"));
  // Highlighted items of the menu bar's menus and of the popup menus show theirs.
  form.MenuFileSaveAs->showStatusText(form.Menu);
  QCOMPARE(hint(), QStringLiteral("Save current file as..."));
  // With no object given, Qt sends the tip to the action's parent. This covers the popup menus,
  // which are not reached through the menu bar.
  form.PopupEditor->actions().first()->showStatusText();
  QCOMPARE(hint(), QStringLiteral("Undo last operation"));
  // An item without a hint keeps the old one.
  form.MenuEditTimestamp->showStatusText(form.Menu);
  QCOMPARE(hint(), QStringLiteral("Undo last operation"));
  QM_CHECK_SCRIPT(fixture);
}

void FormMainLayoutTest::HelpAndAbout() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  form.MenuHelpVisitHomepage->trigger();
  form.MenuHelpEmailAuthor->trigger();
  // The answer has to be in place before the About item is triggered, because the box asks for it
  // while trigger() is still running. The two items before it open an address and need no answer.
  fixture.Ui().AnswerMessage(mbOK);
  form.MenuHelpAbout->trigger();
  const auto& asked = fixture.Ui().Asked();
  // The number is checked first, since the lines below index the list up to 2. The entries stand
  // in the order asked: homepage, mail, About box.
  QCOMPARE(int(asked.size()), 3);
  QCOMPARE(asked[0].sort, TScriptedUserInterface::TSort::Url);
  QCOMPARE(asked[0].text, QStringLiteral(QM_HOMEPAGE_URL));
  QCOMPARE(asked[1].text, QStringLiteral("mailto:" QM_AUTHOR_EMAIL));
  // A custom message has no standard caption of its own, so the caption checked at the end is the
  // program's name and version, the same words the box's text begins with.
  QCOMPARE(asked[2].kind, TMsgKind::mtCustom);
  QCOMPARE(asked[2].buttons, TMsgButtons(mbOK));
  QVERIFY(asked[2].text.startsWith(QStringLiteral("Quillmere 1.4")));
  QVERIFY(asked[2].text.contains(QStringLiteral(QM_HOMEPAGE_URL)));
  QVERIFY(asked[2].text.contains(QStringLiteral(QM_AUTHOR_EMAIL)));
  QCOMPARE(CaptionOf(TMsgKind::mtCustom), QStringLiteral("Quillmere 1.4"));
  QM_CHECK_SCRIPT(fixture);
}

void FormMainLayoutTest::StartWithNothingToOpen() {
  qmtest::TWindowFixture fixture;
  // Declared before the form, so it is destroyed after it; the form is given its address.
  TFormSplash splash;
  splash.ShowNow();
  QCOMPARE(splash.size(), QSize(158, 96));
  // Built directly instead of through the fixture, so that the splash can be passed in. The two
  // paths are a file that does not exist and a folder, and neither may leave a document behind.
  TFormMain form({fixture.Path(QStringLiteral("missing.txt")), fixture.Folder()}, &splash);
  QVERIFY(splash.isHidden());
  // The text stays readable after the splash is hidden, which lets the test see the last step that
  // was announced.
  QCOMPARE(splash.Status(), QStringLiteral("Loading Settings..."));
  // The window is never without a document: when none of the paths can be opened, one untitled
  // document takes their place.
  QCOMPARE(form.DocumentCount(), 1);
  QCOMPARE(form.Document(0)->Caption(), QStringLiteral("Untitled"));
  QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere - Untitled"));
  QCOMPARE(form.size(), QSize(632, 488));
  QM_CHECK_SCRIPT(fixture);
}

void FormMainLayoutTest::SplashGivesWayToAQuestion() {
  TFormSplash splash;
  splash.ShowNow();
  // With the stay-on-top flag the splash could cover a question that waits for an answer, and the
  // start would seem to hang.
  QVERIFY(!(splash.windowFlags() & Qt::WindowStaysOnTopHint));
  // A real box, as a question asked while the program starts would be.
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), QStringLiteral("x"),
                  QMessageBox::Ok);
  bool splashShownWithTheBox = true;
  // A timer of 0 fires once exec() runs its event loop, when the box is already on the screen.
  // That is the moment to look at the splash; accept() then closes the box, so the test does not
  // wait for a user. The value starts as true, so it must really be changed for the test to pass.
  QTimer::singleShot(0, &box, [&] {
    splashShownWithTheBox = splash.isVisible();
    box.accept();
  });
  box.exec();
  QVERIFY(!splashShownWithTheBox);
}

void FormMainLayoutTest::StandardErrorBox() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  // RunCommand() must let no exception out, or the test itself would end here. One derived from
  // std::exception is reported with its own message.
  form.RunCommand([] { throw std::runtime_error("Disk on fire"); });
  // An int has no message to show, so the fixed sentence is reported instead.
  form.RunCommand([] { throw 42; });
  // Both errors are expected, in the order thrown, which also shows that the first one did not
  // keep the second command from running.
  QCOMPARE(fixture.Ui().Exceptions(),
           (QStringList{"Disk on fire", "An unexpected error stopped the command."}));
  QVERIFY(fixture.Settled());
  QM_CHECK_SCRIPT(fixture);
}

void FormMainLayoutTest::ExplorerToggle() {
  qmtest::TWindowFixture fixture;
  TFormMain& form = fixture.Start();
  QVERIFY(form.ExplorerPanel->isVisible());
  QCOMPARE(form.Splitter1->handleWidth(), 2);
  QCOMPARE(form.ExplorerPanel->width(), 165);
  form.MenuViewExplorer->trigger();
  QVERIFY(!form.ExplorerPanel->isVisible());
  // Handle 1 is the one between the first and second widgets; Qt keeps handle 0 hidden at all
  // times. It must go along with the panel, or a bar would be left to drag with nothing beside it.
  // The splitter may update later, hence the waiting check.
  QTRY_VERIFY(!form.Splitter1->handle(1)->isVisible());
  form.MenuViewExplorer->trigger();
  QVERIFY(form.ExplorerPanel->isVisible());
  QTRY_VERIFY(form.Splitter1->handle(1)->isVisible());
  // right() is the last pixel inside the panel, so a panel 165 wide at 0 ends at 164, and a handle
  // at 164 or beyond passes. A handle left at its old place over the panel would not.
  QVERIFY(form.Splitter1->handle(1)->x() >= form.ExplorerPanel->geometry().right());
  QM_CHECK_SCRIPT(fixture);
}

// As the class with Q_OBJECT stands in this .cpp file, its moc code is included at the very end,
// after the full class definition.
QM_APP_TEST_MAIN(FormMainLayoutTest)
#include "FormMainLayoutTest.moc"
