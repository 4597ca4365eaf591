// File-name wildcards of the file list's filter box. The filter text is one pattern, used as
// typed, with the rules of the Windows file search, so that a filter means the same on every
// platform. Qt-free, so it is tested as a plain table.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A pattern compiled once and matched against many names (UTF-8 bytes):
// - "*" takes any run of characters; directly before a "." it takes no name's last dot, so
//   "*." takes the names without extension;
// - "?" takes one character, or nothing where the name has a "." or has ended, so "a?.txt"
//   takes "a.txt" and "ab.txt" but "a?c" does not take "a.c";
// - a "." before "?", "*" or the pattern's end takes a dot, or nothing once the name has
//   ended, so "*.*" takes every name and "readme.*" also "readme";
// - every other character stands for itself, the ASCII letters without regard to case.
// ";" and blanks are ordinary characters. An empty pattern takes nothing.
class TWildcard {
 public:
  explicit TWildcard(std::string_view pattern);

  bool Matches(std::string_view name) const;

 private:
  enum class TKind : unsigned char { kLiteral, kStar, kDosStar, kDosQm, kDosDot };
  struct TToken {
    TKind kind;
    std::size_t start;   // literal character in m_pattern
    std::size_t length;  // bytes of that character
  };

  bool Takes(const TToken& token, std::string_view character, bool lastDot) const;

  std::string m_pattern;
  std::vector<TToken> m_tokens;
};

bool MatchesWildcard(std::string_view pattern, std::string_view name);
