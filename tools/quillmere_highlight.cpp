// quillmere-highlight: runs one of the program's configured highlighters over a file and
// prints its tokens as JSON lines or the file as an HTML page.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Highlighters.h"
#include "platform/text/TextEncoding.h"
#include "tools/TokenDump.h"

namespace {

constexpr const char* kUsage =
    "usage: quillmere-highlight [--highlighter NAME | --auto] [--sql-dialect DIALECT]\n"
    "                           [--syntax classic|modern] [--format json|html]\n"
    "                           [--encoding auto|NAME] [FILE]\n"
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
    "  --encoding E        the encoding FILE is in: auto (the default: byte-order mark,\n"
    "                      UTF-8, else a guess) or a name such as UTF-16LE,\n"
    "                      Windows-1252, ISO-8859-2, Shift_JIS; the text is printed\n"
    "                      in UTF-8\n"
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

// What the command line asks for.
struct TArguments {
  std::string name;
  bool automatic = false;
  std::string dialect;
  TSynSyntax syntax = TSynSyntax::Classic;
  std::string format = "json";
  std::string encodingName = "auto";
  TEncoding encoding;
  std::string file;
  bool haveFile = false;
};

// Reads the arguments; an exit status when the program is to end at once (help, version,
// a bad option), else none.
std::optional<int> ParseArguments(int argc, char** argv, TArguments& a) {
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
      if (!value(a.name)) return UsageError("--highlighter needs a name");
    } else if (arg == "--auto") {
      a.automatic = true;
    } else if (arg == "--sql-dialect") {
      if (!value(a.dialect)) return UsageError("--sql-dialect needs a dialect");
    } else if (arg == "--syntax") {
      std::string word;
      if (!value(word)) return UsageError("--syntax needs classic or modern");
      if (!SyntaxFromName(word, a.syntax)) return UsageError("unknown syntax: " + word);
    } else if (arg == "--format") {
      if (!value(a.format)) return UsageError("--format needs json or html");
      if (a.format != "json" && a.format != "html") return UsageError("unknown format: " + a.format);
    } else if (arg == "--encoding") {
      if (!value(a.encodingName)) return UsageError("--encoding needs auto or a name");
    } else if (arg == "--") {
      if (i + 1 < argc) a.file = argv[++i], a.haveFile = true;
      if (i + 1 < argc) return UsageError("more than one file");
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option: " + arg);
    } else {
      if (a.haveFile) return UsageError("more than one file");
      a.file = arg;
      a.haveFile = true;
    }
  }
  if (a.automatic && !a.name.empty())
    return UsageError("--highlighter and --auto exclude each other");
  if (a.encodingName != "auto" && !EncodingByName(a.encodingName, a.encoding))
    return UsageError("unknown encoding: " + a.encodingName);
  if (!a.name.empty() && !THighlighters::IsInstanceName(a.name))
    return UsageError("unknown highlighter: " + a.name);
  return std::nullopt;
}

int ReadFailure(const std::string& source, int error) {
  std::cerr << "quillmere-highlight: " << source << ": " << std::strerror(error) << "\n";
  return 1;
}

// The input, opened and begun: either its first block, from which the rest streams, or the
// whole of it decoded to UTF-8.
struct TInput {
  std::string source;  // the file's name, or "standard input"
  int fd = 0;
  bool atEnd = false;
  bool streams = false;
  std::string first;  // the first block (streaming), or the whole decoded text
  ~TInput() {
    if (fd > 0) ::close(fd);
  }
};

// Opens and begins the input; an exit status on failure, else none.
std::optional<int> OpenInput(const TArguments& a, TInput& in) {
  in.source = a.haveFile ? a.file : std::string("standard input");
  if (a.haveFile) {
    in.fd = ::open(a.file.c_str(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0) {
      const int error = errno;
      in.fd = 0;
      return ReadFailure(a.file, error);
    }
  }
  struct stat st;
  if (::fstat(in.fd, &st) == 0 && S_ISDIR(st.st_mode)) return ReadFailure(in.source, EISDIR);

  // The first block tells whether the input can stream: plain UTF-8 (or ASCII) without a
  // mark, which needs no decoding. Anything else (a mark, bytes UTF-8 does not allow, or an
  // encoding asked for) is read whole and decoded as the editor does.
  std::string head(TLineReader::kBlockSize, '\0');
  size_t headSize = 0;
  // One read: a pipe's first line is answered before more of it comes.
  while (true) {
    const ssize_t got = ::read(in.fd, head.data(), head.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return ReadFailure(in.source, errno);
    headSize = size_t(got);
    in.atEnd = got == 0;
    break;
  }
  head.resize(headSize);
  TUtf8Counts headCounts;
  // A regular file read whole in that one read is judged to its last byte.
  const bool whole =
      in.atEnd || (S_ISREG(st.st_mode) && std::int64_t(headSize) >= std::int64_t(st.st_size));
  ScanUtf8(head.data(), head.size(), headCounts, whole);
  const unsigned char b0 = head.size() > 0 ? static_cast<unsigned char>(head[0]) : 0;
  const bool marked = b0 == 0xEF || b0 == 0xFE || b0 == 0xFF || (head.size() > 1 && b0 == 0);
  in.streams = a.encodingName == "auto" && !marked && headCounts.invalid == 0;
  if (in.streams) {
    in.first = std::move(head);
    return std::nullopt;
  }
  std::string data = std::move(head);
  char buf[1 << 16];
  while (!in.atEnd) {
    const ssize_t got = ::read(in.fd, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return ReadFailure(in.source, errno);
    if (got == 0) break;
    data.append(buf, size_t(got));
  }
  // The highlighters see the text as the editor shows it: decoded, in UTF-8.
  TDecodedText decoded =
      a.encodingName == "auto" ? DecodeFile(data) : DecodeFileAs(data, a.encoding);
  if (a.encodingName != "auto" && decoded.encoding.name != a.encoding.name)
    std::cerr << "quillmere-highlight: " << in.source << ": not " << EncodingLabel(a.encoding)
              << " text that would read back unchanged; read as "
              << EncodingLabel(decoded.encoding) << "\n";
  if (decoded.asIs)
    data.erase(0, decoded.bomLength);
  else
    data = std::move(decoded.text);
  // From here on the decoded text is read as the input is otherwise.
  in.first = std::move(data);
  in.atEnd = true;
  return std::nullopt;
}

// Highlights the input line by line and writes the tokens or the page; the exit status.
int Emit(const TArguments& a, THighlighters& highlighters, TSynCustomHighlighter* h, TInput& in) {
  size_t served = 0;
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
    if (served < in.first.size()) {
      const size_t n = std::min(size, in.first.size() - served);
      std::memcpy(into, in.first.data() + served, n);
      served += n;
      return n;
    }
    if (in.atEnd) return size_t(0);
    while (true) {
      const ssize_t got = ::read(in.fd, into, size);
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EINTR) throw TReadError{errno};
    }
  });
  try {
    // The first line may name the language (a #! line): it is read before the choice.
    std::string_view line;
    bool more = reader.Next(line);
    if (a.name.empty())
      h = highlighters.ForPath(a.haveFile ? a.file : std::string(), nullptr,
                               more ? line : std::string_view());
    if (a.format == "html") {
      THtmlTokenSink sink(write, h, in.source);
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
    return ReadFailure(in.source, e.error);
  } catch (const std::bad_alloc&) {
    return ReadFailure(in.source, ENOMEM);
  }
  if (!written || std::fflush(stdout) != 0) {
    std::cerr << "quillmere-highlight: standard output: " << std::strerror(errno) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TArguments arguments;
  if (const auto status = ParseArguments(argc, argv, arguments)) return *status;
  try {
    THighlighters highlighters;
    highlighters.SetSyntax(arguments.syntax);
    if (!arguments.dialect.empty()) {
      try {
        highlighters.SetSQLDialect(arguments.dialect);
      } catch (const std::invalid_argument& e) {
        return UsageError(e.what());
      }
    }
    TSynCustomHighlighter* h = nullptr;
    if (!arguments.name.empty()) {
      h = highlighters.Find(arguments.name);
      if (!h) {
        std::cerr << "quillmere-highlight: highlighter not available: " << arguments.name << "\n";
        return 1;
      }
    }
    // Read and written a line at a time: memory stays bounded by the longest line, however
    // long the input (an endless pipe included).
    TInput input;
    if (const auto status = OpenInput(arguments, input)) return *status;
    return Emit(arguments, highlighters, h, input);
  } catch (const std::exception& e) {
    std::cerr << "quillmere-highlight: " << e.what() << "\n";
    return 1;
  }
}
