// PCRE2 behind TRegex.
#include "platform/regex/Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cctype>
#include <cstring>

namespace {

bool IsMeta(char c) {
  return std::strchr("\\^$.|?*+()[]{}", c) != nullptr;
}
bool IsQuantifier(char c) {
  return c == '?' || c == '*' || c == '+' || c == '{';
}
bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The literal bytes an expression's every match begins with: plain characters and escaped
// punctuation from its start, up to two, and none that a quantifier or an alternative
// could make optional.
std::string LiteralPrefix(const std::string& e) {
  if (HasTopLevelAlternative(e)) return {};
  std::string prefix;
  size_t i = 0;
  while (i < e.size() && prefix.size() < 2) {
    char c = e[i];
    size_t next = i + 1;
    if (c == '\\') {
      if (i + 1 >= e.size()) break;
      c = e[i + 1];
      if (std::isalnum(static_cast<unsigned char>(c))) break;  // \d, \x41, ... are classes
      next = i + 2;
    } else if (IsMeta(c)) {
      break;
    }
    if (next < e.size() && IsQuantifier(e[next])) break;
    prefix += c;
    i = next;
  }
  return prefix;
}

// Whether the bytes hold `first` followed by `second` (by `second` in either case when
// `foldSecond`, which the caller sets for a letter only). A look sixteen bytes at a time
// measured no faster than stopping at each `first` with memchr, and more instructions where
// `first` is rare ("?>" in PHP code).
bool HoldsPair(const char* p, const char* end, char first, char second, bool foldSecond) {
  const char lower = foldSecond ? static_cast<char>(second | 0x20) : second;
  const char* stop = end - 1;
  while (p < stop) {
    p = static_cast<const char*>(std::memchr(p, first, static_cast<size_t>(stop - p)));
    if (!p) return false;
    if ((foldSecond ? static_cast<char>(p[1] | 0x20) : p[1]) == lower) return true;
    ++p;
  }
  return false;
}

}  // namespace

bool HasTopLevelAlternative(std::string_view e) {
  int depth = 0;
  bool inClass = false;
  for (size_t i = 0; i < e.size(); ++i) {
    const char c = e[i];
    if (c == '\\') {
      ++i;
    } else if (inClass) {
      if (c == ']') inClass = false;
    } else if (c == '[') {
      inClass = true;
      // A "]" right after "[" or "[^" is a member, not the end.
      if (i + 1 < e.size() && e[i + 1] == '^') ++i;
      if (i + 1 < e.size() && e[i + 1] == ']') ++i;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth > 0) --depth;
    } else if (c == '|' && depth == 0) {
      return true;
    }
  }
  return false;
}

struct TRegex::TImpl {
  pcre2_code* code = nullptr;
  pcre2_match_data* match = nullptr;
  ~TImpl() {
    if (match) pcre2_match_data_free(match);
    if (code) pcre2_code_free(code);
  }
};

TRegex::TRegex(std::string_view expression, bool caseless)
    : m_expression(expression), m_impl(std::make_unique<TImpl>()) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  m_impl->code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(m_expression.data()), m_expression.size(),
                    caseless ? PCRE2_CASELESS : 0u, &error, &offset, nullptr);
  if (!m_impl->code) {
    PCRE2_UCHAR buffer[256];
    pcre2_get_error_message(error, buffer, sizeof buffer);
    throw ERegexError("Invalid regular expression \"" + m_expression + "\" at offset " +
                      std::to_string(offset) + ": " + reinterpret_cast<const char*>(buffer));
  }
  m_prefix = LiteralPrefix(m_expression);
  m_caseless = caseless;
  // The byte every match must hold somewhere, as the engine knows it (an expression such as
  // "^ {0,3}```+$" has no literal start but needs a "`").
  uint32_t type = 0;
  uint32_t unit = 0;
  if (pcre2_pattern_info(m_impl->code, PCRE2_INFO_LASTCODETYPE, &type) == 0 && type == 1 &&
      pcre2_pattern_info(m_impl->code, PCRE2_INFO_LASTCODEUNIT, &unit) == 0 && unit < 256)
    m_required = static_cast<int>(unit);
  // JIT is an optimisation only; without it the interpreter gives the same answers.
  pcre2_jit_compile(m_impl->code, PCRE2_JIT_COMPLETE);
  m_impl->match = pcre2_match_data_create_from_pattern(m_impl->code, nullptr);
}

TRegex::~TRegex() = default;

bool TRegex::MayMatch(std::string_view subject) const {
  const char* begin = subject.data();
  const char* end = begin + subject.size();
  if (!m_prefix.empty() && !(m_caseless && IsAsciiLetter(m_prefix[0]))) {
    if (m_prefix.size() < 2) {
      if (!std::memchr(begin, m_prefix[0], subject.size())) return false;
    } else if (!HoldsPair(begin, end, m_prefix[0], m_prefix[1],
                          m_caseless && IsAsciiLetter(m_prefix[1]))) {
      return false;
    }
  }
  if (m_required < 0) return true;
  const char required = static_cast<char>(m_required);
  if (std::memchr(begin, required, subject.size())) return true;
  // Without case, the other case of a letter counts too.
  return m_caseless && IsAsciiLetter(required) &&
         std::memchr(begin, required ^ 0x20, subject.size()) != nullptr;
}

bool TRegex::Search(std::string_view subject, int& position, int& length) const {
  // Turn away a subject without the prefix before asking the engine.
  if (!MayMatch(subject)) return false;
  const char* data = subject.data() ? subject.data() : "";
  const int rc = pcre2_match(m_impl->code, reinterpret_cast<PCRE2_SPTR>(data), subject.size(), 0,
                             PCRE2_NOTEMPTY, m_impl->match, nullptr);
  if (rc < 0) return false;
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(m_impl->match);
  position = static_cast<int>(ovector[0]);
  length = static_cast<int>(ovector[1] - ovector[0]);
  return length > 0;
}
