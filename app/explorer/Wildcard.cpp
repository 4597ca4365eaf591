// The pattern becomes a small automaton, one state per pattern character, run over the name
// one character at a time with the set of live states. That stays linear in the name whatever
// the stars, and the rules of "?" and "." that depend on the name's next character fit in.
#include "app/explorer/Wildcard.h"

#include <algorithm>

namespace {

char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Bytes of the character at `pos`; a stray byte counts as one character of its own.
std::size_t CharLength(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0xC0) return 1;
  const std::size_t expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  std::size_t length = 1;
  while (length < expected && pos + length < text.size() &&
         (static_cast<unsigned char>(text[pos + length]) & 0xC0) == 0x80)
    ++length;
  return length;
}

}  // namespace

TWildcard::TWildcard(std::string_view pattern) : m_pattern(pattern) {
  for (std::size_t pos = 0; pos < m_pattern.size();) {
    const std::size_t length = CharLength(m_pattern, pos);
    const char c = m_pattern[pos];
    const char next = pos + 1 < m_pattern.size() ? m_pattern[pos + 1] : '\0';
    TKind kind = TKind::kLiteral;
    if (c == '*')
      kind = next == '.' ? TKind::kDosStar : TKind::kStar;
    else if (c == '?')
      kind = TKind::kDosQm;
    else if (c == '.' && (next == '?' || next == '*' || next == '\0'))
      kind = TKind::kDosDot;
    m_tokens.push_back({kind, pos, length});
    pos += length;
  }
}

bool TWildcard::Takes(const TToken& token, std::string_view character, bool lastDot) const {
  const bool dot = character == ".";
  switch (token.kind) {
    case TKind::kStar:
      return true;
    case TKind::kDosStar:
      return !(dot && lastDot);
    case TKind::kDosQm:
      return !dot;
    case TKind::kDosDot:
      return dot;
    case TKind::kLiteral:
      break;
  }
  if (character.size() != token.length) return false;
  for (std::size_t i = 0; i < token.length; ++i)
    if (FoldAscii(character[i]) != FoldAscii(m_pattern[token.start + i])) return false;
  return true;
}

bool TWildcard::Matches(std::string_view name) const {
  if (m_tokens.empty()) return false;
  const std::size_t count = m_tokens.size();
  const std::size_t lastDot = name.rfind('.');
  // live[i]: the name read so far can end just before token i (i == count: the whole pattern).
  std::vector<char> live(count + 1, 0);
  std::vector<char> next(count + 1, 0);
  live[0] = 1;
  for (std::size_t pos = 0;;) {
    const bool atEnd = pos == name.size();
    const std::string_view character =
        atEnd ? std::string_view() : name.substr(pos, CharLength(name, pos));
    // Moves that read nothing only go forward, so one pass in order closes the set.
    for (std::size_t i = 0; i < count; ++i) {
      if (!live[i]) continue;
      const TKind kind = m_tokens[i].kind;
      const bool empty = kind == TKind::kStar || kind == TKind::kDosStar ||
                         (kind == TKind::kDosQm && (atEnd || character == ".")) ||
                         (kind == TKind::kDosDot && atEnd);
      if (empty) live[i + 1] = 1;
    }
    if (atEnd) return live[count] != 0;
    bool any = false;
    std::fill(next.begin(), next.end(), 0);
    for (std::size_t i = 0; i < count; ++i) {
      if (!live[i] || !Takes(m_tokens[i], character, pos == lastDot)) continue;
      const TKind kind = m_tokens[i].kind;
      const std::size_t target = (kind == TKind::kStar || kind == TKind::kDosStar) ? i : i + 1;
      next[target] = 1;
      any = true;
    }
    if (!any) return false;
    live.swap(next);
    pos += character.size();
  }
}

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  return TWildcard(pattern).Matches(name);
}
