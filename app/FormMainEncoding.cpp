// The document's encoding and line break as the user sees and chooses them: the status
// bar's encoding panel, Reopen with Encoding, Save with Encoding, the line-break items, and
// the question a save asks when the encoding cannot hold the text.
#include <QFileInfo>
#include <QMenu>

#include "app/FormMain.h"
#include "app/StatusBar.h"
#include "app/TabSheet.h"
#include "platform/editor/EditorControl.h"

namespace {

// Turns the encoding's std::string label into a QString, for the message texts of SettleEncoding
// and MenuFileReopenEncodingClick.
QString Label(const TEncoding& encoding) {
  return QString::fromStdString(EncodingLabel(encoding));
}

}  // namespace

// Labels are added in the order of KnownEncodings, so the number returned is an index into that
// same table. Both callers take a negative number as a cancelled choice and stop before they index
// with it.
int TFormMain::ChooseEncoding(const QString& caption, const TEncoding& current) {
  QStringList labels;
  int selected = 0;
  const std::vector<TEncodingChoice>& known = KnownEncodings();
  for (size_t i = 0; i < known.size(); ++i) {
    labels << QString::fromLatin1(known[i].label);
    // A current encoding that is missing from the table leaves selected at 0, and the list then
    // opens on its first entry.
    if (known[i].encoding == current) selected = int(i);
  }
  return UserInterface().ChooseItem(this, caption, QStringLiteral("Encoding:"), labels, selected);
}

// Returns true when the text can be written in the editor's encoding, if need be after the user
// agreed to change it, and false when the user declined. On false the encoding is left untouched.
bool TFormMain::SettleEncoding(TTabSheet& sheet) {
  TEditorControl& editor = *sheet.Editor();
  const int line = editor.FirstUnencodableLine();
  if (line < 0) return true;
  const QString encoding = Label(editor.Encoding());
  const QString text = QStringLiteral("The file \"") + sheet.Caption() +
                       QStringLiteral("\" holds characters that ") + encoding +
                       QStringLiteral(" cannot hold (the first on line %1).").arg(line + 1) +
                       QStringLiteral("\r\n\r\nSave it as UTF-8 instead?");
  if (UserInterface().MessageBox(this, TMsgKind::mtConfirmation, text, mbYes | mbNo) != mbYes)
    return false;
  // The default TEncoding is the UTF-8 that the question offered. It stays set on the editor, so
  // later saves use it too.
  editor.SetEncoding(TEncoding{});
  EditorStatusChange();
  return true;
}

void TFormMain::MenuFileReopenEncodingClick() {
  TTabSheet* sheet = CurrentDocument();
  if (!sheet) return;
  TEditorControl& editor = *sheet->Editor();
  // The hint holds the document's path. It is empty for a document without a file, and isFile also
  // turns away a path that has vanished or names a folder.
  if (sheet->Hint().isEmpty() || !QFileInfo(sheet->Hint()).isFile()) {
    UserInterface().MessageBox(
        this, TMsgKind::mtInformation,
        QStringLiteral("The file \"") + sheet->Caption() +
            QStringLiteral("\" has not been saved yet: there is nothing to read again."),
        mbOK);
    return;
  }
  const int chosen = ChooseEncoding(QStringLiteral("Reopen with Encoding"), editor.Encoding());
  if (chosen < 0) return;
  // Asked after the encoding is chosen, so cancelling the list raises no warning. An unmodified
  // document is read again without a question.
  if (editor.Modified()) {
    const QString text = QStringLiteral("The file \"") + sheet->Caption() +
                         QStringLiteral(
                             "\" has changed.\r\rReading it again loses the changes. "
                             "Read it again?");
    if (UserInterface().MessageBox(this, TMsgKind::mtWarning, text, mbYes | mbNo) != mbYes) return;
  }
  // A local copy, because LoadFromFile takes a pointer to it and the comparison and message below
  // still need it after the load.
  const TEncoding wanted = KnownEncodings()[size_t(chosen)].encoding;
  editor.LoadFromFile(sheet->Hint(), &wanted);
  // The load may settle on another encoding than the one asked for. The editor's encoding
  // afterwards tells which one was used.
  if (editor.Encoding().name != wanted.name)
    UserInterface().MessageBox(
        this, TMsgKind::mtInformation,
        QStringLiteral("The file \"") + sheet->Caption() + QStringLiteral("\" is not ") +
            Label(wanted) +
            QStringLiteral(" text that could be written back unchanged; it was read as ") +
            Label(editor.Encoding()) + QStringLiteral("."),
        mbOK);
  PageChange();
}

void TFormMain::MenuFileSaveEncodingClick() {
  TTabSheet* sheet = CurrentDocument();
  if (!sheet) return;
  TEditorControl& editor = *sheet->Editor();
  const int chosen = ChooseEncoding(QStringLiteral("Save with Encoding"), editor.Encoding());
  if (chosen < 0) return;
  // Both old values are taken before SetEncoding, so that a save that fails or is cancelled can be
  // rolled back to them.
  const TEncoding old = editor.Encoding();
  const bool wasModified = editor.Modified();
  editor.SetEncoding(KnownEncodings()[size_t(chosen)].encoding);
  bool written = false;
  try {
    written = SaveDocument(*sheet);
  } catch (...) {
    editor.SetEncoding(old);
    EditorStatusChange();
    // Thrown on after the old encoding is back, so that the caller still learns of the failure.
    throw;
  }
  // Not written: the document stays as it was.
  if (!written && editor.Encoding() == KnownEncodings()[size_t(chosen)].encoding) {
    editor.SetEncoding(old);
    editor.SetModified(wasModified);
  }
  EditorStatusChange();
}

void TFormMain::SetDocumentLineBreak(TLineBreak lineBreak) {
  TTabSheet* sheet = CurrentDocument();
  if (!sheet) return;
  TEditorControl& editor = *sheet->Editor();
  // Choosing the line break already in use does not mark the document as modified.
  if (editor.LineBreak() != lineBreak) {
    editor.SetLineBreak(lineBreak);
    // Written at the next save, like any other change.
    editor.SetModified(true);
  }
  EditorStatusChange();
}

void TFormMain::MenuFileLineBreakLFClick() {
  SetDocumentLineBreak(TLineBreak::lbLF);
}

void TFormMain::MenuFileLineBreakCRLFClick() {
  SetDocumentLineBreak(TLineBreak::lbCRLF);
}

void TFormMain::MenuFileLineBreakCRClick() {
  SetDocumentLineBreak(TLineBreak::lbCR);
}

void TFormMain::StatusPanelClick(int panel, const QPoint& globalPos) {
  // popup returns at once and the chosen item runs through its own connection. Clicks on other
  // panels do nothing.
  if (panel == TStatusBar::EncodingPanel) PopupEncoding->popup(globalPos);
}
