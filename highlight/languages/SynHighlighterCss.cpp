// Style-sheet highlighter. One dispatch on the first byte picks the rule of each token;
// words are looked up in 139 keyword buckets by the sum of their letters' values and
// compared without regard to case. Most punctuation is left as one-byte tokens on purpose:
// the scanner only colours what it can tell apart cheaply.
#include "highlight/languages/SynHighlighterCss.h"

#include <cstdint>
#include <string_view>

#include "highlight/SynScanTools.h"
#include "highlight/SynFindStop.h"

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

// The rule each first byte starts, for the classic line loop's switch.
enum TStart : std::uint8_t {
  StartEnd,
  StartLineFeed,
  StartReturn,
  StartSpace,
  StartNumber,
  StartIdent,
  StartHex,
  StartString,
  StartBracket,
  StartSlash,
  StartBrace,
  StartUnknown,
};
constexpr std::array<TStart, 256> kStarts = [] {
  std::array<TStart, 256> t{};
  for (int c = 0; c < 256; ++c) {
    TStart start = StartUnknown;
    if (c == 0)
      start = StartEnd;
    else if (c == '\n')
      start = StartLineFeed;
    else if (c == '\r')
      start = StartReturn;
    else if (c <= 32)
      start = StartSpace;
    else if (IsDigit(c))
      start = StartNumber;
    else if (IsLetter(c) || c == '_')
      start = StartIdent;
    else if (c == '#' || c == '$')
      start = StartHex;
    else if (c == '\'')
      start = StartString;
    else if (c == '(' || c == ')')
      start = StartBracket;
    else if (c == '/')
      start = StartSlash;
    else if (c == '{' || c == '}')
      start = StartBrace;
    t[static_cast<size_t>(c)] = start;
  }
  return t;
}();

// kKeywords indexed for IsKeyword: per length and first letter (its low five bits, the
// same for both cases), a bit for each keyword that has them.
struct TKeywordIndex {
  static constexpr int maxLength = 16;
  std::array<std::string_view, 32> words{};
  std::array<std::array<std::uint32_t, 32>, maxLength> byLengthAndFirst{};
};
constexpr TKeywordIndex kKeywordIndex = [] {
  TKeywordIndex index;
  const std::string_view list = kKeywords;
  size_t count = 0;
  for (size_t at = 0; at < list.size();) {
    while (at < list.size() && !IsLetter(list[at])) ++at;
    size_t end = at;
    while (end < list.size() && IsLetter(list[end])) ++end;
    if (end == at) break;
    const std::string_view word = list.substr(at, end - at);
    // Lowercase letters only, shorter than maxLength, at most 32 of them: else the index
    // does not compile.
    for (char c : word)
      if (c < 'a' || c > 'z') throw "keywords must be lowercase letters";
    if (word.size() >= TKeywordIndex::maxLength || count >= 32) throw "keyword index too small";
    index.words[count] = word;
    index.byLengthAndFirst[word.size()][static_cast<unsigned char>(word[0]) & 31u] |= 1u << count;
    ++count;
    at = end;
  }
  return index;
}();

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
  InitModernProcTable();
  SetDefaultFilter("Cascading Stylesheets (*.css)|*.css");
  m_range = Normal;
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
    return;
  }
  // A switch the compiler turns into a jump table, with the rules inlined into the line
  // loop: no call per token. The cases are m_procTable's rules, byte for byte.
  switch (kStarts[At()]) {
    case StartEnd:
      return NullProc();
    case StartLineFeed:
      return LFProc();
    case StartReturn:
      return CRProc();
    case StartSpace:
      return SpaceProc();
    case StartNumber:
      return NumberProc();
    case StartIdent:
      return IdentProc();
    case StartHex:
      return HexProc();
    case StartString:
      return StringProc();
    case StartBracket:
      return BracketProc();
    case StartSlash:
      return SlashProc();
    case StartBrace:
      return BraceProc();
    case StartUnknown:
      return UnknownProc();
  }
}

// Only a comment runs over a line end, and nothing but a string or a comment holds a "/" or
// a quote, so the walk's state at the line's end follows from the comments and strings
// alone: the rest of the line is passed over sixteen bytes at a time, unseen by anyone.
void TSynCssSyn::ScanToLineEnd() {
  if (m_tokenKind == EndOfLine) return;
  if (m_syntax == TSynSyntax::Modern) return ModernScanToLineEnd();
  ClassicScanToLineEnd();
}

inline void TSynCssSyn::ClassicScanToLineEnd() {
  const char* line = m_line;
  int run = m_run;
  TLineState range = m_range;
  for (;;) {
    if (range == BlockComment) {
      const TBodyEnd end = SkipCommentBody(line, run);
      run = end.run;
      if (end.open) break;
      range = Normal;
    }
    run = FindStop<false, '/', '\''>(line, run);
    const char c = line[run];
    if (c == 0) break;
    if (c == '/') {
      // "/*" opens a comment whose "*/" is looked for after it, as SlashProc does.
      if (line[run + 1] == '*') {
        range = BlockComment;
        ++run;
      }
      ++run;
      continue;
    }
    // StringProc's string: no escapes, and it ends at its quote or a line break.
    if (line[run + 1] == '\'' && line[run + 2] == '\'') run += 2;
    run = FindStop<false, '\n', '\r', '\''>(line, run + 1);
    if (line[run] != 0) ++run;
  }
  m_run = run;
  m_tokenPos = run;
  m_tokenKind = EndOfLine;
  m_range = range;
}

TSynCssSyn::TBodyEnd TSynCssSyn::SkipCommentBody(const char* line, int run) {
  for (;;) {
    run = FindStop<false, '*'>(line, run);
    if (line[run] == 0) return {run, true};
    if (line[run + 1] == '/') return {run + 2, false};
    ++run;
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
  m_run = FindStop<false, '\n', '\r', '\''>(m_line, m_run + 1);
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
  const auto* bytes = reinterpret_cast<const unsigned char*>(m_line);
  const int start = m_run;
  const int run = Skip(m_line, start + 1, kIdentChars);
  m_run = run;
  m_tokenKind = IsKeyword(bytes + start, run - start) ? Key : Identifier;
}

// The keywords are letters only, so the table's test (equal character values, and a
// letter's value is its place in the alphabet in either case) is the same as comparing
// letters without regard to case, which is what this does: the word's length and first
// letter pick the few keywords worth comparing.
bool TSynCssSyn::IsKeyword(const unsigned char* word, int length) {
  if (length >= kKeywordIndex.maxLength) return false;
  std::uint32_t candidates = kKeywordIndex.byLengthAndFirst[static_cast<size_t>(length)][word[0] & 31u];
  while (candidates != 0) {
    const std::string_view keyword = kKeywordIndex.words[static_cast<size_t>(__builtin_ctz(candidates))];
    candidates &= candidates - 1;
    int i = 1;
    while (i < length && (word[i] | 0x20) == static_cast<unsigned char>(keyword[static_cast<size_t>(i)])) ++i;
    if (i == length) return true;
  }
  return false;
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
    m_run = FindStop<false, '\n', '\r', '*'>(m_line, m_run);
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
