// PHP highlighter: the text between the page's "<?" and "?>" markers, or a PHP file on its
// own. Keywords ignore case; single- and double-quoted strings and slash-star comments run
// over line ends, and that is all the line state carries.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "highlight/SynKeywordTable.h"
#include "highlight/SynScanner.h"

class TSynPHPSyn final : public TSynScannerOf<TSynPHPSyn> {
 public:
  enum TTokenKind : int {
    Comment = 0,
    Identifier = 1,
    InvalidSymbol = 2,
    Key = 3,
    EndOfLine = 4,
    Number = 5,
    Space = 6,
    String = 7,
    Symbol = 8,
    Unrecognized = 9,
    Variable = 10,
    // Modern rules only; drawn as a reserved word.
    Attribute = 11,  // "#[", the attribute's names and its closing "]"
  };
  // One byte; any other value restored scans as Normal.
  enum TRangeState : TLineState {
    Normal = 0,
    SingleQuotedString = 1,
    DoubleQuotedString = 2,
    BlockComment = 3,
  };
  static constexpr int kBucketCount = 207;

  explicit TSynPHPSyn(TComponent* owner = nullptr);

  std::string_view ClassName() const override { return "TSynPHPSyn"; }
  std::string LanguageName() const override { return "PHP"; }
  TSynCharSet WordCharacters() const override;
  void AdvanceToken() override;
  // The line loops choose the rules once a line, not once a token, so that each runs with
  // its rules inline.
  void BeginLine(const char* text, int lineNumber) override;
  void ScanToLineEnd() override;
  void ForEachToken(TTokenVisitor visit, void* context) override;
  bool HasModernSyntax() const override { return true; }
  // The modern state is all 32 bits: the open construct, the attribute's brackets and a
  // heredoc's label (see SynHighlighterPHPModern.cpp); the classic one is a byte.
  void RestoreLineState(TLineState value) override {
    m_range = m_syntax == TSynSyntax::Modern ? value : value & 0xFF;
  }

  TSynHighlighterAttributes* CommentAttri() const { return m_commentAttri; }
  TSynHighlighterAttributes* IdentifierAttri() const { return m_identifierAttri; }
  TSynHighlighterAttributes* InvalidSymbolAttri() const { return m_invalidSymbolAttri; }
  TSynHighlighterAttributes* KeyAttri() const { return m_keyAttri; }
  TSynHighlighterAttributes* NumberAttri() const { return m_numberAttri; }
  TSynHighlighterAttributes* SpaceAttri() const { return m_spaceAttri; }
  TSynHighlighterAttributes* StringAttri() const { return m_stringAttri; }
  TSynHighlighterAttributes* SymbolAttri() const { return m_symbolAttri; }
  TSynHighlighterAttributes* VariableAttri() const { return m_variableAttri; }

  const TSynKeywordTable& Keywords() const { return m_keywords; }
  // The keywords and types of today's PHP.
  const TSynKeywordTable& ModernKeywords() const { return m_modernKeywords; }
  // The character values that keyword hashes add up.
  static const TSynValueTable& CharValues();

 private:
  // The dispatch table holds plain functions, each of which calls one rule: a call through
  // a member-function pointer costs a virtual-or-not test and an adjustment per token, and
  // a rule body inlined into its entry costs nothing; about a third more speed on real files.
  using TProc = void (*)(TSynPHPSyn*);
  template <auto Rule>  // a rule of the class or of its scanner base
  static void Entry(TSynPHPSyn* self) {
    (self->*Rule)();
  }

  void InitProcTable();
  void NextToken();  // the classic rules' AdvanceToken, inline in the line loops
  void ClassicScanToLineEnd();
  void ClassicNextToken();
  void ContinuedToken();  // NextToken inside a construct the token before left open
  void IdentProc();
  void NumberProc();
  void VariableProc();
  void SingleQuoteProc();
  void DoubleQuoteProc();
  void HashCommentProc();
  void SlashProc();
  void InvalidSymbolProc();
  void UnknownProc();
  void SymbolProc();
  void BlankProc();
  void AssignOperatorProc();
  void DoubledOperatorProc();
  void MinusProc();
  void LessProc();
  void EqualProc();
  void GreaterProc();
  void BlockCommentContinuationProc();
  void StringContinuationProc();

  // A line end inside an open construct: NUL, LF or CR as their own tokens. False when the
  // scan position holds none of them.
  bool LineEndInConstruct();
  void OpenString(unsigned char quote, TRangeState open);
  // Runs a string from the scan position to its closing quote (taken, state Normal) or
  // stops before the line's end.
  void ScanStringBody(unsigned char quote);
  // Runs a slash-star comment from the scan position to its "*/" (taken, state Normal) or
  // stops before the line's end.
  void ScanBlockCommentBody();
  void ToLineEnd();

  // The modern rules (SynHighlighterPHPModern.cpp).
  void InitModernKeywords();
  void ModernBeginLine(const char* text, int lineNumber);
  void ModernScanToLineEnd();
  void ModernForEachToken(TTokenVisitor visit, void* context);
  void ModernAdvanceToken();  // inline in its unit; the others call ModernNextToken
  void ModernNextToken();
  void ModernConstructToken();
  void ModernCodeToken();
  bool ModernHeredocLine();
  void ModernWord();
  void ModernNumber();
  void ModernString(unsigned char quote);
  void ModernComment();
  void ModernBlockComment();
  void ModernHash();
  void ModernLess();
  void ModernQuestion();
  void ModernOperator();
  void ModernBracket();

  TSynHighlighterAttributes* m_commentAttri;
  TSynHighlighterAttributes* m_identifierAttri;
  TSynHighlighterAttributes* m_invalidSymbolAttri;
  TSynHighlighterAttributes* m_keyAttri;
  TSynHighlighterAttributes* m_numberAttri;
  TSynHighlighterAttributes* m_spaceAttri;
  TSynHighlighterAttributes* m_stringAttri;
  TSynHighlighterAttributes* m_symbolAttri;
  TSynHighlighterAttributes* m_variableAttri;

  TSynKeywordTable m_keywords;
  std::array<TProc, 256> m_procTable{};
  // True while the modern rules' ScanToLineEnd runs: nobody sees the tokens it passes over,
  // and a word's kind never changes the line state, so words are not looked up among the
  // keywords.
  bool m_stateOnly = false;

  TSynKeywordTable m_modernKeywords;
  TSynKeywordTable m_modernLowerKeywords;  // the same in small letters, matched exactly
  // Facts about the line so far, cleared at its start. The token before this one may have
  // left these: after "->" or "?->" a word is a property's name; "yield from".
  enum : std::uint8_t { kAfterArrow = 1, kAfterYield = 2 };
  std::uint8_t m_modernAfter = 0;
  int m_modernLabelAt = -1;  // where a heredoc's closing label stands on this line
};

// The line loop is compiled with the rules, in the language's own unit.
extern template class TSynScannerOf<TSynPHPSyn>;
