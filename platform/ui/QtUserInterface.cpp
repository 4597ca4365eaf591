// Qt's dialogs behind the user-interface interface. Message texts are plain text, never
// rich text, so a file name with "<" in it shows as written.
#include "platform/ui/QtUserInterface.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <array>
#include <utility>

namespace {

QString WithLineBreaks(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QMessageBox::Icon IconOf(TMsgKind kind) {
  switch (kind) {
    case TMsgKind::mtWarning:
      return QMessageBox::Warning;
    case TMsgKind::mtError:
      return QMessageBox::Critical;
    case TMsgKind::mtInformation:
      return QMessageBox::Information;
    case TMsgKind::mtConfirmation:
      return QMessageBox::Question;
    case TMsgKind::mtCustom:
      break;
  }
  return QMessageBox::NoIcon;
}

// Our buttons in the order they stand in the box, with Qt's counterparts.
constexpr std::array<std::pair<TMsgButton, QMessageBox::StandardButton>, 5> kButtons{{
    {mbYes, QMessageBox::Yes},
    {mbNo, QMessageBox::No},
    {mbOK, QMessageBox::Ok},
    {mbCancel, QMessageBox::Cancel},
    {mbYesToAll, QMessageBox::YesToAll},
}};

QFileDialog::Options DialogOptions(const TFileDialogOptions& options) {
  // The filters carry their patterns in a trailing "(...)" that the descriptions already
  // spell out, so the dialog shows only the descriptions.
  QFileDialog::Options result = QFileDialog::HideNameFilterDetails;
  if (!options.overwritePrompt) result |= QFileDialog::DontConfirmOverwrite;
  return result;
}

void ApplyCommon(QFileDialog& dialog, const TFileDialogOptions& options) {
  dialog.setWindowTitle(options.title);
  dialog.setOptions(DialogOptions(options));
  dialog.setNameFilters(options.filters);
  if (options.filterIndex >= 0 && options.filterIndex < options.filters.size())
    dialog.selectNameFilter(options.filters[options.filterIndex]);
  if (!options.folder.isEmpty()) dialog.setDirectory(options.folder);
  dialog.setSizeGripEnabled(true);
}

}  // namespace

TMsgButton TQtUserInterface::MessageBox(QWidget* parent, TMsgKind kind, const QString& text,
                                        TMsgButtons buttons) {
  QMessageBox box(IconOf(kind), CaptionOf(kind), WithLineBreaks(text), QMessageBox::NoButton,
                  parent);
  box.setTextFormat(Qt::PlainText);
  bool first = true;
  for (const auto& [ours, qt] : kButtons) {
    if (!(buttons & ours)) continue;
    QPushButton* button = box.addButton(qt);
    if (first) box.setDefaultButton(button);
    first = false;
  }
  if (first) box.addButton(QMessageBox::Ok);
  const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
  for (const auto& [ours, qt] : kButtons)
    if (qt == pressed) return ours;
  return (buttons & mbCancel) ? mbCancel : mbNone;
}

QString TQtUserInterface::InputBox(QWidget* parent, const QString& caption, const QString& prompt,
                                   const QString& defaultText) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, defaultText, &ok);
  return ok ? text : defaultText;
}

int TQtUserInterface::ChooseItem(QWidget* parent, const QString& caption, const QString& prompt,
                                 const QStringList& items, int current) {
  bool ok = false;
  const QString item = QInputDialog::getItem(parent, caption, prompt, items, current, false, &ok);
  return ok ? int(items.indexOf(item)) : -1;
}

QStringList TQtUserInterface::OpenFiles(QWidget* parent, const TFileDialogOptions& options) {
  QFileDialog dialog(parent);
  ApplyCommon(dialog, options);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(options.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

QString TQtUserInterface::SaveFile(QWidget* parent, const TFileDialogOptions& options) {
  QFileDialog dialog(parent);
  ApplyCommon(dialog, options);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(options.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!options.fileName.isEmpty()) dialog.selectFile(options.fileName);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

std::optional<QFont> TQtUserInterface::ChooseFont(QWidget* parent, const QFont& current) {
  bool ok = false;
  const QFont font =
      QFontDialog::getFont(&ok, current, parent, QString(), QFontDialog::MonospacedFonts);
  if (!ok) return std::nullopt;
  return font;
}

void TQtUserInterface::ShowException(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), WithLineBreaks(message),
                  QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void TQtUserInterface::OpenUrl(const QUrl& url) {
  QDesktopServices::openUrl(url);
}
