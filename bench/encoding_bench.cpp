// What deciding and converting a file's encoding costs on load, in the editor model: a file
// read as it is (the bytes taken as UTF-8 unchecked, as loading was before files had
// encodings) against the same file read with its encoding found, for ASCII text and for
// UTF-8 text full of two-byte letters; UTF-16 and Windows-1252 files decoded on load; and
// the UTF-8 check alone on bytes in memory.
//   encoding_bench [--size-mb=100] [benchmark flags]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/editor/EditorModel.h"
#include "platform/text/TextEncoding.h"

namespace {

int g_sizeMb = 100;
std::string g_dir;

// Lines of about 50 bytes: markup, or Russian prose (two bytes a letter in UTF-8).
std::string Text(bool cyrillic) {
  const size_t target = static_cast<size_t>(g_sizeMb) << 20;
  const std::string ascii = "<tr><td class=\"name\">item</td><td>4.5%</td></tr>\n";
  const std::string russian =
      "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82, \xd0\xbc\xd0\xb8\xd1\x80! "
      "\xd0\xad\xd1\x82\xd0\xbe \xd1\x82\xd0\xb5\xd0\xba\xd1\x81\xd1\x82.\n";
  const std::string& line = cyrillic ? russian : ascii;
  std::string text;
  text.reserve(target + line.size());
  while (text.size() < target) text += line;
  return text;
}

std::string Utf16(const std::string& ascii) {
  std::string out = "\xff\xfe";
  out.reserve(2 * ascii.size() + 2);
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// Western text in Windows-1252: the ASCII page with an "é" in every line.
std::string Latin(std::string text) {
  for (size_t at = text.find("item"); at != std::string::npos; at = text.find("item", at + 4))
    text[at + 1] = '\xe9';
  return text;
}

const std::string& FileFor(const std::string& kind) {
  static std::map<std::string, std::string> paths;
  std::string& path = paths[kind];
  if (path.empty()) {
    path = g_dir + "/" + kind + "-" + std::to_string(g_sizeMb) + "mb.txt";
    std::string text = kind == "cyrillic" ? Text(true) : Text(false);
    if (kind == "utf16") text = Utf16(text);
    if (kind == "latin") text = Latin(std::move(text));
    std::ofstream(path, std::ios::binary).write(text.data(), std::streamsize(text.size()));
  }
  return path;
}

void Load(benchmark::State& state, const std::string& kind, bool unchecked, const char* expected) {
  const std::string& path = FileFor(kind);
  const TEncoding utf8;
  // Warm the page cache, so that both sides read from memory.
  {
    TEditorModel warm;
    warm.LoadFromFile(path);
  }
  for (auto _ : state) {
    TEditorModel m;
    m.LoadFromFile(path, unchecked ? &utf8 : nullptr);
    benchmark::DoNotOptimize(m.LineCount());
    state.PauseTiming();
    if (m.Encoding().name != expected) state.SkipWithError("read in another encoding");
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
}

void BM_Utf8Check(benchmark::State& state, bool cyrillic) {
  const std::string text = Text(cyrillic);
  for (auto _ : state) {
    TUtf8Counts counts;
    benchmark::DoNotOptimize(ScanUtf8(text.data(), text.size(), counts, true));
    benchmark::DoNotOptimize(counts);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--size-mb=", 0) == 0)
      g_sizeMb = std::atoi(arg.c_str() + 10);
    else
      rest.push_back(argv[i]);
  }
  std::string pattern =
      (std::filesystem::temp_directory_path() / "qm-encoding-bench-XXXXXX").string();
  g_dir = mkdtemp(pattern.data());
  using benchmark::RegisterBenchmark;
  const struct {
    const char* name;
    const char* kind;
    bool unchecked;
    const char* expected;
  } loads[] = {
      {"BM_LoadAscii/unchecked", "ascii", true, "UTF-8"},
      {"BM_LoadAscii/decided", "ascii", false, "UTF-8"},
      {"BM_LoadCyrillicUtf8/unchecked", "cyrillic", true, "UTF-8"},
      {"BM_LoadCyrillicUtf8/decided", "cyrillic", false, "UTF-8"},
      {"BM_LoadUtf16/decided", "utf16", false, "UTF-16LE"},
      {"BM_LoadWindows1252/decided", "latin", false, "WINDOWS-1252"},
  };
  for (const auto& l : loads)
    RegisterBenchmark(l.name,
                      [l](benchmark::State& s) { Load(s, l.kind, l.unchecked, l.expected); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  RegisterBenchmark("BM_Utf8Check/ascii", [](benchmark::State& s) {
    BM_Utf8Check(s, false);
  })->Unit(benchmark::kMillisecond);
  RegisterBenchmark("BM_Utf8Check/cyrillic", [](benchmark::State& s) {
    BM_Utf8Check(s, true);
  })->Unit(benchmark::kMillisecond);
  std::printf("cores (nproc): %ld, file size %d MB\n", sysconf(_SC_NPROCESSORS_ONLN), g_sizeMb);
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(g_dir);
  return 0;
}
