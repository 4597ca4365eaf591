// The keys the editor control answers, as one table from a key with its modifiers to a
// command, so the bindings can be read (and tested) in one place. Keys the table does not
// hold fall through to typing when they carry text.
#pragma once

#include <Qt>

#include "platform/editor/EditorModel.h"

enum class TEditorCommandKind {
  ckNone,
  ckMove,     // a caret move, extending the selection with `select`
  ckPageTop,  // caret to the first or last line shown
  ckPageBottom,
  ckScrollUp,  // the view by one line, the caret stays
  ckScrollDown,
  ckDeleteLeft,
  ckDeleteRight,
  ckDeleteWordLeft,
  ckDeleteWordRight,
  ckNewLine,
  ckTab,
  ckToggleInsert,
  ckUndo,
  ckRedo,
  ckCut,
  ckCopy,
  ckPaste,
  ckSelectAll,
  ckSetBookmark,  // bookmark `index` 0 to 9
  ckGotoBookmark,
};

struct TEditorCommand {
  TEditorCommandKind kind = TEditorCommandKind::ckNone;
  TCaretMove move = TCaretMove::cmCharLeft;
  bool select = false;
  int index = 0;
};

class TEditorKeyMap {
 public:
  // The command bound to a key; ckNone when there is none. Keypad keys count as their
  // main-keyboard twins.
  static TEditorCommand Lookup(int key, Qt::KeyboardModifiers modifiers);
};
