// The command-line rule. The joined text is trimmed of blanks and control characters at
// both ends before each test, so leading blanks of the first piece never matter.
#include "app/CommandLine.h"

namespace {

std::string Trimmed(const std::string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return text.substr(first, last - first);
}

}  // namespace

std::vector<std::string> CommandLineFiles(const std::vector<std::string>& arguments,
                                          const std::function<bool(const std::string&)>& isFile) {
  std::vector<std::string> files;
  std::string joined;
  for (const std::string& argument : arguments) {
    joined += ' ';
    joined += argument;
    std::string candidate = Trimmed(joined);
    if (candidate.empty() || !isFile(candidate)) {
      // An argument that is a file by itself, after pieces that never completed a name:
      // the pieces are dropped and the file is taken.
      candidate = Trimmed(argument);
      if (candidate.empty() || candidate == Trimmed(joined) || !isFile(candidate)) continue;
    }
    files.push_back(std::move(candidate));
    joined.clear();
  }
  return files;
}
