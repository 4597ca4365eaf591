// The highlighting choice, and the editing, view and search commands as far as the main
// window itself carries them. The editing commands beyond the clipboard (jump, time stamp,
// indent, case), the editor font, running and printing come with the editing and view
// commands. The search commands hand over to the Find and Replace dialogs.
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QSplitter>

#include "app/FormMain.h"
#include "app/Highlighters.h"
#include "app/StatusBar.h"
#include "app/search/Find.h"
#include "app/search/Replace.h"
#include "platform/editor/EditorControl.h"

void TFormMain::ChooseHighlighter(TEditorControl& editor, const QString& path) {
  TSynCustomHighlighter* chosen = editor.Highlighter();
  if (MenuViewHighlightingDisable->isChecked())
    chosen = nullptr;
  else if (MenuViewHighlightingAutomatic->isChecked())
    chosen = m_highlighters->ForPath(path.toStdString(), editor.Highlighter());
  else if (ManualHighlighter)
    chosen = ManualHighlighter;
  // Attaching re-scans the whole text, so an unchanged choice is left alone.
  if (chosen != editor.Highlighter()) editor.SetHighlighter(chosen);
}

void TFormMain::MenuViewHighlightingDisableClick() {
  MenuViewHighlightingDisable->setChecked(true);
  if (TEditorControl* editor = CurrentEditor()) editor->SetHighlighter(nullptr);
}

void TFormMain::MenuViewHighlightingAutomaticClick() {
  MenuViewHighlightingAutomatic->setChecked(true);
  PageChange();
}

void TFormMain::MenuViewHighlightingItemClick(QAction* item) {
  item->setChecked(true);
  ManualHighlighter = m_highlighters->Find(item->data().toString().toStdString());
  PageChange();
}

TReplaceAction TFormMain::EditorReplaceText(const std::string& search,
                                            const std::string& replacement, int line, int column) {
  // Without the Replace dialog (a window made on its own) every occurrence is replaced.
  return FormReplace ? FormReplace->EditorReplaceText(search, replacement, line, column)
                     : TReplaceAction::raReplace;
}

void TFormMain::MenuEditUndoClick() {
  if (TEditorControl* editor = CurrentEditor(); editor && editor->hasFocus()) editor->Undo();
}

void TFormMain::MenuEditRedoClick() {
  if (TEditorControl* editor = CurrentEditor()) editor->Redo();
}

void TFormMain::MenuEditCutClick() {
  if (TEditorControl* editor = CurrentEditor(); editor && editor->hasFocus())
    editor->CutToClipboard();
}

void TFormMain::MenuEditCopyClick() {
  if (TEditorControl* editor = CurrentEditor(); editor && editor->hasFocus())
    editor->CopyToClipboard();
}

void TFormMain::MenuEditPasteClick() {
  if (TEditorControl* editor = CurrentEditor(); editor && editor->hasFocus())
    editor->PasteFromClipboard();
}

void TFormMain::MenuEditSelectAllClick() {
  if (TEditorControl* editor = CurrentEditor(); editor && editor->hasFocus()) editor->SelectAll();
}

void TFormMain::MenuEditJumpClick() {}
void TFormMain::MenuEditTimestampClick() {}
void TFormMain::MenuEditIndentClick() {}
void TFormMain::MenuEditUnindentClick() {}
void TFormMain::MenuEditLowercaseClick() {}
void TFormMain::MenuEditUppercaseClick() {}
void TFormMain::MenuOptionsFontClick() {}
void TFormMain::MenuOptionsDateTimeClick() {}

void TFormMain::MenuOptionsSelectClick() {
  if (TEditorControl* editor = CurrentEditor()) editor->SetSelectionMode(CheckedSelectionMode());
}

void TFormMain::MenuOptionsItemClick() {
  PageChange();
}

void TFormMain::MenuSearchFindClick() {
  if (FormFind) FormFind->ShowModal();
}

void TFormMain::MenuSearchFindNextClick() {
  if (FormFind) FormFind->FindNext();
}

void TFormMain::MenuSearchReplaceClick() {
  if (FormReplace) FormReplace->ShowModal();
}

void TFormMain::ComboFindKeyUp(int key) {
  if (FormFind) FormFind->SearchBoxKeyUp(key);
}

void TFormMain::MenuViewShowClick() {
  Toolbar->setVisible(MenuViewToolbar->isChecked());
  Status->setVisible(MenuViewStatusBar->isChecked());
  // The splitter's handle comes and goes with the panel it stands beside.
  ExplorerPanel->setVisible(MenuViewExplorer->isChecked());
}

void TFormMain::MenuViewRefreshClick() {}
void TFormMain::MenuViewExecuteClick() {}
void TFormMain::MenuViewExecute2Click() {}
void TFormMain::MenuFilePrintClick() {}
