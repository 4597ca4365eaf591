// Style-sheet highlighter. One dispatch on the first byte picks the rule of each token;
// words are looked up in 139 keyword buckets by the sum of their letters' values and
// compared without regard to case. Most punctuation is left as one-byte tokens on purpose:
// the scanner only colours what it can tell apart cheaply.
#include "highlight/languages/SynHighlighterCss.h"

namespace {

// The parts of property names and the units worth a colour of their own.
constexpr const char* kKeywords =
    "align, background, bottom, color, em, face, family, font, height, horizontal, left, line, "
    "margin, overflow, padding, position, pt, px, right, shape, size, text, top, vertical, "
    "weight, width";

// Byte classes as constant tables, so the hot loops test one byte with one load.
template <class Pred>
constexpr std::array<bool, 256> ByteClass(Pred pred) {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = pred(c);
  return t;
}

constexpr bool IsDigit(int c) {
  return c >= '0' && c <= '9';
}
constexpr bool IsLetter(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr auto kIdentChars = ByteClass([](int c) { return IsDigit(c) || IsLetter(c) || c == '_'; });
constexpr auto kHexDigits =
    ByteClass([](int c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); });
constexpr auto kSpaceChars =
    ByteClass([](int c) { return c >= 1 && c <= 32 && c != 10 && c != 13; });
constexpr auto kLineEnds = ByteClass([](int c) { return c == 0 || c == 10 || c == 13; });
// Where a comment body has to look closer: a line end or a star.
constexpr auto kCommentStops =
    ByteClass([](int c) { return c == 0 || c == 10 || c == 13 || c == '*'; });

// The table is filled before the class joins the class list, as every instance expects.
const bool kRegistered =
    (TSynCssSyn::CharValues(), RegisterHighlighterClass<TSynCssSyn>("TSynCssSyn"));

}  // namespace

const TSynValueTable& TSynCssSyn::CharValues() {
  static const TSynValueTable table = [] {
    TSynValueTable t{};
    for (int c = 0; c < 256; ++c) {
      int value = 0;
      if (c >= 'A' && c <= 'Z') value = c - 64;
      if (c >= 'a' && c <= 'z') value = c - 96;
      if (c == '_') value = 31;
      t[static_cast<size_t>(c)] = value;
    }
    return t;
  }();
  return table;
}

TSynCssSyn::TSynCssSyn(TComponent* owner)
    : TSynScanner(owner, EndOfLine, Normal),
      m_commentAttri(AddStyle("Comment", fsItalic)),
      m_identifierAttri(AddStyle("Identifier")),
      m_keyAttri(AddStyle("Key", fsBold)),
      m_numberAttri(AddStyle("Number")),
      m_spaceAttri(AddStyle("Space")),
      m_stringAttri(AddStyle("String")),
      m_symbolAttri(AddStyle("Symbol")),
      m_keywords(CharValues(), kBucketCount, TSynKeywordTable::TMatch::ByValue, Identifier) {
  ConnectStyles();
  SetKindStyle(Comment, m_commentAttri);
  SetKindStyle(Identifier, m_identifierAttri);
  SetKindStyle(Key, m_keyAttri);
  SetKindStyle(Number, m_numberAttri);
  SetKindStyle(Space, m_spaceAttri);
  SetKindStyle(String, m_stringAttri);
  SetKindStyle(Symbol, m_symbolAttri);
  SetKindStyle(Unrecognized, m_identifierAttri);

  m_keywords.AddList(kKeywords, Key);
  InitProcTable();
  SetDefaultFilter("Cascading Stylesheets (*.css)|*.css");
  m_range = Normal;
}

void TSynCssSyn::InitProcTable() {
  for (int c = 0; c < 256; ++c) {
    TProc proc = &TSynCssSyn::UnknownProc;
    if (c == 0) {
      proc = &TSynCssSyn::NullProc;
    } else if (c == '\n') {
      proc = &TSynCssSyn::LFProc;
    } else if (c == '\r') {
      proc = &TSynCssSyn::CRProc;
    } else if (c <= 32) {
      proc = &TSynCssSyn::SpaceProc;
    } else if (IsDigit(c)) {
      proc = &TSynCssSyn::NumberProc;
    } else if (IsLetter(c) || c == '_') {
      proc = &TSynCssSyn::IdentProc;
    } else {
      switch (c) {
        case '#':
        case '$':
          proc = &TSynCssSyn::HexProc;
          break;
        case '\'':
          proc = &TSynCssSyn::StringProc;
          break;
        case '(':
        case ')':
          proc = &TSynCssSyn::BracketProc;
          break;
        case '/':
          proc = &TSynCssSyn::SlashProc;
          break;
        case '{':
        case '}':
          proc = &TSynCssSyn::BraceProc;
          break;
        default:
          break;
      }
    }
    m_procTable[static_cast<size_t>(c)] = proc;
  }
}

TSynCharSet TSynCssSyn::WordCharacters() const {
  static const TSynCharSet set = CharSetOf("_") | CharRange('0', '9') | CharRange('A', 'Z') |
                                 CharRange('a', 'z') | CharRange(192, 214) | CharRange(216, 246) |
                                 CharRange(248, 255);
  return set;
}

TSynHighlighterAttributes* TSynCssSyn::StyleForRole(int role) const {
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

void TSynCssSyn::AdvanceToken() {
  m_tokenPos = m_run;
  // Any restored value other than BlockComment scans as Normal and is kept as it came.
  if (m_range == BlockComment) {
    CommentContinuationProc();
  } else {
    (this->*m_procTable[At()])();
  }
}

void TSynCssSyn::NullProc() {
  m_tokenKind = EndOfLine;
}

void TSynCssSyn::SpaceProc() {
  m_tokenKind = Space;
  do ++m_run;
  while (kSpaceChars[At()]);
}

void TSynCssSyn::LFProc() {
  m_tokenKind = Space;
  ++m_run;
}

void TSynCssSyn::CRProc() {
  m_tokenKind = Space;
  m_run += At(1) == '\n' ? 2 : 1;
}

void TSynCssSyn::HexProc() {
  m_tokenKind = Number;
  do ++m_run;
  while (kHexDigits[At()]);
}

void TSynCssSyn::StringProc() {
  m_tokenKind = String;
  // After two more quotes the search starts at the third, so ''' does not close at once.
  if (At(1) == '\'' && At(2) == '\'') m_run += 2;
  // No escapes: a backslash is an ordinary character and the next quote closes.
  for (;;) {
    if (kLineEnds[At()]) break;
    ++m_run;
    if (At() == '\'') break;
  }
  if (At() != 0) ++m_run;  // the closing quote, or the line break that cut the string
}

void TSynCssSyn::BracketProc() {
  m_tokenKind = Symbol;
  ++m_run;
}

void TSynCssSyn::SlashProc() {
  if (At(1) != '*') {
    m_tokenKind = Symbol;
    ++m_run;
    return;
  }
  m_tokenKind = Comment;
  m_range = BlockComment;
  m_run += 2;
  // The search for "*/" starts after "/*", so "/*/" stays open and "/**/" is whole.
  if (!kLineEnds[At()]) ScanCommentBody();
}

void TSynCssSyn::NumberProc() {
  m_tokenKind = Number;
  ++m_run;
  for (;;) {
    const unsigned char c = At();
    if (IsDigit(c) || c == 'E' || c == 'e' || (c == '.' && At(1) != '.')) {
      ++m_run;
    } else {
      return;
    }
  }
}

void TSynCssSyn::IdentProc() {
  const TSynValueTable& values = CharValues();
  const int start = m_run;
  int hash = 0;
  while (kIdentChars[At()]) {
    hash += values[At()];
    ++m_run;
  }
  m_tokenKind = m_keywords.Lookup(m_line + start, m_run - start, hash, Identifier);
}

void TSynCssSyn::BraceProc() {
  m_tokenKind = String;
  do ++m_run;
  while (IsDigit(At()));
}

void TSynCssSyn::UnknownProc() {
  m_tokenKind = Unrecognized;
  ++m_run;
}

void TSynCssSyn::CommentContinuationProc() {
  if (At() == 0) {
    NullProc();
    return;
  }
  m_tokenKind = Comment;
  ScanCommentBody();
}

void TSynCssSyn::ScanCommentBody() {
  // The first character is the comment's even when it is a line break.
  if (At() == '*' && At(1) == '/') {
    m_run += 2;
    m_range = Normal;
    return;
  }
  ++m_run;
  for (;;) {
    while (!kCommentStops[At()]) ++m_run;
    if (At() != '*') return;  // the line ends inside the comment
    if (At(1) == '/') {
      m_run += 2;
      m_range = Normal;
      return;
    }
    ++m_run;
  }
}
