// Style-sheet highlighter. One dispatch on the first byte picks the rule of each token;
// words are looked up in 139 keyword buckets by the sum of their letters' values and
// compared without regard to case. Most punctuation is left as one-byte tokens on purpose:
// the scanner only colours what it can tell apart cheaply.
#include "highlight/languages/SynHighlighterCss.h"

#include "highlight/SynScanTools.h"

namespace {

// The parts of property names and the units worth a colour of their own.
constexpr const char* kKeywords =
    "align, background, bottom, color, em, face, family, font, height, horizontal, left, line, "
    "margin, overflow, padding, position, pt, px, right, shape, size, text, top, vertical, "
    "weight, width";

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
constexpr auto kDigits = ByteClass([](int c) { return IsDigit(c); });
// What a string or a comment body runs over before it has to look closer.
constexpr auto kStringBody =
    ByteClass([](int c) { return c != 0 && c != 10 && c != 13 && c != '\''; });
constexpr auto kCommentBody =
    ByteClass([](int c) { return c != 0 && c != 10 && c != 13 && c != '*'; });

// The table is filled before the class joins the class list, as every instance expects.
const bool kRegistered =
    (TSynCssSyn::CharValues(), RegisterHighlighterClass<TSynCssSyn>("TSynCssSyn"));

}  // namespace

const TSynValueTable& TSynCssSyn::CharValues() {
  return kCaselessLetterValues;
}

TSynCssSyn::TSynCssSyn(TComponent* owner)
    : TSynScannerOf(owner, EndOfLine, Normal),
      m_commentAttri(AddStyle("Comment", fsItalic)),
      m_identifierAttri(AddStyle("Identifier")),
      m_keyAttri(AddStyle("Key", fsBold)),
      m_numberAttri(AddStyle("Number")),
      m_spaceAttri(AddStyle("Space")),
      m_stringAttri(AddStyle("String")),
      m_symbolAttri(AddStyle("Symbol")),
      m_keywords(CharValues(), kBucketCount, TSynKeywordTable::TMatch::ByValue, Identifier) {
  SetResumable(/*modernToo=*/true);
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
  SetKindStyle(Unrecognized, m_identifierAttri);
  SetKindStyle(AtRule, m_keyAttri);
  SetKindStyle(Colour, m_numberAttri);
  SetKindStyle(Important, m_keyAttri);
  SetKindStyle(Pseudo, m_keyAttri);
  SetKindStyle(Function, m_keyAttri);
  SetKindStyle(CustomProperty, m_keyAttri);

  m_keywords.AddList(kKeywords, Key);
  for (int b = 0; b < kBucketCount; ++b)
    m_bucketUsed[static_cast<size_t>(b)] = !m_keywords.Bucket(b).empty();
  InitProcTable();
  InitModernProcTable();
  SetDefaultFilter("Cascading Stylesheets (*.css)|*.css");
  m_range = Normal;
}

void TSynCssSyn::InitProcTable() {
  for (int c = 0; c < 256; ++c) {
    TProc proc = &Call<&TSynCssSyn::UnknownProc>;
    if (c == 0) {
      proc = &Call<&TSynCssSyn::NullProc, TSynCssSyn>;
    } else if (c == '\n') {
      proc = &Call<&TSynCssSyn::LFProc, TSynCssSyn>;
    } else if (c == '\r') {
      proc = &Call<&TSynCssSyn::CRProc, TSynCssSyn>;
    } else if (c <= 32) {
      proc = &Call<&TSynCssSyn::SpaceProc, TSynCssSyn>;
    } else if (IsDigit(c)) {
      proc = &Call<&TSynCssSyn::NumberProc>;
    } else if (IsLetter(c) || c == '_') {
      proc = &Call<&TSynCssSyn::IdentProc>;
    } else {
      switch (c) {
        case '#':
        case '$':
          proc = &Call<&TSynCssSyn::HexProc>;
          break;
        case '\'':
          proc = &Call<&TSynCssSyn::StringProc>;
          break;
        case '(':
        case ')':
          proc = &Call<&TSynCssSyn::BracketProc>;
          break;
        case '/':
          proc = &Call<&TSynCssSyn::SlashProc>;
          break;
        case '{':
        case '}':
          proc = &Call<&TSynCssSyn::BraceProc>;
          break;
        default:
          break;
      }
    }
    m_procTable[static_cast<size_t>(c)] = proc;
  }
}

TSynCharSet TSynCssSyn::WordCharacters() const {
  static const TSynCharSet set = IdentifierWordCharacters();
  return set;
}

void TSynCssSyn::AdvanceToken() {
  if (m_syntax == TSynSyntax::Modern) {
    ModernAdvanceToken();
    return;
  }
  m_tokenPos = m_run;
  // Any restored value other than BlockComment scans as Normal and is kept as it came.
  if (m_range == BlockComment) {
    CommentContinuationProc();
  } else {
    m_procTable[At()](*this);
  }
}

void TSynCssSyn::HexProc() {
  m_tokenKind = Number;
  m_run = Skip(m_line, m_run + 1, kHexDigits);
}

void TSynCssSyn::StringProc() {
  m_tokenKind = String;
  // After two more quotes the search starts at the third, so ''' does not close at once.
  if (At(1) == '\'' && At(2) == '\'') m_run += 2;
  // No escapes: a backslash is an ordinary character and the next quote closes.
  m_run = Skip(m_line, m_run + 1, kStringBody);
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
  const char* line = m_line;
  int run = m_run + 1;
  for (;;) {
    const char c = line[run];
    if (IsDigit(c) || c == 'E' || c == 'e' || (c == '.' && line[run + 1] != '.')) {
      ++run;
    } else {
      break;
    }
  }
  m_run = run;
}

void TSynCssSyn::IdentProc() {
  const TSynValueTable& values = CharValues();
  const auto* bytes = reinterpret_cast<const unsigned char*>(m_line);
  const int start = m_run;
  int run = start;
  TSynHashSum sum = 0;
  while (kIdentChars[bytes[run]]) sum += static_cast<TSynHashSum>(values[bytes[run++]]);
  m_run = run;
  const int hash = HashOfSum(sum);
  m_tokenKind = hash < kBucketCount && m_bucketUsed[static_cast<size_t>(hash)]
                    ? m_keywords.Lookup(m_line + start, run - start, hash, Identifier)
                    : Identifier;
}

void TSynCssSyn::BraceProc() {
  m_tokenKind = String;
  m_run = Skip(m_line, m_run + 1, kDigits);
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
    m_run = Skip(m_line, m_run, kCommentBody);
    if (At() != '*') return;  // the line ends inside the comment
    if (At(1) == '/') {
      m_run += 2;
      m_range = Normal;
      return;
    }
    ++m_run;
  }
}

template class TSynScannerOf<TSynCssSyn>;
