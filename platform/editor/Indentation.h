// Indentation rules shared by the typing keys and the block commands: tab stops, the width of
// a line's leading blanks, one level of indent written as a tab or as spaces, and the
// characters that open a block at a line's end in each language. Pure text functions; the
// editor's keys use them through TTypingAids.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How the typing keys help, beyond what they do plainly. All off: Tab types a tab, Enter
// keeps the indent of the line (with Auto Indent), Backspace takes one character, and
// typed characters go in as they are.
struct TTypingOptions {
  // Tab, Indent and Unindent work in spaces to the tab stops; Backspace in leading blanks
  // goes back to the previous stop.
  bool insertSpaces = false;
  // Enter after a line ending in a block opener of its language adds one level.
  bool smartIndent = false;
  // Typed brackets and quotes get their closer, typed closers step over it, and "</" in
  // markup completes the open tag.
  bool autoClose = false;
  bool operator==(const TTypingOptions&) const = default;
};

// The bytes of leading blanks (spaces and tabs).
size_t LeadingBlanks(std::string_view line);
// The cells leading `blanks` take, tabs advancing to the next stop.
int BlankWidth(std::string_view blanks, int tabWidth);
// Spaces from cell `column` to the next tab stop (1 to tabWidth of them).
std::string SpacesToNextStop(int column, int tabWidth);
// The stop before cell `column` (0 for the first ones).
int PreviousStop(int column, int tabWidth);
// One level of indent typed at cell `column`: a tab, or spaces to the next stop.
std::string IndentLevel(int column, int tabWidth, bool spaces);

// The characters that open a block when they end a line in a language, by the highlighter's
// language name: brackets in the brace languages, the colon too where it starts a block
// (Python, YAML); empty for the languages where a line's end means nothing of the kind.
std::string_view BlockOpenersOf(std::string_view language);
// The closer of an opening bracket, or 0.
char CloserOf(char opener);

// A run of whole lines (joined by CR LF, as a selection is handed out) after Indent or
// Unindent in spaces, and how many bytes that added (negative: removed). Like the tab forms,
// a last LF ends the run without a line after it.
struct TShiftedText {
  std::string text;
  std::int64_t delta = 0;
};
// Spaces after each line's leading blanks up to the next stop.
TShiftedText IndentTextWithSpaces(std::string_view text, int tabWidth);
// Each line loses one level at the inner end of its leading blanks: spaces back to the
// previous stop, or one tab.
TShiftedText UnindentTextWithSpaces(std::string_view text, int tabWidth);
