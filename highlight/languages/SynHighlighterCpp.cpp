// The C/C++ highlighter. One rule per first byte; the constructs that continue over line
// ends (block comments, strings and directives ending in a backslash, comments opened
// inside a directive) resume from the line state. Keywords are matched case-sensitively
// through a 207-bucket keyword hash.
#include "highlight/languages/SynHighlighterCpp.h"

#include <cstdint>

#include "highlight/SynScanTools.h"
#include "highlight/SynTextSearch.h"

namespace {

const bool kRegistered = RegisterHighlighterClass<TSynCppSyn>("TSynCppSyn");

constexpr int kBucketCount = 207;

constexpr const char* kKeywords =
    "__asm,__automated,__cdecl,__classid,__closure,__declspec,__dispid,__except,__export,"
    "__fastcall,__finally,__import,__int16,__int32,__int64,__int8,__pascal,__property,"
    "__published,__rtti,__stdcall,__thread,__try,_asm,_cdecl,_export,_fastcall,_import,_pascal,"
    "_stdcall,asm,auto,bool,break,case,catch,cdecl,char,class,const,const_cast,continue,"
    "default,delete,do,double,dynamic_cast,else,enum,explicit,extern,false,float,for,friend,"
    "goto,if,inline,int,long,mutable,namespace,new,operator,pascal,private,protected,public,"
    "register,reinterpret_cast,return,short,signed,sizeof,static,static_cast,struct,switch,"
    "template,this,throw,true,try,typedef,typeid,typename,union,unsigned,using,virtual,void,"
    "volatile,wchar_t,while";

// Byte classes the rules test, one table lookup each.
enum : std::uint8_t {
  cWord = 1,          // word-scan characters
  cSpace = 2,         // white space
  cLineEnd = 4,       // NUL, line feed, carriage return
  cNumber = 8,        // bytes a number may hold
  cHexDigit = 16,     // hexadecimal digits
  cLetter = 32,       // "A" to "Z", "a" to "z", "_": a number followed by one is malformed
};

constexpr std::array<std::uint8_t, 256> kClass = [] {
  std::array<std::uint8_t, 256> t{};
  auto add = [&t](unsigned first, unsigned last, std::uint8_t bits) {
    for (unsigned c = first; c <= last; ++c) t[c] |= bits;
  };
  add('0', '9', cWord | cNumber | cHexDigit);
  add('A', 'Z', cWord | cLetter);
  add('a', 'z', cWord | cLetter);
  add('_', '_', cWord | cLetter);
  add(1, 9, cSpace);
  add(11, 12, cSpace);
  add(14, 32, cSpace);
  add(0, 0, cLineEnd);
  add(10, 10, cLineEnd);
  add(13, 13, cLineEnd);
  add('A', 'F', cNumber | cHexDigit);
  add('a', 'f', cNumber | cHexDigit);
  for (unsigned char c : {'+', '-', '.', 'L', 'U', 'X', 'l', 'u', 'x'}) add(c, c, cNumber);
  return t;
}();
constexpr auto kBlanks =
    ByteClass([](int c) { return (kClass[static_cast<size_t>(c)] & cSpace) != 0; });
// Code bytes that open nothing and end no line: everything but NUL and "\"'/#".
constexpr auto kPlainCode =
    ByteClass([](int c) { return c != 0 && c != '"' && c != '\'' && c != '/' && c != '#'; });

constexpr bool Is(unsigned char c, std::uint8_t bits) {
  return (kClass[c] & bits) != 0;
}

constexpr bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

const TSynValueTable& TSynCppSyn::CharValues() {
  // Constant-initialized, so the word rule reads it without a guard.
  static constexpr TSynValueTable kValues = ValueTable([](int c) {
    if (c >= 'A' && c <= 'Z') return c - 64;
    if (c >= 'a' && c <= 'z') return c - 95;
    return 0;
  });
  return kValues;
}

TSynCppSyn::TSynCppSyn(TComponent* owner)
    : TSynScannerOf(owner, tkNull, rsNormal),
      m_keywords(CharValues(), kBucketCount, TSynKeywordTable::TMatch::Exact, tkIdentifier) {
  SetBlankRules(tkSpace, kBlanks);
  m_asmAttri = AddStyle("Assembler");
  m_commentAttri = AddStyle("Comment", fsItalic);
  m_identifierAttri = AddStyle("Identifier");
  m_invalidAttri = AddStyle("Illegal char");
  m_keyAttri = AddStyle("Reserved word", fsBold);
  m_numberAttri = AddStyle("Number");
  m_charAttri = AddStyle("Character");
  m_floatAttri = AddStyle("Float");
  m_hexAttri = AddStyle("Hexadecimal");
  m_octalAttri = AddStyle("Octal");
  m_spaceAttri = AddStyle("Space", 0, clWindow);
  m_stringAttri = AddStyle("String");
  m_symbolAttri = AddStyle("Symbol");
  m_direcAttri = AddStyle("Preprocessor");
  ConnectStyles();
  SetRoleStyles(m_commentAttri, m_identifierAttri, m_keyAttri, m_stringAttri, m_spaceAttri,
                m_symbolAttri);

  SetKindStyle(tkAsm, m_asmAttri);
  SetKindStyle(tkComment, m_commentAttri);
  SetKindStyle(tkDirective, m_direcAttri);
  SetKindStyle(tkIdentifier, m_identifierAttri);
  SetKindStyle(tkKey, m_keyAttri);
  SetKindStyle(tkNumber, m_numberAttri);
  SetKindStyle(tkSpace, m_spaceAttri);
  SetKindStyle(tkString, m_stringAttri);
  SetKindStyle(tkSymbol, m_symbolAttri);
  SetKindStyle(tkUnknown, m_invalidAttri);
  SetKindStyle(tkChar, m_charAttri);
  SetKindStyle(tkFloat, m_floatAttri);
  SetKindStyle(tkHex, m_hexAttri);
  SetKindStyle(tkOctal, m_octalAttri);

  m_keywords.AddList(kKeywords, tkKey);
  BuildDispatch();
  BuildModernDispatch();
  SetKindStyle(tkAttribute, m_direcAttri);
  ResetLineState();
  SetDefaultFilter("C++ Files (*.c,*.cpp,*.h,*.hpp)|*.c;*.cpp;*.h;*.hpp");
}

void TSynCppSyn::BuildDispatch() {
  for (unsigned c = 0; c < 256; ++c) {
    TRule rule = &Call<&TSynCppSyn::UnknownProc>;
    if (Is(static_cast<unsigned char>(c), cSpace))
      rule = &Call<&TSynCppSyn::BlankProc>;
    else if (Is(static_cast<unsigned char>(c), cLetter))
      rule = &Call<&TSynCppSyn::IdentProc>;
    else if (IsDigit(static_cast<unsigned char>(c)))
      rule = &Call<&TSynCppSyn::NumberProc>;
    m_dispatch[c] = rule;
  }
  m_dispatch[0] = &Call<&TSynCppSyn::NullProc, TSynCppSyn>;
  m_dispatch['\n'] = &Call<&TSynCppSyn::LFProc, TSynCppSyn>;
  m_dispatch['\r'] = &Call<&TSynCppSyn::CRProc, TSynCppSyn>;
  m_dispatch['.'] = &Call<&TSynCppSyn::DotProc>;
  m_dispatch['"'] = &Call<&TSynCppSyn::StringProc>;
  m_dispatch['\''] = &Call<&TSynCppSyn::CharProc>;
  m_dispatch['#'] = &Call<&TSynCppSyn::DirectiveProc>;
  m_dispatch['/'] = &Call<&TSynCppSyn::SlashProc>;
  for (unsigned char c : {'!', '%', '&', '*', '+', '-', ':', '<', '=', '>', '^', '|'})
    m_dispatch[c] = &Call<&TSynCppSyn::OperatorProc>;
  for (unsigned char c : {'(', ')', ',', ';', '?', '[', ']', '{', '}', '~'})
    m_dispatch[c] = &Call<&TSynCppSyn::SymbolProc>;
  // "@", "$", backslash, backquote and 127 to 255 keep the unrecognized-byte rule.
}

TSynCharSet TSynCppSyn::WordCharacters() const {
  static const TSynCharSet set = IdentifierWordCharacters();
  return set;
}

// The entries choose the syntax and go on to its rules (calls in last place, so neither
// pays for the registers the other's inline rules save).
void TSynCppSyn::AdvanceToken() {
  if (m_syntax == TSynSyntax::Modern)
    ModernNextToken();
  else
    ClassicNextToken();
}

// The line loops choose the rules once a line and have them inline (a function defined out
// of line is not inlined into the scanner base's loops when the code is position-independent).
void TSynCppSyn::BeginLine(const char* text, int lineNumber) {
  m_directiveCommentPos = -1;
  m_firstVisible = -1;
  StartLine(text, lineNumber);
  AdvanceToken();
}

// Not flattened: the rules of open constructs stay in ContinuedToken, so a token in code
// costs no saved registers.
void TSynCppSyn::ClassicNextToken() {
  NextToken();
}

void TSynCppSyn::ScanToLineEnd() {
  if (m_syntax == TSynSyntax::Modern)
    ModernScanToLineEnd();
  else
    ClassicScanToLineEnd();
}

// Only the line state is wanted, so the bytes that cannot open or close anything pass in
// one tight loop, without tokens. In code, every "\"", "'", "/" and "#" starts a token of
// its own (no rule takes one into a word, number or operator), so the loop stops at those;
// inside a comment or string the line breaks left in the text change nothing, as the walk
// steps over them and goes on with the same construct.
QM_INLINE_CALLEES void TSynCppSyn::ClassicScanToLineEnd() {
  if (m_tokenKind == tkNull) return;
  const char* const line = m_line;
  const char* p = line + m_run;
  TLineState range = m_range;
  // The walk's first step from here, for the constructs open after the current token.
  switch (range) {
    case rsNormal:
      goto code;
    case rsBlockComment:
    case rsDirectiveComment:
    case rsAsmComment:
    case rsAsmBlockComment:
      if (m_run == m_directiveCommentPos) p += 2;
      goto comment;
    case rsContinuedString:
      while (*p == '\r' || *p == '\n') ++p;
      if (*p == 0) goto done;
      range = rsNormal;
      if (*p == '"') {
        ++p;
        goto code;
      }
      goto string;
    case rsContinuedDirective:
      while (*p == '\r' || *p == '\n') ++p;
      if (*p == 0) goto done;
      range = rsNormal;
      goto directive;
    default:
      range = rsNormal;
      goto code;
  }

code:
  for (;;) {
    p = line + SkipRun(line, static_cast<int>(p - line), kPlainCode);
    switch (*p) {
      case 0:
        goto done;
      case '"':
        goto string;
      case '\'':
        // As CharProc: an escaped quote or backslash is the literal's.
        do {
          if (*p == '\\' && (p[1] == '\'' || p[1] == '\\')) ++p;
          ++p;
        } while (!Is(static_cast<unsigned char>(*p), cLineEnd) && *p != '\'');
        if (*p == '\'') ++p;
        break;
      case '/':
        if (p[1] == '/') {
          p = FindAnyOrEnd(p + 2, "\r\n");
        } else if (p[1] == '*') {
          range = rsBlockComment;
          p += 2;
          goto comment;
        } else {
          ++p;
        }
        break;
      default:  // "#"
        if (m_firstVisible < 0) {
          m_firstVisible = 0;
          while (static_cast<unsigned char>(line[m_firstVisible]) <= 32) ++m_firstVisible;
        }
        if (line[m_firstVisible] == '#') goto directive;
        ++p;
        break;
    }
  }

string:  // as StringLoop, from a byte that is not the line's end
  do {
    if (*p == '\\') {
      if (p[1] == 0) {
        ++p;
        range = rsContinuedString;
        goto done;
      }
      if (p[1] == '"' || p[1] == '\\') ++p;
    }
    ++p;
  } while (!Is(static_cast<unsigned char>(*p), cLineEnd) && *p != '"');
  if (*p == '"') ++p;
  goto code;

directive:  // as DirectiveLoop
  for (;;) {
    if (*p == '/' && p[1] == '/') goto code;
    if (*p == '/' && p[1] == '*') {
      range = rsDirectiveComment;
      p += 2;
      goto comment;
    }
    if (*p == '\\' && p[1] == 0) {
      ++p;
      range = rsContinuedDirective;
      goto done;
    }
    p = FindAnyOrEnd(p + 1, "/\\\r\n");
    if (Is(static_cast<unsigned char>(*p), cLineEnd)) goto code;
  }

comment:  // as BlockCommentLoop
  if (!SkipBlockCommentBody(p)) goto done;
  {
    // A comment inside a directive hands the rest of its line back to the directive.
    const bool directiveGoesOn =
        range == rsDirectiveComment && !Is(static_cast<unsigned char>(*p), cLineEnd);
    range = rsNormal;
    if (directiveGoesOn) goto directive;
    goto code;
  }

done:
  m_range = range;
  m_run = static_cast<int>(p - line);
  m_tokenPos = m_run;
  m_tokenKind = tkNull;
}

QM_INLINE_CALLEES void TSynCppSyn::ForEachToken(TTokenVisitor visit, void* context) {
  if (m_syntax == TSynSyntax::Modern) {
    ModernForEachToken(visit, context);
    return;
  }
  while (m_tokenKind != tkNull) {
    if (!visit(context, m_tokenPos, m_run - m_tokenPos, m_tokenKind,
               TSynScanner::CurrentTokenStyle()))
      return;
    NextToken();
  }
}

inline void TSynCppSyn::NextToken() {
  m_tokenPos = m_run;
  if (m_range == rsNormal) [[likely]] {
    m_dispatch[At()](*this);
    return;
  }
  ContinuedToken();
}

QM_INLINE_CALLEES void TSynCppSyn::ContinuedToken() {
  switch (m_range) {
    case rsBlockComment:
    case rsDirectiveComment:
    case rsAsmComment:
    case rsAsmBlockComment:
      CommentContinuation();
      return;
    case rsContinuedString:
      StringContinuation();
      return;
    case rsContinuedDirective:
      DirectiveContinuation();
      return;
    default:
      m_range = rsNormal;
      m_dispatch[At()](*this);
  }
}

// ---- first-byte rules ----

inline void TSynCppSyn::IdentProc() {
  const char* const word = m_line + m_tokenPos;
  const char* p = word;
  // The table matches exactly, so the word's last bytes reject most words at once.
  const TSynValueTable& values = CharValues();
  TSynHashSum sum = 0;
  std::uint64_t lastBytes = 0;
  for (unsigned char c; Is(c = static_cast<unsigned char>(*p), cWord); ++p) {
    sum += static_cast<TSynHashSum>(values[c]);
    lastBytes = TSynKeywordTable::ShiftIn(lastBytes, c);
  }
  m_run = static_cast<int>(p - m_line);
  m_tokenKind = m_keywords.Lookup(word, static_cast<int>(p - word), HashOfSum(sum), lastBytes,
                                  tkIdentifier);
}

inline void TSynCppSyn::DotProc() {
  if (IsDigit(At(1))) {
    NumberProc();
    return;
  }
  m_tokenKind = tkSymbol;
  m_run += (At(1) == '.' && At(2) == '.') ? 3 : 1;
}

inline void TSynCppSyn::CharProc() {
  m_tokenKind = tkChar;
  do {
    if (At() == '\\' && (At(1) == '\'' || At(1) == '\\')) ++m_run;
    ++m_run;
  } while (!Is(At(), cLineEnd) && At() != '\'');
  if (At() == '\'') ++m_run;
}

inline void TSynCppSyn::SlashProc() {
  m_tokenKind = tkSymbol;
  switch (At(1)) {
    case '/':
      m_tokenKind = tkComment;
      m_run += 2;
      SkipToLineEnd();
      break;
    case '*':
      m_tokenKind = tkComment;
      m_range = rsBlockComment;
      m_run += 2;
      BlockCommentLoop();
      break;
    case '=':
      m_run += 2;
      break;
    default:
      ++m_run;
  }
}

inline void TSynCppSyn::OperatorProc() {
  m_tokenKind = tkSymbol;
  const unsigned char first = At();
  const unsigned char next = At(1);
  ++m_run;
  switch (first) {
    case '<':
    case '>':
      if (next == first) {
        ++m_run;
        if (At() == '=') ++m_run;
      } else if (next == '=') {
        ++m_run;
      }
      break;
    case '&':
    case '+':
    case '|':
      if (next == first || next == '=') ++m_run;
      break;
    case '-':
      if (next == '-' || next == '=' || next == '>') ++m_run;
      break;
    case ':':
      if (next == ':') ++m_run;
      break;
    default:  // "!", "%", "*", "=", "^"
      if (next == '=') ++m_run;
  }
}

// Blanks four a step: most lines open with an indent.
inline void TSynCppSyn::BlankProc() {
  m_tokenKind = tkSpace;
  m_run = SkipRun(m_line, m_run + 1, kBlanks);
}

inline void TSynCppSyn::SymbolProc() {
  m_tokenKind = tkSymbol;
  ++m_run;
}

inline void TSynCppSyn::UnknownProc() {
  m_tokenKind = tkUnknown;
  ++m_run;
}

// ---- strings ----

inline void TSynCppSyn::StringProc() {
  m_tokenKind = tkString;
  StringLoop();
}

inline void TSynCppSyn::StringContinuation() {
  if (LineEndInContinuation()) return;
  m_range = rsNormal;
  m_tokenKind = tkString;
  if (At() == '"') {
    ++m_run;
    return;
  }
  StringLoop();
}

// A backslash takes the quote or backslash after it into the string; one at the very end of
// the line carries the string over to the next line.
inline void TSynCppSyn::StringLoop() {
  do {
    if (At() == '\\') {
      if (At(1) == 0) {
        ++m_run;
        m_range = rsContinuedString;
        return;
      }
      if (At(1) == '"' || At(1) == '\\') ++m_run;
    }
    ++m_run;
  } while (!Is(At(), cLineEnd) && At() != '"');
  if (At() == '"') ++m_run;
}

// ---- directives ----

inline void TSynCppSyn::DirectiveProc() {
  if (m_firstVisible < 0) {
    // Found once per line, so a line of many stray "#" stays linear. Stops at this "#" at
    // the latest.
    m_firstVisible = 0;
    while (static_cast<unsigned char>(m_line[m_firstVisible]) <= 32) ++m_firstVisible;
  }
  // The test is the byte, not its place: on a line that opens inside a comment or string
  // carried from the line before, that byte may be the comment's own "#", and a later "#"
  // then still starts a directive.
  if (m_line[m_firstVisible] != '#') {
    m_tokenKind = tkUnknown;
    ++m_run;
    return;
  }
  m_tokenKind = tkDirective;
  DirectiveLoop();
}

inline void TSynCppSyn::DirectiveContinuation() {
  if (LineEndInContinuation()) return;
  m_range = rsNormal;
  m_tokenKind = tkDirective;
  DirectiveLoop();
}

// Runs to the end of the line, stopping short of a comment so that it becomes a token of its
// own; may stop at once and leave an empty token when the text starts with one.
inline void TSynCppSyn::DirectiveLoop() {
  const char* p = m_line + m_run;
  for (;;) {
    if (*p == '/' && p[1] == '/') break;
    if (*p == '/' && p[1] == '*') {
      m_range = rsDirectiveComment;
      m_directiveCommentPos = static_cast<int>(p - m_line);
      break;
    }
    if (*p == '\\' && p[1] == 0) {
      ++p;
      m_range = rsContinuedDirective;
      break;
    }
    // Past the first byte only a "/", a backslash or the line's end can stop it.
    p = FindAnyOrEnd(p + 1, "/\\\r\n");
    if (Is(static_cast<unsigned char>(*p), cLineEnd)) break;
  }
  m_run = static_cast<int>(p - m_line);
}

// ---- comments ----

inline void TSynCppSyn::CommentContinuation() {
  if (LineEndInContinuation()) return;
  m_tokenKind = tkComment;
  if (m_run == m_directiveCommentPos) m_run += 2;
  BlockCommentLoop();
}

// Takes comment text up to and including "*/", or up to a line break or the end of the line,
// where the comment stays open. A comment opened inside a directive hands the rest of its
// line back to the directive.
inline void TSynCppSyn::BlockCommentLoop() {
  const char* p = m_line + m_run;
  for (;; ++p) {
    p = FindAnyOrEnd(p, "*\r\n");
    const auto c = static_cast<unsigned char>(*p);
    if (Is(c, cLineEnd)) break;
    if (c == '*' && p[1] == '/') {
      p += 2;
      m_range = (m_range == rsDirectiveComment && !Is(static_cast<unsigned char>(*p), cLineEnd))
                    ? rsContinuedDirective
                    : rsNormal;
      break;
    }
  }
  m_run = static_cast<int>(p - m_line);
}

inline void TSynCppSyn::SkipToLineEnd() {
  m_run = static_cast<int>(FindAnyOrEnd(m_line + m_run, "\r\n") - m_line);
}

inline bool TSynCppSyn::LineEndInContinuation() {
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

// ---- numbers ----

// The token starts at a digit or at a "." before a digit. Each following byte a number may
// hold either joins the token or ends it; the shape rules only ever turn the kind into a
// more specific one or into a malformed number.
inline void TSynCppSyn::NumberProc() {
  m_tokenKind = At() == '.' ? tkFloat : tkNumber;
  ++m_run;
  while (Is(At(), cNumber) && NumberStep()) {
  }
  if (Is(At(), cLetter)) m_tokenKind = tkUnknown;
}

// Examines the byte at the scan position; true when it was taken and the number goes on.
// Each form of byte has its own rule.
inline bool TSynCppSyn::NumberStep() {
  switch (At()) {
    case '.':
      return PointStep();
    case '+':
    case '-':
      return ExponentSignStep();
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
      // A digit after a leading zero makes the number octal.
      if (m_run == m_tokenPos + 1 && m_line[m_tokenPos] == '0') m_tokenKind = tkOctal;
      return TakeNumberByte();
    case '8':
    case '9':
      // Not an octal digit: after a leading zero only a hex or float number may hold it.
      if (m_line[m_tokenPos] == '0' && m_tokenKind != tkHex && m_tokenKind != tkFloat)
        m_tokenKind = tkUnknown;
      return TakeNumberByte();
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'a':
    case 'b':
    case 'c':
    case 'd':
      return m_tokenKind == tkHex && TakeNumberByte();
    case 'E':
    case 'e':
      return ExponentStep();
    case 'F':
    case 'f':
      return FloatSuffixStep();
    case 'L':
    case 'l':
      return LongSuffixStep();
    case 'U':
    case 'u':
      return UnsignedSuffixStep();
    default:  // "X", "x"
      return HexPrefixStep();
  }
}

inline bool TSynCppSyn::TakeNumberByte() {
  ++m_run;
  return true;
}

// Ends the number as malformed; the byte at the scan position is not taken.
inline bool TSynCppSyn::MalformedNumber() {
  m_tokenKind = tkUnknown;
  return false;
}

inline bool TSynCppSyn::PointStep() {
  if (At(1) == '.') return false;  // a range of operators, not a fraction
  if (m_tokenKind == tkHex) return MalformedNumber();
  m_tokenKind = tkFloat;
  return TakeNumberByte();
}

inline bool TSynCppSyn::ExponentSignStep() {
  const unsigned char before = At(-1);
  if (m_tokenKind != tkFloat || (before != 'e' && before != 'E')) return false;
  const unsigned char after = At(1);
  ++m_run;
  if (after != '+' && after != '-' && !IsDigit(after)) {
    m_tokenKind = tkUnknown;
    return false;
  }
  return true;
}

inline bool TSynCppSyn::ExponentStep() {
  if (m_tokenKind == tkHex) return TakeNumberByte();
  if (!IsDigit(At(-1))) return false;
  if (NumberHolds('E', 'e')) return MalformedNumber();
  const unsigned char after = At(1);
  if (after != '+' && after != '-' && !IsDigit(after)) return false;
  m_tokenKind = tkFloat;
  return TakeNumberByte();
}

inline bool TSynCppSyn::FloatSuffixStep() {
  if (m_tokenKind == tkHex) return TakeNumberByte();
  if (NumberHolds('F', 'f')) return MalformedNumber();
  if (m_tokenKind == tkFloat) {
    if (At(-1) == 'L' || At(-1) == 'l') return false;
  } else {
    m_tokenKind = tkFloat;
  }
  return TakeNumberByte();
}

inline bool TSynCppSyn::LongSuffixStep() {
  if (NumberHolds('L', 'l')) return MalformedNumber();
  if (m_tokenKind == tkFloat && (At(-1) == 'F' || At(-1) == 'f')) return false;
  return TakeNumberByte();
}

inline bool TSynCppSyn::UnsignedSuffixStep() {
  if (m_tokenKind == tkFloat) return false;
  if (NumberHolds('U', 'u')) return MalformedNumber();
  return TakeNumberByte();
}

inline bool TSynCppSyn::HexPrefixStep() {
  const unsigned char after = At(1);
  if (m_run == m_tokenPos + 1 && m_line[m_tokenPos] == '0' && Is(after, cHexDigit)) {
    m_tokenKind = tkHex;
    return TakeNumberByte();
  }
  if (Is(after, cWord)) return false;
  // Another "x" in a number whose second byte is one already is taken into it: malformed.
  if (m_line[m_tokenPos + 1] == 'X' || m_line[m_tokenPos + 1] == 'x') {
    ++m_run;
    m_tokenKind = tkUnknown;
  }
  return false;
}

// The duplicate-suffix checks look back over the number's own bytes, which are few.
inline bool TSynCppSyn::NumberHolds(char upper, char lower) const {
  for (int i = m_tokenPos; i < m_run; ++i)
    if (m_line[i] == upper || m_line[i] == lower) return true;
  return false;
}

template class TSynScannerOf<TSynCppSyn>;
