// A forward walk over the markup with a stack of open names, rather than a walk backwards:
// comments and quoted attribute values can only be told apart from tags going forwards.
// Callers hand over a bounded tail of the document, so the walk stays short however large
// the file; a closing tag whose start lies before that tail is simply not matched.
#include "platform/editor/OpenTag.h"

#include <algorithm>
#include <vector>

#include "platform/editor/MarkupNames.h"

namespace {

constexpr size_t kUnfinished = std::string_view::npos - 1;

using markup::IsNameChar;
using markup::IsNameStart;
using markup::IsVoidElement;

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b, bool html) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (html ? Lower(a[i]) != Lower(b[i]) : a[i] != b[i]) return false;
  return true;
}

// The position after `end` searched from `from`, or npos.
size_t After(std::string_view text, size_t from, std::string_view end) {
  const size_t at = text.find(end, from);
  return at == std::string_view::npos ? at : at + end.size();
}

// The position of "</name" (any case) from `from`, or npos.
size_t FindEndTag(std::string_view text, size_t from, std::string_view name) {
  for (size_t at = text.find("</", from); at != std::string_view::npos;
       at = text.find("</", at + 2)) {
    const std::string_view candidate = text.substr(at + 2, name.size());
    const size_t next = at + 2 + name.size();
    if (SameName(candidate, name, true) && (next >= text.size() || !IsNameChar(text[next])))
      return at;
  }
  return std::string_view::npos;
}

// The end of a start tag whose name ends at `from`: the position after its ">" (quoted
// values may hold one), whether it closed itself, or npos when the text ends first.
size_t TagEnd(std::string_view text, size_t from, bool& selfClosing) {
  char quote = 0;
  for (size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      selfClosing = i > from && text[i - 1] == '/';
      return i + 1;
    } else if (c == '<') {
      // A tag left unfinished: what follows starts afresh.
      return kUnfinished;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::string NearestOpenTag(std::string_view text, bool html) {
  std::vector<std::string_view> open;
  size_t i = 0;
  while ((i = text.find('<', i)) != std::string_view::npos) {
    const std::string_view rest = text.substr(i);
    size_t next = std::string_view::npos;
    if (rest.starts_with("<!--")) {
      next = After(text, i + 4, "-->");
    } else if (rest.starts_with("<![CDATA[")) {
      next = After(text, i + 9, "]]>");
    } else if (rest.starts_with("<?")) {
      next = After(text, i + 2, "?>");
    } else if (rest.starts_with("<%")) {
      next = After(text, i + 2, "%>");
    } else if (rest.starts_with("<!")) {
      next = After(text, i + 2, ">");
    } else if (rest.starts_with("</")) {
      size_t end = i + 2;
      while (end < text.size() && IsNameChar(text[end])) ++end;
      const std::string_view name = text.substr(i + 2, end - i - 2);
      for (size_t k = open.size(); k-- > 0;)
        if (SameName(open[k], name, html)) {
          open.resize(k);
          break;
        }
      next = After(text, end, ">");
      if (next == std::string_view::npos) next = end;
    } else if (i + 1 < text.size() && IsNameStart(text[i + 1])) {
      size_t end = i + 1;
      while (end < text.size() && IsNameChar(text[end])) ++end;
      const std::string_view name = text.substr(i + 1, end - i - 1);
      bool selfClosing = false;
      next = TagEnd(text, end, selfClosing);
      if (next == std::string_view::npos) break;  // the text ends inside the tag
      if (next == kUnfinished) {
        i = end;
        continue;
      }
      if (selfClosing || (html && IsVoidElement(name))) {
        i = next;
        continue;
      }
      open.push_back(name);
      if (html && (SameName(name, "script", true) || SameName(name, "style", true))) {
        next = FindEndTag(text, next, name);
        if (next == std::string_view::npos) break;  // still inside its raw text
      }
    } else {
      next = i + 1;
    }
    if (next == std::string_view::npos) return {};  // inside a comment or a declaration
    i = next;
  }
  return open.empty() ? std::string() : std::string(open.back());
}
