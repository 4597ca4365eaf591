// The scripted user interface for tests.
#include "platform/ui/ScriptedUserInterface.h"

namespace {

// Plays prepared answers back to code that asks the user something. A method that needs an answer
// fills in a TQuestion and hands it to Next, which logs it in m_asked and takes the front of
// m_script if its type fits; ShowException and OpenUrl only log. Problems gather in m_failures,
// and Failures() adds the answers left over, so read it once the tested code has finished.
QString SortName(TScriptedUserInterface::TSort sort) {
  switch (sort) {
    case TScriptedUserInterface::TSort::Message:
      return QStringLiteral("message box");
    case TScriptedUserInterface::TSort::Input:
      return QStringLiteral("input box");
    case TScriptedUserInterface::TSort::Choice:
      return QStringLiteral("choice box");
    case TScriptedUserInterface::TSort::OpenFiles:
      return QStringLiteral("Open dialog");
    case TScriptedUserInterface::TSort::SaveFile:
      return QStringLiteral("Save dialog");
    case TScriptedUserInterface::TSort::Font:
      return QStringLiteral("Font dialog");
    case TScriptedUserInterface::TSort::Exception:
      return QStringLiteral("error box");
    case TScriptedUserInterface::TSort::Recover:
      return QStringLiteral("recovery list");
    case TScriptedUserInterface::TSort::Url:
      return QStringLiteral("shell open");
  }
  return {};
}

}  // namespace

// Keep one instance alive at a time: a second would replace the first, and destroying either
// brings back the Qt implementation.
TScriptedUserInterface::TScriptedUserInterface() {
  SetUserInterface(this);
}

TScriptedUserInterface::~TScriptedUserInterface() {
  SetUserInterface(nullptr);
}

// T selects the kind of answer wanted. An answer of another kind stays at the front: with a button
// and then a text queued, an input box fails, and so does each later question until a message box
// takes the button.
template <class T>
std::optional<T> TScriptedUserInterface::Next(const TQuestion& question) {
  // Logged before the check, so Asked() also shows the questions that failed.
  m_asked.push_back(question);
  if (m_script.empty() || !std::holds_alternative<T>(m_script.front())) {
    m_failures << QStringLiteral("unexpected %1: %2").arg(SortName(question.sort), question.text);
    return std::nullopt;
  }
  // Copied out first, since pop_front destroys the element.
  T answer = std::get<T>(m_script.front());
  m_script.pop_front();
  return answer;
}

QStringList TScriptedUserInterface::MessageTexts() const {
  QStringList texts;
  for (const TQuestion& q : m_asked)
    if (q.sort == TSort::Message) texts << q.text;
  return texts;
}

QStringList TScriptedUserInterface::Exceptions() const {
  QStringList texts;
  for (const TQuestion& q : m_asked)
    if (q.sort == TSort::Exception) texts << q.text;
  return texts;
}

QStringList TScriptedUserInterface::Failures() const {
  // Works on a copy, so the count of leftover answers is never stored and repeated calls do not
  // add it twice.
  QStringList all = m_failures;
  if (!m_script.empty()) all << QStringLiteral("%1 answer(s) never asked for").arg(m_script.size());
  return all;
}

// The setting made by SetUrlsOpen and the installation as program-wide instance both survive this.
void TScriptedUserInterface::Clear() {
  m_script.clear();
  m_asked.clear();
  m_failures.clear();
}

TMsgButton TScriptedUserInterface::MessageBox(QWidget*, TMsgKind kind, const QString& text,
                                              TMsgButtons buttons, TMsgButton defaultButton) {
  TQuestion q;
  q.sort = TSort::Message;
  q.kind = kind;
  q.text = text;
  q.buttons = buttons;
  q.defaultButton = defaultButton;
  const std::optional<TMsgButton> answer = Next<TMsgButton>(q);
  // Buttons are single bits: mbYes (1) against Yes and No (3) gives 1 and is accepted, while mbOK
  // (4) gives 0 and is recorded as a failure.
  if (answer && (*answer & buttons)) return *answer;
  if (answer) m_failures << QStringLiteral("answer not offered by: %1").arg(text);
  // The mildest button offered stands in for the answer: Cancel, then No, then OK.
  return (buttons & mbCancel) ? mbCancel : (buttons & mbNo) ? mbNo : mbOK;
}

QString TScriptedUserInterface::InputBox(QWidget*, const QString& caption, const QString& prompt,
                                         const QString& defaultText) {
  TQuestion q;
  q.sort = TSort::Input;
  q.caption = caption;
  q.text = prompt;
  q.defaultText = defaultText;
  const std::optional<TInputAnswer> answer = Next<TInputAnswer>(q);
  return answer ? answer->text : defaultText;
}

int TScriptedUserInterface::ChooseItem(QWidget*, const QString& caption, const QString& prompt,
                                       const QStringList& items, int current) {
  TQuestion q;
  q.sort = TSort::Choice;
  q.caption = caption;
  q.text = prompt;
  q.items = items;
  q.current = current;
  const std::optional<TChoiceAnswer> answer = Next<TChoiceAnswer>(q);
  // An empty item is a scripted cancel and no failure; a missing answer has already been recorded
  // by Next.
  if (!answer || answer->item.isEmpty()) return -1;
  // The match is exact and case-sensitive; among equal items the first one wins.
  const int index = int(items.indexOf(answer->item));
  if (index < 0) m_failures << QStringLiteral("no item \"%1\" to choose").arg(answer->item);
  return index;
}

QStringList TScriptedUserInterface::OpenFiles(QWidget*, const TFileDialogOptions& options) {
  TQuestion q;
  q.sort = TSort::OpenFiles;
  q.text = options.title;
  q.dialog = options;
  return Next<QStringList>(q).value_or(QStringList());
}

QString TScriptedUserInterface::SaveFile(QWidget*, const TFileDialogOptions& options) {
  TQuestion q;
  q.sort = TSort::SaveFile;
  q.text = options.title;
  q.dialog = options;
  const std::optional<TSaveAnswer> answer = Next<TSaveAnswer>(q);
  return answer ? answer->path : QString();
}

std::optional<QFont> TScriptedUserInterface::ChooseFont(QWidget*, const QFont& current) {
  TQuestion q;
  q.sort = TSort::Font;
  q.font = current;
  // Next yields a nested optional: the outer one is empty when the script had no fitting answer,
  // the inner one when the script cancels. Both end as no font.
  return Next<std::optional<QFont>>(q).value_or(std::nullopt);
}

void TScriptedUserInterface::ShowException(QWidget*, const QString& message) {
  TQuestion q;
  q.sort = TSort::Exception;
  q.text = message;
  m_asked.push_back(q);
}

bool TScriptedUserInterface::OpenUrl(const QUrl& url) {
  TQuestion q;
  q.sort = TSort::Url;
  q.text = url.toString();
  m_asked.push_back(q);
  return m_urlsOpen;
}

TRecoverAnswer TScriptedUserInterface::AskRecover(QWidget*, const QList<TRecoverItem>& items) {
  TQuestion q;
  q.sort = TSort::Recover;
  q.recover = items;
  // The recovery question sets no text, so a failure names only its sort. Later is the fallback
  // because it discards nothing.
  return Next<TRecoverAnswer>(q).value_or(TRecoverAnswer::raLater);
}
