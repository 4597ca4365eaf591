// A user interface for tests: answers each question from a script given beforehand, in
// order, and records every question asked. A question the script did not expect (none
// queued, or an answer of another sort) is recorded as a failure and answered as if
// cancelled, so that a test fails instead of hanging on a real dialog.
#pragma once

#include <deque>
#include <variant>
#include <vector>

#include "platform/ui/UserInterface.h"

class TScriptedUserInterface : public TUserInterface {
 public:
  enum class TSort { Message, Input, Choice, OpenFiles, SaveFile, Font, Exception, Url, Recover };

  struct TQuestion {
    TSort sort = TSort::Message;
    TMsgKind kind = TMsgKind::mtCustom;  // messages
    TMsgButtons buttons = mbNone;        // messages
    TMsgButton defaultButton = mbNone;   // messages: the default asked for
    QString text;                        // message text, input prompt, error message, address
    QString caption;                     // input box
    QString defaultText;                 // input box
    QStringList items;                   // choice
    int current = -1;                    // choice
    TFileDialogOptions dialog;           // file dialogs
    QFont font;                          // font dialog
    QList<TRecoverItem> recover;         // the recovery list
  };

  // Installs itself as the program-wide instance for its lifetime.
  TScriptedUserInterface();
  ~TScriptedUserInterface() override;

  void AnswerMessage(TMsgButton button) { m_script.emplace_back(button); }
  void AnswerInput(const QString& text) { m_script.emplace_back(TInputAnswer{text}); }
  // The item whose text is `item`; an empty text cancels the choice.
  void AnswerChoice(const QString& item) { m_script.emplace_back(TChoiceAnswer{item}); }
  // An empty list cancels the dialog.
  void AnswerOpenFiles(const QStringList& files) { m_script.emplace_back(files); }
  // An empty path cancels the dialog.
  void AnswerSaveFile(const QString& path) { m_script.emplace_back(TSaveAnswer{path}); }
  void AnswerFont(std::optional<QFont> font) { m_script.emplace_back(font); }
  void AnswerRecover(TRecoverAnswer answer) { m_script.emplace_back(answer); }
  // Whether the shell finds a program for the addresses it is asked to open (it does at
  // first).
  void SetUrlsOpen(bool open) { m_urlsOpen = open; }

  const std::vector<TQuestion>& Asked() const { return m_asked; }
  // The texts of the message boxes shown, in order.
  QStringList MessageTexts() const;
  // The standard error boxes' messages, in order.
  QStringList Exceptions() const;
  // Questions the script had no answer for, and answers never asked for.
  QStringList Failures() const;
  void Clear();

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

 private:
  struct TInputAnswer {
    QString text;
  };
  struct TSaveAnswer {
    QString path;
  };
  struct TChoiceAnswer {
    QString item;
  };
  using TAnswer = std::variant<TMsgButton, TInputAnswer, QStringList, TSaveAnswer,
                               std::optional<QFont>, TRecoverAnswer, TChoiceAnswer>;

  template <class T>
  std::optional<T> Next(const TQuestion& question);

  std::deque<TAnswer> m_script;
  std::vector<TQuestion> m_asked;
  QStringList m_failures;
  bool m_urlsOpen = true;
};
