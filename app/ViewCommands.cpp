// Running never goes through a shell: the command line is cut into a program and its
// arguments first (RunRules), and the document's path is put in as one piece of text, so
// whatever characters a file name holds, it cannot add a command or an argument.
#include "app/ViewCommands.h"

#include <QAbstractItemView>
#include <QProcess>
#include <QUrl>

#include "app/RunRules.h"
#include "platform/editor/EditorControl.h"
#include "platform/print/EditorPrint.h"
#include "platform/ui/UserInterface.h"

namespace {

TProcessStarter& ProcessStarter() {
  static TProcessStarter starter;
  return starter;
}

template <class T>
T* SelfOrParent(QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    if (auto* found = qobject_cast<T*>(widget)) return found;
    if (widget->isWindow()) break;
  }
  return nullptr;
}

}  // namespace

TEditorControl* FocusedEditor(QWidget* focus) {
  return SelfOrParent<TEditorControl>(focus);
}

QAbstractItemView* FocusedExplorerView(QWidget* focus, const QWidget* explorerPanel) {
  QAbstractItemView* view = SelfOrParent<QAbstractItemView>(focus);
  return view && explorerPanel && explorerPanel->isAncestorOf(view) ? view : nullptr;
}

QAbstractItemView* FocusedFileList(QWidget* focus, const QWidget* explorerPanel) {
  QAbstractItemView* view = FocusedExplorerView(focus, explorerPanel);
  if (!view) return nullptr;
  const auto mode = view->selectionMode();
  const bool rows =
      mode == QAbstractItemView::ExtendedSelection || mode == QAbstractItemView::MultiSelection;
  return rows ? view : nullptr;
}

void OpenWithAssociatedProgram(const QString& path) {
  if (path.isEmpty()) return;
  UserInterface().OpenUrl(QUrl::fromLocalFile(path));
}

void SetProcessStarter(TProcessStarter starter) {
  ProcessStarter() = std::move(starter);
}

void AskExecuteCommand(QWidget* parent, const QString& documentPath) {
  const QString answer =
      UserInterface().InputBox(parent, QStringLiteral("Execute Command"),
                               QStringLiteral("Enter Command (eg. notepad %f):"), QString());
  if (answer.isEmpty()) return;
  const std::optional<TCommandLine> command =
      BuildCommand(answer.toStdString(), documentPath.toStdString());
  if (!command) return;
  const QString program = QString::fromStdString(command->program);
  QStringList arguments;
  for (const std::string& argument : command->arguments)
    arguments << QString::fromStdString(argument);
  if (const TProcessStarter& starter = ProcessStarter())
    starter(program, arguments);
  else
    QProcess::startDetached(program, arguments);
}

void PreparePrint(TEditorPrint& print, const TEditorControl& editor, const QString& title) {
  print.SetEditor(editor);
  print.SetTitle(title);
  const QFont font = editor.EditorFont();
  print.SetFont(font);
  print.Header().defaultFont = font;
  print.Footer().defaultFont = font;
}
