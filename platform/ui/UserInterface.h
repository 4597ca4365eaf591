// The one way the program asks the user anything: message boxes, the one-line input box,
// the Open, Save and Font dialogs, the standard error box, and the shell's opening of an
// address. The program runs against TQtUserInterface; tests plug in
// TScriptedUserInterface, which answers from a script and records every question.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class QWidget;

// What a message box is about: it sets the icon and the caption ("Warning", "Error",
// "Information", "Confirm"; the plain box carries the application title).
enum class TMsgKind { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// A pressed button; also the flags of the buttons a box offers.
enum TMsgButton : unsigned {
  mbNone = 0,
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
  mbYesToAll = 1u << 4,
};
using TMsgButtons = unsigned;

// A file dialog as the program configures it. Filters are in the dialog's own format
// ("Description (*.a *.b)"), in order.
struct TFileDialogOptions {
  QString title;
  QStringList filters;
  int filterIndex = 0;  // the entry selected when the dialog opens
  QString folder;       // initial folder; empty for the dialog's own default
  QString fileName;     // initial file name (Save dialogs)
  bool multiSelect = false;
  bool fileMustExist = false;
  bool overwritePrompt = false;
  // Save dialogs: the chosen file's folder must exist; the dialog stays open until it does.
  bool pathMustExist = false;
  // With overwritePrompt: the existing files the caller asks its own question about (a
  // read-only file), which the dialog then does not ask about as well.
  std::function<bool(const QString& path)> callerAsksAbout;
};

// One document offered back by "Recover Unsaved Documents".
struct TRecoverItem {
  QString name;     // the file name, or "Untitled"
  QString folder;   // empty for an untitled document
  QString changed;  // the time of the last change, as shown
  QString size;     // as shown
};

enum class TRecoverAnswer { raRecover, raDiscard, raLater };

class TUserInterface {
 public:
  virtual ~TUserInterface() = default;

  // Shows `text` (CR LF or CR break lines) with the buttons offered, in the order Yes, No,
  // OK, Cancel, Yes to All; `defaultButton` is the default when offered, else the first is.
  // Returns the pressed one.
  virtual TMsgButton MessageBox(QWidget* parent, TMsgKind kind, const QString& text,
                                TMsgButtons buttons, TMsgButton defaultButton = mbNone) = 0;
  // OK returns the edited text; Cancel returns `defaultText`.
  virtual QString InputBox(QWidget* parent, const QString& caption, const QString& prompt,
                           const QString& defaultText) = 0;
  // A choice of one of `items` in a list box, `current` selected at first; the chosen
  // index, -1 when cancelled.
  virtual int ChooseItem(QWidget* parent, const QString& caption, const QString& prompt,
                         const QStringList& items, int current) = 0;
  // The chosen files in the dialog's order; empty when cancelled.
  virtual QStringList OpenFiles(QWidget* parent, const TFileDialogOptions& options) = 0;
  // The chosen path; empty when cancelled.
  virtual QString SaveFile(QWidget* parent, const TFileDialogOptions& options) = 0;
  // Fixed-pitch fonts only; none when cancelled.
  virtual std::optional<QFont> ChooseFont(QWidget* parent, const QFont& current) = 0;
  // The application's standard error box: the message of an error no command handled.
  virtual void ShowException(QWidget* parent, const QString& message) = 0;
  // "Recover Unsaved Documents": Recover is the default; closing the box is Later, which
  // keeps everything for the next start.
  virtual TRecoverAnswer AskRecover(QWidget* parent, const QList<TRecoverItem>& items) = 0;
  // Asks the shell to open an address with its associated program; false when no program
  // could be started for it.
  virtual bool OpenUrl(const QUrl& url) = 0;
};

// The program-wide instance. Until one is set, the Qt implementation answers.
TUserInterface& UserInterface();
// Makes `ui` the program-wide instance (none: back to the Qt implementation). Not owned.
void SetUserInterface(TUserInterface* ui);

// The application title: caption of plain boxes and of the standard error box.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// The caption that goes with a message kind.
QString CaptionOf(TMsgKind kind);
