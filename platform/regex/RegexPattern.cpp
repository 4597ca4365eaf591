// PCRE2 behind TRegexPattern.
#include "platform/regex/RegexPattern.h"

// The unsuffixed pcre2_ names in pcre2.h resolve to the 8-bit library only if the width is set
// before the header is included, so this define must stay above it.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace {

// The header keeps the compiled code as void* so that users of the class need not include pcre2.h;
// the type is put back here.
pcre2_code* Code(void* code) {
  return static_cast<pcre2_code*>(code);
}

}  // namespace

// Everything that can fail comes before m_code is set. A throwing constructor runs no destructor,
// so nothing the engine allocated may still be held when the exception leaves.
TRegexPattern::TRegexPattern(std::string_view pattern, TOptions options) {
  uint32_t flags = options.caseless ? PCRE2_CASELESS : 0u;
  if (options.expression)
    flags |= PCRE2_MULTILINE | PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  else
    flags |= PCRE2_LITERAL;  // bytes as they are; caseless then folds ASCII letters only
  // The context serves the newline setting alone: ANYCRLF makes the multiline "^" and "$" see CR,
  // LF and CR LF as breaks, whatever default the library was built with.
  pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
  pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data() ? pattern.data() : ""),
                                   pattern.size(), flags, &error, &offset, context);
  // Freed before the result is looked at, so that the failing path releases it too.
  pcre2_compile_context_free(context);
  if (!code) {
    PCRE2_UCHAR buffer[256];
    pcre2_get_error_message(error, buffer, sizeof buffer);
    throw ERegexError(std::string("Invalid regular expression: ") +
                      reinterpret_cast<const char*>(buffer) + " at offset " +
                      std::to_string(offset));
  }
  // JIT is an optimisation only; the interpreter gives the same answers without it.
  pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
  m_code = code;
  m_expression = options.expression;
}

TRegexPattern::~TRegexPattern() {
  pcre2_code_free(Code(m_code));
}

// The block is sized for this pattern's capture groups, so a space goes with the pattern it was
// made from.
TRegexPattern::TMatchSpace::TMatchSpace(const TRegexPattern& pattern)
    : m_data(pcre2_match_data_create_from_pattern(Code(pattern.m_code), nullptr)) {}

TRegexPattern::TMatchSpace::~TMatchSpace() {
  pcre2_match_data_free(static_cast<pcre2_match_data*>(m_data));
}

// The whole text goes to the engine with an offset rather than a cut-off tail, so a look-behind or
// "^" at `from` still sees what comes before it, and the offsets returned count from the beginning
// of `text`.
bool TRegexPattern::Next(TMatchSpace& space, std::string_view text, size_t from, size_t& start,
                         size_t& end) const {
  // `from` equal to the size is still searched, since an empty match can lie at the very end; a
  // caller stepping on from that match lands one past it and ends here.
  if (from > text.size()) return false;
  auto* data = static_cast<pcre2_match_data*>(space.m_data);
  const char* subject = text.data() ? text.data() : "";
  const int rc = pcre2_match(Code(m_code), reinterpret_cast<PCRE2_SPTR>(subject), text.size(),
                             from, 0, data, nullptr);
  // Negative covers both "no match" and an engine error; the caller sees the two alike.
  if (rc < 0) return false;
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
  start = ovector[0];
  end = ovector[1];
  // \K in a lookbehind can report an end before the start; treat it as an empty match there.
  if (end < start) end = start;
  return true;
}

// Runs the match again, anchored at `start`, and lets the engine build only the replacement, not
// the whole text with it put in. `text` must be the text that was searched, as the surroundings
// can decide whether the pattern matches.
std::string TRegexPattern::Expand(TMatchSpace& space, std::string_view text, size_t start,
                                  std::string_view replacement) const {
  if (!m_expression) return std::string(replacement);
  auto* data = static_cast<pcre2_match_data*>(space.m_data);
  const char* subject = text.data() ? text.data() : "";
  const uint32_t flags = PCRE2_ANCHORED | PCRE2_SUBSTITUTE_EXTENDED |
                         PCRE2_SUBSTITUTE_REPLACEMENT_ONLY | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH |
                         PCRE2_SUBSTITUTE_UNSET_EMPTY;
  std::string out(replacement.size() + 64, '\0');
  // The first try uses a guessed size. If that is too small, OVERFLOW_LENGTH makes the engine
  // report the size it needs, closing zero included, and the second try has exactly that.
  for (int attempt = 0; attempt < 2; ++attempt) {
    PCRE2_SIZE length = out.size();
    const int rc = pcre2_substitute(
        Code(m_code), reinterpret_cast<PCRE2_SPTR>(subject), text.size(), start, flags, data,
        nullptr, reinterpret_cast<PCRE2_SPTR>(replacement.data() ? replacement.data() : ""),
        replacement.size(), reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
    if (rc == PCRE2_ERROR_NOMEMORY) {
      out.resize(length);
      continue;
    }
    if (rc < 0) {
      PCRE2_UCHAR buffer[256];
      pcre2_get_error_message(rc, buffer, sizeof buffer);
      throw ERegexError(std::string("Invalid replacement: ") +
                        reinterpret_cast<const char*>(buffer));
    }
    if (rc == 0) throw ERegexError("Invalid replacement: no match at the given place");
    // On success `length` leaves out the closing zero, so this trims the buffer to the text
    // itself.
    out.resize(length);
    return out;
  }
  throw ERegexError("Invalid replacement: the text does not fit");
}

// A plain substring search, which may say true needlessly: an escaped backslash followed by "n"
// counts as a line feed. That costs speed only, while a wrong false could lose matches. "foo\d+"
// passes every test and gives false.
bool TRegexPattern::MayCrossLines(std::string_view e) {
  static constexpr std::string_view kCrossing[] = {
      "\\n", "\\r", "\\s", "\\S", "\\D", "\\W", "\\R", "\\v", "\\V", "\\h", "\\H",
      "\\N", "[^", "\\x", "\\o", "\\0", "\\c", "\\C", "\\p", "\\P", "\\X", "(?",
      "\\e", "\\f", "\\Q", "\\E", "\\K", "\\G", "\\A", "\\z", "\\Z", "\\u"};
  for (std::string_view crossing : kCrossing)
    if (e.find(crossing) != std::string_view::npos) return true;
  // A class range can start below the line feed ("[\t-z]"), a POSIX class can take one
  // ("[[:space:]]"), "\12" is a line feed where the pattern has fewer groups, and a pattern
  // may hold control characters as they are.
  static constexpr std::string_view kAlsoCrossing[] = {"\\t", "\\a", "[:"};
  for (std::string_view crossing : kAlsoCrossing)
    if (e.find(crossing) != std::string_view::npos) return true;
  for (size_t i = 0; i < e.size(); ++i) {
    if (static_cast<unsigned char>(e[i]) < 0x20) return true;
    // Takes back-references along with octal escapes, as telling them apart would need a count of
    // the groups.
    if (e[i] == '\\' && i + 1 < e.size() && e[i + 1] >= '1' && e[i + 1] <= '9') return true;
  }
  return false;
}
