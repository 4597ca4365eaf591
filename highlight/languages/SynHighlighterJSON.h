// JSON highlighter, also for the JSON5 and JSON-with-comments variants: object keys told
// from string values, numbers, true/false/null, comments, and every token the grammar does
// not allow marked as an error.
#pragma once

#include <cstdint>
#include <string>

#include "highlight/SynScanner.h"

class TSynJSONSyn final : public TSynScannerOf<TSynJSONSyn> {
 public:
  enum TTokenKind : int {
    Comment = 0,
    Key = 1,  // an object member's name
    String = 2,
    EndOfLine = 3,
    Number = 4,
    Space = 5,
    Symbol = 6,
    Reserved = 7,  // true, false, null
    Error = 8,
  };
  enum TRangeState : TLineState {
    Normal = 0,
    BlockComment = 1,
    // A JSON5 string carried over a line end by a backslash, by its quote; the key bit
    // says whether it names a member.
    DoubleString = 2,
    SingleString = 3,
    KeyBit = 4,
  };

  explicit TSynJSONSyn(TComponent* owner = nullptr);

  std::string_view ClassName() const override { return "TSynJSONSyn"; }
  std::string LanguageName() const override { return "JSON"; }
  TSynCharSet WordCharacters() const override;
  void AdvanceToken() override;
  // Values beyond those it makes read as Normal.
  void RestoreLineState(TLineState value) override { m_range = value <= 7 ? value : Normal; }

  TSynHighlighterAttributes* CommentAttri() const { return m_commentAttri; }
  TSynHighlighterAttributes* KeyAttri() const { return m_keyAttri; }
  TSynHighlighterAttributes* StringAttri() const { return m_stringAttri; }
  TSynHighlighterAttributes* NumberAttri() const { return m_numberAttri; }
  TSynHighlighterAttributes* SpaceAttri() const { return m_spaceAttri; }
  TSynHighlighterAttributes* SymbolAttri() const { return m_symbolAttri; }
  TSynHighlighterAttributes* ReservedAttri() const { return m_reservedAttri; }
  TSynHighlighterAttributes* ErrorAttri() const { return m_errorAttri; }

 private:
  void StringProc(char quote, bool continued);
  void WordProc();
  void SlashProc();
  void CommentBody();

  TSynHighlighterAttributes* m_commentAttri;
  TSynHighlighterAttributes* m_keyAttri;
  TSynHighlighterAttributes* m_stringAttri;
  TSynHighlighterAttributes* m_numberAttri;
  TSynHighlighterAttributes* m_spaceAttri;
  TSynHighlighterAttributes* m_symbolAttri;
  TSynHighlighterAttributes* m_reservedAttri;
  TSynHighlighterAttributes* m_errorAttri;
};

extern template class TSynScannerOf<TSynJSONSyn>;
