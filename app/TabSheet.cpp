// A document's tab sheet.
#include "app/TabSheet.h"

#include <QVBoxLayout>

#include "app/session/ChangeBar.h"
#include "platform/editor/EditorControl.h"

// Builds one document's page: a change bar stacked over an editor, which takes the remaining
// height and the keyboard focus, with the page's hint doubling as its status tip.
TTabSheet::TTabSheet(QWidget* parent)
    : QWidget(parent), m_bar(new TChangeBar(this)), m_editor(new TEditorControl(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_bar);
  layout->addWidget(m_editor, 1);
  setFocusProxy(m_editor);
}

void TTabSheet::SetHint(const QString& hint) {
  m_hint = hint;
  setStatusTip(hint);
}
