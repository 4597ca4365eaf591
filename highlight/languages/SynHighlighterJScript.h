// JavaScript highlighter: reserved words, the predefined browser objects, properties and
// methods, and the event-handler names, each with a style of its own. Keyword tests are
// case-sensitive; only a slash-star comment runs over line ends.
#pragma once

#include <string>

#include "highlight/SynKeywordTable.h"
#include "highlight/SynScanner.h"

class TSynJScriptSyn final : public TSynScannerOf<TSynJScriptSyn> {
 public:
  enum TTokenKind : int {
    Comment = 0,
    Identifier = 1,
    Key = 2,
    EndOfLine = 3,
    Number = 4,
    Space = 5,
    String = 6,
    Symbol = 7,
    Unrecognized = 8,
    NonReservedKey = 9,
    Event = 10,
  };
  enum TRangeState : TLineState {
    Normal = 0,
    BlockComment = 1,
  };
  static constexpr int kBucketCount = 253;

  explicit TSynJScriptSyn(TComponent* owner = nullptr);

  std::string_view ClassName() const override { return "TSynJScriptSyn"; }
  std::string LanguageName() const override { return "Javascript"; }
  TSynCharSet WordCharacters() const override;
  void AdvanceToken() override;

  TSynHighlighterAttributes* CommentAttri() const { return m_commentAttri; }
  TSynHighlighterAttributes* IdentifierAttri() const { return m_identifierAttri; }
  TSynHighlighterAttributes* KeyAttri() const { return m_keyAttri; }
  TSynHighlighterAttributes* NonReservedKeyAttri() const { return m_nonReservedKeyAttri; }
  TSynHighlighterAttributes* EventAttri() const { return m_eventAttri; }
  TSynHighlighterAttributes* NumberAttri() const { return m_numberAttri; }
  TSynHighlighterAttributes* SpaceAttri() const { return m_spaceAttri; }
  TSynHighlighterAttributes* StringAttri() const { return m_stringAttri; }
  TSynHighlighterAttributes* SymbolAttri() const { return m_symbolAttri; }

  const TSynKeywordTable& Keywords() const { return m_keywords; }
  // The character values that keyword hashes add up.
  static const TSynValueTable& CharValues();

 private:
  // The line as bytes; the rules never read past its NUL.
  const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(m_line); }

  // The rules of AdvanceToken that take more than a line of it.
  void IdentProc();
  void NumberProc();
  void StringProc();
  void SlashProc();
  void OperatorProc();
  void CommentContinuationProc();
  // Runs a slash-star comment from the scan position to its "*/" or the line's end.
  void ScanBlockCommentBody();

  TSynHighlighterAttributes* m_commentAttri;
  TSynHighlighterAttributes* m_identifierAttri;
  TSynHighlighterAttributes* m_keyAttri;
  TSynHighlighterAttributes* m_nonReservedKeyAttri;
  TSynHighlighterAttributes* m_eventAttri;
  TSynHighlighterAttributes* m_numberAttri;
  TSynHighlighterAttributes* m_spaceAttri;
  TSynHighlighterAttributes* m_stringAttri;
  TSynHighlighterAttributes* m_symbolAttri;

  TSynKeywordTable m_keywords;
};

// The line loop is instantiated, with the rules inlined into it, in the source file.
extern template class TSynScannerOf<TSynJScriptSyn>;
