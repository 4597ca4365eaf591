// The regular-expression engine: a thin adapter over PCRE2 (8-bit, JIT where the machine
// has it). An expression is compiled once and searched as often as needed.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

class ERegexError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether the expression has an alternative ("|") at its top level, outside every group
// and class: then no byte is common to all its matches. One inside a group leaves what
// comes before the group required.
bool HasTopLevelAlternative(std::string_view expression);

class TRegex {
 public:
  // Compiles the expression with the engine's default modes; an invalid one raises
  // ERegexError with a message that names the expression.
  // With `caseless`, ASCII letters match either case.
  explicit TRegex(std::string_view expression, bool caseless = false);
  ~TRegex();
  TRegex(const TRegex&) = delete;
  TRegex& operator=(const TRegex&) = delete;

  const std::string& Expression() const { return m_expression; }

  // Leftmost match in `subject`. An empty match counts as none, so every match found moves a
  // search forward. On success, `position` is the 0-based offset and `length` > 0.
  bool Search(std::string_view subject, int& position, int& length) const;

  // The literal bytes every match starts with (empty when none are known), and whether a
  // subject holds them and the byte every match needs: Search's own quick refusal, for
  // callers that try many expressions with one start on the same subject.
  const std::string& LiteralStart() const { return m_prefix; }
  bool MayMatch(std::string_view subject) const;

 private:
  struct TImpl;
  std::string m_expression;
  std::unique_ptr<TImpl> m_impl;
  // The literal bytes every match starts with (at most two), so that most subjects that
  // cannot match are turned away without calling the engine.
  std::string m_prefix;
  // A byte every match holds somewhere, or -1 when the engine names none.
  int m_required = -1;
  bool m_caseless = false;
};
