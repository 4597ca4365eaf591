// YAML highlighter: mapping keys, plain, quoted and block scalars (the "|" and ">" forms run
// over the following, more indented lines), anchors, aliases, tags, comments, document
// markers, directives and flow collections.
#pragma once

#include <cstdint>
#include <string>

#include "highlight/SynScanner.h"

class TSynYAMLSyn final : public TSynScannerOf<TSynYAMLSyn> {
 public:
  enum TTokenKind : int {
    Comment = 0,
    Key = 1,
    String = 2,  // a quoted scalar
    EndOfLine = 3,
    Number = 4,
    Space = 5,
    Symbol = 6,
    Anchor = 7,
    Alias = 8,
    Tag = 9,
    DocumentMarker = 10,  // "---" and "..."
    Plain = 11,           // a plain scalar that is no key, number or reserved word
    BlockScalar = 12,     // the lines of a "|" or ">" scalar
    Reserved = 13,        // true, false, null, ~
    Directive = 14,       // "%YAML 1.2", "%TAG ..."
  };
  enum TMode : std::uint8_t {
    Normal = 0,
    DoubleQuoted = 1,
    SingleQuoted = 2,
    Block = 3,  // inside a block scalar
  };
  // The line state: what is open, how deep the flow collections nest, and for a block
  // scalar the least indentation of its lines (the column of the node it belongs to, plus
  // one).
  struct TState {
    TMode mode = Normal;
    std::uint8_t flowDepth = 0;    // 0 to 15
    std::uint8_t blockIndent = 0;  // 0 to 255
    static constexpr TLineState Pack(const TState& s) {
      return static_cast<TLineState>(s.mode) | (static_cast<TLineState>(s.flowDepth & 15) << 2) |
             (static_cast<TLineState>(s.blockIndent) << 6);
    }
    static constexpr TState Unpack(TLineState v) {
      TState s;
      s.mode = static_cast<TMode>(v & 3);
      s.flowDepth = static_cast<std::uint8_t>((v >> 2) & 15);
      s.blockIndent = s.mode == Block ? static_cast<std::uint8_t>((v >> 6) & 255) : 0;
      return s;
    }
    bool operator==(const TState&) const = default;
  };

  explicit TSynYAMLSyn(TComponent* owner = nullptr);

  std::string_view ClassName() const override { return "TSynYAMLSyn"; }
  std::string LanguageName() const override { return "YAML"; }
  TSynCharSet WordCharacters() const override;
  void AdvanceToken() override;
  TLineState SaveLineState() const override { return TState::Pack(m_state); }
  void RestoreLineState(TLineState value) override { m_state = TState::Unpack(value); }
  void ResetLineState() override { m_state = TState{}; }

  TSynHighlighterAttributes* CommentAttri() const { return m_commentAttri; }
  TSynHighlighterAttributes* KeyAttri() const { return m_keyAttri; }
  TSynHighlighterAttributes* StringAttri() const { return m_stringAttri; }
  TSynHighlighterAttributes* NumberAttri() const { return m_numberAttri; }
  TSynHighlighterAttributes* SpaceAttri() const { return m_spaceAttri; }
  TSynHighlighterAttributes* SymbolAttri() const { return m_symbolAttri; }
  TSynHighlighterAttributes* AnchorAttri() const { return m_anchorAttri; }
  TSynHighlighterAttributes* TagAttri() const { return m_tagAttri; }
  TSynHighlighterAttributes* DocumentAttri() const { return m_documentAttri; }
  TSynHighlighterAttributes* PlainAttri() const { return m_plainAttri; }
  TSynHighlighterAttributes* BlockScalarAttri() const { return m_blockScalarAttri; }
  TSynHighlighterAttributes* ReservedAttri() const { return m_reservedAttri; }
  TSynHighlighterAttributes* DirectiveAttri() const { return m_directiveAttri; }

 private:
  void NormalToken();
  bool BlockLine();
  void QuotedProc(char quote, bool continued);
  void PlainProc();
  bool IndicatorAt(int pos) const;  // ":" "-" "?" followed by a blank or the line's end
  bool KeyFollows(int pos) const;   // a ":" indicator at pos, after blanks

  TState m_state;
  int m_nodeColumn = -1;  // where the node that owns a block scalar begins on this line

  TSynHighlighterAttributes* m_commentAttri;
  TSynHighlighterAttributes* m_keyAttri;
  TSynHighlighterAttributes* m_stringAttri;
  TSynHighlighterAttributes* m_numberAttri;
  TSynHighlighterAttributes* m_spaceAttri;
  TSynHighlighterAttributes* m_symbolAttri;
  TSynHighlighterAttributes* m_anchorAttri;
  TSynHighlighterAttributes* m_tagAttri;
  TSynHighlighterAttributes* m_documentAttri;
  TSynHighlighterAttributes* m_plainAttri;
  TSynHighlighterAttributes* m_blockScalarAttri;
  TSynHighlighterAttributes* m_reservedAttri;
  TSynHighlighterAttributes* m_directiveAttri;
};

extern template class TSynScannerOf<TSynYAMLSyn>;
