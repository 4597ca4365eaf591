// Undo and redo history. One item is one user-visible step: a command (paste, indent,
// replace all ...) or a run of typing. An item holds the edits in the order they were
// applied, each a set of simultaneous replacements, with the removed and inserted bytes
// kept in one pool per item and the places coded compactly, so a Replace All of a million
// occurrences is one item of a few MB, not a million strings. Caret and selection before
// and after are kept so undo and redo put them back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/editor/EditorTypes.h"
#include "platform/editor/TextBuffer.h"

// The caret and selection an item restores.
struct TSelectionState {
  TEditPoint caret;
  TEditPoint blockBegin;
  TEditPoint blockEnd;
};

// Kinds of items that merge with the next edit of the same kind at the right place.
enum class TUndoRun { urNone, urTyping, urBackspace, urDelete };

class TUndoItem {
 public:
  // Records one step: the edits about to be given to TTextBuffer::Replace, reading the
  // bytes they remove from the buffer before they are applied.
  void AddStep(std::span<const TTextBuffer::TEdit> edits, const TTextBuffer& before);

  // Hands the item's steps to `apply` as edits for TTextBuffer::Replace: undone from the
  // last step back (Revert), or done again from the first (Apply).
  using TApply = std::function<void(std::span<const TTextBuffer::TEdit>)>;
  void Revert(const TApply& apply) const;
  void Apply(const TApply& apply) const;

  // Typing runs: true when the edit continues this item's run and was merged into it.
  bool MergeRun(TUndoRun run, const TTextBuffer::TEdit& edit, std::string_view removed);

  TUndoRun run = TUndoRun::urNone;
  // Given by the list; tells which item the saved text corresponds to.
  std::uint64_t id = 0;
  TSelectionState before;
  TSelectionState after;

 private:
  // A step's replacements are coded in m_codes, each as three variable-length numbers: its
  // distance from the end of the one before (as before the step), the bytes it removes and
  // the bytes it inserts. Their bytes follow one another in m_pool, the removed before the
  // inserted, except in a uniform step, where every replacement removes the same bytes and
  // inserts the same bytes (a Replace All of a plain text, mostly) and the pool has them
  // once: a million replacements then cost a few MB.
  struct TStep {
    size_t codesAt = 0;
    size_t count = 0;
    size_t poolAt = 0;
    bool uniform = true;
  };
  struct TReplacement {
    std::int64_t offset = 0;  // before the step
    std::int64_t removedLength = 0;
    std::int64_t insertedLength = 0;
    std::string_view removed;
    std::string_view inserted;
  };
  // Reads a step's replacements one by one, in order.
  class TReader;

  std::vector<TStep> m_steps;
  std::string m_codes;
  std::string m_pool;
};

class TUndoList {
 public:
  bool CanUndo() const { return !m_undo.empty(); }
  bool CanRedo() const { return !m_redo.empty(); }
  // Id of the last item on the undo list, 0 when it is empty.
  std::uint64_t TopId() const { return m_undo.empty() ? 0 : m_undo.back()->id; }

  // A new item; clears the redo list.
  void Push(std::unique_ptr<TUndoItem> item);
  // The item a typing run may continue (the last one, while its run is open), or none.
  TUndoItem* OpenRun();
  // Ends the current run: the next edit starts a new item.
  void CloseRun() { m_runOpen = false; }

  // Moves the last item to the redo list (or back) and returns it; none when empty.
  const TUndoItem* TakeUndo();
  const TUndoItem* TakeRedo();

  void Clear();

 private:
  std::vector<std::unique_ptr<TUndoItem>> m_undo;
  std::vector<std::unique_ptr<TUndoItem>> m_redo;
  bool m_runOpen = false;
  std::uint64_t m_nextId = 1;
};
