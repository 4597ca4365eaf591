// Perl's documentation and data sections: POD from a line that starts with "=" and a letter
// to the "=cut" line, and everything after a line that starts with __END__ or __DATA__
// (where POD may appear again). The rest of a program follows the classic rules.
#include <cstring>

#include "highlight/languages/SynHighlighterPerl.h"

namespace {

enum : TLineState {
  kCode = 0,
  kPod = 1,
  kData = 2,
  kPodInData = 3,
};

constexpr bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The line starts with `word` and no word character follows it.
bool StartsWithWord(const char* line, const char* word) {
  const size_t n = std::strlen(word);
  for (size_t i = 0; i < n; ++i)
    if (line[i] != word[i]) return false;
  return !IsWordChar(line[n]);
}

bool StartsPod(const char* line) {
  return line[0] == '=' && ((line[1] >= 'A' && line[1] <= 'Z') || (line[1] >= 'a' && line[1] <= 'z'));
}

}  // namespace

bool TSynPerlSyn::ModernLineProc() {
  if (m_range > kPodInData) m_range = kCode;  // a state these rules never leave
  if (At() == 0) {
    if (m_range == kCode) return false;
    m_tokenKind = EndOfLine;
    return true;
  }
  const bool lineStart = m_run == 0;
  const auto restOfLine = [this](int kind) {
    m_tokenKind = kind;
    m_run += static_cast<int>(std::strlen(m_line + m_run));
    return true;
  };
  switch (m_range) {
    case kCode:
      if (StartsPod(m_line)) {
        m_range = StartsWithWord(m_line, "=cut") ? kCode : kPod;
        return restOfLine(Pod);
      }
      if (StartsWithWord(m_line, "__END__") || StartsWithWord(m_line, "__DATA__")) {
        m_tokenKind = Key;
        m_run = m_line[2] == 'E' ? 7 : 8;
        m_range = kData;
        return true;
      }
      return false;
    case kPod:
    case kPodInData:
      if (lineStart && StartsWithWord(m_line, "=cut")) m_range = m_range == kPod ? kCode : kData;
      return restOfLine(Pod);
    default:  // kData
      if (lineStart && StartsPod(m_line)) {
        m_range = StartsWithWord(m_line, "=cut") ? kData : kPodInData;
        return restOfLine(Pod);
      }
      return restOfLine(Data);
  }
}
