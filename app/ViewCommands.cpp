// Running never goes through a shell: the command line is cut into a program and its
// arguments first (RunRules), and the document's path is put in as one piece of text, so
// whatever characters a file name holds, it cannot add a command or an argument.
#include "app/ViewCommands.h"

#include <QAbstractItemView>
#include <QFileInfo>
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

std::optional<QString> OpenWithAssociatedProgram(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  if (UserInterface().OpenUrl(QUrl::fromLocalFile(path))) return std::nullopt;
  return QStringLiteral("Cannot open \"%1\": no program to open it could be started.")
      .arg(QFileInfo(path).fileName());
}

void SetProcessStarter(TProcessStarter starter) {
  ProcessStarter() = std::move(starter);
}

namespace {

// Why a program did not start, in the system's words as a sentence: Qt's text ends with
// the reason after a colon ("execve: No such file or directory").
QString StartFailure(const QString& qtText) {
  QString reason = qtText.mid(qtText.lastIndexOf(QStringLiteral(": ")) + 1).trimmed();
  if (reason.isEmpty()) reason = QStringLiteral("No such file or directory");
  if (!reason.endsWith(QLatin1Char('.'))) reason += QLatin1Char('.');
  return reason;
}

}  // namespace

std::optional<QString> AskExecuteCommand(QWidget* parent, const QString& documentPath) {
  const QString answer =
      UserInterface().InputBox(parent, QStringLiteral("Execute Command"),
                               QStringLiteral("Enter Command (eg. notepad %f):"), QString());
  if (answer.isEmpty()) return std::nullopt;
  const std::optional<TCommandLine> command =
      BuildCommand(answer.toStdString(), documentPath.toStdString());
  if (!command) return std::nullopt;
  const QString program = QString::fromStdString(command->program);
  QStringList arguments;
  for (const std::string& argument : command->arguments)
    arguments << QString::fromStdString(argument);
  QString failure;
  if (const TProcessStarter& starter = ProcessStarter()) {
    if (!starter(program, arguments)) failure = StartFailure(QString());
  } else {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!process.startDetached()) failure = StartFailure(process.errorString());
  }
  if (failure.isEmpty()) return std::nullopt;
  return QStringLiteral("Cannot run \"%1\": %2").arg(program, failure);
}

void PreparePrint(TEditorPrint& print, const TEditorControl& editor, const QString& title) {
  print.SetEditor(editor);
  print.SetTitle(title);
  const QFont font = editor.EditorFont();
  print.SetFont(font);
  print.Header().defaultFont = font;
  print.Footer().defaultFont = font;
}
