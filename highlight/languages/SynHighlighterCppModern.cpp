// C and C++ as C23 and C++23 have them: their keywords, literal prefixes (L, u, U, u8) and
// suffixes (user-defined ones too), raw strings that run over any number of lines, digit
// separators, binary and hexadecimal floating literals, and [[attributes]].
//
// The line state's low four bits say what runs over the line end; an open raw string keeps
// its delimiter's length in bits 4 to 8 and the delimiter in bits 9 to 29: exactly when it
// has up to three characters, else as a hash.
#include <cstdint>

#include "highlight/SynScanTools.h"
#include "highlight/SynTextSearch.h"
#include "highlight/languages/SynHighlighterCpp.h"

namespace {

constexpr const char* kModernKeywords =
    // C++23
    "alignas, alignof, and, and_eq, asm, auto, bitand, bitor, bool, break, case, catch, "
    "char, char8_t, char16_t, char32_t, class, compl, concept, const, consteval, constexpr, "
    "constinit, const_cast, continue, co_await, co_return, co_yield, decltype, default, "
    "delete, do, double, dynamic_cast, else, enum, explicit, export, extern, false, float, "
    "for, friend, goto, if, inline, int, long, mutable, namespace, new, noexcept, not, "
    "not_eq, nullptr, operator, or, or_eq, private, protected, public, register, "
    "reinterpret_cast, requires, return, short, signed, sizeof, static, static_assert, "
    "static_cast, struct, switch, template, this, thread_local, throw, true, try, typedef, "
    "typeid, typename, union, unsigned, using, virtual, void, volatile, wchar_t, while, xor, "
    "xor_eq, "
    // identifiers with a special meaning in places
    "final, override, import, module, "
    // C23 beyond the above
    "restrict, typeof, typeof_unqual, _Alignas, _Alignof, _Atomic, _BitInt, _Bool, "
    "_Complex, _Decimal32, _Decimal64, _Decimal128, _Generic, _Imaginary, _Noreturn, "
    "_Pragma, _Static_assert, _Thread_local";

constexpr bool IsDigit(int c) {
  return c >= '0' && c <= '9';
}
constexpr bool IsLetter(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool IsHex(int c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Identifiers may hold any multi-byte character.
constexpr auto kIdentStart = ByteClass([](int c) { return IsLetter(c) || c == '_' || c >= 0x80; });
constexpr auto kIdentChars =
    ByteClass([](int c) { return IsLetter(c) || IsDigit(c) || c == '_' || c >= 0x80; });
constexpr auto kSpaceChars = ByteClass([](int c) { return c >= 1 && c <= 32; });
constexpr auto kDoubleBody = ByteClass([](int c) { return c != 0 && c != '"' && c != '\\'; });
constexpr auto kSingleBody = ByteClass([](int c) { return c != 0 && c != '\'' && c != '\\'; });
constexpr auto kRawBody = ByteClass([](int c) { return c != 0 && c != ')'; });
// Code bytes that open nothing and end no line: all but NUL, the quotes, "#", "/" and "[".
constexpr auto kPlainCode = ByteClass(
    [](int c) { return c != 0 && c != '"' && c != '\'' && c != '#' && c != '/' && c != '['; });
// Characters a raw string's delimiter may hold: printable, but no blank, parenthesis or
// backslash.
constexpr auto kDelimiterChars = ByteClass(
    [](int c) { return c > 32 && c < 127 && c != '(' && c != ')' && c != '\\' && c != '"'; });

// Constructs open at a line's end.
enum : TLineState {
  kNormal = 0,
  kBlockComment = 1,
  kContinuedString = 2,   // a backslash ended the line inside "..."
  kDirectiveLine = 3,     // the rest of this line belongs to a directive
  kDirectiveComment = 4,  // a block comment inside a directive
  kRawString = 5,
  kContinuedComment = 6,  // a backslash ended a line comment
  kContinuedDirective = 7,
};
constexpr TLineState kConstructMask = 0xF;
constexpr int kMaxDelimiter = 16;

constexpr TSynValueTable kModernValues = ValueTable([](int c) {
  if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
  if (c >= 'a' && c <= 'z') return c - 'a' + 27;
  if (c == '_') return 53;
  if (IsDigit(c)) return 54 + (c - '0');
  return 0;
});
constexpr int kModernBuckets = 1024;

const TSynKeywordTable& ModernKeywords() {
  static const TSynKeywordTable table = [] {
    TSynKeywordTable t(kModernValues, kModernBuckets, TSynKeywordTable::TMatch::Exact,
                       TSynCppSyn::tkIdentifier);
    t.AddList(kModernKeywords, TSynCppSyn::tkKey);
    return t;
  }();
  return table;
}

[[maybe_unused]] const bool kTablesBuilt = (ModernKeywords(), true);

// The delimiter as the line state carries it (21 bits).
TLineState DelimiterCode(const char* delimiter, int length) {
  std::uint32_t code = 0;
  if (length <= 3) {
    for (int i = 0; i < length; ++i)
      code |= static_cast<std::uint32_t>(static_cast<unsigned char>(delimiter[i]) & 0x7F) << (7 * i);
    return code;
  }
  code = 2166136261u;
  for (int i = 0; i < length; ++i) code = (code ^ static_cast<unsigned char>(delimiter[i])) * 16777619u;
  return code & 0x1FFFFF;
}

TLineState RawState(const char* delimiter, int length) {
  return kRawString | static_cast<TLineState>(length) << 4 | DelimiterCode(delimiter, length) << 9;
}

}  // namespace

void TSynCppSyn::BuildModernDispatch() {
  for (int c = 0; c < 256; ++c) {
    TModernProc rule = &Call<&TSynCppSyn::ModernSymbolProc>;
    if (c == 0)
      rule = &Call<&TSynCppSyn::ModernNullProc>;
    else if (c <= 32)
      rule = &Call<&TSynCppSyn::ModernSpaceProc>;
    else if (IsDigit(c))
      rule = &Call<&TSynCppSyn::ModernNumberProc>;
    else if (kIdentStart[static_cast<size_t>(c)])
      rule = &Call<&TSynCppSyn::ModernIdentProc>;
    m_modernDispatch[static_cast<size_t>(c)] = rule;
  }
  m_modernDispatch['.'] = &Call<&TSynCppSyn::ModernDotProc>;
  m_modernDispatch['"'] = &Call<&TSynCppSyn::ModernQuoteProc>;
  m_modernDispatch['\''] = &Call<&TSynCppSyn::ModernQuoteProc>;
  m_modernDispatch['#'] = &Call<&TSynCppSyn::ModernDirectiveProc>;
  m_modernDispatch['/'] = &Call<&TSynCppSyn::ModernSlashProc>;
  m_modernDispatch['['] = &Call<&TSynCppSyn::ModernBracketProc>;
}

void TSynCppSyn::ModernNextToken() {
  ModernAdvanceToken();
}

// Only the line state is wanted. In code, only a quote, "/", "#" or "[[" may open something,
// and no token takes one of the last three into itself, so the bytes between pass in one
// tight loop. A quote is the only one a token before it may change: right after a word,
// "." or digit it may be a digit separator or follow a literal's prefix, so there the
// tokens since the last known token start are walked to it.
QM_INLINE_CALLEES void TSynCppSyn::ModernScanToLineEnd() {
  m_stateOnly = true;
  while (m_tokenKind != tkNull) {
    if ((m_range & kConstructMask) != kNormal) {
      ModernAdvanceToken();
      continue;
    }
    const char* const line = m_line;
    const char* const start = line + m_run;
    const char* p = start;
    for (;;) {
      p = line + SkipRun(line, static_cast<int>(p - line), kPlainCode);
      if (*p == '[' && p[1] != '[') {
        ++p;
        continue;
      }
      break;
    }
    if ((*p == '"' || *p == '\'') && p > start &&
        (kIdentChars[static_cast<unsigned char>(p[-1])] || p[-1] == '.')) {
      const int stop = static_cast<int>(p - line);
      do {
        m_tokenPos = m_run;
        m_modernDispatch[At()](*this);
      } while (m_run < stop && (m_range & kConstructMask) == kNormal);
      continue;
    }
    m_run = static_cast<int>(p - line);
    m_tokenPos = m_run;
    m_modernDispatch[At()](*this);
  }
  m_stateOnly = false;
}

QM_INLINE_CALLEES void TSynCppSyn::ModernForEachToken(TTokenVisitor visit, void* context) {
  while (m_tokenKind != tkNull) {
    if (!visit(context, m_tokenPos, m_run - m_tokenPos, m_tokenKind,
               TSynScanner::CurrentTokenStyle()))
      return;
    ModernAdvanceToken();
  }
}

inline void TSynCppSyn::ModernAdvanceToken() {
  m_tokenPos = m_run;
  if ((m_range & kConstructMask) == kNormal) [[likely]] {
    m_modernDispatch[At()](*this);
    return;
  }
  ModernConstructToken();
}

// Out of line, so a token in code costs no saved registers.
void TSynCppSyn::ModernConstructToken() {
  const TLineState construct = m_range & kConstructMask;
  if (At() == 0) return ModernNullProc();
  switch (construct) {
    case kBlockComment:
    case kDirectiveComment:
      m_tokenKind = tkComment;
      return ModernBlockComment();
    case kContinuedString:
      m_tokenKind = tkString;
      m_range = kNormal;
      return ModernQuotedBody('"');
    case kDirectiveLine:
    case kContinuedDirective:
      m_range = kDirectiveLine;
      return ModernDirectiveBody();
    case kRawString:
      if (((m_range >> 4) & 0x1F) > kMaxDelimiter) break;
      m_tokenKind = tkString;
      return ModernRawBody();
    case kContinuedComment:
      return ModernLineComment();
    default:
      break;
  }
  m_range = kNormal;  // a state this scanner never leaves
  m_modernDispatch[At()](*this);
}

inline void TSynCppSyn::ModernNullProc() {
  m_tokenKind = tkNull;
  // A directive ends with its line unless a backslash continued it; an empty line ends
  // whatever a backslash continued onto it.
  const TLineState construct = m_range & kConstructMask;
  if (construct == kDirectiveLine ||
      (m_run == 0 && (construct == kContinuedString || construct == kContinuedComment ||
                      construct == kContinuedDirective)))
    m_range = kNormal;
}

inline void TSynCppSyn::ModernSpaceProc() {
  m_tokenKind = tkSpace;
  m_run = SkipRun(m_line, m_run + 1, kSpaceChars);
}

inline void TSynCppSyn::ModernIdentProc() {
  const int start = m_run;
  const auto* bytes = reinterpret_cast<const unsigned char*>(m_line);
  int hash = 0;
  std::uint64_t lastBytes = 0;
  if (m_stateOnly) {
    m_run = SkipRun(m_line, m_run, kIdentChars);
    // Only an encoding prefix before a quote changes what follows.
    if (At() != '"' && At() != '\'') {
      m_tokenKind = tkIdentifier;
      return;
    }
    m_run = start;
  }
  while (kIdentChars[bytes[m_run]]) {
    const unsigned char c = bytes[m_run++];
    hash += kModernValues[c];
    lastBytes = TSynKeywordTable::ShiftIn(lastBytes, c);
  }
  const int length = m_run - start;
  const unsigned char next = At();
  if ((next == '"' || next == '\'') && length <= 3) {
    // Encoding prefixes: L, u, U, u8, each also before R for a raw string.
    const char* w = m_line + start;
    const bool raw = next == '"' && w[length - 1] == 'R';
    const int prefix = raw ? length - 1 : length;
    const bool encoding = prefix == 0 || (prefix == 1 && (w[0] == 'L' || w[0] == 'u' || w[0] == 'U')) ||
                          (prefix == 2 && w[0] == 'u' && w[1] == '8');
    if (encoding && (raw || prefix > 0)) {
      if (raw) return ModernRawStart();
      m_tokenKind = next == '"' ? tkString : tkChar;
      ++m_run;
      return ModernQuotedBody(next);
    }
  }
  m_tokenKind = ModernKeywords().Lookup(m_line + start, length, hash, lastBytes, tkIdentifier);
}

inline void TSynCppSyn::ModernNumberProc() {
  // The scan position is on a digit, or on a "." before one.
  const auto digitsOf = [this](bool hex) {
    for (;;) {
      const unsigned char c = At();
      if (hex ? IsHex(c) : IsDigit(c)) {
        ++m_run;
      } else if (c == '\'' && (hex ? IsHex(At(1)) : IsDigit(At(1))) && m_run > m_tokenPos) {
        m_run += 2;  // a digit separator stands between digits only
      } else {
        return;
      }
    }
  };
  int kind = tkNumber;
  if (At() == '0' && (At(1) == 'x' || At(1) == 'X') && (IsHex(At(2)) || (At(2) == '.' && IsHex(At(3))))) {
    m_run += 2;
    kind = tkHex;
    digitsOf(true);
    if (At() == '.') {
      ++m_run;
      digitsOf(true);
      kind = tkFloat;
    }
    if ((At() == 'p' || At() == 'P') &&
        (IsDigit(At(1)) || ((At(1) == '+' || At(1) == '-') && IsDigit(At(2))))) {
      m_run += At(1) == '+' || At(1) == '-' ? 2 : 1;
      digitsOf(false);
      kind = tkFloat;
    }
  } else if (At() == '0' && (At(1) == 'b' || At(1) == 'B') && (At(2) == '0' || At(2) == '1')) {
    m_run += 2;
    digitsOf(false);
  } else {
    const bool leadingZero = At() == '0';
    digitsOf(false);
    const int integerEnd = m_run;
    if (At() == '.') {
      ++m_run;
      digitsOf(false);
      kind = tkFloat;
    }
    if ((At() == 'e' || At() == 'E') &&
        (IsDigit(At(1)) || ((At(1) == '+' || At(1) == '-') && IsDigit(At(2))))) {
      m_run += At(1) == '+' || At(1) == '-' ? 2 : 1;
      digitsOf(false);
      kind = tkFloat;
    }
    if (kind == tkNumber && leadingZero && integerEnd - m_tokenPos > 1) kind = tkOctal;
  }
  // Suffixes: u, l, ll, z, f, f16, bf16, wb, ... and user-defined ones.
  m_run = Skip(m_line, m_run, kIdentChars);
  m_tokenKind = kind;
}

inline void TSynCppSyn::ModernDotProc() {
  if (IsDigit(At(1))) return ModernNumberProc();
  ModernSymbolProc();
}

inline void TSynCppSyn::ModernQuoteProc() {
  const unsigned char quote = At();
  m_tokenKind = quote == '"' ? tkString : tkChar;
  ++m_run;
  ModernQuotedBody(quote);
}

inline void TSynCppSyn::ModernQuotedBody(unsigned char quote) {
  const TByteClass& body = quote == '"' ? kDoubleBody : kSingleBody;
  for (;;) {
    m_run = SkipRun(m_line, m_run, body);
    const unsigned char c = At();
    if (c == 0) return;  // unterminated: the literal ends with its line
    if (c == '\\') {
      if (At(1) == 0) {
        ++m_run;
        if (quote == '"') m_range = kContinuedString;
        return;
      }
      m_run += 2;
      continue;
    }
    ++m_run;
    return ModernLiteralSuffix();
  }
}

inline void TSynCppSyn::ModernLiteralSuffix() {
  // "text"sv, 'c'_u8: a suffix right after the closing quote is the literal's.
  if (kIdentStart[At()]) m_run = Skip(m_line, m_run, kIdentChars);
}

inline void TSynCppSyn::ModernRawStart() {
  // On the quote after the prefix's R.
  m_tokenKind = tkString;
  ++m_run;
  const int delimiter = m_run;
  while (m_run - delimiter <= kMaxDelimiter && kDelimiterChars[At()]) ++m_run;
  const int length = m_run - delimiter;
  if (At() != '(' || length > kMaxDelimiter) {
    // Not a raw string after all: an ordinary literal from here.
    return ModernQuotedBody('"');
  }
  ++m_run;
  // The first line has the delimiter itself to look for.
  for (;;) {
    m_run = SkipRun(m_line, m_run, kRawBody);
    if (At() == 0) {
      m_range = RawState(m_line + delimiter, length);
      return;
    }
    ++m_run;
    int i = 0;
    while (i < length && m_line[m_run + i] == m_line[delimiter + i]) ++i;
    if (i == length && m_line[m_run + length] == '"') {
      m_run += length + 1;
      return ModernLiteralSuffix();
    }
  }
}

inline void TSynCppSyn::ModernRawBody() {
  const int length = static_cast<int>((m_range >> 4) & 0x1F);
  const TLineState code = m_range >> 9;
  for (;;) {
    m_run = SkipRun(m_line, m_run, kRawBody);
    if (At() == 0) return;  // still open
    ++m_run;
    int i = 0;
    while (i < length && kDelimiterChars[static_cast<unsigned char>(m_line[m_run + i])]) ++i;
    if (i == length && m_line[m_run + length] == '"' &&
        DelimiterCode(m_line + m_run, length) == code) {
      m_run += length + 1;
      m_range = kNormal;
      return ModernLiteralSuffix();
    }
  }
}

inline void TSynCppSyn::ModernDirectiveProc() {
  // Only the first visible character of a line starts a directive.
  for (int i = 0; i < m_run; ++i)
    if (!kSpaceChars[static_cast<unsigned char>(m_line[i])]) return ModernSymbolProc();
  m_range = kDirectiveLine;
  ++m_run;
  ModernDirectiveBody();
}

inline void TSynCppSyn::ModernDirectiveBody() {
  // Up to a comment or the line's end; a backslash last on the line continues it.
  m_tokenKind = tkDirective;
  for (;;) {
    m_run = static_cast<int>(FindByteOrEnd(m_line + m_run, '/') - m_line);
    if (At() == 0) break;
    if ((At(1) == '/' || At(1) == '*') && m_run > m_tokenPos) return;  // the comment's token
    if (At(1) == '/' || At(1) == '*') return ModernSlashProc();
    ++m_run;
  }
  if (m_run > 0 && m_line[m_run - 1] == '\\') m_range = kContinuedDirective;
}

inline void TSynCppSyn::ModernSlashProc() {
  if (At(1) == '/') {
    m_run += 2;
    return ModernLineComment();
  }
  if (At(1) == '*') {
    m_tokenKind = tkComment;
    const bool inDirective = (m_range & kConstructMask) == kDirectiveLine;
    m_range = inDirective ? kDirectiveComment : kBlockComment;
    m_run += 2;
    return ModernBlockComment();
  }
  ModernSymbolProc();
}

inline void TSynCppSyn::ModernLineComment() {
  m_tokenKind = tkComment;
  m_run = static_cast<int>(FindEnd(m_line + m_run) - m_line);
  m_range = m_run > 0 && m_line[m_run - 1] == '\\' ? kContinuedComment : kNormal;
}

inline void TSynCppSyn::ModernBlockComment() {
  for (;;) {
    m_run = static_cast<int>(FindByteOrEnd(m_line + m_run, '*') - m_line);
    if (At() == 0) return;  // still open
    if (At(1) == '/') {
      m_run += 2;
      // A comment inside a directive hands the rest of the line back to it.
      m_range = (m_range & kConstructMask) == kDirectiveComment ? kDirectiveLine : kNormal;
      return;
    }
    ++m_run;
  }
}

inline void TSynCppSyn::ModernBracketProc() {
  if (At(1) != '[') return ModernSymbolProc();
  // [[attribute, ...]] as one token when it closes on its line; else the "[[" alone.
  m_tokenKind = tkAttribute;
  int run = m_run + 2;
  int depth = 0;
  for (;; ++run) {
    const char c = m_line[run];
    if (c == 0) {
      m_run += 2;
      return;
    }
    if (c == '"') {  // a string argument may hold brackets
      ++run;
      while (m_line[run] != 0 && m_line[run] != '"') run += m_line[run] == '\\' && m_line[run + 1] ? 2 : 1;
      if (m_line[run] == 0) {
        m_run += 2;
        return;
      }
    } else if (c == '[') {
      ++depth;
    } else if (c == ']') {
      if (depth > 0) {
        --depth;
      } else if (m_line[run + 1] == ']') {
        m_run = run + 2;
        return;
      } else {
        m_run += 2;
        return;
      }
    }
  }
}

inline void TSynCppSyn::ModernSymbolProc() {
  m_tokenKind = tkSymbol;
  ++m_run;
}
