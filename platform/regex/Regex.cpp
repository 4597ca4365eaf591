// PCRE2 behind TRegex.
#include "platform/regex/Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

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
  // JIT is an optimisation only; without it the interpreter gives the same answers.
  pcre2_jit_compile(m_impl->code, PCRE2_JIT_COMPLETE);
  m_impl->match = pcre2_match_data_create_from_pattern(m_impl->code, nullptr);
}

TRegex::~TRegex() = default;

bool TRegex::Search(std::string_view subject, int& position, int& length) const {
  const char* data = subject.data() ? subject.data() : "";
  const int rc = pcre2_match(m_impl->code, reinterpret_cast<PCRE2_SPTR>(data), subject.size(), 0,
                             PCRE2_NOTEMPTY, m_impl->match, nullptr);
  if (rc < 0) return false;
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(m_impl->match);
  position = static_cast<int>(ovector[0]);
  length = static_cast<int>(ovector[1] - ovector[0]);
  return length > 0;
}
