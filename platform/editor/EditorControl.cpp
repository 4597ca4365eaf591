// The editor control widget: properties, the text interface forwarded to the model, the
// view's geometry and scrolling, painting, keys and the idle-time scanning of line states.
// Mouse and drag-and-drop live in TEditorMouse.
#include "platform/editor/EditorControl.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QStyleHints>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <cmath>
#include <span>

#include "highlight/SynHighlighter.h"
#include "platform/editor/CharNav.h"
#include "platform/editor/EditorFontSet.h"
#include "platform/editor/EditorKeyMap.h"
#include "platform/editor/EditorMime.h"
#include "platform/editor/EditorModel.h"
#include "platform/editor/EditorMouse.h"
#include "platform/editor/EditorPainter.h"
#include "platform/editor/EditorScrollBar.h"
#include "platform/editor/GutterDigits.h"
#include "platform/editor/EditorTokenCache.h"
#include "platform/editor/TextMarks.h"
#include "platform/editor/TypingAids.h"

namespace {

// Lines scanned at most while an edit is applied; the rest goes to idle slices.
constexpr int kEditScanBudget = 2000;
// One idle slice: scan in steps of this many lines for about this long. A key waits at most
// a slice and a step behind the background scan, so both are short: four milliseconds, and
// steps of two hundred lines (a millisecond even for lines of a kilobyte).
constexpr int kIdleScanStep = 200;
constexpr int kIdleSliceMs = 4;
// While other threads scan, what they found is taken in turns of at most a millisecond,
// looked for every two milliseconds.
constexpr std::chrono::microseconds kBackgroundTakeBudget{1000};
constexpr int kBackgroundPollMs = 2;
// Lines longer than this count their bytes as their width instead of being measured.
constexpr int kMeasureLimit = 4096;
// The horizontal range when the caret may go past the line ends.
constexpr int kPastEolColumns = 1024;

// The model takes file names as bytes; encodeName turns the QString into the form the file system
// uses. Loading, saving and reloading go through here, so they agree on the name.
std::string PathBytes(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

// Decimal digits of n, counted by dividing by ten until one digit is left: 1234 goes to 123, 12
// and 1, which makes four. Zero counts as one digit, as does a negative number. UpdateGutterWidth
// sizes the line number column with it.
int Digits(int n) {
  int digits = 1;
  while (n >= 10) n /= 10, ++digits;
  return digits;
}

// Keys of the shifted digit row on the common layouts, so Ctrl+Shift+digit finds its digit.
int UnshiftedDigit(int key) {
  // The position in the table is the digit: Key_ParenRight stands first because it shares its key
  // with 0, and Key_Percent at index 5 becomes Qt::Key_0 + 5, which is Key_5. The order must not
  // change.
  static constexpr int kShifted[] = {Qt::Key_ParenRight,  Qt::Key_Exclam,    Qt::Key_At,
                                     Qt::Key_NumberSign,  Qt::Key_Dollar,    Qt::Key_Percent,
                                     Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk,
                                     Qt::Key_ParenLeft};
  for (int i = 0; i < 10; ++i)
    if (kShifted[i] == key) return Qt::Key_0 + i;
  // Keys outside the table, plain digits and letters among them, pass through unchanged.
  return key;
}

// Ticks over the vertical scroll bar where the marked occurrences are, placed along its
// groove as the lines are along the text. It lets every mouse event through to the bar.
class TScrollTicks : public QWidget {
 public:
  // The overlay is a child of the bar and asks for the lines and their count through the two
  // functions each time it needs them, so it holds no copy that could go stale except the one it
  // last painted.
  TScrollTicks(QScrollBar* bar, std::function<const std::vector<int>&()> lines,
               std::function<int()> lineCount, const QColor& color)
      : QWidget(bar), m_bar(bar), m_lines(std::move(lines)), m_lineCount(std::move(lineCount)),
        m_color(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // No layout manages the overlay, so it watches the bar for resizes and takes over the bar's
    // rectangle itself.
    bar->installEventFilter(this);
    setGeometry(bar->rect());
  }

  // Repaints only when the ticks differ from those shown: repainting the overlay repaints
  // the scroll bar under it, which costs more than a line of text.
  void Refresh() {
    // Both parts matter: the same tick lines land at other heights when the number of lines in the
    // text changes.
    if (m_lines() != m_shown || m_lineCount() != m_shownCount) update();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_bar && event->type() == QEvent::Resize) setGeometry(m_bar->rect());
    // False lets the event go on to the bar, which still has to handle its own resize.
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    const std::vector<int>& lines = m_lines();
    // What is shown is noted before the return for an empty list. Otherwise Refresh would go on
    // comparing with the ticks that were there before and repaint each time.
    m_shown = lines;
    m_shownCount = m_lineCount();
    const int count = std::max(1, m_lineCount());
    if (lines.empty()) return;
    // The option is filled in by hand because QScrollBar keeps its own initStyleOption protected.
    // The style needs these values to tell where the groove lies between the bar's buttons.
    QStyleOptionSlider option;
    option.initFrom(m_bar);
    option.orientation = Qt::Vertical;
    option.minimum = m_bar->minimum();
    option.maximum = m_bar->maximum();
    option.sliderPosition = m_bar->sliderPosition();
    option.sliderValue = m_bar->value();
    option.pageStep = m_bar->pageStep();
    option.singleStep = m_bar->singleStep();
    const QRect groove =
        m_bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, m_bar);
    QPainter painter(this);
    // A narrow strip at the bar's outer edge, so the slider stays in sight.
    const int width = std::max(2, groove.width() / 4);
    // QRect::right() is the last pixel inside the rectangle. A groove from 0 to 15 gives a width
    // of 4 and a left edge of 11, so the ticks fill pixels 11 to 14 and leave one free at the
    // edge.
    const int left = groove.right() - width;
    int lastY = -1;
    for (const int line : lines) {
      const int y = groove.top() + static_cast<int>(static_cast<double>(line) / count * groove.height());
      if (y == lastY) continue;  // many lines to a pixel: one tick
      painter.fillRect(left, y, width, 2, m_color);
      lastY = y;
    }
  }

 private:
  QScrollBar* m_bar;
  std::function<const std::vector<int>&()> m_lines;
  std::function<int()> m_lineCount;
  const QColor& m_color;  // the control's, which it outlives
  std::vector<int> m_shown;
  // No line count equals -1, so a Refresh before the first paint asks for one.
  int m_shownCount = -1;
};

// Bytes of text one idle slice searches for ticks.
constexpr std::int64_t kTickSliceBytes = 4 * 1000 * 1000;

}  // namespace

// The typing aids are built on *m_model, so the model has to be constructed before them. The
// timers are children of the control and go with it.
TEditorControl::TEditorControl(QWidget* parent)
    : QAbstractScrollArea(parent),
      m_model(std::make_unique<TEditorModel>()),
      m_fonts(std::make_unique<TEditorFontSet>()),
      m_mouse(std::make_unique<TEditorMouse>(*this)),
      m_tokenCache(std::make_unique<TEditorTokenCache>()),
      m_shownRows(std::make_unique<TEditorShownRows>()),
      m_gutterDigits(std::make_unique<TGutterDigits>()),
      m_marks(std::make_unique<TTextMarks>()),
      m_typing(std::make_unique<TTypingAids>(*m_model)),
      m_matchTimer(new QTimer(this)),
      m_tickTimer(new QTimer(this)),
      m_scanTimer(new QTimer(this)),
      m_blinkTimer(new QTimer(this)) {
  // A bookmark holds a zero-based line number, and -1 means that its slot is free.
  m_bookmarks.fill(-1);
  m_font = QFont(QStringLiteral("Courier New"));
  m_font.setPixelSize(12);
  m_font.setStyleHint(QFont::TypeWriter);
  m_fonts->SetFont(m_font);
  m_gutter.font.setStyleHint(QFont::TypeWriter);

  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setAcceptDrops(true);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setAutoFillBackground(false);
  // Painting covers the whole text area and gutter, so Qt need not clear under it first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // Bars that repaint only what a new value changes: see TEditorScrollBar.
  setVerticalScrollBar(new TEditorScrollBar(Qt::Vertical, this));
  setHorizontalScrollBar(new TEditorScrollBar(Qt::Horizontal, this));
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  verticalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setSingleStep(1);

  m_model->SetScanBudget(kEditScanBudget);
  // From here on the control learns of model changes through these three handlers, whether an edit
  // comes from a key, the mouse or a caller of the public interface. The forwarding methods below
  // therefore mostly do no repainting of their own.
  m_model->SetOnStatusChange([this](TStatusChanges changes) { ModelStatusChanged(changes); });
  m_model->SetOnTextChange([this](const TTextChange& change) { ModelTextChanged(change); });
  m_model->SetOnHighlighterChange([this] { HighlighterChanged(); });

  // The scan and tick timers are single-shot and their handlers start them again while work is
  // left. Pending keys and paints are thus handled between two slices.
  m_scanTimer->setSingleShot(true);
  connect(m_scanTimer, &QTimer::timeout, this, [this] { IdleScan(); });
  m_tickTimer->setSingleShot(true);
  connect(m_tickTimer, &QTimer::timeout, this, [this] { ContinueTicks(); });
  m_matchTimer->setSingleShot(true);
  connect(m_matchTimer, &QTimer::timeout, this, [this] { FindMatch(); });
  // The overlay must be made after setVerticalScrollBar: it becomes a child of the bar, and the
  // scroll area deletes a bar that is replaced, along with its children.
  m_tickBar = new TScrollTicks(
      verticalScrollBar(), [this]() -> const std::vector<int>& { return m_marks->TickLines(); },
      [this] { return m_model->ViewLineCount(); }, m_tickColor);
  // The style hint gives the time of a whole blink, shown and hidden, while the timer fires once
  // for each phase. A flash time of 1000 ms makes an interval of 500 ms.
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  m_blinkTimer->setInterval(flash > 0 ? flash / 2 : 500);
  connect(m_blinkTimer, &QTimer::timeout, this, [this] {
    m_caretShown = !m_caretShown;
    QRect rect = CaretRect();
    if (m_model->ColumnBlock()) {
      // The carets of an empty column block blink together: the strip over all its lines.
      rect.setTop(0);
      rect.setBottom(viewport()->height());
    }
    viewport()->update(rect);
  });
  connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, [this](int value) {
    if (Options() & eoShowScrollHint)
      QToolTip::showText(QCursor::pos(),
                         tr("Top Line: %1").arg((m_wordWrap ? value / m_wrapSteps : value) + 1),
                         this);
  });
  connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [] { QToolTip::hideText(); });
  // Qt sends actionTriggered after it has moved the slider position but before the value follows,
  // so the wrapped view can still choose another position here.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
    if (m_wordWrap) WrapBarAction(action);
  });

  UpdateGutterWidth();
  UpdateScrollBars();
}

TEditorControl::~TEditorControl() {
  // The model tells its handlers about the highlighter it drops; nobody is listening now.
  m_model->SetOnStatusChange({});
  m_model->SetOnTextChange({});
  m_model->SetOnHighlighterChange({});
}

// ---- Appearance and configuration ----

void TEditorControl::SetColor(const QColor& color) {
  // The colour setters repaint the whole viewport. The view that UpdateChangedRows compares holds
  // positions and sizes but no colours, so it could not tell that the rows look different.
  m_color = color;
  viewport()->update();
}

void TEditorControl::SetEditorFont(const QFont& font) {
  // Every tab change hands the font again; measuring it anew each time would be waste.
  if (font == m_font && font.styleStrategy() == m_font.styleStrategy()) return;
  m_font = font;
  // The font set needs the new font before MeasureCell, which measures the cell from it and then
  // brings the gutter, the scroll bars and the picture up to date.
  m_fonts->SetFont(font);
  MeasureCell();
}

void TEditorControl::SetCaretLineColor(const QColor& color) {
  m_caretLineColor = color;
  viewport()->update();
}

void TEditorControl::SetMatchColor(const QColor& color) {
  m_matchColor = color;
  viewport()->update();
}

void TEditorControl::SetMarkColors(const QColor& background, const QColor& tick) {
  m_markBackground = background;
  m_tickColor = tick;
  viewport()->update();
  // The overlay refers to m_tickColor and sees the new value at once, but its Refresh compares
  // only lines and counts, so a change of colour has to ask for the repaint directly.
  m_tickBar->update();
}

void TEditorControl::SetFontColor(const QColor& color) {
  m_fontColor = color;
  viewport()->update();
}

void TEditorControl::SetGutter(const TEditorGutter& gutter) {
  m_gutter = gutter;
  UpdateGutterWidth();
  UpdateScrollBars();
  // UpdateGutterWidth repaints only when the width changes. The other gutter settings, such as the
  // font, may differ at the same width.
  viewport()->update();
}

void TEditorControl::SetRightEdge(int column) {
  // Zero means no right edge, as paintEvent draws the line only for a positive column. Negative
  // values are taken as zero.
  m_rightEdge = std::max(column, 0);
  viewport()->update();
}

void TEditorControl::SetRightEdgeColor(const QColor& color) {
  m_rightEdgeColor = color;
  viewport()->update();
}

void TEditorControl::SetSelectedColor(const QColor& background, const QColor& foreground) {
  m_selBackground = background;
  m_selForeground = foreground;
  viewport()->update();
}

const TTypingOptions& TEditorControl::TypingOptions() const {
  return m_typing->Options();
}

void TEditorControl::SetTypingOptions(const TTypingOptions& options) {
  m_typing->SetOptions(options);
}

int TEditorControl::TabWidth() const {
  return m_model->TabWidth();
}

void TEditorControl::SetTabWidth(int width) {
  m_model->SetTabWidth(width);
  // While wrapping, a tab's width helps decide how a line breaks into rows, so the wrapped view's
  // range has to be worked out again.
  if (m_wordWrap) UpdateScrollBars();
  viewport()->update();
}

void TEditorControl::SetBookmarkGlyphs(bool on) {
  m_bookmarkGlyphs = on;
  viewport()->update();
}

TEditorOptions TEditorControl::Options() const {
  return m_model->Options();
}

void TEditorControl::SetOptions(TEditorOptions options) {
  m_model->SetOptions(options);
  // The options for scrolling past the last line and past the line ends decide the ranges of the
  // bars.
  UpdateScrollBars();
  viewport()->update();
}

TSelectionMode TEditorControl::SelectionMode() const {
  return m_model->SelectionMode();
}

void TEditorControl::SetSelectionMode(TSelectionMode mode) {
  // Column selection is not offered while lines are wrapped; asking for it gives the normal mode.
  if (m_wordWrap && mode == TSelectionMode::smColumn) mode = TSelectionMode::smNormal;
  m_model->SetSelectionMode(mode);
}

bool TEditorControl::InsertMode() const {
  return m_model->InsertMode();
}

void TEditorControl::SetInsertMode(bool insert) {
  m_model->SetInsertMode(insert);
}

bool TEditorControl::ReadOnly() const {
  return m_model->ReadOnly();
}

void TEditorControl::SetReadOnly(bool readOnly) {
  m_model->SetReadOnly(readOnly);
}

bool TEditorControl::Modified() const {
  return m_model->Modified();
}

void TEditorControl::SetModified(bool modified) {
  m_model->SetModified(modified);
}

void TEditorControl::SetOnReplaceText(TReplaceTextHandler handler) {
  m_model->SetOnReplaceText(std::move(handler));
}

// ---- Highlighter ----

void TEditorControl::SetHighlighter(TSynCustomHighlighter* highlighter) {
  // Setting the same highlighter again would throw away the kept tokens and measure the fonts for
  // nothing.
  if (highlighter == m_model->Highlighter()) return;
  m_model->SetHighlighter(highlighter);
  HighlighterChanged();
  // Line states found under the old rules do not serve the new ones, so scanning starts again in
  // the background.
  StartIdleScan();
}

TSynCustomHighlighter* TEditorControl::Highlighter() const {
  return m_model->Highlighter();
}

void TEditorControl::HighlighterChanged() {
  // Kept tokens point at the styles of the highlighter that was attached, and kept resume
  // points hold states of its rules as they were.
  m_tokenCache->Clear();
  m_tokenCache->ClearPoints();
  MeasureCell();
}

// Tells the font set which faces the text can need: bold or italic counts as soon as one style of
// the highlighter uses it. With no highlighter both stay false. As the cell size may change, the
// gutter, the bars and the picture follow, in that order.
void TEditorControl::MeasureCell() {
  bool anyBold = false;
  bool anyItalic = false;
  if (TSynCustomHighlighter* hl = m_model->Highlighter()) {
    for (int i = 0; i < hl->StyleCount(); ++i) {
      if (const TSynHighlighterAttributes* style = hl->StyleAt(i)) {
        anyBold = anyBold || (style->Style() & fsBold);
        anyItalic = anyItalic || (style->Style() & fsItalic);
      }
    }
  }
  m_fonts->Measure(anyBold, anyItalic);
  UpdateGutterWidth();
  UpdateScrollBars();
  viewport()->update();
}

// ---- Files ----

void TEditorControl::LoadFromFile(const QString& path, const TEncoding* encoding) {
  // A loaded file's widths are learnt as its lines are painted: measuring them all would
  // be a pass over the whole file before it shows.
  m_loading = true;
  try {
    m_model->LoadFromFile(PathBytes(path), encoding);
  } catch (...) {
    // The flag must be cleared on failure too. Left set, it would keep ModelTextChanged from
    // measuring the lines of later edits.
    m_loading = false;
    throw;
  }
  m_loading = false;
  m_maxWidth = 0;
  // The marks belonged to lines of the text that was replaced, so each slot is free again after a
  // load.
  m_bookmarks.fill(-1);
  m_wrapTop = {};
  verticalScrollBar()->setValue(0);
  // The position goes back before UpdateScrollBars runs, because the horizontal range is never
  // made smaller than the present position. An old offset of 300 would otherwise keep a range of
  // at least 300 for a narrow file.
  horizontalScrollBar()->setValue(0);
  UpdateGutterWidth();
  UpdateScrollBars();
  StartIdleScan();
  viewport()->update();
}

TSaveOutcome TEditorControl::SaveToFile(const QString& path, bool overwriteChanged) {
  return m_model->SaveToFile(PathBytes(path), overwriteChanged);
}

void TEditorControl::ReloadFromFile(const QString& path) {
  const TBufferCoord caret = CaretXY();
  const int top = TopLine();
  m_model->ReloadFromFile(PathBytes(path));
  const int lines = std::max(1, LineCount());
  // Past the end of a shorter line the caret stops at its end.
  SetCaretXY({caret.column, std::min(caret.line, lines)});
  // The top line is set after the caret, since moving the caret can scroll the view to show it and
  // would undo the restored position.
  SetTopLine(std::min(top, lines));
  UpdateGutterWidth();
  UpdateScrollBars();
  StartIdleScan();
  viewport()->update();
}

TLineBreak TEditorControl::LineBreak() const {
  return m_model->LineBreak();
}

void TEditorControl::SetLineBreak(TLineBreak lineBreak) {
  m_model->SetLineBreak(lineBreak);
}

const TEncoding& TEditorControl::Encoding() const {
  return m_model->Encoding();
}

void TEditorControl::SetEncoding(const TEncoding& encoding) {
  m_model->SetEncoding(encoding);
}

int TEditorControl::FirstUnencodableLine() const {
  return m_model->FirstUnencodableLine();
}

// ---- Text ----

int TEditorControl::LineCount() const {
  return m_model->LineCount();
}

std::string TEditorControl::Line(int index) const {
  // The index is zero-based here, unlike the lines of TBufferCoord. One outside the text gives an
  // empty string, which looks the same as an empty line.
  if (index < 0 || index >= m_model->ViewLineCount()) return {};
  return m_model->LineString(index);
}

std::string TEditorControl::Text() const {
  return m_model->Text();
}

void TEditorControl::SetText(std::string_view text) {
  // The old lines' widths mean nothing for the new text: the range is learnt again from the
  // new lines, as after a load, so a shorter text gets a shorter range.
  m_maxWidth = 0;
  // UpdateScrollBars keeps the present position inside the range, so the position is reset before
  // the new text arrives. SetText then reports the change, and ModelTextChanged measures the new
  // lines because m_loading is off.
  horizontalScrollBar()->setValue(0);
  m_model->SetText(text);
}

void TEditorControl::Clear() {
  SetText({});
}

// ---- Caret and selection ----

TBufferCoord TEditorControl::CoordOf(TEditPoint point) const {
  // Model points count bytes and lines from zero, and buffer coordinates count characters and
  // lines from one. On the line "ab", byte 2 with 3 places beyond the end gives column 2 + 3 + 1 =
  // 6.
  const std::string_view line = m_model->Line(point.at.line);
  return {TCharNav::ColumnOf(line, point.at.byte).Value() + point.beyond + 1,
          point.at.line.Value() + 1};
}

TEditPoint TEditorControl::PointOf(TBufferCoord coord) const {
  // The reverse of CoordOf. The line is clamped to the text, which needs at least one line, and a
  // column below 1 counts as 1. Column 6 on "ab" gives byte 2 and 3 places beyond; without
  // eoScrollPastEol those are dropped and the point is the line's end.
  const int line = std::clamp(coord.line, 1, m_model->ViewLineCount()) - 1;
  const std::string_view text = m_model->Line(TLineIndex(line));
  int beyond = 0;
  const TByteOffset byte =
      TCharNav::ByteOfColumn(text, TCharColumn(std::max(coord.column, 1) - 1), &beyond);
  if (!(Options() & eoScrollPastEol)) beyond = 0;
  return {{TLineIndex(line), byte}, beyond};
}

int TEditorControl::CaretX() const {
  return m_model->CaretX();
}

int TEditorControl::CaretY() const {
  return m_model->CaretY();
}

void TEditorControl::SetCaretX(int column) {
  m_model->SetCaretX(column);
}

void TEditorControl::SetCaretY(int line) {
  m_model->SetCaretY(line);
}

void TEditorControl::SetCaretXY(TBufferCoord coord) {
  m_model->SetCaretXY(coord.column, coord.line);
}

TBufferCoord TEditorControl::BlockBegin() const {
  return CoordOf(m_model->BlockBegin());
}

TBufferCoord TEditorControl::BlockEnd() const {
  return CoordOf(m_model->BlockEnd());
}

void TEditorControl::SetSelection(TBufferCoord anchor, TBufferCoord caret) {
  m_model->SetSelection(PointOf(anchor), PointOf(caret));
}

std::int64_t TEditorControl::SelStart() const {
  return m_model->SelStart();
}

std::int64_t TEditorControl::SelEnd() const {
  return m_model->SelEnd();
}

void TEditorControl::SetSelStart(std::int64_t position) {
  m_model->SetSelStart(position);
}

void TEditorControl::SetSelEnd(std::int64_t position) {
  m_model->SetSelEnd(position);
}

bool TEditorControl::SelAvail() const {
  return m_model->SelAvail();
}

std::string TEditorControl::SelText() const {
  return m_model->SelText();
}

void TEditorControl::SetSelText(std::string_view text) {
  m_model->SetSelText(text);
}

void TEditorControl::SelectAll() {
  m_model->SelectAll();
}

int TEditorControl::LinesInWindow() const {
  // Only lines that fit in full are counted: 605 pixels at 20 to a line make 30. At least one is
  // returned even for a tiny window, because page steps and the caret's scrolling are worked out
  // from this number.
  return std::max(1, viewport()->height() / m_fonts->LineHeight());
}

int TEditorControl::TopLine() const {
  if (m_wordWrap) return WrapTop().line.Value() + 1;
  return verticalScrollBar()->value() + 1;
}

void TEditorControl::SetTopLine(int line) {
  if (m_wordWrap) {
    // The wrapped view takes a line and a row, so the line has to be clamped here. Without
    // wrapping, setValue holds the number within the bar's range.
    SetWrapTop({TLineIndex(std::clamp(line - 1, 0, m_model->ViewLineCount() - 1)), 0});
    return;
  }
  verticalScrollBar()->setValue(line - 1);
}

int TEditorControl::LeftChar() const {
  return horizontalScrollBar()->value();
}

void TEditorControl::SetLeftChar(int column) {
  // setValue stops at the maximum, and the range reflects only the line widths learnt so far. It
  // is therefore widened first; UpdateScrollBars keeps it at least that wide while the view stays
  // there.
  if (column > horizontalScrollBar()->maximum()) horizontalScrollBar()->setMaximum(column);
  horizontalScrollBar()->setValue(column);
}

int TEditorControl::VisibleColumns() const {
  // Rounds up, so a column cut by the right edge is counted: 805 pixels at 8 to a cell give 101.
  // Callers that need whole columns take one off.
  const qreal width = viewport()->width() - TextLeft();
  return std::max(1, static_cast<int>(std::ceil(width / m_fonts->CellWidth())));
}

int TEditorControl::CaretDisplayColumn() const {
  // Asked several times per keystroke; on a line of megabytes each answer is a walk.
  const TEditPoint caret = m_model->Caret();
  // The kept column is good only for the same text, caret and tab width. Anything else that comes
  // to influence DisplayColumnOf has to join this test, or the caret would be drawn at an old
  // column.
  if (m_caretColumn.revision != m_model->Revision() || m_caretColumn.caret != caret ||
      m_caretColumn.tabWidth != m_model->TabWidth()) {
    m_caretColumn = {m_model->Revision(), caret, m_model->TabWidth(),
                     m_model->DisplayColumnOf(caret).Value()};
  }
  return m_caretColumn.column;
}

void TEditorControl::EnsureCursorPosVisible() {
  if (m_wordWrap) {
    WrapEnsureVisible();
    return;
  }
  const int line = m_model->Caret().at.line.Value();
  const int top = verticalScrollBar()->value();
  const int lines = LinesInWindow();
  if (line < top)
    verticalScrollBar()->setValue(line);
  else if (line >= top + lines)
    verticalScrollBar()->setValue(line - lines + 1);
  const int column = CaretDisplayColumn();
  // The last column may be cut by the edge; the caret must stand fully inside.
  const int columns = std::max(1, VisibleColumns() - 1);
  if (column < LeftChar())
    SetLeftChar(column);
  else if (column >= LeftChar() + columns)
    SetLeftChar(column - columns + 1);
}

QRect TEditorControl::CharRect(TBufferCoord coord) const {
  TEditPoint point = PointOf(coord);
  // Past the line's end the cell is there even when the caret could not stand in it.
  const std::string_view text = m_model->Line(point.at.line);
  // PointOf drops the places beyond the end when the caret may not go there, so they are counted
  // again from the column that was asked for.
  int beyond = 0;
  TCharNav::ByteOfColumn(text, TCharColumn(std::max(coord.column, 1) - 1), &beyond);
  point.beyond = beyond;
  int row = 0;
  int column = 0;
  if (m_wordWrap) {
    WrapRowOf({{point.at, 0}, false}, row, column);
  } else {
    // The row is relative to the top of the view and may be negative or below it; the rectangle
    // then lies outside the viewport.
    row = point.at.line.Value() - verticalScrollBar()->value();
    column = m_model->DisplayColumnOf(point).Value() - LeftChar();
  }
  const qreal left = TextLeft() + column * m_fonts->CellWidth();
  // Rounding inwards keeps the rectangle within its own cell when cells are not a whole number of
  // pixels wide. A cell from 62.5 to 70.0 gives x = 63 and a width of 7, and the result is never
  // narrower than one pixel.
  const int x = static_cast<int>(std::ceil(left));
  const int right = static_cast<int>(std::floor(left + m_fonts->CellWidth()));
  return QRect(x, row * m_fonts->LineHeight(), std::max(1, right - x), m_fonts->LineHeight());
}

TBufferCoord TEditorControl::CoordAt(QPoint position) const {
  return CoordOf(PointAt(position));
}

// ---- Commands ----

bool TEditorControl::CanUndo() const {
  return m_model->CanUndo();
}

bool TEditorControl::CanRedo() const {
  return m_model->CanRedo();
}

void TEditorControl::Undo() {
  m_model->Undo();
}

void TEditorControl::Redo() {
  m_model->Redo();
}

bool TEditorControl::CanPaste() const {
  return !ReadOnly() && MimeHasText(QApplication::clipboard()->mimeData());
}

void TEditorControl::CutToClipboard() {
  if (ReadOnly() || !SelAvail()) return;
  // The copy comes first, as it reads the selection that the next line removes.
  CopyToClipboard();
  m_model->SetSelText({});
}

void TEditorControl::CopyToClipboard() {
  if (!SelAvail()) return;
  // The clipboard takes ownership of the data, hence the release. The selection mode travels with
  // the text, and PasteFromClipboard reads the shape back so that a column block can be pasted as
  // one.
  QApplication::clipboard()->setMimeData(
      MimeFromText(m_model->SelText(), m_model->SelectionMode()).release());
}

void TEditorControl::PasteFromClipboard() {
  if (ReadOnly()) return;
  const QMimeData* data = QApplication::clipboard()->mimeData();
  // A clipboard without text gives no value, and the paste then does nothing.
  if (const auto text = TextFromMime(data)) m_model->PasteText(*text, ShapeFromMime(data));
}

int TEditorControl::SearchReplace(std::string_view search, std::string_view replacement,
                                  TSearchOptions options) {
  return m_model->SearchReplace(search, replacement, options);
}

// ---- Model notifications ----

void TEditorControl::ModelStatusChanged(TStatusChanges changes) {
  if (changes & (scCaretX | scCaretY)) {
    // Scrolling comes before the rows are compared below, because ChangedRows works from the
    // view's present position.
    EnsureCursorPosVisible();
    RestartBlink();
    // The word at the caret may be another one now.
    if (m_marks->Text().empty()) StartTicks();
  }
  if (changes & (scOptions)) UpdateScrollBars();
  // A change of mode or options can alter rows whose text did not change, so everything is
  // repainted. For the rest, only rows that look different are; the null pointer says that no text
  // change is involved.
  if (changes & (scSelectionMode | scOptions))
    viewport()->update();
  else
    UpdateChangedRows(nullptr);
  // Listeners are told last and find the scroll position and bars already up to date.
  emit StatusChange(changes);
}

void TEditorControl::ModelTextChanged(const TTextChange& change) {
  if (m_wordWrap) WrapTextChanged(change);
  // Bookmarks follow their lines; one on a removed line goes to where the lines were cut.
  const int first = change.first.Value();
  for (int& mark : m_bookmarks) {
    if (mark < first) continue;
    if (mark >= first + change.oldCount)
      mark += change.newCount - change.oldCount;
    else if (mark - first >= change.newCount)
      mark = first + std::max(change.newCount - 1, 0);
  }
  if (!m_loading) NoteLineWidths(first, change.newCount);
  // The gutter comes before the bars: another digit in the line count makes it wider and leaves
  // fewer columns for the text.
  UpdateGutterWidth();
  UpdateScrollBars();
  StartIdleScan();
  StartTicks();
  UpdateChangedRows(&change);
}

// Gathers what decides where a row appears and which line it shows. paintEvent stores it with each
// painted row and UpdateChangedRows compares against it, so both must build it here.
TEditorShownRows::TView TEditorControl::ShownView() const {
  TEditorShownRows::TView view;
  view.top = verticalScrollBar()->value();
  view.left = LeftChar();
  view.lineHeight = m_fonts->LineHeight();
  // One more than the rows that fit, for the row that the lower edge cuts.
  view.rows = viewport()->height() / view.lineHeight + 1;
  view.lineCount = m_model->ViewLineCount();
  view.width = viewport()->width();
  view.textLeft = TextLeft();
  view.cellWidth = m_fonts->CellWidth();
  return view;
}

void TEditorControl::CaretRows(int& from, int& to) const {
  // From 0 to -1 is an empty range and means that no caret is drawn. The conditions have to match
  // those in paintEvent, or a caret could be left behind on a row that is not repainted.
  from = 0;
  to = -1;
  if (!hasFocus() || !m_caretShown || !m_preedit.isEmpty()) return;
  const int top = verticalScrollBar()->value();
  from = to = m_model->Caret().at.line.Value() - top;
  // An empty column block is a caret on each of its lines.
  if (m_model->ColumnBlock() && !m_model->SelAvail()) {
    from = std::min(m_model->SelectionAnchor().at.line, m_model->SelectionActive().at.line)
               .Value() - top;
    to = std::max(m_model->SelectionAnchor().at.line, m_model->SelectionActive().at.line)
             .Value() - top;
  }
}

void TEditorControl::UpdateChangedRows(const TTextChange* change) {
  if (m_wordWrap) {
    viewport()->update();
    return;
  }
  int caretFrom = 0;
  int caretTo = -1;
  CaretRows(caretFrom, caretTo);
  const TEditorShownRows::TView view = ShownView();
  // False means that the rows cannot be compared one by one, and the whole viewport is repainted.
  if (!m_shownRows->ChangedRows(view, *m_model, *m_marks, change, caretFrom, caretTo,
                                m_changedRows)) {
    viewport()->update();
    return;
  }
  // The caret's line tint moves with the caret even where no caret is drawn (no focus, or
  // the blink's off phase).
  const int caretLine = m_model->Caret().at.line.Value();
  // Two rows are involved: the one that last showed the tint, which paintEvent noted, and the one
  // that gets it now.
  if (caretLine != m_tintedLine) UpdateLineRows({m_tintedLine, caretLine});
  // Whole rows, gutter included, merged where they touch.
  const int width = viewport()->width();
  // The merging needs the rows in rising order. Rows 3, 4, 5 and 9 make two updates, one three
  // rows high from row 3 and one for row 9.
  for (size_t i = 0; i < m_changedRows.size();) {
    size_t j = i + 1;
    while (j < m_changedRows.size() && m_changedRows[j] == m_changedRows[j - 1] + 1) ++j;
    const int first = m_changedRows[i];
    const int rows = m_changedRows[j - 1] - first + 1;
    viewport()->update(QRect(0, first * view.lineHeight, width, rows * view.lineHeight));
    i = j;
  }
}

void TEditorControl::NoteLineWidths(int first, int count) {
  const int lines = m_model->ViewLineCount();
  const int last = std::min(first + count, lines);
  // However many lines changed: a line is only measured when it could be wider than the
  // widest so far. No character takes more cells than it has bytes except a tab, so a big
  // change mostly costs a look at each line's length (and a search for tabs), which the
  // change itself has paid for already.
  const int tabWidth = std::max(1, m_model->TabWidth());
  for (int i = std::max(first, 0); i < last; ++i) {
    const std::string_view text = m_model->Line(TLineIndex(i));
    const auto bytes = static_cast<int>(text.size());
    // With a widest line of 200 cells and tabs of 8, a line of 25 bytes is passed over even if it
    // were all tabs. One of 150 bytes is measured only if it holds a tab. The product is formed in
    // 64 bits because a very long line times the tab width may exceed an int.
    if (static_cast<long long>(bytes) * tabWidth <= m_maxWidth) continue;
    // A line past the measuring limit counts one cell a byte: no need to look for tabs.
    if (bytes <= m_maxWidth && (bytes > kMeasureLimit || text.find('\t') == std::string_view::npos))
      continue;
    const int width = static_cast<int>(text.size()) > kMeasureLimit
                          ? static_cast<int>(text.size())
                          : TCharNav::DisplayOf(text, TByteOffset(static_cast<int>(text.size())),
                                                m_model->TabWidth())
                                .Value();
    m_maxWidth = std::max(m_maxWidth, width);
  }
}

// ---- Idle scanning ----

void TEditorControl::StartIdleScan() {
  // Many edits may ask for a scan before the event loop runs; while the timer is waiting, further
  // calls change nothing.
  if (!m_model->ScanComplete() && !m_scanTimer->isActive()) m_scanTimer->start(0);
}

void TEditorControl::SetMarkText(std::string text, TSearchOptions options) {
  m_marks->SetText(std::move(text), options);
  StartTicks();
  // The marks are also drawn behind the text itself, so the visible rows need a repaint as well as
  // the bar.
  viewport()->update();
}

const std::vector<int>& TEditorControl::MarkTickLines() const {
  return m_marks->TickLines();
}

bool TEditorControl::MarkTicksComplete() const {
  // A waiting timer means that a search is still due, even if nothing has been found out of date
  // yet.
  return !m_tickTimer->isActive() && m_marks->TicksComplete(*m_model);
}

void TEditorControl::StartTicks() {
  // The ticks found so far no longer hold. The search itself starts from the event loop, so
  // several changes in a row lead to one search.
  m_marks->Invalidate();
  if (!m_tickTimer->isActive()) m_tickTimer->start(0);
}

void TEditorControl::ContinueTicks() {
  // A slice at a time, so that typing in a long text never waits for the whole search.
  if (!m_marks->ContinueTicks(*m_model, kTickSliceBytes))
    m_tickTimer->start(0);
  else
    static_cast<TScrollTicks*>(m_tickBar)->Refresh();
}

void TEditorControl::IdleScan() {
  if (m_model->BackgroundScan(kBackgroundTakeBudget)) {
    // A scan only found due starts in the next turn, not a poll later.
    if (!m_model->ScanComplete())
      m_scanTimer->start(m_model->BackgroundScanRunning() ? kBackgroundPollMs : 0);
    // While the scan is done by other threads, this call only takes over their results and does
    // not scan the same lines itself.
    return;
  }
  QElapsedTimer clock;
  clock.start();
  // The clock is read between steps, so a slice can last one step longer than its limit. If lines
  // are left, the timer brings the next slice after waiting events have been handled.
  bool done = m_model->ScanComplete();
  while (!done && clock.elapsed() < kIdleSliceMs) done = m_model->ContinueScan(kIdleScanStep);
  if (!done) m_scanTimer->start(0);
}

// ---- Geometry and scrolling ----

void TEditorControl::UpdateGutterWidth() {
  int width = 0;
  if (m_gutter.visible) {
    width = m_gutter.leftOffset + m_gutter.rightOffset;
    if (m_gutter.showLineNumbers) {
      // With autoSize, digitCount is the least number of digits: 4 digits and 12345 lines make 5.
      // Without it the count is fixed. The width of '0' is used for each digit, which suits the
      // fixed-width style hint the gutter font starts with.
      const int digits = m_gutter.autoSize
                             ? std::max(m_gutter.digitCount, Digits(m_model->ViewLineCount()))
                             : m_gutter.digitCount;
      width += digits * QFontMetrics(m_gutter.font).horizontalAdvance(QLatin1Char('0'));
    }
  }
  // Runs after every edit, so a repaint is asked for only when the width really changes.
  if (width != m_gutterWidth) {
    m_gutterWidth = width;
    viewport()->update();
  }
}

void TEditorControl::UpdateScrollBars() {
  if (m_wordWrap) {
    WrapScrollBars();
    return;
  }
  const int lines = m_model->ViewLineCount();
  const int window = LinesInWindow();
  m_model->SetLinesInWindow(window);
  QScrollBar* vertical = verticalScrollBar();
  vertical->setPageStep(window);
  // With eoScrollPastEof the last line can be scrolled to the top. Otherwise scrolling stops when
  // it reaches the bottom: 100 lines in a window of 30 give 0 to 70, and a text that fits gives no
  // range at all.
  vertical->setRange(0, Options() & eoScrollPastEof ? lines - 1 : std::max(0, lines - window));
  const int columns = std::max(1, VisibleColumns() - 1);
  // One column is added so that the caret can stand after the last character. The caret counts on
  // its own because it may be beyond every line measured so far. A widest line of 150 cells and 80
  // full columns give a range of 0 to 71.
  int widest = std::max(m_maxWidth + 1, CaretDisplayColumn() + 1);
  if (Options() & eoScrollPastEol) widest = std::max(widest, kPastEolColumns);
  QScrollBar* horizontal = horizontalScrollBar();
  horizontal->setPageStep(columns);
  // The present position stays in the range even if the text has become narrower, so the view does
  // not jump sideways during an edit.
  horizontal->setRange(0, std::max(std::max(0, widest - columns), horizontal->value()));
}

void TEditorControl::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void TEditorControl::scrollContentsBy(int dx, int dy) {
  if (m_wordWrap && dy && !m_wrapBarSync) WrapBarMoved();
  // The view is painted anew instead of moving the pixels that are there, so the gutter and the
  // text always come from the same scroll position.
  viewport()->update();
  TStatusChanges changes = 0;
  if (dy) changes |= scTopLine;
  if (dx) changes |= scLeftChar;
  if (changes) emit StatusChange(changes);
}

TEditPoint TEditorControl::PointAt(QPoint position) const {
  if (m_wordWrap) return WrapPointAt(position);
  const int lineHeight = m_fonts->LineHeight();
  // Division rounds towards zero and would put the pixels just above the viewport in row 0. With
  // lines of 20 pixels, y from -1 to -20 gives row -1 and -21 gives row -2, so dragging above the
  // view reaches the lines before it.
  const int row =
      position.y() < 0 ? -1 - (-position.y() - 1) / lineHeight : position.y() / lineHeight;
  const int line = std::clamp(verticalScrollBar()->value() + row, 0, m_model->ViewLineCount() - 1);
  const qreal cells = std::max<qreal>(0, LeftChar() + (position.x() - TextLeft()) / m_fonts->CellWidth());
  // Rounds to the nearest border between cells, as a caret stands between characters: 4.4 gives 4
  // and 4.6 gives 5.
  int column = static_cast<int>(std::lround(cells));
  // On a wide character, the nearer of its two edges.
  const std::string_view text = m_model->Line(TLineIndex(line));
  const TDisplayColumn cell(static_cast<int>(std::floor(cells)));
  int into = 0;
  const TByteOffset at = TCharNav::ByteOfCell(text, cell, m_model->TabWidth(), &into);
  // Past the line's end there is no character to look at, and a tab keeps the rounded column for
  // PointAtDisplay to settle.
  if (at.Value() < static_cast<int>(text.size()) && text[static_cast<size_t>(at.Value())] != '\t') {
    const int start = cell.Value() - into;
    const int width = TCharNav::CellsOf(text, at, TDisplayColumn(start), m_model->TabWidth());
    // A character two cells wide from cell 10 to 12 has its middle at 11: a click at 10.9 goes to
    // 10 and one at 11.0 goes to 12. The caret never lands inside it.
    if (width > 1) column = cells - start < width / 2.0 ? start : start + width;
  }
  return m_model->PointAtDisplay(TLineIndex(line), TDisplayColumn(column));
}

QRect TEditorControl::CaretRect() const {
  int line = 0;
  int column = 0;
  if (m_wordWrap) {
    WrapRowOf(CaretSpot(), line, column);
  } else {
    line = m_model->Caret().at.line.Value() - verticalScrollBar()->value();
    column = CaretDisplayColumn() - LeftChar();
  }
  const int x = static_cast<int>(std::floor(TextLeft() + column * m_fonts->CellWidth()));
  // A thin bar when inserting, starting one pixel left of the cell, and a whole cell when
  // overwriting. The rectangle serves both the painting of the caret and the repaint for each
  // blink, so it must cover all that is drawn.
  const int width = InsertMode() ? 2 : static_cast<int>(std::ceil(m_fonts->CellWidth()));
  return QRect(x - (InsertMode() ? 1 : 0), line * m_fonts->LineHeight(), width + 1,
               m_fonts->LineHeight());
}

bool TEditorControl::InSelection(TEditPoint point) const {
  if (!m_model->SelAvail()) return false;
  const TLineSelection selection = m_model->LineSelection(point.at.line);
  if (!selection.selected) return false;
  const int column = m_model->DisplayColumnOf(point).Value();
  // The end is not part of the selection: for cells 5 to 9, a point at column 8 is inside and one
  // at 9 is not.
  return column >= selection.fromDisplay.Value() && column < selection.toDisplay.Value();
}

bool TEditorControl::InSelectionAt(QPoint position) const {
  if (!m_model->SelAvail() || position.x() < TextAreaLeft() || position.y() < 0) return false;
  if (m_wordWrap) {
    // WrapPointAt can change m_rowEndCaret. This is only a question about a position, so the old
    // value is put back.
    const std::optional<TEditPoint> rowEnd = m_rowEndCaret;
    const bool inside = InSelection(WrapPointAt(position));
    m_rowEndCaret = rowEnd;
    return inside;
  }
  const int line = verticalScrollBar()->value() + position.y() / m_fonts->LineHeight();
  // PointAt takes a position below the text as the last line; here the empty area is never part of
  // the selection.
  if (line >= m_model->ViewLineCount()) return false;
  const TLineSelection selection = m_model->LineSelection(TLineIndex(line));
  if (!selection.selected) return false;
  // Rounds down to find the cell under the pointer, where PointAt rounds to the nearest border for
  // the caret.
  const int cell =
      LeftChar() + static_cast<int>(std::floor((position.x() - TextLeft()) / m_fonts->CellWidth()));
  // A selected break is drawn as one cell after the line's last character.
  const int to = selection.toDisplay.Value() + (selection.throughLineEnd ? 1 : 0);
  return cell >= selection.fromDisplay.Value() && cell < to;
}

// ---- Painting ----

void TEditorControl::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect area = event->rect();
  const int lineHeight = m_fonts->LineHeight();
  const int top = verticalScrollBar()->value();
  const int lines = m_model->ViewLineCount();
  const int firstRow = std::max(0, area.top() / lineHeight);
  const int lastRow = area.bottom() / lineHeight;
  const int left = LeftChar();
  const int columns = VisibleColumns() + 1;

  TEditorPaintSettings settings;
  settings.color = m_color;
  settings.fontColor = m_fontColor;
  settings.selBackground = m_selBackground;
  settings.selForeground = m_selForeground;
  settings.markBackground = m_markBackground;
  settings.matchBackground = m_matchColor;
  settings.showSpecialChars = (Options() & eoShowSpecialChars) != 0;
  TEditorPainter linePainter(painter, *m_model, *m_fonts, settings, palette(), m_tokenCache.get());

  const QRect textArea(TextAreaLeft(), 0, viewport()->width() - TextAreaLeft(),
                       viewport()->height());
  // Text scrolled to the left would otherwise be drawn over the gutter. The clip is opened again
  // before the gutter is painted.
  painter.setClipRect(textArea & area);
  // The partner is looked for after the paint, never in the way of a keystroke.
  if (!MatchCurrent() && !m_matchTimer->isActive()) m_matchTimer->start(0);
  if (m_wordWrap) {
    // Rows of wrapped lines are not followed one by one: every change repaints them all.
    m_shownRows->Forget();
    painter.fillRect(textArea & area, linePainter.DefaultBackground());
    PaintWrapped(painter, area, linePainter);
    return;
  }
  const TEditorShownRows::TView view = ShownView();
  const QRegion& region = event->region();
  const int caretLine = m_model->Caret().at.line.Value();
  for (int row = firstRow; row <= lastRow; ++row) {
    const QRect rowRect(0, row * lineHeight, viewport()->width(), lineHeight);
    // The event's rectangle surrounds all the parts to be painted. When only rows 2 and 40 need
    // it, the region lets those in between be skipped.
    if (!region.intersects(rowRect)) continue;
    // The caret's line is among the caret rows, which are painted again when the caret moves.
    const bool tinted = top + row < lines && top + row == caretLine && m_caretLineColor.isValid();
    // A row at a time: Qt hands one fill of the whole area to other threads and waits. An
    // opaque tint needs no background under it.
    if (!tinted || m_caretLineColor.alpha() != 255)
      painter.fillRect(textArea & area & rowRect, linePainter.DefaultBackground());
    if (top + row >= lines) {
      // Rows below the last line are recorded too, so that the comparison also knows what stands
      // there.
      m_shownRows->Painted(view, row, *m_model, {});
      continue;
    }
    if (tinted) {
      painter.fillRect(textArea & area & rowRect, m_caretLineColor);
      m_tintedLine = caretLine;
    }
    const TLineIndex line(top + row);
    // The same ranges are painted and then recorded, so the next comparison is made against what
    // is really on the screen.
    const std::vector<std::pair<int, int>> marks = m_marks->LineRanges(*m_model, line);
    linePainter.PaintLine(line, row * lineHeight, TextLeft(), left, columns, marks,
                          MatchColumns(line));
    m_shownRows->Painted(view, row, *m_model, marks);
    const int length = m_model->LineLength(line);
    if (length > m_maxWidth) {
      m_maxWidth =
          length <= kMeasureLimit
              ? TCharNav::DisplayOf(m_model->Line(line), TByteOffset(length), m_model->TabWidth())
                    .Value()
              : length;
      // The bars are adjusted from the event loop, because a new range may scroll the view and ask
      // for a repaint while this one is still under way. With the control as context, the call is
      // dropped if the control is gone by then.
      if (m_maxWidth > horizontalScrollBar()->maximum() + VisibleColumns() - 1)
        QTimer::singleShot(0, this, [this] { UpdateScrollBars(); });
    }
  }
  if (m_rightEdge > 0) {
    // The edge scrolls with the text: column 80 with 10 columns scrolled away stands 70 cells
    // right of the text's start. Once it would reach into the gutter it is not drawn.
    const qreal x = TextLeft() + (m_rightEdge - left) * m_fonts->CellWidth();
    if (x >= TextAreaLeft()) {
      painter.setPen(m_rightEdgeColor);
      painter.drawLine(QPointF(x, 0), QPointF(x, viewport()->height()));
    }
  }
  const TEditPoint caret = m_model->Caret();
  const int caretRow = caret.at.line.Value() - top;
  // Text still being composed is not in the model. It is drawn over the line at the caret, on a
  // background that hides what lies below, and takes the caret's place.
  if (!m_preedit.isEmpty() && caretRow >= 0) {
    const QRect rect = CaretRect();
    QFont font = m_fonts->Font(0);
    font.setUnderline(true);
    painter.setFont(font);
    const int width = QFontMetrics(font).horizontalAdvance(m_preedit);
    painter.fillRect(QRect(rect.left() + 1, rect.top(), width, lineHeight), m_color);
    painter.setPen(m_fontColor);
    painter.drawText(rect.left() + 1, rect.top() + m_fonts->Ascent(), m_preedit);
  } else if (hasFocus() && m_caretShown) {
    QRect rect = CaretRect();
    if (!InsertMode()) rect.setTop(rect.bottom() - std::max(2, lineHeight / 4));
    // An empty column block is a caret on each of its lines: typing goes to all of them.
    int fromRow = caretRow;
    int toRow = caretRow;
    if (m_model->ColumnBlock() && !m_model->SelAvail()) {
      fromRow = std::min(m_model->SelectionAnchor().at.line, m_model->SelectionActive().at.line)
                    .Value() - top;
      toRow = std::max(m_model->SelectionAnchor().at.line, m_model->SelectionActive().at.line)
                  .Value() - top;
    }
    // A block may reach far outside the view, so the loop is limited to the rows being painted.
    // The caret's rectangle is shifted from its own row to each of them.
    for (int row = std::max(fromRow, firstRow); row <= std::min(toRow, lastRow); ++row)
      painter.fillRect(rect.translated(0, (row - caretRow) * lineHeight), m_fontColor);
  }
  {
    int caretFrom = 0;
    int caretTo = -1;
    CaretRows(caretFrom, caretTo);
    // Records where carets are now drawn, so that UpdateChangedRows can repaint those rows when
    // the caret moves or disappears.
    m_shownRows->CaretPainted(caretFrom, caretTo);
  }
  // While text is dragged over the editor, a bar two pixels wide shows where it would be inserted.
  if (const auto drop = m_mouse->DropPoint()) {
    const int row = drop->at.line.Value() - top;
    const qreal x =
        TextLeft() + (m_model->DisplayColumnOf(*drop).Value() - left) * m_fonts->CellWidth();
    painter.fillRect(QRectF(x - 1, row * lineHeight, 2, lineHeight), m_fontColor);
  }

  painter.setClipRect(area);
  if (TextAreaLeft() > 0 && area.left() < TextAreaLeft()) {
    // The gutter shows numbers only beside lines that exist; below the last one it is left
    // without.
    const int rows = std::min(lastRow, lines - 1 - top);
    TEditorPainter::PaintGutter(
        painter, m_gutter, QRect(0, area.top(), TextAreaLeft(), area.height()), lineHeight, top,
        firstRow, rows,
        m_bookmarkGlyphs ? std::span<const int>(m_bookmarks) : std::span<const int>(),
        m_gutterDigits.get());
  }
}

// A pair is good only for the text, caret and highlighter it was found with. FindMatch stores the
// three together with the pair, also when it finds none, so a fruitless search is not repeated.
bool TEditorControl::MatchCurrent() const {
  return m_match.revision == m_model->Revision() && m_match.caret == m_model->Caret() &&
         m_match.highlighter == m_model->Highlighter();
}

std::vector<std::pair<int, int>> TEditorControl::MatchColumns(TLineIndex line) const {
  std::vector<std::pair<int, int>> columns;
  // After an edit the stored ranges may point past the end of a line, so nothing is shown until
  // FindMatch has run again.
  if (!m_match.pair || !MatchCurrent()) return columns;
  for (const TTextRange& range : {m_match.pair->at, m_match.pair->match}) {
    // A pair may lie on two lines, and each then gets its own half; on a single line it gives two
    // spans.
    if (range.from.line != line) continue;
    const std::string_view text = m_model->Line(line);
    const int tabs = m_model->TabWidth();
    columns.emplace_back(TCharNav::DisplayOf(text, range.from.byte, tabs).Value(),
                         TCharNav::DisplayOf(text, range.to.byte, tabs).Value());
  }
  return columns;
}

void TEditorControl::UpdateLineRows(std::initializer_list<int> lines) {
  if (m_wordWrap) {
    viewport()->update();
    return;
  }
  const int top = verticalScrollBar()->value();
  const int lineHeight = m_fonts->LineHeight();
  for (const int line : lines)
    if (line >= top)
      viewport()->update(QRect(0, (line - top) * lineHeight, viewport()->width(), lineHeight));
}

void TEditorControl::FindMatch() {
  if (MatchCurrent()) return;
  // The old pair is kept aside because its rows have to be repainted to lose their highlighting,
  // even when no new pair is found.
  const std::optional<TMatchPair> shown = std::move(m_match.pair);
  m_match.revision = m_model->Revision();
  m_match.caret = m_model->Caret();
  m_match.highlighter = m_model->Highlighter();
  m_match.pair = TBracketMatch::Find(*m_model, m_match.caret.at);
  // Only the rows that showed a bracket of the pair, or show one now.
  for (const auto& pair : {shown, m_match.pair})
    if (pair) UpdateLineRows({pair->at.from.line.Value(), pair->match.from.line.Value()});
}

bool TEditorControl::JumpToMatch() {
  // The timer may not have run since the last move, so the pair is brought up to date at once. If
  // it already is, this costs only the comparison.
  FindMatch();
  if (!m_match.pair) return false;
  const TTextCoord target = TBracketMatch::JumpTarget(*m_match.pair, m_model->Caret().at);
  m_model->MoveCaretTo({target, 0}, false);
  return true;
}

// ---- Keys and input methods ----

bool TEditorControl::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // Typing and plain editing keys belong to the editor even when a menu uses them.
    auto* key = static_cast<QKeyEvent*>(event);
    // The number pad's own modifier is ignored, so its keys count as plain ones. Shift is not
    // tested either, as shifted letters and shifted arrows belong to the editor too.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain) {
      switch (key->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Return:
        case Qt::Key_Enter:
          // Accepting the override tells Qt to deliver the key as an ordinary key press instead of
          // running the shortcut.
          event->accept();
          return true;
        default:
          if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
            event->accept();
            return true;
          }
      }
    }
  }
  return QAbstractScrollArea::event(event);
}

bool TEditorControl::focusNextPrevChild(bool next) {
  // Refusing to move the focus makes Qt pass Tab on to keyPressEvent, where it becomes the tab
  // command.
  if (m_wantTabs) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

void TEditorControl::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  // With Shift held, the 1 key may report itself as an exclamation mark; the key map is then asked
  // for 1.
  if ((mods & Qt::ControlModifier) && (mods & Qt::ShiftModifier)) key = UnshiftedDigit(key);
  const TEditorCommand command = TEditorKeyMap::Lookup(key, mods);
  if (command.kind != TEditorCommandKind::ckNone) {
    if (command.kind == TEditorCommandKind::ckTab && !m_wantTabs) {
      // An ignored key goes on to the parent widget, which can use it for itself.
      event->ignore();
      return;
    }
    if ((command.kind == TEditorCommandKind::ckSetBookmark ||
         command.kind == TEditorCommandKind::ckGotoBookmark) &&
        !m_bookmarkKeys) {
      event->ignore();
      return;
    }
    RunCommand(command);
    event->accept();
    return;
  }
  const QString text = event->text();
  // Ctrl alone makes control codes, not text; AltGr arrives as Ctrl+Alt on some systems.
  const bool ctrlOnly = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
  if (!text.isEmpty() && !ctrlOnly && !(mods & Qt::MetaModifier) && text.at(0).isPrint()) {
    // The text goes in as UTF-8 and through the typing aids, which apply their options before the
    // model changes.
    m_typing->Type(text.toStdString());
    event->accept();
    return;
  }
  event->ignore();
}

void TEditorControl::RunCommand(const TEditorCommand& command) {
  using K = TEditorCommandKind;
  TEditorModel& model = *m_model;
  if (m_wordWrap) {
    // While wrapping, moves go by rows and are dealt with there. Any other command drops the kept
    // m_rowEndCaret before it runs.
    if (WrapMove(command)) return;
    m_rowEndCaret.reset();
  }
  switch (command.kind) {
    case K::ckNone:
      break;
    case K::ckMove:
      model.MoveCaret(command.move, command.select);
      break;
    case K::ckPageTop:
    case K::ckPageBottom: {
      const int top = verticalScrollBar()->value();
      const int line = command.kind == K::ckPageTop
                           ? top
                           : std::min(top + LinesInWindow() - 1, model.ViewLineCount() - 1);
      const TEditPoint point =
          model.PointAtDisplay(TLineIndex(line), model.DisplayColumnOf(model.Caret()));
      model.MoveCaretTo(point, command.select);
      break;
    }
    case K::ckScrollUp:
      // Moves the view and leaves the caret where it is, even if it goes out of sight. The bar
      // stops at the ends of its range.
      verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
      break;
    case K::ckScrollDown:
      verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
      break;
    case K::ckDeleteLeft:
      // Backspace, a new line and Tab go through the typing aids like typed text, while the other
      // deletions go straight to the model.
      m_typing->Backspace();
      break;
    case K::ckDeleteRight:
      model.DeleteRight();
      break;
    case K::ckDeleteWordLeft:
      model.DeleteWordLeft();
      break;
    case K::ckDeleteWordRight:
      model.DeleteWordRight();
      break;
    case K::ckNewLine:
      m_typing->NewLine();
      break;
    case K::ckTab:
      m_typing->Tab();
      break;
    case K::ckToggleInsert:
      model.SetInsertMode(!model.InsertMode());
      break;
    case K::ckUndo:
      model.Undo();
      break;
    case K::ckRedo:
      model.Redo();
      break;
    case K::ckCut:
      CutToClipboard();
      break;
    case K::ckCopy:
      CopyToClipboard();
      break;
    case K::ckPaste:
      PasteFromClipboard();
      break;
    case K::ckSelectAll:
      model.SelectAll();
      break;
    case K::ckSetBookmark: {
      // The index comes from the key map and must lie within m_bookmarks; it is not checked here.
      // Setting a mark on the line that already has it frees the slot.
      int& mark = m_bookmarks[static_cast<size_t>(command.index)];
      const int line = model.Caret().at.line.Value();
      mark = mark == line ? -1 : line;
      viewport()->update();
      break;
    }
    case K::ckGotoBookmark: {
      const int mark = m_bookmarks[static_cast<size_t>(command.index)];
      // A free slot is ignored. Otherwise the caret goes to the start of the marked line without
      // selecting.
      if (mark >= 0) model.MoveCaretTo({{TLineIndex(mark), TByteOffset(0)}, 0}, false);
      break;
    }
  }
}

void TEditorControl::inputMethodEvent(QInputMethodEvent* event) {
  // Committed text is inserted before the new composition is stored, because one event can carry
  // both and the composition follows what was committed.
  if (!event->commitString().isEmpty()) m_typing->Type(event->commitString().toStdString());
  m_preedit = event->preeditString();
  viewport()->update();
  event->accept();
}

QVariant TEditorControl::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled:
      // A read-only editor takes no composed text, so the input method is switched off for it.
      return !ReadOnly();
    case Qt::ImCursorRectangle:
      // CaretRect counts from the viewport, while Qt expects the rectangle in the control's own
      // coordinates, where it places the list of candidates.
      return QRect(viewport()->mapTo(this, CaretRect().topLeft()), CaretRect().size());
    case Qt::ImFont:
      return m_fonts->Font(0);
    case Qt::ImHints:
      return static_cast<int>(Qt::ImhMultiLine);
    default:
      return QAbstractScrollArea::inputMethodQuery(query);
  }
}

// ---- Focus and caret blinking ----

void TEditorControl::RestartBlink() {
  m_caretShown = true;
  // Starting a running timer begins its interval anew, so the caret stays visible for a full phase
  // after each move and does not blink out while a key is held.
  if (hasFocus()) m_blinkTimer->start();
}

void TEditorControl::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  RestartBlink();
  viewport()->update();
}

void TEditorControl::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  // The caret vanishes without focus because paintEvent asks for it, whatever phase the blink was
  // in. On return RestartBlink begins with a visible caret.
  m_blinkTimer->stop();
  viewport()->update();
}

// ---- Mouse, menu and drag and drop: TEditorMouse ----

void TEditorControl::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    // A scroll without Ctrl ends the zoom gesture, so its unused part does not count towards the
    // next one.
    m_zoomWheelRest = 0;
    // While wrapping, the wheel scrolls rows, which the scroll bar alone cannot.
    if (!WrapWheel(event)) QAbstractScrollArea::wheelEvent(event);
    return;
  }
  m_zoomWheelRest += event->angleDelta().y();
  // Fine wheels send small deltas, which add up until they make a step of 120: three of 50 give
  // one step and leave 30. Turning the other way works alike, as the division rounds towards zero:
  // -150 gives -1 and leaves -30.
  const int steps = m_zoomWheelRest / QWheelEvent::DefaultDeltasPerStep;
  m_zoomWheelRest -= steps * QWheelEvent::DefaultDeltasPerStep;
  // Accepted even before a full step is reached, or the parent might scroll during a zoom.
  event->accept();
  if (steps != 0) emit ZoomRequested(steps);
}

void TEditorControl::mousePressEvent(QMouseEvent* event) {
  m_mouse->Press(event);
}

void TEditorControl::mouseMoveEvent(QMouseEvent* event) {
  m_mouse->Move(event);
}

void TEditorControl::mouseReleaseEvent(QMouseEvent* event) {
  m_mouse->Release(event);
}

void TEditorControl::mouseDoubleClickEvent(QMouseEvent* event) {
  m_mouse->DoubleClick(event);
}

void TEditorControl::contextMenuEvent(QContextMenuEvent* event) {
  if (!m_popupMenu) {
    // With no menu of its own the control passes the request on to its parent.
    event->ignore();
    return;
  }
  // A menu asked for by the mouse opens at the pointer. The menu key has no such place, so the
  // menu opens just under the caret.
  QPoint at = event->globalPos();
  if (event->reason() == QContextMenuEvent::Keyboard)
    at = viewport()->mapToGlobal(CaretRect().bottomLeft());
  m_popupMenu->exec(at);
  event->accept();
}

void TEditorControl::dragEnterEvent(QDragEnterEvent* event) {
  m_mouse->DragEnter(event);
}

void TEditorControl::dragMoveEvent(QDragMoveEvent* event) {
  m_mouse->DragMove(event);
}

void TEditorControl::dragLeaveEvent(QDragLeaveEvent* event) {
  m_mouse->DragLeave(event);
}

void TEditorControl::dropEvent(QDropEvent* event) {
  m_mouse->Drop(event);
}
