// The highlighting choice, and the editing, view and search commands as far as the main
// window itself carries them. The editing commands beyond the clipboard (jump, time stamp,
// indent, case), the editor font, running and printing come with the editing and view
// commands. The search commands hand over to the Find and Replace dialogs.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QSplitter>

#include "app/BusyCursor.h"
#include "app/EditCommands.h"
#include "app/FormMain.h"
#include "app/Highlighters.h"
#include "app/StatusBar.h"
#include "app/TabSheet.h"
#include "app/ViewCommands.h"
#include "app/search/Find.h"
#include "app/search/Replace.h"
#include "app/session/Session.h"
#include "platform/editor/EditorControl.h"
#include "platform/print/EditorPrint.h"

void TFormMain::ChooseHighlighter(TEditorControl& editor, const QString& path) {
  TSynCustomHighlighter* chosen = editor.Highlighter();
  if (MenuViewHighlightingDisable->isChecked())
    chosen = nullptr;
  else if (MenuViewHighlightingAutomatic->isChecked())
    // The first line only matters for a name without an extension (a shebang).
    chosen = m_highlighters->ForPath(path.toStdString(), editor.Highlighter(),
                                     editor.LineCount() > 0 ? editor.Line(0) : std::string());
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
  if (TEditorControl* editor = CurrentEditor(); editor && editor->hasFocus())
    editor->SelectAll();
  else if (QAbstractItemView* list = FocusedFileList(QApplication::focusWidget(), ExplorerPanel))
    list->selectAll();
}

void TFormMain::MenuEditJumpClick() {
  if (TEditorControl* editor = CurrentEditor()) AskJumpToLine(this, *editor);
}

void TFormMain::MenuEditTimestampClick() {
  if (TEditorControl* editor = CurrentEditor())
    InsertTimestamp(*editor, TimestampFormat, QDateTime::currentDateTime());
}

void TFormMain::MenuEditIndentClick() {
  if (TEditorControl* editor = CurrentEditor()) IndentSelection(*editor);
}

void TFormMain::MenuEditUnindentClick() {
  if (TEditorControl* editor = CurrentEditor()) UnindentSelection(*editor);
}

void TFormMain::MenuEditLowercaseClick() {
  if (TEditorControl* editor = CurrentEditor()) ChangeSelectionCase(*editor, false);
}

void TFormMain::MenuEditUppercaseClick() {
  if (TEditorControl* editor = CurrentEditor()) ChangeSelectionCase(*editor, true);
}

void TFormMain::MenuOptionsFontClick() {
  TEditorControl* editor = CurrentEditor();
  // The dialog shows the chosen font, not the zoomed one; the zoom stays on the new font.
  if (!AskEditorFont(this, DlgFont, StoredEditorFont()) || !editor) return;
  ApplyZoom(*editor);
  editor->SetFontCharset(DlgFont.charset);
}

void TFormMain::MenuOptionsDateTimeClick() {
  TimestampFormat = AskTimestampFormat(this, TimestampFormat);
}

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
  // Qt hands the focus of a hidden panel to whatever comes next in the tab chain; the user
  // goes on in the editor.
  QWidget* focus = QApplication::focusWidget();
  const auto hidesFocus = [focus](QWidget* panel, bool shown) {
    return !shown && focus && panel->isVisible() && panel->isAncestorOf(focus);
  };
  const bool toEditor = hidesFocus(Toolbar, MenuViewToolbar->isChecked()) ||
                        hidesFocus(ExplorerPanel, MenuViewExplorer->isChecked());
  Toolbar->setVisible(MenuViewToolbar->isChecked());
  Status->setVisible(MenuViewStatusBar->isChecked());
  // The splitter's handle comes and goes with the panel it stands beside.
  ExplorerPanel->setVisible(MenuViewExplorer->isChecked());
  if (toEditor) FocusCurrentEditor();
}

void TFormMain::MenuViewRefreshClick() {
  QWidget* focus = QApplication::focusWidget();
  if (TEditorControl* editor = FocusedEditor(focus)) {
    editor->viewport()->update();
    if (m_session && CurrentDocument()) m_session->CheckDocument(*CurrentDocument());
    PageChange();
  } else if (FocusedExplorerView(focus, ExplorerPanel)) {
    ExplorerRefresh();
    ExplorerPanel->update();
  }
}

void TFormMain::MenuViewExecuteClick() {
  TTabSheet* sheet = CurrentDocument();
  if (!sheet) return;
  SaveDocument(*sheet);
  if (const std::optional<QString> failure = OpenWithAssociatedProgram(sheet->Hint()))
    Status->SetPanelText(TStatusBar::HintPanel, *failure);
}

void TFormMain::MenuViewExecute2Click() {
  const TTabSheet* sheet = CurrentDocument();
  if (!sheet) return;
  if (const std::optional<QString> failure = AskExecuteCommand(this, sheet->Hint()))
    Status->SetPanelText(TStatusBar::HintPanel, *failure);
}

void TFormMain::MenuFilePrintClick() {
  const TTabSheet* sheet = CurrentDocument();
  if (!sheet) return;
  TBusyCursor busy;
  PreparePrint(*Print, *sheet->Editor(), sheet->Hint());
  // Pages print in the chosen font: the zoom is the screen's.
  if (ZoomOffset() != 0) {
    const QFont font = StoredEditorFont();
    Print->SetFont(font);
    Print->Header().defaultFont = font;
    Print->Footer().defaultFont = font;
  }
  Print->Print();
}
