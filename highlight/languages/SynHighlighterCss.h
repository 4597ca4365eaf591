// Style-sheet highlighter: a light scanner for words, property-name parts, numbers, colour
// values, single-quoted strings and slash-star comments. A hyphen ends a word, so property
// names are looked up part by part. Only a comment runs over line ends.
#pragma once

#include <array>
#include <string>

#include "highlight/SynKeywordTable.h"
#include "highlight/SynLanguageClass.h"
#include "highlight/SynScanner.h"

class QM_LANGUAGE_CLASS TSynCssSyn final : public TSynScannerOf<TSynCssSyn> {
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
    // Modern rules only; drawn with the styles above.
    AtRule = 9,
    Colour = 10,
    Important = 11,
    Pseudo = 12,
    Function = 13,
    CustomProperty = 14,
  };
  enum TRangeState : TLineState {
    Normal = 0,
    BlockComment = 1,
  };
  static constexpr int kBucketCount = 139;

  explicit TSynCssSyn(TComponent* owner = nullptr);

  std::string_view ClassName() const override { return "TSynCssSyn"; }
  std::string LanguageName() const override { return "Cascading style sheets"; }
  TSynCharSet WordCharacters() const override;
  void AdvanceToken() override;
  // Runs to the line's end looking only at what can change the line state.
  void ScanToLineEnd() override;
  bool HasModernSyntax() const override { return true; }
  // Modern states keep the brace depth above the low byte.
  void RestoreLineState(TLineState value) override {
    m_range = value & (m_syntax == TSynSyntax::Modern ? kModernStateMask : 0xFFu);
  }

  TSynHighlighterAttributes* CommentAttri() const { return m_commentAttri; }
  TSynHighlighterAttributes* IdentifierAttri() const { return m_identifierAttri; }
  TSynHighlighterAttributes* KeyAttri() const { return m_keyAttri; }
  TSynHighlighterAttributes* NumberAttri() const { return m_numberAttri; }
  TSynHighlighterAttributes* SpaceAttri() const { return m_spaceAttri; }
  TSynHighlighterAttributes* StringAttri() const { return m_stringAttri; }
  TSynHighlighterAttributes* SymbolAttri() const { return m_symbolAttri; }

  const TSynKeywordTable& Keywords() const { return m_keywords; }
  // The character values that keyword hashes add up.
  static const TSynValueTable& CharValues();

 private:
  // The dispatch table holds plain functions, each with its rule inlined: calling through
  // them is markedly faster than through member-function pointers (highlight_scan_bench).
  using TProc = void (*)(TSynCssSyn&);

  // The modern rules (SynHighlighterCssModern.cpp). The state's two low bits say what runs
  // over the line end (nothing, a comment, a double- or single-quoted string), bits 8 to 15
  // the depth of open braces, which tells declarations from selectors.
  static constexpr TLineState kModernStateMask = 0xFF03;
  void InitModernProcTable();
  // Inline, so that the line loop runs the common case without a call.
  void ModernAdvanceToken() {
    m_tokenPos = m_run;
    if ((m_range & 3) == 0) [[likely]]
      m_modernProcTable[At()](*this);
    else
      ModernContinuation();
  }
  void ModernContinuation();
  void ModernScanToLineEnd();
  void ModernSpaceProc();
  void ModernSlashProc();
  void ModernCommentBody();
  void ModernStringProc();
  void ModernStringBody(unsigned char quote);
  void ModernHashProc();
  void ModernNumberProc();
  void ModernMinusProc();
  void ModernPlusDotProc();
  void ModernIdentProc();
  void ModernAtProc();
  void ModernBangProc();
  void ModernColonProc();
  void ModernBraceProc();
  void ModernSymbolProc();
  void ModernNullProc();
  int ModernDepth() const { return static_cast<int>((m_range >> 8) & 0xFF); }

  void ClassicScanToLineEnd();
  void HexProc();
  void StringProc();
  void BracketProc();
  void SlashProc();
  void NumberProc();
  void IdentProc();
  static bool IsKeyword(const unsigned char* word, int length);
  void BraceProc();
  void UnknownProc();
  void CommentContinuationProc();
  // Takes the character at the scan position (never NUL), then runs to the "*/" that
  // closes the comment or to the line's end.
  void ScanCommentBody();
  // Where the body of a comment or string scanned from some position ends, and whether it
  // is still open there, at the line's end.
  struct TBodyEnd {
    int run;
    bool open;
  };
  // Past the "*/" that closes the comment, or to the line's end.
  static TBodyEnd SkipCommentBody(const char* line, int run);
  // As ModernStringBody: past the closing quote, or to the line's end, where only a
  // backslash before it keeps the string open.
  template <unsigned char kQuote>
  static TBodyEnd SkipStringBody(const char* line, int run);

  TSynHighlighterAttributes* m_commentAttri;
  TSynHighlighterAttributes* m_identifierAttri;
  TSynHighlighterAttributes* m_keyAttri;
  TSynHighlighterAttributes* m_numberAttri;
  TSynHighlighterAttributes* m_spaceAttri;
  TSynHighlighterAttributes* m_stringAttri;
  TSynHighlighterAttributes* m_symbolAttri;

  TSynKeywordTable m_keywords;
  std::array<TProc, 256> m_modernProcTable{};
};

// The line loop is compiled with the rules, in the language's own unit.
extern template class TSynScannerOf<TSynCssSyn>;
