// Java highlighter: keywords, identifiers with "$" and Latin-1 letters, numbers, strings,
// line, block and documentation comments. Block and documentation comments run over line
// ends; everything else ends with its line.
#pragma once

#include <array>
#include <string>

#include "highlight/SynKeywordTable.h"
#include "highlight/SynScanner.h"

class TSynJavaSyn final : public TSynScannerOf<TSynJavaSyn> {
 public:
  enum TTokenKind : int {
    Comment = 0,
    Document = 1,
    Identifier = 2,
    InvalidSymbol = 3,
    Key = 4,
    EndOfLine = 5,
    Number = 6,
    Space = 7,
    String = 8,
    Symbol = 9,
    Unrecognized = 10,
    Annotation = 11,  // modern rules only
  };
  enum TRangeState : TLineState {
    BlockComment = 1,
    DocumentComment = 2,
    Normal = 3,
    TextBlock = 4,  // modern rules only: inside """..."""
  };
  static constexpr int kBucketCount = 173;

  explicit TSynJavaSyn(TComponent* owner = nullptr);

  std::string_view ClassName() const override { return "TSynJavaSyn"; }
  std::string LanguageName() const override { return "Java"; }
  TSynCharSet WordCharacters() const override;
  void AdvanceToken() override;
  void BeginLine(const char* text, int lineNumber) override;
  void ScanToLineEnd() override;
  void ForEachToken(TTokenVisitor visit, void* context) override;
  bool HasModernSyntax() const override { return true; }

  TSynHighlighterAttributes* CommentAttri() const { return m_commentAttri; }
  TSynHighlighterAttributes* DocumentAttri() const { return m_documentAttri; }
  TSynHighlighterAttributes* IdentifierAttri() const { return m_identifierAttri; }
  TSynHighlighterAttributes* InvalidAttri() const { return m_invalidAttri; }
  TSynHighlighterAttributes* KeyAttri() const { return m_keyAttri; }
  TSynHighlighterAttributes* NumberAttri() const { return m_numberAttri; }
  TSynHighlighterAttributes* SpaceAttri() const { return m_spaceAttri; }
  TSynHighlighterAttributes* StringAttri() const { return m_stringAttri; }
  TSynHighlighterAttributes* SymbolAttri() const { return m_symbolAttri; }
  // Drawn by the modern rules only.
  TSynHighlighterAttributes* AnnotationAttri() const { return m_annotationAttri; }

  const TSynKeywordTable& Keywords() const { return m_keywords; }
  // The character values that keyword hashes add up.
  static const TSynValueTable& CharValues();

 private:
  // Plain functions, as calls through them are cheaper than through member pointers.
  using TProc = void (*)(TSynJavaSyn&);

  void InitProcTable();
  void NextToken();  // the classic rules' AdvanceToken, inline in the line loops
  void ClassicScanToLineEnd();
  void ClassicNextToken();

  // The modern rules (SynHighlighterJavaModern.cpp).
  void InitModernProcTable();
  void ModernScanToLineEnd();
  void ModernForEachToken(TTokenVisitor visit, void* context);
  void ModernAdvanceToken();  // inline in its unit; the others call ModernNextToken
  void ModernNextToken();
  void ModernNullProc();
  void ModernSpaceProc();
  void ModernIdentProc();
  void ModernNumberProc();
  void ModernDotProc();
  void ModernStringProc();
  void ModernCharProc();
  void ModernSlashProc();
  void ModernAtProc();
  void ModernOperatorProc();
  void ModernSymbolProc();
  void ModernCommentBody();
  void ModernTextBlockBody();
  using TModernProc = void (*)(TSynJavaSyn&);
  std::array<TModernProc, 256> m_modernProcTable{};

  void IdentProc();
  void NumberProc();
  void DotProc();
  void DoubleQuoteProc();
  void SingleQuoteProc();
  void SlashProc();
  void OperatorProc();
  void SymbolProc();
  void InvalidSymbolProc();
  void UnknownProc();
  void CommentContinuationProc();
  // The digits, letters, dots and signs that follow a number's first characters.
  void ScanNumberTail();
  // From the opening quote (or the last of three) to the closing quote or the line's end.
  void ScanStringBody(unsigned char quote);
  // From the scan position to a "*/" (which closes the comment) or the line's end.
  void ScanCommentBody();

  TSynHighlighterAttributes* m_commentAttri;
  TSynHighlighterAttributes* m_documentAttri;
  TSynHighlighterAttributes* m_identifierAttri;
  TSynHighlighterAttributes* m_invalidAttri;
  TSynHighlighterAttributes* m_keyAttri;
  TSynHighlighterAttributes* m_numberAttri;
  TSynHighlighterAttributes* m_spaceAttri;
  TSynHighlighterAttributes* m_stringAttri;
  TSynHighlighterAttributes* m_symbolAttri;
  TSynHighlighterAttributes* m_annotationAttri;

  TSynKeywordTable m_keywords;
  std::array<TProc, 256> m_procTable{};
};

// The line loop is compiled with the rules, in the language's own unit.
extern template class TSynScannerOf<TSynJavaSyn>;
