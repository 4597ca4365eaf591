// The SQL highlighter. One class serves eight SQL dialects: the dialect chooses the keyword
// lists, the word characters and a few product-specific rules (MySQL "#" comments and
// backslash escapes, Oracle remark lines and ":" variables, SQL Server "@@" names). Its
// keywords live in a hash list that is refilled whenever the dialect changes, so the table
// is never compiled into fixed buckets.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "highlight/SynHighlighterHashEntries.h"
#include "highlight/SynLanguageClass.h"
#include "highlight/SynScanner.h"

enum class TSQLDialect : int {
  sqlStandard,
  sqlInterbase6,
  sqlMSSQL7,
  sqlMySQL,
  sqlOracle,
  sqlSybase,
  sqlIngres,
  sqlMSSQL2K,
  sqlPostgreSQL,
  sqlSQLite,
};

// The codes CurrentTokenKind returns; the keyword kinds are stored in the hash list as these.
enum class TSQLTokenKind : int {
  Comment = 0,
  DataType = 1,
  DefaultPackage = 2,
  Exception = 3,
  Function = 4,
  Identifier = 5,
  Key = 6,
  EndOfLine = 7,
  Number = 8,
  Space = 9,
  PLSQL = 10,
  SQLPlus = 11,
  String = 12,
  Symbol = 13,
  Unrecognized = 14,
  Variable = 15,
};

// Line states. Any other value scans as Normal and is kept.
enum class TSQLRange : std::uint8_t {
  Normal = 0,
  BlockComment = 1,
  SingleQuotedString = 2,
  // sqlPostgreSQL: inside $tag$...$tag$; the tag's length and code are in the upper bits.
  DollarQuoted = 3,
};

class QM_LANGUAGE_CLASS TSynSQLSyn final : public TSynScannerOf<TSynSQLSyn> {
 public:
  explicit TSynSQLSyn(TComponent* owner = nullptr);
  ~TSynSQLSyn() override;

  std::string_view ClassName() const override { return "TSynSQLSyn"; }
  void Assign(const TPersistent& source) override;

  TSynCharSet WordCharacters() const override;
  std::string LanguageName() const override { return "SQL"; }
  bool KeywordTest(std::string_view text) override;
  void AdvanceToken() override;
  // Passes the rest of the line for its end state alone: the bytes that cannot change it
  // are skipped sixteen at a time and no word is looked up that could not end the line.
  void ScanToLineEnd() override;
  // A dollar-quoted body keeps its tag above the low byte.
  void RestoreLineState(TLineState value) override {
    m_range = m_dialect == TSQLDialect::sqlPostgreSQL ? value : value & 0xFF;
  }

  TSQLDialect SQLDialect() const { return m_dialect; }
  // Rebuilds the keyword table for the new dialect and signals the change; writing the
  // current dialect does nothing.
  void SetSQLDialect(TSQLDialect value);
  const TSynHashEntryList& Keywords() const { return m_keywords; }

  TSynHighlighterAttributes* CommentAttri() const { return m_commentAttri; }
  TSynHighlighterAttributes* DataTypeAttri() const { return m_dataTypeAttri; }
  TSynHighlighterAttributes* DefaultPackageAttri() const { return m_defaultPackageAttri; }
  TSynHighlighterAttributes* ExceptionAttri() const { return m_exceptionAttri; }
  TSynHighlighterAttributes* FunctionAttri() const { return m_functionAttri; }
  TSynHighlighterAttributes* IdentifierAttri() const { return m_identifierAttri; }
  TSynHighlighterAttributes* KeyAttri() const { return m_keyAttri; }
  TSynHighlighterAttributes* NumberAttri() const { return m_numberAttri; }
  TSynHighlighterAttributes* PLSQLAttri() const { return m_plsqlAttri; }
  TSynHighlighterAttributes* SpaceAttri() const { return m_spaceAttri; }
  TSynHighlighterAttributes* SQLPlusAttri() const { return m_sqlPlusAttri; }
  TSynHighlighterAttributes* StringAttri() const { return m_stringAttri; }
  TSynHighlighterAttributes* SymbolAttri() const { return m_symbolAttri; }
  TSynHighlighterAttributes* VariableAttri() const { return m_variableAttri; }

 private:
  // Plain function pointers: a call through one is cheaper than through a member pointer.
  using TRule = void (*)(TSynSQLSyn&);

  void CreateStyles();
  void BuildDispatch();
  void FillKeywords();
  // Rebuilds m_classes and m_words for the current dialect and keyword list.
  void BuildFastTables();

  // What the first byte of a token in the Normal state starts: the line loop switches on
  // it, so the common rules are inlined into the loop instead of called through m_dispatch.
  enum TStart : std::uint8_t {
    StartEnd,
    StartSpace,
    StartLineFeed,
    StartReturn,
    StartWord,
    StartNumber,
    StartSingle,
    StartDouble,
    StartVariable,
    StartMinus,
    StartSlash,
    StartOperator,
    StartSymbol,
    StartOther,
    StartNewDialect,  // a byte kNewDialectStarts names, in sqlPostgreSQL and sqlSQLite
  };
  // Any state but Normal, as the rules have always read it.
  void AdvanceInState();
  // Kind of the word at the scan position, which it passes, as LookupSQLWord gives it.
  int ScanWord();
  // ScanToLineEnd for the dialects whose line loop stops, beyond the common bytes, at
  // `kExtras` too.
  template <unsigned char... kExtras>
  void ScanLineState();
  // Which ScanLineState serves the dialect: Remarks where words may comment out the rest of
  // their line (all of them starting with "re" in either case), the token walk where that
  // would not do.
  enum class TStateScan : std::uint8_t { TokenWalk, Plain, Bracketed, Remarks };
  TStateScan m_stateScan = TStateScan::TokenWalk;
  int m_shortestRemark = 0;  // the lengths of the remark words
  int m_longestRemark = 0;

  void SetKind(TSQLTokenKind kind) { m_tokenKind = static_cast<int>(kind); }
  void SetRange(TSQLRange range) { m_range = static_cast<TLineState>(range); }
  bool IsServerDialect() const {
    return m_dialect == TSQLDialect::sqlMSSQL7 || m_dialect == TSQLDialect::sqlMSSQL2K;
  }
  // Moves the scan position to the next NUL, CR or LF.
  void SkipToLineEnd();
  // The inside of a slash-star comment: up to and including "*/" (state Normal), or up to
  // the end of the line.
  void ScanCommentBody();

  // First-character rules.
  void EndOfLineProc();
  void SpaceProc();
  void LineFeedProc();
  void CarriageReturnProc();
  void WordProc();
  void NumberProc();
  void MinusProc();
  void SlashProc();
  void OperatorProc();
  void SymbolProc();
  void UnrecognizedProc();
  void VariableProc();
  void DoubleQuotedProc();
  void SingleQuotedProc();
  // Rule of the BlockComment state.
  void CommentContinuationProc();

  // The rules of sqlPostgreSQL and sqlSQLite ahead of the dispatch (SynHighlighterSQLDialects.cpp).
  bool IsNewDialect() const { return m_dialect >= TSQLDialect::sqlPostgreSQL; }
  void NewDialectProc();
  void DollarBody();
  void EscapeStringProc();
  void ParameterProc();

  std::array<TRule, 256> m_dispatch{};
  std::array<TStart, 256> m_classes{};
  // The keyword lookup in one flat table: per byte, whether it makes words, what it adds to
  // the dialect's hash and the value the keyword comparison sees, packed in one word;
  // the keywords grouped by (hash, length) in their chains' order, each with its last eight
  // compared values packed in a number and the rest of them in m_wordText. Same answers
  // as walking the chains, without the walk.
  struct TWordKey {
    std::uint64_t last;  // the values of the last eight bytes, one per byte, last lowest
    std::uint32_t text;  // where all its values start in m_wordText
    std::int32_t kind;
  };
  std::array<std::uint32_t, 256> m_wordBytes{};  // 0: no word byte; else 1 << 16 | hash value << 8 | compared value
  int m_longestKeyword = 0;
  std::vector<std::uint16_t> m_wordGroups;  // (hash * (m_longestKeyword + 1) + length): first key, and one past the end
  std::vector<TWordKey> m_wordKeys;
  std::string m_wordText;
  TSynHashEntryList m_keywords;
  TSQLDialect m_dialect = TSQLDialect::sqlStandard;
  const TSynSQLCharTables* m_tables;

  TSynHighlighterAttributes* m_commentAttri = nullptr;
  TSynHighlighterAttributes* m_dataTypeAttri = nullptr;
  TSynHighlighterAttributes* m_defaultPackageAttri = nullptr;
  TSynHighlighterAttributes* m_exceptionAttri = nullptr;
  TSynHighlighterAttributes* m_functionAttri = nullptr;
  TSynHighlighterAttributes* m_identifierAttri = nullptr;
  TSynHighlighterAttributes* m_keyAttri = nullptr;
  TSynHighlighterAttributes* m_numberAttri = nullptr;
  TSynHighlighterAttributes* m_plsqlAttri = nullptr;
  TSynHighlighterAttributes* m_spaceAttri = nullptr;
  TSynHighlighterAttributes* m_sqlPlusAttri = nullptr;
  TSynHighlighterAttributes* m_stringAttri = nullptr;
  TSynHighlighterAttributes* m_symbolAttri = nullptr;
  TSynHighlighterAttributes* m_variableAttri = nullptr;
};

// The line loop is compiled with the rules, in the language's own unit.
extern template class TSynScannerOf<TSynSQLSyn>;
