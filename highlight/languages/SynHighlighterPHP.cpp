// PHP highlighter. One dispatch on the first byte picks the rule of each token; words are
// looked up in 207 keyword buckets by the sum of their letters' values and compared by
// value, so keywords match in any letter case. "?" and ">" are plain operators here: the
// embedded-language highlighter finds the block markers before this one sees the text.
#include "highlight/languages/SynHighlighterPHP.h"

#include <cstring>

#include "highlight/SynScanTools.h"
#include "highlight/SynTextSearch.h"
#include "highlight/languages/SynHighlighterPHPStops.h"

namespace {

constexpr const char* kKeywords =
    "and, array, break, case, cfunction, class, const, continue, default, die, do, double, "
    "echo, else, elseif, empty, endfor, endif, endswitch, endwhile, eval, exit, extends, "
    "false, float, for, function, global, highlight_file, highlight_string, if, include, int, "
    "integer, isset, list, new, object, old_function, or, print, real, require, return, "
    "show_source, static, string, switch, true, unset, var, while, xor, __FILE__, __LINE__";

constexpr bool IsLineEndByte(int c) {
  return c == 0 || c == '\n' || c == '\r';
}

constexpr auto kIdentChars = ByteClass([](int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z');
});
constexpr auto kSpaceChars =
    ByteClass([](int c) { return c >= 1 && c <= 32 && !IsLineEndByte(c); });
constexpr auto kNumberChars = ByteClass([](int c) {
  return (c >= '0' && c <= '9') || c == '.' || c == '-' || (c >= 'a' && c <= 'f') ||
         (c >= 'A' && c <= 'F') || c == 'x' || c == 'X' || c == 'l' || c == 'L';
});
// Where a string body has to look closer: a line end, its quote or a backslash.
constexpr auto kSingleQuoteStops =
    ByteClass([](int c) { return IsLineEndByte(c) || c == '\'' || c == '\\'; });
constexpr auto kDoubleQuoteStops =
    ByteClass([](int c) { return IsLineEndByte(c) || c == '"' || c == '\\'; });
// For the line state alone: code bytes that open nothing and end no line, and string bytes
// that neither close the string nor escape anything.
constexpr auto kPlainCode =
    ByteClass([](int c) { return c != 0 && c != '\'' && c != '"' && c != '#' && c != '/'; });
constexpr auto kSingleQuoteText = ByteClass([](int c) { return c != 0 && c != '\'' && c != '\\'; });
constexpr auto kDoubleQuoteText = ByteClass([](int c) { return c != 0 && c != '"' && c != '\\'; });

unsigned char ByteAt(const char* line, int i) {
  return static_cast<unsigned char>(line[i]);
}

// The value table is filled before the class joins the class list, as every instance expects.
const bool kRegistered =
    (TSynPHPSyn::CharValues(), RegisterHighlighterClass<TSynPHPSyn>("TSynPHPSyn"));

}  // namespace

// Room for the longest modern words ("__COMPILER_HALT_OFFSET__").
constexpr int kModernBuckets = 512;

const TSynValueTable& TSynPHPSyn::CharValues() {
  return kCaselessLetterValues;
}

TSynPHPSyn::TSynPHPSyn(TComponent* owner)
    : TSynScannerOf(owner, EndOfLine, Normal),
      m_commentAttri(AddStyle("Comment", fsItalic)),
      m_identifierAttri(AddStyle("Identifier")),
      m_invalidSymbolAttri(AddStyle("Invalid symbol")),
      m_keyAttri(AddStyle("Reserved word", fsBold)),
      m_numberAttri(AddStyle("Number")),
      m_spaceAttri(AddStyle("Space")),
      m_stringAttri(AddStyle("String")),
      m_symbolAttri(AddStyle("Symbol")),
      m_variableAttri(AddStyle("Variable")),
      m_keywords(CharValues(), kBucketCount, TSynKeywordTable::TMatch::ByValue, Identifier),
      m_modernKeywords(CharValues(), kModernBuckets, TSynKeywordTable::TMatch::ByValue,
                       Identifier),
      m_modernLowerKeywords(kByteCodeValues, 2 * kByteCodeBuckets, TSynKeywordTable::TMatch::Exact,
                            Identifier) {
  SetResumable(/*modernToo=*/false);
  SetBlankRules(Space, kSpaceChars);
  ConnectStyles();
  SetRoleStyles(m_commentAttri, m_identifierAttri, m_keyAttri, m_stringAttri, m_spaceAttri,
                m_symbolAttri);
  SetKindStyle(Comment, m_commentAttri);
  SetKindStyle(Identifier, m_identifierAttri);
  SetKindStyle(InvalidSymbol, m_invalidSymbolAttri);
  SetKindStyle(Key, m_keyAttri);
  SetKindStyle(Number, m_numberAttri);
  SetKindStyle(Space, m_spaceAttri);
  SetKindStyle(String, m_stringAttri);
  SetKindStyle(Symbol, m_symbolAttri);
  SetKindStyle(Unrecognized, m_identifierAttri);
  SetKindStyle(Variable, m_variableAttri);
  SetKindStyle(Attribute, m_keyAttri);

  m_keywords.AddList(kKeywords, Key);
  InitModernKeywords();
  InitProcTable();
  SetDefaultFilter("PHP Files (*.php,*.php3,*.phtml,*.inc)|*.php;*.php3;*.phtml;*.inc");
  m_range = Normal;
}

void TSynPHPSyn::InitProcTable() {
  for (int c = 0; c < 256; ++c) {
    TProc proc = &Entry<&TSynPHPSyn::UnknownProc>;  // backslash, grave accent and 127 to 255
    if (c == 0) {
      proc = &Entry<&TSynPHPSyn::NullProc>;
    } else if (c == '\n') {
      proc = &Entry<&TSynPHPSyn::LFProc>;
    } else if (c == '\r') {
      proc = &Entry<&TSynPHPSyn::CRProc>;
    } else if (c <= 32) {
      proc = &Entry<&TSynPHPSyn::BlankProc>;
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') {
      proc = &Entry<&TSynPHPSyn::IdentProc>;
    } else if (c >= '0' && c <= '9') {
      proc = &Entry<&TSynPHPSyn::NumberProc>;
    } else {
      switch (c) {
        case '$':
          proc = &Entry<&TSynPHPSyn::VariableProc>;
          break;
        case '\'':
          proc = &Entry<&TSynPHPSyn::SingleQuoteProc>;
          break;
        case '"':
          proc = &Entry<&TSynPHPSyn::DoubleQuoteProc>;
          break;
        case '#':
          proc = &Entry<&TSynPHPSyn::HashCommentProc>;
          break;
        case '/':
          proc = &Entry<&TSynPHPSyn::SlashProc>;
          break;
        case '@':
          proc = &Entry<&TSynPHPSyn::InvalidSymbolProc>;
          break;
        case '!':
        case '%':
        case '*':
        case '^':
          proc = &Entry<&TSynPHPSyn::AssignOperatorProc>;
          break;
        case '&':
        case '+':
        case '|':
          proc = &Entry<&TSynPHPSyn::DoubledOperatorProc>;
          break;
        case '-':
          proc = &Entry<&TSynPHPSyn::MinusProc>;
          break;
        case '<':
          proc = &Entry<&TSynPHPSyn::LessProc>;
          break;
        case '=':
          proc = &Entry<&TSynPHPSyn::EqualProc>;
          break;
        case '>':
          proc = &Entry<&TSynPHPSyn::GreaterProc>;
          break;
        case '(':
        case ')':
        case ',':
        case '.':
        case ':':
        case ';':
        case '?':
        case '[':
        case ']':
        case '{':
        case '}':
        case '~':
          proc = &Entry<&TSynPHPSyn::SymbolProc>;
          break;
        default:
          break;
      }
    }
    m_procTable[static_cast<size_t>(c)] = proc;
  }
}

TSynCharSet TSynPHPSyn::WordCharacters() const {
  static const TSynCharSet set = IdentifierWordCharacters();
  return set;
}

// The entries choose the syntax and go on to its rules (calls in last place, so neither
// pays for the registers the other's inline rules save).
void TSynPHPSyn::AdvanceToken() {
  if (m_syntax == TSynSyntax::Modern)
    ModernNextToken();
  else
    ClassicNextToken();
}

// The line loops have the rules inline (a function defined out of line is not inlined into
// the scanner base's loops when the code is position-independent).
void TSynPHPSyn::BeginLine(const char* text, int lineNumber) {
  if (m_syntax == TSynSyntax::Modern) {
    ModernBeginLine(text, lineNumber);
  } else {
    StartLine(text, lineNumber);
    ClassicNextToken();
  }
}

// Not flattened: the rules of open constructs stay in ContinuedToken, so a token in code
// costs no saved registers.
void TSynPHPSyn::ClassicNextToken() {
  NextToken();
}

void TSynPHPSyn::ScanToLineEnd() {
  if (m_syntax == TSynSyntax::Modern)
    ModernScanToLineEnd();
  else
    ClassicScanToLineEnd();
}

// Only the line state is wanted, so the bytes that cannot open or close anything pass in
// one tight loop, without tokens. In code, every quote, "#" and "/" starts a token of its
// own (no rule takes one into a word, number, variable or operator), so the loop stops at
// those; inside a comment or string the line breaks left in the text change nothing, as the
// walk steps over them and goes on with the same construct.
QM_INLINE_CALLEES void TSynPHPSyn::ClassicScanToLineEnd() {
  if (m_tokenKind == EndOfLine) return;
  const char* const line = m_line;
  const char* p = line + m_run;
  const char* const end = p + std::strlen(p);
  TLineState range = m_range;
  unsigned char quote = '"';
  switch (range) {
    case Normal:
      goto code;
    case SingleQuotedString:
      quote = '\'';
      goto string;
    case DoubleQuotedString:
      goto string;
    case BlockComment:
      goto comment;
    default:
      range = Normal;
      goto code;
  }

code:
  for (;;) {
    p = FindStop<'\'', '"', '#', '/'>(line, p, end, kPlainCode);
    switch (*p) {
      case 0:
        goto done;
      case '\'':
      case '"':
        quote = static_cast<unsigned char>(*p);
        range = quote == '\'' ? SingleQuotedString : DoubleQuotedString;
        ++p;
        goto string;
      case '#':
        p = FindAnyOrEnd(p + 1, "\r\n");
        break;
      default:  // "/"
        if (p[1] == '*') {
          range = BlockComment;
          p += 2;
          goto comment;
        }
        p = p[1] == '/' ? FindAnyOrEnd(p + 1, "\r\n") : p + 1;
        break;
    }
  }

string:  // as ScanStringBody, taking line breaks into the string
  for (;;) {
    p = quote == '\'' ? FindStop<'\'', '\\'>(line, p, end, kSingleQuoteText)
                      : FindStop<'"', '\\'>(line, p, end, kDoubleQuoteText);
    const auto c = static_cast<unsigned char>(*p);
    if (c == quote) {
      ++p;
      range = Normal;
      goto code;
    }
    if (c == 0) goto done;
    // A backslash escapes its quote or a backslash.
    p += p[1] == static_cast<char>(quote) || p[1] == '\\' ? 2 : 1;
  }

comment:  // as ScanBlockCommentBody
  if (!SkipBlockCommentBody(p)) goto done;
  range = Normal;
  goto code;

done:
  m_range = range;
  m_run = static_cast<int>(p - line);
  m_tokenPos = m_run;
  m_tokenKind = EndOfLine;
}

QM_INLINE_CALLEES void TSynPHPSyn::ForEachToken(TTokenVisitor visit, void* context) {
  if (m_syntax == TSynSyntax::Modern) {
    ModernForEachToken(visit, context);
    return;
  }
  while (m_tokenKind != EndOfLine) {
    if (!visit(context, m_tokenPos, m_run - m_tokenPos, m_tokenKind,
               TSynScanner::CurrentTokenStyle()))
      return;
    NextToken();
  }
}

inline void TSynPHPSyn::NextToken() {
  m_tokenPos = m_run;
  if (m_range == Normal) [[likely]] {
    m_procTable[At()](this);
    return;
  }
  ContinuedToken();
}

QM_INLINE_CALLEES void TSynPHPSyn::ContinuedToken() {
  switch (m_range) {
    case SingleQuotedString:
    case DoubleQuotedString:
      StringContinuationProc();
      break;
    case BlockComment:
      BlockCommentContinuationProc();
      break;
    default:
      m_range = Normal;  // a restored value that names no construct
      m_procTable[At()](this);
      break;
  }
}

inline void TSynPHPSyn::IdentProc() {
  const TSynValueTable& values = CharValues();
  const char* line = m_line;
  int i = m_run;
  TSynHashSum hash = 0;
  for (unsigned char c = ByteAt(line, i); kIdentChars[c]; c = ByteAt(line, ++i))
    hash += static_cast<TSynHashSum>(values[c]);
  m_tokenKind = m_keywords.Lookup(line + m_run, i - m_run, HashOfSum(hash), Identifier);
  m_run = i;
}

inline void TSynPHPSyn::NumberProc() {
  m_tokenKind = Number;
  const char* line = m_line;
  int i = m_run + 1;
  // A dot before another dot is a range of operators, not part of the number.
  for (unsigned char c = ByteAt(line, i); kNumberChars[c]; c = ByteAt(line, ++i))
    if (c == '.' && line[i + 1] == '.') break;
  m_run = i;
}

inline void TSynPHPSyn::VariableProc() {
  m_tokenKind = Variable;
  int i = m_run + 1;
  while (kIdentChars[ByteAt(m_line, i)]) ++i;
  m_run = i;
}

inline void TSynPHPSyn::SingleQuoteProc() {
  OpenString('\'', SingleQuotedString);
}

inline void TSynPHPSyn::DoubleQuoteProc() {
  OpenString('"', DoubleQuotedString);
}

inline void TSynPHPSyn::OpenString(unsigned char quote, TRangeState open) {
  m_tokenKind = String;
  m_range = open;
  ++m_run;
  ScanStringBody(quote);
  // A string cut by a line break keeps that break; a NUL is never part of a token.
  if (m_range != Normal && (At() == '\n' || At() == '\r')) ++m_run;
}

inline void TSynPHPSyn::ScanStringBody(unsigned char quote) {
  const auto& stops = quote == '\'' ? kSingleQuoteStops : kDoubleQuoteStops;
  const char* line = m_line;
  int i = m_run;
  for (;;) {
    while (!stops[ByteAt(line, i)]) ++i;
    const unsigned char c = ByteAt(line, i);
    if (c == quote) {
      ++i;
      m_range = Normal;
      break;
    }
    if (c != '\\') break;  // the line ends inside the string
    // A backslash escapes the one character after it: 'C:\\' closes at its last quote, on
    // the opening line and on continuation lines alike (PHPTest, "escaped backslash").
    // A line end is never escaped.
    const unsigned char next = ByteAt(line, i + 1);
    i += next == quote || next == '\\' ? 2 : 1;
  }
  m_run = i;
}

inline void TSynPHPSyn::HashCommentProc() {
  m_tokenKind = Comment;
  ToLineEnd();
}

inline void TSynPHPSyn::ToLineEnd() {
  m_run = static_cast<int>(FindAnyOrEnd(m_line + m_run + 1, "\r\n") - m_line);
}

inline void TSynPHPSyn::SlashProc() {
  switch (At(1)) {
    case '*':
      m_tokenKind = Comment;
      m_range = BlockComment;
      m_run += 2;
      ScanBlockCommentBody();
      break;
    case '/':
      m_tokenKind = Comment;
      ToLineEnd();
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

inline void TSynPHPSyn::ScanBlockCommentBody() {
  const char* p = m_line + m_run;
  for (;;) {
    p = FindAnyOrEnd(p, "*\r\n");
    if (*p != '*') break;  // the line ends inside the comment
    ++p;
    if (*p == '/') {
      ++p;
      m_range = Normal;
      break;
    }
  }
  m_run = static_cast<int>(p - m_line);
}

inline bool TSynPHPSyn::LineEndInConstruct() {
  switch (At()) {
    case 0:
      NullProc();
      return true;
    case '\n':
      LFProc();
      return true;
    case '\r':
      CRProc();
      return true;
    default:
      return false;
  }
}

inline void TSynPHPSyn::BlockCommentContinuationProc() {
  if (LineEndInConstruct()) return;
  m_tokenKind = Comment;
  ScanBlockCommentBody();
}

inline void TSynPHPSyn::StringContinuationProc() {
  if (LineEndInConstruct()) return;
  m_tokenKind = String;
  ScanStringBody(m_range == SingleQuotedString ? '\'' : '"');
}

inline void TSynPHPSyn::InvalidSymbolProc() {
  m_tokenKind = InvalidSymbol;
  ++m_run;
}

inline void TSynPHPSyn::UnknownProc() {
  m_tokenKind = Unrecognized;
  ++m_run;
}

// The operators, one rule per shape so that the dispatch picks the shape. Each takes the
// longest of its forms that the text holds; longer runs ("===", "<<<") become several tokens.

// Blanks four a step: most lines open with an indent.
inline void TSynPHPSyn::BlankProc() {
  m_tokenKind = Space;
  m_run = SkipRun(m_line, m_run + 1, kSpaceChars);
}

inline void TSynPHPSyn::SymbolProc() {
  m_tokenKind = Symbol;
  ++m_run;
}

inline void TSynPHPSyn::AssignOperatorProc() {
  m_tokenKind = Symbol;
  m_run += At(1) == '=' ? 2 : 1;
}

inline void TSynPHPSyn::DoubledOperatorProc() {
  m_tokenKind = Symbol;
  const unsigned char next = At(1);
  m_run += next == At() || next == '=' ? 2 : 1;
}

inline void TSynPHPSyn::MinusProc() {
  m_tokenKind = Symbol;
  const unsigned char next = At(1);
  m_run += next == '-' || next == '=' || next == '>' ? 2 : 1;
}

inline void TSynPHPSyn::LessProc() {
  m_tokenKind = Symbol;
  const unsigned char next = At(1);
  if (next == '<')
    m_run += At(2) == '=' ? 3 : 2;
  else
    m_run += next == '=' ? 2 : 1;
}

inline void TSynPHPSyn::EqualProc() {
  m_tokenKind = Symbol;
  const unsigned char next = At(1);
  m_run += next == '=' || next == '>' ? 2 : 1;
}

inline void TSynPHPSyn::GreaterProc() {
  m_tokenKind = Symbol;
  const unsigned char next = At(1);
  m_run += next == '=' || next == '>' ? 2 : 1;
}

template class TSynScannerOf<TSynPHPSyn>;
