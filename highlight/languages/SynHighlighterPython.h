// Python highlighter for the language as of 3.12: keywords and soft keywords, builtins,
// decorators, every string prefix with triple quotes over lines, f-strings with their
// {...} fields, and numbers with separators and the imaginary suffix.
#pragma once

#include <cstdint>
#include <string>

#include "highlight/SynKeywordTable.h"
#include "highlight/SynScanner.h"

class TSynPythonSyn final : public TSynScannerOf<TSynPythonSyn> {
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
    SoftKey = 8,  // match, case, type, _ where they start a statement or pattern
    Builtin = 9,
    Decorator = 10,
    Field = 11,  // the braces of an f-string's field and its format spec
    Escape = 12,
    Unrecognized = 13,
  };
  enum TQuote : std::uint8_t {
    NoQuote = 0,
    Single = 1,        // '
    Double = 2,        // "
    TripleSingle = 3,  // '''
    TripleDouble = 4,  // """
  };
  // The line state: the string open at the line's end (only a triple-quoted one, or a
  // one-quote string whose line ended in a backslash, runs on), and whether the scan is
  // inside one of its fields.
  struct TState {
    TQuote quote = NoQuote;
    bool raw = false;
    bool format = false;          // an f- or t-string: braces open fields
    bool inField = false;         // scanning a field's expression
    std::uint8_t fieldDepth = 0;  // brackets open inside the field, 0 to 15

    static constexpr TLineState Pack(const TState& s) {
      return static_cast<TLineState>(s.quote) | (s.raw ? 8u : 0) | (s.format ? 16u : 0) |
             (s.inField ? 32u : 0) | (static_cast<TLineState>(s.fieldDepth & 15) << 6);
    }
    static constexpr TState Unpack(TLineState v) {
      TState s;
      const auto quote = static_cast<std::uint8_t>(v & 7);
      s.quote = quote <= TripleDouble ? static_cast<TQuote>(quote) : NoQuote;
      s.raw = (v >> 3) & 1;
      s.format = (v >> 4) & 1;
      s.inField = s.quote != NoQuote && s.format && ((v >> 5) & 1);
      s.fieldDepth = s.inField ? static_cast<std::uint8_t>((v >> 6) & 15) : 0;
      return s;
    }
    bool operator==(const TState&) const = default;
  };

  explicit TSynPythonSyn(TComponent* owner = nullptr);

  std::string_view ClassName() const override { return "TSynPythonSyn"; }
  std::string LanguageName() const override { return "Python"; }
  TSynCharSet WordCharacters() const override;
  void AdvanceToken() override;
  TLineState SaveLineState() const override { return TState::Pack(m_state); }
  void RestoreLineState(TLineState value) override { m_state = TState::Unpack(value); }
  void ResetLineState() override { m_state = TState{}; }

  TSynHighlighterAttributes* CommentAttri() const { return m_commentAttri; }
  TSynHighlighterAttributes* IdentifierAttri() const { return m_identifierAttri; }
  TSynHighlighterAttributes* KeyAttri() const { return m_keyAttri; }
  TSynHighlighterAttributes* SoftKeyAttri() const { return m_softKeyAttri; }
  TSynHighlighterAttributes* BuiltinAttri() const { return m_builtinAttri; }
  TSynHighlighterAttributes* DecoratorAttri() const { return m_decoratorAttri; }
  TSynHighlighterAttributes* NumberAttri() const { return m_numberAttri; }
  TSynHighlighterAttributes* SpaceAttri() const { return m_spaceAttri; }
  TSynHighlighterAttributes* StringAttri() const { return m_stringAttri; }
  TSynHighlighterAttributes* FieldAttri() const { return m_fieldAttri; }
  TSynHighlighterAttributes* EscapeAttri() const { return m_escapeAttri; }
  TSynHighlighterAttributes* SymbolAttri() const { return m_symbolAttri; }

  const TSynKeywordTable& Keywords() const { return m_keywords; }

 private:
  void CodeToken();
  void WordProc();
  void NumberProc();
  void StringStart(int prefixLength);
  void NestedString(int prefixLength);
  void StringBody();
  bool SoftKeywordHere(int start, int end) const;

  TState m_state;
  bool m_lineStart = true;   // no token but blanks before the current one on this line
  bool m_continued = false;  // a backslash at the line's end carries the string on

  TSynHighlighterAttributes* m_commentAttri;
  TSynHighlighterAttributes* m_identifierAttri;
  TSynHighlighterAttributes* m_keyAttri;
  TSynHighlighterAttributes* m_softKeyAttri;
  TSynHighlighterAttributes* m_builtinAttri;
  TSynHighlighterAttributes* m_decoratorAttri;
  TSynHighlighterAttributes* m_numberAttri;
  TSynHighlighterAttributes* m_spaceAttri;
  TSynHighlighterAttributes* m_stringAttri;
  TSynHighlighterAttributes* m_fieldAttri;
  TSynHighlighterAttributes* m_escapeAttri;
  TSynHighlighterAttributes* m_symbolAttri;
  TSynKeywordTable m_keywords;
};

extern template class TSynScannerOf<TSynPythonSyn>;
