// The command-line rule. The joined text is trimmed of blanks and control characters at
// both ends before each test, so leading blanks of the first piece never matter.
#include "app/CommandLine.h"

#include <string_view>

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

namespace {

constexpr std::string_view kOwnOptions[] = {"-h", "--help", "--version", "--new-window"};
// The ones Qt takes out of the arguments (its application classes and the X11 platform),
// each with one dash or two.
constexpr std::string_view kFlagOptions[] = {"reverse", "widgetcount", "nograb",
                                             "dograb",  "sync",        "testability"};
constexpr std::string_view kValueOptions[] = {"platform",      "platformpluginpath",
                                              "platformtheme", "plugin",
                                              "qmljsdebugger", "qwindowgeometry",
                                              "qwindowicon",   "qwindowtitle",
                                              "session",       "style",
                                              "stylesheet",    "display",
                                              "name",          "title",
                                              "visual",        "geometry"};

}  // namespace

std::string UnknownOption(const std::vector<std::string>& arguments,
                          const std::function<bool(const std::string&)>& isFile) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--") break;
    if (argument.size() < 2 || argument[0] != '-') continue;
    bool own = false;
    for (std::string_view option : kOwnOptions) own = own || argument == option;
    if (own) continue;
    std::string_view name(argument);
    name.remove_prefix(name.starts_with("--") ? 2 : 1);
    const bool inlineValue = name.find('=') != std::string_view::npos;
    name = name.substr(0, name.find('='));
    bool known = false;
    for (std::string_view flag : kFlagOptions) known = known || (name == flag && !inlineValue);
    for (std::string_view option : kValueOptions) {
      if (name != option) continue;
      known = true;
      // The value is the next argument unless it came with "=".
      if (!inlineValue) ++i;
    }
    if (!known && !isFile(argument)) return argument;
  }
  return {};
}
