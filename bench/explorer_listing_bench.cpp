// The explorer's listing of one large folder.
//   explorer_listing_bench [--files=N] [benchmark flags]
// Makes a temporary folder of N files (100,000 by default; names with the extensions a web
// folder has, sizes from 0 up) and times:
// - ReadFolderCeiling: reading the folder and one status call per entry, nothing else: the
//   part of any listing that the system sets;
// - ListFolderFiles: the Qt-free listing (match, status, sort) under "*.*" and under a
//   filter that takes a few dozen of them;
// - ExplorerTreeChange: the listing as the user sees it: the panel's listing into the file
//   list and the list painted once;
// - TreeReadsFolder: a new folder tree selecting the folder, until its model has read it (on
//   its own thread; the user-interface thread only takes in the results).
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QTableView>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/explorer/ExplorerHost.h"
#include "app/explorer/ExplorerPanel.h"
#include "app/explorer/FolderListing.h"
#include "app/explorer/SystemTreeView.h"

namespace {

int g_files = 100000;
std::string g_folder;

void MakeFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qm-listing-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  g_folder = pattern;
  static const char* const kExtensions[] = {".php", ".html", ".txt", ".png", ".js", ".css", ""};
  for (int i = 0; i < g_files; ++i) {
    const std::string name =
        g_folder + "/page" + std::to_string(i * 7919 % g_files) + kExtensions[i % 7];
    const int fd = open(name.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0) std::abort();
    if (ftruncate(fd, (i % 13) * 1021) != 0) std::abort();
    close(fd);
  }
}

void ReadFolderCeiling(benchmark::State& state) {
  for (auto _ : state) {
    DIR* dir = opendir(g_folder.c_str());
    std::int64_t total = 0;
    while (const dirent* entry = readdir(dir)) {
      struct stat status;
      if (fstatat(dirfd(dir), entry->d_name, &status, 0) == 0) total += status.st_size;
    }
    closedir(dir);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * g_files);
}
BENCHMARK(ReadFolderCeiling)->Unit(benchmark::kMillisecond);

void ListFolderFilesAll(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ListFolderFiles(g_folder, "*.*"));
  state.SetItemsProcessed(state.iterations() * g_files);
}
BENCHMARK(ListFolderFilesAll)->Unit(benchmark::kMillisecond);

void ListFolderFilesFiltered(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ListFolderFiles(g_folder, "page1?.*"));
  state.SetItemsProcessed(state.iterations() * g_files);
}
BENCHMARK(ListFolderFilesFiltered)->Unit(benchmark::kMillisecond);

class TBenchHost : public TExplorerHost {
 public:
  void OpenDocuments(const QStringList&, bool) override {}
  void PageChange() override {}
  void FocusCurrentEditor() override {}
  QString OpenDialogFilter() const override {
    return QStringLiteral("Supported Types|*.php;*.css;*.js;*.htm;*.html;|Text|*.txt|All|*.*");
  }
  void RunCommand(const std::function<void()>& command) override { command(); }
};

// Selects the folder and runs the event loop until the tree has read it, and a little longer
// when `settle` is set, so that what follows is timed on a quiet event loop.
void WaitUntilRead(TSystemTreeView& tree, bool settle) {
  const QString folder = QString::fromStdString(g_folder);
  bool read = false;
  QObject::connect(tree.FileSystem(), &QFileSystemModel::directoryLoaded, &tree,
                   [&](const QString& path) { read = read || path == folder; });
  tree.SetSelection(folder);
  while (!read) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QElapsedTimer quiet;
  quiet.start();
  while (settle && quiet.elapsed() < 200) QCoreApplication::processEvents();
}

void TreeReadsFolder(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto tree = std::make_unique<TSystemTreeView>();
    tree->resize(300, 400);
    tree->show();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    WaitUntilRead(*tree, false);
    state.PauseTiming();
    tree.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(TreeReadsFolder)->Unit(benchmark::kMillisecond)->Iterations(2);

void ExplorerTreeChange(benchmark::State& state) {
  TBenchHost host;
  TExplorerPanel panel(host);
  panel.resize(330, 600);
  panel.SetFileSizeChecked(true);
  panel.SetDateModifiedChecked(true);
  panel.ApplyColumnChecks();
  panel.show();
  WaitUntilRead(*panel.ExplorerTree(), true);
  for (auto _ : state) {
    panel.ExplorerTreeChange();
    QCoreApplication::processEvents();
    panel.ExplorerFiles()->viewport()->repaint();
  }
  state.SetItemsProcessed(state.iterations() * g_files);
}
BENCHMARK(ExplorerTreeChange)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--files=", 8) == 0) g_files = std::atoi(argv[i] + 8);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  MakeFolder();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code error;
  std::filesystem::remove_all(g_folder, error);
  return 0;
}
