// VBScript highlighter. One dispatch on the first byte picks the rule of each token; words
// are looked up in 134 keyword buckets by the sum of their letters' values and compared
// without regard to case. A doubled quote inside a string is not special: it closes one
// string token and opens the next, which draws the same.
#include "highlight/languages/SynHighlighterVBScript.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "highlight/SynScanTools.h"

namespace {

constexpr const char* kKeywords =
    "And, As, Boolean, ByRef, Byte, ByVal, Call, Case, Class, Const, Currency, Debug, Dim, Do, "
    "Double, Each, Else, ElseIf, Empty, End, EndIf, Enum, Eqv, Erase, Error, Event, Exit, "
    "Explicit, False, For, Function, Get, GoTo, If, Imp, Implements, In, Integer, Is, Let, "
    "Like, Long, Loop, LSet, Me, Mod, New, Next, Not, Nothing, Null, On, Option, Optional, Or, "
    "ParamArray, Preserve, Private, property, Public, RaiseEvent, Randomize, ReDim, Rem, "
    "Resume, RSet, Select, Set, Shared, Single, Static, Stop, Sub, Then, To, True, Type, "
    "TypeOf, Until, Variant, Wend, While, With, Xor";

constexpr bool IsDigit(int c) {
  return c >= '0' && c <= '9';
}
constexpr bool IsLetter(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A word's bytes with letters lower-cased, the last eight of them packed into one number.
// Digits keep their own bytes and "_" becomes 127, so neither ever equals a letter.
constexpr std::uint64_t ShiftInFolded(std::uint64_t packed, unsigned char c) {
  return packed << 8 | (c | 0x20u);
}
// Eight bytes loaded from memory as the number ShiftIn would build from them in order.
inline std::uint64_t ToBigEndian(std::uint64_t loaded) {
  if constexpr (std::endian::native == std::endian::big) return loaded;
#if defined(__GNUC__) || defined(__clang__)
  return __builtin_bswap64(loaded);
#else
  std::uint64_t swapped = 0;
  for (int i = 0; i < 8; ++i) swapped = swapped << 8 | ((loaded >> (8 * i)) & 0xFF);
  return swapped;
#endif
}
std::uint64_t PackFolded(std::string_view word) {
  std::uint64_t packed = 0;
  for (char c : word) packed = ShiftInFolded(packed, static_cast<unsigned char>(c));
  return packed;
}

constexpr auto kIdentChars = ByteClass([](int c) { return IsDigit(c) || IsLetter(c) || c == '_'; });
constexpr auto kNumberChars =
    ByteClass([](int c) { return IsDigit(c) || c == '.' || c == 'E' || c == 'e'; });
constexpr auto kSpaceChars =
    ByteClass([](int c) { return c >= 1 && c <= 32 && c != 10 && c != 13; });
constexpr auto kCommentBody = ByteClass([](int c) { return c != 0 && c != 10 && c != 13; });
// What a string or a date literal runs over before its delimiter or the line's end.
constexpr auto kStringBody =
    ByteClass([](int c) { return c != 0 && c != 10 && c != 13 && c != '"'; });
constexpr auto kDateBody =
    ByteClass([](int c) { return c != 0 && c != 10 && c != 13 && c != '#'; });

// The first position at or after `from` whose byte is outside the class, four bytes a step
// (the class never holds NUL).
inline int SkipRun(const char* line, int from, const TByteClass& cls) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(line);
  while (true) {
    if (!cls[bytes[from]]) return from;
    if (!cls[bytes[from + 1]]) return from + 1;
    if (!cls[bytes[from + 2]]) return from + 2;
    if (!cls[bytes[from + 3]]) return from + 3;
    from += 4;
  }
}

// The rule for each first byte, for AdvanceToken's switch.
enum : unsigned char {
  kRuleUnknown,
  kRuleEnd,
  kRuleLF,
  kRuleCR,
  kRuleSpace,
  kRuleNumber,
  kRuleIdent,
  kRuleApostrophe,
  kRuleString,
  kRuleDate,
  kRuleLower,
  kRuleGreater,
  kRuleSymbol,
};
constexpr std::array<unsigned char, 256> kFirstByteRule = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) {
    unsigned char rule = kRuleUnknown;
    if (c == 0)
      rule = kRuleEnd;
    else if (c == '\n')
      rule = kRuleLF;
    else if (c == '\r')
      rule = kRuleCR;
    else if (c <= 32)
      rule = kRuleSpace;
    else if (IsDigit(c))
      rule = kRuleNumber;
    else if (IsLetter(c) || c == '_')
      rule = kRuleIdent;
    else if (c == '\'')
      rule = kRuleApostrophe;
    else if (c == '"')
      rule = kRuleString;
    else if (c == '#')
      rule = kRuleDate;
    else if (c == '<')
      rule = kRuleLower;
    else if (c == '>')
      rule = kRuleGreater;
    else if (std::string_view("&()*+,-./:;=^{}").find(static_cast<char>(c)) != std::string_view::npos)
      rule = kRuleSymbol;
    t[static_cast<size_t>(c)] = rule;
  }
  return t;
}();

// The table is filled before the class joins the class list, as every instance expects.
const bool kRegistered =
    (TSynVBScriptSyn::CharValues(), RegisterHighlighterClass<TSynVBScriptSyn>("TSynVBScriptSyn"));

}  // namespace

const TSynValueTable& TSynVBScriptSyn::CharValues() {
  return kCaselessLetterValues;
}

TSynVBScriptSyn::TSynVBScriptSyn(TComponent* owner)
    : TSynScannerOf(owner, EndOfLine, 0),
      m_commentAttri(AddStyle("Comment", fsItalic)),
      m_identifierAttri(AddStyle("Identifier")),
      m_keyAttri(AddStyle("Reserved word", fsBold)),
      m_numberAttri(AddStyle("Number")),
      m_spaceAttri(AddStyle("Space")),
      m_stringAttri(AddStyle("String")),
      m_symbolAttri(AddStyle("Symbol")),
      m_keywords(CharValues(), kBucketCount, TSynKeywordTable::TMatch::ByValue, Identifier) {
  SetResumable(/*modernToo=*/false);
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

  SetDefaultFilter("VBScript Files (*.vbs)|*.vbs");
  m_keywords.AddList(kKeywords, Key);
  for (int b = 0; b < kBucketCount; ++b) {
    const auto bucket = static_cast<size_t>(b);
    m_bucketUsed[bucket] = !m_keywords.Bucket(b).empty();
    m_shortStart[bucket] = static_cast<std::uint16_t>(m_shortKeywords.size());
    // Keywords are letters only, so a lower-cased comparison agrees with the values'.
    for (const TSynKeywordTable::Entry& e : m_keywords.Bucket(b))
      if (e.keyword.size() <= 8) m_shortKeywords.push_back({PackFolded(e.keyword), e.kind});
  }
  m_shortStart[kBucketCount] = static_cast<std::uint16_t>(m_shortKeywords.size());
  for (int b = 0; b < kBucketCount; ++b)
    for (const TSynKeywordTable::Entry& e : m_keywords.Bucket(b))
      m_longestKeyword = std::max(m_longestKeyword, static_cast<int>(e.keyword.size()));
  for (const TShortKeyword& k : m_shortKeywords) {
    std::size_t slot = ShortSlot(k.packed);
    while (m_shortSlots[slot].packed != 0) slot = (slot + 1) % kShortSlots;
    m_shortSlots[slot] = k;
  }
}

TSynCharSet TSynVBScriptSyn::WordCharacters() const {
  static const TSynCharSet set = IdentifierWordCharacters();
  return set;
}

void TSynVBScriptSyn::ScanToLineEnd() {
  // Every rule stops at the line's NUL, and the walk ends on it with an empty token.
  if (m_tokenKind == EndOfLine) return;
  m_run += static_cast<int>(std::strlen(m_line + m_run));
  m_tokenPos = m_run;
  m_tokenKind = EndOfLine;
}

// The rules are inline: in position-independent code a function with external linkage could
// be replaced at load time, so the compiler would call each one rather than inline it into
// the line loop.
inline void TSynVBScriptSyn::AdvanceToken() {
  m_tokenPos = m_run;
  // A switch rather than the table of rule functions: every rule inlines into the loop.
  const unsigned char c = At();
  switch (kFirstByteRule[c]) {
    case kRuleEnd:
      NullProc();
      break;
    case kRuleLF:
      LFProc();
      break;
    case kRuleCR:
      CRProc();
      break;
    case kRuleSpace:
      m_tokenKind = Space;
      m_run = SkipRun(m_line, m_run + 1, kSpaceChars);
      break;
    case kRuleNumber:
      NumberProc();
      break;
    case kRuleIdent:
      IdentProc();
      break;
    case kRuleApostrophe:
      ApostropheProc();
      break;
    case kRuleString:
      StringProc();
      break;
    case kRuleDate:
      DateProc();
      break;
    case kRuleLower:
      LowerProc();
      break;
    case kRuleGreater:
      GreaterProc();
      break;
    case kRuleSymbol:
      SymbolProc();
      break;
    default:
      UnknownProc();
      break;
  }
}

inline void TSynVBScriptSyn::IdentProc() {
  const auto* bytes = reinterpret_cast<const unsigned char*>(m_line);
  const int start = m_run;
  int run = start;
  run = SkipRun(m_line, run + 1, kIdentChars);
  m_run = run;
  const int length = run - start;
  if (length <= 8) {
    std::uint64_t packed = 0;
    if (run >= 8) {
      // The eight bytes that end with the word lie in the line: one load, every byte folded
      // as ShiftInFolded folds it, and the bytes before the word masked off.
      std::uint64_t last8 = 0;
      std::memcpy(&last8, bytes + run - 8, 8);
      packed = ToBigEndian(last8) | 0x2020202020202020ull;
      if (length < 8) packed &= (std::uint64_t{1} << (8 * length)) - 1;
    } else {
      for (int i = start; i < run; ++i) packed = ShiftInFolded(packed, bytes[i]);
    }
    // The packed bytes are the whole word: equal to a keyword's exactly when the word is
    // that keyword in some case, which is what the buckets' test decides.
    m_tokenKind = ShortKeywordKind(packed);
    return;
  }
  m_tokenKind = Identifier;
  if (run - start > m_longestKeyword) return;
  const TSynValueTable& values = CharValues();
  TSynHashSum sum = 0;
  for (int i = start; i < run; ++i) sum += static_cast<TSynHashSum>(values[bytes[i]]);
  const int hash = HashOfSum(sum);
  if (hash >= kBucketCount || !m_bucketUsed[static_cast<size_t>(hash)]) return;
  m_tokenKind = m_keywords.Lookup(m_line + start, run - start, hash, Identifier);
}

inline void TSynVBScriptSyn::NumberProc() {
  // No sign and no "&H": "1E-5" and "&H1F" fall apart into several tokens.
  m_tokenKind = Number;
  m_run = SkipRun(m_line, m_run + 1, kNumberChars);
}

inline void TSynVBScriptSyn::ApostropheProc() {
  // "Rem" is only a reserved word here; the apostrophe is the one comment.
  m_tokenKind = Comment;
  m_run = SkipRun(m_line, m_run + 1, kCommentBody);
}

inline void TSynVBScriptSyn::StringProc() {
  m_tokenKind = String;
  // After two more quotes the search starts at the third, so """a" is one token.
  if (At(1) == '"' && At(2) == '"') m_run += 2;
  ScanDelimited(kStringBody);
}

inline void TSynVBScriptSyn::DateProc() {
  m_tokenKind = String;
  ScanDelimited(kDateBody);
}

inline void TSynVBScriptSyn::ScanDelimited(const std::array<bool, 256>& body) {
  // The byte at the scan position opens the token (or is the last of the skipped quotes).
  m_run = SkipRun(m_line, m_run + 1, body);
  if (At() != 0) ++m_run;  // the closing delimiter, or the line break that cut the token
}

inline void TSynVBScriptSyn::LowerProc() {
  m_tokenKind = Symbol;
  m_run += At(1) == '=' || At(1) == '>' ? 2 : 1;
}

inline void TSynVBScriptSyn::GreaterProc() {
  m_tokenKind = Symbol;
  m_run += At(1) == '=' ? 2 : 1;
}

inline void TSynVBScriptSyn::SymbolProc() {
  m_tokenKind = Symbol;
  ++m_run;
}

inline void TSynVBScriptSyn::UnknownProc() {
  m_tokenKind = Identifier;
  ++m_run;
}

template class TSynScannerOf<TSynVBScriptSyn>;
