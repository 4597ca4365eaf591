// The C/C++ highlighter: keywords, identifiers, strings, character literals, comments,
// preprocessor directives (with continuation lines and comments inside them) and four
// classes of numeric literal, with malformed numbers marked as invalid. Block comments,
// strings and directives run over line ends, so the line state is one small integer.
#pragma once

#include <array>
#include <string>

#include "highlight/SynKeywordTable.h"
#include "highlight/SynScanner.h"

class TSynCppSyn final : public TSynScannerOf<TSynCppSyn> {
 public:
  // Token kinds as CurrentTokenKind reports them.
  enum TtkTokenKind : int {
    tkAsm = 0,  // styled, but produced by no rule: assembler blocks are not highlighted
    tkComment = 1,
    tkDirective = 2,
    tkIdentifier = 3,
    tkKey = 4,
    tkNull = 5,  // end of line
    tkNumber = 6,
    tkSpace = 7,
    tkString = 8,
    tkSymbol = 9,
    tkUnknown = 10,
    tkChar = 11,
    tkFloat = 12,
    tkHex = 13,
    tkOctal = 14,
    tkAttribute = 15,  // modern rules only: [[...]], drawn as a directive
  };

  // Line states. 2 to 5 belong to assembler blocks: 2 and 3 scan as an open block comment,
  // 4 and 5 (like every value not listed) as Normal.
  enum TRangeState : TLineState {
    rsNormal = 0,
    rsBlockComment = 1,
    rsAsmComment = 2,
    rsAsmBlockComment = 3,
    rsAsm = 4,
    rsAsmBlock = 5,
    rsDirectiveComment = 7,
    rsContinuedString = 10,
    rsContinuedDirective = 11,
  };

  explicit TSynCppSyn(TComponent* owner = nullptr);

  std::string_view ClassName() const override { return "TSynCppSyn"; }
  std::string LanguageName() const override { return "C++"; }
  TSynCharSet WordCharacters() const override;

  void BeginLine(const char* text, int lineNumber) override;
  void AdvanceToken() override;
  void ScanToLineEnd() override;
  void ForEachToken(TTokenVisitor visit, void* context) override;
  bool HasModernSyntax() const override { return true; }
  // Modern states are wider: an open raw string keeps its delimiter in the upper bits.
  void RestoreLineState(TLineState value) override {
    m_range = m_syntax == TSynSyntax::Modern ? value : value & 0xFF;
  }

  TSynHighlighterAttributes* AsmAttri() const { return m_asmAttri; }
  TSynHighlighterAttributes* CommentAttri() const { return m_commentAttri; }
  TSynHighlighterAttributes* DirecAttri() const { return m_direcAttri; }
  TSynHighlighterAttributes* IdentifierAttri() const { return m_identifierAttri; }
  TSynHighlighterAttributes* InvalidAttri() const { return m_invalidAttri; }
  TSynHighlighterAttributes* KeyAttri() const { return m_keyAttri; }
  TSynHighlighterAttributes* NumberAttri() const { return m_numberAttri; }
  TSynHighlighterAttributes* FloatAttri() const { return m_floatAttri; }
  TSynHighlighterAttributes* HexAttri() const { return m_hexAttri; }
  TSynHighlighterAttributes* OctalAttri() const { return m_octalAttri; }
  TSynHighlighterAttributes* SpaceAttri() const { return m_spaceAttri; }
  TSynHighlighterAttributes* StringAttri() const { return m_stringAttri; }
  TSynHighlighterAttributes* CharAttri() const { return m_charAttri; }
  TSynHighlighterAttributes* SymbolAttri() const { return m_symbolAttri; }

  const TSynKeywordTable& Keywords() const { return m_keywords; }
  // The character values whose sum is a word's keyword hash.
  static const TSynValueTable& CharValues();

 private:
  // Plain functions, as calls through them are cheaper than through member pointers.
  using TRule = void (*)(TSynCppSyn&);

  void BuildDispatch();
  void NextToken();  // the classic rules' AdvanceToken, inline in the line loops
  void ClassicScanToLineEnd();
  void ClassicNextToken();
  void ContinuedToken();  // NextToken inside a construct the token before left open

  // The modern rules (SynHighlighterCppModern.cpp).
  void BuildModernDispatch();
  void ModernScanToLineEnd();
  void ModernForEachToken(TTokenVisitor visit, void* context);
  void ModernAdvanceToken();  // inline in its unit; the others call ModernNextToken
  void ModernNextToken();
  void ModernConstructToken();  // ModernAdvanceToken inside a construct left open
  void ModernNullProc();
  void ModernSpaceProc();
  void ModernIdentProc();
  void ModernNumberProc();
  void ModernDotProc();
  void ModernQuoteProc();
  void ModernDirectiveProc();
  void ModernSlashProc();
  void ModernBracketProc();
  void ModernSymbolProc();
  // Literal bodies from the scan position; `quote` closes.
  void ModernQuotedBody(unsigned char quote);
  void ModernLiteralSuffix();
  void ModernRawStart();
  void ModernRawBody();
  void ModernBlockComment();
  void ModernLineComment();
  void ModernDirectiveBody();
  // Plain functions, as calls through them are cheaper than through member pointers.
  using TModernProc = void (*)(TSynCppSyn&);
  std::array<TModernProc, 256> m_modernDispatch{};

  // First-byte rules.
  void IdentProc();
  void NumberProc();
  void DotProc();
  void StringProc();
  void CharProc();
  void DirectiveProc();
  void SlashProc();
  void OperatorProc();
  void SymbolProc();
  void BlankProc();
  void UnknownProc();

  // Rules of the constructs that continue over line ends.
  void StringContinuation();
  void DirectiveContinuation();
  void CommentContinuation();

  // Shared loops.
  void StringLoop();
  void DirectiveLoop();
  void BlockCommentLoop();
  void SkipToLineEnd();
  // End-of-line, line-feed or carriage-return rule for a continued construct; false when the
  // byte at the scan position is none of those.
  bool LineEndInContinuation();
  // Numbers: one step per byte, by the form the byte gives the number.
  bool NumberStep();
  bool TakeNumberByte();
  bool MalformedNumber();
  bool PointStep();
  bool ExponentSignStep();
  bool ExponentStep();
  bool FloatSuffixStep();
  bool LongSuffixStep();
  bool UnsignedSuffixStep();
  bool HexPrefixStep();
  bool NumberHolds(char upper, char lower) const;

  TSynHighlighterAttributes* m_asmAttri = nullptr;
  TSynHighlighterAttributes* m_commentAttri = nullptr;
  TSynHighlighterAttributes* m_identifierAttri = nullptr;
  TSynHighlighterAttributes* m_invalidAttri = nullptr;
  TSynHighlighterAttributes* m_keyAttri = nullptr;
  TSynHighlighterAttributes* m_numberAttri = nullptr;
  TSynHighlighterAttributes* m_charAttri = nullptr;
  TSynHighlighterAttributes* m_floatAttri = nullptr;
  TSynHighlighterAttributes* m_hexAttri = nullptr;
  TSynHighlighterAttributes* m_octalAttri = nullptr;
  TSynHighlighterAttributes* m_spaceAttri = nullptr;
  TSynHighlighterAttributes* m_stringAttri = nullptr;
  TSynHighlighterAttributes* m_symbolAttri = nullptr;
  TSynHighlighterAttributes* m_direcAttri = nullptr;

  TSynKeywordTable m_keywords;
  std::array<TRule, 256> m_dispatch{};
  // True while the modern rules' ScanToLineEnd runs: nobody sees the tokens it passes over,
  // and a word's kind never changes the line state, so words are not looked up among the
  // keywords.
  bool m_stateOnly = false;
  // Where a directive on this line stopped at a "/*": the comment that follows starts there,
  // and its own "/*" must not count towards the closing "*/". -1 when none.
  int m_directiveCommentPos = -1;
  // Position of the line's first byte above 32: a directive starts only on a line whose
  // first such byte is "#"; -1 until a "#" asks for it.
  int m_firstVisible = -1;
};

// The line loop is compiled with the rules, in the language's own unit.
extern template class TSynScannerOf<TSynCppSyn>;
