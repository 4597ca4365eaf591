// Widths here count cells as the editor draws them: a tab advances to the next multiple of
// the tab width, every other byte of a blank run is one cell.
#include "platform/editor/Indentation.h"

#include <algorithm>

namespace {

int SafeWidth(int tabWidth) {
  return std::max(tabWidth, 1);
}

// Walks `text` line by line (a last LF ends it without a line after), handing each line
// without its break to `shift`, which appends the line's new form.
template <class F>
TShiftedText ShiftLines(std::string_view text, F&& shift) {
  TShiftedText result;
  result.text.reserve(text.size() + text.size() / 8 + 8);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::string_view line = text.substr(start, end - start);
    const bool cr = !line.empty() && line.back() == '\r';
    if (cr) line.remove_suffix(1);
    const size_t before = result.text.size();
    shift(line, result.text);
    result.delta += static_cast<std::int64_t>(result.text.size() - before) -
                    static_cast<std::int64_t>(line.size());
    if (cr) result.text += '\r';
    if (!last) result.text += '\n';
    start = end + 1;
  }
  return result;
}

}  // namespace

size_t LeadingBlanks(std::string_view line) {
  const size_t at = line.find_first_not_of(" \t");
  return at == std::string_view::npos ? line.size() : at;
}

int BlankWidth(std::string_view blanks, int tabWidth) {
  const int width = SafeWidth(tabWidth);
  int cells = 0;
  for (char c : blanks) cells = c == '\t' ? (cells / width + 1) * width : cells + 1;
  return cells;
}

std::string SpacesToNextStop(int column, int tabWidth) {
  const int width = SafeWidth(tabWidth);
  return std::string(static_cast<size_t>(width - column % width), ' ');
}

int PreviousStop(int column, int tabWidth) {
  const int width = SafeWidth(tabWidth);
  return column <= 0 ? 0 : (column - 1) / width * width;
}

std::string IndentLevel(int column, int tabWidth, bool spaces) {
  return spaces ? SpacesToNextStop(column, tabWidth) : std::string(1, '\t');
}

std::string_view BlockOpenersOf(std::string_view language) {
  static const struct {
    std::string_view language;
    std::string_view openers;
  } kOpeners[] = {
      {"C++", "{(["},
      {"Java", "{(["},
      {"Javascript", "{(["},
      {"TypeScript", "{(["},
      {"PHP", "{(["},
      {"Perl", "{(["},
      {"Shell", "{(["},
      {"Cascading style sheets", "{("},
      {"JSON", "{["},
      {"SQL", "("},
      {"Python", "{([:"},
      {"YAML", "{[:"},
  };
  for (const auto& entry : kOpeners)
    if (entry.language == language) return entry.openers;
  return {};
}

char CloserOf(char opener) {
  switch (opener) {
    case '(':
      return ')';
    case '[':
      return ']';
    case '{':
      return '}';
    default:
      return 0;
  }
}

TShiftedText IndentTextWithSpaces(std::string_view text, int tabWidth) {
  return ShiftLines(text, [tabWidth](std::string_view line, std::string& out) {
    const size_t blanks = LeadingBlanks(line);
    out += line.substr(0, blanks);
    out += SpacesToNextStop(BlankWidth(line.substr(0, blanks), tabWidth), tabWidth);
    out += line.substr(blanks);
  });
}

TShiftedText UnindentTextWithSpaces(std::string_view text, int tabWidth) {
  return ShiftLines(text, [tabWidth](std::string_view line, std::string& out) {
    size_t blanks = LeadingBlanks(line);
    const std::string_view rest = line.substr(blanks);
    if (blanks > 0 && line[blanks - 1] == '\t') {
      --blanks;
    } else if (blanks > 0) {
      // Spaces back to the stop before the blanks' end, but not into a tab before them.
      const int stop = PreviousStop(BlankWidth(line.substr(0, blanks), tabWidth), tabWidth);
      while (blanks > 0 && line[blanks - 1] == ' ' &&
             BlankWidth(line.substr(0, blanks - 1), tabWidth) >= stop)
        --blanks;
    }
    out += line.substr(0, blanks);
    out += rest;
  });
}
