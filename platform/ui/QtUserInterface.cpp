// Qt's dialogs behind the user-interface interface. Message texts are plain text, never
// rich text, so a file name with "<" in it shows as written.
#include "platform/ui/QtUserInterface.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>
#include <utility>
#include <vector>

namespace {

// The pair "\r\n" has to go first: with the two steps swapped, "a\r\nb" would turn into "a\n\nb"
// and show an empty line between a and b.
QString WithLineBreaks(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// A kind without an icon leaves the switch and gets NoIcon. There is no default case, so compilers
// that check enum switches can point out a kind added later.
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

// Multiplied by the average character width, plus one line height: at a width of 8 and a height of
// 17 pixels the edit is at least 60 * 8 + 17 = 497 pixels wide.
constexpr int kInputBoxChars = 60;

// Our buttons in the order they stand in the box, with Qt's counterparts.
constexpr std::array<std::pair<TMsgButton, QMessageBox::StandardButton>, 5> kButtons{{
    {mbYes, QMessageBox::Yes},
    {mbNo, QMessageBox::No},
    {mbOK, QMessageBox::Ok},
    {mbCancel, QMessageBox::Cancel},
    {mbYesToAll, QMessageBox::YesToAll},
}};

// The captions Qt's own standard buttons carry, with their access letters.
const char* StandardCaption(QMessageBox::StandardButton button) {
  // Yes, No and Yes to All answer to the different letters Y, N and A, so they can stand in one
  // box without a clash. A new caption needs a letter of its own. OK comes from the default case.
  switch (button) {
    case QMessageBox::Yes:
      return "&Yes";
    case QMessageBox::No:
      return "&No";
    case QMessageBox::Cancel:
      return "Cancel";
    case QMessageBox::YesToAll:
      return "Yes to &All";
    default:
      return "OK";
  }
}

// DontConfirmOverwrite is a negative option, so it is added only when the caller does not want the
// prompt.
QFileDialog::Options DialogOptions(const TFileDialogOptions& options) {
  // The filters carry their patterns in a trailing "(...)" that the descriptions already
  // spell out, so the dialog shows only the descriptions.
  QFileDialog::Options result = QFileDialog::HideNameFilterDetails;
  if (!options.overwritePrompt) result |= QFileDialog::DontConfirmOverwrite;
  return result;
}

// Shared by the open and save dialogs; what differs between them, the accept mode and file mode,
// is left to the callers.
void ApplyCommon(QFileDialog& dialog, const TFileDialogOptions& options) {
  dialog.setWindowTitle(options.title);
  // This replaces the dialog's whole option set, so any single option a caller wants on top must
  // be set after ApplyCommon.
  dialog.setOptions(DialogOptions(options));
  dialog.setNameFilters(options.filters);
  // The index counts from 0. With three filters 0 to 2 select one, while -1 or 3 leaves the
  // dialog's own choice.
  if (options.filterIndex >= 0 && options.filterIndex < options.filters.size())
    dialog.selectNameFilter(options.filters[options.filterIndex]);
  if (!options.folder.isEmpty()) dialog.setDirectory(options.folder);
  dialog.setSizeGripEnabled(true);
}

// The Save dialog's own checks before it closes with a file.
class TSaveDialog : public QFileDialog {
 public:
  // The options are kept by reference, not copied, so they must outlive the dialog. SaveFile meets
  // this by running the dialog before it returns.
  TSaveDialog(QWidget* parent, const TFileDialogOptions& options)
      : QFileDialog(parent), m_options(options) {}

  void accept() override {
    const QStringList files = selectedFiles();
    if (files.isEmpty()) return QFileDialog::accept();
    const QFileInfo chosen(files.first());
    if (chosen.isDir()) return QFileDialog::accept();  // the dialog goes into it
    // absoluteDir is the folder part of the chosen path, so a name typed with a folder in front is
    // checked against that folder, not the one on display.
    if (m_options.pathMustExist && !chosen.absoluteDir().exists()) {
      QMessageBox box(QMessageBox::Warning, windowTitle(),
                      QStringLiteral("The folder \"%1\" does not exist.")
                          .arg(QDir::toNativeSeparators(chosen.absolutePath())),
                      QMessageBox::Ok, this);
      // The folder name comes from the user and is shown literally.
      box.setTextFormat(Qt::PlainText);
      box.exec();
      // Returning without the base class's accept keeps the dialog open, so the user can correct
      // the path.
      return;
    }
    // The order matters: the callback runs last, and only for an existing file about which Qt
    // would otherwise ask. A true answer means the caller puts the replace question itself, so
    // Qt's is left out.
    const bool skipPrompt = m_options.callerAsksAbout && chosen.isFile() &&
                            !testOption(DontConfirmOverwrite) &&
                            m_options.callerAsksAbout(chosen.absoluteFilePath());
    if (skipPrompt) setOption(DontConfirmOverwrite, true);
    QFileDialog::accept();
    // The base accept may leave the dialog open, and the next file chosen must then get Qt's
    // question again unless the caller claims that one too.
    if (skipPrompt) setOption(DontConfirmOverwrite, false);
  }

 private:
  const TFileDialogOptions& m_options;
};

}  // namespace

TMsgButton TQtUserInterface::MessageBox(QWidget* parent, TMsgKind kind, const QString& text,
                                        TMsgButtons buttons, TMsgButton defaultButton) {
  // The box starts with no buttons, because the ones added below must be the only ones in it.
  QMessageBox box(IconOf(kind), CaptionOf(kind), WithLineBreaks(text), QMessageBox::NoButton,
                  parent);
  box.setTextFormat(Qt::PlainText);
  // At least one known button is guaranteed from here on, which is what makes added.front() valid
  // below.
  if (!(buttons & (mbYes | mbNo | mbOK | mbCancel | mbYesToAll))) buttons = mbOK;
  // Qt's standard buttons are placed by the desktop's button order, which puts Yes to All
  // beside Yes; ours stand in our order, so they share one role and keep the order added.
  std::vector<std::pair<QPushButton*, TMsgButton>> added;
  for (const auto& [ours, qt] : kButtons) {
    if (!(buttons & ours)) continue;
    auto* button = new QPushButton(QMessageBox::tr(StandardCaption(qt)));
    // The box takes ownership of the button; the pointers in added serve only to recognise it
    // while the box exists.
    box.addButton(button, QMessageBox::AcceptRole);
    added.emplace_back(button, ours);
  }
  const auto find = [&added](TMsgButton wanted) -> QPushButton* {
    for (const auto& [button, ours] : added)
      if (ours == wanted) return button;
    return nullptr;
  };
  QPushButton* preferred = find(defaultButton);
  // A default that is not among the buttons shown falls back to the first one, for example Yes for
  // Yes, No and Cancel.
  box.setDefaultButton(preferred ? preferred : added.front().first);
  // Esc and the close box answer as Cancel, else as No, else as the only button there is.
  QPushButton* escape = find(mbCancel);
  if (!escape) escape = find(mbNo);
  if (!escape && added.size() == 1) escape = added.front().first;
  if (escape) box.setEscapeButton(escape);
  box.exec();
  // With every button in the same role, the answer can be told only by comparing the clicked
  // pointer.
  for (const auto& [button, ours] : added)
    if (box.clickedButton() == button) return ours;
  // Reached when the box ended without one of its buttons being clicked.
  return (buttons & mbCancel) ? mbCancel : mbNone;
}

QString TQtUserInterface::InputBox(QWidget* parent, const QString& caption, const QString& prompt,
                                   const QString& defaultText) {
  // A dialog object is used in place of the static getText so that its edit can be widened before
  // it shows.
  QInputDialog dialog(parent);
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setTextValue(defaultText);
  // Room for a long command line or path: 60 characters of the dialog's font in the box.
  if (auto* edit = dialog.findChild<QLineEdit*>())
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kInputBoxChars +
                          edit->fontMetrics().height());
  // Cancel returns the default text, so a caller cannot tell it from accepting the text unchanged.
  if (dialog.exec() != QDialog::Accepted) return defaultText;
  return dialog.textValue();
}

int TQtUserInterface::ChooseItem(QWidget* parent, const QString& caption, const QString& prompt,
                                 const QStringList& items, int current) {
  bool ok = false;
  // The list is not editable (the false argument), so the text returned is one of the items and
  // can be looked up again. Equal items all give the index of the first; cancelling gives -1.
  const QString item = QInputDialog::getItem(parent, caption, prompt, items, current, false, &ok);
  return ok ? int(items.indexOf(item)) : -1;
}

QStringList TQtUserInterface::OpenFiles(QWidget* parent, const TFileDialogOptions& options) {
  QFileDialog dialog(parent);
  ApplyCommon(dialog, options);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(options.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  // An empty list means the user cancelled.
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

QString TQtUserInterface::SaveFile(QWidget* parent, const TFileDialogOptions& options) {
  TSaveDialog dialog(parent, options);
  // Must come before the setOption call below, which it would otherwise undo.
  ApplyCommon(dialog, options);
  // A desktop's own dialog would close without these checks, and ask its own replace
  // question besides the caller's.
  if (options.pathMustExist || options.callerAsksAbout)
    dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // AnyFile accepts a name that does not exist yet; ExistingFile limits the choice to files
  // already there.
  dialog.setFileMode(options.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // Follows ApplyCommon, so a bare name is taken in the folder set there.
  if (!options.fileName.isEmpty()) dialog.selectFile(options.fileName);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

std::optional<QFont> TQtUserInterface::ChooseFont(QWidget* parent, const QFont& current) {
  bool ok = false;
  const QFont font =
      QFontDialog::getFont(&ok, current, parent, QString(), QFontDialog::MonospacedFonts);
  // On cancel getFont still returns a font, so only ok tells whether the user chose one.
  if (!ok) return std::nullopt;
  return font;
}

void TQtUserInterface::ShowException(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), WithLineBreaks(message),
                  QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool TQtUserInterface::OpenUrl(const QUrl& url) {
  return QDesktopServices::openUrl(url);
}

TRecoverAnswer TQtUserInterface::AskRecover(QWidget* parent, const QList<TRecoverItem>& items) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("FormRecover"));
  dialog.setWindowTitle(QStringLiteral("Recover Unsaved Documents"));
  // The layout and widgets belong to the dialog, which is on the stack, and go with it on return.
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(
      QStringLiteral("These documents were not saved when Quillmere last ended:"), &dialog));
  auto* list = new QTreeWidget(&dialog);
  list->setRootIsDecorated(false);
  list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Folder"),
                         QStringLiteral("Last Change"), QStringLiteral("Size")});
  for (const TRecoverItem& item : items)
    list->addTopLevelItem(
        new QTreeWidgetItem(list, {item.name, item.folder, item.changed, item.size}));
  list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  list->setMinimumWidth(560);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* recover =
      buttons->addButton(QStringLiteral("Recover"), QDialogButtonBox::AcceptRole);
  QPushButton* discard =
      buttons->addButton(QStringLiteral("Discard"), QDialogButtonBox::DestructiveRole);
  QPushButton* later = buttons->addButton(QStringLiteral("Later"), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  recover->setDefault(true);
  recover->setFocus();
  // Later is the answer unless a button changes it, so Esc and the close box discard nothing.
  TRecoverAnswer answer = TRecoverAnswer::raLater;
  // The lambdas write to the local answer by reference, which holds because exec returns before
  // this function does.
  QObject::connect(recover, &QPushButton::clicked, &dialog, [&] {
    answer = TRecoverAnswer::raRecover;
    dialog.accept();
  });
  // The button box emits neither accepted nor rejected for a destructive button, so the click
  // itself is connected.
  QObject::connect(discard, &QPushButton::clicked, &dialog, [&] {
    answer = TRecoverAnswer::raDiscard;
    dialog.accept();
  });
  QObject::connect(later, &QPushButton::clicked, &dialog, &QDialog::reject);
  dialog.exec();
  return answer;
}
