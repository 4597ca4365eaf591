// The main window's side of Find in Files: where a search starts, the open documents'
// texts, and opening a result with its match selected.
#include <sys/stat.h>

#include <algorithm>

#include "app/FormMain.h"
#include <QCheckBox>
#include <QComboBox>

#include "app/TabSheet.h"
#include "app/search/Find.h"
#include "platform/editor/CharNav.h"
#include "platform/editor/EditorControl.h"
#include "platform/editor/EditorModel.h"

// Hands the toolbar box's text and the search options to the current editor, and to no other.
// BuildToolbar calls it on each edit of the box; without an editor it does nothing.
void TFormMain::UpdateMarks() {
  TEditorControl* editor = CurrentEditor();
  if (!editor) return;
  // The Find dialog's options, as the toolbar box and F3 use them.
  TSearchOptions options = 0;
  // The Find dialog may not exist yet. The search then runs with no option set.
  if (FormFind) {
    if (FormFind->BoxOptionsCase->isChecked()) options |= soMatchCase;
    if (FormFind->BoxOptionsWhole->isChecked()) options |= soWholeWord;
    if (FormFind->BoxRegularExpression->isChecked()) options |= soRegularExpression;
  }
  editor->SetMarkText(ComboFind->currentText().toStdString(), options);
}

void TFormMain::MenuSearchFindInFilesClick() {
  FindInFiles->Show();
}

void TFormMain::MenuSearchNextResultClick() {
  FindInFiles->Step(+1);
}

void TFormMain::MenuSearchPreviousResultClick() {
  FindInFiles->Step(-1);
}

void TFormMain::MenuSearchShowResultsClick() {
  FindInFiles->TogglePanel();
  // Toggling may just have hidden the panel. The keyboard focus then goes back to the text.
  if (!FindInFiles->Panel()->isVisible()) FocusCurrentEditor();
}

QString TFormMain::FindInFilesFolder() const {
  return ExplorerFolder();
}

// A document is identified by device and inode instead of by path, so a file reached through a
// link or another spelling of its path still matches.
std::vector<TOpenDocument> TFormMain::FindInFilesOpenDocuments() const {
  std::vector<TOpenDocument> documents;
  for (int i = 0; i < DocumentCount(); ++i) {
    TTabSheet* sheet = Document(i);
    if (sheet->Hint().isEmpty()) continue;
    struct stat st;
    // A document whose file cannot be examined, for instance because it was deleted, is left out,
    // just like one that has no path.
    if (::stat(sheet->Hint().toLocal8Bit().constData(), &st) != 0) continue;
    TOpenDocument document;
    document.text.device = static_cast<std::uint64_t>(st.st_dev);
    document.text.inode = static_cast<std::uint64_t>(st.st_ino);
    // An unmodified document's text is its file's: the search reads the file.
    if (sheet->Editor()->Modified()) {
      const TTextBuffer& buffer = sheet->Editor()->Model().Buffer();
      // A copy of the whole buffer, so that later typing does not alter the text being searched.
      document.text.text = std::make_shared<const std::string>(buffer.Substring(0, buffer.Size()));
    }
    document.editor = sheet->Editor();
    documents.push_back(std::move(document));
  }
  return documents;
}

// line counts from 1 and byteOffset from 0 within that line. Both are clamped, because the
// document may have changed since the search.
void TFormMain::OpenSearchResult(const QString& path, std::int64_t line, std::int64_t byteOffset,
                                 int length) {
  OpenDocument(path, true);
  TEditorControl* editor = CurrentEditor();
  if (!editor) return;
  const TTextBuffer& buffer = editor->Model().Buffer();
  const int lines = buffer.LineCount();
  const auto index = static_cast<int>(std::clamp<std::int64_t>(line - 1, 0, lines - 1));
  const std::string_view text = buffer.Line(TLineIndex(index));
  const auto lineLength = static_cast<std::int64_t>(text.size());
  const std::int64_t from = std::clamp<std::int64_t>(byteOffset, 0, lineLength);
  // Using from as the lower bound keeps the range in order. In a line of 10 bytes, offset 8 with
  // length 5 selects bytes 8 to 10.
  const std::int64_t to = std::clamp<std::int64_t>(byteOffset + length, from, lineLength);
  auto column = [&](std::int64_t byte) {
    // Matches are measured in bytes but the selection in columns counted from 1, and a character
    // of several bytes makes the two differ.
    return TCharNav::ColumnOf(text, TByteOffset(static_cast<int>(byte))).Value() + 1;
  };
  editor->SetSelection({column(from), index + 1}, {column(to), index + 1});
  editor->EnsureCursorPosVisible();
  FocusCurrentEditor();
}
