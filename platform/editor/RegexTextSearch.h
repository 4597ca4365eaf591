// Finding a regular expression in the text store, for the editor's search operation: "^" and
// "$" at line breaks, UTF-8 mode, ASCII and other letters folded unless the case must match,
// whole words kept only when asked. An expression that cannot reach past a line's end is run
// over the stored blocks where they lie; one that can (a "\n", a class such as "\s" or "[^x]",
// a look-around) over one copy of the whole text, taken once per search.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/editor/TextBuffer.h"
#include "platform/editor/WordChars.h"
#include "platform/regex/RegexPattern.h"

class TRegexTextSearch {
 public:
  struct THit {
    std::int64_t at = -1;
    std::int64_t length = 0;
    // The replacement with its groups filled in, when one was asked for.
    std::string replacement;
  };

  // Throws ERegexError for an invalid expression.
  TRegexTextSearch(std::string_view expression, bool matchCase, bool wholeWord,
                   TWordChars wordChars);
  ~TRegexTextSearch();

  // The first match starting at or after `from` inside [from, to); `at` is -1 if none. An empty
  // match is a match (Replace All of "^" writes at every line's start).
  THit FindForward(const TTextBuffer& buffer, std::int64_t from, std::int64_t to) const;
  // The last one.
  THit FindBackward(const TTextBuffer& buffer, std::int64_t from, std::int64_t to) const;
  // Every match in [from, to), in order: after an empty match the search goes on one
  // character further, so it always ends. With `replacement`, each hit carries its own.
  std::vector<THit> FindAll(const TTextBuffer& buffer, std::int64_t from, std::int64_t to,
                            const std::string* replacement = nullptr) const;
  // The replacement of the match at `at`, with its groups filled in.
  std::string Expand(const TTextBuffer& buffer, std::int64_t at, std::string_view replacement) const;

  // The text changed: a copy of it taken for an expression that crosses lines is dropped.
  void Invalidate() { m_haveWhole = false; }


 private:
  // Calls `found(at, length, subject, subjectOffset)` with each match in [from, to) until it
  // returns false.
  template <class F>
  void Each(const TTextBuffer& buffer, std::int64_t from, std::int64_t to, F&& found) const;
  bool Accept(std::string_view subject, size_t start, size_t end) const;

  std::unique_ptr<TRegexPattern> m_pattern;
  std::unique_ptr<TRegexPattern::TMatchSpace> m_space;
  bool m_wholeWord;
  bool m_crossesLines;
  TWordChars m_wordChars;
  // The whole text, for expressions that cross lines; taken on first use.
  mutable std::string m_whole;
  mutable bool m_haveWhole = false;
};
