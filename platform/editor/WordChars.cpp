// Word runs over a line's characters.
#include "platform/editor/WordChars.h"

#include "platform/editor/CharNav.h"

// Answers word questions about one line by testing the lead byte of a character against a
// 256-entry set. Of builds that set, IsWordAt and IsWordBefore test the characters on either side
// of a place, and the other methods step with TCharNav until a test changes. Nothing is cached, so
// the line passed in is all they depend on.
const TSynCharSet& TWordChars::DefaultBreakChars() {
  static const TSynCharSet set = CharSetOf("!\"'()*+,-./:;=?[\\]^{|}");
  return set;
}

TWordChars TWordChars::Of(const TSynCustomHighlighter* highlighter, bool withoutBreakChars) {
  TSynCharSet set = highlighter ? highlighter->WordCharacters() : CharRange(33, 255);
  if (withoutBreakChars)
    set &= ~(highlighter ? highlighter->WordBreakChars() : DefaultBreakChars());
  return TWordChars(set);
}

bool TWordChars::IsWordAt(std::string_view line, TByteOffset at) const {
  // Being false at the line's end is what stops the loop in WordEnd.
  if (at.Value() < 0 || at.Value() >= static_cast<int>(line.size())) return false;
  return m_set[static_cast<unsigned char>(line[static_cast<size_t>(at.Value())])];
}

bool TWordChars::IsWordBefore(std::string_view line, TByteOffset at) const {
  if (at.Value() <= 0) return false;
  return IsWordAt(line, TCharNav::Previous(line, at));
}

void TWordChars::WordAround(std::string_view line, TByteOffset at, TByteOffset& start,
                            TByteOffset& end) const {
  at = TCharNav::Snap(line, at);
  if (IsWordAt(line, at)) {
    start = WordStart(line, at);
    end = WordEnd(line, at);
  } else if (IsWordBefore(line, at)) {
    // In "foo bar" at 3, the blank is no word character but the "o" before it is, giving 0 to 3.
    start = WordStart(line, at);
    end = at;
  } else {
    start = end = at;
  }
}

TByteOffset TWordChars::WordStart(std::string_view line, TByteOffset at) const {
  at = TCharNav::Snap(line, at);
  while (IsWordBefore(line, at)) at = TCharNav::Previous(line, at);
  return at;
}

TByteOffset TWordChars::WordEnd(std::string_view line, TByteOffset at) const {
  at = TCharNav::Snap(line, at);
  while (IsWordAt(line, at)) at = TCharNav::Next(line, at);
  return at;
}

TByteOffset TWordChars::NextWordStart(std::string_view line, TByteOffset at) const {
  const TByteOffset end(static_cast<int>(line.size()));
  // In "foo, bar" from 1 this gives 3, and the loop then skips the comma and blank to 5.
  at = WordEnd(line, at);
  while (at < end && !IsWordAt(line, at)) at = TCharNav::Next(line, at);
  return at;
}

TByteOffset TWordChars::PreviousWordStart(std::string_view line, TByteOffset at) const {
  at = TCharNav::Snap(line, at);
  while (at.Value() > 0 && !IsWordBefore(line, at)) at = TCharNav::Previous(line, at);
  return WordStart(line, at);
}
