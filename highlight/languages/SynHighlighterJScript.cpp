// JavaScript highlighter. One dispatch on the first byte picks the rule of each token; words
// are looked up in 253 keyword buckets by the sum of their letters' values, then compared
// byte for byte, so the lookup ignores case only in choosing the bucket.
#include "highlight/languages/SynHighlighterJScript.h"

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
template <class Pred>
constexpr std::array<bool, 256> ByteClass(Pred pred) {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = pred(c);
  return t;
}

constexpr bool IsHexDigit(int c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

constexpr auto kIdentChars = ByteClass([](int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z');
});
constexpr auto kHexDigits = ByteClass([](int c) { return IsHexDigit(c); });
constexpr auto kHexLetters =
    ByteClass([](int c) { return IsHexDigit(c) && !(c >= '0' && c <= '9'); });
constexpr auto kNumberChars =
    ByteClass([](int c) { return IsHexDigit(c) || c == '.' || c == 'x' || c == 'X'; });
constexpr auto kSpaceChars =
    ByteClass([](int c) { return c >= 1 && c <= 32 && c != 10 && c != 13; });
constexpr auto kLineEnds = ByteClass([](int c) { return c == 0 || c == 10 || c == 13; });
// Where a comment body has to look closer: a line end or a star.
constexpr auto kCommentStops =
    ByteClass([](int c) { return c == 0 || c == 10 || c == 13 || c == '*'; });

bool IsIdentChar(unsigned char c) {
  return kIdentChars[c];
}
bool IsSpaceChar(unsigned char c) {
  return kSpaceChars[c];
}
bool IsLineBreakOrNul(unsigned char c) {
  return kLineEnds[c];
}
bool IsHexLetter(unsigned char c) {
  return kHexLetters[c];
}
bool IsNumberChar(unsigned char c) {
  return kNumberChars[c];
}

// The table is filled before the class joins the class list, as every instance expects.
const bool kRegistered =
    (TSynJScriptSyn::CharValues(), RegisterHighlighterClass<TSynJScriptSyn>("TSynJScriptSyn"));

}  // namespace

const TSynValueTable& TSynJScriptSyn::CharValues() {
  static const TSynValueTable table = [] {
    TSynValueTable t{};
    for (int c = 0; c < 256; ++c) {
      int value = 0;
      if (c >= 'A' && c <= 'Z') value = c - 64;
      if (c >= 'a' && c <= 'z') value = c - 'a' + 'A' - 64;
      if (c == '_') value = 31;
      t[static_cast<size_t>(c)] = value;
    }
    return t;
  }();
  return table;
}

TSynJScriptSyn::TSynJScriptSyn(TComponent* owner)
    : TSynScanner(owner, EndOfLine, Normal),
      m_commentAttri(AddStyle("Comment", fsItalic)),
      m_identifierAttri(AddStyle("Identifier")),
      m_keyAttri(AddStyle("Reserved word", fsBold)),
      m_nonReservedKeyAttri(AddStyle("Non-reserved keyword")),
      m_eventAttri(AddStyle("Event")),
      m_numberAttri(AddStyle("Number")),
      m_spaceAttri(AddStyle("Space")),
      m_stringAttri(AddStyle("String")),
      m_symbolAttri(AddStyle("Symbol")),
      m_keywords(CharValues(), kBucketCount, TSynKeywordTable::TMatch::Exact, Identifier) {
  ConnectStyles();
  SetKindStyle(Comment, m_commentAttri);
  SetKindStyle(Identifier, m_identifierAttri);
  SetKindStyle(Key, m_keyAttri);
  SetKindStyle(Number, m_numberAttri);
  SetKindStyle(Space, m_spaceAttri);
  SetKindStyle(String, m_stringAttri);
  SetKindStyle(Symbol, m_symbolAttri);
  SetKindStyle(NonReservedKey, m_nonReservedKeyAttri);
  SetKindStyle(Event, m_eventAttri);

  m_keywords.AddList(kReservedWords, Key);
  m_keywords.AddList(kEventWords, Event);
  m_keywords.AddList(kNonReservedWords, NonReservedKey);
  InitProcTable();
  SetDefaultFilter("Javascript Files (*.js)|*.js");
  m_range = Normal;
}

void TSynJScriptSyn::InitProcTable() {
  for (int c = 0; c < 256; ++c) {
    TProc proc = &TSynJScriptSyn::UnknownProc;
    if (c == 0) {
      proc = &TSynJScriptSyn::NullProc;
    } else if (c == '\n') {
      proc = &TSynJScriptSyn::LFProc;
    } else if (c == '\r') {
      proc = &TSynJScriptSyn::CRProc;
    } else if (c <= 32) {
      proc = &TSynJScriptSyn::SpaceProc;
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') {
      proc = &TSynJScriptSyn::IdentProc;
    } else if (c >= '0' && c <= '9') {
      proc = &TSynJScriptSyn::NumberProc;
    } else {
      switch (c) {
        case '\'':
        case '"':
          proc = &TSynJScriptSyn::StringProc;
          break;
        case '/':
          proc = &TSynJScriptSyn::SlashProc;
          break;
        case '&':
        case '%':
        case '*':
        case '+':
        case '-':
        case '.':
        case '|':
          proc = &TSynJScriptSyn::OperatorProc;
          break;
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
          proc = &TSynJScriptSyn::SymbolProc;
          break;
        default:
          break;  // "#", "$", "@", "^", backslash, grave accent and 127 to 255
      }
    }
    m_procTable[static_cast<size_t>(c)] = proc;
  }
}

TSynCharSet TSynJScriptSyn::WordCharacters() const {
  static const TSynCharSet set = CharRange('0', '9') | CharRange('A', 'Z') | CharSetOf("_") |
                                 CharRange('a', 'z') | CharRange(192, 214) | CharRange(216, 246) |
                                 CharRange(248, 255);
  return set;
}

TSynHighlighterAttributes* TSynJScriptSyn::StyleForRole(int role) const {
  switch (role) {
    case SYN_ATTR_COMMENT:
      return m_commentAttri;
    case SYN_ATTR_IDENTIFIER:
      return m_identifierAttri;
    case SYN_ATTR_KEYWORD:
      return m_keyAttri;
    case SYN_ATTR_STRING:
      return m_stringAttri;
    case SYN_ATTR_WHITESPACE:
      return m_spaceAttri;
    case SYN_ATTR_SYMBOL:
      return m_symbolAttri;
    default:
      return nullptr;
  }
}

void TSynJScriptSyn::AdvanceToken() {
  m_tokenPos = m_run;
  // Any state but an open comment scans as Normal and is kept as it is.
  if (m_range == BlockComment)
    CommentContinuationProc();
  else
    (this->*m_procTable[At()])();
}

void TSynJScriptSyn::NullProc() {
  m_tokenKind = EndOfLine;
}

void TSynJScriptSyn::SpaceProc() {
  m_tokenKind = Space;
  do ++m_run;
  while (IsSpaceChar(At()));
}

void TSynJScriptSyn::LFProc() {
  m_tokenKind = Space;
  ++m_run;
}

void TSynJScriptSyn::CRProc() {
  m_tokenKind = Space;
  m_run += At(1) == '\n' ? 2 : 1;
}

void TSynJScriptSyn::IdentProc() {
  const TSynValueTable& values = CharValues();
  const int start = m_run;
  int hash = 0;
  while (IsIdentChar(At())) {
    hash += values[At()];
    ++m_run;
  }
  m_tokenKind = m_keywords.Lookup(m_line + start, m_run - start, hash, Identifier);
}

void TSynJScriptSyn::NumberProc() {
  m_tokenKind = Number;
  const bool leadingZero = At() == '0';
  bool hex = false;
  ++m_run;
  for (unsigned char c = At(); IsNumberChar(c); c = At()) {
    if (c == '.') {
      if (At(1) == '.') break;
    } else if (IsHexLetter(c)) {
      if (!hex) break;
    } else if (c == 'x' || c == 'X') {
      if (!leadingZero || m_run != m_tokenPos + 1 || !kHexDigits[At(1)]) break;
      hex = true;
    }
    ++m_run;
  }
}

void TSynJScriptSyn::StringProc() {
  m_tokenKind = String;
  const unsigned char quote = At();
  // Three quotes in a row must not close at the second or third.
  if (At(1) == quote && At(2) == quote) m_run += 2;
  for (;;) {
    const unsigned char c = At();
    if (IsLineBreakOrNul(c)) break;
    ++m_run;
    // A backslash escapes exactly the next character, so 'C:\\' closes at its last quote
    // (JScriptTest, "escaped backslash closes").
    if (c == '\\') {
      if (IsLineBreakOrNul(At())) break;
      ++m_run;
    }
    if (At() == quote) break;
  }
  if (At() != 0) ++m_run;  // the closing quote, or the line break that cut the string
}

void TSynJScriptSyn::SlashProc() {
  switch (At(1)) {
    case '*':
      m_tokenKind = Comment;
      m_range = BlockComment;
      m_run += 2;
      ScanBlockCommentBody();
      break;
    case '/':
      m_tokenKind = Comment;
      m_run += 2;
      while (!IsLineBreakOrNul(At())) ++m_run;
      break;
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

void TSynJScriptSyn::ScanBlockCommentBody() {
  for (;;) {
    while (!kCommentStops[At()]) ++m_run;
    if (At() != '*') return;  // the line ends inside the comment
    ++m_run;
    if (At() == '/') {
      ++m_run;
      m_range = Normal;
      return;
    }
  }
}

void TSynJScriptSyn::CommentContinuationProc() {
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

void TSynJScriptSyn::OperatorProc() {
  m_tokenKind = Symbol;
  const unsigned char next = At(1);
  int length = 1;
  switch (At()) {
    case '&':
    case '+':
    case '|':
      if (next == At() || next == '=') length = 2;
      break;
    case '%':
    case '*':
      if (next == '=') length = 2;
      break;
    case '-':
      if (next == '-' || next == '=' || next == '>') length = 2;
      break;
    case '.':
      if (next == '.' && At(2) == '.') length = 3;  // two dots stay two tokens
      break;
    default:
      break;
  }
  m_run += length;
}

void TSynJScriptSyn::SymbolProc() {
  m_tokenKind = Symbol;
  ++m_run;
}

void TSynJScriptSyn::UnknownProc() {
  m_tokenKind = Unrecognized;
  ++m_run;
}
