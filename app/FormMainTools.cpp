// The Tools menu: the whole-line commands on the current editor.
#include "app/FormMain.h"
#include "app/LineCommands.h"
#include "platform/editor/EditorControl.h"
#include "platform/editor/EditorModel.h"

namespace {

// Runs a line command on the current editor's model and lets the editor show the result.
template <class F>
void OnCurrentEditor(TEditorControl* editor, F&& command) {
  if (!editor) return;
  command(editor->Model());
  editor->EnsureCursorPosVisible();
}

}  // namespace

void TFormMain::MenuToolsToggleCommentClick() {
  OnCurrentEditor(CurrentEditor(), [](TEditorModel& model) {
    ToggleComment(model, CommentStyleAtLine(model, model.BlockBegin().at.line.Value()));
  });
}

void TFormMain::MenuToolsDuplicateLineClick() {
  OnCurrentEditor(CurrentEditor(), [](TEditorModel& model) { DuplicateLines(model); });
}

void TFormMain::MenuToolsDeleteLineClick() {
  OnCurrentEditor(CurrentEditor(), [](TEditorModel& model) { DeleteLines(model); });
}

void TFormMain::MenuToolsMoveLineUpClick() {
  OnCurrentEditor(CurrentEditor(), [](TEditorModel& model) { MoveLines(model, -1); });
}

void TFormMain::MenuToolsMoveLineDownClick() {
  OnCurrentEditor(CurrentEditor(), [](TEditorModel& model) { MoveLines(model, +1); });
}

void TFormMain::MenuToolsTrimTrailingClick() {
  OnCurrentEditor(CurrentEditor(), [](TEditorModel& model) { TrimTrailingWhitespace(model); });
}
