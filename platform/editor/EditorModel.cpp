// The editor model: edit scopes, the text API, caret and selection, undo, the highlighter.
// The search operation is in EditorSearch.cpp.
#include "platform/editor/EditorModel.h"

#include <algorithm>

#include "platform/editor/BackgroundScan.h"
#include "platform/editor/CharNav.h"
#include "platform/editor/EditorSearch.h"
#include "platform/editor/TextFile.h"

namespace {

// Keeps the text with LF breaks in a byte buffer and gives it out with CR LF breaks. Editing
// methods open a scope and turn their work into edits at flat byte offsets; ApplyEdits records
// undo for them before the buffer changes. When the outermost scope ends, FinishScope works out
// which lines changed, files the undo item and calls the text and status callbacks. Caret, anchor
// and active end are points made of line, byte and cells beyond the line's end. Column blocks rest
// on ColumnPiece, which maps display cells to bytes for copying, painting and writing alike.
std::string ToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

// CR LF, a lone CR and a lone LF each become one LF: "a\r\nb\rc" gives "a\nb\nc". Text from
// outside passes through here before it becomes an edit, because flat offsets count a break as one
// byte.
std::string TEditorModel::ToLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Tells the model when its highlighter is destroyed.
class TEditorModel::THighlighterLink : public TComponent {
 public:
  explicit THighlighterLink(TEditorModel& model) : m_model(model) {}

 protected:
  // Other components and other operations are ignored. SetHighlighter withdraws the notification
  // of a highlighter it replaces, so only the current one matters here.
  void Notification(TComponent* component, TOperation operation) override {
    if (operation == TOperation::opRemove && component == m_model.m_highlighter)
      m_model.HighlighterDestroyed();
  }

 private:
  TEditorModel& m_model;
};

TEditorModel::TEditorModel(size_t blockSize)
    : m_buffer(blockSize), m_link(std::make_unique<THighlighterLink>(*this)) {
  m_states.SetScanBudget(kDefaultScanBudget);
  m_states.FullRescan();
}

TEditorModel::~TEditorModel() {
  // The model does not own the highlighter, which may live on. Both registrations point into this
  // model and have to go while m_link still exists.
  if (m_highlighter) {
    m_highlighter->RemoveChangeListener<&TEditorModel::HighlighterChanged>(this);
    m_highlighter->RemoveFreeNotification(m_link.get());
  }
}

// ---- Edit scopes

void TEditorModel::StartScope() {
  // This becomes the `before` state of an undo item made in the scope, so undo brings back the
  // caret as it was before the first edit and not between two of them.
  m_selectionBefore = SelectionState();
  m_changed = false;
  m_rescanned = false;
  m_noLinesSet = false;
  m_mergedRun = false;
  TakeSnapshot();
}

void TEditorModel::TakeSnapshot() {
  // SelAvail is stored as a result because it depends on the selection mode, which may itself
  // change before the comparison in FinishScope.
  m_snapshot = TStatusSnapshot{m_caret,    m_anchor,   m_active,        SelAvail(), m_modified,
                               m_insertMode, m_readOnly, m_selectionMode, m_options};
}

void TEditorModel::TrackChange(std::span<const TTextBuffer::TEdit> edits) {
  // Must run before the buffer is changed, as the offsets belong to the old text. The edits have
  // to be non-empty and in ascending order, since only the first and the last are looked at.
  const TTextCoord from = m_buffer.CoordOf(edits.front().offset);
  const int first = from.line.Value();
  const int last = m_buffer.CoordOf(edits.back().offset + edits.back().length).line.Value();
  const int tail = m_buffer.LineCount() - 1 - last;
  if (!m_changed) {
    m_changed = true;
    m_changeFirst = first;
    m_changeFirstByte = from.byte.Value();
    m_changeTail = tail;
    m_changeOldLines = m_buffer.LineCount();
  } else {
    // The byte belongs to the first changed line, so bytes are compared only when the lines are
    // equal. This has to come before m_changeFirst is lowered below.
    if (first < m_changeFirst)
      m_changeFirstByte = from.byte.Value();
    else if (first == m_changeFirst)
      m_changeFirstByte = std::min(m_changeFirstByte, from.byte.Value());
    m_changeFirst = std::min(m_changeFirst, first);
    m_changeTail = std::min(m_changeTail, tail);
  }
}

void TEditorModel::ApplyEdits(std::span<const TTextBuffer::TEdit> edits, TUndoRun run) {
  if (edits.empty()) return;
  // The order matters from here to Replace: tracking, the removed bytes and the undo step are all
  // taken from the text as it was before the edits.
  TrackChange(edits);
  bool merged = false;
  // An edit joins the open run only when it stands alone and the scope has no item yet; MergeRun
  // then decides from the edit and the bytes it removes.
  if (run != TUndoRun::urNone && edits.size() == 1 && !m_pendingItem) {
    if (TUndoItem* open = m_undo.OpenRun()) {
      const std::string removed =
          m_buffer.Substring(edits[0].offset, edits[0].offset + edits[0].length);
      merged = open->MergeRun(run, edits[0], removed);
    }
  }
  if (merged) {
    m_mergedRun = true;
  } else {
    if (!m_pendingItem) {
      m_pendingItem = std::make_unique<TUndoItem>();
      // Only a scope of one typing edit can go on as a run.
      m_pendingItem->run = run;
      m_pendingItem->before = m_selectionBefore;
    } else {
      // A second group of edits in the same scope joins the same item, which then can no longer be
      // continued by later typing.
      m_pendingItem->run = TUndoRun::urNone;
    }
    m_pendingItem->AddStep(edits, m_buffer);
  }
  m_buffer.Replace(edits);
  m_modified = true;
  // Counted up before NoteEdited, so the log entry carries the revision the edit led to.
  ++m_revision;
  NoteEdited(edits);
}

void TEditorModel::NoteEdited(std::span<const TTextBuffer::TEdit> edits) {
  // A few are enough: their reader asks about the revision it last painted.
  constexpr size_t kKept = 32;
  std::int64_t from = INT64_MAX;
  // No edit moves the bytes before the lowest offset, in whatever order they are applied.
  for (const TTextBuffer::TEdit& edit : edits) from = std::min(from, edit.offset);
  // The oldest entry goes first, which keeps the log sorted by revision; UnchangedBefore relies on
  // that when it looks only at the front.
  if (m_editedFrom.size() == kKept) m_editedFrom.erase(m_editedFrom.begin());
  m_editedFrom.push_back({m_revision, from});
}

std::int64_t TEditorModel::UnchangedBefore(std::uint64_t revision) const {
  // The result is an offset below which the bytes are the same as at the given revision. The
  // current revision has no limit; 0 means nothing can be promised.
  if (revision == m_revision) return INT64_MAX;
  // The log must reach back to the edit right after the asked revision. If its oldest entry is 5
  // it can answer for revision 4, but not for 3, as the edit that led to 4 is no longer held.
  if (revision > m_revision || m_editedFrom.empty() ||
      m_editedFrom.front().revision > revision + 1)
    return 0;
  std::int64_t from = INT64_MAX;
  // Bytes below the lowest offset of all later edits were moved by none of them, so the minimum
  // holds although each offset was measured in a different text.
  for (const TEditedFrom& edit : m_editedFrom)
    if (edit.revision > revision) from = std::min(from, edit.from);
  return from;
}

void TEditorModel::ApplyWithoutUndo(std::span<const TTextBuffer::TEdit> edits) {
  if (edits.empty()) return;
  // Same steps as ApplyEdits, without an undo record and without touching m_modified, which
  // RevertOrApply sets from the undo ids afterwards.
  TrackChange(edits);
  m_buffer.Replace(edits);
  ++m_revision;
  NoteEdited(edits);
}

void TEditorModel::ReplaceRange(std::int64_t from, std::int64_t to, std::string_view lfText,
                                TUndoRun run) {
  // Replacing nothing with nothing must leave no trace: no undo item, no new revision and no text
  // notification.
  if (from == to && lfText.empty()) return;
  const TTextBuffer::TEdit edit{from, to - from, lfText};
  ApplyEdits(std::span<const TTextBuffer::TEdit>(&edit, 1), run);
}

void TEditorModel::FinishScope(bool final) {
  // With `final` false the changes so far are reported, but the undo item stays pending and the
  // scope goes on.
  TTextChange change;
  const bool textChanged = m_changed;
  if (m_changed) {
    change.first = TLineIndex(m_changeFirst);
    change.firstByte = TByteOffset(m_changeFirstByte);
    // Lines above the first change and below the last are equal in old and new text, so the rest
    // is what was replaced. With first 3, tail 5 and a text grown from 10 to 11 lines, 2 old lines
    // became 3 new ones.
    change.oldCount = m_changeOldLines - m_changeFirst - m_changeTail;
    change.newCount = m_buffer.LineCount() - m_changeFirst - m_changeTail;
    // A load has already renewed the line states and sets m_rescanned, so they are not told a
    // second time.
    if (!m_rescanned) m_states.LinesReplaced(m_changeFirst, change.oldCount, change.newCount);
    // An edit that empties the text leaves no line, unless it said otherwise.
    if (!m_noLinesSet) m_noLines = m_buffer.Size() == 0;
    m_changed = false;
    m_rescanned = false;
  }
  if (final) {
    if (m_pendingItem) {
      m_pendingItem->after = SelectionState();
      m_undo.Push(std::move(m_pendingItem));
    } else if (m_mergedRun) {
      // A merged edit has no item of its own. The open run only gets a new `after`, while its
      // `before` stays at the start of the run.
      if (TUndoItem* open = m_undo.OpenRun()) open->after = SelectionState();
    }
  }
  const TStatusSnapshot& s = m_snapshot;
  TStatusChanges changes = 0;
  if (m_caret.at.line != s.caret.at.line) changes |= scCaretY;
  // A change of line also reports scCaretX, even when byte and virtual cells are the same.
  if (m_caret.at.byte != s.caret.at.byte || m_caret.beyond != s.caret.beyond ||
      m_caret.at.line != s.caret.at.line)
    changes |= scCaretX;
  // An empty selection that moves with the caret is no change of the selection.
  const bool selAvail = SelAvail();
  if (selAvail != s.selAvail || (selAvail && (m_anchor != s.anchor || m_active != s.active)))
    changes |= scSelection;
  if (m_modified != s.modified) changes |= scModified;
  if (m_insertMode != s.insertMode) changes |= scInsertMode;
  if (m_readOnly != s.readOnly) changes |= scReadOnly;
  if (m_selectionMode != s.mode) changes |= scSelectionMode;
  if (m_options != s.options) changes |= scOptions;
  if (textChanged) changes |= scText;
  // Moving the caret or the selection ends a typing run.
  if (final && !textChanged && (changes & (scCaretX | scCaretY | scSelection))) m_undo.CloseRun();
  // The reported state becomes the base of the next comparison, so a scope that goes on after a
  // non-final finish does not report the same change twice.
  TakeSnapshot();
  if (textChanged && m_onTextChange) m_onTextChange(change);
  if (changes && m_onStatusChange) m_onStatusChange(changes);
}

TSelectionState TEditorModel::SelectionState() const {
  return {m_caret, m_anchor, m_active};
}

void TEditorModel::RestoreSelectionState(const TSelectionState& state) {
  // Clamped against the text as it stands now, so the text has to be put back before the points
  // are.
  m_caret = ClampPoint(state.caret);
  m_anchor = ClampPoint(state.blockBegin);
  m_active = ClampPoint(state.blockEnd);
  m_desiredDisplay = -1;
}

void TEditorModel::BeginUndoBlock() {
  // Only the outermost block starts a scope; inner ones just count, so the snapshot stays that of
  // the outermost start.
  if (m_scopeDepth++ == 0) StartScope();
  // The block is a step of its own, not the end of a typing run.
  m_undo.CloseRun();
}

void TEditorModel::EndUndoBlock() {
  // A call without a matching BeginUndoBlock is ignored and cannot drive the depth below zero.
  if (m_scopeDepth > 0 && --m_scopeDepth == 0) FinishScope(true);
}

// ---- Text

int TEditorModel::LineCount() const {
  // The buffer holds at least one line, if only an empty one. m_noLines tells a text of no lines
  // from a text of one empty line.
  return m_noLines ? 0 : m_buffer.LineCount();
}

std::string TEditorModel::Text() const {
  if (m_noLines) return "";
  std::string out;
  out.reserve(static_cast<size_t>(m_buffer.Size()) + static_cast<size_t>(m_buffer.LineCount()) * 2);
  // Converting chunk by chunk gives the same result as converting the whole, because an LF is a
  // single byte and cannot be split between two chunks.
  for (int b = 0; b < m_buffer.ChunkCount(); ++b) out += ToCrLf(m_buffer.Chunk(b).bytes);
  return out;
}

void TEditorModel::SetText(std::string_view text) {
  TEditScope scope(*this);
  std::string lf = ToLf(text);
  // Like a file's text: a break after the last line does not start another line.
  if (!lf.empty() && lf.back() == '\n') lf.pop_back();
  ReplaceRange(0, m_buffer.Size(), lf, TUndoRun::urNone);
  // Taken from the text given, not from `lf`: "" means no lines, while "\r\n" has become empty by
  // now but stands for one empty line.
  m_noLines = text.empty();
  // Without this flag FinishScope would work m_noLines out again from the buffer size and turn the
  // one empty line into none.
  m_noLinesSet = true;
  m_caret = m_anchor = m_active = TEditPoint{};
}

void TEditorModel::ResetAfterLoad(const TTextFileInfo& info, int oldLines) {
  m_noLines = info.empty;
  m_lineBreak = info.lineBreak;
  m_encoding = info.encoding;
  // The undo items describe edits to the text that was just replaced, so neither they nor a
  // pending one may survive the load.
  m_undo.Clear();
  m_pendingItem.reset();
  m_modified = false;
  // With the undo list empty, 0 marks the saved text, just as in ClearUndo.
  m_cleanId = 0;
  m_caret = m_anchor = m_active = TEditPoint{};
  m_desiredDisplay = -1;
  ++m_revision;
  // An empty log makes UnchangedBefore answer 0 for every older revision, so nothing painted
  // before the load counts as still good.
  m_editedFrom.clear();
  m_states.TextReplaced();
  // Every line is new; the line states were re-scanned already.
  m_changed = m_rescanned = m_noLinesSet = true;
  // Describes a change of the whole text to FinishScope: nothing above it and nothing below.
  // Loading 40 lines over 12 is reported as 12 old lines replaced by 40 new ones.
  m_changeFirst = m_changeTail = m_changeFirstByte = 0;
  m_changeOldLines = oldLines;
}

void TEditorModel::LoadFromFile(const std::string& path, const TEncoding* encoding) {
  // The scope opens before the text changes, so the notifications compare with the state
  // before the load.
  TEditScope scope(*this);
  // Has to be read before Load fills the buffer; afterwards the old count is gone and the change
  // could not be described.
  const int oldLines = m_buffer.LineCount();
  TFileIdentity identity;
  const TTextFileInfo info = TTextFile::Load(path, m_buffer, encoding, &identity);
  ResetAfterLoad(info, oldLines);
  m_filePath = path;
  m_fileIdentity = identity;
}

void TEditorModel::LoadFromBytes(std::string_view bytes, const TEncoding* encoding) {
  TEditScope scope(*this);
  const int oldLines = m_buffer.LineCount();
  const TTextFileInfo info = TTextFile::Parse(bytes, m_buffer, encoding);
  ResetAfterLoad(info, oldLines);
  // These bytes belong to no file, so the path and identity of an earlier document must not be
  // used by the next save.
  m_filePath.clear();
  m_fileIdentity = TFileIdentity();
}

TSaveOutcome TEditorModel::SaveToFile(const std::string& path, bool overwriteChanged) {
  // Another path than the document's own: what it holds now was seen by the user (the
  // Save dialog asked before replacing it), so only a change from here on is refused.
  const TFileIdentity expected = path == m_filePath ? m_fileIdentity : TSafeSave::Look(path);
  const TSaveResult result = TTextFile::Save(path, m_buffer, m_lineBreak, m_noLines, m_encoding,
                                             expected, overwriteChanged);
  // On any other outcome the path, the known identity and the modified flag stay as they were, so
  // the document still counts as unsaved.
  if (result.outcome != TSaveOutcome::soSaved) return result.outcome;
  m_filePath = path;
  // The next save to this path expects to find the file just written.
  m_fileIdentity = result.identity;
  SetModified(false);
  return result.outcome;
}

void TEditorModel::ReloadFromFile(const std::string& path) {
  // The file is read into a buffer of its own, before any scope opens. The reload can then be one
  // undoable edit, unlike LoadFromFile, and a load that throws leaves the document as it was.
  TTextBuffer fresh(m_buffer.BlockSize());
  TFileIdentity identity;
  const TTextFileInfo info = TTextFile::Load(path, fresh, nullptr, &identity);
  const std::string text = fresh.Substring(0, fresh.Size());
  {
    // This scope has to end before SetModified below. Its end files the reload as an undo item,
    // and SetModified takes the id of the top item as the clean one.
    TEditScope scope(*this);
    ReplaceRange(0, m_buffer.Size(), text, TUndoRun::urNone);
    m_noLines = info.empty;
    m_noLinesSet = true;
    m_lineBreak = info.lineBreak;
    m_caret = m_anchor = m_active = TEditPoint{};
  }
  // The file taken in is the one a save may write over.
  m_filePath = path;
  m_fileIdentity = identity;
  SetModified(false);
}

std::string TEditorModel::SaveToBytes() const {
  // Leaves the modified flag and the file's path and identity alone, unlike SaveToFile.
  return TTextFile::Serialize(m_buffer, m_lineBreak, m_noLines, m_encoding);
}

int TEditorModel::FirstUnencodableLine() const {
  return m_noLines ? -1 : TTextFile::FirstUnencodableLine(m_buffer, m_encoding);
}

// ---- State

void TEditorModel::SetModified(bool value) {
  TEditScope scope(*this);
  m_modified = value;
  // The saved text is the one after the last undo item; a forced flag matches none.
  m_cleanId = value ? ~std::uint64_t{0} : m_undo.TopId();
  // Typing after a save must start a new undo item. If it merged into the top item, the id would
  // still equal m_cleanId, and a later comparison would take the changed text for the saved one.
  if (!value) m_undo.CloseRun();
}

void TEditorModel::SetInsertMode(bool value) {
  TEditScope scope(*this);
  m_insertMode = value;
}

void TEditorModel::SetReadOnly(bool value) {
  TEditScope scope(*this);
  m_readOnly = value;
}

void TEditorModel::SetOptions(TEditorOptions options) {
  TEditScope scope(*this);
  m_options = options;
  // Without the option no point may stand beyond a line's end. ClampPoint reads m_options, so the
  // new value had to be stored first.
  if (!(options & eoScrollPastEol)) {
    m_caret = ClampPoint(m_caret);
    m_anchor = ClampPoint(m_anchor);
    m_active = ClampPoint(m_active);
  }
}

void TEditorModel::SetTabWidth(int width) {
  // A tab takes at least one cell, so zero and negative widths become 1.
  m_tabWidth = std::max(width, 1);
}

void TEditorModel::SetSelectionMode(TSelectionMode mode) {
  TEditScope scope(*this);
  m_selectionMode = mode;
}

// ---- Undo

bool TEditorModel::CanUndo() const {
  return !m_readOnly && m_undo.CanUndo();
}

bool TEditorModel::CanRedo() const {
  return !m_readOnly && m_undo.CanRedo();
}

void TEditorModel::RevertOrApply(bool undo) {
  // Also covers a read-only text, for which both answers are false; no scope is opened then.
  if (undo ? !CanUndo() : !CanRedo()) return;
  TEditScope scope(*this);
  const TUndoItem* item = undo ? m_undo.TakeUndo() : m_undo.TakeRedo();
  // Reverting goes past the undo recording, otherwise each undo would add an item of its own.
  auto apply = [this](std::span<const TTextBuffer::TEdit> edits) { ApplyWithoutUndo(edits); };
  if (undo) {
    item->Revert(apply);
    // The selection comes after the text, because it is clamped to the lines that exist at that
    // moment.
    RestoreSelectionState(item->before);
  } else {
    item->Apply(apply);
    RestoreSelectionState(item->after);
  }
  // Undoing or redoing to the saved point clears the flag. If item 7 was on top at the save and 8
  // was added, undoing 8 puts 7 on top again and the text counts as unmodified.
  m_modified = m_undo.TopId() != m_cleanId;
}

void TEditorModel::Undo() {
  RevertOrApply(true);
}

void TEditorModel::Redo() {
  RevertOrApply(false);
}

void TEditorModel::ClearUndo() {
  m_undo.Clear();
  // The ids of the cleared items are gone. An unmodified text is now matched by the empty list,
  // and a modified one gets the value SetModified uses to match no item.
  m_cleanId = m_modified ? ~std::uint64_t{0} : 0;
}

// ---- Highlighter

void TEditorModel::SetHighlighter(TSynCustomHighlighter* highlighter) {
  if (highlighter == m_highlighter) return;
  // The scan is stopped while the old highlighter is still the current one, before its
  // registrations are dropped.
  StopBackgroundScan();
  m_scanNoCopy = false;
  if (m_highlighter) {
    m_highlighter->RemoveChangeListener<&TEditorModel::HighlighterChanged>(this);
    m_highlighter->RemoveFreeNotification(m_link.get());
  }
  m_highlighter = highlighter;
  if (m_highlighter) {
    // Two registrations with different uses: the listener hears of changed settings, the free
    // notification of the highlighter's destruction. Whatever drops the highlighter has to
    // withdraw both.
    m_highlighter->AddChangeListener<&TEditorModel::HighlighterChanged>(this);
    m_highlighter->FreeNotification(m_link.get());
  }
  m_states.SetHighlighter(m_highlighter);
  if (m_onHighlighterChange) m_onHighlighterChange();
}

void TEditorModel::HighlighterChanged(TSynCustomHighlighter*) {
  // A background scan's copies have the settings as they were.
  StopBackgroundScan();
  m_scanNoCopy = false;
  // Styles or settings changed: the view re-measures and repaints; line states stay.
  if (m_onHighlighterChange) m_onHighlighterChange();
}

void TEditorModel::HighlighterDestroyed() {
  // The highlighter is half gone: drop it without calling it again.
  StopBackgroundScan();
  m_highlighter = nullptr;
  m_states.SetHighlighter(nullptr);
  if (m_onHighlighterChange) m_onHighlighterChange();
}

TLineState TEditorModel::LineStartState(TLineIndex line) {
  // A line outside the text is answered with the nearest one, so callers need not check the range.
  // The states are then brought up to that line before one is read.
  const int k = std::clamp(line.Value(), 0, m_buffer.LineCount() - 1);
  EnsureStatesThrough(k);
  return m_states.StartState(k);
}

void TEditorModel::RestoreLineStart(TLineIndex line) {
  const int k = std::clamp(line.Value(), 0, m_buffer.LineCount() - 1);
  EnsureStatesThrough(k);
  // Without a highlighter there is nothing to put into the state of the line's start, and the call
  // does nothing more.
  if (m_highlighter) m_states.RestoreStart(k);
}

std::uint32_t TEditorModel::LineStartContext(TLineIndex line) {
  const int k = std::clamp(line.Value(), 0, m_buffer.LineCount() - 1);
  EnsureStatesThrough(k);
  return m_states.StartContext(k);
}

// ---- Caret and selection

TEditPoint TEditorModel::ClampPoint(TEditPoint point) const {
  const int line = std::clamp(point.at.line.Value(), 0, m_buffer.LineCount() - 1);
  const std::string_view text = m_buffer.Line(TLineIndex(line));
  // The line was brought into range first, and the byte is then snapped within that line's text,
  // so a point never stands inside a character.
  const TByteOffset byte = TCharNav::Snap(text, point.at.byte);
  // Cells beyond the end make sense only at the end itself. With eoScrollPastEol a point at byte 5
  // of a 5-byte line keeps beyond 3; at byte 4, or without the option, beyond becomes 0.
  const bool atEnd = byte.Value() == static_cast<int>(text.size());
  const int beyond =
      atEnd && (m_options & eoScrollPastEol) ? std::clamp(point.beyond, 0, kMaxBeyond) : 0;
  return {{TLineIndex(line), byte}, beyond};
}

TEditPoint TEditorModel::PointOfFlat(std::int64_t flat) const {
  return {m_buffer.CoordOf(flat), 0};
}

TEditPoint TEditorModel::EndPoint() const {
  const TLineIndex last(m_buffer.LineCount() - 1);
  return {{last, TByteOffset(m_buffer.LineLength(last))}, 0};
}

int TEditorModel::CaretX() const {
  // Counts characters from 1 and goes on into virtual space: 4 characters before the caret and 2
  // cells beyond give 4 + 1 + 2 = 7.
  return TCharNav::ColumnOf(Line(m_caret.at.line), m_caret.at.byte).Value() + 1 + m_caret.beyond;
}

TEditPoint TEditorModel::PointAtColumn(TLineIndex line, int x) const {
  line = TLineIndex(std::clamp(line.Value(), 0, m_buffer.LineCount() - 1));
  int beyond = 0;
  // Undoes the count from 1 in CaretX, and an x below 1 means the first column. Columns past the
  // line's end come back in `beyond`, which ClampPoint then keeps or drops by the options.
  const TByteOffset byte =
      TCharNav::ByteOfColumn(Line(line), TCharColumn(std::max(x, 1) - 1), &beyond);
  return ClampPoint({{line, byte}, beyond});
}

void TEditorModel::SetCaretX(int x) {
  TEditScope scope(*this);
  m_caret = PointAtColumn(m_caret.at.line, x);
  m_desiredDisplay = -1;
}

void TEditorModel::SetCaretY(int y) {
  // The x is read on the old line, so the caret keeps its character column, which may be a
  // different display column when tabs or wide characters come before it.
  SetCaretXY(CaretX(), y);
}

void TEditorModel::SetCaretXY(int x, int y) {
  TEditScope scope(*this);
  // Only the caret moves here; anchor and active end stay. SetCaretPoint notices that the caret
  // has left the active end and starts the next selection from the caret.
  m_caret = PointAtColumn(TLineIndex(y - 1), x);
  m_desiredDisplay = -1;
}

TEditPoint TEditorModel::PointAtDisplay(TLineIndex line, TDisplayColumn column) const {
  line = TLineIndex(std::clamp(line.Value(), 0, m_buffer.LineCount() - 1));
  int beyond = 0;
  const TByteOffset byte = ByteOfDisplay(line, column, &beyond);
  return ClampPoint({{line, byte}, beyond});
}

TDisplayColumn TEditorModel::DisplayColumnOf(TEditPoint point) const {
  // Each virtual position past the line's end counts as one cell.
  return DisplayOf(point.at.line, point.at.byte) + TDisplayColumn(point.beyond);
}

TDisplayColumn TEditorModel::DisplayOf(TLineIndex line, TByteOffset at) const {
  return m_columns.DisplayOf(*this, line, at);
}

TByteOffset TEditorModel::ByteOfDisplay(TLineIndex line, TDisplayColumn column,
                                        int* beyond) const {
  return m_columns.ByteOfDisplay(*this, line, column, beyond);
}

void TEditorModel::SetCaretPoint(TEditPoint point, bool select, bool keepDesired) {
  // Opens no scope of its own, so a caller has to hold one for the move to be reported.
  point = ClampPoint(point);
  if (select) {
    // Extend from the selection's anchor while the caret is at its active end; a caret
    // moved away on its own starts a new selection where it stands.
    if (m_caret != m_active) m_anchor = m_caret;
    m_active = point;
  } else {
    m_anchor = m_active = point;
  }
  m_caret = point;
  if (!keepDesired) m_desiredDisplay = -1;
}

void TEditorModel::MoveCaretTo(TEditPoint point, bool select) {
  TEditScope scope(*this);
  SetCaretPoint(point, select);
}

void TEditorModel::SetSelection(TEditPoint anchor, TEditPoint active) {
  TEditScope scope(*this);
  m_anchor = ClampPoint(anchor);
  // The caret goes with the active end, so a following move with `select` extends this selection
  // instead of starting a new one.
  m_active = m_caret = ClampPoint(active);
  m_desiredDisplay = -1;
}

void TEditorModel::SelectAll() {
  SetSelection(TEditPoint{}, EndPoint());
}

// Works out the target without moving the caret, so the word deletions can use it too. Vertical
// moves do store the wanted column in m_desiredDisplay, and keepDesired tells the caller not to
// reset it.
TEditPoint TEditorModel::MovedPoint(TCaretMove move, bool& keepDesired) {
  const TEditPoint c = m_caret;
  const TLineIndex line = c.at.line;
  const std::string_view text = Line(line);
  const TByteOffset end(static_cast<int>(text.size()));
  const TLineIndex lastLine(m_buffer.LineCount() - 1);
  keepDesired = false;
  switch (move) {
    case TCaretMove::cmCharLeft:
      // In virtual space a step left takes back one cell before any text is crossed.
      if (c.beyond > 0) return {c.at, c.beyond - 1};
      if (c.at.byte.Value() > 0) return {{line, TCharNav::Previous(text, c.at.byte)}, 0};
      if (line.Value() > 0)
        return {{line - TLineIndex(1), TByteOffset(LineLength(line - TLineIndex(1)))}, 0};
      return c;
    case TCaretMove::cmCharRight:
      if (c.at.byte < end) return {{line, TCharNav::Next(text, c.at.byte)}, 0};
      // With eoScrollPastEol the caret runs on into virtual space and does not wrap to the next
      // line.
      if (m_options & eoScrollPastEol) return {c.at, c.beyond + 1};
      if (line < lastLine) return {{line + TLineIndex(1), TByteOffset(0)}, 0};
      return c;
    case TCaretMove::cmWordLeft: {
      // Only a caret truly at the line's start goes to the end of the line above. From virtual
      // space the search for a word begins at the line's end.
      if (c.at.byte.Value() == 0 && c.beyond == 0) {
        if (line.Value() == 0) return c;
        return {{line - TLineIndex(1), TByteOffset(LineLength(line - TLineIndex(1)))}, 0};
      }
      const TWordChars words = MoveWordChars();
      return {{line, words.PreviousWordStart(text, c.at.byte)}, 0};
    }
    case TCaretMove::cmWordRight: {
      // `beyond` is not looked at, so from virtual space the move also goes to the next line, or
      // back to the text's end on the last one.
      if (c.at.byte == end) {
        if (line == lastLine) return {c.at, 0};
        return {{line + TLineIndex(1), TByteOffset(0)}, 0};
      }
      const TWordChars words = MoveWordChars();
      return {{line, words.NextWordStart(text, c.at.byte)}, 0};
    }
    case TCaretMove::cmLineUp:
    case TCaretMove::cmLineDown:
    case TCaretMove::cmPageUp:
    case TCaretMove::cmPageDown: {
      const int step = move == TCaretMove::cmLineUp || move == TCaretMove::cmLineDown
                           ? 1
                           : std::max(m_linesInWindow, 1);
      const int sign = move == TCaretMove::cmLineUp || move == TCaretMove::cmPageUp ? -1 : 1;
      // A page move near either end stops at the first or last line instead of doing nothing.
      const TLineIndex target(std::clamp(line.Value() + sign * step, 0, lastLine.Value()));
      // With eoKeepCaretX the column wanted survives shorter lines on the way.
      const int column = (m_options & eoKeepCaretX) && m_desiredDisplay >= 0
                             ? m_desiredDisplay
                             : DisplayColumnOf(c).Value();
      // The column is stored before the caret lands. Going down from column 20 over a line of 5
      // cells, without virtual space, the caret stands at 5 and then returns to 20 on the next
      // long line.
      if (m_options & eoKeepCaretX) {
        m_desiredDisplay = column;
        keepDesired = true;
      }
      return PointAtDisplay(target, TDisplayColumn(column));
    }
    case TCaretMove::cmLineStart:
      return {{line, TByteOffset(0)}, 0};
    case TCaretMove::cmLineEnd:
      return {{line, end}, 0};
    case TCaretMove::cmTextStart:
      return TEditPoint{};
    case TCaretMove::cmTextEnd:
      return EndPoint();
  }
  return c;
}

void TEditorModel::MoveCaret(TCaretMove move, bool select) {
  TEditScope scope(*this);
  bool keepDesired = false;
  const TEditPoint point = MovedPoint(move, keepDesired);
  SetCaretPoint(point, select, keepDesired);
}

bool TEditorModel::SelAvail() const {
  // A block over several lines is empty when both edges share a display column, whatever their
  // bytes. On one line, points that differ only in virtual space already count.
  if (m_selectionMode == TSelectionMode::smColumn) {
    return m_anchor.at.line != m_active.at.line
               ? DisplayColumnOf(m_anchor) != DisplayColumnOf(m_active)
               : m_anchor != m_active;
  }
  // Virtual cells are left out: two points at the same line end, one with beyond 4, have no text
  // between them.
  return m_anchor.at != m_active.at;
}

void TEditorModel::ColumnSpan(TDisplayColumn& left, TDisplayColumn& right) const {
  // Anchor and active end are opposite corners of the block, and either can be the left one.
  const TDisplayColumn a = DisplayColumnOf(m_anchor);
  const TDisplayColumn b = DisplayColumnOf(m_active);
  left = std::min(a, b);
  right = std::max(a, b);
}

std::vector<TEditorModel::TFlatRange> TEditorModel::SelectionRanges(bool forDelete) const {
  std::vector<TFlatRange> ranges;
  if (!SelAvail()) return ranges;
  const TEditPoint begin = BlockBegin();
  const TEditPoint end = BlockEnd();
  switch (m_selectionMode) {
    case TSelectionMode::smNormal:
      ranges.push_back({FlatOf(begin.at), FlatOf(end.at)});
      break;
    case TSelectionMode::smLine: {
      std::int64_t from = m_buffer.LineStart(begin.at.line);
      // For the last line the start of the line after it lies past the text's size, which the test
      // below relies on.
      std::int64_t to = m_buffer.LineStart(end.at.line + TLineIndex(1));
      if (to > m_buffer.Size()) {
        // The last line has no break of its own to take; the one before it goes instead.
        to = m_buffer.Size();
        // In "a\nb" with the second line selected the range is 2 to 3. For a deletion it becomes 1
        // to 3, so "a" is left without an empty line after it. When the selection starts at 0
        // there is no earlier break to take.
        if (forDelete && from > 0) --from;
      }
      ranges.push_back({from, to});
      break;
    }
    case TSelectionMode::smColumn: {
      TDisplayColumn left, right;
      ColumnSpan(left, right);
      // One range for each line, in ascending order. A line too short to reach the block gives an
      // empty range, so a range is not always text.
      for (TLineIndex k = begin.at.line; k <= end.at.line; ++k) {
        const TColumnPiece piece = ColumnPiece(k, left, right);
        ranges.push_back({piece.from, piece.to});
      }
      break;
    }
  }
  return ranges;
}

// Finds the bytes of one line that a block covers. A tab cut by an edge is taken in, and its cells
// outside the block are counted in `before` and `after` so a writer can put blanks there. Another
// wide character cut by an edge is taken whole, and the display range grows to show that.
TEditorModel::TColumnPiece TEditorModel::ColumnPiece(TLineIndex line, TDisplayColumn left,
                                                     TDisplayColumn right) const {
  const std::string_view text = Line(line);
  const std::int64_t start = m_buffer.LineStart(line);
  const int size = static_cast<int>(text.size());
  TColumnPiece piece;
  piece.fromDisplay = left;
  piece.toDisplay = right;
  int into = 0;
  const TByteOffset a = TCharNav::ByteOfCell(text, left, m_tabWidth, &into);
  // The line ends before the block's left edge. With 3 cells and left at 5, `missing` is 2, the
  // blanks needed before text can be written there.
  if (a.Value() >= size) {
    piece.from = piece.to = start + size;
    piece.missing = into;
    return piece;
  }
  const TDisplayColumn aStart = left - TDisplayColumn(into);
  const int aCells = TCharNav::CellsOf(text, a, aStart, m_tabWidth);
  const bool aTab = text[static_cast<size_t>(a.Value())] == '\t';
  piece.from = start + a.Value();
  // The left edge cuts a character. With tab width 8, a tab at the line's start and a block from 2
  // to 5, `into` is 2 and so is `before`.
  if (into > 0) {
    if (aTab)
      piece.before = into;
    else
      piece.fromDisplay = aStart;
  }
  // The character holding the right edge's last cell, when the edge cuts it.
  TByteOffset b = a;
  TDisplayColumn bStart = aStart;
  int bCells = aCells;
  int intoRight = right.Value() - aStart.Value();
  // Both edges often fall within one character, and then b stays a. A right edge exactly at that
  // character's end counts as within it too.
  if (right > aStart + TDisplayColumn(aCells)) {
    b = TCharNav::ByteOfCell(text, right, m_tabWidth, &intoRight);
    // The line ends before the right edge, so the piece runs to the line's end and nothing is cut
    // on that side.
    if (b.Value() >= size) {
      piece.to = start + size;
      return piece;
    }
    bStart = right - TDisplayColumn(intoRight);
    bCells = TCharNav::CellsOf(text, b, bStart, m_tabWidth);
  }
  if (intoRight <= 0) {
    // The right edge falls between two characters.
    piece.to = start + b.Value();
    return piece;
  }
  if (right == left && !aTab) {
    // An empty block inside a wide character stands before it.
    piece.to = piece.from;
    piece.fromDisplay = left;
    return piece;
  }
  // The character under the right edge belongs to the piece. In the tab example above `after` is 0
  // + 8 - 5 = 3.
  piece.to = start + TCharNav::Next(text, b).Value();
  if (text[static_cast<size_t>(b.Value())] == '\t')
    piece.after = (bStart + TDisplayColumn(bCells) - right).Value();
  else
    piece.toDisplay = bStart + TDisplayColumn(bCells);
  return piece;
}

std::string TEditorModel::ColumnPieceText(const TColumnPiece& piece, TDisplayColumn left,
                                          TDisplayColumn right) const {
  std::string bytes = m_buffer.Substring(piece.from, piece.to);
  if (bytes.empty()) return bytes;
  const int cells = (right - left).Value();
  // One tab holds the whole block on this line, so the copy is blanks: a block from 2 to 5 gives
  // 3. The steps below treat the two edges separately and would not fit this case.
  if (bytes.size() == 1 && bytes[0] == '\t' && (piece.before > 0 || piece.after > 0))
    return std::string(static_cast<size_t>(cells), ' ');
  std::string head;
  std::string tail;
  if (piece.before > 0) {
    // The cut tab's cells inside the block.
    const TLineIndex line = m_buffer.CoordOf(piece.from).line;
    // The tab starts `before` cells left of the block. Its width depends on that column, so it is
    // measured from there.
    const int tabCells = TCharNav::CellsOf(Line(line), m_buffer.CoordOf(piece.from).byte,
                                           left - TDisplayColumn(piece.before), m_tabWidth);
    // A tab of 8 cells with 2 outside the block leaves 6 blanks, which take the place of the tab
    // byte.
    head.assign(static_cast<size_t>(tabCells - piece.before), ' ');
    bytes.erase(0, 1);
  }
  // The piece ends just after the cut tab, so the tab is its last byte. Only the cells from the
  // tab's start to the right edge are copied.
  if (piece.after > 0 && !bytes.empty()) {
    const TTextCoord end = m_buffer.CoordOf(piece.to);
    const TByteOffset tab = end.byte - TByteOffset(1);
    const TDisplayColumn tabStart = TCharNav::DisplayOf(Line(end.line), tab, m_tabWidth);
    tail.assign(static_cast<size_t>((right - tabStart).Value()), ' ');
    bytes.pop_back();
  }
  return head + bytes + tail;
}

bool TEditorModel::ColumnBlock() const {
  // True also for a block of no width over several lines, where SelAvail is false. Such a block
  // acts as a caret on each of its lines.
  return m_selectionMode == TSelectionMode::smColumn &&
         (SelAvail() || m_anchor.at.line != m_active.at.line);
}

void TEditorModel::WriteColumn(std::string_view lfText) {
  TDisplayColumn left, right;
  ColumnSpan(left, right);
  // After text is written the block stays as a column of carets behind it, so the next character
  // again goes to each line. After a removal a single caret is left on the first line.
  WriteCells(left, right, lfText, !lfText.empty());
}

void TEditorModel::WriteCells(TDisplayColumn left, TDisplayColumn right, std::string_view lfText,
                              bool keepBlock) {
  const TLineIndex first = BlockBegin().at.line;
  const TLineIndex last = BlockEnd().at.line;
  if (lfText.empty() && left == right) {
    // Nothing to remove: a tab under the carets stays a tab.
    SetCaretPoint(BlockBegin(), false);
    return;
  }
  std::vector<TTextBuffer::TEdit> edits;
  std::vector<std::string> texts;
  texts.reserve(static_cast<size_t>((last - first).Value() + 1));
  // Where the written text ends on each line, as a byte of that line.
  std::vector<int> ends;
  for (TLineIndex k = first; k <= last; ++k) {
    const TColumnPiece piece = ColumnPiece(k, left, right);
    std::string text;
    // Short lines are filled up to the block only when there is text to place; a removal must not
    // leave blanks at their ends.
    if (!lfText.empty()) text.assign(static_cast<size_t>(piece.missing), ' ');
    text.append(static_cast<size_t>(piece.before), ' ');
    text.append(lfText);
    // Taken before the `after` blanks are added, so the caret lands right behind the text. A
    // 3-byte line with 2 missing blanks and "x" gives 3 + 2 + 1 = 6. Edits on other lines do not
    // shift it, as it counts from its own line's start.
    const int end = static_cast<int>(piece.from - m_buffer.LineStart(k) +
                                     static_cast<std::int64_t>(text.size()));
    text.append(static_cast<size_t>(piece.after), ' ');
    ends.push_back(end);
    texts.push_back(std::move(text));
    edits.push_back({piece.from, piece.to - piece.from, {}});
  }
  // The texts are attached only now, when the vector has stopped growing and its strings no longer
  // move.
  for (size_t i = 0; i < edits.size(); ++i) edits[i].text = texts[i];
  // Lines the block does not reach have nothing to do. If no edit is left, ApplyEdits returns
  // without making an undo item.
  std::erase_if(edits, [](const TTextBuffer::TEdit& e) { return e.length == 0 && e.text.empty(); });
  ApplyEdits(edits, TUndoRun::urNone);
  const auto at = [&](TLineIndex line) {
    return TEditPoint{{line, TByteOffset(ends[static_cast<size_t>((line - first).Value())])}, 0};
  };
  if (!keepBlock) {
    SetCaretPoint(at(first), false);
    return;
  }
  const TLineIndex anchorLine = m_anchor.at.line;
  const TLineIndex activeLine = m_active.at.line;
  // The ends were worked out for the new text, so the points can be clamped only after ApplyEdits.
  // Anchor and active end keep their lines, and with them the block's direction.
  m_anchor = ClampPoint(at(anchorLine));
  m_active = m_caret = ClampPoint(at(activeLine));
  m_desiredDisplay = -1;
}

void TEditorModel::InsertColumn(std::string_view lfText) {
  // The lines of `lfText` go one below the other at this display column. Pasting "X\nY\nZ" at
  // column 1 of "ab\ncd" gives "aXb\ncYd\n Z", with the caret after the X.
  const TDisplayColumn column = DisplayColumnOf(m_caret);
  const TLineIndex first = m_caret.at.line;
  std::vector<std::string> texts;
  std::vector<TTextBuffer::TEdit> edits;
  std::string appended;
  int caretByte = m_caret.at.byte.Value();
  TLineIndex k = first;
  // `pos` may equal the size once more, so the part after the last break is handled too, even when
  // it is empty.
  for (size_t pos = 0; pos <= lfText.size(); ++k) {
    size_t stop = lfText.find('\n', pos);
    if (stop == std::string_view::npos) stop = lfText.size();
    const std::string_view piece = lfText.substr(pos, stop - pos);
    pos = stop + 1;
    // The text has run out of lines. The rest is gathered as new lines for the end, with blanks up
    // to the column only where there is something to place.
    if (k.Value() >= m_buffer.LineCount()) {
      appended += '\n';
      if (!piece.empty()) appended.append(static_cast<size_t>(column.Value()), ' ').append(piece);
      continue;
    }
    // A block of no width cuts a tab as well: at cell 3 of an 8-cell tab, `before` is 3 and
    // `after` is 5, so the tab becomes blanks around the piece.
    const TColumnPiece at = ColumnPiece(k, column, column);
    std::string text(static_cast<size_t>(at.missing + at.before), ' ');
    text.append(piece);
    if (k == first)
      caretByte = static_cast<int>(at.from - m_buffer.LineStart(k) +
                                   static_cast<std::int64_t>(text.size()));
    text.append(static_cast<size_t>(at.after), ' ');
    // An empty piece leaves its line alone; neither fill blanks nor a split tab are written.
    if (piece.empty()) continue;
    edits.push_back({at.from, at.to - at.from, {}});
    texts.push_back(std::move(text));
  }
  for (size_t i = 0; i < edits.size(); ++i) edits[i].text = texts[i];
  // Added last because its offset is the text's end, which keeps the edits in ascending order.
  if (!appended.empty()) edits.push_back({m_buffer.Size(), 0, appended});
  ApplyEdits(edits, TUndoRun::urNone);
  SetCaretPoint({{first, TByteOffset(caretByte)}, 0}, false);
}

// Positions count from 1. In "ab\ncd" the start of the second line has flat offset 3 and line
// index 1, so its position is 3 + 1 + 1 = 5, just after the four bytes "ab\r\n".
std::int64_t TEditorModel::PositionOf(TTextCoord coord) const {
  // Each line break counts two: one more than the LF stored.
  return FlatOf(coord) + coord.line.Value() + 1;
}

TTextCoord TEditorModel::CoordOfPosition(std::int64_t position) const {
  const std::int64_t p = std::max<std::int64_t>(position, 1) - 1;
  // The line whose start (counted with two-byte breaks) is the last one not after p.
  int lo = 0;
  // Positions run ahead of flat offsets by one for each break, so reading p as a flat offset can
  // only give a line that is too far down. That makes it an upper bound.
  int hi = m_buffer.CoordOf(std::min(p, m_buffer.Size())).line.Value();
  while (lo < hi) {
    // Rounded up, so that `lo = mid` always moves forward when two lines are left.
    const int mid = (lo + hi + 1) / 2;
    if (m_buffer.LineStart(TLineIndex(mid)) + mid <= p)
      lo = mid;
    else
      hi = mid - 1;
  }
  const TLineIndex line(lo);
  const std::string_view text = Line(line);
  // A position between the CR and the LF means the line's end. In "ab\ncd" position 4 gives p = 3,
  // which is before the second line's start at 4, and the byte is cut from 3 to 2.
  const std::int64_t byte = std::min<std::int64_t>(p - (m_buffer.LineStart(line) + lo),
                                                   static_cast<std::int64_t>(text.size()));
  return {line, TCharNav::Snap(text, TByteOffset(static_cast<int>(byte)))};
}

std::int64_t TEditorModel::SelStart() const {
  if (!SelAvail()) return PositionOf(m_caret.at);
  const std::vector<TFlatRange> ranges = SelectionRanges(false);
  return PositionOf(m_buffer.CoordOf(ranges.front().from));
}

std::int64_t TEditorModel::SelEnd() const {
  if (!SelAvail()) return PositionOf(m_caret.at);
  if (m_selectionMode == TSelectionMode::smLine) {
    // After the break of the last selected line, as Text() has one after every line.
    const TLineIndex last = BlockEnd().at.line;
    // The two bytes of the line's break are counted even on the last line, where the buffer holds
    // none.
    return PositionOf({last, TByteOffset(LineLength(last))}) + 2;
  }
  const std::vector<TFlatRange> ranges = SelectionRanges(false);
  return PositionOf(m_buffer.CoordOf(ranges.back().to));
}

void TEditorModel::SetSelStart(std::int64_t position) {
  const TEditPoint point{CoordOfPosition(position), 0};
  // Collapses the selection at the new start. SetSelEnd keeps the anchor, so a range is set by
  // calling SetSelStart first and SetSelEnd after it.
  SetSelection(point, point);
}

void TEditorModel::SetSelEnd(std::int64_t position) {
  SetSelection(m_anchor, TEditPoint{CoordOfPosition(position), 0});
}

std::string TEditorModel::SelText() const {
  if (m_selectionMode == TSelectionMode::smColumn && SelAvail()) {
    TDisplayColumn left, right;
    ColumnSpan(left, right);
    std::string out;
    for (TLineIndex k = BlockBegin().at.line; k <= BlockEnd().at.line; ++k) {
      // Breaks stand between the block's lines only. A line the block does not reach still gives
      // an empty row, so the rows keep their places.
      if (k > BlockBegin().at.line) out += "\r\n";
      out += ToCrLf(ColumnPieceText(ColumnPiece(k, left, right), left, right));
    }
    return out;
  }
  const std::vector<TFlatRange> ranges = SelectionRanges(false);
  std::string out;
  for (size_t i = 0; i < ranges.size(); ++i) {
    if (i > 0) out += "\r\n";
    out += ToCrLf(m_buffer.Substring(ranges[i].from, ranges[i].to));
  }
  if (m_selectionMode == TSelectionMode::smLine && !ranges.empty() &&
      ranges.back().to == m_buffer.Size())
    out += "\r\n";
  return out;
}

TLineSelection TEditorModel::LineSelection(TLineIndex line) const {
  TLineSelection sel;
  if (!SelAvail()) return sel;
  const TEditPoint begin = BlockBegin();
  const TEditPoint end = BlockEnd();
  if (line < begin.at.line || line > end.at.line) return sel;
  const std::string_view text = Line(line);
  const TByteOffset length(static_cast<int>(text.size()));
  sel.selected = true;
  switch (m_selectionMode) {
    case TSelectionMode::smNormal:
      sel.from = line == begin.at.line ? begin.at.byte : TByteOffset(0);
      sel.to = line == end.at.line ? end.at.byte : length;
      // On each line but the last the selection takes in the break, so it is marked as going on
      // past the text.
      sel.throughLineEnd = line < end.at.line;
      break;
    case TSelectionMode::smLine:
      sel.to = length;
      sel.throughLineEnd = true;
      break;
    case TSelectionMode::smColumn: {
      TDisplayColumn left, right;
      ColumnSpan(left, right);
      const TColumnPiece piece = ColumnPiece(line, left, right);
      const std::int64_t start = m_buffer.LineStart(line);
      sel.from = TByteOffset(static_cast<int>(piece.from - start));
      sel.to = TByteOffset(static_cast<int>(piece.to - start));
      sel.fromDisplay = piece.fromDisplay;
      sel.toDisplay = piece.toDisplay;
      // Returns early because the piece knows its display range better than the bytes do: a cut
      // tab is only partly selected, and a short line may have no bytes at all in the block.
      return sel;
    }
  }
  sel.fromDisplay = DisplayOf(line, sel.from);
  sel.toDisplay = DisplayOf(line, sel.to);
  return sel;
}

// ---- Words

TWordChars TEditorModel::MoveWordChars() const {
  return TWordChars::Of(m_highlighter, true);
}

TTextRange TEditorModel::WordAt(TTextCoord coord) const {
  const TEditPoint p = ClampPoint({coord, 0});
  TByteOffset start, end;
  // Asks for the word characters with `false`, where the caret moves use `true`, so a word found
  // here need not end where a word move stops.
  TWordChars::Of(m_highlighter, false).WordAround(Line(p.at.line), p.at.byte, start, end);
  return {{p.at.line, start}, {p.at.line, end}};
}

TTextCoord TEditorModel::WordStartAt(TTextCoord coord) const {
  const TEditPoint p = ClampPoint({coord, 0});
  return {p.at.line, MoveWordChars().WordStart(Line(p.at.line), p.at.byte)};
}

TTextCoord TEditorModel::WordEndAt(TTextCoord coord) const {
  const TEditPoint p = ClampPoint({coord, 0});
  return {p.at.line, MoveWordChars().WordEnd(Line(p.at.line), p.at.byte)};
}

// ---- Editing

void TEditorModel::DeleteRanges(const std::vector<TFlatRange>& ranges, TUndoRun run) {
  std::vector<TTextBuffer::TEdit> edits;
  edits.reserve(ranges.size());
  // Column ranges can be empty on short lines. They are dropped, and if none is left ApplyEdits
  // does nothing.
  for (const TFlatRange& r : ranges)
    if (r.to > r.from) edits.push_back({r.from, r.to - r.from, {}});
  ApplyEdits(edits, run);
}

// Needs a selection, as it reads the first range unchecked. Returns the flat offset where the
// removed text began; for a column block that is the caret WriteColumn leaves on the first line,
// and `run` is not used.
std::int64_t TEditorModel::ClearSelectionText(TUndoRun run) {
  if (m_selectionMode == TSelectionMode::smColumn) {
    // Cut tabs leave their outside cells as blanks.
    WriteColumn({});
    return FlatOf(m_caret.at);
  }
  const std::vector<TFlatRange> ranges = SelectionRanges(true);
  const std::int64_t at = ranges.front().from;
  DeleteRanges(ranges, run);
  return at;
}

void TEditorModel::SetSelText(std::string_view text) {
  if (m_readOnly) return;
  TEditScope scope(*this);
  const std::string lf = ToLf(text);
  // Text without a break is written on each line of the block, or at each caret of one without
  // width. Text with a break goes on to the cases below.
  if (ColumnBlock() && lf.find('\n') == std::string::npos) {
    WriteColumn(lf);
    return;
  }
  if (SelAvail() && m_selectionMode == TSelectionMode::smNormal) {
    // Read before the replacement, since the selection's points belong to the old text.
    const std::int64_t from = FlatOf(BlockBegin().at);
    ReplaceRange(from, FlatOf(BlockEnd().at), lf, TUndoRun::urNone);
    SetCaretPoint(PointOfFlat(from + static_cast<std::int64_t>(lf.size())), false);
    return;
  }
  if (SelAvail()) {
    // Line and column selections: remove them, then insert the text where they began.
    const std::int64_t at = ClearSelectionText(TUndoRun::urNone);
    ReplaceRange(at, at, lf, TUndoRun::urNone);
    SetCaretPoint(PointOfFlat(at + static_cast<std::int64_t>(lf.size())), false);
    return;
  }
  InsertAtCaret(lf, TUndoRun::urNone);
}

void TEditorModel::PasteText(std::string_view text, TSelectionMode shape) {
  if (m_readOnly) return;
  if (shape == TSelectionMode::smNormal) {
    SetSelText(text);
    return;
  }
  TEditScope scope(*this);
  std::string lf = ToLf(text);
  if (SelAvail()) {
    const std::int64_t at = ClearSelectionText(TUndoRun::urNone);
    // ClearSelectionText does not place the caret for a line or normal selection, and both kinds
    // of insertion below start from it.
    SetCaretPoint(PointOfFlat(at), false);
  }
  if (shape == TSelectionMode::smColumn) {
    InsertColumn(lf);
    return;
  }
  // Whole lines: above the caret's line, which keeps the caret.
  if (lf.empty()) return;
  // The inserted text must end with a break, or its last line would join the caret's line.
  if (lf.back() != '\n') lf += '\n';
  const TEditPoint caret = m_caret;
  const auto added = static_cast<int>(std::count(lf.begin(), lf.end(), '\n'));
  const std::int64_t at = m_buffer.LineStart(caret.at.line);
  ReplaceRange(at, at, lf, TUndoRun::urNone);
  SetCaretPoint({{caret.at.line + TLineIndex(added), caret.at.byte}, caret.beyond}, false);
}

void TEditorModel::InsertAtCaret(std::string_view lfText, TUndoRun run) {
  // Past the line's end the caret stands in virtual space: fill it with blanks first.
  const std::string text =
      std::string(static_cast<size_t>(m_caret.beyond), ' ') + std::string(lfText);
  const std::int64_t at = FlatOf(m_caret.at);
  ReplaceRange(at, at, text, run);
  SetCaretPoint(PointOfFlat(at + static_cast<std::int64_t>(text.size())), false);
}

void TEditorModel::TypeText(std::string_view typed) {
  if (m_readOnly || typed.empty()) return;
  TEditScope scope(*this);
  const std::string lf = ToLf(typed);
  // Tested before SelAvail, because a block of no width has no selection and would otherwise get
  // the text on one line only.
  if (ColumnBlock()) {
    SetSelText(lf);
    return;
  }
  if (SelAvail()) {
    if (m_selectionMode != TSelectionMode::smNormal) {
      SetSelText(lf);
      return;
    }
    const std::int64_t from = FlatOf(BlockBegin().at);
    // Replacing a selection counts as typing, so the characters typed next can join the same undo
    // item.
    ReplaceRange(from, FlatOf(BlockEnd().at), lf, TUndoRun::urTyping);
    SetCaretPoint(PointOfFlat(from + static_cast<std::int64_t>(lf.size())), false);
    return;
  }
  // Overwriting needs real characters to replace. In virtual space, and for text with a break, the
  // text is inserted instead.
  if (!m_insertMode && m_caret.beyond == 0 && lf.find('\n') == std::string::npos) {
    // Overwrite as many characters of the line as are typed.
    const std::string_view line = Line(m_caret.at.line);
    TByteOffset end = m_caret.at.byte;
    // Steps through both texts by characters, not bytes: a typed "é" of two bytes replaces a
    // one-byte "a".
    for (TByteOffset k(0); k.Value() < static_cast<int>(lf.size()); k = TCharNav::Next(lf, k))
      end = TCharNav::Next(line, end);
    const std::int64_t at = FlatOf(m_caret.at);
    ReplaceRange(at, at + (end - m_caret.at.byte).Value(), lf, TUndoRun::urTyping);
    SetCaretPoint(PointOfFlat(at + static_cast<std::int64_t>(lf.size())), false);
    return;
  }
  InsertAtCaret(lf, TUndoRun::urTyping);
}

void TEditorModel::NewLine() {
  if (m_readOnly) return;
  TEditScope scope(*this);
  std::string text = "\n";
  if (m_options & eoAutoIndent) {
    const std::string_view line = Line(m_caret.at.line);
    const size_t indent =
        std::min(line.find_first_not_of(" \t"), static_cast<size_t>(m_caret.at.byte.Value()));
    text.append(line.substr(0, std::min(indent, line.size())));
  }
  if (SelAvail()) {
    TypeText(text);
    return;
  }
  // Enter in virtual space splits at the line's end without filling it.
  m_caret.beyond = 0;
  InsertAtCaret(text, TUndoRun::urTyping);
}

void TEditorModel::DeleteLeft() {
  if (m_readOnly) return;
  TEditScope scope(*this);
  if (SelAvail()) {
    SetSelText("");
    return;
  }
  if (ColumnBlock()) {
    // A caret on each line of an empty block: the cell before it goes on every line.
    const TDisplayColumn column = DisplayColumnOf(m_caret);
    // The cell before the carets goes on each line and the column of carets stays. At column 0
    // there is nothing to the left, and the text is left alone.
    if (column.Value() > 0) WriteCells(column - TDisplayColumn(1), column, {}, true);
    return;
  }
  if (m_caret.beyond > 0) {
    // In virtual space there is no text to remove, so only the caret steps back.
    SetCaretPoint({m_caret.at, m_caret.beyond - 1}, false);
    return;
  }
  const std::int64_t at = FlatOf(m_caret.at);
  if (at == 0) return;
  // Within a line one whole character goes, whatever its length in bytes. At the line's start it
  // is the break before it, a single byte in the buffer.
  const std::int64_t from =
      m_caret.at.byte.Value() > 0
          ? at - (m_caret.at.byte - TCharNav::Previous(Line(m_caret.at.line), m_caret.at.byte))
                     .Value()
          : at - 1;
  ReplaceRange(from, at, "", TUndoRun::urBackspace);
  SetCaretPoint(PointOfFlat(from), false);
}

void TEditorModel::DeleteRight() {
  if (m_readOnly) return;
  TEditScope scope(*this);
  if (SelAvail()) {
    SetSelText("");
    return;
  }
  if (ColumnBlock()) {
    const TDisplayColumn column = DisplayColumnOf(m_caret);
    WriteCells(column, column + TDisplayColumn(1), {}, true);
    return;
  }
  const std::string_view line = Line(m_caret.at.line);
  const std::int64_t at = FlatOf(m_caret.at);
  if (m_caret.at.byte.Value() < static_cast<int>(line.size())) {
    const int length = (TCharNav::Next(line, m_caret.at.byte) - m_caret.at.byte).Value();
    ReplaceRange(at, at + length, "", TUndoRun::urDelete);
  } else if (at < m_buffer.Size()) {
    // Joining the next line onto a caret in virtual space keeps the caret's column.
    const std::string fill(static_cast<size_t>(m_caret.beyond), ' ');
    // The break gives way to blanks up to the caret: after "ab" with 3 virtual cells the next
    // line's text starts at byte 5. Such an edit also inserts, so it does not join a run of
    // deletions.
    ReplaceRange(at, at + 1, fill, fill.empty() ? TUndoRun::urDelete : TUndoRun::urNone);
    SetCaretPoint(PointOfFlat(at + static_cast<std::int64_t>(fill.size())), false);
    return;
  }
  // Nothing before the caret has changed, but this drops the selection's old points and any
  // virtual cells, as at the text's end.
  SetCaretPoint(PointOfFlat(at), false);
}

void TEditorModel::DeleteWordLeft() {
  if (m_readOnly) return;
  TEditScope scope(*this);
  if (SelAvail()) {
    SetSelText("");
    return;
  }
  const std::int64_t at = FlatOf(m_caret.at);
  bool keep = false;
  // Starts the move from the line's real end. On an empty line this lets it reach the line above,
  // which MovedPoint allows only when `beyond` is 0.
  m_caret.beyond = 0;
  const std::int64_t from = FlatOf(MovedPoint(TCaretMove::cmWordLeft, keep).at);
  ReplaceRange(from, at, "", TUndoRun::urNone);
  SetCaretPoint(PointOfFlat(from), false);
}

void TEditorModel::DeleteWordRight() {
  if (m_readOnly) return;
  TEditScope scope(*this);
  if (SelAvail()) {
    SetSelText("");
    return;
  }
  const std::int64_t at = FlatOf(m_caret.at);
  bool keep = false;
  const std::int64_t to = FlatOf(MovedPoint(TCaretMove::cmWordRight, keep).at);
  // The length can never come out negative. When the move stays in place, as at the text's end,
  // the range is empty and nothing is recorded.
  ReplaceRange(at, std::max(at, to), "", TUndoRun::urNone);
  SetCaretPoint(PointOfFlat(at), false);
}

bool TEditorModel::DropSelection(TEditPoint target, bool copy) {
  if (m_readOnly || !SelAvail()) return false;
  // For a move the ranges are those of a deletion, which for a last line include the break before
  // it.
  const std::vector<TFlatRange> ranges = SelectionRanges(!copy);
  const std::int64_t to = FlatOf(ClampPoint(target).at);
  // The text cannot be dropped inside itself. A target exactly on the edge of a range is allowed.
  for (const TFlatRange& r : ranges)
    if (to > r.from && to < r.to) return false;
  TEditScope scope(*this);
  // Copied out before the edits, since a move removes it from the buffer.
  const std::string text = ToLf(SelText());
  std::vector<TTextBuffer::TEdit> edits;
  std::int64_t removedBefore = 0;
  bool inserted = false;
  for (const TFlatRange& r : ranges) {
    // The insertion is placed among the deletions by offset, because the edits must be in
    // ascending order and all count in the old text.
    if (!inserted && to <= r.from) {
      edits.push_back({to, 0, text});
      inserted = true;
    }
    if (!copy && r.to > r.from) {
      edits.push_back({r.from, r.to - r.from, {}});
      if (!inserted) removedBefore += r.to - r.from;
    }
  }
  if (!inserted) edits.push_back({to, 0, text});
  ApplyEdits(edits, TUndoRun::urNone);
  // Removals ahead of the target shift it back. Moving "ab" from the start of "abcdefg" to offset
  // 5 gives 5 - 2 = 3, and "cdeabfg" has the moved text selected from 3 to 5.
  const std::int64_t start = to - removedBefore;
  SetSelection(PointOfFlat(start), PointOfFlat(start + static_cast<std::int64_t>(text.size())));
  return true;
}

int TEditorModel::SearchReplace(std::string_view search, std::string_view replacement,
                                TSearchOptions options) {
  return TEditorSearch::Run(*this, search, replacement, options);
}
