// Saving and closing: Save, Save As, Save All, Close, Close All and the program close.
//
// Every save reports whether the document was written. A close that asked to save and got
// Yes goes on only when it was: a cancelled Save As dialog or a refused read-only question
// keeps the document open (and refuses the program close), so that work the user chose to
// keep is never thrown away. A write that fails throws; the document stays modified, keeps
// its path and its tab, and the command stops with the busy cursor and the frozen drawing
// undone by their guards.
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>
#include <QTabWidget>
#include <optional>
#include <stdexcept>

#include "app/BusyCursor.h"
#include "app/EditOptions.h"
#include "app/FileAttributes.h"
#include "app/FormMain.h"
#include "app/FrozenDrawing.h"
#include "app/LineCommands.h"
#include "app/Settings.h"
#include "app/TabSheet.h"
#include "app/session/FileState.h"
#include "app/session/Session.h"
#include "platform/editor/EditorControl.h"

bool TFormMain::AskReadOnly(const QString& path) {
  const QString text = QStringLiteral("The file \"") + QFileInfo(path).fileName() +
                       QStringLiteral("\" is set to read-only.\r\n\r\nContinue to save?");
  return UserInterface().MessageBox(this, TMsgKind::mtConfirmation, text, mbYes | mbNo) == mbYes;
}

TMsgButton TFormMain::AskChanged(TTabSheet& sheet, TMsgKind kind, TMsgButtons buttons) {
  const QString text = QStringLiteral("The file \"") + sheet.Caption() +
                       QStringLiteral("\" has changed.\r\rDo you want to save the changes?");
  return UserInterface().MessageBox(this, kind, text, buttons);
}

bool TFormMain::WriteDocument(TTabSheet& sheet, const QString& path, TBusyCursor* busy) {
  // Clears the modified flag once the file is written, and only then.
  TEditorControl& editor = *sheet.Editor();
  if (m_editOptions && m_editOptions->TrimOnSave()) TrimTrailingWhitespace(editor.Model());
  if (editor.SaveToFile(path) != TSaveOutcome::soSaved) {
    const QString text = QStringLiteral("The file \"") + QFileInfo(path).fileName() +
                         QStringLiteral(
                             "\" has been changed on disk since it was opened. "
                             "Overwrite it?");
    if (busy) busy->Release();
    const TMsgButton answer =
        UserInterface().MessageBox(this, TMsgKind::mtWarning, text, mbYes | mbNo);
    if (busy) busy->Acquire();
    if (answer != mbYes) return false;
    editor.SaveToFile(path, true);
  }
  if (m_session) m_session->DocumentSaved(sheet, path);
  return true;
}

bool TFormMain::SaveDocument(TTabSheet& sheet) {
  const QString path = sheet.Hint();
  if (path.isEmpty()) return SaveDocumentAs(sheet);
  if (!SettleEncoding(sheet)) return false;
  bool written = false;
  if (IsReadOnlyFile(path)) {
    if (AskReadOnly(path)) {
      // Read-only again unless the file was written, whatever stopped it.
      TReadOnlyCleared cleared(path);
      written = WriteDocument(sheet, path);
      if (written) cleared.Keep();
    }
  } else {
    written = WriteDocument(sheet, path);
  }
  EditorStatusChange();
  return written;
}

bool TFormMain::SaveDocumentAs(TTabSheet& sheet) {
  DlgSave.folder = InitialDialogFolder(QStringLiteral("Save Dir"));
  // Where no folder is set, a named document's own folder, not the one the program was
  // started in.
  if (DlgSave.folder.isEmpty() && !sheet.Hint().isEmpty() &&
      QFileInfo(FolderOf(sheet.Hint())).isDir())
    DlgSave.folder = FolderOf(sheet.Hint());
  DlgSave.fileName = sheet.Hint().isEmpty() ? QString() : QFileInfo(sheet.Hint()).fileName();
  const QString chosen = UserInterface().SaveFile(this, DlgSave);
  if (chosen.isEmpty()) return false;
  const QString path =
      QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(chosen).absoluteFilePath()));
  // The dialog lets only an existing folder through; one removed meanwhile is refused
  // before anything is stored.
  if (!QFileInfo(FolderOf(path)).isDir())
    throw std::runtime_error(QStringLiteral("Cannot save \"%1\": the folder \"%2\" does not exist.")
                                 .arg(path, FolderOf(path))
                                 .toStdString());
  // One file, one tab: the tab that holds the chosen file goes once this one takes it.
  TTabSheet* holder = nullptr;
  for (int i = 0; i < DocumentCount(); ++i)
    if (Document(i) != &sheet && SameFileOnDisk(Document(i)->Hint(), path)) holder = Document(i);
  if (holder) {
    const QString text = QStringLiteral("The file \"") + QFileInfo(path).fileName() +
                         QStringLiteral(
                             "\" is open in another tab.\r\n\r\n"
                             "Replace it and close that tab?");
    if (UserInterface().MessageBox(this, TMsgKind::mtConfirmation, text, mbYes | mbNo) != mbYes)
      return false;
  }
  bool written = false;
  if (!SettleEncoding(sheet)) {
    PageChange();
    return false;
  }
  const bool readOnly = IsReadOnlyFile(path);
  if (!readOnly || AskReadOnly(path)) {
    std::optional<TReadOnlyCleared> cleared;
    if (readOnly) cleared.emplace(path);
    // The new name and the folder to offer next time are taken once the file is written: a
    // failed write leaves the document with the path it had and the next dialog where the
    // last one that worked was.
    written = WriteDocument(sheet, path);
    if (written) {
      if (cleared) cleared->Keep();
      m_settings->SetSaveDir(FolderOf(path));
      SetDocumentName(sheet, path);
      if (holder) {
        const int at = Page->indexOf(holder);
        if (at >= 0) DestroyTab(at);
        SelectTab(Page->indexOf(&sheet));
      }
    }
  }
  ExplorerRefresh();
  PageChange();
  return written;
}

void TFormMain::MenuFileSaveClick() {
  if (TTabSheet* sheet = CurrentDocument()) SaveDocument(*sheet);
}

void TFormMain::MenuFileSaveAsClick() {
  if (TTabSheet* sheet = CurrentDocument()) SaveDocumentAs(*sheet);
}

void TFormMain::MenuFileSaveAllClick() {
  {
    TBusyCursor busy;
    for (int i = 0; i < DocumentCount(); ++i) {
      TTabSheet& sheet = *Document(i);
      if (const QString path = sheet.Hint(); !path.isEmpty()) {
        // An unmodified document is left alone: writing it can only undo a change made to
        // the file by someone else.
        if (!sheet.Editor()->Modified()) continue;
        // A text the encoding cannot hold is asked about first; No leaves the file as it is.
        if (sheet.Editor()->FirstUnencodableLine() >= 0) {
          busy.Release();
          const bool settled = SettleEncoding(sheet);
          busy.Acquire();
          if (!settled) continue;
        }
        // A read-only file is asked about as Save asks; No leaves it as it is.
        std::optional<TReadOnlyCleared> cleared;
        if (IsReadOnlyFile(path)) {
          busy.Release();
          const bool yes = AskReadOnly(path);
          busy.Acquire();
          if (!yes) continue;
          cleared.emplace(path);
        }
        if (WriteDocument(sheet, path, &busy) && cleared) cleared->Keep();
        continue;
      }
      busy.Release();
      SelectTab(i);
      SaveDocumentAs(sheet);
      busy.Acquire();
    }
  }
  PageChange();
}

void TFormMain::MenuFileCloseClick() {
  if (TTabSheet* sheet = CurrentDocument()) CloseDocument(*sheet);
}

void TFormMain::PageCloseClick(int index) {
  if (TTabSheet* sheet = Document(index)) CloseDocument(*sheet);
}

void TFormMain::CloseDocument(TTabSheet& sheet) {
  // Closing another tab than the current one leaves the current one as it is; a Save As
  // for the closing document may take the tab of the file it chooses, the current one too.
  const QPointer<TTabSheet> current = &sheet == CurrentDocument() ? nullptr : CurrentDocument();
  if (sheet.Editor()->Modified()) {
    // Cancel, Esc and the box's close button keep the document: backing out never discards.
    const TMsgButton answer = AskChanged(sheet, TMsgKind::mtInformation, mbYes | mbNo | mbCancel);
    if (answer == mbCancel || answer == mbNone) return;
    if (answer == mbYes && !SaveDocument(sheet)) return;
  }
  {
    TFrozenDrawing frozen(this);
    // Taken after the save, which may have closed a tab before this one.
    const int index = Page->indexOf(&sheet);
    DestroyTab(index);
    if (current)
      SelectTab(Page->indexOf(current));
    else if (DocumentCount() > 0)
      SelectTab(index < DocumentCount() ? index : DocumentCount() - 1);
  }
  if (DocumentCount() == 0) OpenDocument(QString(), false);
  PageChange();
}

void TFormMain::MenuFileCloseAllClick() {
  {
    TBusyCursor busy;
    TFrozenDrawing frozen(this);
    const int count = DocumentCount();
    for (int round = 0; round < count && DocumentCount() > 0; ++round) {
      TTabSheet& sheet = *CurrentDocument();
      if (sheet.Editor()->Modified()) {
        frozen.Release();
        busy.Release();
        const TMsgButton answer =
            AskChanged(sheet, TMsgKind::mtInformation, mbYes | mbNo | mbCancel);
        if (answer == mbCancel || answer == mbNone) break;
        if (answer == mbYes && !SaveDocument(sheet)) break;
        busy.Acquire();
        frozen.Acquire();
      }
      // The tab after the closed one becomes current, or the first after the last.
      const int index = Page->currentIndex();
      DestroyTab(index);
      if (DocumentCount() > 0) SelectTab(index < DocumentCount() ? index : 0);
    }
    if (DocumentCount() == 0) OpenDocument(QString(), false);
  }
  PageChange();
}

bool TFormMain::FormCloseQuery() {
  // The desktop ends the session: the journals keep everything, nobody answers questions.
  if (m_session && m_session->Ending()) return true;
  for (int i = 0; i < DocumentCount(); ++i) {
    TTabSheet& sheet = *Document(i);
    if (!sheet.Editor()->Modified()) continue;
    SelectTab(i);
    PageChange();
    const TMsgButton answer = AskChanged(sheet, TMsgKind::mtWarning, mbYes | mbNo | mbCancel);
    if (answer == mbCancel || answer == mbNone) return false;
    if (answer == mbYes && !SaveDocument(sheet)) return false;
  }
  WriteSettings();
  if (m_session) m_session->CleanExit();
  return true;
}
