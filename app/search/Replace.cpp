// Replacing text in the current document.
#include "app/search/Replace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QPushButton>

#include "app/search/SearchHistory.h"
#include "app/search/SearchHost.h"
#include "platform/editor/EditorControl.h"
#include "platform/editor/EditorModel.h"
#include "platform/ui/UserInterface.h"

// Runs a replacement in the current editor as one round: the click checks and records the two
// texts, hides the dialog and hands the search to the editor. EditorReplaceText supplies the
// answer before a replacement, and the editor's count then decides which hint appears. FormReplace
// leads from outside to the living dialog; constructor and destructor keep it in step.
TFormReplace* FormReplace = nullptr;

TFormReplace::TFormReplace(TSearchHost& host)
    : TSearchDialog(host, QStringLiteral("Replace"), QStringLiteral("Find Text:")) {
  setObjectName(QStringLiteral("FormReplace"));
  Replace = AddTextBox(ReplaceLabel, QStringLiteral("Replace:"), "Replace");
  BoxOptionsReplaceAll = AddOption(QStringLiteral("Replace All"), "BoxOptionsReplaceAll");
  BtnReplace = AddActionButton(QStringLiteral("Replace"), "BtnReplace");
  connect(BtnReplace, &QPushButton::clicked, this,
          [this] { m_host.RunCommand([this] { BtnReplaceClick(); }); });
  // Comes last, because it measures the rows, options and buttons added above and uses the action
  // button without a null check.
  Arrange({60, 54, 161, 159, 138, 337, 167});
  FormReplace = this;
}

TFormReplace::~TFormReplace() {
  // Cleared only while it still points here, so destroying one dialog leaves the pointer to a
  // later one intact.
  if (FormReplace == this) FormReplace = nullptr;
}

void TFormReplace::BtnReplaceClick() {
  if (!CheckFindText()) return;
  const QString text = Find->currentText();
  const QString replacement = Replace->currentText();
  SearchHistory::Add(*Find, text);
  SearchHistory::Add(*Replace, replacement);
  ShareWithSearchBox(text);
  // Hidden before the search, so that MessageParent gives the window below as the parent of the
  // questions and of the not-found warning.
  hide();
  TEditorControl* editor = m_host.CurrentEditor();
  int found = 0;
  if (editor) {
    TSearchOptions options = CheckedOptions() | soReplace | soPrompt;
    if (BoxOptionsReplaceAll->isChecked()) options |= soReplaceAll;
    if (!editor->SelText().empty()) options |= soSelectionOnly;
    // An occurrence the user skipped counts as found: only a search that met none reports.
    found = editor->SearchReplace(FindText(), replacement.toUtf8().toStdString(), options);
    const int replaced = editor->Model().SearchReplaced();
    // A single replacement without Replace All gets no hint. Yes to All in the question does not
    // set soReplaceAll here, so its count shows only from two on, while the checked box reports 0
    // and 1 as well.
    if (options & soReplaceAll || replaced > 1)
      m_host.SearchHint(replaced == 1 ? QStringLiteral("1 occurrence replaced")
                                      : QStringLiteral("%1 occurrences replaced")
                                            .arg(QLocale().toString(replaced)));
  }
  Finish(editor, found);
}

// The check box is read at each call, and the line and column play no part in the answer.
TReplaceAction TFormReplace::EditorReplaceText(const std::string& search,
                                               const std::string& replacement, int, int) {
  if (BoxOptionsReplaceAll->isChecked()) return TReplaceAction::raReplaceAll;
  const QString question = QStringLiteral("Replace this occurance of \"") +
                           QString::fromUtf8(search) + QStringLiteral("\" with \"") +
                           QString::fromUtf8(replacement) + QStringLiteral("\"?");
  switch (UserInterface().MessageBox(MessageParent(), TMsgKind::mtConfirmation, question,
                                     mbYes | mbNo | mbCancel | mbYesToAll)) {
    case mbYes:
      return TReplaceAction::raReplace;
    case mbNo:
      return TReplaceAction::raSkip;
    case mbYesToAll:
      return TReplaceAction::raReplaceAll;
    default:
      // Cancel, or the box closed without an answer.
      return TReplaceAction::raCancel;
  }
}
