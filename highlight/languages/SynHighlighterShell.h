// Shell highlighter for sh, bash, zsh and ksh scripts: keywords, builtins, expansions
// ($var, ${...}, $(...), backticks), both quotes with their escapes, here-documents, comments
// and the patterns of case statements.
#pragma once

#include <cstdint>
#include <string>

#include "highlight/SynKeywordTable.h"
#include "highlight/SynScanner.h"

class TSynShellSyn final : public TSynScannerOf<TSynShellSyn> {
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
    Variable = 8,
    Builtin = 9,
    Heredoc = 10,           // a here-document's body
    HeredocDelimiter = 11,  // "<<EOF" and the line that ends the body
    Substitution = 12,      // "$(", "$((" and "`" that open a command or arithmetic
    CasePattern = 13,       // the words of a case pattern before its ")"
    Escape = 14,
  };
  // What is open at a line's end.
  enum TMode : std::uint8_t {
    Normal = 0,
    DoubleQuoted = 1,
    SingleQuoted = 2,
    DollarQuoted = 3,    // $'...' with backslash escapes
    HeredocBody = 4,     // expands $ in its body
    HeredocLiteral = 5,  // the delimiter was quoted: nothing expands
  };
  // The line state. A here-document's delimiter is kept as a hash of its text, so a
  // delimiter line is recognised by hash (a collision of two delimiters in one script is
  // one in eight million).
  struct TState {
    TMode mode = Normal;
    bool stripTabs = false;        // "<<-": the body's and the delimiter's leading tabs
    bool awaitingIn = false;       // after "case WORD", before its "in"
    bool patternExpected = false;  // after "in" or ";;": a case pattern comes next
    std::uint8_t caseDepth = 0;    // open case statements, 0 to 7
    std::uint32_t delimiterHash = 0;

    static constexpr int kModeBits = 3;
    static constexpr int kDepthBits = 3;
    static constexpr int kHashBits = 32 - kModeBits - 3 - kDepthBits;
    static constexpr std::uint32_t kHashMask = (1u << kHashBits) - 1;
    static_assert(kModeBits + 3 + kDepthBits + kHashBits == 32);

    static constexpr TLineState Pack(const TState& s) {
      return static_cast<TLineState>(s.mode) | (s.stripTabs ? 1u << 3 : 0) |
             (s.awaitingIn ? 1u << 4 : 0) | (s.patternExpected ? 1u << 5 : 0) |
             (static_cast<TLineState>(s.caseDepth & 7) << 6) | ((s.delimiterHash & kHashMask) << 9);
    }
    static constexpr TState Unpack(TLineState v) {
      TState s;
      const auto mode = static_cast<std::uint8_t>(v & 7);
      s.mode = mode <= HeredocLiteral ? static_cast<TMode>(mode) : Normal;
      s.stripTabs = (v >> 3) & 1;
      s.awaitingIn = (v >> 4) & 1;
      s.patternExpected = (v >> 5) & 1;
      s.caseDepth = static_cast<std::uint8_t>((v >> 6) & 7);
      s.delimiterHash = v >> 9;
      return s;
    }
    bool operator==(const TState&) const = default;
  };
  static std::uint32_t DelimiterHash(const char* text, int length);

  explicit TSynShellSyn(TComponent* owner = nullptr);

  std::string_view ClassName() const override { return "TSynShellSyn"; }
  std::string LanguageName() const override { return "Shell"; }
  TSynCharSet WordCharacters() const override;
  void AdvanceToken() override;
  TLineState SaveLineState() const override { return TState::Pack(m_state); }
  // Any value is taken: a mode out of range reads as Normal.
  void RestoreLineState(TLineState value) override { m_state = TState::Unpack(value); }
  void ResetLineState() override { m_state = TState{}; }

  TSynHighlighterAttributes* CommentAttri() const { return m_commentAttri; }
  TSynHighlighterAttributes* IdentifierAttri() const { return m_identifierAttri; }
  TSynHighlighterAttributes* KeyAttri() const { return m_keyAttri; }
  TSynHighlighterAttributes* BuiltinAttri() const { return m_builtinAttri; }
  TSynHighlighterAttributes* NumberAttri() const { return m_numberAttri; }
  TSynHighlighterAttributes* SpaceAttri() const { return m_spaceAttri; }
  TSynHighlighterAttributes* StringAttri() const { return m_stringAttri; }
  TSynHighlighterAttributes* SymbolAttri() const { return m_symbolAttri; }
  TSynHighlighterAttributes* VariableAttri() const { return m_variableAttri; }
  TSynHighlighterAttributes* HeredocAttri() const { return m_heredocAttri; }
  TSynHighlighterAttributes* SubstitutionAttri() const { return m_substitutionAttri; }
  TSynHighlighterAttributes* CasePatternAttri() const { return m_casePatternAttri; }
  TSynHighlighterAttributes* EscapeAttri() const { return m_escapeAttri; }

  const TSynKeywordTable& Keywords() const { return m_keywords; }

 private:
  void NormalToken();
  void WordProc();
  void PatternWordProc();
  void DollarProc();
  // The end of the expansion at the scan position ("$..."), for use inside quotes, where a
  // "$(...)" or "${...}" stays one token up to its match on this line.
  int DollarEnd(int from) const;
  int MatchingClose(int from, char open, char close) const;
  void DoubleQuotedProc();
  void BacktickProc();
  void QuotedToEnd(char quote, bool escapes);
  void HeredocProc();
  void HeredocStartProc();
  void LessProc();

  TState m_state;
  // A here-document announced on this line begins on the next.
  bool m_pending = false;
  TState m_pendingState;

  TSynHighlighterAttributes* m_commentAttri;
  TSynHighlighterAttributes* m_identifierAttri;
  TSynHighlighterAttributes* m_keyAttri;
  TSynHighlighterAttributes* m_builtinAttri;
  TSynHighlighterAttributes* m_numberAttri;
  TSynHighlighterAttributes* m_spaceAttri;
  TSynHighlighterAttributes* m_stringAttri;
  TSynHighlighterAttributes* m_symbolAttri;
  TSynHighlighterAttributes* m_variableAttri;
  TSynHighlighterAttributes* m_heredocAttri;
  TSynHighlighterAttributes* m_substitutionAttri;
  TSynHighlighterAttributes* m_casePatternAttri;
  TSynHighlighterAttributes* m_escapeAttri;
  TSynKeywordTable m_keywords;
};

extern template class TSynScannerOf<TSynShellSyn>;
