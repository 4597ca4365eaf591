// A document's tab sheet.
#include "app/TabSheet.h"

#include <QVBoxLayout>

#include "platform/editor/EditorControl.h"

TTabSheet::TTabSheet(QWidget* parent) : QWidget(parent), m_editor(new TEditorControl(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_editor);
  setFocusProxy(m_editor);
}

void TTabSheet::SetHint(const QString& hint) {
  m_hint = hint;
  setStatusTip(hint);
}
