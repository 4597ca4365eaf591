// quillmere-highlight: runs one of the program's configured highlighters over a file and
// prints its tokens as JSON lines or the file as an HTML page.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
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

bool ReadAll(std::FILE* f, std::string& data) {
  // Files are read in one piece when their size is known, standard input in chunks.
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long size = std::ftell(f);
    std::rewind(f);
    if (size > 0) {
      data.resize(static_cast<size_t>(size));
      const size_t got = std::fread(data.data(), 1, data.size(), f);
      data.resize(got);
    }
  }
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  return !std::ferror(f);
}

}  // namespace

int main(int argc, char** argv) {
  std::string name;
  bool automatic = false;
  std::string dialect;
  TSynSyntax syntax = TSynSyntax::Classic;
  std::string format = "json";
  std::string encodingName = "auto";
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
    } else if (arg == "--encoding") {
      if (!value(encodingName)) return UsageError("--encoding needs auto or a name");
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
  TEncoding encoding;
  if (encodingName != "auto" && !EncodingByName(encodingName, encoding))
    return UsageError("unknown encoding: " + encodingName);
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

    std::string data;
    if (haveFile) {
      std::FILE* f = std::fopen(file.c_str(), "rb");
      if (!f) {
        std::cerr << "quillmere-highlight: " << file << ": " << std::strerror(errno) << "\n";
        return 1;
      }
      const bool ok = ReadAll(f, data);
      const int err = errno;
      std::fclose(f);
      if (!ok) {
        std::cerr << "quillmere-highlight: " << file << ": " << std::strerror(err) << "\n";
        return 1;
      }
    } else if (!ReadAll(stdin, data)) {
      std::cerr << "quillmere-highlight: standard input: " << std::strerror(errno) << "\n";
      return 1;
    }

    // The highlighters see the text as the editor shows it: decoded, in UTF-8.
    TDecodedText decoded = encodingName == "auto" ? DecodeFile(data) : DecodeFileAs(data, encoding);
    if (encodingName != "auto" && decoded.encoding.name != encoding.name)
      std::cerr << "quillmere-highlight: " << (haveFile ? file : "standard input") << ": not "
                << EncodingLabel(encoding) << " text that would read back unchanged; read as "
                << EncodingLabel(decoded.encoding) << "\n";
    if (decoded.asIs)
      data.erase(0, decoded.bomLength);
    else
      data = std::move(decoded.text);
    if (name.empty()) {
      const std::string_view firstLine(data.data(),
                                       std::min(data.find_first_of("\r\n"), data.size()));
      h = highlighters.ForPath(haveFile ? file : std::string(), nullptr, firstLine);
    }
    const TTextLines lines(std::move(data));
    bool written = true;
    auto write = [&written](std::string_view piece) {
      if (written && std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size())
        written = false;
    };
    if (format == "html")
      ExportHtmlTo(write, h, lines, haveFile ? file : "standard input");
    else
      write(DumpJson(h, lines));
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
