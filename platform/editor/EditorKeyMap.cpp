// Bindings follow the common desktop conventions: arrows, Home and End, Page keys, with Ctrl
// for words and the text's ends and Shift to select; the classic Insert-key clipboard
// chords beside the letter ones.
#include "platform/editor/EditorKeyMap.h"

#include <array>

namespace {

using K = TEditorCommandKind;
using M = TCaretMove;

// Turns a key and its modifiers into an editor command by an exact match. The table is built at
// compile time, with a macro writing each caret move twice, plain and with Shift to select. Lookup
// first cuts the modifiers down to Shift, Ctrl and Alt, then answers the digit keys for bookmarks
// itself and searches the table for the rest. A combination found in neither place gives a default
// command, whose kind is ckNone.
constexpr unsigned kShift = Qt::ShiftModifier;
constexpr unsigned kCtrl = Qt::ControlModifier;

struct TBinding {
  int key;
  unsigned modifiers;  // Shift, Ctrl and Alt only
  TEditorCommand command;
};

constexpr TEditorCommand Move(M move, bool select) {
  return {K::ckMove, move, select, 0};
}
// The move is a filler with the same value a default command has; only the kind tells these
// commands apart.
constexpr TEditorCommand Do(K kind) {
  return {kind, M::cmCharLeft, false, 0};
}

// Each caret move with and without Shift.
#define QM_MOVE(key, mods, move)           \
  {key, mods, Move(move, false)}, {        \
    key, (mods) | kShift, Move(move, true) \
  }

// No pair of key and modifiers stands here twice: Lookup takes the first match, so a second row
// for the same pair would never be reached.
constexpr TBinding kBindings[] = {
    QM_MOVE(Qt::Key_Left, 0, M::cmCharLeft),
    QM_MOVE(Qt::Key_Right, 0, M::cmCharRight),
    QM_MOVE(Qt::Key_Left, kCtrl, M::cmWordLeft),
    QM_MOVE(Qt::Key_Right, kCtrl, M::cmWordRight),
    QM_MOVE(Qt::Key_Up, 0, M::cmLineUp),
    QM_MOVE(Qt::Key_Down, 0, M::cmLineDown),
    QM_MOVE(Qt::Key_PageUp, 0, M::cmPageUp),
    QM_MOVE(Qt::Key_PageDown, 0, M::cmPageDown),
    QM_MOVE(Qt::Key_Home, 0, M::cmLineStart),
    QM_MOVE(Qt::Key_End, 0, M::cmLineEnd),
    QM_MOVE(Qt::Key_Home, kCtrl, M::cmTextStart),
    QM_MOVE(Qt::Key_End, kCtrl, M::cmTextEnd),
    {Qt::Key_PageUp, kCtrl, Do(K::ckPageTop)},
    {Qt::Key_PageDown, kCtrl, Do(K::ckPageBottom)},
    {Qt::Key_PageUp, kCtrl | kShift, {K::ckPageTop, M::cmCharLeft, true, 0}},
    {Qt::Key_PageDown, kCtrl | kShift, {K::ckPageBottom, M::cmCharLeft, true, 0}},
    {Qt::Key_Up, kCtrl, Do(K::ckScrollUp)},
    {Qt::Key_Down, kCtrl, Do(K::ckScrollDown)},
    {Qt::Key_Backspace, 0, Do(K::ckDeleteLeft)},
    {Qt::Key_Backspace, kShift, Do(K::ckDeleteLeft)},
    {Qt::Key_Delete, 0, Do(K::ckDeleteRight)},
    {Qt::Key_Backspace, kCtrl, Do(K::ckDeleteWordLeft)},
    {Qt::Key_Delete, kCtrl, Do(K::ckDeleteWordRight)},
    {Qt::Key_Return, 0, Do(K::ckNewLine)},
    {Qt::Key_Return, kShift, Do(K::ckNewLine)},
    {Qt::Key_Enter, 0, Do(K::ckNewLine)},
    {Qt::Key_Tab, 0, Do(K::ckTab)},
    {Qt::Key_Insert, 0, Do(K::ckToggleInsert)},
    {Qt::Key_Z, kCtrl, Do(K::ckUndo)},
    {Qt::Key_Backspace, Qt::AltModifier, Do(K::ckUndo)},
    {Qt::Key_Y, kCtrl, Do(K::ckRedo)},
    {Qt::Key_Z, kCtrl | kShift, Do(K::ckRedo)},
    {Qt::Key_X, kCtrl, Do(K::ckCut)},
    {Qt::Key_Delete, kShift, Do(K::ckCut)},
    {Qt::Key_C, kCtrl, Do(K::ckCopy)},
    {Qt::Key_Insert, kCtrl, Do(K::ckCopy)},
    {Qt::Key_V, kCtrl, Do(K::ckPaste)},
    {Qt::Key_Insert, kShift, Do(K::ckPaste)},
    {Qt::Key_A, kCtrl, Do(K::ckSelectAll)},
};

#undef QM_MOVE

}  // namespace

TEditorCommand TEditorKeyMap::Lookup(int key, Qt::KeyboardModifiers modifiers) {
  // Qt also flags keypad keys with a modifier of their own. Dropping it lets a keypad arrow match
  // the row of the ordinary arrow.
  const unsigned mods = static_cast<unsigned>(modifiers) &
                        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    const int index = key - Qt::Key_0;
    // The index is the digit itself, so Ctrl+Shift+3 sets bookmark 3 and Ctrl+3 goes to it. With
    // other modifiers, Ctrl+Alt among them, a digit falls through to the table, which has no digit
    // rows, and yields ckNone.
    if (mods == (kCtrl | kShift)) return {K::ckSetBookmark, M::cmCharLeft, false, index};
    if (mods == kCtrl) return {K::ckGotoBookmark, M::cmCharLeft, false, index};
  }
  for (const TBinding& binding : kBindings)
    if (binding.key == key && binding.modifiers == mods) return binding.command;
  return {};
}
