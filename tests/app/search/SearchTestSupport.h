// What the search tests share: editor states written as marked text, a stand-in for the
// main window (an editor and a toolbar box in a window of their own), the two dialogs over
// it with scripted answers, and a way to act inside a modal dialog.
#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/search/Find.h"
#include "app/search/Replace.h"
#include "app/search/SearchHost.h"
#include "platform/editor/EditorControl.h"
#include "platform/ui/ScriptedUserInterface.h"

namespace searchtest {

// An editor state in one string: lines broken by "\n", "|" where the caret stands and "["
// where the selection's other end stands (no "[" means nothing is selected). ASCII only, so
// that a column is a byte.
void SetMarked(TEditorControl& editor, const QString& marked);
QString Marked(const TEditorControl& editor);

// Options written as letters: c match case, w whole words, b backwards, a Replace All,
// e regular expression, o wrap around (on from the other end).
void CheckOptions(TSearchDialog& dialog, const QString& letters);

// Runs `inside` once `dialog` is shown modally by `show`, then closes the dialog if it is
// still open; returns whether it was.
bool WhileModal(TSearchDialog& dialog, const std::function<void()>& show,
                const std::function<void()>& inside);

// The main window as the dialogs see it.
class TTestHost : public TSearchHost {
 public:
  TTestHost();
  TEditorControl* CurrentEditor() const override { return m_editor; }
  QComboBox* SearchBox() const override { return m_box; }
  void RunCommand(const std::function<void()>& command) override;
  void SearchHint(const QString& hint) override { hints << hint; }
  QWidget& Window() { return m_window; }
  // The hints the dialogs gave, in order.
  QStringList hints;

 private:
  QWidget m_window;
  TEditorControl* m_editor = nullptr;
  QComboBox* m_box = nullptr;
};

// A fresh pair of dialogs over a fresh host; the editor asks the Replace dialog before
// each replacement, as every editor of the main window does.
class TSearchFixture {
 public:
  TSearchFixture();
  ~TSearchFixture();

  TScriptedUserInterface ui;
  TTestHost host;
  TFormFind find{host};
  TFormReplace replace{host};

  TEditorControl& Editor() { return *host.CurrentEditor(); }
  QComboBox& Box() { return *host.SearchBox(); }
};

QStringList Items(const QComboBox& box);

}  // namespace searchtest

#define QM_SEARCH_TEST_MAIN(TestClass)                                                           \
  int main(int argc, char** argv) {                                                              \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
    QApplication application(argc, argv);                                                        \
    SetApplicationTitle(QStringLiteral("Quillmere 1.4"));                                        \
    TestClass test;                                                                              \
    return QTest::qExec(&test, argc, argv);                                                      \
  }
