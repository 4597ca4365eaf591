// Document rules. The LF CR removal runs in one pass: removing one pair can only bring an LF
// and a CR that were apart next to each other, which a stack of the output catches, so the
// result equals the search-from-the-start-again loop without its quadratic time.
#include "app/DocumentRules.h"

bool IsDoubleSpaced(int lineCount, int emptyCount) {
  return lineCount >= 2 && emptyCount == lineCount / 2;
}

std::string RemoveLineFeedCarriageReturns(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\r' && !out.empty() && out.back() == '\n')
      out.pop_back();
    else
      out += c;
  }
  return out;
}

namespace {
char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
}  // namespace

bool SameDocumentPath(std::string_view a, std::string_view b, bool foldCase) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    if (!foldCase || AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

bool FileNamesIgnoreCase() {
#if defined(_WIN32) || defined(__APPLE__)
  return true;
#else
  return false;
#endif
}
