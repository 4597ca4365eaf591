// The program entry: answers --help and --version on the terminal; otherwise shows the
// splash, creates the main window (which opens the files named on the command line) and
// runs the message loop.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSessionManager>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/AppConfig.h"
#include "app/CommandLine.h"
#include "app/FormMain.h"
#include "app/FormSplash.h"
#include "app/Settings.h"
#include "app/search/Find.h"
#include "app/search/Replace.h"
#include "app/session/Session.h"
#include "app/session/SignalWatcher.h"
#include "app/session/SingleInstance.h"
#include "platform/ui/UserInterface.h"

namespace {

constexpr const char* kUsage =
    "Usage: quillmere [--new-window] [FILE...]\n"
    "A text editor for web pages and scripts.\n"
    "\n"
    "Opens each FILE in a tab of its own. A file name with blanks may be given unquoted:\n"
    "arguments are joined with single blanks until they name an existing file.\n"
    "\n"
    "While Quillmere runs, the files are handed to it and open as tabs of its window.\n"
    "\n"
    "      --new-window  start a separate program that neither takes nor hands over files\n"
    "                    and leaves the settings alone\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "      --         take every following argument as a file name\n"
    "\n"
    "Before \"--\", Qt's own options are taken too (-platform, -style, -reverse ...),\n"
    "except by an argument that names an existing file: that is a file.\n";

// 0 and 1: answered on the terminal with that exit status; -1: go on and start.
int AnswerOnTerminal(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (std::strcmp(argument, "--") == 0) break;
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argument, "--version") == 0) {
      std::puts(QM_PRODUCT_NAME " " QM_PRODUCT_VERSION);
      return 0;
    }
  }
  return -1;
}

// Qt takes its own options (-platform, -style, -reverse ...) out of the arguments it is
// handed, "--" or not; so it is handed only those before "--", and what follows is file
// names, taken as they are. Before "--", an argument that names an existing file is a file
// however it looks ("-reverse" in the current folder), and Qt never sees it.
int QtArgumentCount(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--") == 0) return i;
  return argc;
}

bool NamesExistingFile(const char* argument) {
  return QFileInfo(QString::fromLocal8Bit(argument)).isFile();
}

// The arguments handed to Qt, program name first, followed by a null pointer as argv is.
std::vector<char*> QtArguments(int fileStart, char** argv) {
  std::vector<char*> arguments{argv[0]};
  for (int i = 1; i < fileStart; ++i)
    if (!NamesExistingFile(argv[i])) arguments.push_back(argv[i]);
  arguments.push_back(nullptr);
  return arguments;
}

QStringList FileArguments(int argc, char** argv, int fileStart, const std::vector<char*>& qtLeft) {
#ifdef _WIN32
  (void)qtLeft;
  QStringList files = QCoreApplication::arguments().mid(1);
  if (const qsizetype option = files.indexOf(QStringLiteral("--new-window"));
      option >= 0 &&
      (files.indexOf(QStringLiteral("--")) < 0 || option < files.indexOf(QStringLiteral("--"))))
    files.removeAt(option);
  // Qt reads the arguments from the whole command line here, so "--" comes back too.
  if (const qsizetype end = files.indexOf(QStringLiteral("--")); end >= 0) {
    files.removeAt(end);
    return files;
  }
#else
  // In the order given: the files Qt never saw, and what Qt left of the rest (it takes its
  // options out of its argv and keeps the other pointers in order).
  QStringList files;
  for (int i = 1; i < fileStart; ++i)
    if ((std::find(qtLeft.begin(), qtLeft.end(), argv[i]) != qtLeft.end() &&
         std::strcmp(argv[i], "--new-window") != 0) ||
        NamesExistingFile(argv[i]))
      files << QString::fromLocal8Bit(argv[i]);
#endif
  for (int i = fileStart + 1; i < argc; ++i) files << QString::fromLocal8Bit(argv[i]);
  return files;
}

// For start-up timing: with QM_EXIT_AFTER_FIRST_PAINT set, the program ends as soon as the
// main window has been painted once (bench/startup.sh). It ends there and then, the picture
// handed to the window system: the way out of a normal end (writing the settings, giving
// back the texts' memory, stopping the background scan) comes after the first paint and is no
// part of starting. Only what the next start would find is taken away first (`leave`: the
// instance socket, the recovery lock), so that every timed start is a first one.
class TFirstPaintExit : public QObject {
 public:
  TFirstPaintExit(QObject* window, std::function<void()> leave)
      : QObject(window), m_leave(std::move(leave)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched == parent())
      QTimer::singleShot(0, qApp, [leave = m_leave] {
        leave();
        std::fflush(nullptr);
        std::_Exit(0);
      });
    return false;
  }

 private:
  std::function<void()> m_leave;
};

// "--new-window" before any "--".
bool NewWindowAsked(int fileStart, char** argv) {
  for (int i = 1; i < fileStart; ++i)
    if (std::strcmp(argv[i], "--new-window") == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = AnswerOnTerminal(argc, argv); status >= 0) return status;
  const auto isFile = [](const std::string& path) {
    return QFileInfo(QString::fromLocal8Bit(path)).isFile();
  };
  if (const std::string bad = UnknownOption({argv + 1, argv + argc}, isFile); !bad.empty()) {
    std::fprintf(stderr, "quillmere: unknown option: %s\n%s", bad.c_str(), kUsage);
    return 2;
  }

  // Qt lowers its count as it takes its options out.
  const int fileStart = QtArgumentCount(argc, argv);
  std::vector<char*> qtArgv = QtArguments(fileStart, argv);
  int qtArgc = int(qtArgv.size()) - 1;
  QApplication application(qtArgc, qtArgv.data());
  const std::vector<char*> qtLeft(qtArgv.begin() + 1, qtArgv.begin() + qtArgc);
  QGuiApplication::setOverrideCursor(Qt::BusyCursor);
  QCoreApplication::setOrganizationName(QStringLiteral(QM_MAKER_NAME));
  QCoreApplication::setApplicationName(QStringLiteral(QM_PRODUCT_NAME));
  QCoreApplication::setApplicationVersion(QStringLiteral(QM_PRODUCT_VERSION));
  // Names the desktop entry, so that the desktop shows the program under its own icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("quillmere"));
  SetApplicationTitle(QStringLiteral(QM_PRODUCT_NAME " " QM_PRODUCT_VERSION));

  const QStringList files = FileArguments(argc, argv, fileStart, qtLeft);
  bool newWindow = NewWindowAsked(fileStart, argv);
  TSingleInstance instance;
  if (!newWindow) {
    // Words are joined into names here, against this caller's folder, as the first program
    // would have joined them on its own command line.
    std::vector<std::string> pieces;
    for (const QString& file : files) pieces.push_back(file.toStdString());
    QStringList absolute;
    for (const std::string& file : CommandLineFiles(pieces, isFile))
      absolute << QDir::cleanPath(QFileInfo(QString::fromStdString(file)).absoluteFilePath());
    switch (instance.HandOver(absolute)) {
      case TSingleInstance::THandOver::hoTaken:
        return 0;
      case TSingleInstance::THandOver::hoNobody:
        instance.Listen();
        break;
      case TSingleInstance::THandOver::hoNoAnswer:
        // The running program stays the one that writes the settings and the journals;
        // this one opens its files as a window of its own, as --new-window would.
        std::fputs("quillmere: the running program does not answer; starting a new window\n",
                   stderr);
        newWindow = true;
        break;
    }
  }

  int status = 0;
  {
    TFormSplash splash;
    splash.ShowNow();
    TFormMain form(files, &splash);
    if (newWindow) form.SettingsStore().SetReadOnly(true);
    TSession::TOptions options;
    options.primary = !newWindow;
    TSession session(form, options);
    form.AttachSession(&session);
    TFormReplace replace(form);
    TFormFind find(form);
    // Files handed over while a question is open wait for it: a tab added under a modal
    // box (the program close's round of questions, say) would change what it is about.
    QStringList pending;
    QTimer pendingRound;
    pendingRound.setInterval(200);
    const auto openPending = [&form, &pending, &pendingRound] {
      if (QApplication::activeModalWidget()) return;
      pendingRound.stop();
      const QStringList handed = std::exchange(pending, {});
      form.RunCommand([&] { form.OpenDocuments(handed, true); });
      form.PageChange();
      form.setWindowState(form.windowState() & ~Qt::WindowMinimized);
      form.show();
      form.raise();
      form.activateWindow();
    };
    QObject::connect(&pendingRound, &QTimer::timeout, &form, openPending);
    QObject::connect(&instance, &TSingleInstance::FilesReceived, &form,
                     [&pending, &pendingRound, openPending](const QStringList& handed) {
                       pending << handed;
                       pendingRound.start();
                       openPending();
                     });
    TSignalWatcher endSignals;
    QObject::connect(&endSignals, &TSignalWatcher::EndRequested, &session,
                     &TSession::EndWithoutQuestions);
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &session,
                     [&session](QSessionManager& manager) {
                       manager.setRestartHint(QSessionManager::RestartNever);
                       session.EndWithoutQuestions();
                     });
    QGuiApplication::restoreOverrideCursor();
    if (qEnvironmentVariableIsSet("QM_EXIT_AFTER_FIRST_PAINT"))
      form.installEventFilter(new TFirstPaintExit(&form, [&instance, &session] {
        session.CleanExit();
        instance.Close();
      }));
    form.show();
    QTimer::singleShot(0, &session, [&form, &session] {
      form.RunCommand([&session] { session.OfferRecovery(); });
    });
    status = application.exec();
    form.AttachSession(nullptr);
  }
  return status;
}
