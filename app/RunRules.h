// Execute Command's rules, without a process: the answer's first "%f" stands for the
// current document's path. ExpandCommandText gives the command line as text (the path in
// double quotes when it holds a blank, at most 255 characters kept after the "%f"), the
// way the line is shown and thought about. BuildCommand gives what is started: the same
// text cut into a program and its arguments by the usual quoting rules (blanks separate,
// double quotes group, three double quotes stand for one), except that the path is taken
// as it is, as part of the argument it stands in. A file name therefore never changes how
// the rest of the line splits: whatever quotes or blanks it holds, it can add neither
// commands nor arguments.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The most characters kept after the "%f".
inline constexpr size_t kCommandTailCharacters = 255;

// The path, in double quotes when it contains a blank.
std::string QuotedPathWhenBlank(std::string_view path);

// The command line as text: `answer` with its first "%f" (small f) replaced by the quoted
// path and followed by at most 255 of the characters after it; unchanged when there is no
// "%f". Characters are UTF-8 sequences (or single bytes that are not part of one).
std::string ExpandCommandText(std::string_view answer, std::string_view path);

struct TCommandLine {
  std::string program;
  std::vector<std::string> arguments;
  bool operator==(const TCommandLine&) const = default;
};

// What to start for `answer` and `path`; none when the line names no program.
std::optional<TCommandLine> BuildCommand(std::string_view answer, std::string_view path);

// The usual splitting of a command line into its pieces, for a line without a path in it.
std::vector<std::string> SplitCommandText(std::string_view text);
