// Perl scripts: comments, quoted strings, numbers, keywords, word operators, pragmas,
// special and punctuation variables, operator symbols. Every line is scanned from the same
// state: multi-line strings, POD and here-documents are not followed, so the highlighter
// keeps no line state at all.
#pragma once

#include <cstdint>

#include "highlight/SynKeywordTable.h"
#include "highlight/SynScanner.h"

class TSynPerlSyn final : public TSynScannerOf<TSynPerlSyn> {
 public:
  // Token kinds as CurrentTokenKind reports them.
  enum TtkTokenKind : int {
    Comment = 0,
    Identifier = 1,
    Key = 2,
    EndOfLine = 3,
    Number = 4,
    Operator = 5,
    Pragma = 6,
    Space = 7,
    String = 8,
    Symbol = 9,
    Unrecognized = 10,
    Variable = 11,
    // Modern rules only; drawn as comments.
    Pod = 12,   // documentation from "=word" at a line's start to "=cut"
    Data = 13,  // the text after __END__ or __DATA__
  };

  static constexpr int kKeywordBuckets = 2168;

  explicit TSynPerlSyn(TComponent* owner = nullptr);

  std::string_view ClassName() const override { return "TSynPerlSyn"; }
  std::string LanguageName() const override { return "Perl"; }
  TSynCharSet WordCharacters() const override;

  void AdvanceToken() override;
  void BeginLine(const char* text, int lineNumber) override;
  void ScanToLineEnd() override;
  void ForEachToken(TTokenVisitor visit, void* context) override;
  bool HasModernSyntax() const override { return true; }
  // With the classic rules nothing carries over from one line to the next; the modern ones
  // keep whether documentation or the data after __END__ goes on, and the quoted text or
  // here-documents still open (SynHighlighterPerlModern.cpp).
  TLineState SaveLineState() const override {
    return m_syntax == TSynSyntax::Modern ? m_range : 0;
  }
  void RestoreLineState(TLineState value) override {
    m_range = m_syntax == TSynSyntax::Modern ? value : value & 0xFF;
  }
  void ResetLineState() override { m_range = 0; }

  TSynHighlighterAttributes* CommentAttri() const { return m_commentAttri; }
  TSynHighlighterAttributes* IdentifierAttri() const { return m_identifierAttri; }
  TSynHighlighterAttributes* InvalidAttri() const { return m_invalidAttri; }
  TSynHighlighterAttributes* KeyAttri() const { return m_keyAttri; }
  TSynHighlighterAttributes* NumberAttri() const { return m_numberAttri; }
  TSynHighlighterAttributes* OperatorAttri() const { return m_operatorAttri; }
  TSynHighlighterAttributes* PragmaAttri() const { return m_pragmaAttri; }
  TSynHighlighterAttributes* SpaceAttri() const { return m_spaceAttri; }
  TSynHighlighterAttributes* StringAttri() const { return m_stringAttri; }
  TSynHighlighterAttributes* SymbolAttri() const { return m_symbolAttri; }
  TSynHighlighterAttributes* VariableAttri() const { return m_variableAttri; }

  const TSynKeywordTable& Keywords() const { return m_keywords; }

 private:
  // Byte at a column of the line; the rules never pass the NUL.
  unsigned char ByteAt(int column) const { return static_cast<unsigned char>(m_line[column]); }

  void FillKeywords();
  void NextToken();  // AdvanceToken, inline in the line loops

  // The modern rules (SynHighlighterPerlModern.cpp): true when they took the token.
  bool ModernProc();  // inline in the line loops; ModernRules the rest
  bool ModernRules();
  bool ModernLineProc();
  bool ModernHeredocLine();
  bool ModernQuoteStart();
  bool ModernHeredocStart();
  bool ModernPattern();
  void ModernQuoteBody();
  void ModernEndOfLine();

  // The here-documents opened on the current line, whose bodies follow it in order.
  struct THeredocLabel {
    std::uint32_t hash;
    bool indented;
  };
  int m_heredocsOpened = 0;
  THeredocLabel m_heredocs[2] = {};
  int m_quoteOpenAt = -1;  // the opening delimiter of a quote-like operator just read
  // Whether a "/" starts a pattern is decided by the token before it that is no blank or
  // comment (PatternAllowed), which is noted here; its kind is -1 at a line's start.
  int m_lastTokenStart = 0;
  int m_valueKind = -1;
  int m_valueStart = 0;
  int m_valueEnd = 0;
  bool PatternAllowed() const;
  // True while ScanToLineEnd runs: nobody sees the tokens it passes over, and a word's kind
  // matters to the line state only where a "/" follows it, as pattern or division.
  bool m_stateOnly = false;

  // The rules of AdvanceToken that take more than a line of it.
  void SpaceProc();
  void CommentProc();
  void DoubleQuoteProc();
  void SingleQuoteProc();
  void ScanQuoted(unsigned char quote, bool backslashEscapes);
  void WordProc();
  bool SpecialWordForm();
  void NumberProc();
  void OperatorProc();

  TSynHighlighterAttributes* m_commentAttri;
  TSynHighlighterAttributes* m_identifierAttri;
  TSynHighlighterAttributes* m_invalidAttri;
  TSynHighlighterAttributes* m_keyAttri;
  TSynHighlighterAttributes* m_numberAttri;
  TSynHighlighterAttributes* m_operatorAttri;
  TSynHighlighterAttributes* m_pragmaAttri;
  TSynHighlighterAttributes* m_spaceAttri;
  TSynHighlighterAttributes* m_stringAttri;
  TSynHighlighterAttributes* m_symbolAttri;
  TSynHighlighterAttributes* m_variableAttri;

  TSynKeywordTable m_keywords;
};

// The line loop is instantiated, with the rules inlined into it, in the source file.
extern template class TSynScannerOf<TSynPerlSyn>;
