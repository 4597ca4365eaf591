// The text rules of the editing commands, without an editor: indenting and unindenting a
// run of whole lines, ASCII-only case change, and the integer reading that Jump to line and
// the settings store share. Texts here use CR LF between lines, as the editor hands out its
// selected text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A selected text after Indent or Unindent, and how many characters that added or removed
// (the selection's end moves by that much).
struct TIndentResult {
  std::string text;
  std::int64_t delta = 0;
};

// One tab at the start of `text` and after every LF that is not its last character, so a
// selection that ends at the start of a line leaves that line alone.
TIndentResult IndentText(std::string_view text);
// At most one leading tab or space removed from the start of `text` and after every LF
// that is not its last character.
TIndentResult UnindentText(std::string_view text);

// Only A to Z and a to z change; every other byte (UTF-8 sequences included) stays.
std::string AsciiLowerCase(std::string_view text);
std::string AsciiUpperCase(std::string_view text);

// A decimal integer with an optional sign, blanks around it allowed; none when the text is
// anything else or does not fit an int.
std::optional<int> ParseInteger(std::string_view text);

// The line Jump to line passes first, so that line `line` ends up with about half a window
// of text below it: `line` plus half of `linesInWindow`, kept inside the int range.
int JumpLookAheadLine(int line, int linesInWindow);
