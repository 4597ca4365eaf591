// What the main-window tests share: a test main that gives the process its own home,
// config and runtime folders and a fixed locale, and a fixture that builds a main window
// with scripted answers over a folder of scratch files.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/FormMain.h"
#include "app/TabSheet.h"
#include "platform/editor/EditorControl.h"
#include "platform/ui/ScriptedUserInterface.h"

namespace qmtest {

// Sets up the environment before the application object exists; returns its folder.
QString PrepareEnvironment();

// A main window over a scratch folder, with scripted answers. Every test ends by checking
// that no question went unanswered and no answer unused.
class TWindowFixture {
 public:
  TWindowFixture();
  ~TWindowFixture();

  // Creates the window with these command-line arguments.
  TFormMain& Start(const QStringList& arguments = {});
  TFormMain& Form() { return *m_form; }
  TScriptedUserInterface& Ui() { return m_ui; }

  // A file in the scratch folder with these bytes; returns its full path.
  QString WriteFile(const QString& name, const QByteArray& bytes);
  static QByteArray ReadFile(const QString& path);
  QString Path(const QString& name) const { return m_dir.filePath(name); }
  QString Folder() const { return m_dir.path(); }

  // Every tab's caption, in order.
  QStringList Captions() const;
  // The current editor's lines.
  std::vector<std::string> Lines() const;
  // Types text into the current editor as the user would.
  void Type(const QString& text);

  // No busy cursor left behind and drawing not frozen.
  bool Settled() const {
    return QGuiApplication::overrideCursor() == nullptr && m_form->updatesEnabled();
  }

 private:
  QTemporaryDir m_dir;
  TScriptedUserInterface m_ui;
  std::unique_ptr<TFormMain> m_form;
};

}  // namespace qmtest

#define QM_CHECK_SCRIPT(fixture) QCOMPARE((fixture).Ui().Failures(), QStringList())

#define QM_APP_TEST_MAIN(TestClass)         \
  int main(int argc, char** argv) {         \
    qmtest::PrepareEnvironment();           \
    QApplication application(argc, argv);   \
    TestClass test;                         \
    return QTest::qExec(&test, argc, argv); \
  }
