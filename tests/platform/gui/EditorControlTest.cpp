// The editor widget as a user meets it: keys and mouse on a shown widget, the clipboard, the
// painted pixels of a line against its tokens' styles, and the status signal. The text model
// underneath has its own tests; these check what the widget adds.
//
// Text with marks: "|" is the caret, "^" the other end of the selection (none: nothing
// selected), "\n" breaks lines.
#include "platform/editor/EditorControl.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QBackingStore>
#include <QPaintEvent>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/editor/CharNav.h"
#include "platform/editor/EditorModel.h"
#include "platform/editor/LineStateCache.h"
#include "platform/editor/TextBuffer.h"
#include "app/Highlighters.h"
#include "highlight/SynHighlighterMulti.h"
#include "highlight/languages/SynHighlighterJScript.h"
#include "tests/support/TestHighlighters.h"

namespace {

struct TMarked {
  std::string text;
  TBufferCoord caret;
  std::optional<TBufferCoord> anchor;
};

// Columns as the editor counts them for the user: a wide character takes two.
int ColumnAt(std::string_view line, size_t byte) {
  return TCharNav::ColumnOf(line, TByteOffset(static_cast<int>(byte))).Value() + 1;
}

TMarked Parse(std::string_view marked) {
  TMarked out;
  size_t lineStart = 0;
  int line = 1;
  auto here = [&] {
    return TBufferCoord{ColumnAt(std::string_view(out.text).substr(lineStart),
                                 out.text.size() - lineStart),
                        line};
  };
  for (char c : marked) {
    if (c == '|') {
      out.caret = here();
    } else if (c == '^') {
      out.anchor = here();
    } else {
      out.text += c;
      if (c == '\n') {
        ++line;
        lineStart = out.text.size();
      }
    }
  }
  return out;
}

// Types like a keyboard would, one key event per character (QTest knows ASCII keys only).
void Type(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

void SetMarked(TEditorControl& editor, std::string_view marked) {
  const TMarked m = Parse(marked);
  editor.SetText(m.text);
  editor.SetSelection(m.anchor.value_or(m.caret), m.caret);
}

// The editor's lines with its caret and selection marks, in the notation above.
std::string Marked(const TEditorControl& editor) {
  const TBufferCoord caret = editor.CaretXY();
  std::optional<TBufferCoord> anchor;
  if (editor.SelAvail())
    anchor = editor.BlockBegin() == caret ? editor.BlockEnd() : editor.BlockBegin();
  std::string out;
  const int lines = std::max(editor.LineCount(), 1);
  for (int i = 0; i < lines; ++i) {
    if (i > 0) out += '\n';
    const std::string line = editor.Line(i);
    auto marks = [&](size_t b) {
      const int column = ColumnAt(line, b);
      if (anchor && anchor->line == i + 1 && anchor->column == column) out += '^';
      if (caret.line == i + 1 && caret.column == column) out += '|';
    };
    for (size_t b = 0; b < line.size(); ++b) {
      if ((static_cast<unsigned char>(line[b]) & 0xC0) != 0x80) marks(b);
      out += line[b];
    }
    marks(line.size());
  }
  return out;
}

class EditorWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_editor = std::make_unique<TEditorControl>();
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(14);
    // Glyph pixels in exactly the pen's colour, so painted colours can be compared.
    font.setStyleStrategy(QFont::NoAntialias);
    m_editor->SetEditorFont(font);
    m_editor->SetWantTabs(true);
    m_editor->SetTabWidth(4);
    m_editor->resize(640, 300);
    m_editor->show();
    m_editor->activateWindow();
    m_editor->setFocus();
    QApplication::processEvents();
  }

  QWidget* Viewport() { return m_editor->viewport(); }
  QPoint CellCenter(int column, int line) { return m_editor->CharRect({column, line}).center(); }
  void Keys(const std::vector<std::pair<int, Qt::KeyboardModifiers>>& keys) {
    for (const auto& [key, mods] : keys) QTest::keyClick(m_editor.get(), Qt::Key(key), mods);
  }

  std::unique_ptr<TEditorControl> m_editor;
};

// ---- Keys ----

struct TKeyCase {
  const char* name;
  const char* before;
  std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
  const char* typed;  // typed after the keys, when not empty
  const char* after;
};

const Qt::KeyboardModifiers kNo = Qt::NoModifier;
const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

const TKeyCase kKeyCases[] = {
    {"typing inserts at the caret", "ab|c", {}, "xy", "abxy|c"},
    {"typing replaces the selection", "a^bc|d", {}, "X", "aX|d"},
    {"typing UTF-8", "|", {}, "été", "été|"},
    {"Enter splits the line", "ab|cd", {{Qt::Key_Return, kNo}}, "", "ab\n|cd"},
    {"Enter keeps the indent", "\t  ab|", {{Qt::Key_Return, kNo}}, "x", "\t  ab\n\t  x|"},
    {"Tab inserts a tab", "a|b", {{Qt::Key_Tab, kNo}}, "", "a\t|b"},
    {"Backspace", "ab|c", {{Qt::Key_Backspace, kNo}}, "", "a|c"},
    {"Backspace joins lines", "ab\n|cd", {{Qt::Key_Backspace, kNo}}, "", "ab|cd"},
    {"Delete", "a|bc", {{Qt::Key_Delete, kNo}}, "", "a|c"},
    {"Delete removes the selection", "a^bc|d", {{Qt::Key_Delete, kNo}}, "", "a|d"},
    {"Ctrl+Backspace deletes a word", "one two|", {{Qt::Key_Backspace, kCtrl}}, "", "one |"},
    {"Insert switches to overwrite", "a|bcd", {{Qt::Key_Insert, kNo}}, "XY", "aXY|d"},
    {"Shift+Right selects",
     "a|bcd",
     {{Qt::Key_Right, kShift}, {Qt::Key_Right, kShift}},
     "",
     "a^bc|d"},
    {"Shift+Left selects backwards", "abc|d", {{Qt::Key_Left, kShift}}, "", "ab|c^d"},
    {"Right collapses nothing selected", "a|bc", {{Qt::Key_Right, kNo}}, "", "ab|c"},
    {"Shift+End selects to the line end", "a|bc\nde", {{Qt::Key_End, kShift}}, "", "a^bc|\nde"},
    {"Shift+Down selects to the next line",
     "a|bc\ndef",
     {{Qt::Key_Down, kShift}},
     "",
     "a^bc\nd|ef"},
    {"Home goes to the line start", "ab|c", {{Qt::Key_Home, kNo}}, "", "|abc"},
    {"Ctrl+End goes to the text end", "|ab\ncd", {{Qt::Key_End, kCtrl}}, "", "ab\ncd|"},
    {"Ctrl+Shift+Home selects to the text start",
     "ab\nc|d",
     {{Qt::Key_Home, kCtrlShift}},
     "",
     "|ab\nc^d"},
    {"Ctrl+Right moves by words", "|one two", {{Qt::Key_Right, kCtrl}}, "", "one |two"},
    {"Ctrl+Shift+Right selects a word", "|one two", {{Qt::Key_Right, kCtrlShift}}, "", "^one |two"},
    {"word moves stop at break characters", "|ab.cd", {{Qt::Key_Right, kCtrl}}, "", "ab.|cd"},
    {"Ctrl+A selects all", "a|b\ncd", {{Qt::Key_A, kCtrl}}, "", "^ab\ncd|"},
};

class EditorKeysTest : public EditorWidgetTest, public ::testing::WithParamInterface<TKeyCase> {};

TEST_P(EditorKeysTest, KeysAndTyping) {
  const TKeyCase& c = GetParam();
  SetMarked(*m_editor, c.before);
  Keys(c.keys);
  if (*c.typed) Type(m_editor.get(), QString::fromUtf8(c.typed));
  EXPECT_EQ(Marked(*m_editor), c.after);
}

INSTANTIATE_TEST_SUITE_P(Rows, EditorKeysTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// Every line of the editor has the start state and context one scan from the top gives.
void ExpectStatesOfOneScan(const TEditorControl& editor, TSynCustomHighlighter* hl) {
  TTextBuffer text;
  std::string lines;
  const TTextBuffer& shown = editor.Model().Buffer();
  for (int k = 0; k < shown.LineCount(); ++k) {
    if (k > 0) lines += '\n';
    lines += shown.Line(TLineIndex(k));
  }
  text.Assign(lines);
  TLineStateCache fresh(text);
  fresh.SetHighlighter(hl);
  const TLineStateCache& got = editor.Model().LineStates();
  ASSERT_EQ(got.Count(), fresh.Count());
  for (int k = 0; k < fresh.Count(); ++k) {
    ASSERT_EQ(got.StartState(k), fresh.StartState(k)) << "line " << k + 1;
    ASSERT_EQ(got.StartContextWords(k), fresh.StartContextWords(k)) << "line " << k + 1;
  }
}

std::string LongPage() {
  std::string page;
  for (int k = 0; k < 40000; ++k)
    page += k % 7 == 0 ? "<script>var a = 1; /* note\n" : k % 7 == 3 ? "*/ a++;</script>\n"
                                                       : "<p class=\"x\">text &amp; more\n";
  return page;
}

// A long page's line states are found on other threads while the editor takes keys: typed
// text during the scan throws its results away, and in the end every line has the state one
// scan from the top gives.
TEST_F(EditorWidgetTest, LongTextIsScannedInTheBackgroundWhileKeysAreTyped) {
  THighlighters all;
  m_editor->SetText(LongPage());
  m_editor->SetHighlighter(all.MultiHTML);
  bool ranInBackground = false;
  int keys = 0;
  while (!m_editor->Model().ScanComplete()) {
    QApplication::processEvents();
    ranInBackground = ranInBackground || m_editor->Model().BackgroundScanRunning();
    if (ranInBackground && keys < 3) {
      QTest::keyClick(m_editor.get(), Qt::Key_Slash);
      QTest::keyClick(m_editor.get(), Qt::Key_Asterisk);
      ++keys;
    }
  }
  EXPECT_TRUE(ranInBackground);
  ExpectStatesOfOneScan(*m_editor, all.MultiHTML);
}

// Keys that send the view far below the lines scanned so far while the scan runs: the view
// is painted there with the states one scan gives (the scan's threads find them), and the
// scan ends with every other line right too.
TEST_F(EditorWidgetTest, JumpsFarDownWhileTheBackgroundScanRunsPaintTheStatesOfOneScan) {
  const std::vector<std::vector<std::pair<int, Qt::KeyboardModifiers>>> cases = {
      {{Qt::Key_End, kCtrl}},
      {{Qt::Key_End, kCtrl}, {Qt::Key_PageUp, Qt::NoModifier}, {Qt::Key_Up, Qt::NoModifier}},
  };
  for (const auto& keys : cases) {
    THighlighters all;
    m_editor->SetText(LongPage());
    m_editor->SetHighlighter(all.MultiHTML);
    while (!m_editor->Model().BackgroundScanRunning() && !m_editor->Model().ScanComplete())
      QApplication::processEvents();
    ASSERT_TRUE(m_editor->Model().BackgroundScanRunning());
    Keys(keys);
    Viewport()->repaint();
    EXPECT_GT(m_editor->TopLine(), 30000);
    EXPECT_GE(m_editor->Model().LineStates().ValidThrough(), m_editor->TopLine() - 1);
    while (!m_editor->Model().ScanComplete()) QApplication::processEvents();
    ExpectStatesOfOneScan(*m_editor, all.MultiHTML);
    m_editor->SetHighlighter(nullptr);
  }
}

TEST_F(EditorWidgetTest, UndoAndRedoKeysRestoreTypedText) {
  SetMarked(*m_editor, "a|");
  m_editor->SetModified(false);
  Type(m_editor.get(), "bc");
  Keys({{Qt::Key_Z, kCtrl}});
  EXPECT_EQ(Marked(*m_editor), "a|");
  Keys({{Qt::Key_Y, kCtrl}});
  EXPECT_EQ(Marked(*m_editor), "abc|");
}

TEST_F(EditorWidgetTest, ReadOnlyTakesNoTyping) {
  SetMarked(*m_editor, "ab|");
  m_editor->SetReadOnly(true);
  Type(m_editor.get(), "x");
  Keys({{Qt::Key_Backspace, kNo}, {Qt::Key_Return, kNo}});
  EXPECT_EQ(Marked(*m_editor), "ab|");
}

TEST_F(EditorWidgetTest, TabMovesTheFocusWhenTheEditorDoesNotWantTabs) {
  m_editor->SetWantTabs(false);
  SetMarked(*m_editor, "a|");
  QTest::keyClick(m_editor.get(), Qt::Key_Tab);
  EXPECT_EQ(Marked(*m_editor), "a|");
}

TEST_F(EditorWidgetTest, InputMethodCommitIsTyped) {
  SetMarked(*m_editor, "a|b");
  QInputMethodEvent preedit(QStringLiteral("ka"), {});
  QApplication::sendEvent(m_editor.get(), &preedit);
  EXPECT_EQ(Marked(*m_editor), "a|b") << "composition is not text yet";
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("か"));
  QApplication::sendEvent(m_editor.get(), &commit);
  EXPECT_EQ(Marked(*m_editor), "aか|b");
}

TEST_F(EditorWidgetTest, PageDownMovesByTheLinesInTheWindow) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line\r\n";
  m_editor->SetText(text);
  m_editor->SetCaretXY({1, 1});
  const int lines = m_editor->LinesInWindow();
  ASSERT_GT(lines, 3);
  QTest::keyClick(m_editor.get(), Qt::Key_PageDown);
  EXPECT_EQ(m_editor->CaretY(), 1 + lines);
  // The caret stays in view.
  EXPECT_GE(m_editor->CaretY(), m_editor->TopLine());
  EXPECT_LT(m_editor->CaretY(), m_editor->TopLine() + lines);
}

// ---- Mouse ----

TEST_F(EditorWidgetTest, ClickPlacesTheCaretAtTheNearestCellEdge) {
  SetMarked(*m_editor, "|abcd\nefgh");
  const QRect cell = m_editor->CharRect({3, 2});  // the "g"
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 1, cell.center().y()));
  EXPECT_EQ(Marked(*m_editor), "abcd\nef|gh");
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 1, cell.center().y()));
  EXPECT_EQ(Marked(*m_editor), "abcd\nefg|h");
}

TEST_F(EditorWidgetTest, ClickPastTheEndsClampsToTheText) {
  SetMarked(*m_editor, "|ab\ncd");
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(600, CellCenter(1, 1).y()));
  EXPECT_EQ(Marked(*m_editor), "ab|\ncd");
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(CellCenter(1, 1).x(), 250));
  EXPECT_EQ(Marked(*m_editor), "ab\n|cd");
}

TEST_F(EditorWidgetTest, DragSelectsAndShiftClickExtends) {
  SetMarked(*m_editor, "|abcdef\nghijkl");
  QTest::mousePress(Viewport(), Qt::LeftButton, {},
                    m_editor->CharRect({2, 1}).topLeft() + QPoint(1, 2));
  QMouseEvent move(QEvent::MouseMove, QPointF(m_editor->CharRect({4, 2}).topLeft() + QPoint(1, 2)),
                   Viewport()->mapToGlobal(m_editor->CharRect({4, 2}).topLeft()), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Viewport(), &move);
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {},
                      m_editor->CharRect({4, 2}).topLeft() + QPoint(1, 2));
  EXPECT_EQ(Marked(*m_editor), "a^bcdef\nghi|jkl");
  QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    m_editor->CharRect({6, 2}).topLeft() + QPoint(1, 2));
  EXPECT_EQ(Marked(*m_editor), "a^bcdef\nghijk|l");
}

TEST_F(EditorWidgetTest, DoubleClickSelectsTheWord) {
  SetMarked(*m_editor, "|say hello_there now");
  QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, CellCenter(7, 1));
  EXPECT_EQ(m_editor->SelText(), "hello_there");
}

TEST_F(EditorWidgetTest, GutterClickSelectsTheLine) {
  SetMarked(*m_editor, "|ab\ncd\nef");
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(2, CellCenter(1, 2).y()));
  EXPECT_EQ(m_editor->SelText(), "cd\r\n");
}

TEST_F(EditorWidgetTest, RightClickMovesTheCaretOnlyWithItsOption) {
  SetMarked(*m_editor, "|abcd");
  QTest::mousePress(Viewport(), Qt::RightButton, {},
                    m_editor->CharRect({3, 1}).topLeft() + QPoint(1, 2));
  QTest::mouseRelease(Viewport(), Qt::RightButton, {},
                      m_editor->CharRect({3, 1}).topLeft() + QPoint(1, 2));
  EXPECT_EQ(Marked(*m_editor), "|abcd");
  m_editor->SetOptions(m_editor->Options() | eoRightMouseMovesCursor);
  QTest::mousePress(Viewport(), Qt::RightButton, {},
                    m_editor->CharRect({3, 1}).topLeft() + QPoint(1, 2));
  QTest::mouseRelease(Viewport(), Qt::RightButton, {},
                      m_editor->CharRect({3, 1}).topLeft() + QPoint(1, 2));
  EXPECT_EQ(Marked(*m_editor), "ab|cd");
}

TEST_F(EditorWidgetTest, RightClickInsideTheSelectionKeepsIt) {
  struct Case {
    const char* before;
    TSelectionMode mode;
    TBufferCoord cell;  // the character cell clicked
    bool rightHalf;
    const char* after;
  };
  const auto normal = TSelectionMode::smNormal;
  const auto column = TSelectionMode::smColumn;
  const Case cases[] = {
      {"a^bc|d", normal, {2, 1}, false, "a^bc|d"},
      {"a^bc|d", normal, {3, 1}, true, "a^bc|d"},
      {"a^bc|d", normal, {4, 1}, false, "abc|d"},
      {"a^bc|d", normal, {1, 1}, true, "a|bcd"},
      {"a^b\ncd|", normal, {3, 1}, true, "a^b\ncd|"},
      {"a^b\ncd|", normal, {4, 1}, true, "ab|\ncd"},
      {"a^bc\nxyz|", column, {2, 2}, true, "a^bc\nxyz|"},
      {"a^bc\nxyz|", column, {4, 1}, false, "abc|\nxyz"},
  };
  m_editor->SetOptions(m_editor->Options() | eoRightMouseMovesCursor);
  for (const Case& c : cases) {
    m_editor->SetSelectionMode(c.mode);
    SetMarked(*m_editor, c.before);
    const QRect cell = m_editor->CharRect(c.cell);
    const QPoint at(c.rightHalf ? cell.right() - 1 : cell.left() + 1, cell.center().y());
    QTest::mousePress(Viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(Viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(Marked(*m_editor), c.after) << c.before << " at " << c.cell.column;
  }
  m_editor->SetSelectionMode(normal);
}

TEST_F(EditorWidgetTest, TextDroppedFromElsewhereGoesWhereItIsDropped) {
  SetMarked(*m_editor, "|abcd");
  QMimeData data;
  data.setText("XY");
  const QPoint at = m_editor->CharRect({3, 1}).topLeft() + QPoint(1, 2);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(Viewport(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(Viewport(), &drop);
  EXPECT_EQ(m_editor->Text(), "abXYcd\r\n");
}

TEST_F(EditorWidgetTest, DroppedFilesAreLeftToTheWindow) {
  SetMarked(*m_editor, "|abcd");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/tmp/x.txt")});
  data.setText("/tmp/x.txt");
  QDragEnterEvent enter(QPoint(20, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(Viewport(), &enter);
  EXPECT_FALSE(enter.isAccepted());
}

TEST_F(EditorWidgetTest, WheelScrollsTheView) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "x\r\n";
  m_editor->SetText(text);
  m_editor->SetCaretXY({1, 1});
  QWheelEvent wheel(QPointF(50, 50), Viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                    QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Viewport(), &wheel);
  EXPECT_GT(m_editor->TopLine(), 1);
  EXPECT_EQ(m_editor->CaretY(), 1) << "scrolling leaves the caret";
}

// The horizontal range follows the widest line of the text, whatever replaced it: a shorter
// whole text takes the old range away, and a change of many lines is measured whole, also
// where its widest line is far below the view (and so never painted).
TEST_F(EditorWidgetTest, HorizontalRangeFollowsTheWidestLine) {
  const std::string wide(300, 'x');
  std::string manyLines;
  for (int i = 0; i < 2000; ++i) manyLines += (i == 1500 ? wide : std::string("y")) + "\n";
  struct TRow {
    const char* name;
    std::function<void(TEditorControl&)> change;
    bool wideAfter;
  };
  const TRow rows[] = {
      {"a wide text replaced by a short one",
       [&](TEditorControl& e) {
         e.SetText(wide);
         e.SetText("short");
       },
       false},
      {"a wide text cleared",
       [&](TEditorControl& e) {
         e.SetText(wide);
         e.Clear();
       },
       false},
      {"a text of 2,000 lines, the wide one far below", [&](TEditorControl& e) { e.SetText(manyLines); },
       true},
      {"2,000 lines pasted, the wide one far below",
       [&](TEditorControl& e) {
         e.SetText("a");
         e.Model().SetSelText(manyLines);
         e.SetCaretXY({1, 1});
       },
       true},
  };
  for (const TRow& r : rows) {
    SetUp();  // a fresh editor, which has learnt no width yet
    r.change(*m_editor);
    QApplication::processEvents();
    QScrollBar* bar = m_editor->horizontalScrollBar();
    if (r.wideAfter)
      EXPECT_GE(bar->maximum() + bar->pageStep(), 300) << r.name;
    else
      EXPECT_EQ(bar->maximum(), 0) << r.name;
  }
}

// ---- Clipboard ----

TEST_F(EditorWidgetTest, CopyAndPasteKeepEveryByte) {
  // An invalid byte, a NUL and a multi-byte character.
  const std::string bytes = std::string("a\xFF") + '\0' + "\xC3\xA9z";
  m_editor->SetText(bytes);
  m_editor->SelectAll();
  m_editor->CopyToClipboard();
  EXPECT_TRUE(m_editor->CanPaste());
  m_editor->SetText("");
  m_editor->PasteFromClipboard();
  EXPECT_EQ(m_editor->Line(0), bytes);
}

TEST_F(EditorWidgetTest, CutRemovesAndPasteOfPlainTextInserts) {
  SetMarked(*m_editor, "a^bc|d");
  m_editor->CutToClipboard();
  EXPECT_EQ(Marked(*m_editor), "a|d");
  EXPECT_EQ(QApplication::clipboard()->text(), "bc");
  QApplication::clipboard()->setText(QString::fromUtf8("x\ny é"));
  m_editor->PasteFromClipboard();
  EXPECT_EQ(Marked(*m_editor), "ax\ny é|d");
}

TEST_F(EditorWidgetTest, BlocksAndLinesArePastedInTheShapeTheyWereCopiedIn) {
  struct Case {
    TSelectionMode mode;
    const char* before;
    const char* plain;  // what other programs get
    TBufferCoord pasteAt;
    const char* after;
  };
  const Case cases[] = {
      {TSelectionMode::smColumn, "a^bc\nde|f\nxyz", "b\ne", {1, 3}, "abc\ndef\nb|xyz\ne"},
      {TSelectionMode::smColumn, "a^bc\nde|f", "b\ne", {4, 1}, "abcb|\ndefe"},
      {TSelectionMode::smColumn, "a^bc\nd|ef", "b\ne", {4, 1}, "abcb|\ndefe"},
      {TSelectionMode::smColumn, "a^bc\nde|f", "b\ne", {2, 2}, "abc\ndb|ef\n e"},
      {TSelectionMode::smLine, "^ab|\ncd", "ab\n", {2, 2}, "ab\nab\nc|d"},
      {TSelectionMode::smNormal, "^ab\n|cd", "ab\n", {2, 2}, "ab\ncab\n|d"},
  };
  for (const Case& c : cases) {
    m_editor->SetSelectionMode(c.mode);
    SetMarked(*m_editor, c.before);
    m_editor->CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.plain) << c.before;
    m_editor->SetSelection(c.pasteAt, c.pasteAt);
    m_editor->PasteFromClipboard();
    EXPECT_EQ(Marked(*m_editor), c.after) << c.before;
  }
  m_editor->SetSelectionMode(TSelectionMode::smNormal);
}

TEST_F(EditorWidgetTest, CopiedLineBreaksArePlainForOtherPrograms) {
  SetMarked(*m_editor, "^ab\ncd|");
  m_editor->CopyToClipboard();
#ifdef Q_OS_WIN
  EXPECT_EQ(QApplication::clipboard()->text(), "ab\r\ncd");
#else
  EXPECT_EQ(QApplication::clipboard()->text(), "ab\ncd");
#endif
}

TEST_F(EditorWidgetTest, NoPasteIntoReadOnlyOrFromAnEmptyClipboard) {
  QApplication::clipboard()->clear();
  EXPECT_FALSE(m_editor->CanPaste());
  QApplication::clipboard()->setText("x");
  EXPECT_TRUE(m_editor->CanPaste());
  m_editor->SetReadOnly(true);
  EXPECT_FALSE(m_editor->CanPaste());
}

// ---- Status signal ----

struct TStatusCase {
  const char* name;
  std::function<void(TEditorControl&)> action;
  TStatusChanges expected;  // every one of these flags is reported
};

const TStatusCase kStatusCases[] = {
    {"caret",
     [](TEditorControl& e) {
       e.SetCaretXY({2, 2});
     },
     scCaretX | scCaretY},
    {"selection", [](TEditorControl& e) { e.SelectAll(); }, scSelection},
    {"typing", [](TEditorControl& e) { Type(&e, "x"); }, scModified | scCaretX},
    {"modified flag", [](TEditorControl& e) { e.SetModified(true); }, scModified},
    {"insert mode", [](TEditorControl& e) { QTest::keyClick(&e, Qt::Key_Insert); }, scInsertMode},
    {"scrolling", [](TEditorControl& e) { e.SetTopLine(40); }, scTopLine},
    {"horizontal scrolling", [](TEditorControl& e) { e.horizontalScrollBar()->setValue(5); },
     scLeftChar},
};

class EditorStatusTest : public EditorWidgetTest,
                         public ::testing::WithParamInterface<TStatusCase> {};

TEST_P(EditorStatusTest, EveryChangeIsReported) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += std::string(300, 'w') + "\r\n";
  m_editor->SetText(text);
  m_editor->SetCaretXY({1, 1});
  m_editor->SetModified(false);
  QSignalSpy spy(m_editor.get(), &TEditorControl::StatusChange);
  GetParam().action(*m_editor);
  TStatusChanges seen = 0;
  for (const QList<QVariant>& args : spy) seen |= args.at(0).value<TStatusChanges>();
  EXPECT_EQ(seen & GetParam().expected, GetParam().expected) << "seen " << seen;
}

INSTANTIATE_TEST_SUITE_P(Rows, EditorStatusTest, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST_F(EditorWidgetTest, NothingIsReportedWhenNothingChanges) {
  SetMarked(*m_editor, "ab|c");
  QSignalSpy spy(m_editor.get(), &TEditorControl::StatusChange);
  m_editor->SetCaretXY({3, 1});
  m_editor->SetInsertMode(true);
  EXPECT_EQ(spy.count(), 0);
}

// ---- Painting ----

// TTestSyn with symbols that carry no style, to see the editor's own colours.
class TStylelessSymbols : public TTestSyn {
 public:
  TSynHighlighterAttributes* CurrentTokenStyle() const override {
    return CurrentTokenKind() == kSymbol ? nullptr : TTestSyn::CurrentTokenStyle();
  }
};

TSynHighlighterAttributes* StyleNamed(const TSynCustomHighlighter& hl, const std::string& name) {
  for (int i = 0; i < hl.StyleCount(); ++i)
    if (hl.StyleAt(i)->Name() == name) return hl.StyleAt(i);
  return nullptr;
}

// The colours in a cell: the background is the commonest, the foreground the other one.
struct TCellColors {
  QColor background;
  QColor foreground;  // invalid when the cell shows no glyph
};

TCellColors ColorsIn(const QImage& image, const QRect& cell) {
  std::map<QRgb, int> counts;
  for (int y = cell.top(); y <= cell.bottom(); ++y)
    for (int x = cell.left(); x <= cell.right(); ++x) ++counts[image.pixel(x, y)];
  std::vector<std::pair<int, QRgb>> sorted;
  for (const auto& [rgb, n] : counts) sorted.push_back({n, rgb});
  std::sort(sorted.rbegin(), sorted.rend());
  TCellColors out;
  out.background = QColor(sorted[0].second);
  if (sorted.size() > 1) out.foreground = QColor(sorted[1].second);
  return out;
}

QColor Rgb(TColor c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

class EditorPaintTest : public EditorWidgetTest {
 protected:
  void SetUp() override {
    EditorWidgetTest::SetUp();
    StyleNamed(m_syn, "Word")->SetForeground(clRed);
    StyleNamed(m_syn, "Word")->SetBackground(clYellow);
    StyleNamed(m_syn, "String")->SetForeground(clBlue);
    StyleNamed(m_syn, "Space")->SetBackground(clSilver);
    m_editor->SetColor(QColor(255, 255, 255));
    m_editor->SetFontColor(QColor(0, 0, 0));
    // These pin the page's own colours, which the caret's line would tint.
    m_editor->SetCaretLineColor(QColor());
  }
  QImage Grab() { return Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  TStylelessSymbols m_syn;
};

// An editor's text area as its window holds it, rather than painted afresh; null when the
// platform keeps no image of the window.
QImage ShownArea(TEditorControl& editor) {
  QBackingStore* store = editor.backingStore();
  if (!store || store->paintDevice()->devType() != QInternal::Image) return {};
  const auto* image = static_cast<const QImage*>(store->paintDevice());
  const QPoint at = editor.viewport()->mapTo(&editor, QPoint(0, 0));
  return image->copy(QRect(at, editor.viewport()->size())).convertToFormat(QImage::Format_RGB32);
}

// Sees the regions of the paint events a widget gets.
class TPaintWatcher : public QObject {
 public:
  explicit TPaintWatcher(std::function<void(const QRegion&)> seen) : m_seen(std::move(seen)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) m_seen(static_cast<QPaintEvent*>(event)->region());
    return false;
  }

 private:
  std::function<void(const QRegion&)> m_seen;
};

// After a key, only the rows that look different are painted again: what the window then
// shows must be exactly what painting the whole text area shows.
struct TRepaintCase {
  const char* name;
  const char* before;
  std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
  const char* typed;
  bool partial;  // fewer rows than the whole area are painted
};

const TRepaintCase kRepaintCases[] = {
    {"typing inside a line", "ab|c\ndef\nghi", {}, "x", true},
    {"typing changes the marked word at the caret", "ab|c x\nabc y\nabc", {}, "d", true},
    {"a quote opens a string over the lines below", "a|b\ncd\nef\ngh", {}, "\"", false},
    {"closing the string again", "\"a|b\ncd\nef\"\ngh", {{Qt::Key_Delete, kNo}}, "", false},
    {"the caret moves down", "a|\nb\nc", {{Qt::Key_Down, kNo}}, "", true},
    {"the selection grows by a line", "a|bc\ndef\nghi", {{Qt::Key_Down, kShift}}, "", true},
    {"the selection shrinks", "a^bc\nde|f\nghi", {{Qt::Key_Up, kShift}}, "", true},
    {"the selection goes", "a^bc\nde|f\nghi", {{Qt::Key_Left, kNo}}, "", true},
    {"Enter moves the lines below", "ab|c\ndef\nghi", {{Qt::Key_Return, kNo}}, "", false},
    {"Backspace joins lines", "abc\n|def\nghi", {{Qt::Key_Backspace, kNo}}, "", false},
};

class EditorRepaintTest : public EditorPaintTest,
                          public ::testing::WithParamInterface<TRepaintCase> {
 protected:
  QImage Shown() { return ShownArea(*m_editor); }
};

TEST_P(EditorRepaintTest, WhatIsShownIsWhatAFullPaintShows) {
  const TRepaintCase& c = GetParam();
  m_editor->SetHighlighter(&m_syn);
  m_editor->SetMarkText("", 0);
  SetMarked(*m_editor, c.before);
  QApplication::processEvents();
  if (Shown().isNull()) GTEST_SKIP() << "the platform keeps no image of the window";
  ASSERT_EQ(Shown(), Grab());
  int paintedHeight = 0;
  TPaintWatcher watcher([&](const QRegion& region) {
    paintedHeight += region.boundingRect().height();
  });
  Viewport()->installEventFilter(&watcher);
  Keys(c.keys);
  Type(m_editor.get(), QString::fromUtf8(c.typed));
  QApplication::processEvents();
  Viewport()->removeEventFilter(&watcher);
  EXPECT_EQ(Shown(), Grab());
  EXPECT_GT(paintedHeight, 0);
  if (c.partial) {
    EXPECT_LT(paintedHeight, Viewport()->height());
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, EditorRepaintTest, ::testing::ValuesIn(kRepaintCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// The scroll bar repaints only where a new value changes it. After every Page Down, and at
// either end, what the window shows of the bar is what painting it whole shows; on a long
// text, where a page moves the slider by less than a pixel, the bar is hardly painted at all.
struct TBarCase {
  const char* name;
  int lines;
  bool sliderStill;  // a page is too few lines to move the slider
};

const TBarCase kBarCases[] = {
    {"a short text moves the slider", 60, false},
    {"a long text leaves it in place", 300000, true},
};

class EditorScrollBarTest : public EditorPaintTest,
                            public ::testing::WithParamInterface<TBarCase> {};

// A widget as its window holds it; null when the platform keeps no image of the window.
QImage ShownPart(QWidget& widget) {
  QBackingStore* store = widget.window()->backingStore();
  if (!store || store->paintDevice()->devType() != QInternal::Image) return {};
  const auto* image = static_cast<const QImage*>(store->paintDevice());
  const QPoint at = widget.mapTo(widget.window(), QPoint(0, 0));
  return image->copy(QRect(at, widget.size())).convertToFormat(QImage::Format_RGB32);
}

TEST_P(EditorScrollBarTest, WhatIsShownIsWhatAFullPaintShows) {
  const TBarCase& c = GetParam();
  std::string text;
  for (int i = 0; i < c.lines; ++i) text += "line " + std::to_string(i) + "\n";
  m_editor->SetText(text);
  m_editor->SetCaretXY({1, 1});
  QApplication::processEvents();
  QScrollBar& bar = *m_editor->verticalScrollBar();
  auto whole = [&] { return bar.grab().toImage().convertToFormat(QImage::Format_RGB32); };
  if (ShownPart(bar).isNull()) GTEST_SKIP() << "the platform keeps no image of the window";
  ASSERT_EQ(ShownPart(bar), whole());
  int paints = 0;
  int largest = 0;  // pixels of the largest paint
  TPaintWatcher watcher([&](const QRegion& region) {
    ++paints;
    int pixels = 0;
    for (const QRect& rect : region) pixels += rect.width() * rect.height();
    largest = std::max(largest, pixels);
  });
  const int top = m_editor->TopLine();
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    // Only the key's paints: grabbing the bar paints it too.
    bar.installEventFilter(&watcher);
    QTest::keyClick(m_editor.get(), Qt::Key_PageDown);
    QApplication::processEvents();
    bar.removeEventFilter(&watcher);
    EXPECT_EQ(ShownPart(bar), whole());
  }
  EXPECT_GT(m_editor->TopLine(), top);
  if (c.sliderStill) {
    EXPECT_LE(paints, 1);
  } else {
    EXPECT_GT(paints, 0);
    EXPECT_LT(largest, bar.width() * bar.height());
  }
  // To the last line and back: the arrows' ends.
  for (const int key : {Qt::Key_End, Qt::Key_Home}) {
    QTest::keyClick(m_editor.get(), Qt::Key(key), kCtrl);
    QApplication::processEvents();
    EXPECT_EQ(ShownPart(bar), whole());
  }
}

INSTANTIATE_TEST_SUITE_P(Bars, EditorScrollBarTest, ::testing::ValuesIn(kBarCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// With the caret line and the bracket pair drawn: moving the caret, typing and the partner
// found at idle time repaint every row whose look they change, and no more than some rows.
const TRepaintCase kLookRepaintCases[] = {
    {"the tint follows the caret down", "a|\nb\nc", {{Qt::Key_Down, kNo}}, "", true},
    {"the caret leaves a bracket", "|(a\nb)\nc\nd", {{Qt::Key_Down, kNo}}, "", true},
    {"the caret comes to a bracket", "x|\n(a\nb)", {{Qt::Key_Down, kNo}, {Qt::Key_Home, kNo}},
     "", true},
    {"typing beside a bracket", "(|a\nb)\nc", {}, "x", true},
};

class EditorLookRepaintTest : public EditorRepaintTest {
 protected:
  void SetUp() override {
    EditorRepaintTest::SetUp();
    m_editor->SetCaretLineColor(QColor(230, 230, 250));
    m_editor->SetMatchColor(QColor(150, 250, 150));
  }
  // Until the partner of the caret's place is found and drawn.
  void Settle() {
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
  }
};

TEST_P(EditorLookRepaintTest, WhatIsShownIsWhatAFullPaintShows) {
  const TRepaintCase& c = GetParam();
  SetMarked(*m_editor, c.before);
  Settle();
  if (Shown().isNull()) GTEST_SKIP() << "the platform keeps no image of the window";
  ASSERT_EQ(Shown(), Grab());
  int paintedHeight = 0;
  TPaintWatcher watcher([&](const QRegion& region) {
    paintedHeight += region.boundingRect().height();
  });
  Viewport()->installEventFilter(&watcher);
  Keys(c.keys);
  Type(m_editor.get(), QString::fromUtf8(c.typed));
  Settle();
  Viewport()->removeEventFilter(&watcher);
  EXPECT_EQ(Shown(), Grab());
  EXPECT_GT(paintedHeight, 0);
  if (c.partial) {
    EXPECT_LT(paintedHeight, Viewport()->height());
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, EditorLookRepaintTest, ::testing::ValuesIn(kLookRepaintCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST_F(EditorLookRepaintTest, TheTintMovesWithoutTheFocus) {
  SetMarked(*m_editor, "a|\nb\nc");
  Settle();
  if (Shown().isNull()) GTEST_SKIP() << "the platform keeps no image of the window";
  m_editor->clearFocus();
  Settle();
  m_editor->SetCaretXY({1, 3});
  Settle();
  EXPECT_EQ(Shown(), Grab());
}

// A line of megabytes is scanned from the last point kept before the view, not from its
// start; what that shows must be what a scan of the whole line shows, after edits near the
// view and far before it. The other editor paints the same text with nothing kept.
TEST_F(EditorPaintTest, AFarEndOfALongLineShowsWhatAWholeScanShows) {
  TSynJScriptSyn js;
  std::string text;
  const std::string chunk = "var a1 = 'it s'; /* note */ b = a1 / 2; s = \"q\" + 'r'; ";
  while (text.size() < 150000) text += chunk;
  // A comment that runs on to the line's end: its state reaches over many points.
  text += "/* a comment over many points ";
  while (text.size() < 400000) text += "word ";
  m_editor->SetText(text);
  m_editor->SetHighlighter(&js);
  QApplication::processEvents();
  const auto typeAt = [&](int column, const char* typed) {
    m_editor->SetCaretXY({column, 1});
    Type(m_editor.get(), typed);
    Keys({{Qt::Key_End, kNo}});
  };
  const struct {
    const char* name;
    std::function<void()> edit;
  } steps[] = {
      {"the far end", [&] { Keys({{Qt::Key_End, kNo}}); }},
      {"typing there", [&] { Type(m_editor.get(), "x y"); }},
      {"the comment closed near the end", [&] { typeAt(399000, "*/ a = 'b'"); }},
      {"and opened again", [&] { Keys({{Qt::Key_Z, kCtrl}, {Qt::Key_End, kNo}}); }},
      {"the comment closed far before", [&] { typeAt(200000, "*/"); }},
      {"a string opened far before", [&] { typeAt(100000, "'"); }},
  };
  // Without the focus, so that no caret stands in either picture.
  m_editor->clearFocus();
  m_editor->setFocusPolicy(Qt::NoFocus);
  for (const auto& step : steps) {
    step.edit();
    QApplication::processEvents();
    // As the window shows it after the edit's one paint, which scanned from a kept point.
    const QImage shown = ShownArea(*m_editor);
    if (shown.isNull()) GTEST_SKIP() << "the platform keeps no image of the window";
    TEditorControl fresh;
    fresh.SetEditorFont(m_editor->EditorFont());
    fresh.SetTabWidth(4);
    fresh.SetColor(QColor(255, 255, 255));
    fresh.SetFontColor(QColor(0, 0, 0));
    fresh.SetCaretLineColor(m_editor->CaretLineColor());
    fresh.resize(m_editor->size());
    fresh.SetText(m_editor->Model().Text());
    fresh.SetHighlighter(&js);
    fresh.setFocusPolicy(Qt::NoFocus);
    fresh.show();
    fresh.SetCaretXY(m_editor->CaretXY());
    fresh.horizontalScrollBar()->setValue(m_editor->horizontalScrollBar()->value());
    QApplication::processEvents();
    ASSERT_EQ(fresh.horizontalScrollBar()->value(), m_editor->horizontalScrollBar()->value());
    EXPECT_EQ(shown, ShownArea(fresh)) << step.name;



  }
}

// The caret's line is tinted over the editor's background: an opaque tint shows as itself,
// a translucent one blended with the background, whatever the window showed there before.
TEST_F(EditorPaintTest, TheCaretLineTintLiesOverTheBackground) {
  const struct {
    const char* name;
    QColor tint;
    QColor shown;  // past the line's end on the caret's row
  } cases[] = {
      {"opaque", QColor(230, 230, 250), QColor(230, 230, 250)},
      {"translucent", QColor(0, 0, 255, 128), QColor(127, 127, 255)},
  };
  m_editor->SetText("ab\ncd\nef");
  m_editor->clearFocus();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Something else on the row before, which the tint must not show through.
    m_editor->SetColor(QColor(255, 0, 0));
    m_editor->SetCaretLineColor(QColor());
    QApplication::processEvents();
    m_editor->SetColor(QColor(255, 255, 255));
    m_editor->SetCaretLineColor(c.tint);
    m_editor->SetCaretXY({1, 2});
    QApplication::processEvents();
    const QImage shown = ShownArea(*m_editor);
    const QImage image = shown.isNull() ? Grab() : shown;
    const QColor pixel = image.pixelColor(CellCenter(10, 2));
    EXPECT_NEAR(pixel.red(), c.shown.red(), 2);
    EXPECT_NEAR(pixel.green(), c.shown.green(), 2);
    EXPECT_NEAR(pixel.blue(), c.shown.blue(), 2);
    // The rows around it show the background.
    EXPECT_EQ(image.pixelColor(CellCenter(10, 1)), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(CellCenter(10, 3)), QColor(255, 255, 255));
  }
}

TEST_F(EditorPaintTest, TokensShowTheirStylesWithTheFallbacks) {
  // Columns: 1-3 word, 4 space, 5-8 string "ab", 9 symbol #, 10 word x.
  m_editor->SetText("abc \"ab\"#x");
  m_editor->SetHighlighter(&m_syn);
  m_editor->SetCaretXY({1, 2});
  QApplication::processEvents();
  const QImage image = Grab();
  const QColor silver = Rgb(clSilver);
  const struct {
    int column;
    QColor foreground;
    QColor background;
  } cells[] = {
      {2, Rgb(clRed), Rgb(clYellow)},  // a word: its own colours
      {6, Rgb(clBlue), silver},        // a string without background: the space style's
      {9, Qt::black, Qt::white},       // a token without style: the editor's colours
      {10, Rgb(clRed), Rgb(clYellow)},
  };
  for (const auto& cell : cells) {
    const TCellColors got = ColorsIn(image, m_editor->CharRect({cell.column, 1}));
    EXPECT_EQ(got.background, cell.background) << "column " << cell.column;
    EXPECT_EQ(got.foreground, cell.foreground) << "column " << cell.column;
  }
  // Behind the end of the text: the whitespace style's background too.
  EXPECT_EQ(ColorsIn(image, m_editor->CharRect({20, 1})).background, silver);
  const QRect belowText =
      m_editor->CharRect({3, 1}).translated(0, 3 * m_editor->CharRect({3, 1}).height());
  EXPECT_EQ(ColorsIn(image, belowText).background, silver);
}

TEST_F(EditorPaintTest, DisabledHighlighterPaintsPlainText) {
  m_editor->SetText("abc");
  m_editor->SetHighlighter(&m_syn);
  m_syn.SetEnabled(false);
  QApplication::processEvents();
  const TCellColors got = ColorsIn(Grab(), m_editor->CharRect({2, 1}));
  EXPECT_EQ(got.background, QColor(Qt::white));
  EXPECT_EQ(got.foreground, QColor(Qt::black));
  m_syn.SetEnabled(true);
}

TEST_F(EditorPaintTest, SelectionColoursWinOverTokens) {
  m_editor->SetHighlighter(&m_syn);
  m_editor->SetSelectedColor(QColor(80, 86, 165), Qt::white);
  SetMarked(*m_editor, "a^bc|d");
  QApplication::processEvents();
  const QImage image = Grab();
  const TCellColors selected = ColorsIn(image, m_editor->CharRect({2, 1}));
  EXPECT_EQ(selected.background, QColor(80, 86, 165));
  EXPECT_EQ(selected.foreground, QColor(Qt::white));
  EXPECT_EQ(ColorsIn(image, m_editor->CharRect({4, 1})).background, Rgb(clYellow));
}

TEST_F(EditorPaintTest, ALineFarBelowIsPaintedWithTheStateItsPredecessorsGiveIt) {
  // A string opens on the first line and never closes, so every later line is inside it.
  std::string text = "x \"open\r\n";
  for (int i = 0; i < 5000; ++i) text += "word\r\n";
  m_editor->SetText(text);
  m_editor->SetHighlighter(&m_syn);
  m_editor->SetTopLine(4990);
  QApplication::processEvents();
  const TCellColors got = ColorsIn(Grab(), m_editor->CharRect({2, 4995}));
  EXPECT_EQ(got.foreground, Rgb(clBlue)) << "string colour, not the word's";
}

TEST_F(EditorPaintTest, IdleTimeFinishesTheLineStatesBelowTheView) {
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "word \"\r\n";
  m_editor->SetText(text);
  m_editor->SetHighlighter(&m_syn);
  // Re-open every string: a change at the top reaches every line.
  m_editor->SetCaretXY({1, 1});
  Type(m_editor.get(), "\"");
  EXPECT_FALSE(m_editor->Model().ScanComplete()) << "the keystroke leaves the rest to idle time";
  // A generous cap: the sanitizer build scans many times slower.
  EXPECT_TRUE(QTest::qWaitFor([&] { return m_editor->Model().ScanComplete(); }, 120000));
}

TEST_F(EditorPaintTest, GutterShowsLineNumbersInItsColour) {
  m_editor->SetText("a\r\nb\r\nc");
  TEditorGutter gutter = m_editor->Gutter();
  gutter.color = QColor(234, 234, 234);
  m_editor->SetGutter(gutter);
  QApplication::processEvents();
  const QImage image = Grab();
  EXPECT_EQ(QColor(image.pixel(1, 1)), QColor(234, 234, 234));
  // Three digits at least, so the text starts right of them.
  EXPECT_GT(m_editor->CharRect({1, 1}).left(),
            gutter.leftOffset + gutter.rightOffset +
                3 * QFontMetrics(gutter.font).horizontalAdvance('0') - 1);
}

TEST_F(EditorPaintTest, HighlighterDestroyedLeavesPlainText) {
  auto syn = std::make_unique<TTestSyn>();
  StyleNamed(*syn, "Word")->SetBackground(clYellow);
  m_editor->SetText("abc");
  m_editor->SetHighlighter(syn.get());
  syn.reset();
  EXPECT_EQ(m_editor->Highlighter(), nullptr);
  QApplication::processEvents();
  EXPECT_EQ(ColorsIn(Grab(), m_editor->CharRect({2, 1})).background, QColor(Qt::white));
}

// Strings play the comment role here, so a line that ends inside one shows its mark so.
class TStringsAsComments : public TTestSyn {
 public:
  TSynHighlighterAttributes* StyleForRole(int role) const override {
    return TTestSyn::StyleForRole(role == SYN_ATTR_COMMENT ? SYN_ATTR_STRING : role);
  }
};

TEST_F(EditorWidgetTest, LineEndMarksTakeTheCommentOrWhitespaceColours) {
  TStringsAsComments syn;
  StyleNamed(syn, "String")->SetForeground(clBlue);
  StyleNamed(syn, "String")->SetBackground(clYellow);
  StyleNamed(syn, "Space")->SetForeground(clRed);
  StyleNamed(syn, "Space")->SetBackground(clSilver);
  m_editor->SetText("x \"open\r\nclosed\" y");
  m_editor->SetHighlighter(&syn);
  m_editor->SetOptions(m_editor->Options() | eoShowSpecialChars);
  m_editor->SetCaretXY({1, 3});
  m_editor->SetCaretLineColor(QColor());
  QApplication::processEvents();
  const QImage image = Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The marks stand in the cell after each line's last character.
  const TCellColors inComment = ColorsIn(image, m_editor->CharRect({8, 1}));
  EXPECT_EQ(inComment.background, Rgb(clYellow));
  EXPECT_EQ(inComment.foreground, Rgb(clBlue));
  const TCellColors plain = ColorsIn(image, m_editor->CharRect({10, 2}));
  EXPECT_EQ(plain.background, Rgb(clSilver));
  EXPECT_EQ(plain.foreground, Rgb(clRed));
}

TEST_F(EditorWidgetTest, CaretLineAndMatchBackgrounds) {
  const QColor page(255, 255, 255);
  const QColor caretLine(230, 230, 250);
  const QColor match(150, 250, 150);
  m_editor->SetColor(page);
  m_editor->SetCaretLineColor(caretLine);
  m_editor->SetMatchColor(match);
  for (const bool wrap : {false, true}) {
    m_editor->SetWordWrap(wrap);
    m_editor->SetText("f(a)\nx");
    m_editor->SetCaretXY({2, 1});
    // The partner is found after a paint, at idle time.
    for (int i = 0; i < 100 && !m_editor->ShownMatch(); ++i) QApplication::processEvents();
    ASSERT_TRUE(m_editor->ShownMatch()) << "wrap " << wrap;
    QApplication::processEvents();
    QImage image = Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto background = [&image, this](int column, int line) {
      return ColorsIn(image, m_editor->CharRect({column, line})).background;
    };
    EXPECT_EQ(background(2, 1), match) << "wrap " << wrap;
    EXPECT_EQ(background(4, 1), match) << "wrap " << wrap;
    EXPECT_EQ(background(3, 1), caretLine) << "wrap " << wrap;
    EXPECT_EQ(background(2, 2), page) << "wrap " << wrap;
    // On the next line: the tint follows the caret and the match is gone.
    m_editor->SetCaretXY({1, 2});
    for (int i = 0; i < 100 && m_editor->ShownMatch(); ++i) QApplication::processEvents();
    QApplication::processEvents();
    image = Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(background(2, 1), page) << "wrap " << wrap;
    EXPECT_EQ(background(3, 1), page) << "wrap " << wrap;
    EXPECT_EQ(background(2, 2), caretLine) << "wrap " << wrap;
  }
}

TEST_F(EditorWidgetTest, JumpToMatchMovesTheCaret) {
  m_editor->SetText("a(b[c])d");
  m_editor->SetCaretXY({2, 1});
  EXPECT_TRUE(m_editor->JumpToMatch());
  EXPECT_EQ(m_editor->CaretXY(), (TBufferCoord{7, 1}));
  m_editor->SetCaretXY({1, 1});
  EXPECT_FALSE(m_editor->JumpToMatch());
  EXPECT_EQ(m_editor->CaretXY(), (TBufferCoord{1, 1}));
}

TEST_F(EditorPaintTest, TabsExpandToTheTabWidth) {
  m_editor->SetTabWidth(4);
  m_editor->SetText("a\tb");
  m_editor->SetHighlighter(&m_syn);
  QApplication::processEvents();
  const QImage image = Grab();
  const QRect first = m_editor->CharRect({1, 1});
  // "b" is the third character and stands in the fifth cell.
  const QRect b = m_editor->CharRect({3, 1});
  EXPECT_NEAR(b.left() - first.left(), 4 * first.width(), 4);
  EXPECT_EQ(ColorsIn(image, b).foreground, Rgb(clRed));
  // The tab's cells show its style (a symbol here: no style, the editor's colours).
  EXPECT_FALSE(ColorsIn(image, m_editor->CharRect({2, 1}).translated(first.width(), 0))
                   .foreground.isValid());
}

TEST_F(EditorPaintTest, AWideCharacterTakesTwoCellsAndStaysInThem) {
  const std::string wide = "\xE7\x95\x8C";  // 界
  m_editor->SetText("  x\r\n" + wide + "x\r\n" + wide + wide + "x");
  QApplication::processEvents();
  const QImage image = Grab();
  const QRect plain = m_editor->CharRect({3, 1});
  for (const int line : {2, 3}) {
    // The user's columns count the wide character twice, and it is drawn over two cells.
    const int column = line == 2 ? 3 : 5;
    const QRect x = m_editor->CharRect({column, line});
    EXPECT_EQ(x.left(), m_editor->CharRect({column, 1}).left()) << line;
    // The "x" after it looks as the one after two blanks does: nothing drawn over it.
    EXPECT_EQ(image.copy(x), image.copy(plain.translated(x.left() - plain.left(),
                                                         x.top() - plain.top())))
        << line;
    EXPECT_TRUE(ColorsIn(image, m_editor->CharRect({1, line}).united(
                                    m_editor->CharRect({2, line})))
                    .foreground.isValid())
        << line;
  }
  // The caret after the wide character stands two cells on.
  m_editor->SetCaretXY({3, 2});
  EXPECT_EQ(m_editor->CaretXY().column, 3);
  EXPECT_EQ(m_editor->Model().Caret().at.byte.Value(), 3);
}

TEST_F(EditorPaintTest, AnEmptyColumnBlockShowsACaretOnEachOfItsLines) {
  m_editor->SetSelectionMode(TSelectionMode::smColumn);
  SetMarked(*m_editor, "abc\na^bc\na|bc\nabc");
  ASSERT_TRUE(m_editor->hasFocus());
  const auto caretPixels = [&](int line) {
    const QImage image = Grab();
    const QRect cell = m_editor->CharRect({2, line});
    // The caret's two pixels stand on the cell's left edge.
    return ColorsIn(image, QRect(cell.left() - 1, cell.top(), 2, cell.height())).background;
  };
  EXPECT_NE(caretPixels(1), QColor(0, 0, 0));
  EXPECT_EQ(caretPixels(2), QColor(0, 0, 0));
  EXPECT_EQ(caretPixels(3), QColor(0, 0, 0));
  EXPECT_NE(caretPixels(4), QColor(0, 0, 0));
  m_editor->SetSelectionMode(TSelectionMode::smNormal);
}

TEST_F(EditorWidgetTest, AClickOnAWideCharacterGoesToItsNearerEdge) {
  SetMarked(*m_editor, "|a\xE7\x95\x8C" "b");
  const QRect wide = m_editor->CharRect({2, 1});
  const int cell = wide.width();
  const int next = m_editor->CharRect({4, 1}).left();
  const int y = wide.center().y();
  struct Case {
    int x;
    const char* after;
  };
  // Within the wide character's second cell but left of its right half: still the near edge
  // is the far side.
  const Case cases[] = {
      {wide.left() + 2, "a|\xE7\x95\x8C" "b"},
      {wide.left() + cell * 6 / 10, "a|\xE7\x95\x8C" "b"},
      {next - cell * 6 / 10, "a\xE7\x95\x8C|b"},
      {next - 2, "a\xE7\x95\x8C|b"},
  };
  for (const Case& c : cases) {
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(c.x, y));
    EXPECT_EQ(Marked(*m_editor), c.after) << c.x - wide.left();
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(1000, y));
  }
}

TEST_F(EditorPaintTest, InvalidBytesAndControlCharactersTakeOneCellEach) {
  m_editor->SetText(std::string("a\xE9") + '\x01' + "b");
  QApplication::processEvents();
  const QImage image = Grab();
  // "b" is the fourth character, so it stands in the fourth cell.
  const TCellColors got = ColorsIn(image, m_editor->CharRect({4, 1}));
  EXPECT_TRUE(got.foreground.isValid());
  const int three = m_editor->CharRect({4, 1}).left() - m_editor->CharRect({1, 1}).left();
  const int one = m_editor->CharRect({2, 1}).left() - m_editor->CharRect({1, 1}).left();
  EXPECT_NEAR(three, 3 * one, 2);
}

// ---- Word wrap: rows in view, the mouse, the wheel and the width ----

class EditorWrapTest : public EditorWidgetTest {
 protected:
  void SetUp() override {
    EditorWidgetTest::SetUp();
    std::string line;
    for (int i = 0; i < 600; ++i) line += "abcd ";
    m_editor->SetText(line + "\r\nnext");
    m_editor->SetWordWrap(true);
    QApplication::processEvents();
  }
  int LineHeight() { return m_editor->CharRect({1, 1}).height(); }
  // The column that starts the first line's row `row`, found by where characters are drawn.
  int RowStartColumn(int row) {
    for (int column = 1; column <= 3000; ++column)
      if (m_editor->CharRect({column, 1}).top() == m_editor->CharRect({1, 1}).top() + row * LineHeight())
        return column;
    return -1;
  }
  QRect CaretRect() {
    const QWidget* widget = m_editor.get();
    return widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().translated(
        -Viewport()->mapTo(m_editor.get(), QPoint()));
  }
};

TEST_F(EditorWrapTest, RowsBreakAfterWordsAndNothingScrollsSideways) {
  const int second = RowStartColumn(1);
  ASSERT_GT(second, 1);
  EXPECT_EQ((second - 1) % 5, 0) << "a row starts with a word";
  EXPECT_EQ(m_editor->CharRect({second, 1}).left(), m_editor->CharRect({1, 1}).left());
  EXPECT_EQ(m_editor->horizontalScrollBar()->maximum(), 0);
  EXPECT_FALSE(m_editor->horizontalScrollBar()->isVisible());
}

TEST_F(EditorWrapTest, ClicksGoToTheRowUnderThem) {
  const int second = RowStartColumn(1);
  ASSERT_GT(second, 1);
  const QRect cell = m_editor->CharRect({second + 2, 1});
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 1, cell.center().y()));
  EXPECT_EQ(m_editor->CaretXY(), (TBufferCoord{second + 2, 1}));
  // Past the end of the first row: the caret at its end, shown there, not on the next row.
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(Viewport()->width() - 2, LineHeight() / 2));
  EXPECT_EQ(m_editor->CaretXY(), (TBufferCoord{second, 1}));
  EXPECT_EQ(CaretRect().top(), 0);
  EXPECT_GT(CaretRect().left(), m_editor->CharRect({second - 1, 1}).left());
}

TEST_F(EditorWrapTest, TheWheelScrollsRowsAndTheTopRowSurvivesANewWidth) {
  QWheelEvent wheel(QPointF(50, 50), Viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                    QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  // Every row holds the same words: row k starts at column 1 + k * (second - 1).
  const int second = RowStartColumn(1);
  ASSERT_GT(second, 1);
  QApplication::sendEvent(Viewport(), &wheel);
  const int rows = QApplication::wheelScrollLines();
  EXPECT_EQ(m_editor->TopLine(), 1) << "still inside the first line";
  const int top = 1 + rows * (second - 1);
  EXPECT_EQ(m_editor->CharRect({top, 1}).top(), 0);
  EXPECT_EQ(m_editor->CharRect({top + second - 1, 1}).top(), LineHeight());
  m_editor->resize(420, 300);
  QApplication::processEvents();
  EXPECT_EQ(m_editor->CharRect({top, 1}).top(), 0) << "the top row's first character stays on top";
}

TEST_F(EditorWrapTest, TheScrollBarReachesIntoALongLine) {
  QScrollBar* bar = m_editor->verticalScrollBar();
  const int second = RowStartColumn(1);
  ASSERT_GT(second, 1);
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(m_editor->CharRect({second, 1}).top(), 0) << "the bar's arrow steps a row";
  bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(m_editor->CharRect({1, 1}).top(), 0);
  // Half way through the first of the two lines: the row with its middle character on top.
  bar->setValue((bar->maximum() + 1) / 4);
  EXPECT_EQ(m_editor->TopLine(), 1);
  EXPECT_EQ(m_editor->CharRect({1501, 1}).top(), 0);
  bar->setValue(bar->maximum());
  EXPECT_EQ(m_editor->TopLine(), 1) << "the text's last rows fill the window";
  EXPECT_EQ(m_editor->CharRect({1, 2}).top(), (m_editor->LinesInWindow() - 1) * LineHeight());
  // The caret's row brought into view sets the bar to match.
  m_editor->SetCaretXY({2, 1});
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(EditorWrapTest, TheGutterNumbersLinesNotRows) {
  QApplication::processEvents();
  const QImage image = Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int gutter = m_editor->CharRect({1, 1}).left() - 2;
  const QRgb background = image.pixel(1, 1);
  auto inked = [&](int row) {
    int count = 0;
    for (int y = row * LineHeight(); y < (row + 1) * LineHeight(); ++y)
      for (int x = 0; x < gutter; ++x) count += image.pixel(x, y) != background;
    return count;
  };
  const int nextRow = m_editor->CharRect({1, 2}).top() / LineHeight();
  ASSERT_GT(nextRow, 1);
  EXPECT_GT(inked(0), 0);
  EXPECT_EQ(inked(1), 0) << "a row that goes on with line 1";
  EXPECT_GT(inked(nextRow), 0);
}

TEST_F(EditorWrapTest, ColumnSelectionWaitsUntilWrappingEnds) {
  m_editor->SetSelectionMode(TSelectionMode::smColumn);
  EXPECT_EQ(m_editor->SelectionMode(), TSelectionMode::smNormal);
  m_editor->SetWordWrap(false);
  m_editor->SetSelectionMode(TSelectionMode::smColumn);
  EXPECT_EQ(m_editor->SelectionMode(), TSelectionMode::smColumn);
  m_editor->SetWordWrap(true);
  EXPECT_EQ(m_editor->SelectionMode(), TSelectionMode::smNormal);
}

}  // namespace
