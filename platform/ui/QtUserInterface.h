// The user interface on Qt's standard dialogs: QMessageBox, QInputDialog, QFileDialog,
// QFontDialog and QDesktopServices.
#pragma once

#include "platform/ui/UserInterface.h"

// Puts the program's questions to a real user by overriding every question that TUserInterface
// declares. It declares no data members, so calls share no state through it; a single instance
// inside UserInterface() serves the whole program whenever no other implementation is installed.
class TQtUserInterface : public TUserInterface {
 public:
  // The default argument repeats the base class's, because C++ takes default arguments from the
  // static type of the call, not from the override that runs.
  TMsgButton MessageBox(QWidget* parent, TMsgKind kind, const QString& text, TMsgButtons buttons,
                        TMsgButton defaultButton = mbNone) override;
  QString InputBox(QWidget* parent, const QString& caption, const QString& prompt,
                   const QString& defaultText) override;
  int ChooseItem(QWidget* parent, const QString& caption, const QString& prompt,
                 const QStringList& items, int current) override;
  QStringList OpenFiles(QWidget* parent, const TFileDialogOptions& options) override;
  QString SaveFile(QWidget* parent, const TFileDialogOptions& options) override;
  std::optional<QFont> ChooseFont(QWidget* parent, const QFont& current) override;
  void ShowException(QWidget* parent, const QString& message) override;
  TRecoverAnswer AskRecover(QWidget* parent, const QList<TRecoverItem>& items) override;
  bool OpenUrl(const QUrl& url) override;
};
