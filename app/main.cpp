// The program entry: answers --help and --version on the terminal; otherwise shows the
// splash, creates the main window (which opens the files named on the command line) and
// runs the message loop.
#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/AppConfig.h"
#include "app/CommandLine.h"
#include "app/FormMain.h"
#include "app/FormSplash.h"
#include "app/search/Find.h"
#include "app/search/Replace.h"
#include "platform/ui/UserInterface.h"

namespace {

constexpr const char* kUsage =
    "Usage: quillmere [FILE...]\n"
    "A text editor for web pages and scripts.\n"
    "\n"
    "Opens each FILE in a tab of its own. A file name with blanks may be given unquoted:\n"
    "arguments are joined with single blanks until they name an existing file.\n"
    "\n"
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
    if (std::find(qtLeft.begin(), qtLeft.end(), argv[i]) != qtLeft.end() ||
        NamesExistingFile(argv[i]))
      files << QString::fromLocal8Bit(argv[i]);
#endif
  for (int i = fileStart + 1; i < argc; ++i) files << QString::fromLocal8Bit(argv[i]);
  return files;
}

// For start-up timing: with QM_EXIT_AFTER_FIRST_PAINT set, the program ends as soon as the
// main window has been painted once (bench/startup.sh).
class TFirstPaintExit : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched == parent())
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    return false;
  }
};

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

  int status = 0;
  {
    TFormSplash splash;
    splash.ShowNow();
    TFormMain form(FileArguments(argc, argv, fileStart, qtLeft), &splash);
    TFormReplace replace(form);
    TFormFind find(form);
    QGuiApplication::restoreOverrideCursor();
    if (qEnvironmentVariableIsSet("QM_EXIT_AFTER_FIRST_PAINT"))
      form.installEventFilter(new TFirstPaintExit(&form));
    form.show();
    status = application.exec();
  }
  return status;
}
