// Finding text in the current document.
#include "app/search/Find.h"

#include <QComboBox>
#include <QPushButton>

#include "app/search/SearchHistory.h"
#include "app/search/SearchHost.h"
#include "platform/editor/EditorControl.h"

TFormFind* FormFind = nullptr;

TFormFind::TFormFind(TSearchHost& host)
    : TSearchDialog(host, QStringLiteral("Find"), QStringLiteral("Find text:")) {
  setObjectName(QStringLiteral("FormFind"));
  BtnFind = AddActionButton(QStringLiteral("Find"), "BtnFind");
  connect(BtnFind, &QPushButton::clicked, this,
          [this] { m_host.RunCommand([this] { BtnFindClick(); }); });
  Arrange({58, 32, 155, 165, 114, 337, 142});
  FormFind = this;
}

TFormFind::~TFormFind() {
  if (FormFind == this) FormFind = nullptr;
}

void TFormFind::BtnFindClick() {
  if (!CheckFindText()) return;
  const QString text = Find->currentText();
  SearchHistory::Add(*Find, text);
  ShareWithSearchBox(text);
  hide();
  TEditorControl* editor = m_host.CurrentEditor();
  // A selection does not limit a search: it starts at the caret and never wraps.
  const int found = editor ? editor->SearchReplace(FindText(), {}, CheckedOptions()) : 0;
  Finish(editor, found);
}

void TFormFind::FindNext() {
  Find->setEditText(m_host.SearchBox()->currentText());
  if (Find->currentText().isEmpty())
    ShowModal();
  else
    BtnFindClick();
}

void TFormFind::SearchBoxKeyUp(int key) {
  QComboBox* box = m_host.SearchBox();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    const QString text = box->currentText();
    // An empty text cannot be searched for, so it has no place in the history either.
    if (!text.isEmpty()) SearchHistory::Add(*box, text);
    Find->setEditText(text);
    BtnFindClick();
  } else if (key == Qt::Key_Escape) {
    if (TEditorControl* editor = m_host.CurrentEditor()) editor->setFocus();
  }
}
