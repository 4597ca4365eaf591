// quillmere-highlight: runs one of the program's configured highlighters over a file and
// prints its tokens as JSON lines or the file as an HTML page.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Highlighters.h"
#include "tools/TokenDump.h"

namespace {

constexpr const char* kUsage =
    "usage: quillmere-highlight [--highlighter NAME | --auto] [--sql-dialect DIALECT]\n"
    "                           [--syntax classic|modern] [--format json|html] [FILE]\n"
    "\n"
    "Highlights FILE (or standard input) and prints one JSON object per line, or with\n"
    "--format html a standalone HTML page.\n"
    "\n"
    "  --highlighter NAME  one of SynPHP, MultiPHP, SynHTML, SynCSS, SynJavaScript,\n"
    "                      MultiHTML, SynPerl, SynJava, SynCPP, SynXML, SynVBScript,\n"
    "                      SynSQL, MultiASP, SynShell, SynPython, SynTypeScript,\n"
    "                      SynJSON, SynYAML, SynMarkdown, MultiMarkdown\n"
    "  --auto              choose by the file's extension, or for a name without one\n"
    "                      by its \"#!\" line (the default)\n"
    "  --sql-dialect D     the SQL dialect of SynSQL (sqlStandard, sqlInterbase6,\n"
    "                      sqlMSSQL7, sqlMySQL, sqlOracle, sqlSybase, sqlIngres,\n"
    "                      sqlMSSQL2K, sqlPostgreSQL, sqlSQLite)\n"
    "  --syntax S          classic (the default) or modern: today's rules for the\n"
    "                      languages that have them\n"
    "  --format F          json (the default) or html\n"
    "  --help              show this text\n"
    "  --version           show the version\n";

int UsageError(const std::string& message) {
  std::cerr << "quillmere-highlight: " << message << "\n" << kUsage;
  return 2;
}

// A read that failed, with the system's reason.
struct TReadError {
  int error;
};

// JSON output waits in memory up to this size; more goes out at once.
constexpr size_t kFlushAt = 1 << 16;

}  // namespace

int main(int argc, char** argv) {
  std::string name;
  bool automatic = false;
  std::string dialect;
  TSynSyntax syntax = TSynSyntax::Classic;
  std::string format = "json";
  std::string file;
  bool haveFile = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--version") {
      std::cout << "quillmere-highlight (Quillmere) " QM_VERSION "\n";
      return 0;
    } else if (arg == "--highlighter") {
      if (!value(name)) return UsageError("--highlighter needs a name");
    } else if (arg == "--auto") {
      automatic = true;
    } else if (arg == "--sql-dialect") {
      if (!value(dialect)) return UsageError("--sql-dialect needs a dialect");
    } else if (arg == "--syntax") {
      std::string word;
      if (!value(word)) return UsageError("--syntax needs classic or modern");
      if (!SyntaxFromName(word, syntax)) return UsageError("unknown syntax: " + word);
    } else if (arg == "--format") {
      if (!value(format)) return UsageError("--format needs json or html");
      if (format != "json" && format != "html") return UsageError("unknown format: " + format);
    } else if (arg == "--") {
      if (i + 1 < argc) file = argv[++i], haveFile = true;
      if (i + 1 < argc) return UsageError("more than one file");
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option: " + arg);
    } else {
      if (haveFile) return UsageError("more than one file");
      file = arg;
      haveFile = true;
    }
  }
  if (automatic && !name.empty()) return UsageError("--highlighter and --auto exclude each other");
  if (!name.empty() && !THighlighters::IsInstanceName(name))
    return UsageError("unknown highlighter: " + name);

  try {
    THighlighters highlighters;
    highlighters.SetSyntax(syntax);
    if (!dialect.empty()) {
      try {
        highlighters.SetSQLDialect(dialect);
      } catch (const std::invalid_argument& e) {
        return UsageError(e.what());
      }
    }
    TSynCustomHighlighter* h = nullptr;
    if (!name.empty()) {
      h = highlighters.Find(name);
      if (!h) {
        std::cerr << "quillmere-highlight: highlighter not available: " << name << "\n";
        return 1;
      }
    }

    // Read and written a line at a time: memory stays bounded by the longest line, however
    // long the input (an endless pipe included).
    const std::string source = haveFile ? file : std::string("standard input");
    int fd = 0;
    if (haveFile) {
      fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) {
        std::cerr << "quillmere-highlight: " << file << ": " << std::strerror(errno) << "\n";
        return 1;
      }
    }
    struct TClose {
      int fd;
      ~TClose() {
        if (fd > 0) ::close(fd);
      }
    } closeInput{fd};
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      std::cerr << "quillmere-highlight: " << source << ": " << std::strerror(EISDIR) << "\n";
      return 1;
    }

    bool written = true;
    auto write = [&written](std::string_view piece) {
      if (written && std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size())
        written = false;
    };
    std::string out;
    auto flush = [&] {
      write(out);
      out.clear();
      if (written && std::fflush(stdout) != 0) written = false;
    };
    TLineReader reader([&](char* into, size_t size) -> size_t {
      // What is ready goes out before waiting for more input, so a pipe sees each line's
      // tokens as soon as the line is in.
      if (!out.empty()) flush();
      while (true) {
        const ssize_t got = ::read(fd, into, size);
        if (got >= 0) return static_cast<size_t>(got);
        if (errno != EINTR) throw TReadError{errno};
      }
    });
    try {
      // The first line may name the language (a #! line): it is read before the choice.
      std::string_view line;
      bool more = reader.Next(line);
      if (name.empty())
        h = highlighters.ForPath(haveFile ? file : std::string(), nullptr,
                                 more ? line : std::string_view());
      if (format == "html") {
        THtmlTokenSink sink(write, h, source);
        for (; more; more = reader.Next(line)) sink.WriteLine(h, reader.LineCount() - 1, line);
        sink.Finish();
      } else {
        TJsonTokenSink sink(out, write);
        TLineScan scan(h);
        for (; more && written; more = reader.Next(line)) {
          scan.Line(line, sink);
          if (out.size() >= kFlushAt) flush();
        }
        flush();
      }
    } catch (const TReadError& e) {
      std::cerr << "quillmere-highlight: " << source << ": " << std::strerror(e.error) << "\n";
      return 1;
    } catch (const std::bad_alloc&) {
      std::cerr << "quillmere-highlight: " << source << ": " << std::strerror(ENOMEM) << "\n";
      return 1;
    }
    if (!written || std::fflush(stdout) != 0) {
      std::cerr << "quillmere-highlight: standard output: " << std::strerror(errno) << "\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "quillmere-highlight: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
