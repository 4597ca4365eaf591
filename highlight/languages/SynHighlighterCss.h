// Style-sheet highlighter: a light scanner for words, property-name parts, numbers, colour
// values, single-quoted strings and slash-star comments. A hyphen ends a word, so property
// names are looked up part by part. Only a comment runs over line ends.
#pragma once

#include <array>
#include <string>

#include "highlight/SynKeywordTable.h"
#include "highlight/SynScanner.h"

class TSynCssSyn final : public TSynScannerOf<TSynCssSyn> {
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

  void InitProcTable();
  void HexProc();
  void StringProc();
  void BracketProc();
  void SlashProc();
  void NumberProc();
  void IdentProc();
  void BraceProc();
  void UnknownProc();
  void CommentContinuationProc();
  // Takes the character at the scan position (never NUL), then runs to the "*/" that
  // closes the comment or to the line's end.
  void ScanCommentBody();

  TSynHighlighterAttributes* m_commentAttri;
  TSynHighlighterAttributes* m_identifierAttri;
  TSynHighlighterAttributes* m_keyAttri;
  TSynHighlighterAttributes* m_numberAttri;
  TSynHighlighterAttributes* m_spaceAttri;
  TSynHighlighterAttributes* m_stringAttri;
  TSynHighlighterAttributes* m_symbolAttri;

  TSynKeywordTable m_keywords;
  // Which buckets hold keywords, so most words skip the lookup call.
  std::array<bool, kBucketCount> m_bucketUsed{};
  std::array<TProc, 256> m_procTable{};
};

// The line loop is compiled with the rules, in the language's own unit.
extern template class TSynScannerOf<TSynCssSyn>;
