// The bodies of the modern JavaScript rules, for the units that scan with them: each
// includes this once, so the compiler can inline the rules into its own token loop instead
// of calling across units for every token. Only SynModernJavaScript.cpp and the JavaScript
// family's highlighters include it.
#pragma once

#include <cstring>
#include <string_view>

#include "highlight/SynFindStop.h"
#include "highlight/SynScanTools.h"
#include "highlight/SynScanner.h"
#include "highlight/languages/SynModernJavaScript.h"
namespace modern_js_rules {

inline constexpr const char* kWords =
    "break, case, catch, class, const, continue, debugger, default, delete, do, else, export, "
    "extends, false, finally, for, function, if, import, in, instanceof, new, null, return, "
    "super, switch, this, throw, true, try, typeof, var, void, while, with, yield, let, "
    "static, async, await, of, get, set, from, as, enum, implements, interface, package, "
    "private, protected, public, undefined, NaN, Infinity";

inline constexpr auto kSpace = ByteClass([](int c) { return c >= 1 && c <= 32; });
inline constexpr auto kNameStart = ByteClass([](int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$' || c >= 0x80;
});
inline constexpr auto kNameBytes =
    ByteClass([](int c) { return kNameStart[c] || (c >= '0' && c <= '9'); });
inline constexpr auto kDottedName = ByteClass([](int c) { return kNameBytes[c] || c == '.'; });
// JSX names take "-" (data-x) and ":" (xlink:href) and "." (Foo.Bar) as well.
inline constexpr auto kJSXName =
    ByteClass([](int c) { return kNameBytes[c] || c == '-' || c == ':' || c == '.'; });
inline constexpr auto kDigits = ByteClass([](int c) { return (c >= '0' && c <= '9') || c == '_'; });
inline constexpr auto kHexDigits = ByteClass([](int c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '_';
});
// Operators run together into one symbol token; brackets, quotes, "/" and "<" do not.
inline constexpr auto kOperators = ByteClass([](int c) {
  switch (c) {
    case '+':
    case '-':
    case '*':
    case '%':
    case '=':
    case '>':
    case '!':
    case '&':
    case '|':
    case '^':
    case '~':
    case '?':
    case ':':
    case ',':
    case ';':
    case '.':
      return true;
    default:
      return false;
  }
});
inline constexpr auto kTemplateText =
    ByteClass([](int c) { return !(c == 0 || c == '`' || c == '\\' || c == '$'); });
inline constexpr auto kJSXTextBytes =
    ByteClass([](int c) { return c != 0 && c != '<' && c != '{'; });

// How far a "<" looks for its tag's ">" and a "/" for its regex's end: a line of many
// that never close then costs linear time, not quadratic.
inline constexpr int kReach = 4096;

inline bool Is(const TByteClass& cls, char c) {
  return cls[static_cast<unsigned char>(c)];
}

// The keywords that are values (this, true, null, ...), after which a "/" divides.
inline bool KeywordIsValue(std::string_view word) {
  switch (word[0]) {
    case 't':
      return word == "this" || word == "true";
    case 's':
      return word == "super";
    case 'f':
      return word == "false";
    case 'n':
      return word == "null";
    case 'u':
      return word == "undefined";
    case 'N':
      return word == "NaN";
    case 'I':
      return word == "Infinity";
    default:
      return false;
  }
}

}  // namespace modern_js_rules

using namespace modern_js_rules;

inline void TSynModernJSRules::AddWords(TSynKeywordTable& words) {
  words.AddList(kWords, static_cast<int>(TJSToken::Keyword));
}

QM_INLINE_CALLEES inline int TSynModernJSRules::Scan(const char* line, int pos, TModernJSState& s,
                                                     TLineScratch& scratch, TJSToken& token) const {
  // Code is where nearly every token is; its own rules find the line's end.
  if (s.mode == TModernJSState::Code && !s.inTemplateText) [[likely]]
    return CodeToken(line, pos, s, scratch, token);
  if (line[pos] == 0) {
    token = TJSToken::EndOfLine;
    return pos;
  }
  switch (s.mode) {
    case TModernJSState::BlockComment:
      token = TJSToken::Comment;
      return CommentBody(line, pos, s);
    case TModernJSState::JSXChildren:
      return JSXChildren(line, pos, s, token);
    case TModernJSState::JSXTagOpen:
      return JSXTagToken(line, pos, s, token);
    case TModernJSState::Code:
      break;
  }
  return TemplateText(line, pos, s, token);
}

inline int TSynModernJSRules::CommentBody(const char* line, int pos, TModernJSState& s) const {
  for (;;) {
    pos = FindStop<false, '*'>(line, pos);
    if (line[pos] == 0) return pos;
    ++pos;
    if (line[pos] == '/') {
      s.mode = TModernJSState::Code;
      return pos + 1;
    }
  }
}

// A template's text up to its closing backtick, a "${" or an escape; the backtick closes
// it, and scanning goes on in the field of the template around it, if any.
inline int TSynModernJSRules::TemplateText(const char* line, int pos, TModernJSState& s,
                                           TJSToken& token) const {
  if (line[pos] == '$' && line[pos + 1] == '{') {
    token = TJSToken::TemplateField;
    s.inTemplateText = false;
    s.fieldBraces[s.templates - 1] = 0;
    s.regexAllowed = true;
    return pos + 2;
  }
  token = TJSToken::Template;
  int run = pos;
  for (;;) {
    run = Skip(line, run, kTemplateText);
    const char c = line[run];
    if (c == 0) return run;
    if (c == '\\') {
      run += line[run + 1] != 0 ? 2 : 1;
      continue;
    }
    if (c == '$') {
      if (line[run + 1] == '{') return run;
      ++run;
      continue;
    }
    // The closing backtick.
    --s.templates;
    s.inTemplateText = false;
    s.regexAllowed = false;
    return run + 1;
  }
}

inline int TSynModernJSRules::CodeToken(const char* line, int pos, TModernJSState& s,
                                        TLineScratch& scratch, TJSToken& token) const {
  const auto c = static_cast<unsigned char>(line[pos]);
  if (kSpace[c]) {
    token = TJSToken::Space;
    return Skip(line, pos + 1, kSpace);
  }
  const bool afterDot = scratch.afterDot;
  scratch.afterDot = false;
  if (kNameStart[c]) return WordToken(line, pos, s, afterDot, token);
  if ((c >= '0' && c <= '9') || (c == '.' && line[pos + 1] >= '0' && line[pos + 1] <= '9')) {
    token = TJSToken::Number;
    s.regexAllowed = false;
    return NumberEnd(line, pos);
  }
  switch (c) {
    case 0:
      token = TJSToken::EndOfLine;
      return pos;
    case '\'':
    case '"':
      token = TJSToken::String;
      s.regexAllowed = false;
      return StringEnd(line, pos);
    case '`':
      token = TJSToken::Template;
      if (s.templates < TModernJSState::kMaxTemplates) {
        ++s.templates;
        s.fieldBraces[s.templates - 1] = 0;
      }
      s.inTemplateText = true;
      return TemplateText(line, pos + 1, s, token);
    case '/':
      if (line[pos + 1] == '/') {
        token = TJSToken::Comment;
        return pos + static_cast<int>(std::strlen(line + pos));
      }
      if (line[pos + 1] == '*') {
        token = TJSToken::Comment;
        s.mode = TModernJSState::BlockComment;
        return CommentBody(line, pos + 2, s);
      }
      if (s.regexAllowed) {
        const int end = RegexEnd(line, pos);
        if (end > pos) {
          token = TJSToken::Regex;
          s.regexAllowed = false;
          return end;
        }
      }
      token = TJSToken::Symbol;
      s.regexAllowed = true;
      return line[pos + 1] == '=' ? pos + 2 : pos + 1;
    case '#':
      if (pos == 0 && line[1] == '!') {  // a hashbang line
        token = TJSToken::Comment;
        return static_cast<int>(std::strlen(line));
      }
      if (kNameStart[static_cast<unsigned char>(line[pos + 1])]) {
        token = TJSToken::PrivateName;
        s.regexAllowed = false;
        return Skip(line, pos + 1, kNameBytes);
      }
      break;
    case '@':
      if (kNameStart[static_cast<unsigned char>(line[pos + 1])]) {
        token = TJSToken::Decorator;
        return Skip(line, pos + 1, kDottedName);
      }
      break;
    case '(':
    case '[':
      token = TJSToken::Symbol;
      s.regexAllowed = true;
      return pos + 1;
    case ')':
    case ']':
      token = TJSToken::Symbol;
      s.regexAllowed = false;
      return pos + 1;
    case '{':
      token = TJSToken::Symbol;
      s.regexAllowed = true;
      // The innermost open construct counts the brace: a template's field, then an
      // attribute's expression, then a children's expression.
      if (s.templates > 0) {
        if (s.fieldBraces[s.templates - 1] < 7) ++s.fieldBraces[s.templates - 1];
      } else if (s.tagBraces > 0) {
        if (s.tagBraces < 7) ++s.tagBraces;
      } else if (s.jsxBraces > 0 && s.jsxBraces < 7) {
        ++s.jsxBraces;
      }
      return pos + 1;
    case '}':
      token = TJSToken::Symbol;
      s.regexAllowed = true;
      if (s.templates > 0) {
        if (s.fieldBraces[s.templates - 1] == 0) {
          token = TJSToken::TemplateField;
          s.inTemplateText = true;
          return pos + 1;
        }
        --s.fieldBraces[s.templates - 1];
      } else if (s.tagBraces > 0) {
        if (--s.tagBraces == 0) s.mode = TModernJSState::JSXTagOpen;
      } else if (s.jsxBraces > 0) {
        if (--s.jsxBraces == 0) s.mode = TModernJSState::JSXChildren;
      }
      return pos + 1;
    case '<':
      if (m_options.jsx && s.regexAllowed && JSXStartsAt(line, pos)) {
        s.mode = TModernJSState::JSXTagOpen;
        s.tagFromCode = true;
        return JSXTagToken(line, pos, s, token);
      }
      token = TJSToken::Symbol;
      s.regexAllowed = true;
      {
        int end = pos + 1;
        while (line[end] == '<' || line[end] == '=') ++end;
        return end;
      }
    default:
      break;
  }
  if (kOperators[c]) {
    token = TJSToken::Symbol;
    int end = pos + 1;
    if (c == '.' || (c == '?' && line[pos + 1] == '.' && !Is(kDigits, line[pos + 2]))) {
      // "." "?." "..." stand alone, and the word after them is a property.
      if (c == '?')
        end = pos + 2;
      else if (line[pos + 1] == '.' && line[pos + 2] == '.')
        end = pos + 3;
      scratch.afterDot = end - pos < 3;
      s.regexAllowed = end - pos == 3;
      return end;
    }
    while (kOperators[static_cast<unsigned char>(line[end])] && line[end] != '.') ++end;
    // "x++ / 2" divides; any other operator leaves room for an expression.
    const bool postfix = end - pos == 2 && (c == '+' || c == '-') && line[pos + 1] == c;
    s.regexAllowed = !postfix;
    return end;
  }
  token = TJSToken::Unrecognized;
  return pos + 1;
}

inline int TSynModernJSRules::WordToken(const char* line, int pos, TModernJSState& s, bool property,
                                        TJSToken& token) const {
  // One pass reads the word and gathers what its lookup needs.
  const TWordScan scan = ScanWord(line, pos, kNameBytes);
  const int end = scan.end;
  int kind = static_cast<int>(TJSToken::Identifier);
  if (!property) kind = LookupWord(m_words, line, pos, scan, kind);
  token = static_cast<TJSToken>(kind);
  // After most keywords an expression follows (return /re/); not after the values.
  s.regexAllowed = token == TJSToken::Keyword &&
                   !KeywordIsValue(std::string_view(line + pos, static_cast<size_t>(end - pos)));
  return end;
}

inline int TSynModernJSRules::NumberEnd(const char* line, int pos) {
  const char next = line[pos + 1];
  int run;
  if (line[pos] == '0' &&
      (next == 'x' || next == 'X' || next == 'o' || next == 'O' || next == 'b' || next == 'B')) {
    run = Skip(line, pos + 2, kHexDigits);
  } else {
    run = Skip(line, pos, kDigits);
    if (line[run] == '.') run = Skip(line, run + 1, kDigits);
    if (line[run] == 'e' || line[run] == 'E') {
      int exponent = run + 1;
      if (line[exponent] == '+' || line[exponent] == '-') ++exponent;
      if (line[exponent] >= '0' && line[exponent] <= '9') run = Skip(line, exponent, kDigits);
    }
  }
  if (line[run] == 'n') ++run;  // BigInt
  return run;
}

// "/.../flags": a "/" inside a class [...] or after a backslash does not close it.
inline int TSynModernJSRules::RegexEnd(const char* line, int pos) {
  bool inClass = false;
  for (int i = pos + 1;; ++i) {
    const char c = line[i];
    if (c == 0 || i - pos > kReach) return pos;
    if (c == '\\') {
      if (line[i + 1] == 0) return pos;
      ++i;
    } else if (c == '[') {
      inClass = true;
    } else if (c == ']') {
      inClass = false;
    } else if (c == '/' && !inClass) {
      if (i == pos + 1) return pos;  // "//" is a comment, handled before
      return Skip(line, i + 1, kNameBytes);
    }
  }
}

// A quoted string ends at its quote or its line; a backslash escapes one character.
inline int TSynModernJSRules::StringEnd(const char* line, int pos) {
  const char quote = line[pos];
  for (int i = pos + 1;; ++i) {
    i = quote == '"' ? FindStop<false, '"', '\\'>(line, i) : FindStop<false, '\'', '\\'>(line, i);
    const char c = line[i];
    if (c == 0) return i;
    if (c == '\\') {
      if (line[i + 1] == 0) return i + 1;
      ++i;
    } else {
      return i + 1;  // the quote
    }
  }
}

// "<Name", "<>", "</" where an expression may start. "<T," and "<T extends" are type
// parameters of a generic arrow function, and a tag must close on its line ("<T>(" too is
// a generic arrow), which keeps comparisons from opening elements.
inline bool TSynModernJSRules::JSXStartsAt(const char* line, int pos) const {
  const char next = line[pos + 1];
  if (next == '>') return true;
  if (!kNameStart[static_cast<unsigned char>(next)]) return false;
  const int nameEnd = Skip(line, pos + 1, kJSXName);
  int p = Skip(line, nameEnd, kSpace);
  if (line[p] == ',') return false;
  if (std::strncmp(line + p, "extends ", 8) == 0) return false;
  if (line[p] == '>' && line[p + 1] == '(') return false;
  for (int i = nameEnd; line[i] != 0 && i - pos < kReach; ++i)
    if (line[i] == '>') return true;
  return false;
}

inline void TSynModernJSRules::AfterElement(TModernJSState& s, bool openedInCode) {
  if (!openedInCode) {
    s.mode = TModernJSState::JSXChildren;
    return;
  }
  // Back in the expression the element stood in; inside an element's children that is a
  // {...} whose own brace is still open.
  s.mode = TModernJSState::Code;
  s.regexAllowed = false;
  if (s.jsxDepth > 0 && s.jsxBraces == 0) s.jsxBraces = 1;
}

inline int TSynModernJSRules::JSXTagToken(const char* line, int pos, TModernJSState& s,
                                          TJSToken& token) const {
  const auto c = static_cast<unsigned char>(line[pos]);
  if (kSpace[c]) {
    token = TJSToken::Space;
    return Skip(line, pos + 1, kSpace);
  }
  if (c == '<') {  // the tag's start with its name
    token = TJSToken::JSXTag;
    int end = pos + 1;
    const bool closing = line[end] == '/';
    if (closing) ++end;
    end = Skip(line, end, kJSXName);
    if (closing) {
      // "</name>" in one token, up to its ">" on this line.
      end = Skip(line, end, kSpace);
      if (line[end] == '>') ++end;
      bool openedInCode = true;
      if (s.jsxDepth > 0) {
        openedInCode = (s.fromCode >> (s.jsxDepth - 1)) & 1;
        s.fromCode = static_cast<std::uint8_t>(s.fromCode & ~(1u << (s.jsxDepth - 1)));
        --s.jsxDepth;
      }
      AfterElement(s, openedInCode);
    }
    return end;
  }
  if (c == '>') {
    token = TJSToken::JSXTag;
    s.mode = TModernJSState::JSXChildren;
    if (s.jsxDepth < TModernJSState::kMaxElements) {
      ++s.jsxDepth;
      if (s.tagFromCode)
        s.fromCode = static_cast<std::uint8_t>(s.fromCode | 1u << (s.jsxDepth - 1));
    }
    s.tagFromCode = false;
    s.jsxBraces = 0;
    return pos + 1;
  }
  if (c == '/' && line[pos + 1] == '>') {
    token = TJSToken::JSXTag;
    const bool openedInCode = s.tagFromCode;
    s.tagFromCode = false;
    AfterElement(s, openedInCode);
    return pos + 2;
  }
  if (c == '"' || c == '\'') {
    token = TJSToken::String;
    return StringEnd(line, pos);
  }
  if (c == '{') {  // an attribute's expression
    token = TJSToken::Symbol;
    s.mode = TModernJSState::Code;
    s.tagBraces = 1;
    s.regexAllowed = true;
    return pos + 1;
  }
  if (kNameStart[c]) {
    token = TJSToken::JSXAttribute;
    return Skip(line, pos + 1, kJSXName);
  }
  token = TJSToken::Symbol;
  return pos + 1;
}

inline int TSynModernJSRules::JSXChildren(const char* line, int pos, TModernJSState& s,
                                          TJSToken& token) const {
  const char c = line[pos];
  if (c == '{') {
    token = TJSToken::Symbol;
    s.mode = TModernJSState::Code;
    s.jsxBraces = 1;
    s.regexAllowed = true;
    return pos + 1;
  }
  if (c == '<') {
    s.mode = TModernJSState::JSXTagOpen;
    s.tagFromCode = false;
    return JSXTagToken(line, pos, s, token);
  }
  token = TJSToken::JSXText;
  return Skip(line, pos + 1, kJSXTextBytes);
}
