// Today's PHP (8.3) on the PHP highlighter: its keywords and types, heredoc and nowdoc
// bodies over lines with a closing label that may be indented, attributes "#[...]" told
// from "#" comments, "?->" and the other operators whole, numbers with separators and
// 0x/0o/0b forms, escapes in both quotes of strings that run over lines, qualified names,
// and the "<?php", "<?=" and "?>" tags where this highlighter sees them itself.
//
// The line state: bits 0-2 the construct open at the line's end, bits 3-5 the brackets
// open in an attribute (1 just after "#["), bit 6 an attribute's name is due, and for a
// heredoc or nowdoc bits 8-31 a hash of its label, which a body line must match to close
// it. A label of another hash never closes it; two labels of the same 24-bit hash are
// taken for one.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "highlight/SynScanTools.h"
#include "highlight/SynTextSearch.h"
#include "highlight/SynScanner.h"
#include "highlight/languages/SynHighlighterPHP.h"

namespace {

constexpr const char* kModernKeywords =
    "abstract, and, array, as, break, callable, case, catch, class, clone, const, continue, "
    "declare, default, die, do, echo, else, elseif, empty, enddeclare, endfor, endforeach, "
    "endif, endswitch, endwhile, enum, eval, exit, extends, final, finally, fn, for, foreach, "
    "function, global, goto, if, implements, include, include_once, instanceof, insteadof, "
    "interface, isset, list, match, namespace, new, or, print, private, protected, public, "
    "readonly, require, require_once, return, static, switch, throw, trait, try, unset, use, "
    "var, while, xor, yield, "
    // types and the values that are types too
    "bool, boolean, int, integer, float, double, real, string, object, iterable, mixed, void, "
    "never, null, true, false, self, parent, "
    // magic constants
    "__CLASS__, __DIR__, __FILE__, __FUNCTION__, __LINE__, __METHOD__, __NAMESPACE__, "
    "__TRAIT__, __COMPILER_HALT_OFFSET__, __halt_compiler";

enum TMode : TLineState {
  kNormal = 0,
  kSingle = 1,
  kDouble = 2,
  kComment = 3,
  kHeredoc = 4,
  kNowdoc = 5,
};
constexpr TLineState kModeMask = 7;
constexpr int kAttrShift = 3;
constexpr TLineState kAttrMask = 7u << kAttrShift;
constexpr TLineState kAttrNameDue = 1u << 6;
constexpr int kLabelShift = 8;

constexpr auto kNameStart = ByteClass([](int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
});
constexpr auto kNameBytes =
    ByteClass([](int c) { return kNameStart[c] || (c >= '0' && c <= '9'); });
// A name's bytes, and among them the capitals, in one load.
enum : std::uint8_t { kNameByteFlag = 1, kCapitalFlag = 2 };
constexpr auto kWordFlags = [] {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c)
    t[static_cast<size_t>(c)] = static_cast<std::uint8_t>(
        (kNameBytes[static_cast<size_t>(c)] ? kNameByteFlag : 0) |
        (c >= 'A' && c <= 'Z' ? kCapitalFlag : 0));
  return t;
}();
constexpr auto kBlank = ByteClass([](int c) { return c == ' ' || c == '\t'; });
constexpr auto kSpaceBytes = ByteClass([](int c) { return c >= 1 && c <= 32; });
constexpr auto kDigits = ByteClass([](int c) { return (c >= '0' && c <= '9') || c == '_'; });
constexpr auto kHexDigits = ByteClass([](int c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '_';
});
constexpr auto kSingleText = ByteClass([](int c) { return c != 0 && c != '\'' && c != '\\'; });
constexpr auto kDoubleText = ByteClass([](int c) { return c != 0 && c != '"' && c != '\\'; });
constexpr auto kBacktickText = ByteClass([](int c) { return c != 0 && c != '`' && c != '\\'; });

// Code bytes that, outside an attribute, open nothing and are never taken into a token
// that does: all but NUL, the quotes, "#", "/" and "<".
constexpr auto kPlainCode = ByteClass([](int c) {
  return c != 0 && c != '\'' && c != '"' && c != '`' && c != '#' && c != '/' && c != '<';
});

// The rule of a code token, chosen by its first byte.
enum TRule : std::uint8_t {
  kOperatorRule,  // what no other rule takes: one byte or a longer operator
  kNullRule,
  kSpaceRule,
  kWordRule,
  kNumberRule,
  kVariableRule,
  kSingleRule,
  kDoubleRule,
  kBacktickRule,
  kHashRule,
  kSlashRule,
  kLessRule,
  kQuestionRule,
  kBracketRule,
  kDotRule,
  kBackslashRule,
  kMinusRule,
};

constexpr auto kRules = [] {
  std::array<TRule, 256> t{};
  for (int c = 0; c < 256; ++c) {
    TRule r = kOperatorRule;
    if (c == 0)
      r = kNullRule;
    else if (c <= 32)
      r = kSpaceRule;
    else if (kNameStart[static_cast<size_t>(c)])
      r = kWordRule;
    else if (c >= '0' && c <= '9')
      r = kNumberRule;
    else if (c == '$')
      r = kVariableRule;
    else if (c == '\'')
      r = kSingleRule;
    else if (c == '"')
      r = kDoubleRule;
    else if (c == '`')
      r = kBacktickRule;
    else if (c == '#')
      r = kHashRule;
    else if (c == '/')
      r = kSlashRule;
    else if (c == '<')
      r = kLessRule;
    else if (c == '?')
      r = kQuestionRule;
    else if (c == '[' || c == ']' || c == '(' || c == ')')
      r = kBracketRule;
    else if (c == '.')
      r = kDotRule;
    else if (c == '\\')
      r = kBackslashRule;
    else if (c == '-')
      r = kMinusRule;
    t[static_cast<size_t>(c)] = r;
  }
  return t;
}();

// FNV-1a over the label, folded to the 24 bits the state has for it.
TLineState LabelHash(const char* label, int length) {
  std::uint32_t h = 2166136261u;
  for (int i = 0; i < length; ++i) {
    h ^= static_cast<unsigned char>(label[i]);
    h *= 16777619u;
  }
  return (h ^ (h >> 24)) & 0xFFFFFFu;
}

bool StartsWithCaseless(const char* text, const char* word) {
  for (; *word; ++text, ++word) {
    char c = *text;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != *word) return false;
  }
  return true;
}

// The length of the operator at `at`: the longest of PHP's that it starts with, else 1.
int OperatorLength(const char* at) {
  const char c = at[0];
  const char n = at[1];
  const char t = n != 0 ? at[2] : 0;
  switch (c) {
    case '=':
      if (n == '=') return t == '=' ? 3 : 2;
      return n == '>' ? 2 : 1;
    case '!':
      if (n == '=') return t == '=' ? 3 : 2;
      return 1;
    case '<':
      if (n == '=') return t == '>' ? 3 : 2;
      if (n == '<') return t == '=' ? 3 : 2;
      return n == '>' ? 2 : 1;
    case '>':
      if (n == '>') return t == '=' ? 3 : 2;
      return n == '=' ? 2 : 1;
    case '*':
      if (n == '*') return t == '=' ? 3 : 2;
      return n == '=' ? 2 : 1;
    case '?':
      if (n == '?') return t == '=' ? 3 : 2;
      return 1;
    case '.':
      if (n == '.' && t == '.') return 3;
      return n == '=' ? 2 : 1;
    case '+':
    case '&':
    case '|':
      return n == c || n == '=' ? 2 : 1;
    case '-':
      return n == '-' || n == '=' || n == '>' ? 2 : 1;
    case ':':
      return n == ':' ? 2 : 1;
    case '/':
    case '%':
    case '^':
      return n == '=' ? 2 : 1;
    default:
      return 1;
  }
}

}  // namespace

void TSynPHPSyn::InitModernKeywords() {
  m_modernKeywords.AddList(kModernKeywords, Key);
  // Keywords are nearly always written in small letters: those words are matched byte for
  // byte, the rest (IF, __CLASS__, Readonly) by the table that ignores case.
  std::string lower = kModernKeywords;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  m_modernLowerKeywords.AddList(lower, Key);
}

void TSynPHPSyn::ModernBeginLine(const char* text, int lineNumber) {
  StartLine(text, lineNumber);
  m_modernAfter = 0;
  m_modernLabelAt = -1;
  ModernAdvanceToken();
}

// Only the line state is wanted. Outside an attribute no code token but those of quotes,
// comments and "<" changes it or takes one of their first bytes into itself, so the rest
// passes in one tight loop and the rules run only from those bytes.
QM_INLINE_CALLEES void TSynPHPSyn::ModernScanToLineEnd() {
  m_stateOnly = true;
  while (m_tokenKind != EndOfLine) {
    if ((m_range & (kModeMask | kAttrMask | kAttrNameDue)) != 0) {
      ModernAdvanceToken();
      continue;
    }
    m_run = SkipRun(m_line, m_run, kPlainCode);
    m_tokenPos = m_run;
    ModernCodeToken();
  }
  m_stateOnly = false;
}

QM_INLINE_CALLEES void TSynPHPSyn::ModernForEachToken(TTokenVisitor visit, void* context) {
  while (m_tokenKind != EndOfLine) {
    if (!visit(context, m_tokenPos, m_run - m_tokenPos, m_tokenKind,
               TSynScanner::CurrentTokenStyle()))
      return;
    ModernAdvanceToken();
  }
}

// Code is the common case and stays inline in the line loops; an open construct is met at
// most once a line.
inline void TSynPHPSyn::ModernAdvanceToken() {
  m_tokenPos = m_run;
  if ((m_range & kModeMask) == kNormal) [[likely]] {
    ModernCodeToken();
    return;
  }
  ModernConstructToken();
}

void TSynPHPSyn::ModernNextToken() {
  ModernAdvanceToken();
}

void TSynPHPSyn::ModernConstructToken() {
  switch (m_range & kModeMask) {
    case kSingle:
      if (At() == 0) break;
      ModernString('\'');
      return;
    case kDouble:
      if (At() == 0) break;
      ModernString('"');
      return;
    case kComment:
      if (At() == 0) break;
      m_tokenKind = Comment;
      ModernBlockComment();
      return;
    case kHeredoc:
    case kNowdoc:
      if (ModernHeredocLine()) return;
      ModernCodeToken();  // the rest of the line that opened it
      return;
    default:
      m_range = kNormal;  // a restored value that names no construct
      ModernCodeToken();
      return;
  }
  m_tokenKind = EndOfLine;
}

// A heredoc's body line is one string, unless it holds the closing label: blanks, the label,
// and anything but a name byte after it. False for the line that opened it.
inline bool TSynPHPSyn::ModernHeredocLine() {
  if (m_run == m_modernLabelAt) {
    const int end = Skip(m_line, m_run, kNameBytes);
    m_tokenKind = String;
    m_run = end;
    m_range &= kAttrMask | kAttrNameDue;
    return true;
  }
  if (m_run != 0) return false;
  if (At() == 0) {
    m_tokenKind = EndOfLine;
    return true;
  }
  const int start = Skip(m_line, 0, kBlank);
  if (kNameStart[static_cast<unsigned char>(m_line[start])]) {
    const int end = Skip(m_line, start, kNameBytes);
    if (LabelHash(m_line + start, end - start) == m_range >> kLabelShift) {
      m_modernLabelAt = start;
      if (start > 0) {
        m_tokenKind = Space;
        m_run = start;
        return true;
      }
      return ModernHeredocLine();
    }
  }
  m_tokenKind = String;
  m_run = static_cast<int>(std::strlen(m_line));
  return true;
}

inline void TSynPHPSyn::ModernCodeToken() {
  const unsigned char c = At();
  const TRule rule = kRules[c];
  if (rule == kSpaceRule) {
    m_tokenKind = Space;
    m_run = SkipRun(m_line, m_run + 1, kSpaceBytes);
    return;
  }
  if (rule == kNullRule) {
    m_tokenKind = EndOfLine;
    return;
  }
  // Whether this token leaves an attribute's name due (after "#[" or a "," in it), follows
  // an arrow or a "yield"; each holds for this token only, and most tokens have none.
  const TLineState nameDue = m_range & kAttrNameDue;
  const std::uint8_t after = m_modernAfter;
  if ((nameDue | after) != 0) [[unlikely]] {
    m_range &= ~kAttrNameDue;
    m_modernAfter = 0;
  }
  switch (rule) {
    case kWordRule:
    case kBackslashRule:
      if (rule == kBackslashRule && !kNameStart[At(1)]) {
        m_tokenKind = Symbol;
        ++m_run;
        return;
      }
      ModernWord();
      if (nameDue && m_tokenKind == Identifier) {
        m_tokenKind = Attribute;
      } else if ((after & kAfterArrow) != 0 && m_tokenKind == Key) {
        m_tokenKind = Identifier;
      } else if (m_tokenKind == Identifier && (after & kAfterYield) != 0 &&
                 m_run - m_tokenPos == 4 &&
                 StartsWithCaseless(m_line + m_tokenPos, "from")) {
        m_tokenKind = Key;
      } else if (m_tokenKind == Key && m_run - m_tokenPos == 5 &&
                 StartsWithCaseless(m_line + m_tokenPos, "yield")) {
        m_modernAfter = kAfterYield;
      }
      return;
    case kNumberRule:
      ModernNumber();
      return;
    case kVariableRule:
      m_tokenKind = Variable;
      m_run = SkipRun(m_line, m_run + 1, kNameBytes);
      return;
    case kSingleRule:
      m_range = (m_range & ~kModeMask) | kSingle;
      ++m_run;
      ModernString('\'');
      return;
    case kDoubleRule:
      m_range = (m_range & ~kModeMask) | kDouble;
      ++m_run;
      ModernString('"');
      return;
    case kBacktickRule:
      ModernString('`');
      return;
    case kHashRule:
      ModernHash();
      return;
    case kSlashRule:
      if (At(1) == '/') {
        ModernComment();
        return;
      }
      if (At(1) == '*') {
        m_tokenKind = Comment;
        m_range = (m_range & ~kModeMask) | kComment;
        m_run += 2;
        ModernBlockComment();
        return;
      }
      ModernOperator();
      return;
    case kLessRule:
      ModernLess();
      return;
    case kQuestionRule:
      ModernQuestion();
      return;
    case kBracketRule:
      ModernBracket();
      return;
    case kDotRule:
      if (At(1) >= '0' && At(1) <= '9') {
        ModernNumber();
        return;
      }
      ModernOperator();
      return;
    case kMinusRule:
      ModernOperator();
      if (m_run - m_tokenPos == 2 && At(-1) == '>') m_modernAfter = kAfterArrow;
      return;
    default:
      ModernOperator();
      // "," between an attribute's entries makes the next name the next attribute's.
      if (c == ',' && (m_range & kAttrMask) == 1u << kAttrShift) m_range |= kAttrNameDue;
      return;
  }
}

// A name, or a qualified one (App\Models\User, \strlen), which is never a keyword.
inline void TSynPHPSyn::ModernWord() {
  const auto* bytes = reinterpret_cast<const unsigned char*>(m_line);
  if (m_stateOnly && bytes[m_run] != '\\') {
    const int run = SkipRun(m_line, m_run, kNameBytes);
    if (bytes[run] != '\\' || !kNameStart[bytes[run + 1]]) {
      m_tokenKind = Identifier;
      m_run = run;
      return;
    }
  } else if (bytes[m_run] != '\\') {
    // One pass gathers the byte codes' hash with the last bytes, for the words in small
    // letters that nearly every keyword is; a word with capitals is added up again by the
    // letters' values for the table that ignores case.
    int run = m_run;
    int byteSum = 0;
    std::uint64_t lastBytes = 0;
    std::uint8_t seen = 0;
    for (unsigned char c = bytes[run];; c = bytes[++run]) {
      const std::uint8_t flags = kWordFlags[c];
      if ((flags & kNameByteFlag) == 0) break;
      byteSum += c;
      lastBytes = TSynKeywordTable::ShiftIn(lastBytes, c);
      seen |= flags;
    }
    if (bytes[run] != '\\' || !kNameStart[bytes[run + 1]]) {
      const int length = run - m_run;
      if ((seen & kCapitalFlag) != 0) {
        const TSynValueTable& values = CharValues();
        TSynHashSum valueSum = 0;
        for (int i = m_run; i < run; ++i) valueSum += static_cast<TSynHashSum>(values[bytes[i]]);
        m_tokenKind =
            m_modernKeywords.Lookup(m_line + m_run, length, HashOfSum(valueSum), Identifier);
      } else {
        m_tokenKind =
            m_modernLowerKeywords.Lookup(m_line + m_run, length, byteSum, lastBytes, Identifier);
      }
      m_run = run;
      return;
    }
  }
  int end = m_run;
  for (;;) {
    if (m_line[end] == '\\') ++end;
    end = Skip(m_line, end, kNameBytes);
    if (m_line[end] != '\\' || !kNameStart[static_cast<unsigned char>(m_line[end + 1])]) break;
  }
  m_tokenKind = Identifier;
  m_run = end;
}

inline void TSynPHPSyn::ModernNumber() {
  m_tokenKind = Number;
  int run = m_run;
  const unsigned char next = At(1);
  if (At() == '0' &&
      (next == 'x' || next == 'X' || next == 'b' || next == 'B' || next == 'o' || next == 'O')) {
    m_run = Skip(m_line, run + 2, kHexDigits);
    return;
  }
  run = Skip(m_line, run, kDigits);
  // As PHP reads it, "1." is a number too, so "1..2" is "1." and ".2".
  if (m_line[run] == '.') run = Skip(m_line, run + 1, kDigits);
  if (m_line[run] == 'e' || m_line[run] == 'E') {
    int exponent = run + 1;
    if (m_line[exponent] == '+' || m_line[exponent] == '-') ++exponent;
    if (m_line[exponent] >= '0' && m_line[exponent] <= '9') run = Skip(m_line, exponent, kDigits);
  }
  m_run = run;
}

// From the scan position to the closing quote, which ends the open string; a backslash
// takes the byte after it along. Quoted strings run over line ends; a backtick's command
// ends with its line.
inline void TSynPHPSyn::ModernString(unsigned char quote) {
  m_tokenKind = String;
  const TByteClass& text = quote == '\'' ? kSingleText : quote == '"' ? kDoubleText : kBacktickText;
  int run = quote == '`' ? m_run + 1 : m_run;
  for (;;) {
    run = SkipRun(m_line, run, text);
    const char c = m_line[run];
    if (c == 0) break;
    if (c == '\\') {
      run += m_line[run + 1] != 0 ? 2 : 1;
      continue;
    }
    ++run;  // the closing quote
    if (quote != '`') m_range &= ~kModeMask;
    break;
  }
  m_run = run;
}


// "//" and "#" comments end at the line's end or before a "?>", which ends PHP's block.
inline void TSynPHPSyn::ModernComment() {
  m_tokenKind = Comment;
  const char* p = m_line + m_run + 1;
  for (;;) {
    p = FindByteOrEnd(p, '?');
    if (*p == 0 || p[1] == '>') break;
    ++p;
  }
  m_run = static_cast<int>(p - m_line);
}

inline void TSynPHPSyn::ModernBlockComment() {
  const char* p = m_line + m_run;
  if (SkipBlockCommentBody(p)) m_range &= ~kModeMask;
  m_run = static_cast<int>(p - m_line);
}

// "#[" opens an attribute; any other "#" a comment.
inline void TSynPHPSyn::ModernHash() {
  if (At(1) != '[') {
    ModernComment();
    return;
  }
  m_tokenKind = Attribute;
  m_run += 2;
  m_range = (m_range & ~(kAttrMask | kAttrNameDue)) | (1u << kAttrShift) | kAttrNameDue;
}

// An attribute's brackets and parentheses are counted, so its own "]" closes it and an
// array's does not, and only a "," between its entries starts another entry's name.
inline void TSynPHPSyn::ModernBracket() {
  m_tokenKind = Symbol;
  const TLineState depth = (m_range & kAttrMask) >> kAttrShift;
  if (depth > 0) {
    if (At() == '[' || At() == '(') {
      if (depth < 7) m_range += 1u << kAttrShift;
    } else {
      if (depth == 1) m_tokenKind = Attribute;
      m_range -= 1u << kAttrShift;
    }
  }
  ++m_run;
}

// "<<<" opens a heredoc or a nowdoc when a label follows; "<?php" and "<?=" are tags.
inline void TSynPHPSyn::ModernLess() {
  if (At(1) == '<' && At(2) == '<') {
    int p = Skip(m_line, m_run + 3, kBlank);
    const char open = m_line[p];
    const bool quoted = open == '"' || open == '\'';
    if (quoted) ++p;
    if (kNameStart[static_cast<unsigned char>(m_line[p])]) {
      const int end = Skip(m_line, p, kNameBytes);
      if (!quoted || m_line[end] == open) {
        const TLineState mode = open == '\'' ? kNowdoc : kHeredoc;
        m_range = (m_range & (kAttrMask | kAttrNameDue)) | mode |
                  LabelHash(m_line + p, end - p) << kLabelShift;
        m_tokenKind = String;
        m_run = quoted ? end + 1 : end;
        return;
      }
    }
  }
  if (At(1) == '?') {
    if (At(2) == '=') {
      m_tokenKind = Key;
      m_run += 3;
      return;
    }
    if (StartsWithCaseless(m_line + m_run + 2, "php")) {
      m_tokenKind = Key;
      m_run += 5;
      return;
    }
  }
  ModernOperator();
}

// "?->" the null-safe arrow, "?>" the closing tag, else "??", "??=" or "?".
inline void TSynPHPSyn::ModernQuestion() {
  if (At(1) == '-' && At(2) == '>') {
    m_tokenKind = Symbol;
    m_run += 3;
    m_modernAfter = kAfterArrow;
    return;
  }
  if (At(1) == '>') {
    m_tokenKind = Key;
    m_run += 2;
    return;
  }
  ModernOperator();
}

inline void TSynPHPSyn::ModernOperator() {
  m_tokenKind = Symbol;
  m_run += OperatorLength(m_line + m_run);
}
