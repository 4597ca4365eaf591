// The editor control: a Qt widget that shows one text and takes the user's input. The text,
// caret, selection, undo history, search operation and line states live in the Qt-free
// model; this widget paints the visible lines token by token through the attached
// highlighter, turns keys, mouse, wheel, input-method and drag-and-drop events into model
// commands, and reports every status change with a signal.
//
// Units used throughout: lines and columns the user sees are counted from 1; columns count
// characters (a valid UTF-8 sequence, or any other single byte), not bytes. Text goes in and
// out as bytes (std::string), never re-encoded. Positions (SelStart, SelEnd) count the bytes
// of Text() from 1, so every line break counts as two, whatever the file's own breaks.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/editor/BracketMatch.h"
#include "platform/editor/EditorShownRows.h"
#include "platform/editor/EditorTypes.h"
#include "platform/editor/Indentation.h"
#include "platform/editor/SafeSave.h"
#include "platform/editor/WrapLayout.h"
#include "platform/text/TextEncoding.h"

class TGutterDigits;

class QMimeData;
class QTimer;
class TSynCustomHighlighter;
class TEditorModel;
class TEditorFontSet;
class TEditorMouse;
class TEditorTokenCache;
class TTextMarks;
class TTypingAids;

// Status changes the view adds to the model's: the view scrolled.
inline constexpr TStatusChanges scTopLine = 1u << 16;
inline constexpr TStatusChanges scLeftChar = 1u << 17;

// A caret or selection end as the user counts: line and character column, both from 1.
struct TBufferCoord {
  int column = 1;
  int line = 1;
  constexpr auto operator<=>(const TBufferCoord&) const = default;
};

// The gutter: line numbers left of the text.
struct TEditorGutter {
  bool visible = true;
  bool showLineNumbers = true;
  // Sized to the digits the last line number needs, at least `digitCount`.
  bool autoSize = true;
  int digitCount = 3;
  int leftOffset = 4;   // pixels before the numbers
  int rightOffset = 5;  // pixels after them
  QColor color = QColor(234, 234, 234);
  QFont font = QFont(QStringLiteral("Terminal"), 6);
  QColor fontColor = Qt::black;
};

class TEditorControl : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TEditorControl(QWidget* parent = nullptr);
  ~TEditorControl() override;

  // ---- Appearance and configuration ----
  QColor Color() const { return m_color; }  // background
  void SetColor(const QColor& color);
  QFont EditorFont() const { return m_font; }
  void SetEditorFont(const QFont& font);
  // Kept for the settings store; the text is bytes shown as UTF-8 whatever the number.
  int FontCharset() const { return m_fontCharset; }
  void SetFontCharset(int charset) { m_fontCharset = charset; }
  QColor FontColor() const { return m_fontColor; }
  void SetFontColor(const QColor& color);
  const TEditorGutter& Gutter() const { return m_gutter; }
  void SetGutter(const TEditorGutter& gutter);
  // Column of the right-edge marker; 0 draws none.
  int RightEdge() const { return m_rightEdge; }
  void SetRightEdge(int column);
  QColor RightEdgeColor() const { return m_rightEdgeColor; }
  void SetRightEdgeColor(const QColor& color);
  // The faint background of the caret's line; an invalid colour draws none.
  QColor CaretLineColor() const { return m_caretLineColor; }
  void SetCaretLineColor(const QColor& color);
  // Behind the bracket or tag at the caret and its partner.
  QColor MatchColor() const { return m_matchColor; }
  void SetMatchColor(const QColor& color);
  // Behind the marked occurrences, and their ticks beside the scroll bar.
  QColor MarkColor() const { return m_markBackground; }
  void SetMarkColors(const QColor& background, const QColor& tick);
  QColor SelectedBackground() const { return m_selBackground; }
  QColor SelectedForeground() const { return m_selForeground; }
  void SetSelectedColor(const QColor& background, const QColor& foreground);
  int TabWidth() const;
  void SetTabWidth(int width);
  // True: the Tab key inserts a tab instead of moving the focus.
  bool WantTabs() const { return m_wantTabs; }
  void SetWantTabs(bool want) { m_wantTabs = want; }
  // Spaces for tabs, the extra level after a block opener, closing brackets and quotes;
  // all off at first.
  const TTypingOptions& TypingOptions() const;
  void SetTypingOptions(const TTypingOptions& options);
  // Bookmarks: Ctrl+Shift+digit sets, Ctrl+digit jumps, when the keys are on; glyphs show
  // them in the gutter.
  bool BookmarkKeys() const { return m_bookmarkKeys; }
  void SetBookmarkKeys(bool on) { m_bookmarkKeys = on; }
  bool BookmarkGlyphs() const { return m_bookmarkGlyphs; }
  void SetBookmarkGlyphs(bool on);
  // Long lines break into rows at the window's edge; Up, Down, Home, End, the page keys, the
  // wheel and the scroll bar's arrows then go by rows (the bar's slider by lines, and within
  // a line by how far into it the top row starts), and nothing scrolls sideways.
  bool WordWrap() const { return m_wordWrap; }
  void SetWordWrap(bool on);
  // Shown on a right click; not owned.
  QMenu* PopupMenu() const { return m_popupMenu; }
  void SetPopupMenu(QMenu* menu) { m_popupMenu = menu; }

  TEditorOptions Options() const;
  void SetOptions(TEditorOptions options);
  TSelectionMode SelectionMode() const;
  void SetSelectionMode(TSelectionMode mode);
  bool InsertMode() const;
  void SetInsertMode(bool insert);
  bool ReadOnly() const;
  void SetReadOnly(bool readOnly);
  bool Modified() const;
  void SetModified(bool modified);

  // Asked before each replacement of a search with soPrompt; without a handler every
  // occurrence is replaced.
  void SetOnReplaceText(TReplaceTextHandler handler);

  // ---- Highlighter ----
  // Not owned: when the highlighter is destroyed the control drops it and paints plain text.
  // Attaching re-scans the whole text.
  void SetHighlighter(TSynCustomHighlighter* highlighter);
  TSynCustomHighlighter* Highlighter() const;

  // ---- Files ----
  // Replace the text by the file's lines, remembering its line-break style and encoding
  // (found, or `encoding` when given); clears undo and the modified flag. Throw
  // ETextFileError (a std::runtime_error) with the system's message and the path; a failed
  // load leaves the text as it was.
  void LoadFromFile(const QString& path, const TEncoding* encoding = nullptr);
  // Writes every line followed by the remembered break and clears the modified flag. A
  // file at the path that is not the one read or last written is written over only with
  // `overwriteChanged`; otherwise the result is soChangedOnDisk and nothing is written.
  // Throws ETextFileError; the old file is then intact and the flag stays as it was.
  TSaveOutcome SaveToFile(const QString& path, bool overwriteChanged = false);
  // Takes the file's changed text as one undoable command, the caret on the same line and
  // column (or the nearest there is) and the same line at the top. Throws ETextFileError.
  void ReloadFromFile(const QString& path);
  TLineBreak LineBreak() const;
  void SetLineBreak(TLineBreak lineBreak);
  const TEncoding& Encoding() const;
  void SetEncoding(const TEncoding& encoding);
  // The first line (0-based) with a character Encoding() cannot hold, or -1.
  int FirstUnencodableLine() const;

  // ---- Text ----
  // Lines as the file is saved: 0 for an empty document (which still shows one empty line).
  int LineCount() const;
  // Line `index` (0-based) as bytes, without its break.
  std::string Line(int index) const;
  // Every line followed by CR LF.
  std::string Text() const;
  // Replaces the whole text as one undoable step; CR LF, CR and LF all break lines.
  void SetText(std::string_view text);
  void Clear();

  // ---- Caret and selection ----
  int CaretX() const;  // character column, from 1
  int CaretY() const;  // line, from 1
  // Move the caret only; the selection stays. Lines outside the text are clamped to the
  // first or last line; columns to the line's end unless eoScrollPastEol.
  void SetCaretX(int column);
  void SetCaretY(int line);
  void SetCaretXY(TBufferCoord coord);
  TBufferCoord CaretXY() const { return {CaretX(), CaretY()}; }
  // The selection's start and end (BlockBegin never after BlockEnd).
  TBufferCoord BlockBegin() const;
  TBufferCoord BlockEnd() const;
  // Selects from `anchor` to `caret` and puts the caret at `caret` (both clamped).
  void SetSelection(TBufferCoord anchor, TBufferCoord caret);
  // Positions in Text() from 1; SelEnd is after the last selected byte. SetSelStart
  // collapses the selection there with the caret; SetSelEnd selects from the anchor to the
  // position and puts the caret there. Positions inside a line break or a character snap to
  // the place before it.
  std::int64_t SelStart() const;
  std::int64_t SelEnd() const;
  void SetSelStart(std::int64_t position);
  void SetSelEnd(std::int64_t position);
  bool SelAvail() const;
  // Line breaks inside come out as CR LF.
  std::string SelText() const;
  // Replaces the selection (or inserts at the caret) as one undoable step; the caret ends
  // after the new text with nothing selected.
  void SetSelText(std::string_view text);
  void SelectAll();
  // Whole lines that fit the text area.
  int LinesInWindow() const;
  int TopLine() const;  // from 1
  void SetTopLine(int line);
  void EnsureCursorPosVisible();
  // The cell of the character at `coord` (past the line's end: where it would stand), in
  // the viewport's coordinates.
  QRect CharRect(TBufferCoord coord) const;
  // The caret place nearest to a point of the viewport, clamped to the text.
  TBufferCoord CoordAt(QPoint position) const;

  // ---- Commands ----
  bool CanUndo() const;
  bool CanRedo() const;
  void Undo();
  void Redo();
  // True when the clipboard holds text and the control is not read-only.
  bool CanPaste() const;
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  // The search operation: finds `search` from the caret (or inside the selection with
  // soSelectionOnly), never wrapping; selects what it finds; replaces when asked. Returns
  // the number of occurrences found (skipped ones included).
  int SearchReplace(std::string_view search, std::string_view replacement, TSearchOptions options);
  // Every occurrence of `text` in view is drawn on a background of its own and shown by a
  // tick beside the scroll bar (case, whole words and expression from `options`); an empty
  // text marks the word at the caret instead. Nothing is marked before the first call.
  void SetMarkText(std::string text, TSearchOptions options);
  // The lines of the ticks, and whether they are all gathered yet (idle time gathers them).
  const std::vector<int>& MarkTickLines() const;
  bool MarkTicksComplete() const;

  // The partner of the bracket or tag at the caret, found at idle time after each change of
  // the text or the caret and drawn with it; none while there is none (or it is not found
  // yet).
  const std::optional<TMatchPair>& ShownMatch() const { return m_match.pair; }
  // Moves the caret to the partner of the bracket or tag at the caret (found now); false
  // when there is none.
  bool JumpToMatch();

  // The model under the widget; for the printing component, tests and benchmarks.
  TEditorModel& Model() { return *m_model; }
  const TEditorModel& Model() const { return *m_model; }

 signals:
  // Caret, selection, modified flag, insert mode, scrolling (scTopLine, scLeftChar),
  // read-only, options.
  void StatusChange(TStatusChanges changes);
  // Ctrl with the wheel, in whole notches (positive away from the user): the owner zooms;
  // the text does not scroll.
  void ZoomRequested(int steps);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  friend class TEditorMouse;

  void ModelStatusChanged(TStatusChanges changes);
  void ModelTextChanged(const TTextChange& change);
  void HighlighterChanged();
  void MeasureCell();
  void UpdateGutterWidth();
  void UpdateScrollBars();
  void StartIdleScan();
  void IdleScan();
  void RestartBlink();
  void RunCommand(const struct TEditorCommand& command);
  void NoteLineWidths(int first, int count);
  // The shown match belongs to the present text, caret and highlighter.
  bool MatchCurrent() const;
  void FindMatch();
  // The shown bracket or tag and its partner on a line, as display columns [from, to).
  std::vector<std::pair<int, int>> MatchColumns(TLineIndex line) const;
  // Repaints the rows of these lines (all rows while wrapping).
  void UpdateLineRows(std::initializer_list<int> lines);
  // Repaints the rows that look different after a change of the text (`change`) or caret.
  void UpdateChangedRows(const TTextChange* change);
  TEditorShownRows::TView ShownView() const;
  // The rows a caret is drawn on now (none: from > to).
  void CaretRows(int& from, int& to) const;

  // Geometry: the text area starts right of the gutter; column LeftChar() is drawn there.
  int TextAreaLeft() const { return m_gutterWidth; }
  qreal TextLeft() const { return m_gutterWidth + kTextMargin; }
  int VisibleColumns() const;
  int LeftChar() const;
  void SetLeftChar(int column);
  // The caret or selection point shown at a place of the viewport, clamped to the text.
  TEditPoint PointAt(QPoint position) const;
  QRect CaretRect() const;
  int CaretDisplayColumn() const;
  bool InSelection(TEditPoint point) const;
  // Whether the cell under a place of the viewport is drawn selected: a click on the right
  // half of the last selected character, or on the selected break of a line, is inside.
  bool InSelectionAt(QPoint position) const;
  TBufferCoord CoordOf(TEditPoint point) const;
  TEditPoint PointOf(TBufferCoord coord) const;

  static constexpr int kTextMargin = 2;

  // Word wrap (EditorControlWrap.cpp): the view's top row, kept as a line and a row in it
  // so that no paint counts the rows above; the scroll bar shows its line.
  TWrapLayout::TCaretSpot CaretSpot() const;
  TWrapLayout::TRowPos WrapTop() const;
  void UpdateWrapWidth();
  void SetWrapTop(TWrapLayout::TRowPos top);
  // `top`, or a higher row when the text would end above the window's last row.
  TWrapLayout::TRowPos WrapClampTop(TWrapLayout::TRowPos top);
  void ScrollRows(int rows);
  // The wheel while wrapping, in rows; false when the scroll bar should have it.
  bool WrapWheel(QWheelEvent* event);
  bool WrapMove(const struct TEditorCommand& command);
  void WrapEnsureVisible();
  void WrapTextChanged(const TTextChange& change);
  void WrapScrollBars();
  void WrapBarMoved();
  void WrapBarAction(int action);
  void PaintWrapped(QPainter& painter, const QRect& area, class TEditorPainter& linePainter);
  // The row and its cells in view of a caret; false when it is not in view.
  bool WrapRowOf(const TWrapLayout::TCaretSpot& spot, int& viewRow, int& cell) const;
  QRect WrapRect(const TWrapLayout::TCaretSpot& spot, int width) const;
  TEditPoint WrapPointAt(QPoint position) const;

  // The scroll bar's value: the top line times m_wrapSteps, plus how far into the line the
  // top row starts, in steps of its bytes (a single line of megabytes can be dragged through).
  int WrapBarValue(TWrapLayout::TRowPos top) const;
  TWrapLayout::TRowPos WrapTopAtBar(int value) const;
  bool m_wordWrap = false;
  int m_wrapSteps = 1;
  // Rows the wheel has turned but not yet scrolled (a touchpad turns it in small steps).
  double m_wheelRows = 0;
  std::unique_ptr<TWrapLayout> m_wrap;
  TWrapLayout::TRowPos m_wrapTop;
  // Set while the view moves the scroll bar itself, which is not the user's scrolling.
  bool m_wrapBarSync = false;
  // A caret placed at the end of a row by End, Up, Down or a click there is shown there
  // rather than at the start of the row below, while it stays at that place.
  mutable std::optional<TEditPoint> m_rowEndCaret;
  // The cell Up and Down keep, while the caret stays where the last of them put it.
  std::optional<TEditPoint> m_wrapGoalCaret;
  int m_wrapGoal = -1;

  std::unique_ptr<TEditorModel> m_model;
  std::unique_ptr<TEditorFontSet> m_fonts;
  std::unique_ptr<TEditorMouse> m_mouse;
  std::unique_ptr<TEditorTokenCache> m_tokenCache;
  std::unique_ptr<TEditorShownRows> m_shownRows;
  std::unique_ptr<TGutterDigits> m_gutterDigits;
  std::vector<int> m_changedRows;
  std::unique_ptr<TTextMarks> m_marks;
  std::unique_ptr<TTypingAids> m_typing;
  QColor m_markBackground = QColor(255, 236, 139);
  QColor m_caretLineColor = QColor(238, 242, 250);
  QColor m_matchColor = QColor(200, 240, 255);
  struct TShownMatch {
    std::uint64_t revision = ~std::uint64_t{0};
    TEditPoint caret;
    const void* highlighter = nullptr;
    std::optional<TMatchPair> pair;
  };
  TShownMatch m_match;
  int m_tintedLine = -1;  // the line the caret line's tint was last painted on
  QTimer* m_matchTimer = nullptr;
  QColor m_tickColor = QColor(214, 160, 0);
  QTimer* m_tickTimer = nullptr;
  QWidget* m_tickBar = nullptr;
  void StartTicks();
  void ContinueTicks();
  QTimer* m_scanTimer = nullptr;
  QTimer* m_blinkTimer = nullptr;
  bool m_caretShown = true;
  int m_gutterWidth = 0;
  // Widest line seen, in columns: painted lines and edited ones, for the horizontal range.
  int m_maxWidth = 0;
  bool m_loading = false;  // while LoadFromFile reads, whose lines are measured as painted
  QString m_preedit;
  struct TCaretColumn {
    std::uint64_t revision = ~std::uint64_t{0};
    TEditPoint caret;
    int tabWidth = 0;
    int column = 0;
  };
  mutable TCaretColumn m_caretColumn;
  std::array<int, 10> m_bookmarks;

  QColor m_color = Qt::white;
  QFont m_font;
  int m_fontCharset = 0;
  QColor m_fontColor = Qt::black;
  TEditorGutter m_gutter;
  int m_rightEdge = 80;
  QColor m_rightEdgeColor = QColor(192, 192, 192);
  QColor m_selBackground = QColor(80, 86, 165);
  QColor m_selForeground = Qt::white;
  bool m_wantTabs = false;
  // Fine wheel steps (touchpads) held until they make a notch of zoom.
  int m_zoomWheelRest = 0;
  bool m_bookmarkKeys = true;
  bool m_bookmarkGlyphs = true;
  QPointer<QMenu> m_popupMenu;
};
