// The SQL highlighter: first-character dispatch over the caller's line, keyword lookup in
// the dialect's hash list, and the dialect-specific comment, string and variable rules.
#include "highlight/languages/SynHighlighterSQL.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "highlight/SynScanTools.h"
#include "highlight/SynFindStop.h"
#include "highlight/languages/SynHighlighterSQLKeywords.h"

namespace {

// The first bytes that the newer dialects read otherwise ("$1", "$tag$", "::", "E'...'",
// "?", ":name", "@name", "[name]", "`name`"); every other token takes the common rules at
// once.
constexpr auto kNewDialectStarts = ByteClass([](int c) {
  return c == '$' || c == ':' || c == 'E' || c == 'e' || c == '?' || c == '@' || c == '[' ||
         c == '`';
});

using K = TSQLTokenKind;
using R = TSQLRange;

struct TKeywordList {
  TSQLTokenKind kind;
  const std::string_view* words;  // a pointer, so the table needs no start-up copy
};

// Each dialect's lists in the order they are added. Entries of equal length keep that order
// in their chain; it decides a lookup only where two words match each other (INT1, INT4),
// and such words always share a list.
constexpr TKeywordList kStandardLists[] = {
    {K::Key, &SQLKeywords::kStandardReservedWords},
};
constexpr TKeywordList kInterbaseLists[] = {
    {K::DataType, &SQLKeywords::kInterbaseTypes},
    {K::Function, &SQLKeywords::kInterbaseFunctions},
    {K::Key, &SQLKeywords::kInterbaseReservedWords},
};
constexpr TKeywordList kMSSQL7Lists[] = {
    {K::Key, &SQLKeywords::kMSSQL7ReservedWords},
    {K::DataType, &SQLKeywords::kMSSQL7Types},
    {K::Function, &SQLKeywords::kMSSQL7Functions},
};
constexpr TKeywordList kMySQLLists[] = {
    {K::Key, &SQLKeywords::kMySQLReservedWords},
    {K::DataType, &SQLKeywords::kMySQLTypes},
    {K::Function, &SQLKeywords::kMySQLFunctions},
};
constexpr TKeywordList kOracleLists[] = {
    {K::Key, &SQLKeywords::kOracleReservedWords},
    {K::DataType, &SQLKeywords::kOracleTypes},
    {K::Exception, &SQLKeywords::kOracleExceptions},
    {K::Function, &SQLKeywords::kOracleFunctions},
    {K::Comment, &SQLKeywords::kOracleRemarkWords},
    {K::DefaultPackage, &SQLKeywords::kOraclePackages},
    {K::PLSQL, &SQLKeywords::kPLSQLWords},
    {K::SQLPlus, &SQLKeywords::kSQLPlusCommands},
};
constexpr TKeywordList kSybaseLists[] = {
    {K::Key, &SQLKeywords::kSybaseReservedWords},
};
constexpr TKeywordList kIngresLists[] = {
    {K::DataType, &SQLKeywords::kIngresTypes},
    {K::Key, &SQLKeywords::kIngresReservedWords},
    {K::Function, &SQLKeywords::kIngresFunctions},
};
constexpr TKeywordList kPostgreSQLLists[] = {
    {K::Key, &SQLKeywords::kPostgreSQLReservedWords},
    {K::DataType, &SQLKeywords::kPostgreSQLTypes},
    {K::Function, &SQLKeywords::kPostgreSQLFunctions},
};
constexpr TKeywordList kSQLiteLists[] = {
    {K::Key, &SQLKeywords::kSQLiteReservedWords},
    {K::DataType, &SQLKeywords::kSQLiteTypes},
    {K::Function, &SQLKeywords::kSQLiteFunctions},
};
constexpr TKeywordList kMSSQL2KLists[] = {
    {K::Key, &SQLKeywords::kMSSQL2000ReservedWords},
    {K::DataType, &SQLKeywords::kMSSQL2000Types},
    {K::Function, &SQLKeywords::kMSSQL2000Functions},
};

std::span<const TKeywordList> ListsOf(TSQLDialect dialect) {
  switch (dialect) {
    case TSQLDialect::sqlStandard:
      return kStandardLists;
    case TSQLDialect::sqlInterbase6:
      return kInterbaseLists;
    case TSQLDialect::sqlMSSQL7:
      return kMSSQL7Lists;
    case TSQLDialect::sqlMySQL:
      return kMySQLLists;
    case TSQLDialect::sqlOracle:
      return kOracleLists;
    case TSQLDialect::sqlSybase:
      return kSybaseLists;
    case TSQLDialect::sqlIngres:
      return kIngresLists;
    case TSQLDialect::sqlMSSQL2K:
      return kMSSQL2KLists;
    case TSQLDialect::sqlPostgreSQL:
      return kPostgreSQLLists;
    case TSQLDialect::sqlSQLite:
      return kSQLiteLists;
  }
  return {};
}

const TSynCharSet& BaseWordCharacters() {
  static const TSynCharSet set = IdentifierWordCharacters();
  return set;
}

constexpr bool IsLineEndChar(unsigned char c) {
  return c == 0 || c == '\r' || c == '\n';
}

// The bytes a blank run passes, and those a quoted text passes before it looks closer (to
// its quote or a backslash); comments and the rest of a line are searched by FindStop.
constexpr auto kInLine = ByteClass([](int c) { return !IsLineEndChar(static_cast<unsigned char>(c)); });
constexpr auto kBlanks = ByteClass([](int c) { return c >= 1 && c <= 32 && c != '\r' && c != '\n'; });
constexpr auto kSingleBody =
    ByteClass([](int c) { return kInLine[static_cast<size_t>(c)] && c != '\'' && c != '\\'; });
constexpr auto kDoubleBody =
    ByteClass([](int c) { return kInLine[static_cast<size_t>(c)] && c != '"' && c != '\\'; });

// The character tables are shared by every instance; build them before the first one.
[[maybe_unused]] const bool kRegistered = [] {
  StandardSQLTables();
  ServerSQLTables();
  return RegisterHighlighterClass<TSynSQLSyn>("TSynSQLSyn");
}();

}  // namespace

TSynSQLSyn::TSynSQLSyn(TComponent* owner)
    : TSynScannerOf(owner, static_cast<int>(K::EndOfLine), static_cast<TLineState>(R::Normal)),
      m_tables(&StandardSQLTables()) {
  SetResumable(/*modernToo=*/false);
  CreateStyles();
  BuildDispatch();
  SetDefaultFilter("SQL Files (*.sql)|*.sql");
  SetRange(R::Normal);
  m_dialect = TSQLDialect::sqlStandard;
  SetSQLDialect(TSQLDialect::sqlSybase);
}

TSynSQLSyn::~TSynSQLSyn() = default;

void TSynSQLSyn::CreateStyles() {
  m_commentAttri = AddStyle("Comment", fsItalic);
  m_dataTypeAttri = AddStyle("Data type", fsBold);
  m_defaultPackageAttri = AddStyle("Default packages", fsBold);
  m_exceptionAttri = AddStyle("Exception", fsItalic);
  m_functionAttri = AddStyle("Function", fsBold);
  m_identifierAttri = AddStyle("Identifier");
  m_keyAttri = AddStyle("Reserved word", fsBold);
  m_numberAttri = AddStyle("Number");
  m_plsqlAttri = AddStyle("Reserved word (PL/SQL)", fsBold);
  m_spaceAttri = AddStyle("Space");
  m_sqlPlusAttri = AddStyle("SQL*Plus command", fsBold);
  m_stringAttri = AddStyle("String");
  m_symbolAttri = AddStyle("Symbol");
  m_variableAttri = AddStyle("Variable");
  ConnectStyles();
  SetRoleStyles(m_commentAttri, m_identifierAttri, m_keyAttri, m_stringAttri, m_spaceAttri,
                m_symbolAttri);

  const std::pair<K, TSynHighlighterAttributes*> kinds[] = {
      {K::Comment, m_commentAttri},
      {K::DataType, m_dataTypeAttri},
      {K::DefaultPackage, m_defaultPackageAttri},
      {K::Exception, m_exceptionAttri},
      {K::Function, m_functionAttri},
      {K::Identifier, m_identifierAttri},
      {K::Key, m_keyAttri},
      {K::EndOfLine, nullptr},
      {K::Number, m_numberAttri},
      {K::Space, m_spaceAttri},
      {K::PLSQL, m_plsqlAttri},
      {K::SQLPlus, m_sqlPlusAttri},
      {K::String, m_stringAttri},
      {K::Symbol, m_symbolAttri},
      {K::Unrecognized, m_identifierAttri},
      {K::Variable, m_variableAttri},
  };
  for (const auto& [kind, style] : kinds) SetKindStyle(static_cast<int>(kind), style);
}

void TSynSQLSyn::BuildDispatch() {
  m_dispatch.fill(&Call<&TSynSQLSyn::UnrecognizedProc>);
  auto set = [this](std::string_view chars, TRule rule) {
    for (char c : chars) m_dispatch[static_cast<unsigned char>(c)] = rule;
  };
  auto range = [this](unsigned first, unsigned last, TRule rule) {
    for (unsigned c = first; c <= last; ++c) m_dispatch[c] = rule;
  };
  m_dispatch[0] = &Call<&TSynSQLSyn::EndOfLineProc>;
  range(1, 32, &Call<&TSynSQLSyn::SpaceProc>);
  m_dispatch['\n'] = &Call<&TSynSQLSyn::LineFeedProc>;
  m_dispatch['\r'] = &Call<&TSynSQLSyn::CarriageReturnProc>;
  range('A', 'Z', &Call<&TSynSQLSyn::WordProc>);
  range('a', 'z', &Call<&TSynSQLSyn::WordProc>);
  m_dispatch['_'] = &Call<&TSynSQLSyn::WordProc>;
  range('0', '9', &Call<&TSynSQLSyn::NumberProc>);
  m_dispatch['\''] = &Call<&TSynSQLSyn::SingleQuotedProc>;
  m_dispatch['"'] = &Call<&TSynSQLSyn::DoubleQuotedProc>;
  set(":@", &Call<&TSynSQLSyn::VariableProc>);
  m_dispatch['-'] = &Call<&TSynSQLSyn::MinusProc>;
  m_dispatch['/'] = &Call<&TSynSQLSyn::SlashProc>;
  set("!%&*+<=>^|", &Call<&TSynSQLSyn::OperatorProc>);
  set("(),.;?[]{}~", &Call<&TSynSQLSyn::SymbolProc>);
}

// ---- dialect and keyword table ----

void TSynSQLSyn::SetSQLDialect(TSQLDialect value) {
  if (value == m_dialect) return;
  m_dialect = value;
  m_keywords.Clear();
  m_tables = IsServerDialect() ? &ServerSQLTables() : &StandardSQLTables();
  FillKeywords();
  BuildFastTables();
  SignalChange();
}

void TSynSQLSyn::BuildFastTables() {
  const std::pair<TRule, TStart> starts[] = {
      {&Call<&TSynSQLSyn::EndOfLineProc>, StartEnd},
      {&Call<&TSynSQLSyn::SpaceProc>, StartSpace},
      {&Call<&TSynSQLSyn::LineFeedProc>, StartLineFeed},
      {&Call<&TSynSQLSyn::CarriageReturnProc>, StartReturn},
      {&Call<&TSynSQLSyn::WordProc>, StartWord},
      {&Call<&TSynSQLSyn::NumberProc>, StartNumber},
      {&Call<&TSynSQLSyn::SingleQuotedProc>, StartSingle},
      {&Call<&TSynSQLSyn::DoubleQuotedProc>, StartDouble},
      {&Call<&TSynSQLSyn::VariableProc>, StartVariable},
      {&Call<&TSynSQLSyn::MinusProc>, StartMinus},
      {&Call<&TSynSQLSyn::SlashProc>, StartSlash},
      {&Call<&TSynSQLSyn::OperatorProc>, StartOperator},
      {&Call<&TSynSQLSyn::SymbolProc>, StartSymbol},
      {&Call<&TSynSQLSyn::UnrecognizedProc>, StartOther},
  };
  for (size_t c = 0; c < 256; ++c) {
    m_classes[c] = StartOther;
    for (const auto& [rule, start] : starts)
      if (m_dispatch[c] == rule) m_classes[c] = start;
    if (IsNewDialect() && kNewDialectStarts[c]) m_classes[c] = StartNewDialect;
  }

  const auto& compared = StandardSQLTables().value;
  for (size_t c = 0; c < 256; ++c)
    m_wordBytes[c] = m_tables->word[c] ? 1u << 16 | static_cast<std::uint32_t>(m_tables->value[c]) << 8 |
                                             static_cast<std::uint32_t>(compared[c])
                                       : 0;
  // The chains in their order, each entry with its bucket; grouped by (bucket, length) with
  // a stable sort, each group keeps the order in which the chain tests its entries.
  struct TFound {
    int bucket;
    const TSynHashEntry* entry;
  };
  std::vector<TFound> found;
  m_longestKeyword = 0;
  for (int b = 0; b < m_keywords.Count(); ++b)
    for (const TSynHashEntry* e = m_keywords.EntryAt(b); e; e = e->Next()) {
      found.push_back({b, e});
      m_longestKeyword = std::max(m_longestKeyword, e->KeywordLen());
    }
  std::stable_sort(found.begin(), found.end(), [](const TFound& a, const TFound& b) {
    return a.bucket != b.bucket ? a.bucket < b.bucket : a.entry->KeywordLen() < b.entry->KeywordLen();
  });
  const size_t stride = static_cast<size_t>(m_longestKeyword) + 1;
  m_wordGroups.assign(256 * stride + 1, 0);
  m_wordKeys.clear();
  m_wordText.clear();
  for (const TFound& f : found) {
    // Buckets beyond 255 cannot be reached by a word's hash; nor can they be filled.
    if (f.bucket > 255) continue;
    const std::string& keyword = f.entry->Keyword();
    TWordKey key{0, static_cast<std::uint32_t>(m_wordText.size()), f.entry->Kind()};
    for (const char ch : keyword) {
      const auto value = static_cast<unsigned char>(compared[static_cast<unsigned char>(ch)]);
      key.last = key.last << 8 | value;
      m_wordText.push_back(static_cast<char>(value));
    }
    m_wordKeys.push_back(key);
    ++m_wordGroups[static_cast<size_t>(f.bucket) * stride + keyword.size() + 1];
  }
  for (size_t i = 1; i < m_wordGroups.size(); ++i) m_wordGroups[i] += m_wordGroups[i - 1];

  // The only words that change what follows them are the remarks. The line-state scan looks
  // up the words whose first byte compares as a remark's first byte does, and only those.
  // They are found by their first two bytes, "r" and "e" in either case.
  bool remarks = false;
  bool otherFirst = false;
  m_shortestRemark = 256;
  m_longestRemark = 0;
  for (size_t k = 0; k < m_wordKeys.size(); ++k) {
    const TWordKey& key = m_wordKeys[k];
    if (key.kind != static_cast<int>(K::Comment)) continue;
    remarks = true;
    const auto length = static_cast<int>(
        (k + 1 < m_wordKeys.size() ? m_wordKeys[k + 1].text : m_wordText.size()) - key.text);
    m_shortestRemark = std::min(m_shortestRemark, length);
    m_longestRemark = std::max(m_longestRemark, length);
    if (length < 2) otherFirst = true;
    for (size_t c = 0; c < 256 && length >= 2; ++c) {
      const auto value = static_cast<char>(m_wordBytes[c] & 0xFF);
      if (m_wordBytes[c] == 0) continue;
      if (value == m_wordText[key.text]) otherFirst = otherFirst || (c != 'R' && c != 'r');
      if (value == m_wordText[key.text + 1]) otherFirst = otherFirst || (c != 'E' && c != 'e');
    }
  }
  if (!remarks)
    m_stateScan = m_dialect == TSQLDialect::sqlSQLite ? TStateScan::Bracketed : TStateScan::Plain;
  else
    m_stateScan = otherFirst || m_dialect == TSQLDialect::sqlSQLite ? TStateScan::TokenWalk
                                                                    : TStateScan::Remarks;
}

int TSynSQLSyn::ScanWord() {
  const auto* word = reinterpret_cast<const unsigned char*>(m_line) + m_run;
  std::uint32_t hash = 0;
  std::uint64_t last = 0;
  int length = 0;
  for (std::uint32_t bits; (bits = m_wordBytes[word[length]]) != 0; ++length) {
    hash = 2 * hash + (bits >> 8 & 0xFF);
    last = last << 8 | (bits & 0xFF);
  }
  m_run += length;
  constexpr int kIdentifier = static_cast<int>(K::Identifier);
  if (length > m_longestKeyword) return kIdentifier;
  const size_t group = (hash & 0xFF) * (static_cast<size_t>(m_longestKeyword) + 1) + static_cast<size_t>(length);
  for (std::uint32_t k = m_wordGroups[group]; k < m_wordGroups[group + 1]; ++k) {
    const TWordKey& key = m_wordKeys[k];
    if (key.last != last) continue;
    int i = 0;
    while (i < length - 8 && (m_wordBytes[word[i]] & 0xFF) == static_cast<unsigned char>(m_wordText[key.text + static_cast<unsigned>(i)]))
      ++i;
    if (i >= length - 8) return key.kind;
  }
  return kIdentifier;
}

void TSynSQLSyn::FillKeywords() {
  const TSynCharSet wordChars = WordCharacters();
  for (const TKeywordList& list : ListsOf(m_dialect))
    ForEachKeyword(static_cast<int>(list.kind), *list.words, wordChars,
                   [this](std::string_view keyword, int kind) {
                     m_keywords.PutEntry(
                         HashSQLKeyword(keyword, *m_tables),
                         std::make_unique<TSynHashEntry>(std::string(keyword), kind));
                   });
}

TSynCharSet TSynSQLSyn::WordCharacters() const {
  TSynCharSet set = BaseWordCharacters();
  if (IsServerDialect()) set.set('@');
  if (m_dialect == TSQLDialect::sqlOracle) set |= CharSetOf("#$");
  return set;
}

bool TSynSQLSyn::KeywordTest(std::string_view text) {
  const std::string word(text);  // the hash scan wants a NUL-terminated word
  const TSynHashedWord hashed = HashSQLWord(word.c_str(), *m_tables);
  const int kind = LookupSQLWord(m_keywords, word.c_str(), hashed.length, hashed.hash,
                                 static_cast<int>(K::Identifier));
  switch (static_cast<K>(kind)) {
    case K::DataType:
    case K::DefaultPackage:
    case K::Exception:
    case K::Function:
    case K::Key:
    case K::PLSQL:
      return true;
    default:
      return false;
  }
}

void TSynSQLSyn::Assign(const TPersistent& source) {
  TSynScanner::Assign(source);
  if (const auto* sql = dynamic_cast<const TSynSQLSyn*>(&source)) SetSQLDialect(sql->m_dialect);
}

// ---- scanning ----

void TSynSQLSyn::AdvanceToken() {
  m_tokenPos = m_run;
  if (m_range != static_cast<TLineState>(R::Normal)) [[unlikely]] {
    AdvanceInState();
    return;
  }
  switch (m_classes[At()]) {
    case StartEnd:
      return EndOfLineProc();
    case StartSpace:
      return SpaceProc();
    case StartLineFeed:
      return LineFeedProc();
    case StartReturn:
      return CarriageReturnProc();
    case StartWord:
      return WordProc();
    case StartNumber:
      return NumberProc();
    case StartSingle:
      return SingleQuotedProc();
    case StartDouble:
      return DoubleQuotedProc();
    case StartVariable:
      return VariableProc();
    case StartMinus:
      return MinusProc();
    case StartSlash:
      return SlashProc();
    case StartOperator:
      return OperatorProc();
    case StartSymbol:
      return SymbolProc();
    case StartOther:
      return UnrecognizedProc();
    case StartNewDialect:
      return NewDialectProc();
  }
}

// ---- the line state alone ----

namespace {

// Where the line-state scan must look closer: the line's end, digits (a number takes "-"
// and "."), the bytes that start comments, strings and variables, the word bytes that
// start no word ("#", "$", and "@" where it is one) and `kExtras`. Every other byte takes
// no part in the state: a blank, a symbol, an operator, or a letter of a word.
template <unsigned char... kExtras>
constexpr bool IsStateStop(unsigned char c) {
  return c == 0 || (c >= '0' && c <= ':') || (c >= '"' && c <= '$') || c == '\'' || c == '-' ||
         c == '/' || c == '@' || ((c == kExtras) || ...);
}

// The state stops of a line in order, sixteen bytes at a time: the mask of the block last
// read is kept, so the stops of one block are found with one test of its bytes.
template <unsigned char... kExtras>
class TStateStops {
 public:
  // The first stop at or after `from`.
  QM_BLOCK_READS int Next(const char* line, int from) {
#if defined(__SSE2__)
    const auto at = reinterpret_cast<std::uintptr_t>(line + from);
    if (at - m_block >= 16) {
      m_block = at & ~std::uintptr_t{15};
      m_mask = StopsIn(m_block);
    }
    unsigned mask = m_mask & (~0u << (at - m_block));
    while (mask == 0) {
      m_block += 16;
      mask = m_mask = StopsIn(m_block);
    }
    return static_cast<int>(m_block - reinterpret_cast<std::uintptr_t>(line)) + __builtin_ctz(mask);
#else
    const auto* bytes = reinterpret_cast<const unsigned char*>(line);
    while (!IsStateStop<kExtras...>(bytes[from])) ++from;
    return from;
#endif
  }

 private:
#if defined(__SSE2__)
  // Aligned loads, as FindStop makes them: the block that holds the NUL may reach past the
  // line, never past its memory page.
  QM_BLOCK_READS static unsigned StopsIn(std::uintptr_t block) {
    const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(block));
    const auto within = [v](char first, char last) {
      const __m128i d = _mm_sub_epi8(v, _mm_set1_epi8(first));
      return _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(static_cast<char>(last - first))), d);
    };
    __m128i m = _mm_or_si128(within('0', ':'), within('"', '$'));
    m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_setzero_si128()));
    m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8('\'')));
    m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8('-')));
    m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8('/')));
    m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8('@')));
    if constexpr (((kExtras == 'R') || ...)) {
      // Remarks start with "re" in either case: an "r" stops when an "e" follows it or
      // the block ends after it.
      const __m128i lower = _mm_or_si128(v, _mm_set1_epi8(0x20));
      const __m128i r = _mm_cmpeq_epi8(lower, _mm_set1_epi8('r'));
      const __m128i e = _mm_cmpeq_epi8(lower, _mm_set1_epi8('e'));
      const __m128i eNext =
          _mm_or_si128(_mm_srli_si128(e, 1), _mm_slli_si128(_mm_set1_epi8(-1), 15));
      m = _mm_or_si128(m, _mm_and_si128(r, eNext));
    } else {
      ((m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(kExtras))))), ...);
    }
    return static_cast<unsigned>(_mm_movemask_epi8(m));
  }
  std::uintptr_t m_block = 0;
  unsigned m_mask = 0;
#endif
};

}  // namespace

void TSynSQLSyn::ScanToLineEnd() {
  switch (m_stateScan) {
    case TStateScan::TokenWalk:
      TSynScannerOf::ScanToLineEnd();
      return;
    case TStateScan::Plain:
      return ScanLineState<>();
    case TStateScan::Bracketed:
      return ScanLineState<'?', '[', '`'>();
    case TStateScan::Remarks:
      return ScanLineState<'R', 'r'>();
  }
}

// Tokens that open no state and take no byte that could are passed without being made: a
// byte the stops skip is a blank, a symbol or operator of its own or with its neighbours of
// the same sort, or a letter of a word, and the word goes on through the word bytes after
// it. At a stop the loop knows where the token there starts: inside a word when the byte
// before is a word byte it passed (digits, "#", "$" and "@" are stops, so a word byte it
// passed is a letter or "_" of a word), else right there. Whatever may open or pass a state
// is left to the rules, from the start of its token.
template <unsigned char... kExtras>
QM_INLINE_CALLEES void TSynSQLSyn::ScanLineState() {
  constexpr bool kRemarks = ((kExtras == 'R') || ...);
  const auto* bytes = reinterpret_cast<const unsigned char*>(m_line);
  const TByteClass& word = m_tables->word;
  const bool postgres = m_dialect == TSQLDialect::sqlPostgreSQL;
  const bool newDialect = IsNewDialect();
  while (m_tokenKind != static_cast<int>(K::EndOfLine)) {
    if (m_range != static_cast<TLineState>(R::Normal)) {
      AdvanceToken();
      continue;
    }
    int p = m_run;
    int from = p;  // a token starts here; the bytes from here to p are passed
    TStateStops<kExtras...> stops;
    for (;;) {
      p = stops.Next(m_line, p);
      const unsigned char c = bytes[p];
      if (word[c] && p > from && word[bytes[p - 1]]) {
        p = ::Skip(m_line, p + 1, word);
        continue;
      }
      if (c >= '0' && c <= '9') {
        ++p;
        while ((bytes[p] >= '0' && bytes[p] <= '9') || bytes[p] == '-' ||
               (bytes[p] == '.' && bytes[p + 1] != '.'))
          ++p;
        from = p;
        continue;
      }
      if (c == '-') {
        p = bytes[p + 1] == '-' ? FindStop<false, '\n', '\r'>(m_line, p + 2) : p + 1;
        from = p;
        continue;
      }
      if (c == '/' && bytes[p + 1] != '*') {
        from = ++p;
        continue;
      }
      // A token of its own, but for MySQL's "#" comment at the start of a line.
      if ((c == '#' || (c == '$' && !newDialect)) && p != 0) {
        from = ++p;
        continue;
      }
      if constexpr (kRemarks) {
        if (c == 'R' || c == 'r') {
          const int end = ::Skip(m_line, p + 1, word);
          if (end - p >= m_shortestRemark && end - p <= m_longestRemark) {
            m_run = p;
            if (ScanWord() == static_cast<int>(K::Comment)) SkipToLineEnd();
            p = from = m_run;
          } else {
            p = from = end;
          }
          continue;
        }
      }
      // E'...' starts at the E.
      if (postgres && c == '\'' && p > from && (bytes[p - 1] == 'E' || bytes[p - 1] == 'e') &&
          (p - 1 == from || !word[bytes[p - 2]]))
        --p;
      break;
    }
    m_run = p;
    if (bytes[p] == 0) {
      m_tokenPos = p;
      m_tokenKind = static_cast<int>(K::EndOfLine);
      return;
    }
    AdvanceToken();
  }
}

void TSynSQLSyn::AdvanceInState() {
  if (m_range == static_cast<TLineState>(R::BlockComment))
    CommentContinuationProc();
  else if (m_range == static_cast<TLineState>(R::SingleQuotedString))
    SingleQuotedProc();
  else if (IsNewDialect() && (kNewDialectStarts[At()] ||
                              (m_range & 0xFF) == static_cast<TLineState>(R::DollarQuoted)))
      [[unlikely]]
    NewDialectProc();
  else
    m_dispatch[At()](*this);
}

void TSynSQLSyn::SkipToLineEnd() {
  m_run = FindStop<false, '\n', '\r'>(m_line, m_run);
}

void TSynSQLSyn::EndOfLineProc() {
  SetKind(K::EndOfLine);
}

void TSynSQLSyn::SpaceProc() {
  SetKind(K::Space);
  m_run = Skip(m_line, m_run + 1, kBlanks);
}

void TSynSQLSyn::LineFeedProc() {
  SetKind(K::Space);
  ++m_run;
}

void TSynSQLSyn::CarriageReturnProc() {
  SetKind(K::Space);
  m_run += At(1) == '\n' ? 2 : 1;
}

void TSynSQLSyn::WordProc() {
  // Also entered at "@@" in the server dialects, whose word table takes "@".
  m_tokenKind = ScanWord();
  // The remark words of SQL*Plus comment out the rest of their line.
  if (m_tokenKind == static_cast<int>(K::Comment)) SkipToLineEnd();
}

void TSynSQLSyn::NumberProc() {
  SetKind(K::Number);
  ++m_run;
  for (;;) {
    const unsigned char c = At();
    if ((c >= '0' && c <= '9') || c == '-' || (c == '.' && At(1) != '.'))
      ++m_run;
    else
      break;
  }
}

void TSynSQLSyn::MinusProc() {
  if (At(1) == '-') {
    SetKind(K::Comment);
    SkipToLineEnd();
  } else {
    SetKind(K::Symbol);
    ++m_run;
  }
}

void TSynSQLSyn::SlashProc() {
  if (At(1) == '*') {
    SetKind(K::Comment);
    SetRange(R::BlockComment);
    m_run += 2;
    ScanCommentBody();
  } else {
    SetKind(K::Symbol);
    m_run += At(1) == '=' ? 2 : 1;
  }
}

void TSynSQLSyn::ScanCommentBody() {
  for (unsigned char c = At(); !IsLineEndChar(c); c = At()) {
    if (c != '*') {
      m_run = FindStop<false, '\n', '\r', '*'>(m_line, m_run + 1);
      continue;
    }
    if (c == '*' && At(1) == '/') {
      m_run += 2;
      SetRange(R::Normal);
      return;
    }
    ++m_run;
  }
}

void TSynSQLSyn::OperatorProc() {
  SetKind(K::Symbol);
  const unsigned char next = At(1);
  int length = 1;
  switch (At()) {
    case '&':
      if (next == '&' || next == '=') length = 2;
      break;
    case '+':
      if (next == '+' || next == '=') length = 2;
      break;
    case '<':
      if (next == '<')
        length = At(2) == '=' ? 3 : 2;
      else if (next == '=')
        length = 2;
      break;
    case '=':
      if (next == '=' || next == '>') length = 2;
      break;
    case '>':
      if (next == '=' || next == '>') length = 2;
      break;
    case '|':
      if (next == '|' || next == '=') length = 2;
      break;
    default:  // "!", "%", "*", "^"
      if (next == '=') length = 2;
      break;
  }
  m_run += length;
}

void TSynSQLSyn::SymbolProc() {
  SetKind(K::Symbol);
  ++m_run;
}

void TSynSQLSyn::UnrecognizedProc() {
  if (m_dialect == TSQLDialect::sqlMySQL && At() == '#' && m_run == 0) {
    SetKind(K::Comment);
    SkipToLineEnd();
    SetRange(R::Normal);
    return;
  }
  // No lead bytes on this platform: every such character is a token of its own.
  SetKind(K::Unrecognized);
  ++m_run;
}

void TSynSQLSyn::VariableProc() {
  const unsigned char c = At();
  if (c == '@') {
    if (IsServerDialect() && At(1) == '@') {
      WordProc();
      return;
    }
    if (m_dialect == TSQLDialect::sqlMySQL || m_dialect == TSQLDialect::sqlOracle) {
      SymbolProc();
      return;
    }
  } else if (m_dialect != TSQLDialect::sqlOracle && m_dialect != TSQLDialect::sqlIngres) {
    SymbolProc();
    return;
  }
  SetKind(K::Variable);
  ++m_run;
  while (m_tables->word[At()]) ++m_run;
}

// A backslash escapes exactly the one character after it, so "\"" stays inside the text
// and "\\" before a quote lets that quote close it ("C:\\" ends where it should).
void TSynSQLSyn::DoubleQuotedProc() {
  SetKind(K::String);
  ++m_run;
  for (unsigned char c = At(); !IsLineEndChar(c); c = At()) {
    if (kDoubleBody[c]) {
      m_run = FindStop<false, '\n', '\r', '"', '\\'>(m_line, m_run + 1);
      continue;
    }
    if (c == '"') {
      if (At(1) != '"') {
        ++m_run;
        return;
      }
      m_run += 2;
    } else if (c == '\\' && !IsLineEndChar(At(1))) {
      m_run += 2;
    } else {
      ++m_run;
    }
  }
}

// Outside MySQL a backslash means nothing and a doubled quote is two strings; in MySQL a
// backslash escapes the one character after it, as in double-quoted text.
void TSynSQLSyn::SingleQuotedProc() {
  if (At() == 0) {
    SetKind(K::EndOfLine);
    return;
  }
  SetKind(K::String);
  if (m_run == 0 && m_range == static_cast<TLineState>(R::SingleQuotedString) && At() == '\'') {
    ++m_run;
    SetRange(R::Normal);
    return;
  }
  SetRange(R::SingleQuotedString);
  const bool escapes = m_dialect == TSQLDialect::sqlMySQL;
  // The character at the scan position is always taken: the opening quote, or the first
  // character of a continuation line.
  m_run += escapes && At() == '\\' && !IsLineEndChar(At(1)) ? 2 : 1;
  for (unsigned char c = At(); !IsLineEndChar(c); c = At()) {
    if (kSingleBody[c]) {
      m_run = FindStop<false, '\n', '\r', '\'', '\\'>(m_line, m_run + 1);
      continue;
    }
    if (c == '\'') {
      ++m_run;
      SetRange(R::Normal);
      return;
    }
    m_run += escapes && c == '\\' && !IsLineEndChar(At(1)) ? 2 : 1;
  }
}

void TSynSQLSyn::CommentContinuationProc() {
  const unsigned char c = At();
  if (c == 0) {
    SetKind(K::EndOfLine);
    return;
  }
  if (c == '\n' || c == '\r') {
    SetKind(K::Space);
    m_run += c == '\r' && At(1) == '\n' ? 2 : 1;
    return;
  }
  SetKind(K::Comment);
  if (m_dialect == TSQLDialect::sqlMySQL && c == '#') {
    SkipToLineEnd();
    SetRange(R::Normal);
    return;
  }
  ScanCommentBody();
}

template class TSynScannerOf<TSynSQLSyn>;
