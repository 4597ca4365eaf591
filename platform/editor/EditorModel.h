// The editor control without its window: the text, the caret and the selection, undo and
// redo, loading and saving, the search operation, and the line states that drive an
// attached highlighter. The Qt widget forwards its properties and its input here and
// paints what this reports; nothing here knows about Qt.
//
// Every change of the text goes through one path: a command opens an edit scope, applies
// replacements to the text store (recording them for undo and widening the changed line
// range), and on closing the scope the line-state cache learns which lines changed, the
// revision goes up, and the text-change and status-change handlers are called once.
//
// Numbering: the caret is reported 1-based (CaretX counts characters, CaretY lines); lines
// and coordinates elsewhere are 0-based and typed (EditorTypes.h). Positions (SelStart,
// SelEnd) count the bytes of Text() from 1, each line break as two.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "highlight/SynHighlighter.h"
#include "platform/editor/EditorTypes.h"
#include "platform/editor/LineColumns.h"
#include "platform/editor/LineStateCache.h"
#include "platform/editor/SafeSave.h"
#include "platform/editor/TextBuffer.h"
#include "platform/editor/UndoList.h"
#include "platform/editor/WordChars.h"
#include "platform/text/TextEncoding.h"

struct TTextFileInfo;
class TBackgroundScan;

// Caret moves the keyboard makes; with `select` they extend the selection instead.
enum class TCaretMove {
  cmCharLeft,
  cmCharRight,
  cmWordLeft,
  cmWordRight,
  cmLineUp,
  cmLineDown,
  cmPageUp,
  cmPageDown,
  cmLineStart,
  cmLineEnd,
  cmTextStart,
  cmTextEnd,
};

// What one line shows selected.
struct TLineSelection {
  bool selected = false;
  // Bytes [from, to) of the line.
  TByteOffset from;
  TByteOffset to;
  // Cells [fromDisplay, toDisplay), which in column mode may lie past the line's end.
  TDisplayColumn fromDisplay;
  TDisplayColumn toDisplay;
  // The selection goes on past the end of the line (its break is selected).
  bool throughLineEnd = false;
};

class TEditorModel {
 public:
  explicit TEditorModel(size_t blockSize = TTextBuffer::kDefaultBlockSize);
  ~TEditorModel();
  TEditorModel(const TEditorModel&) = delete;
  TEditorModel& operator=(const TEditorModel&) = delete;

  // Line breaks of any kind (CR LF, CR, LF) as LF, the form the text store keeps.
  static std::string ToLf(std::string_view text);

  // ---- The lines

  // Lines of the document as it is saved: 0 for an empty document, which still shows one
  // empty line.
  int LineCount() const;
  // Lines the view shows: at least 1.
  int ViewLineCount() const { return m_buffer.LineCount(); }
  // A line's bytes without its break; valid until the next change.
  std::string_view Line(TLineIndex line) const { return m_buffer.Line(line); }
  std::string LineString(int index) const { return std::string(Line(TLineIndex(index))); }
  int LineLength(TLineIndex line) const { return m_buffer.LineLength(line); }
  const TTextBuffer& Buffer() const { return m_buffer; }
  // The text as it stands, to be read on another thread; see TTextBuffer::Snapshot.
  TTextSnapshot Snapshot() { return m_buffer.Snapshot(); }

  // Every line followed by CR LF ("" for an empty document).
  std::string Text() const;
  // Replaces the whole text (breaks CR LF, LF or CR) as one undoable command; the caret
  // goes to the start.
  void SetText(std::string_view text);

  // Loading replaces the text, forgets the undo history, clears the modified flag, puts
  // the caret at the start and takes the file's line-break style and encoding (the one
  // found, or `encoding` when given). Throws ETextFileError.
  void LoadFromFile(const std::string& path, const TEncoding* encoding = nullptr);
  void LoadFromBytes(std::string_view bytes, const TEncoding* encoding = nullptr);
  // Writes every line followed by LineBreak(), in Encoding(), and clears the modified flag.
  // The file the document was read from or last written to is written over only while the
  // path still holds it, or with `overwriteChanged`; otherwise nothing is written and the
  // result is soChangedOnDisk. Throws ETextFileError (and then leaves the flag alone).
  TSaveOutcome SaveToFile(const std::string& path, bool overwriteChanged = false);
  // The file at FilePath() as it was read or last written; unknown for text that came from
  // elsewhere.
  const TFileIdentity& FileIdentity() const { return m_fileIdentity; }
  const std::string& FilePath() const { return m_filePath; }
  std::string SaveToBytes() const;
  // Takes the file's text again after another program changed it: one undoable command
  // (undo brings back the text held before), the file's line-break style, and the
  // modified flag cleared, since the text is now the file's. Throws ETextFileError and
  // then changes nothing.
  void ReloadFromFile(const std::string& path);
  TLineBreak LineBreak() const { return m_lineBreak; }
  void SetLineBreak(TLineBreak lineBreak) { m_lineBreak = lineBreak; }
  const TEncoding& Encoding() const { return m_encoding; }
  void SetEncoding(const TEncoding& encoding) { m_encoding = encoding; }
  // The first line (0-based) with a character Encoding() cannot hold, or -1.
  int FirstUnencodableLine() const;

  // ---- Caret

  // 1-based; CaretX counts characters and goes past the line's end only with
  // eoScrollPastEol.
  int CaretX() const;
  int CaretY() const { return m_caret.at.line.Value() + 1; }
  // Move the caret only (the selection stays), clamped: lines to 1 .. ViewLineCount(),
  // columns to the line's end + 1 (or beyond it with eoScrollPastEol).
  void SetCaretX(int x);
  void SetCaretY(int y);
  void SetCaretXY(int x, int y);
  TEditPoint Caret() const { return m_caret; }

  void MoveCaret(TCaretMove move, bool select);
  // Moves the caret to a point (a mouse click); with `select` the selection runs from its
  // anchor to there, else it is cleared.
  void MoveCaretTo(TEditPoint point, bool select);
  // The point shown at a cell of a line (clamped to the text; past the line's end only with
  // eoScrollPastEol).
  TEditPoint PointAtDisplay(TLineIndex line, TDisplayColumn column) const;
  TDisplayColumn DisplayColumnOf(TEditPoint point) const;
  // TCharNav::DisplayOf and ByteOfDisplay on a line with the tab width; quick near the far
  // end of a line of megabytes too.
  TDisplayColumn DisplayOf(TLineIndex line, TByteOffset at) const;
  TByteOffset ByteOfDisplay(TLineIndex line, TDisplayColumn column, int* beyond) const;

  // ---- Selection

  // The selection runs from the anchor (where it started) to its active end, which is
  // where the caret stands after keyboard or mouse selection.
  TEditPoint SelectionAnchor() const { return m_anchor; }
  TEditPoint SelectionActive() const { return m_active; }
  // The ends in text order.
  TEditPoint BlockBegin() const { return m_anchor < m_active ? m_anchor : m_active; }
  TEditPoint BlockEnd() const { return m_anchor < m_active ? m_active : m_anchor; }
  // Selects from `anchor` to `active` and puts the caret at `active`.
  void SetSelection(TEditPoint anchor, TEditPoint active);
  void SelectAll();
  bool SelAvail() const;

  TSelectionMode SelectionMode() const { return m_selectionMode; }
  // True when a column block is there to be written over: some cells selected, or none
  // over several lines (a caret on each of them).
  bool ColumnBlock() const;
  void SetSelectionMode(TSelectionMode mode);

  // Positions of the selection's first character and of the one after its last (both the
  // caret's position when nothing is selected). A line selection runs from its first line's
  // start to after the break of its last line; a column selection from the top left to the
  // bottom right corner.
  std::int64_t SelStart() const;
  std::int64_t SelEnd() const;
  // An empty selection at the position, with the caret there.
  void SetSelStart(std::int64_t position);
  // The selection from its anchor to the position, with the caret there.
  void SetSelEnd(std::int64_t position);
  // Breaks as CR LF; in column mode the pieces of the lines joined by CR LF.
  std::string SelText() const;
  // Replaces the selection (or inserts at the caret when nothing is selected) as one
  // command; the caret ends after the inserted text, nothing selected. Over a column block
  // a text of one line is written on every line of the block, which then stays as an empty
  // block after it, so that what follows goes on every line too.
  void SetSelText(std::string_view text);
  // Paste: `shape` is the selection mode the text was copied in. Lines copied in line mode
  // go in whole above the caret's line; a column block goes in as a block, each of its
  // lines into the following lines at the caret's cell (short lines padded with blanks,
  // lines added at the end when needed), the caret after its first line. Whatever is
  // selected is removed first.
  void PasteText(std::string_view text, TSelectionMode shape);

  std::int64_t PositionOf(TTextCoord coord) const;
  // Positions inside a line break go to the end of its line, positions past the end to the
  // end of the text, positions inside a character to its start.
  TTextCoord CoordOfPosition(std::int64_t position) const;

  TLineSelection LineSelection(TLineIndex line) const;

  // ---- Editing (each does nothing when read-only)

  // Typed text: replaces the selection, else is inserted at the caret, or in overwrite mode
  // replaces as many characters; consecutive typing is one undo step. Tab is TypeText("\t").
  void TypeText(std::string_view text);
  // Enter: splits the line at the caret; with eoAutoIndent the new line starts with the
  // leading white space of the line above.
  void NewLine();
  // Backspace and Delete: the selection, else the character before or after the caret
  // (joining lines at their ends).
  void DeleteLeft();
  void DeleteRight();
  // Ctrl+Backspace, Ctrl+Delete: to the previous word start or the next word start.
  void DeleteWordLeft();
  void DeleteWordRight();
  // Drag and drop: moves (or copies) the selected text to `target` as one command, and
  // selects it there. Returns false (and does nothing) when the target is inside the
  // selection or nothing is selected.
  bool DropSelection(TEditPoint target, bool copy);

  bool CanUndo() const;
  bool CanRedo() const;
  void Undo();
  void Redo();
  void ClearUndo();
  // Everything between these (they nest) is one undo step and one notification.
  void BeginUndoBlock();
  void EndUndoBlock();

  // ---- State and options

  // Set by every edit, cleared by SetModified(false) and saving; undo and redo clear it
  // again when they bring back the text that was saved.
  bool Modified() const { return m_modified; }
  void SetModified(bool value);
  bool InsertMode() const { return m_insertMode; }
  void SetInsertMode(bool value);
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool value);
  TEditorOptions Options() const { return m_options; }
  void SetOptions(TEditorOptions options);
  int TabWidth() const { return m_tabWidth; }
  // At least 1.
  void SetTabWidth(int width);
  // The lines that fit the window, set by the view; page moves and Jump to line use it.
  int LinesInWindow() const { return m_linesInWindow; }
  void SetLinesInWindow(int lines) { m_linesInWindow = lines > 0 ? lines : 0; }

  // Raised every time the revision goes up, that is on every change of the text.
  std::uint64_t Revision() const { return m_revision; }
  // The text before this offset (a byte of Text() with breaks as one LF, from 0) is what it
  // was at `revision`: the whole text when nothing changed since, 0 when that is not known
  // (too many changes ago, or a whole new text).
  std::int64_t UnchangedBefore(std::uint64_t revision) const;

  // ---- Words

  // The run of the highlighter's WordCharacters around a place (what a double-click
  // selects); empty when there is none.
  TTextRange WordAt(TTextCoord coord) const;
  // Word start and end by the word characters minus the word-break characters.
  TTextCoord WordStartAt(TTextCoord coord) const;
  TTextCoord WordEndAt(TTextCoord coord) const;

  // ---- Search

  // Searches from the caret (or the selection's edges with soSelectionOnly) to the end of
  // the text, or to its start with soBackwards, without wrapping. A found occurrence is
  // selected with the caret at its end (forwards) or start (backwards). soReplace replaces
  // the first one, soReplaceAll every further one too, as one undo step; soPrompt asks the
  // replace-text handler first (without a handler every occurrence is replaced). After a
  // replacement the caret stands after the new text (before it, backwards), nothing
  // selected. Returns the occurrences found, skipped ones included. A column selection is
  // searched from its top left to its bottom right corner as one stretch; matches never
  // span a line break.
  int SearchReplace(std::string_view search, std::string_view replacement, TSearchOptions options);
  // Whether the last search found its occurrence only after wrapping round the text's end
  // (or start, going backwards).
  bool SearchWrapped() const { return m_searchWrapped; }
  // How many occurrences the last search replaced.
  int SearchReplaced() const { return m_searchReplaced; }
  void SetOnReplaceText(TReplaceTextHandler handler) { m_onReplaceText = std::move(handler); }

  // ---- Highlighter

  // Attaches (or with none, detaches) a highlighter: registers as its change listener, asks
  // to be told of its destruction and re-scans the line states. Not ownership.
  void SetHighlighter(TSynCustomHighlighter* highlighter);
  TSynCustomHighlighter* Highlighter() const { return m_highlighter; }
  // The start state of a line, scanning first as far as needed (painting asks this). Ask
  // before taking the line's text for the highlighter (Buffer().LineText), since a scan
  // reuses the copy that call returns.
  TLineState LineStartState(TLineIndex line);
  // Puts the highlighter in the state in force at the start of the line (its line state and
  // any context beside it), scanning first as LineStartState does; BeginLine comes next.
  void RestoreLineStart(TLineIndex line);
  // The number of the line's start context; with LineStartState it tells two starts apart.
  std::uint32_t LineStartContext(TLineIndex line);
  // Idle-time scanning of pending line states; true when none is left.
  bool ContinueScan(int maxLines) { return m_states.ContinueScan(maxLines); }
  bool ScanComplete() const { return m_states.Complete(); }
  // Lines scanned at most per edit before the rest is left for painting and idle time.
  void SetScanBudget(int lines) { m_states.SetScanBudget(lines); }
  // Idle-time scanning on other threads: when enough of the text is left and the highlighter
  // can be copied, starts a background scan of the rest (again after an edit or a change of
  // the highlighter threw the last one away) and takes what it found for about `budget`.
  // A scan starts at the call after the one that found it due. False when no background
  // scan is in charge, so that ContinueScan does the work here.
  bool BackgroundScan(std::chrono::microseconds budget);
  bool BackgroundScanRunning() const { return m_scan != nullptr; }
  struct TBackgroundScanOptions {
    size_t chunkBytes = 1 << 20;
    int threads = 0;            // 0: as many as the cores allow (see EditorModelScan.cpp)
    int minLines = 20000;       // fewer left than this are scanned here
  };
  // Tests force tiny chunks and background scans of short texts.
  void SetBackgroundScanOptions(const TBackgroundScanOptions& options) { m_scanOptions = options; }
  const TLineStateCache& LineStates() const { return m_states; }

  // ---- Notifications

  void SetOnStatusChange(TStatusChangeHandler handler) { m_onStatusChange = std::move(handler); }
  void SetOnTextChange(TTextChangeHandler handler) { m_onTextChange = std::move(handler); }
  // The highlighter's styles or settings changed, or it was detached or destroyed: re-measure
  // and repaint. Line states are not re-scanned for a style change.
  void SetOnHighlighterChange(std::function<void()> handler) {
    m_onHighlighterChange = std::move(handler);
  }

 private:
  friend class TEditorSearch;
  class THighlighterLink;
  // What the status handler compares at the end of an edit scope; taken at both ends of
  // every scope (each keystroke and caret move), so it is a plain value, not an allocation.
  struct TStatusSnapshot {
    TEditPoint caret, anchor, active;
    bool selAvail = false, modified = false, insertMode = false, readOnly = false;
    TSelectionMode mode{};
    TEditorOptions options = 0;
  };
  // Opens an edit scope for its lifetime; the outermost one finishes it.
  class TEditScope {
   public:
    explicit TEditScope(TEditorModel& model) : m_model(model) {
      if (m_model.m_scopeDepth++ == 0) m_model.StartScope();
    }
    ~TEditScope() {
      if (--m_model.m_scopeDepth == 0) m_model.FinishScope(true);
    }
    TEditScope(const TEditScope&) = delete;
    TEditScope& operator=(const TEditScope&) = delete;

   private:
    TEditorModel& m_model;
  };
  struct TFlatRange {
    std::int64_t from = 0;
    std::int64_t to = 0;
  };
  static constexpr int kDefaultScanBudget = 5000;
  static constexpr int kMaxBeyond = 1 << 20;

  // Edit scopes and the one path of every change.
  void StartScope();
  void TakeSnapshot();
  // Updates the line states, tells the handlers; `final` also files the undo item.
  void FinishScope(bool final);
  void TrackChange(std::span<const TTextBuffer::TEdit> edits);
  // Where the edits that made the latest revisions began, for UnchangedBefore.
  void NoteEdited(std::span<const TTextBuffer::TEdit> edits);
  struct TEditedFrom {
    std::uint64_t revision = 0;
    std::int64_t from = 0;
  };
  std::vector<TEditedFrom> m_editedFrom;
  mutable TLineColumns m_columns;
  void ApplyEdits(std::span<const TTextBuffer::TEdit> edits, TUndoRun run);
  void ApplyWithoutUndo(std::span<const TTextBuffer::TEdit> edits);
  void ReplaceRange(std::int64_t from, std::int64_t to, std::string_view lfText, TUndoRun run);
  void DeleteRanges(const std::vector<TFlatRange>& ranges, TUndoRun run);
  std::int64_t ClearSelectionText(TUndoRun run);
  void InsertAtCaret(std::string_view lfText, TUndoRun run);
  void ResetAfterLoad(const TTextFileInfo& info, int oldLines);
  TSelectionState SelectionState() const;
  void RestoreSelectionState(const TSelectionState& state);
  void RevertOrApply(bool undo);

  // Caret and selection.
  TEditPoint ClampPoint(TEditPoint point) const;
  TEditPoint PointOfFlat(std::int64_t flat) const;
  TEditPoint PointAtColumn(TLineIndex line, int x) const;
  TEditPoint EndPoint() const;
  std::int64_t FlatOf(TTextCoord coord) const { return m_buffer.OffsetOf(coord); }
  void SetCaretPoint(TEditPoint point, bool select, bool keepDesired = false);
  TEditPoint MovedPoint(TCaretMove move, bool& keepDesired);
  // The selected bytes as offsets of the store: one range, or one per line in column mode.
  // `forDelete` takes the break before a line selection that reaches the last line.
  std::vector<TFlatRange> SelectionRanges(bool forDelete) const;
  void ColumnSpan(TDisplayColumn& left, TDisplayColumn& right) const;
  // One line's part of the column block of cells [left, right). A tab cut by an edge
  // belongs to the piece whole; its cells outside the block come back as blanks (`before`,
  // `after`), so cutting the block leaves the rest of the line where it was drawn. A wide
  // character cut by an edge belongs to the piece whole.
  struct TColumnPiece {
    std::int64_t from = 0;
    std::int64_t to = 0;
    int missing = 0;  // cells from the line's end up to `left`, for a line that ends before it
    int before = 0;
    int after = 0;
    TDisplayColumn fromDisplay;  // the cells the piece is drawn over
    TDisplayColumn toDisplay;
  };
  TColumnPiece ColumnPiece(TLineIndex line, TDisplayColumn left, TDisplayColumn right) const;
  // The block's text on its line: cut tabs as blanks.
  std::string ColumnPieceText(const TColumnPiece& piece, TDisplayColumn left,
                              TDisplayColumn right) const;
  // Writes `lfText` (one line) in place of the block on each of its lines and leaves an
  // empty block after it; an empty text removes the block and leaves the caret at its top
  // left corner.
  void WriteColumn(std::string_view lfText);
  // The same for cells [left, right) of the block's lines; `keepBlock` leaves an empty
  // block where the text ends.
  void WriteCells(TDisplayColumn left, TDisplayColumn right, std::string_view lfText,
                  bool keepBlock);
  void InsertColumn(std::string_view lfText);
  TWordChars MoveWordChars() const;

  // Highlighter.
  void HighlighterChanged(TSynCustomHighlighter* sender);
  void HighlighterDestroyed();

  TTextBuffer m_buffer;
  TLineStateCache m_states{m_buffer};
  TUndoList m_undo;
  bool m_noLines = true;
  TLineBreak m_lineBreak = kPlatformLineBreak;
  TEncoding m_encoding;
  std::string m_filePath;
  TFileIdentity m_fileIdentity;

  TEditPoint m_caret;
  TEditPoint m_anchor;
  TEditPoint m_active;
  // Kept by up and down moves with eoKeepCaretX; -1 when not set.
  int m_desiredDisplay = -1;
  TSelectionMode m_selectionMode = TSelectionMode::smNormal;

  bool m_modified = false;
  bool m_insertMode = true;
  bool m_readOnly = false;
  TEditorOptions m_options = eoAutoIndent | eoDragDropEditing | eoAutoSizeMaxLeftChar;
  int m_tabWidth = 8;
  int m_linesInWindow = 0;
  std::uint64_t m_revision = 0;

  // The open edit scope: nesting depth, the item being recorded, the changed lines (the
  // first one, and how many at the end stayed as they were).
  int m_scopeDepth = 0;
  std::unique_ptr<TUndoItem> m_pendingItem;
  bool m_mergedRun = false;
  TSelectionState m_selectionBefore;
  TStatusSnapshot m_snapshot;
  bool m_changed = false;
  bool m_rescanned = false;
  bool m_noLinesSet = false;
  int m_changeFirst = 0;
  int m_changeFirstByte = 0;
  int m_changeTail = 0;
  int m_changeOldLines = 0;
  // Id of the undo item the saved text corresponds to.
  std::uint64_t m_cleanId = 0;

  TSynCustomHighlighter* m_highlighter = nullptr;
  std::unique_ptr<THighlighterLink> m_link;

  // The running background scan, for the text and highlighter of line-state generation
  // m_scanGeneration, from line m_scanFirst on.
  void StopBackgroundScan();
  // Takes what the background scan found, for at most `budget`; false when it was refused
  // (and the scan is stopped).
  bool TakeBackgroundResults(std::chrono::microseconds budget);
  // The start states through `line` are up to date: far below the valid lines while a
  // background scan runs, by waiting for its threads (which together are faster than
  // this thread alone), else by scanning here.
  void EnsureStatesThrough(int line);
  std::unique_ptr<TBackgroundScan> m_scan;
  // Scans thrown away whose threads may still be finishing a line: a long line must not
  // keep the editor waiting, so they are destroyed once stopped (or with the model).
  std::vector<std::unique_ptr<TBackgroundScan>> m_stoppingScans;
  std::uint64_t m_scanGeneration = 0;
  int m_scanFirst = 0;
  // The attached highlighter has a class that cannot be copied: scan here.
  bool m_scanNoCopy = false;
  // A background scan starts at the next call.
  bool m_scanStartDue = false;
  TBackgroundScanOptions m_scanOptions;

  TReplaceTextHandler m_onReplaceText;
  bool m_searchWrapped = false;
  int m_searchReplaced = 0;
  TStatusChangeHandler m_onStatusChange;
  TTextChangeHandler m_onTextChange;
  std::function<void()> m_onHighlighterChange;
};
