// Java as of release 21: records, sealed and non-sealed types with permits, var, yield,
// switch arrows, text blocks over any number of lines, module declarations, numbers with
// underscores, and annotations (a style of their own).
#include <cstdint>
#include <string>

#include "highlight/SynScanTools.h"
#include "highlight/SynTextSearch.h"
#include "highlight/languages/SynHighlighterJava.h"

namespace {

// Reserved words and literals, then the words reserved only where they are used (records,
// sealed hierarchies, local types, switch results, module declarations).
constexpr const char* kModernKeywords =
    "abstract, assert, boolean, break, byte, case, catch, char, class, const, continue, "
    "default, do, double, else, enum, extends, final, finally, float, for, goto, if, "
    "implements, import, instanceof, int, interface, long, native, new, package, private, "
    "protected, public, return, short, static, strictfp, super, switch, synchronized, this, "
    "throw, throws, transient, try, void, volatile, while, true, false, null, _, "
    "var, yield, record, sealed, permits, when, "
    "exports, module, open, opens, provides, requires, to, transitive, uses, with";

constexpr bool IsDigit(int c) {
  return c >= '0' && c <= '9';
}
constexpr bool IsLetter(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr auto kIdentStart =
    ByteClass([](int c) { return IsLetter(c) || c == '_' || c == '$' || c >= 0x80; });
constexpr auto kIdentChars =
    ByteClass([](int c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '$' || c >= 0x80; });
constexpr auto kSpaceChars = ByteClass([](int c) { return c >= 1 && c <= 32; });
constexpr auto kStringBody = ByteClass([](int c) { return c != 0 && c != '"' && c != '\\'; });
constexpr auto kCharBody = ByteClass([](int c) { return c != 0 && c != '\'' && c != '\\'; });
// Digits with underscores, hex digits too, and the letters of suffixes and exponents.
constexpr auto kNumberChars = ByteClass([](int c) {
  return IsDigit(c) || c == '_' || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == 'x' ||
         c == 'X' || c == 'l' || c == 'L' || c == 'p' || c == 'P';
});
constexpr auto kOperatorChars = ByteClass([](int c) {
  switch (c) {
    case '!': case '%': case '&': case '*': case '+': case '-': case ':': case '<':
    case '=': case '>': case '^': case '|': case '~': case '?':
      return true;
    default:
      return false;
  }
});

// The bytes code passes over when only the line state is wanted: all but quotes, "/" and NUL.
constexpr auto kPlainCode =
    ByteClass([](int c) { return c != 0 && c != '"' && c != '\'' && c != '/'; });

// From after an opening quote past the closing one, or to the line's end; a backslash
// escapes the byte after it. `body` is false for the quote, the backslash and NUL.
inline const char* SkipQuoted(const char* line, const char* p, const TByteClass& body) {
  for (;;) {
    p = line + SkipRun(line, static_cast<int>(p - line), body);
    if (*p == 0) return p;
    if (*p == '\\') {
      p += p[1] != 0 ? 2 : 1;
      continue;
    }
    return p + 1;
  }
}

constexpr TSynValueTable kModernValues = ValueTable([](int c) {
  if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
  if (c >= 'a' && c <= 'z') return c - 'a' + 27;
  if (c == '_') return 53;
  if (c == '$') return 54;
  if (IsDigit(c)) return 55 + (c - '0');
  return 0;
});
constexpr int kModernBuckets = 1024;

const TSynKeywordTable& ModernKeywords() {
  static const TSynKeywordTable table = [] {
    TSynKeywordTable t(kModernValues, kModernBuckets, TSynKeywordTable::TMatch::Exact,
                       TSynJavaSyn::Identifier);
    t.AddList(kModernKeywords, TSynJavaSyn::Key);
    return t;
  }();
  return table;
}

[[maybe_unused]] const bool kTablesBuilt = (ModernKeywords(), true);

}  // namespace

void TSynJavaSyn::InitModernProcTable() {
  for (int c = 0; c < 256; ++c) {
    TModernProc proc = &Call<&TSynJavaSyn::ModernSymbolProc>;
    if (c == 0)
      proc = &Call<&TSynJavaSyn::ModernNullProc>;
    else if (c <= 32)
      proc = &Call<&TSynJavaSyn::ModernSpaceProc>;
    else if (IsDigit(c))
      proc = &Call<&TSynJavaSyn::ModernNumberProc>;
    else if (kIdentStart[static_cast<size_t>(c)])
      proc = &Call<&TSynJavaSyn::ModernIdentProc>;
    else if (kOperatorChars[static_cast<size_t>(c)])
      proc = &Call<&TSynJavaSyn::ModernOperatorProc>;
    m_modernProcTable[static_cast<size_t>(c)] = proc;
  }
  m_modernProcTable['.'] = &Call<&TSynJavaSyn::ModernDotProc>;
  m_modernProcTable['"'] = &Call<&TSynJavaSyn::ModernStringProc>;
  m_modernProcTable['\''] = &Call<&TSynJavaSyn::ModernCharProc>;
  m_modernProcTable['/'] = &Call<&TSynJavaSyn::ModernSlashProc>;
  m_modernProcTable['@'] = &Call<&TSynJavaSyn::ModernAtProc>;
}

void TSynJavaSyn::ModernNextToken() {
  ModernAdvanceToken();
}

// Only the line state is wanted, so code passes in one tight loop up to the next byte that
// can open something: no rule takes a quote or "/" into a word, number, annotation or
// operator, so each starts a token of its own. Strings and character literals end at their
// quote or the line's end; text blocks and block comments carry over.
QM_INLINE_CALLEES void TSynJavaSyn::ModernScanToLineEnd() {
  if (m_tokenKind == EndOfLine) return;
  const char* const line = m_line;
  const char* p = line + m_run;
  TLineState range = m_range;
  switch (range) {
    case BlockComment:
    case DocumentComment:
      goto comment;
    case TextBlock:
      goto textBlock;
    default:
      range = Normal;
      goto code;
  }

code:
  for (;;) {
    p = line + SkipRun(line, static_cast<int>(p - line), kPlainCode);
    switch (*p) {
      case 0:
        goto done;
      case '/':
        if (p[1] == '/') {
          p = FindEnd(p + 2);
          goto done;
        }
        if (p[1] == '*') {
          // As ModernSlashProc: "/**/" is an empty comment, "/** ..." documentation.
          const bool document = p[2] == '*' && p[3] != '/';
          range = document ? DocumentComment : BlockComment;
          p += document ? 3 : 2;
          goto comment;
        }
        ++p;
        break;
      case '"':
        if (p[1] == '"' && p[2] == '"') {
          const char* rest = line + Skip(line, static_cast<int>(p - line) + 3, kSpaceChars);
          if (*rest == 0) {
            p = rest;
            range = TextBlock;
            goto done;
          }
        }
        p = SkipQuoted(line, p + 1, kStringBody);
        break;
      default:  // '\''
        p = SkipQuoted(line, p + 1, kCharBody);
        break;
    }
  }

textBlock:  // as ModernTextBlockBody
  for (;;) {
    p = line + SkipRun(line, static_cast<int>(p - line), kStringBody);
    if (*p == 0) goto done;
    if (*p == '\\') {
      p += p[1] != 0 ? 2 : 1;
      continue;
    }
    if (p[1] == '"' && p[2] == '"') {
      p += 3;
      range = Normal;
      goto code;
    }
    ++p;
  }

comment:  // as ModernCommentBody
  if (!SkipBlockCommentBody(p)) goto done;
  range = Normal;
  goto code;

done:
  m_range = range;
  m_run = static_cast<int>(p - line);
  m_tokenPos = m_run;
  m_tokenKind = EndOfLine;
}

QM_INLINE_CALLEES void TSynJavaSyn::ModernForEachToken(TTokenVisitor visit, void* context) {
  while (m_tokenKind != EndOfLine) {
    if (!visit(context, m_tokenPos, m_run - m_tokenPos, m_tokenKind,
               TSynScanner::CurrentTokenStyle()))
      return;
    ModernAdvanceToken();
  }
}

inline void TSynJavaSyn::ModernAdvanceToken() {
  m_tokenPos = m_run;
  switch (m_range) {
    case BlockComment:
    case DocumentComment:
      if (At() == 0) return ModernNullProc();
      m_tokenKind = m_range == DocumentComment ? Document : Comment;
      return ModernCommentBody();
    case TextBlock:
      if (At() == 0) return ModernNullProc();
      m_tokenKind = String;
      return ModernTextBlockBody();
    default:
      m_range = Normal;  // any other restored value scans as Normal
      m_modernProcTable[At()](*this);
  }
}

inline void TSynJavaSyn::ModernNullProc() {
  m_tokenKind = EndOfLine;
}

inline void TSynJavaSyn::ModernSpaceProc() {
  m_tokenKind = Space;
  m_run = SkipRun(m_line, m_run + 1, kSpaceChars);
}

inline void TSynJavaSyn::ModernIdentProc() {
  const int start = m_run;
  const auto* bytes = reinterpret_cast<const unsigned char*>(m_line);
  int hash = 0;
  std::uint64_t lastBytes = 0;
  while (kIdentChars[bytes[m_run]]) {
    const unsigned char c = bytes[m_run++];
    hash += kModernValues[c];
    lastBytes = TSynKeywordTable::ShiftIn(lastBytes, c);
  }
  const int length = m_run - start;
  // "non-sealed" is the one keyword with a hyphen.
  if (length == 3 && m_line[start] == 'n' && m_line[start + 1] == 'o' && m_line[start + 2] == 'n') {
    static constexpr char kRest[] = "-sealed";
    int i = 0;
    while (i < 7 && m_line[m_run + i] == kRest[i]) ++i;
    if (i == 7 && !kIdentChars[bytes[m_run + 7]]) {
      m_run += 7;
      m_tokenKind = Key;
      return;
    }
  }
  m_tokenKind = ModernKeywords().Lookup(m_line + start, length, hash, lastBytes, Identifier);
}

inline void TSynJavaSyn::ModernNumberProc() {
  // 0x1F_FFL, 0b1010, 1_000, 3.14e-2f, 0x1.8p3d: the scan position is on a digit or on a
  // "." before one.
  m_tokenKind = Number;
  for (;;) {
    m_run = Skip(m_line, m_run, kNumberChars);
    const unsigned char c = At();
    if (c == '.' && IsDigit(At(1))) {
      ++m_run;
    } else if (c == '.' && !IsDigit(At(1)) && m_line[m_run - 1] != '.' &&
               IsDigit(static_cast<unsigned char>(m_line[m_run - 1])) && !kIdentStart[At(1)]) {
      ++m_run;  // "1." is a double
    } else if ((c == '+' || c == '-') &&
               (m_line[m_run - 1] == 'e' || m_line[m_run - 1] == 'E' ||
                m_line[m_run - 1] == 'p' || m_line[m_run - 1] == 'P') &&
               IsDigit(At(1))) {
      ++m_run;
    } else if (c == 'e' || c == 'E' || c == 'f' || c == 'F' || c == 'd' || c == 'D') {
      ++m_run;
    } else {
      break;
    }
  }
}

inline void TSynJavaSyn::ModernDotProc() {
  if (IsDigit(At(1))) return ModernNumberProc();
  m_tokenKind = Symbol;
  m_run += At(1) == '.' && At(2) == '.' ? 3 : 1;  // varargs
}

inline void TSynJavaSyn::ModernStringProc() {
  m_tokenKind = String;
  if (At(1) == '"' && At(2) == '"') {
    // A text block opens with three quotes and nothing but blanks to the line's end.
    int run = Skip(m_line, m_run + 3, kSpaceChars);
    if (m_line[run] == 0) {
      m_run = run;
      m_range = TextBlock;
      return;
    }
  }
  ++m_run;
  for (;;) {
    m_run = SkipRun(m_line, m_run, kStringBody);
    const unsigned char c = At();
    if (c == 0) return;  // unterminated: ends with its line
    if (c == '\\') {
      m_run += At(1) != 0 ? 2 : 1;
      continue;
    }
    ++m_run;
    return;
  }
}

inline void TSynJavaSyn::ModernTextBlockBody() {
  for (;;) {
    m_run = SkipRun(m_line, m_run, kStringBody);
    const unsigned char c = At();
    if (c == 0) return;  // the block goes on
    if (c == '\\') {
      m_run += At(1) != 0 ? 2 : 1;
      continue;
    }
    if (At(1) == '"' && At(2) == '"') {
      m_run += 3;
      m_range = Normal;
      return;
    }
    ++m_run;
  }
}

inline void TSynJavaSyn::ModernCharProc() {
  m_tokenKind = String;
  ++m_run;
  for (;;) {
    m_run = Skip(m_line, m_run, kCharBody);
    const unsigned char c = At();
    if (c == 0) return;
    if (c == '\\') {
      m_run += At(1) != 0 ? 2 : 1;
      continue;
    }
    ++m_run;
    return;
  }
}

inline void TSynJavaSyn::ModernSlashProc() {
  if (At(1) == '/') {
    m_tokenKind = Comment;
    m_run = static_cast<int>(FindEnd(m_line + m_run) - m_line);
    return;
  }
  if (At(1) == '*') {
    // "/**/" is an empty comment, "/** ..." documentation.
    const bool document = At(2) == '*' && At(3) != '/';
    m_tokenKind = document ? Document : Comment;
    m_range = document ? DocumentComment : BlockComment;
    m_run += document ? 3 : 2;
    return ModernCommentBody();
  }
  ModernOperatorProc();
}

inline void TSynJavaSyn::ModernCommentBody() {
  for (;;) {
    m_run = static_cast<int>(FindByteOrEnd(m_line + m_run, '*') - m_line);
    if (At() == 0) return;
    if (At(1) == '/') {
      m_run += 2;
      m_range = Normal;
      return;
    }
    ++m_run;
  }
}

inline void TSynJavaSyn::ModernAtProc() {
  // @Name, @a.b.Name; "@interface" declares an annotation type.
  if (!kIdentStart[At(1)]) return ModernSymbolProc();
  const int start = m_run + 1;
  int run = Skip(m_line, start, kIdentChars);
  if (run - start == 9 && std::char_traits<char>::compare(m_line + start, "interface", 9) == 0) {
    m_tokenKind = Key;
    m_run = run;
    return;
  }
  while (m_line[run] == '.' && kIdentStart[static_cast<unsigned char>(m_line[run + 1])])
    run = Skip(m_line, run + 1, kIdentChars);
  m_tokenKind = Annotation;
  m_run = run;
}

inline void TSynJavaSyn::ModernOperatorProc() {
  // "->" of lambdas and switch rules and "::" of method references are one token each;
  // other operators go character by character.
  m_tokenKind = Symbol;
  if ((At() == '-' && At(1) == '>') || (At() == ':' && At(1) == ':'))
    m_run += 2;
  else
    ++m_run;
}

inline void TSynJavaSyn::ModernSymbolProc() {
  m_tokenKind = Symbol;
  ++m_run;
}
