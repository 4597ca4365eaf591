// Indent and unindent build the new text in one pass instead of inserting into the old one
// character by character, so that a selection of a whole large file stays linear.
#include "app/EditRules.h"

#include <charconv>
#include <limits>

namespace {

bool IsIndentChar(char c) {
  return c == '\t' || c == ' ';
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

TIndentResult IndentText(std::string_view text) {
  TIndentResult result;
  if (text.empty()) return result;
  result.text.reserve(text.size() + text.size() / 16 + 1);
  result.text += '\t';
  result.delta = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    result.text += text[i];
    if (text[i] == '\n' && i + 1 < text.size()) {
      result.text += '\t';
      ++result.delta;
    }
  }
  return result;
}

TIndentResult UnindentText(std::string_view text) {
  TIndentResult result;
  result.text.reserve(text.size());
  size_t i = 0;
  if (!text.empty() && IsIndentChar(text[0])) {
    i = 1;
    --result.delta;
  }
  for (; i < text.size(); ++i) {
    result.text += text[i];
    // The walk looks at an LF only while it is not the last character, and takes away the
    // character right after it.
    if (text[i] == '\n' && i + 1 < text.size() && IsIndentChar(text[i + 1])) {
      ++i;
      --result.delta;
    }
  }
  return result;
}

std::string AsciiLowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string AsciiUpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::optional<int> ParseInteger(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // from_chars takes a minus but not a plus.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
    text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int JumpLookAheadLine(int line, int linesInWindow) {
  const std::int64_t wanted = std::int64_t(line) + linesInWindow / 2;
  if (wanted > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(wanted);
}
