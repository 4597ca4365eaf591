// Python highlighter. Code and the fields of f-strings share one token rule; a string's
// body has its own, which stops at escapes and at the braces of fields. Soft keywords are
// told from names by where they stand on the line, as the language's grammar does.
#include "highlight/languages/SynHighlighterPython.h"

#include "highlight/SynScanTools.h"

namespace {

constexpr const char* kKeywords =
    "False, None, True, and, as, assert, async, await, break, class, continue, def, del, "
    "elif, else, except, finally, for, from, global, if, import, in, is, lambda, nonlocal, "
    "not, or, pass, raise, return, try, while, with, yield";

constexpr const char* kSoftKeywords = "match, case, type";

constexpr const char* kBuiltins =
    "abs, aiter, all, anext, any, ascii, bin, bool, breakpoint, bytearray, bytes, callable, "
    "chr, classmethod, compile, complex, delattr, dict, dir, divmod, enumerate, eval, exec, "
    "filter, float, format, frozenset, getattr, globals, hasattr, hash, help, hex, id, input, "
    "int, isinstance, issubclass, iter, len, list, locals, map, max, memoryview, min, next, "
    "object, oct, open, ord, pow, print, property, range, repr, reversed, round, set, "
    "setattr, slice, sorted, staticmethod, str, sum, super, tuple, vars, zip, __import__, "
    "Ellipsis, NotImplemented, __debug__, __name__, __file__, __doc__, self, cls, "
    "BaseException, BaseExceptionGroup, Exception, ExceptionGroup, ArithmeticError, "
    "AssertionError, AttributeError, BlockingIOError, BrokenPipeError, BufferError, "
    "ConnectionError, EOFError, FileExistsError, FileNotFoundError, FloatingPointError, "
    "GeneratorExit, ImportError, IndentationError, IndexError, InterruptedError, "
    "IsADirectoryError, KeyError, KeyboardInterrupt, LookupError, MemoryError, "
    "ModuleNotFoundError, NameError, NotADirectoryError, NotImplementedError, OSError, "
    "OverflowError, PermissionError, RecursionError, ReferenceError, RuntimeError, "
    "StopAsyncIteration, StopIteration, SyntaxError, SystemError, SystemExit, TabError, "
    "TimeoutError, TypeError, UnboundLocalError, UnicodeDecodeError, UnicodeEncodeError, "
    "UnicodeError, ValueError, ZeroDivisionError, DeprecationWarning, RuntimeWarning, "
    "UserWarning, Warning";

constexpr auto kSpace = ByteClass([](int c) { return c >= 1 && c <= 32; });
constexpr auto kNameStart = ByteClass([](int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
});
constexpr auto kNameBytes =
    ByteClass([](int c) { return kNameStart[c] || (c >= '0' && c <= '9'); });
constexpr auto kDottedName = ByteClass([](int c) { return kNameBytes[c] || c == '.'; });
constexpr auto kDigits = ByteClass([](int c) { return (c >= '0' && c <= '9') || c == '_'; });
constexpr auto kHexDigits = ByteClass([](int c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '_';
});
constexpr auto kOctalDigits = ByteClass([](int c) { return (c >= '0' && c <= '7') || c == '_'; });
constexpr auto kBinaryDigits = ByteClass([](int c) { return c == '0' || c == '1' || c == '_'; });
constexpr auto kOperators = ByteClass([](int c) {
  switch (c) {
    case '+':
    case '-':
    case '*':
    case '/':
    case '%':
    case '=':
    case '<':
    case '>':
    case '!':
    case '&':
    case '|':
    case '^':
    case '~':
    case ':':
    case ',':
    case ';':
    case '.':
    case '@':
      return true;
    default:
      return false;
  }
});
// A string body's plain text, by its quote.
constexpr auto kTextSingle =
    ByteClass([](int c) { return !(c == 0 || c == '\\' || c == '\'' || c == '{' || c == '}'); });
constexpr auto kTextDouble =
    ByteClass([](int c) { return !(c == 0 || c == '\\' || c == '"' || c == '{' || c == '}'); });
// A format spec's text, after the ":" of a field.
constexpr auto kSpecText = ByteClass([](int c) { return !(c == 0 || c == '{' || c == '}'); });

// The string prefixes of the language, in any letter case: r u b f t br rb fr rf tr rt.
bool IsStringPrefix(const char* p, int length) {
  auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
  if (length == 1) {
    const char a = lower(p[0]);
    return a == 'r' || a == 'u' || a == 'b' || a == 'f' || a == 't';
  }
  if (length != 2) return false;
  const char a = lower(p[0]);
  const char b = lower(p[1]);
  const bool r = a == 'r' || b == 'r';
  const char other = a == 'r' ? b : a;
  return r && (other == 'b' || other == 'f' || other == 't');
}

const bool kRegistered = RegisterHighlighterClass<TSynPythonSyn>("TSynPythonSyn");

}  // namespace

TSynPythonSyn::TSynPythonSyn(TComponent* owner)
    : TSynScannerOf(owner, EndOfLine, 0),
      m_commentAttri(AddStyle("Comment", fsItalic, clGray)),
      m_identifierAttri(AddStyle("Identifier")),
      m_keyAttri(AddStyle("Reserved word", fsBold, clNavy)),
      m_softKeyAttri(AddStyle("Soft keyword", fsBold, clTeal)),
      m_builtinAttri(AddStyle("Builtin", 0, clTeal)),
      m_decoratorAttri(AddStyle("Decorator", 0, clPurple)),
      m_numberAttri(AddStyle("Number", 0, clRed)),
      m_spaceAttri(AddStyle("Space")),
      m_stringAttri(AddStyle("String", 0, clGreen)),
      m_fieldAttri(AddStyle("Field", fsBold, clOlive)),
      m_escapeAttri(AddStyle("Escape", 0, clPurple)),
      m_symbolAttri(AddStyle("Symbol", 0, clNavy)),
      m_keywords(kByteCodeValues, kByteCodeBuckets, TSynKeywordTable::TMatch::Exact, Identifier) {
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
  SetKindStyle(SoftKey, m_softKeyAttri);
  SetKindStyle(Builtin, m_builtinAttri);
  SetKindStyle(Decorator, m_decoratorAttri);
  SetKindStyle(Field, m_fieldAttri);
  SetKindStyle(Escape, m_escapeAttri);
  SetKindStyle(Unrecognized, m_identifierAttri);
  m_keywords.AddList(kKeywords, Key);
  m_keywords.AddList(kSoftKeywords, SoftKey);
  m_keywords.AddList(kBuiltins, Builtin);
  SetDefaultFilter("Python Files (*.py)|*.py");
}

TSynCharSet TSynPythonSyn::WordCharacters() const {
  static const TSynCharSet set = IdentifierWordCharacters();
  return set;
}

void TSynPythonSyn::AdvanceToken() {
  m_tokenPos = m_run;
  if (m_run == 0) {
    m_lineStart = true;
    m_continued = false;
  }
  if (m_state.quote != NoQuote && !m_state.inField) {
    StringBody();
    return;
  }
  CodeToken();
}

void TSynPythonSyn::CodeToken() {
  const unsigned char c = At();
  if (c == 0) {
    m_tokenKind = EndOfLine;
    // A field of a one-quote string cannot go on past its line, nor can the string.
    if (m_state.quote == Single || m_state.quote == Double) m_state = TState{};
    return;
  }
  if (kSpace[c]) {
    m_tokenKind = Space;
    m_run = Skip(m_line, m_run + 1, kSpace);
    return;
  }
  const bool lineStart = m_lineStart;
  m_lineStart = false;
  if (kNameStart[c]) {
    WordProc();
    return;
  }
  if ((c >= '0' && c <= '9') || (c == '.' && At(1) >= '0' && At(1) <= '9')) {
    NumberProc();
    return;
  }
  switch (c) {
    case '#':
      m_tokenKind = Comment;
      m_run += static_cast<int>(std::char_traits<char>::length(m_line + m_run));
      return;
    case '\'':
    case '"':
      if (m_state.inField) {
        NestedString(0);
        return;
      }
      StringStart(0);
      return;
    case '(':
    case '[':
    case '{':
      m_tokenKind = Symbol;
      ++m_run;
      if (m_state.inField && m_state.fieldDepth < 15) ++m_state.fieldDepth;
      return;
    case ')':
    case ']':
      m_tokenKind = Symbol;
      ++m_run;
      if (m_state.inField && m_state.fieldDepth > 0) --m_state.fieldDepth;
      return;
    case '}':
      ++m_run;
      if (m_state.inField && m_state.fieldDepth == 0) {
        m_tokenKind = Field;
        m_state.inField = false;
        return;
      }
      m_tokenKind = Symbol;
      if (m_state.inField) --m_state.fieldDepth;
      return;
    case '@':
      if (lineStart && kNameStart[At(1)]) {
        m_tokenKind = Decorator;
        m_run = Skip(m_line, m_run + 1, kDottedName);
        return;
      }
      break;
    case ':':
      // A field's format spec runs from its ":" to the field's end.
      if (m_state.inField && m_state.fieldDepth == 0 && At(1) != '=') {
        m_tokenKind = Field;
        m_run = Skip(m_line, m_run + 1, kSpecText);
        return;
      }
      break;
    case '\\':
      m_tokenKind = Symbol;  // a line continuation
      ++m_run;
      return;
    default:
      break;
  }
  if (kOperators[c]) {
    m_tokenKind = Symbol;
    int run = m_run + 1;
    // In a field, "!r" and ":" have their own meaning, so operators stay apart there.
    if (!m_state.inField)
      while (kOperators[static_cast<unsigned char>(m_line[run])] && m_line[run] != '@' &&
             m_line[run] != '.')
        ++run;
    m_run = run;
    return;
  }
  m_tokenKind = Unrecognized;
  ++m_run;
}

void TSynPythonSyn::WordProc() {
  const int start = m_run;
  const TWordScan scan = ScanWord(m_line, start, kNameBytes);
  const int end = scan.end;
  if ((m_line[end] == '\'' || m_line[end] == '"') && IsStringPrefix(m_line + start, end - start)) {
    if (m_state.inField)
      NestedString(end - start);
    else
      StringStart(end - start);
    return;
  }
  m_run = end;
  m_tokenKind = LookupWord(m_keywords, m_line, start, scan, Identifier);
  if (m_tokenKind == SoftKey && !SoftKeywordHere(start, end)) {
    const std::string_view word(m_line + start, static_cast<size_t>(end - start));
    m_tokenKind = word == "type" ? Builtin : Identifier;
  }
}

// "match" and "case" open a block: first on the line, a blank after them, and a ":" last
// on the line before any comment. "type" declares an alias: "type Name = ..." or
// "type Name[T] = ...".
bool TSynPythonSyn::SoftKeywordHere(int start, int end) const {
  if (start != m_tokenPos || !(m_line[end] == ' ' || m_line[end] == '\t')) return false;
  for (int i = 0; i < start; ++i)
    if (!kSpace[static_cast<unsigned char>(m_line[i])]) return false;
  if (m_state.inField) return false;
  const std::string_view word(m_line + start, static_cast<size_t>(end - start));
  if (word == "type") {
    int p = Skip(m_line, end, kSpace);
    if (!kNameStart[static_cast<unsigned char>(m_line[p])]) return false;
    p = Skip(m_line, Skip(m_line, p, kNameBytes), kSpace);
    return m_line[p] == '[' || (m_line[p] == '=' && m_line[p + 1] != '=');
  }
  char last = 0;
  for (int i = end; m_line[i] != 0 && m_line[i] != '#'; ++i)
    if (!kSpace[static_cast<unsigned char>(m_line[i])]) last = m_line[i];
  return last == ':';
}

void TSynPythonSyn::NumberProc() {
  m_tokenKind = Number;
  int run = m_run;
  const char next = m_line[run + 1];
  if (m_line[run] == '0' && (next == 'x' || next == 'X')) {
    m_run = Skip(m_line, run + 2, kHexDigits);
    return;
  }
  if (m_line[run] == '0' && (next == 'o' || next == 'O')) {
    m_run = Skip(m_line, run + 2, kOctalDigits);
    return;
  }
  if (m_line[run] == '0' && (next == 'b' || next == 'B')) {
    m_run = Skip(m_line, run + 2, kBinaryDigits);
    return;
  }
  run = Skip(m_line, run, kDigits);
  if (m_line[run] == '.') run = Skip(m_line, run + 1, kDigits);
  if (m_line[run] == 'e' || m_line[run] == 'E') {
    int exponent = run + 1;
    if (m_line[exponent] == '+' || m_line[exponent] == '-') ++exponent;
    if (m_line[exponent] >= '0' && m_line[exponent] <= '9') run = Skip(m_line, exponent, kDigits);
  }
  if (m_line[run] == 'j' || m_line[run] == 'J') ++run;
  m_run = run;
}

// A string inside an f-string's field ends on its line and leaves the outer string's state
// alone; its own fields, if any, are part of it.
void TSynPythonSyn::NestedString(int prefixLength) {
  m_tokenKind = String;
  int run = m_run + prefixLength;
  const char quote = m_line[run];
  const bool triple = m_line[run + 1] == quote && m_line[run + 2] == quote;
  run += triple ? 3 : 1;
  for (; m_line[run] != 0; ++run) {
    if (m_line[run] == '\\' && m_line[run + 1] != 0) {
      ++run;
    } else if (m_line[run] == quote &&
               (!triple || (m_line[run + 1] == quote && m_line[run + 2] == quote))) {
      run += triple ? 3 : 1;
      break;
    }
  }
  m_run = run;
}

// From the prefix, if any, over the opening quote; then the body as far as this token goes.
void TSynPythonSyn::StringStart(int prefixLength) {
  bool raw = false;
  bool format = false;
  for (int i = 0; i < prefixLength; ++i) {
    const char p = m_line[m_run + i];
    raw = raw || p == 'r' || p == 'R';
    format = format || p == 'f' || p == 'F' || p == 't' || p == 'T';
  }
  int run = m_run + prefixLength;
  const char quote = m_line[run];
  const bool triple = m_line[run + 1] == quote && m_line[run + 2] == quote;
  m_state.quote =
      quote == '\'' ? (triple ? TripleSingle : Single) : (triple ? TripleDouble : Double);
  m_state.raw = raw;
  m_state.format = format;
  m_state.inField = false;
  m_state.fieldDepth = 0;
  m_run = run + (triple ? 3 : 1);
  StringBody();
}

void TSynPythonSyn::StringBody() {
  const bool doubleQuote = m_state.quote == Double || m_state.quote == TripleDouble;
  const bool triple = m_state.quote == TripleSingle || m_state.quote == TripleDouble;
  const char quote = doubleQuote ? '"' : '\'';
  const TByteClass& text = doubleQuote ? kTextDouble : kTextSingle;
  int run = m_run;
  bool& continued = m_continued;
  for (;;) {
    run = Skip(m_line, run, text);
    const char c = m_line[run];
    if (c == 0) break;
    if (c == quote) {
      if (!triple) {
        ++run;
        m_state = TState{};
        break;
      }
      if (m_line[run + 1] == quote && m_line[run + 2] == quote) {
        run += 3;
        m_state = TState{};
        break;
      }
      ++run;
      continue;
    }
    if (c == '\\') {
      const char next = m_line[run + 1];
      if (next == 0) {
        continued = true;
        ++run;
        break;
      }
      if (m_state.raw) {
        run += 2;
        continue;
      }
      if (run != m_tokenPos) break;
      // The escape as a token: \x with two hex digits, \u with four, \U with eight,
      // \N{name}, up to three octal digits, or any one character.
      int end = run + 2;
      auto hex = [&](int count) {
        for (int i = 0;
             i < count && kHexDigits[static_cast<unsigned char>(m_line[end])] && m_line[end] != '_';
             ++i)
          ++end;
      };
      if (next == 'x') {
        hex(2);
      } else if (next == 'u') {
        hex(4);
      } else if (next == 'U') {
        hex(8);
      } else if (next == 'N' && m_line[end] == '{') {
        while (m_line[end] != 0 && m_line[end] != '}') ++end;
        if (m_line[end] == '}') ++end;
      } else if (next >= '0' && next <= '7') {
        for (int i = 0; i < 2 && m_line[end] >= '0' && m_line[end] <= '7'; ++i) ++end;
      }
      m_tokenKind = Escape;
      m_run = end;
      return;
    }
    // A brace: outside f-strings it is text; "{{" and "}}" are escaped braces.
    if (!m_state.format) {
      ++run;
      continue;
    }
    if (m_line[run + 1] == c) {
      if (run != m_tokenPos) break;
      m_tokenKind = Escape;
      m_run = run + 2;
      return;
    }
    if (c == '}') {  // a lone closing brace is an error the compiler reports; text here
      ++run;
      continue;
    }
    if (run != m_tokenPos) break;
    m_tokenKind = Field;
    m_state.inField = true;
    m_state.fieldDepth = 0;
    m_run = run + 1;
    return;
  }
  if (m_line[run] == 0 && !continued && !triple && m_state.quote != NoQuote) {
    // A one-quote string ends with its line unless a backslash carries it on.
    m_state = TState{};
  }
  if (run == m_tokenPos) {
    m_tokenKind = EndOfLine;
    return;
  }
  m_tokenKind = String;
  m_run = run;
}

template class TSynScannerOf<TSynPythonSyn>;
