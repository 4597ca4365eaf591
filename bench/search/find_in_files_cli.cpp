// Find in Files' engine as a whole process, so it can be timed beside grep and ripgrep on the
// same tree: prints "path:line:text" for every matching line, as `grep -rn` does.
//   find_in_files_cli [-i] [-w] [-e] [-j N] TEXT FOLDER
//   (-e: TEXT is a regular expression; -j: N worker threads instead of one per core)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "app/search/FileSearch.h"

int main(int argc, char** argv) {
  TFileSearchOptions options;
  options.matchCase = true;
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    if (std::strcmp(argv[i], "-i") == 0) options.matchCase = false;
    else if (std::strcmp(argv[i], "-w") == 0) options.wholeWords = true;
    else if (std::strcmp(argv[i], "-e") == 0) options.regularExpression = true;
    else if (std::strcmp(argv[i], "-j") == 0 && i + 1 < argc) options.threads = std::atoi(argv[++i]);
  }
  if (argc - i != 2) {
    std::fprintf(stderr, "usage: find_in_files_cli [-i] [-w] [-e] [-j N] TEXT FOLDER\n");
    return 2;
  }
  options.text = argv[i];
  options.folder = argv[i + 1];
  options.filter = "*";
  try {
    TFileSearch search(options);
    search.Start();
    std::string out;
    auto flush = [&] {
      for (const TFileSearchResult& result : search.TakeResults())
        for (const TFileSearchLine& line : result.lines) {
          out += result.path;
          out += ':';
          out += std::to_string(line.line);
          out += ':';
          out += line.text;
          out += '\n';
        }
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    };
    while (!search.Finished()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      flush();
    }
    flush();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "find_in_files_cli: %s\n", error.what());
    return 2;
  }
  return 0;
}
