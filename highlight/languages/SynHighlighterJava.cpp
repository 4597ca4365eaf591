// Java highlighter. One dispatch on the first byte picks the rule of each token; words are
// looked up in 173 keyword buckets by the sum of their bytes' values, then compared byte for
// byte. A comment opened by "/**" is documentation and keeps a line state of its own.
#include "highlight/languages/SynHighlighterJava.h"

#include <initializer_list>
#include <string_view>

#include "highlight/SynScanTools.h"
#include "highlight/SynTextSearch.h"

namespace {

constexpr const char* kKeywords =
    "abstract, boolean, break, byte, case, catch, char, class, const, continue, default, do, "
    "double, else, extends, false, final, finally, float, for, goto, if, implements, import, "
    "instanceof, int, interface, long, native, new, null, package, private, protected, "
    "public, return, short, static, strictfp, super, switch, synchronized, this, throw, "
    "throws, transient, true, try, void, volatile, while";

constexpr bool IsLatin1Letter(int c) {
  return (c >= 192 && c <= 214) || (c >= 216 && c <= 246) || (c >= 248 && c <= 255);
}

constexpr auto kWordChars = ByteClass([](int c) {
  return c == '$' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_' ||
         (c >= 'a' && c <= 'z') || IsLatin1Letter(c);
});
constexpr auto kNumberChars = ByteClass([](int c) {
  return std::string_view("-.0123456789ABCDEFLXabcdeflx").find(static_cast<char>(c)) !=
         std::string_view::npos;
});
constexpr auto kSpaceChars =
    ByteClass([](int c) { return c >= 1 && c <= 32 && c != 10 && c != 13; });
// The bytes code passes over when only the line state is wanted: all but quotes, "/" and NUL.
constexpr auto kPlainCode =
    ByteClass([](int c) { return c != 0 && c != '"' && c != '\'' && c != '/'; });
constexpr auto kLineEnds = ByteClass([](int c) { return c == 0 || c == 10 || c == 13; });

bool IsWordChar(unsigned char c) {
  return kWordChars[c];
}
bool IsNumberChar(unsigned char c) {
  return kNumberChars[c];
}
bool IsLineBreakOrNul(unsigned char c) {
  return kLineEnds[c];
}

// Length of the longest form at `text`, or 1 for the first byte alone. Each form is compared
// byte by byte from its second byte, so the comparison stops at the line's NUL.
int LongestForm(const char* text, std::initializer_list<std::string_view> longestFirst) {
  for (std::string_view form : longestFirst) {
    size_t i = 1;
    while (i < form.size() && text[i] == form[i]) ++i;
    if (i == form.size()) return static_cast<int>(form.size());
  }
  return 1;
}

// The table is filled before the class joins the class list, as every instance expects.
const bool kRegistered =
    (TSynJavaSyn::CharValues(), RegisterHighlighterClass<TSynJavaSyn>("TSynJavaSyn"));

}  // namespace

const TSynValueTable& TSynJavaSyn::CharValues() {
  static constexpr TSynValueTable kValues = ValueTable([](int c) {
    int value = 0;
    if (c >= 'A' && c <= 'Z') value = c - 64;
    if ((c >= 'a' && c <= 'z') || IsLatin1Letter(c)) value = c - 95;
    return value;
  });
  return kValues;
}

TSynJavaSyn::TSynJavaSyn(TComponent* owner)
    : TSynScannerOf(owner, EndOfLine, Normal),
      m_commentAttri(AddStyle("Comment", fsItalic)),
      m_documentAttri(AddStyle("Documentation", fsItalic)),
      m_identifierAttri(AddStyle("Identifier")),
      m_invalidAttri(AddStyle("Invalid symbol")),
      m_keyAttri(AddStyle("Reserved word", fsBold)),
      m_numberAttri(AddStyle("Number")),
      m_spaceAttri(AddStyle("Space", 0, clWindow)),
      m_stringAttri(AddStyle("String")),
      m_symbolAttri(AddStyle("Symbol")),
      m_annotationAttri(AddStyle("Annotation")),
      m_keywords(CharValues(), kBucketCount, TSynKeywordTable::TMatch::Exact, Identifier) {
  SetResumable(/*modernToo=*/true);
  SetBlankRules(Space, kSpaceChars);
  m_range = Normal;
  ConnectStyles();
  SetRoleStyles(m_commentAttri, m_identifierAttri, m_keyAttri, m_stringAttri, m_spaceAttri,
                m_symbolAttri);
  SetKindStyle(Comment, m_commentAttri);
  SetKindStyle(Document, m_documentAttri);
  SetKindStyle(Identifier, m_identifierAttri);
  SetKindStyle(InvalidSymbol, m_invalidAttri);
  SetKindStyle(Key, m_keyAttri);
  SetKindStyle(Number, m_numberAttri);
  SetKindStyle(Space, m_spaceAttri);
  SetKindStyle(String, m_stringAttri);
  SetKindStyle(Symbol, m_symbolAttri);
  SetKindStyle(Unrecognized, m_invalidAttri);
  SetKindStyle(Annotation, m_annotationAttri);

  m_keywords.AddList(kKeywords, Key);
  InitProcTable();
  InitModernProcTable();
  SetDefaultFilter("Java Files (*.java)|*.java");
}

void TSynJavaSyn::InitProcTable() {
  for (int c = 0; c < 256; ++c) {
    TProc proc = &Call<&TSynJavaSyn::UnknownProc>;  // backslash, backquote, 127 to 191, 215, 247
    if (c == 0) {
      proc = &Call<&TSynJavaSyn::NullProc, TSynJavaSyn>;
    } else if (c == '\n') {
      proc = &Call<&TSynJavaSyn::LFProc, TSynJavaSyn>;
    } else if (c == '\r') {
      proc = &Call<&TSynJavaSyn::CRProc, TSynJavaSyn>;
    } else if (c <= 32) {
      proc = &Call<&TSynJavaSyn::SpaceProc, TSynJavaSyn>;
    } else if (c >= '0' && c <= '9') {
      proc = &Call<&TSynJavaSyn::NumberProc>;
    } else if (IsWordChar(static_cast<unsigned char>(c))) {
      proc = &Call<&TSynJavaSyn::IdentProc>;
    } else {
      switch (c) {
        case '.':
          proc = &Call<&TSynJavaSyn::DotProc>;
          break;
        case '"':
          proc = &Call<&TSynJavaSyn::DoubleQuoteProc>;
          break;
        case '\'':
          proc = &Call<&TSynJavaSyn::SingleQuoteProc>;
          break;
        case '/':
          proc = &Call<&TSynJavaSyn::SlashProc>;
          break;
        case '!':
        case '%':
        case '&':
        case '*':
        case '+':
        case '-':
        case '<':
        case '=':
        case '>':
        case '^':
        case '|':
          proc = &Call<&TSynJavaSyn::OperatorProc>;
          break;
        case '(':
        case ')':
        case ',':
        case ':':
        case ';':
        case '?':
        case '[':
        case ']':
        case '{':
        case '}':
        case '~':
          proc = &Call<&TSynJavaSyn::SymbolProc>;
          break;
        case '@':
        case '#':
          proc = &Call<&TSynJavaSyn::InvalidSymbolProc>;
          break;
        default:
          break;
      }
    }
    m_procTable[static_cast<size_t>(c)] = proc;
  }
}

TSynCharSet TSynJavaSyn::WordCharacters() const {
  static const TSynCharSet set = IdentifierWordCharacters("$");
  return set;
}

// The entries choose the syntax and go on to its rules (calls in last place, so neither
// pays for the registers the other's inline rules save).
void TSynJavaSyn::AdvanceToken() {
  if (m_syntax == TSynSyntax::Modern)
    ModernNextToken();
  else
    ClassicNextToken();
}

// The line loops choose the rules once a line and have them inline (a function defined out
// of line is not inlined into the scanner base's loops when the code is position-independent).
void TSynJavaSyn::BeginLine(const char* text, int lineNumber) {
  StartLine(text, lineNumber);
  AdvanceToken();
}

QM_INLINE_CALLEES void TSynJavaSyn::ClassicNextToken() {
  NextToken();
}

void TSynJavaSyn::ScanToLineEnd() {
  if (m_syntax == TSynSyntax::Modern)
    ModernScanToLineEnd();
  else
    ClassicScanToLineEnd();
}

// Only the line state is wanted, so code passes in one tight loop up to the next byte that
// can open something: no rule takes a quote or "/" into a word, number or operator, so each
// starts a token of its own. Strings end with their line (a line break inside one hands the
// rest back to code), and so do line comments; only block and documentation comments carry
// over, and the line breaks inside them change nothing.
QM_INLINE_CALLEES void TSynJavaSyn::ClassicScanToLineEnd() {
  if (m_tokenKind == EndOfLine) return;
  const char* const line = m_line;
  const char* p = line + m_run;
  TLineState range = m_range;
  if (range == BlockComment || range == DocumentComment) goto comment;
  range = Normal;

code:
  for (;;) {
    p = line + SkipRun(line, static_cast<int>(p - line), kPlainCode);
    switch (*p) {
      case 0:
        goto done;
      case '/':
        if (p[1] == '/') {
          p = FindAnyOrEnd(p + 2, "\r\n");
        } else if (p[1] == '*') {
          range = p[2] == '*' ? DocumentComment : BlockComment;
          p += 2;
          goto comment;
        } else {
          ++p;
        }
        break;
      default: {  // a quote: as ScanStringBody
        // Three quotes open a string at the last, as "" followed by one opened there would.
        const char quote = *p;
        for (;;) {
          const unsigned char c = static_cast<unsigned char>(*p);
          if (IsLineBreakOrNul(c)) break;
          ++p;
          if (c == '\\') {
            if (IsLineBreakOrNul(static_cast<unsigned char>(*p))) break;
            ++p;
          }
          if (*p == quote) break;
        }
        if (*p != 0) ++p;
        break;
      }
    }
  }

comment:  // as ScanCommentBody
  if (!SkipBlockCommentBody(p)) goto done;
  range = Normal;
  goto code;

done:
  m_range = range;
  m_run = static_cast<int>(p - line);
  m_tokenPos = m_run;
  m_tokenKind = EndOfLine;
}

QM_INLINE_CALLEES void TSynJavaSyn::ForEachToken(TTokenVisitor visit, void* context) {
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

inline void TSynJavaSyn::NextToken() {
  m_tokenPos = m_run;
  if (m_range == BlockComment || m_range == DocumentComment) {
    CommentContinuationProc();
  } else {
    m_range = Normal;  // a restored state of any other value scans, and ends, as Normal
    m_procTable[At()](*this);
  }
}

inline void TSynJavaSyn::IdentProc() {
  // The table matches exactly, so the word's last bytes reject most words at once.
  const TSynValueTable& values = CharValues();
  const auto* bytes = reinterpret_cast<const unsigned char*>(m_line);
  const int start = m_run;
  int run = m_run;
  TSynHashSum hash = 0;
  std::uint64_t lastBytes = 0;
  for (unsigned char c = bytes[run]; IsWordChar(c); c = bytes[++run]) {
    hash += static_cast<TSynHashSum>(values[c]);
    lastBytes = TSynKeywordTable::ShiftIn(lastBytes, c);
  }
  m_run = run;
  m_tokenKind =
      m_keywords.Lookup(m_line + start, run - start, HashOfSum(hash), lastBytes, Identifier);
}

inline void TSynJavaSyn::NumberProc() {
  m_tokenKind = Number;
  ++m_run;
  ScanNumberTail();
}

inline void TSynJavaSyn::DotProc() {
  if (At(1) >= '0' && At(1) <= '9') {
    m_tokenKind = Number;
    m_run += 2;
    ScanNumberTail();
  } else {
    m_tokenKind = Symbol;
    ++m_run;
  }
}

inline void TSynJavaSyn::ScanNumberTail() {
  // Signs and suffix letters ride along, so "1e-5" and "5-3" are single numbers.
  while (IsNumberChar(At()) && !(At() == '.' && At(1) == '.')) ++m_run;
}

inline void TSynJavaSyn::DoubleQuoteProc() {
  m_tokenKind = String;
  // Three quotes in a row must not close at the second or third.
  if (At(1) == '"' && At(2) == '"') m_run += 2;
  ScanStringBody('"');
}

inline void TSynJavaSyn::SingleQuoteProc() {
  m_tokenKind = String;
  ScanStringBody('\'');
}

inline void TSynJavaSyn::ScanStringBody(unsigned char quote) {
  for (;;) {
    const unsigned char c = At();
    if (IsLineBreakOrNul(c)) break;
    ++m_run;
    // A backslash escapes exactly the next character, so "C:\\" closes at its last quote
    // (JavaTest, "escaped backslash closes").
    if (c == '\\') {
      if (IsLineBreakOrNul(At())) break;
      ++m_run;
    }
    if (At() == quote) break;
  }
  if (At() != 0) ++m_run;  // the closing quote, or the line break that cut the string
}

inline void TSynJavaSyn::SlashProc() {
  switch (At(1)) {
    case '/':
      m_tokenKind = Comment;
      m_run = static_cast<int>(FindAnyOrEnd(m_line + m_run + 2, "\r\n") - m_line);
      break;
    case '*':
      if (At(2) == '*') {
        m_tokenKind = Document;
        m_range = DocumentComment;
      } else {
        m_tokenKind = Comment;
        m_range = BlockComment;
      }
      // The search starts after "/*", so the second star of "/**/" may close it.
      m_run += 2;
      ScanCommentBody();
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

inline void TSynJavaSyn::ScanCommentBody() {
  for (;;) {
    m_run = static_cast<int>(FindAnyOrEnd(m_line + m_run, "*\r\n") - m_line);
    if (At() != '*') return;  // the line ends inside the comment
    ++m_run;
    if (At() == '/') {
      ++m_run;
      m_range = Normal;
      return;
    }
  }
}

inline void TSynJavaSyn::CommentContinuationProc() {
  switch (At()) {
    case 0:
      NullProc();
      return;
    case '\n':
      LFProc();
      return;
    case '\r':
      CRProc();
      return;
    default:
      m_tokenKind = m_range == BlockComment ? Comment : Document;
      ScanCommentBody();
      return;
  }
}

inline void TSynJavaSyn::OperatorProc() {
  m_tokenKind = Symbol;
  const char* text = m_line + m_run;
  int length = 1;
  switch (*text) {
    case '!':
      length = LongestForm(text, {"!="});
      break;
    case '%':
      length = LongestForm(text, {"%="});
      break;
    case '&':
      length = LongestForm(text, {"&&", "&="});
      break;
    case '*':
      length = LongestForm(text, {"*="});
      break;
    case '+':
      length = LongestForm(text, {"++", "+="});
      break;
    case '-':
      length = LongestForm(text, {"--", "-="});
      break;
    case '<':
      length = LongestForm(text, {"<<=", "<<", "<="});
      break;
    case '=':
      length = LongestForm(text, {"=="});
      break;
    case '>':
      length = LongestForm(text, {">>>=", ">>>", ">>=", ">>", ">="});
      break;
    case '^':
      length = LongestForm(text, {"^="});
      break;
    case '|':
      length = LongestForm(text, {"||", "|="});
      break;
    default:
      break;
  }
  m_run += length;
}

inline void TSynJavaSyn::SymbolProc() {
  m_tokenKind = Symbol;
  ++m_run;
}

inline void TSynJavaSyn::InvalidSymbolProc() {
  m_tokenKind = InvalidSymbol;
  ++m_run;
}

inline void TSynJavaSyn::UnknownProc() {
  m_tokenKind = Unrecognized;
  ++m_run;
}

template class TSynScannerOf<TSynJavaSyn>;
