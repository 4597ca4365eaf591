// VBScript highlighter: reserved words (case-insensitive), numbers, strings, date literals
// and comments. Every construct ends with its line, so no state passes between lines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>
#include <string>

#include "highlight/SynKeywordTable.h"
#include "highlight/SynScanner.h"

class TSynVBScriptSyn final : public TSynScannerOf<TSynVBScriptSyn> {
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
  };
  static constexpr int kBucketCount = 134;

  explicit TSynVBScriptSyn(TComponent* owner = nullptr);

  std::string_view ClassName() const override { return "TSynVBScriptSyn"; }
  std::string LanguageName() const override { return "MS VBScript"; }
  TSynCharSet WordCharacters() const override;
  void AdvanceToken() override;
  // No token passes anything on to the next, so the line's end is where its NUL is: the
  // tokens before it need not be scanned to reach it.
  void ScanToLineEnd() override;
  // Each line scans from the same start, whatever state a caller hands back.
  TLineState SaveLineState() const override { return 0; }
  void RestoreLineState(TLineState) override {}
  void ResetLineState() override {}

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
  void IdentProc();
  void NumberProc();
  void ApostropheProc();
  void StringProc();
  void DateProc();
  void LowerProc();
  void GreaterProc();
  void SymbolProc();
  void UnknownProc();
  // From the scan position to the next delimiter (taken) or the line's end; `body` holds
  // every byte but the delimiter and the line ends.
  void ScanDelimited(const std::array<bool, 256>& body);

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
  // The keywords of up to eight letters, lower-cased and packed into one number each as
  // IdentProc packs a word, grouped by bucket (m_shortStart[b] to m_shortStart[b + 1]): such
  // a word is then told in one comparison per candidate. Longer words ask m_keywords.
  struct TShortKeyword {
    std::uint64_t packed;
    int kind;
  };
  std::array<std::uint16_t, kBucketCount + 1> m_shortStart{};
  std::vector<TShortKeyword> m_shortKeywords;
  // The same keywords in an open-addressed table by their packed bytes (0 marks a free slot:
  // no word packs to 0), so that a short word needs neither its hash nor its bucket.
  static constexpr std::size_t kShortSlots = 512;
  static std::size_t ShortSlot(std::uint64_t packed) {
    return static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15ull) >> 55);
  }
  int ShortKeywordKind(std::uint64_t packed) const {
    for (std::size_t slot = ShortSlot(packed);; slot = (slot + 1) % kShortSlots) {
      const TShortKeyword& k = m_shortSlots[slot];
      if (k.packed == packed) return k.kind;
      if (k.packed == 0) return Identifier;
    }
  }
  std::array<TShortKeyword, kShortSlots> m_shortSlots{};
  int m_longestKeyword = 0;
};

// The line loop is compiled with the rules, in the language's own unit.
extern template class TSynScannerOf<TSynVBScriptSyn>;
