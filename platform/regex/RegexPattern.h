// A regular expression for searching whole texts (Find in Files): "^" and "$" at every line
// break (CR, LF or CR LF), UTF-8 mode that tolerates invalid bytes, and a match that may run
// across line breaks only where the pattern asks for one. Unlike TRegex it may be searched
// from several threads at once: each thread brings its own TMatchSpace.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/regex/Regex.h"

class TRegexPattern {
 public:
  struct TOptions {
    bool caseless = false;
    // Off: the pattern is a literal text (matched as bytes, ASCII letters folded when
    // caseless), not an expression.
    bool expression = true;
  };

  // Throws ERegexError with "Invalid regular expression: " + the engine's message +
  // " at offset N".
  TRegexPattern(std::string_view pattern, TOptions options);
  ~TRegexPattern();
  TRegexPattern(const TRegexPattern&) = delete;
  TRegexPattern& operator=(const TRegexPattern&) = delete;

  // Per-thread scratch of the engine.
  class TMatchSpace {
   public:
    explicit TMatchSpace(const TRegexPattern& pattern);
    ~TMatchSpace();
    TMatchSpace(const TMatchSpace&) = delete;
    TMatchSpace& operator=(const TMatchSpace&) = delete;

   private:
    friend class TRegexPattern;
    void* m_data;
  };

  // The leftmost match starting at or after `from` in `text`: [start, end). An empty match is
  // reported as it is (end == start); the caller steps on.
  bool Next(TMatchSpace& space, std::string_view text, size_t from, size_t& start,
            size_t& end) const;

  // The replacement for the match that starts at `start` in `text`: for an expression,
  // "$1" ... "$99", "${1}", "${name}", "$0" and "$$" stand for the groups, the whole match and a
  // dollar, and "\U", "\L", "\E" (and "\u", "\l" for one letter) change case until "\E"; a
  // literal pattern's replacement is taken as it is. Throws ERegexError for a replacement that
  // names a group the pattern lacks, or when no match starts at `start`.
  std::string Expand(TMatchSpace& space, std::string_view text, size_t start,
                     std::string_view replacement) const;

  // Whether an expression may match across a line break or look beyond its line: a "\n",
  // a class that takes a break ("\s", "[^x]" ...), a look-around or an option, and the
  // escapes whose reach is not told by reading them. Conservative: such an expression is
  // searched over the whole text rather than a line or a block at a time.
  static bool MayCrossLines(std::string_view expression);

 private:
  void* m_code = nullptr;
  bool m_expression = true;
};
