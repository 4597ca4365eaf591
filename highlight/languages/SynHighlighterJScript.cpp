// JavaScript highlighter. The first byte of each token picks its rule from a constant table;
// the keyword table has 253 buckets by the sum of its words' letter values, and its tests
// compare byte for byte, so that hash ignores case only in choosing the bucket. The scan
// looks words up in a copy hashed by byte codes, which gives every word the same kind.
#include "highlight/languages/SynHighlighterJScript.h"

#include <array>
#include <cstdint>

#include "highlight/SynFindStop.h"

namespace {

constexpr const char* kReservedWords =
    "abstract, boolean, break, byte, callee, case, catch, char, class, const, constructor, "
    "continue, debugger, default, delete, do, double, else, enum, export, extends, false, "
    "final, finally, float, for, function, goto, if, implements, import, in, instanceof, "
    "int, interface, long, NaN, native, new, null, package, private, protected, prototype, "
    "public, return, short, start, static, super, switch, synchronized, this, throw, throws, "
    "transient, true, try, typeof, var, void, while, with";

constexpr const char* kEventWords =
    "onAbort, onBlur, onChange, onClick, onDblClick, onError, onFocus, onKeyDown, "
    "onKeyPress, onKeyUp, onLoad, onMouseDown, onMouseMove, onMouseOut, onMouseOver, "
    "onMouseUp, onReset, onSelect, onSubmit, onUnload";

constexpr const char* kNonReservedWords =
    "abs, acos, action, alert, align, alinkColor, All, all, Anchor, anchor, anchors, "
    "appCodeName, Applet, applets, appName, appVersion, Area, Arguments, arguments, Array, "
    "asin, atan, atan2, back, background, bgColor, big, blink, blur, body, bold, Boolean, "
    "border, bottom, Button, call, caller, captureEvents, ceil, charAt, charCodeAt, "
    "Checkbox, checked, clear, clearInterval, clearTimeout, click, close, closed, color, "
    "complete, concat, confirm, cookie, cos, current, Date, defaultChecked, defaultSelected, "
    "defaultStatus, defaultValue, description, display, document, domain, E, elements, "
    "Embed, embeds, enabledPlugin, encoding, escape, eval, event, exp, fgColor, filename, "
    "FileUpload, find, fixed, Float, floor, focus, fontcolor, fontsize, Form, form, forms, "
    "forward, Frame, frames, fromCharCode, Function, getDate, getDay, getElementById, "
    "getFullYear, getHours, getMilliseconds, getMinutes, getMonth, getSeconds, getTime, "
    "getTimezoneOffset, getUTCDate, getUTCDay, getUTCFullYear, getUTCHours, "
    "getUTCMilliseconds, getUTCMinutes, getUTCMonth, getUTCSeconds, getYear, Global, go, "
    "handleEvent, hash, height, Hidden, History, history, home, host, hostname, href, "
    "hspace, Image, images, index, indexOf, Infinity, innerHeight, innerWidth, input, "
    "isFinite, isNaN, italics, java, javaEnabled, join, lastIndexOf, lastModified, Layer, "
    "layers, left, length, Link, link, linkColor, links, LN10, LN2, Location, location, "
    "locationbar, log, LOG10E, LOG2E, logon, lowsrc, match, Math, max, MAX_VALUE, menubar, "
    "method, MimeType, mimeTypes, min, MIN_VALUE, moveBy, moveTo, name, Navigator, "
    "navigator, NEGATIVE_INFINITY, netscape, next, Null, Number, Object, open, opener, "
    "Option, options, outerHeight, outerWidth, Packages, pageX, pageXOffset, pageY, "
    "pageYOffset, parent, parse, parseFloat, parseInt, Password, pathname, personalbar, PI, "
    "platform, Plugin, plugins, port, POSITIVE_INFINITY, pow, previous, print, prompt, "
    "protocol, Radio, random, referrer, refresh, RegExp, releaseEvents, reload, replace, "
    "Reset, reset, resizeBy, resizeTo, reverse, right, round, routeEvent, screen, scroll, "
    "scrollbars, scrollBy, scrollTo, search, Select, select, selected, selectedIndex, self, "
    "setDate, setFullYear, setHours, setInterval, setMilliseconds, setMinutes, setMonth, "
    "setSeconds, setTime, setTimeout, setUTCDate, setUTCFullYear, setUTCHours, "
    "setUTCMilliseconds, setUTCMinutes, setUTCMonth, setUTCSeconds, setYear, sin, slice, "
    "small, sort, split, sqrt, SQRT1_2, SQRT2, src, status, statusbar, stop, strike, String, "
    "style, sub, Submit, submit, substr, substring, suffixes, sup, tags, taint, "
    "taintEnabled, tan, target, Text, text, Textarea, title, toGMTString, toLocaleString, "
    "toLowerCase, toolbar, top, toSource, toString, toUpperCase, toUTCString, type, "
    "Undefined, undefined, unescape, untaint, unwatch, URL, userAgent, UTC, value, valueOf, "
    "visibility, vlinkColor, vspace, watch, width, Window, window, write, writeln, zIndex";

// Byte classes as constant tables, so the hot loops test one byte with one load.
template <class T, class Pred>
constexpr std::array<T, 256> ByteTable(Pred pred) {
  std::array<T, 256> t{};
  for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = static_cast<T>(pred(c));
  return t;
}
template <class Pred>
constexpr std::array<bool, 256> ByteClass(Pred pred) {
  return ByteTable<bool>(pred);
}

constexpr bool IsHexDigit(int c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr bool IsIdentByte(int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z');
}
// The identifier loop reads one table: a byte's code for the scan's hash, or -1 where the
// word ends.
constexpr auto kIdentCodes =
    ByteTable<std::int16_t>([](int c) { return IsIdentByte(c) ? c : -1; });
constexpr auto kHexDigits = ByteClass([](int c) { return IsHexDigit(c); });
constexpr auto kHexLetters =
    ByteClass([](int c) { return IsHexDigit(c) && !(c >= '0' && c <= '9'); });
constexpr auto kNumberChars =
    ByteClass([](int c) { return IsHexDigit(c) || c == '.' || c == 'x' || c == 'X'; });
constexpr auto kSpaceChars =
    ByteClass([](int c) { return c >= 1 && c <= 32 && c != 10 && c != 13; });
constexpr auto kLineEnds = ByteClass([](int c) { return c == 0 || c == 10 || c == 13; });

// The rule of a token, chosen by its first byte.
enum TRule : std::uint8_t {
  kUnknownRule,  // "#", "$", "@", "^", backslash, grave accent and 127 to 255
  kNullRule,
  kLFRule,
  kCRRule,
  kSpaceRule,
  kIdentRule,
  kNumberRule,
  kStringRule,
  kSlashRule,
  kOperatorRule,
  kSymbolRule,
};

constexpr auto kRules = ByteTable<TRule>([](int c) {
  if (c == 0) return kNullRule;
  if (c == '\n') return kLFRule;
  if (c == '\r') return kCRRule;
  if (c <= 32) return kSpaceRule;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') return kIdentRule;
  if (c >= '0' && c <= '9') return kNumberRule;
  switch (c) {
    case '\'':
    case '"':
      return kStringRule;
    case '/':
      return kSlashRule;
    case '&':
    case '%':
    case '*':
    case '+':
    case '-':
    case '.':
    case '|':
      return kOperatorRule;
    case '!':
    case '(':
    case ')':
    case ',':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case ']':
    case '{':
    case '}':
    case '~':
      return kSymbolRule;
    default:
      return kUnknownRule;
  }
});

// Registering touches no table: they are all constants.
const bool kRegistered = RegisterHighlighterClass<TSynJScriptSyn>("TSynJScriptSyn");

}  // namespace

// The longest built-in names (FinalizationRegistry) add up past the usual table.
constexpr int kModernWordBuckets = 2 * kByteCodeBuckets;

const TSynValueTable& TSynJScriptSyn::CharValues() {
  return kCaselessLetterValues;
}

TSynJScriptSyn::TSynJScriptSyn(TComponent* owner)
    : TSynScannerOf(owner, EndOfLine, Normal),
      m_commentAttri(AddStyle("Comment", fsItalic)),
      m_identifierAttri(AddStyle("Identifier")),
      m_keyAttri(AddStyle("Reserved word", fsBold)),
      m_nonReservedKeyAttri(AddStyle("Non-reserved keyword")),
      m_eventAttri(AddStyle("Event")),
      m_numberAttri(AddStyle("Number")),
      m_spaceAttri(AddStyle("Space")),
      m_stringAttri(AddStyle("String")),
      m_symbolAttri(AddStyle("Symbol")),
      m_keywords(CharValues(), kBucketCount, TSynKeywordTable::TMatch::Exact, Identifier),
      m_scanKeywords(kByteCodeValues, kByteCodeBuckets, TSynKeywordTable::TMatch::Exact,
                     Identifier),
      m_modernWords(kByteCodeValues, kModernWordBuckets, TSynKeywordTable::TMatch::Exact,
                    static_cast<int>(TJSToken::Identifier)),
      m_modernRules(m_modernWords, TSynModernJSRules::TOptions{}) {
  SetResumable(/*modernToo=*/false);
  SetBlankRules(Space, kSpaceChars);
  ConnectStyles();
  SetRoleStyles(m_commentAttri, m_identifierAttri, m_keyAttri, m_stringAttri, m_spaceAttri,
                m_symbolAttri);
  SetKindStyle(Comment, m_commentAttri);
  SetKindStyle(Identifier, m_identifierAttri);
  SetKindStyle(Key, m_keyAttri);
  SetKindStyle(Number, m_numberAttri);
  SetKindStyle(Space, m_spaceAttri);
  SetKindStyle(String, m_stringAttri);
  SetKindStyle(Symbol, m_symbolAttri);
  SetKindStyle(NonReservedKey, m_nonReservedKeyAttri);
  SetKindStyle(Event, m_eventAttri);
  SetKindStyle(Template, m_stringAttri);
  SetKindStyle(TemplateField, m_symbolAttri);
  SetKindStyle(Regex, m_stringAttri);
  SetKindStyle(PrivateName, m_identifierAttri);
  SetKindStyle(Decorator, m_nonReservedKeyAttri);

  for (TSynKeywordTable* table : {&m_keywords, &m_scanKeywords}) {
    table->AddList(kReservedWords, Key);
    table->AddList(kEventWords, Event);
    table->AddList(kNonReservedWords, NonReservedKey);
  }
  InitModernWords();
  SetDefaultFilter("Javascript Files (*.js)|*.js");
  m_range = Normal;
}

TSynCharSet TSynJScriptSyn::WordCharacters() const {
  static const TSynCharSet set = IdentifierWordCharacters();
  return set;
}

void TSynJScriptSyn::AdvanceToken() {
  if (m_syntax == TSynSyntax::Modern)
    ModernAdvanceToken();
  else
    ClassicAdvanceToken();
}

// The line loops have this function and its rules inline; each rule works on a local copy
// of the scan position and stores it once. They are declared inline because the library is
// built position-independent, where the compiler inlines no function with external linkage
// (another module could replace it at load time).
inline void TSynJScriptSyn::ClassicAdvanceToken() {
  m_tokenPos = m_run;
  // Any state but an open comment scans as Normal and is kept as it is.
  if (m_range == BlockComment) [[unlikely]] {
    CommentContinuationProc();
    return;
  }
  // The commonest rules first, each by a test of its own, which the branch predictor follows
  // better than one jump through a table; the rest by a switch.
  const TRule rule = kRules[At()];
  if (rule == kSymbolRule) {
    m_tokenKind = Symbol;
    ++m_run;
    return;
  }
  if (rule == kSpaceRule) {
    SpaceProc();
    return;
  }
  if (rule == kIdentRule) {
    IdentProc();
    return;
  }
  if (rule == kOperatorRule) {
    OperatorProc();
    return;
  }
  if (rule == kNullRule) {
    m_tokenKind = EndOfLine;
    return;
  }
  switch (rule) {
    case kStringRule:
      StringProc();
      return;
    case kSlashRule:
      SlashProc();
      return;
    case kNumberRule:
      NumberProc();
      return;
    case kLFRule:
      m_tokenKind = Space;
      ++m_run;
      return;
    case kCRRule:
      m_tokenKind = Space;
      m_run += At(1) == '\n' ? 2 : 1;
      return;
    default:  // kUnknownRule
      m_tokenKind = Unrecognized;
      ++m_run;
      return;
  }
}

inline void TSynJScriptSyn::IdentProc() {
  const unsigned char* line = Bytes();
  const int start = m_run;
  // The first byte is a letter or "_", so the word is never empty.
  int run = start;
  TSynHashSum hash = 0;
  std::uint64_t lastBytes = 0;
  for (unsigned char c = line[run];; c = line[++run]) {
    const int code = kIdentCodes[c];
    if (code < 0) break;
    hash += static_cast<TSynHashSum>(code);
    lastBytes = TSynKeywordTable::ShiftIn(lastBytes, c);
  }
  m_run = run;
  m_tokenKind = m_scanKeywords.Lookup(m_line + start, run - start, HashOfSum(hash), lastBytes,
                                      Identifier);
}

inline void TSynJScriptSyn::NumberProc() {
  m_tokenKind = Number;
  const unsigned char* line = Bytes();
  const int start = m_run;
  const bool leadingZero = line[start] == '0';
  bool hex = false;
  int run = start + 1;
  for (unsigned char c = line[run]; kNumberChars[c]; c = line[run]) {
    if (c == '.') {
      if (line[run + 1] == '.') break;
    } else if (kHexLetters[c]) {
      if (!hex) break;
    } else if (c == 'x' || c == 'X') {
      if (!leadingZero || run != start + 1 || !kHexDigits[line[run + 1]]) break;
      hex = true;
    }
    ++run;
  }
  m_run = run;
}

// A backslash escapes exactly the next character, so 'C:\\' closes at its last quote
// (JScriptTest, "escaped backslash closes"); the closing quote, or the line break that cut
// the string, belongs to it.
inline void TSynJScriptSyn::StringProc() {
  m_tokenKind = String;
  m_run = StringEnd(m_run);
}

inline int TSynJScriptSyn::StringEnd(int pos) const {
  const unsigned char* line = Bytes();
  int run = pos;
  const unsigned char quote = line[run];
  // Three quotes in a row must not close at the second or third.
  if (line[run + 1] == quote && line[run + 2] == quote) run += 2;
  ++run;
  for (;;) {
    run = quote == '"' ? FindStop<false, '\n', '\r', '\\', '"'>(m_line, run)
                       : FindStop<false, '\n', '\r', '\\', '\''>(m_line, run);
    const unsigned char c = line[run];
    if (c == '\\') {
      if (kLineEnds[line[run + 1]]) {
        ++run;
        break;
      }
      run += 2;
      continue;
    }
    break;  // the quote or a line end
  }
  return line[run] != 0 ? run + 1 : run;
}

inline void TSynJScriptSyn::SlashProc() {
  switch (At(1)) {
    case '*':
      m_tokenKind = Comment;
      m_range = BlockComment;
      m_run += 2;
      ScanBlockCommentBody();
      break;
    case '/': {
      m_tokenKind = Comment;
      const unsigned char* line = Bytes();
      int run = m_run + 2;
      while (!kLineEnds[line[run]]) ++run;
      m_run = run;
      break;
    }
    case '=':
      m_tokenKind = Symbol;
      m_run += 2;
      break;
    default:
      m_tokenKind = Symbol;
      ++m_run;
      break;
  }
}

inline void TSynJScriptSyn::ScanBlockCommentBody() {
  const unsigned char* line = Bytes();
  int run = m_run;
  for (;;) {
    // Up to a line end or a star, sixteen bytes at a time.
    run = FindStop<false, '\n', '\r', '*'>(m_line, run);
    if (line[run] != '*') break;  // the line ends inside the comment
    ++run;
    if (line[run] == '/') {
      ++run;
      m_range = Normal;
      break;
    }
  }
  m_run = run;
}

inline void TSynJScriptSyn::CommentContinuationProc() {
  if (At() == 0) {
    m_tokenKind = EndOfLine;
    return;
  }
  m_tokenKind = Comment;
  if (At() == '*' && At(1) == '/') {
    m_run += 2;
    m_range = Normal;
    return;
  }
  ++m_run;  // at least one character, even a line break
  ScanBlockCommentBody();
}

inline void TSynJScriptSyn::OperatorProc() {
  m_tokenKind = Symbol;
  const unsigned char first = At();
  const unsigned char next = At(1);
  int length = 1;
  // Tests rather than a switch, the commonest first: a jump through a table is the harder
  // one to predict.
  if (first == '.') {
    if (next == '.' && At(2) == '.') length = 3;  // two dots stay two tokens
  } else if (first == '&' || first == '+' || first == '|') {
    if (next == first || next == '=') length = 2;
  } else if (first == '-') {
    if (next == '-' || next == '=' || next == '>') length = 2;
  } else {
    // "%" and "*"
    if (next == '=') length = 2;
  }
  m_run += length;
}

// The line loops come last, after every rule they take inline.
void TSynJScriptSyn::BeginLine(const char* text, int lineNumber) {
  StartLine(text, lineNumber);
  if (m_syntax == TSynSyntax::Modern) {
    // What the modern rules know of a line's earlier tokens starts afresh with each line.
    m_modernScratch = {};
    m_metaProperty = 0;
    ModernAdvanceToken();
  } else {
    ClassicAdvanceToken();
  }
}

QM_INLINE_CALLEES void TSynJScriptSyn::ScanToLineEnd() {
  if (m_syntax == TSynSyntax::Modern)
    ModernScanToLineEnd();
  else
    ClassicScanToLineEnd();
}

// Whether a comment is open is all the classic state, and no token but a string or a
// comment holds a quote or a slash: every quote and slash outside them starts a token. So
// the scan goes from one of those bytes to the next, over the rest sixteen bytes at a time,
// and follows only strings and comments as their rules read them. A slash-star comment,
// whose line breaks only cut it into tokens, ends at the first "*/" after its "/*".
inline void TSynJScriptSyn::ClassicScanToLineEnd() {
  if (m_tokenKind == EndOfLine) return;
  const unsigned char* line = Bytes();
  int run = m_run;
  for (;;) {
    if (m_range == BlockComment) {
      for (;;) {
        run = FindStop<false, '*'>(m_line, run);
        if (line[run] == 0) break;
        if (line[++run] == '/') {
          ++run;
          m_range = Normal;
          break;
        }
      }
      if (line[run] == 0) break;
    }
    run = FindStop<false, '\'', '"', '/'>(m_line, run);
    const unsigned char c = line[run];
    if (c == 0) break;
    if (c != '/') {
      run = StringEnd(run);
      continue;
    }
    const unsigned char next = line[run + 1];
    if (next == '*') {
      m_range = BlockComment;
      run += 2;
    } else if (next == '/') {
      run += 2;
      while (!kLineEnds[line[run]]) ++run;  // a line break left in the text ends it too
    } else {
      ++run;
    }
  }
  m_tokenPos = m_run = run;
  m_tokenKind = EndOfLine;
}

QM_INLINE_CALLEES void TSynJScriptSyn::ForEachToken(TTokenVisitor visit, void* context) {
  if (m_syntax == TSynSyntax::Modern) {
    ModernForEachToken(visit, context);
    return;
  }
  while (m_tokenKind != EndOfLine) {
    if (!visit(context, m_tokenPos, m_run - m_tokenPos, m_tokenKind, CurrentTokenStyle()))
      return;
    ClassicAdvanceToken();
  }
}

// Here, where the compiler sees AdvanceToken, so the line loop has it inline.
template class TSynScannerOf<TSynJScriptSyn>;
