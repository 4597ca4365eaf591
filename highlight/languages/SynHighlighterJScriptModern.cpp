// Today's JavaScript on the JavaScript highlighter: the shared modern rule core scans every
// token (template literals over lines, regular expressions told from division, numbers,
// private names); this unit gives it the standard built-in objects and the browser's
// globals as non-reserved words, and makes a contextual word a keyword only where it
// stands as one: "get x()" but "map.get(k)" and "let get = 1".
#include <array>
#include <string_view>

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
bool TSynJScriptSyn::ContextualWordIsName(std::string_view word) const {
  const auto* bytes = reinterpret_cast<const unsigned char*>(m_line);
  const int next = Skip(m_line, m_run, kBlank);
  const bool blank = next > m_run;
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
  if (token == TJSToken::Keyword && IsContextualWord(text) && ContextualWordIsName(text)) {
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

QM_INLINE_CALLEES void TSynJScriptSyn::ModernScanToLineEnd() {
  while (m_tokenKind != EndOfLine) ModernToken();
}

QM_INLINE_CALLEES void TSynJScriptSyn::ModernForEachToken(TTokenVisitor visit, void* context) {
  while (m_tokenKind != EndOfLine) {
    if (!visit(context, m_tokenPos, m_run - m_tokenPos, m_tokenKind, CurrentTokenStyle()))
      return;
    ModernToken();
  }
}
