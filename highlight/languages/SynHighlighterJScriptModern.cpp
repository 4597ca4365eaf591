// Today's JavaScript on the JavaScript highlighter: the shared modern rule core scans every
// token (template literals over lines, regular expressions told from division, numbers,
// private names); this unit gives it the standard built-in objects and the browser's
// globals as non-reserved words, and makes a contextual word a keyword only where it
// stands as one: "get x()" but "map.get(k)" and "let get = 1".
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "highlight/SynFindStop.h"
#include "highlight/SynScanTools.h"
#include "highlight/languages/SynHighlighterJScript.h"
#include "highlight/languages/SynModernJavaScriptRules.h"

namespace {

// The built-in objects and functions of ES2024 and the globals every browser page has.
constexpr const char* kGlobals =
    "AggregateError, Array, ArrayBuffer, Atomics, BigInt, BigInt64Array, BigUint64Array, "
    "Boolean, DataView, Date, Error, EvalError, FinalizationRegistry, Float32Array, "
    "Float64Array, Function, Int8Array, Int16Array, Int32Array, Intl, JSON, Map, Math, Number, "
    "Object, Promise, Proxy, RangeError, ReferenceError, Reflect, RegExp, Set, "
    "SharedArrayBuffer, String, Symbol, SyntaxError, TypeError, Uint8Array, "
    "Uint8ClampedArray, Uint16Array, Uint32Array, URIError, WeakMap, WeakRef, WeakSet, "
    "globalThis, arguments, decodeURI, decodeURIComponent, encodeURI, encodeURIComponent, "
    "eval, isFinite, isNaN, parseFloat, parseInt, "
    "window, document, console, navigator, location, history, screen, localStorage, "
    "sessionStorage, fetch, alert, confirm, prompt, setTimeout, setInterval, clearTimeout, "
    "clearInterval, requestAnimationFrame, cancelAnimationFrame, queueMicrotask, "
    "structuredClone, atob, btoa, self";

// The modern token classes as this highlighter's kinds. The rule core gives Type only to
// the words of kGlobals here, and no JSX classes, which this highlighter does not ask for.
constexpr std::array<int, kJSTokenCount> kKinds = [] {
  using K = TSynJScriptSyn;
  std::array<int, kJSTokenCount> t{};
  auto set = [&t](TJSToken token, int kind) { t[static_cast<size_t>(token)] = kind; };
  set(TJSToken::Comment, K::Comment);
  set(TJSToken::Identifier, K::Identifier);
  set(TJSToken::Keyword, K::Key);
  set(TJSToken::EndOfLine, K::EndOfLine);
  set(TJSToken::Number, K::Number);
  set(TJSToken::Space, K::Space);
  set(TJSToken::String, K::String);
  set(TJSToken::Symbol, K::Symbol);
  set(TJSToken::Template, K::Template);
  set(TJSToken::TemplateField, K::TemplateField);
  set(TJSToken::Regex, K::Regex);
  set(TJSToken::PrivateName, K::PrivateName);
  set(TJSToken::Decorator, K::Decorator);
  set(TJSToken::Type, K::NonReservedKey);
  set(TJSToken::JSXTag, K::Symbol);
  set(TJSToken::JSXAttribute, K::Identifier);
  set(TJSToken::JSXText, K::Identifier);
  set(TJSToken::Unrecognized, K::Unrecognized);
  return t;
}();

// kNameStart is the rule core's.
constexpr auto kBlank = ByteClass([](int c) { return c == ' ' || c == '\t'; });
constexpr auto kDigit = ByteClass([](int c) { return c >= '0' && c <= '9'; });

// The words whose role the text around them decides; each is a keyword in the core's table.
bool IsContextualWord(std::string_view w) {
  switch (w.size()) {
    case 2:
      return w == "of" || w == "as";
    case 3:
      return w == "get" || w == "set";
    case 4:
      return w == "from";
    case 5:
      return w == "async";
    default:
      return false;
  }
}

}  // namespace

void TSynJScriptSyn::InitModernWords() {
  TSynModernJSRules::AddWords(m_modernWords);
  m_modernWords.AddList(kGlobals, static_cast<int>(TJSToken::Type));
  m_modern = TModernJSState{};
}

// Decided by what follows on the line: a word that ends the line reads as a name.
bool TSynJScriptSyn::ContextualWordIsName(std::string_view word, int end) const {
  const auto* bytes = reinterpret_cast<const unsigned char*>(m_line);
  const int next = Skip(m_line, end, kBlank);
  const bool blank = next > end;
  const unsigned char c = bytes[next];
  if (word == "from") return !(c == '"' || c == '\'');  // import x from "m"
  if (!blank) return true;                              // of(x), get[k], as;
  if (word == "as") return !kNameStart[c] && c != '{';  // import * as ns, export {a as b}
  if (word == "get" || word == "set")                   // get name(), set [key](v), get #x()
    return !(kNameStart[c] || kDigit[c] || c == '[' || c == '#' || c == '"' || c == '\'');
  if (word == "async") return !(kNameStart[c] || c == '(' || c == '*');
  // "of": for (const x of xs); "of = 1", "of, b" and "of)" are names.
  return !(kNameStart[c] || kDigit[c] || c == '[' || c == '(' || c == '{' || c == '"' ||
           c == '\'' || c == '`');
}

// Not flattened itself, so that the flattened line loops below take it in whole (a
// flattened callee stays a call).
inline void TSynJScriptSyn::ModernToken() {
  m_tokenPos = m_run;
  // Blanks in code are the commonest token, and change nothing.
  if (kSpace[At()] && m_modern.mode == TModernJSState::Code && !m_modern.inTemplateText) {
    m_tokenKind = Space;
    m_run = Skip(m_line, m_run + 1, kSpace);
    return;
  }
  TJSToken token;
  m_run = m_modernRules.Scan(m_line, m_run, m_modern, m_modernScratch, token);
  m_tokenKind = kKinds[static_cast<size_t>(token)];
  // Most tokens are no keyword and follow no "new" or "import": nothing more to decide.
  if (token != TJSToken::Keyword && m_metaProperty == 0) return;
  if (token == TJSToken::Space || token == TJSToken::Comment) return;
  const std::string_view text(m_line + m_tokenPos, static_cast<size_t>(m_run - m_tokenPos));
  if (token == TJSToken::Keyword && IsContextualWord(text) && ContextualWordIsName(text, m_run)) {
    token = TJSToken::Identifier;
    m_modern.regexAllowed = false;
  }
  // new.target and import.meta read as one keyword's parts.
  if (m_metaProperty == 2 && token == TJSToken::Identifier && (text == "target" || text == "meta"))
    token = TJSToken::Keyword;
  if (token == TJSToken::Keyword && (text == "new" || text == "import"))
    m_metaProperty = 1;
  else if (m_metaProperty == 1 && token == TJSToken::Symbol && text == ".")
    m_metaProperty = 2;
  else
    m_metaProperty = 0;
  m_tokenKind = kKinds[static_cast<size_t>(token)];
}

QM_INLINE_CALLEES void TSynJScriptSyn::ModernAdvanceToken() {
  ModernToken();
}

inline bool TSynJScriptSyn::RegexMayFollowWord(int start, int end, bool property) const {
  if (property) return false;
  const int kind =
      LookupWord(m_modernWords, m_line, start, end, static_cast<int>(TJSToken::Identifier));
  if (kind != static_cast<int>(TJSToken::Keyword)) return false;
  const std::string_view word(m_line + start, static_cast<size_t>(end - start));
  if (IsContextualWord(word) && ContextualWordIsName(word, end)) return false;
  return !KeywordIsValue(word);
}

namespace {

// The first bytes of the code tokens that set whether a "/" after them starts a regular
// expression whatever came before: after a word, the next of them decides for it, so the
// word itself need not be looked up. Numbers, strings, brackets and operators do; blanks,
// comments, decorators, template texts left open and stray bytes do not, nor "/", which
// reads it. A "<" is a comparison here: this highlighter opens no JSX element.
constexpr auto kDecidesRegex = ByteClass([](int c) {
  return (c >= '0' && c <= '9') || c == '\'' || c == '"' || c == '(' || c == ')' || c == '[' ||
         c == ']' || c == '{' || c == '}' || c == '<' || kOperators[c];
});

// What the last byte of a run of code tokens tells of the last token, where that is enough
// to know whether a "/" may follow: a bracket is a token of its own, and an operator other
// than "+", "-" and "." ends a run that is no "++", "--", "." or "...". The rest must be read.
enum TTail : std::uint8_t { kTailRead, kTailRegex, kTailDivision, kTailName };
constexpr auto kTails = [] {
  std::array<TTail, 256> t{};
  for (int c = 0; c < 256; ++c) {
    TTail tail = kTailRead;
    if (c == '(' || c == '[' || c == '{' || c == '}' || c == '<')
      tail = kTailRegex;
    else if (c == ')' || c == ']')
      tail = kTailDivision;
    else if (c == '.' || c == '+' || c == '-')
      tail = kTailRead;
    else if (kOperators[c])
      tail = kTailRegex;
    else if (kNameBytes[c])
      tail = kTailName;
    t[static_cast<size_t>(c)] = tail;
  }
  return t;
}();
// Before a run of name bytes, what makes it a property, a private name, a decorator or a
// number's part rather than a word of its own.
constexpr auto kJoinsName = ByteClass([](int c) { return c == '.' || c == '#' || c == '@'; });

}  // namespace

// Only the state counts here, and in code no token's kind but a word's changes it, and a
// word's only in whether a "/" may follow it. Template texts, JSX and comments open from an
// earlier line go by the token walk; code in a template's field or a JSX expression, where
// braces count, token by token; other code from one quote, slash or backtick to the next.
QM_INLINE_CALLEES void TSynJScriptSyn::ModernScanToLineEnd() {
  const auto* bytes = Bytes();
  TModernJSState& s = m_modern;
  while (m_tokenKind != EndOfLine) {
    if (s.mode != TModernJSState::Code || s.inTemplateText) {
      ModernToken();
      continue;
    }
    const int pos = s.templates == 0 && s.tagBraces == 0 && s.jsxBraces == 0
                        ? ScanPlainCodeState(m_run)
                        : ScanCodeState(m_run, INT_MAX);
    m_tokenPos = m_run = pos;
    if (bytes[pos] == 0) {
      m_tokenKind = EndOfLine;
    } else {
      // On by the token walk; what it keeps of the line's earlier tokens only names kinds.
      m_tokenKind = Template;
      m_metaProperty = 0;
    }
  }
}

// Words are skipped unread, and the last one is looked up only where that is still open at
// a "/", a template, the line's end or a token that leaves it as it is. Blanks and comments,
// which change nothing, are passed over in place; every other token scans by the rules.
inline int TSynJScriptSyn::ScanCodeState(int pos, int stop) {
  const auto* bytes = Bytes();
  TModernJSState& s = m_modern;
  int wordStart = -1;  // the word whose reading is still open
  int wordEnd = 0;
  bool wordIsProperty = false;
  const auto settleWord = [&] {
    if (wordStart < 0) return;
    s.regexAllowed = RegexMayFollowWord(wordStart, wordEnd, wordIsProperty);
    wordStart = -1;
  };
  while (pos < stop) {
    const unsigned char c = bytes[pos];
    if (kSpace[c]) {
      pos = Skip(m_line, pos + 1, kSpace);
      continue;
    }
    if (kNameStart[c]) {
      wordStart = pos;
      wordIsProperty = m_modernScratch.afterDot;
      m_modernScratch.afterDot = false;
      pos = Skip(m_line, pos + 1, kNameBytes);
      wordEnd = pos;
      continue;
    }
    if (c == '/' && (bytes[pos + 1] == '/' || bytes[pos + 1] == '*')) {
      m_modernScratch.afterDot = false;
      if (bytes[pos + 1] == '/') {
        pos += static_cast<int>(std::strlen(m_line + pos));
        continue;
      }
      // "*/" closes the comment at the earliest after its "/*".
      pos += 2;
      for (;;) {
        pos = FindStop<false, '*'>(m_line, pos);
        if (bytes[pos] == 0 || bytes[++pos] == '/') break;
      }
      if (bytes[pos] == 0) {
        s.mode = TModernJSState::BlockComment;
        break;
      }
      ++pos;
      continue;
    }
    if (!kDecidesRegex[c]) settleWord();
    if (c == 0) break;
    wordStart = -1;
    TJSToken token;
    pos = m_modernRules.Scan(m_line, pos, s, m_modernScratch, token);
    if (s.mode != TModernJSState::Code || s.inTemplateText) break;
    // Out of the last field: the rest goes from quote to slash again.
    if (stop == INT_MAX && s.templates == 0 && s.tagBraces == 0 && s.jsxBraces == 0) break;
  }
  settleWord();
  return pos;
}

// No token but a string, a comment, a regular expression, a division or a template holds a
// quote, a slash or a backtick, so every one of those bytes starts a token, and the code
// between them, passed over sixteen bytes at a time, changes nothing but whether a "/" may
// follow it. That is settled where it is read: at a slash, a backtick, a comment (which
// leaves it as it is) and the line's end; a string sets it whatever came before.
inline int TSynJScriptSyn::ScanPlainCodeState(int pos) {
  const auto* bytes = Bytes();
  TModernJSState& s = m_modern;
  for (;;) {
    const int at = FindStop<false, '/', '\'', '"', '`'>(m_line, pos);
    const unsigned char c = bytes[at];
    if (c != '"' && c != '\'') {
      SettleRegexAllowed(pos, at);
      if (c == 0) return at;
      if (c == '/' && bytes[at + 1] == '/') return at + static_cast<int>(std::strlen(m_line + at));
      if (c == '/' && bytes[at + 1] == '*') {
        pos = at + 2;
        for (;;) {
          pos = FindStop<false, '*'>(m_line, pos);
          if (bytes[pos] == 0 || bytes[++pos] == '/') break;
        }
        if (bytes[pos] == 0) {
          s.mode = TModernJSState::BlockComment;
          return pos;
        }
        ++pos;
        m_modernScratch.afterDot = false;
        continue;
      }
    }
    TJSToken token;
    pos = m_modernRules.Scan(m_line, at, s, m_modernScratch, token);
    if (s.inTemplateText || s.templates != 0) return pos;  // "`${" opens a field at once
  }
}

inline void TSynJScriptSyn::SettleRegexAllowed(int from, int to) {
  const auto* bytes = Bytes();
  int end = to;
  while (end > from && kSpace[bytes[end - 1]]) --end;
  if (end == from) return;  // blanks only
  switch (kTails[bytes[end - 1]]) {
    case kTailRegex:
      m_modern.regexAllowed = true;
      return;
    case kTailDivision:
      m_modern.regexAllowed = false;
      return;
    case kTailName: {
      int start = end - 1;
      while (start > from && kNameBytes[bytes[start - 1]]) --start;
      // After a "." the word is a property, blanks between or not.
      int before = start;
      while (before > from && kSpace[bytes[before - 1]]) --before;
      bool word = kNameStart[bytes[start]];
      if (before == from)
        word = word && !m_modernScratch.afterDot;
      else if (before == start)
        word = word && !kJoinsName[bytes[start - 1]];
      else
        word = word && bytes[before - 1] != '.';
      if (word) {
        m_modern.regexAllowed = RegexMayFollowWord(start, end, false);
        return;
      }
      break;
    }
    case kTailRead:
      break;
  }
  ScanCodeState(from, to);
}

QM_INLINE_CALLEES void TSynJScriptSyn::ModernForEachToken(TTokenVisitor visit, void* context) {
  while (m_tokenKind != EndOfLine) {
    if (!visit(context, m_tokenPos, m_run - m_tokenPos, m_tokenKind, CurrentTokenStyle()))
      return;
    ModernToken();
  }
}
