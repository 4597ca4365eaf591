// View > Word Wrap: one check for every editor, kept in the settings. Column Select greys
// out while it is on, since a block of columns means nothing across wrapped rows; a Column
// Select that was checked gives way to Normal Select, which the user sees move, rather than
// staying checked without doing anything.
#include <QAction>
#include <QMenu>

#include "app/FormMain.h"
#include "app/TabSheet.h"
#include "platform/editor/EditorControl.h"

void TFormMain::BuildWrapItem() {
  MenuView->addSeparator()->setObjectName(QStringLiteral("MenuViewGap4"));
  MenuViewWordWrap = AddCheck(MenuView, "MenuViewWordWrap", QStringLiteral("Word Wrap"),
                              QKeySequence(Qt::ALT | Qt::Key_Z), false,
                              QStringLiteral("Wrap long lines at the window's edge"),
                              &TFormMain::MenuViewWordWrapClick);
}

void TFormMain::MenuViewWordWrapClick() {
  ApplyWordWrap();
}

void TFormMain::ApplyWordWrap() {
  const bool wrap = MenuViewWordWrap->isChecked();
  if (wrap && MenuOptionsColumnSelect->isChecked()) MenuOptionsNormalSelect->setChecked(true);
  MenuOptionsColumnSelect->setEnabled(!wrap);
  for (int i = 0; i < DocumentCount(); ++i) {
    TEditorControl* editor = Document(i)->Editor();
    if (!editor) continue;
    editor->SetWordWrap(wrap);
    if (editor == CurrentEditor()) editor->SetSelectionMode(CheckedSelectionMode());
  }
}
