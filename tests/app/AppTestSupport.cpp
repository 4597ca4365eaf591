// Shared set-up of the main-window tests.
#include "tests/app/AppTestSupport.h"

#include <QStandardPaths>

namespace qmtest {

// Prepares the process for main-window tests, then lets a fixture start a window, make files and
// read back what the window shows. PrepareEnvironment has to run before the QApplication is built,
// as QM_APP_TEST_MAIN does, and Start before Captions, Lines and Type, which work on the window it
// creates.
QString PrepareEnvironment() {
  // Static, so the folder lasts until the process exits and is then removed.
  static QTemporaryDir root;
  const QString home = root.filePath(QStringLiteral("home"));
  const QString config = root.filePath(QStringLiteral("config"));
  const QString runtime = root.filePath(QStringLiteral("runtime"));
  for (const QString& dir : {home, config, runtime}) QDir().mkpath(dir);
  // The XDG rules want the runtime folder open to its owner alone, mode 0700.
  QFile::setPermissions(runtime,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("HOME", home.toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
  // A fixed locale for the status texts: "," groups thousands, "/" and ":" separate.
  qputenv("LC_ALL", "en_US.UTF-8");
  qputenv("LANG", "en_US.UTF-8");
  // A platform chosen by the caller is kept; otherwise no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Affects only QSettings objects created afterwards, so it must precede the first one.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
  SetApplicationTitle(QStringLiteral("Quillmere 1.4"));
  return root.path();
}

TWindowFixture::TWindowFixture() {
  // Each window starts from a clean store.
  QSettings(QStringLiteral("Halvaro"), QStringLiteral("Quillmere")).clear();
}

// Members go in reverse order: the window first, while the scripted answers and the scratch folder
// still exist.
TWindowFixture::~TWindowFixture() = default;

TFormMain& TWindowFixture::Start(const QStringList& arguments) {
  // On a second call the new window is built before the old one is destroyed.
  m_form = std::make_unique<TFormMain>(arguments);
  m_form->show();
  return *m_form;
}

QString TWindowFixture::WriteFile(const QString& name, const QByteArray& bytes) {
  const QString path = m_dir.filePath(name);
  // The name may include subfolders, which are created here.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    qFatal("cannot write %s", qPrintable(path));
  file.write(bytes);
  return QDir::toNativeSeparators(path);
}

QByteArray TWindowFixture::ReadFile(const QString& path) {
  QFile file(path);
  // A marker instead of empty bytes, so that a missing file does not compare equal to an empty
  // one.
  if (!file.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
  return file.readAll();
}

QStringList TWindowFixture::Captions() const {
  QStringList captions;
  for (int i = 0; i < m_form->DocumentCount(); ++i) captions << m_form->Document(i)->Caption();
  return captions;
}

std::vector<std::string> TWindowFixture::Lines() const {
  std::vector<std::string> lines;
  const TEditorControl* editor = m_form->CurrentEditor();
  for (int i = 0; i < editor->LineCount(); ++i) lines.push_back(editor->Line(i));
  return lines;
}

void TWindowFixture::Type(const QString& text) {
  TEditorControl* editor = m_form->CurrentEditor();
  editor->setFocus();
  QTest::keyClicks(editor, text);
}

}  // namespace qmtest
