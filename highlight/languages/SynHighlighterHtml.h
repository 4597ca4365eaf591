// HTML page highlighter: document text with its character entity references, tags with
// their names looked up in a fixed tag list, attribute names and values, comments and
// server-script blocks. Script and style contents are left to the embedded-language
// highlighter, which uses this one as its default for HTML pages.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "highlight/SynKeywordTable.h"
#include "highlight/SynScanner.h"

class TSynHTMLSyn final : public TSynScannerOf<TSynHTMLSyn> {
 public:
  enum TTokenKind : int {
    And = 0,
    ASP = 1,
    Comment = 2,
    Identifier = 3,
    Key = 4,
    EndOfLine = 5,
    Space = 6,
    String = 7,
    Symbol = 8,
    Text = 9,
    UndefKey = 10,
    Value = 11,
  };

  // One byte; 6 and 8 to 255 are never set by a rule and scan like InTag.
  enum TRangeState : TLineState {
    EntityNext = 0,
    InAsp = 1,
    InComment = 2,
    TagNameNext = 3,
    InTag = 4,
    InText = 5,
    ValueNext = 7,
  };

  static constexpr int kBucketCount = 244;
  static constexpr int kEntityCount = 249;

  explicit TSynHTMLSyn(TComponent* owner = nullptr);

  std::string_view ClassName() const override { return "TSynHTMLSyn"; }
  std::string LanguageName() const override { return "HTML document"; }
  TSynCharSet WordCharacters() const override;
  void AdvanceToken() override;
  // Follows only the line state to the line's end: no tokens, no tag-name lookups.
  void ScanToLineEnd() override;

  TSynHighlighterAttributes* AndAttri() const { return m_andAttri; }
  TSynHighlighterAttributes* ASPAttri() const { return m_aspAttri; }
  TSynHighlighterAttributes* CommentAttri() const { return m_commentAttri; }
  TSynHighlighterAttributes* IdentifierAttri() const { return m_identifierAttri; }
  TSynHighlighterAttributes* KeyAttri() const { return m_keyAttri; }
  TSynHighlighterAttributes* SpaceAttri() const { return m_spaceAttri; }
  TSynHighlighterAttributes* SymbolAttri() const { return m_symbolAttri; }
  TSynHighlighterAttributes* TextAttri() const { return m_textAttri; }
  TSynHighlighterAttributes* UndefKeyAttri() const { return m_undefKeyAttri; }
  TSynHighlighterAttributes* ValueAttri() const { return m_valueAttri; }

  // The class-wide character value table: "!" 123, "/" 122, letters 1 to 26, all else 0.
  static const TSynValueTable& CharValues();
  // The tag-name hash: letter, "!" and "/" values, then each trailing digit's own value.
  static int TagHash(std::string_view name);
  // The entity texts ("&name;") in table order.
  static const std::array<std::string_view, kEntityCount>& Entities();
  const TSynKeywordTable& Keywords() const { return m_keywords; }

 private:
  void AddTagNames();
  // A tag word's bytes with letters in small case, packed eight to a number.
  static constexpr int kTagPackBytes = 16;
  // `last` holds the last eight bytes shifted in one by one, as the tag rule gathers them.
  struct TPackedTag {
    std::uint64_t low;
    std::uint64_t high;
    std::uint64_t last;
    int length;
  };
  static void PackTag(const unsigned char* bytes, int length, TPackedTag& out) {
    out.length = length;
    for (int i = 0; i < length; ++i) {
      const std::uint64_t folded = bytes[i] | 0x20u;
      if (i < 8)
        out.low |= folded << (8 * i);
      else
        out.high |= folded << (8 * (i - 8));
      out.last = out.last << 8 | folded;
    }
  }
  // The kind of the tag word [start, end) with its hash below the table's end and its last
  // bytes, as the keyword buckets give it.
  int TagKind(int start, int end, int hash, std::uint64_t last) const;
  // The rule of the token that starts with `c` outside text, comments and server script.
  void Dispatch(unsigned char c);

  // Dispatch rules.
  void EndOfLineRule();
  void SpaceRule();
  void LineFeedRule();
  void CarriageReturnRule();
  void StringRule();
  void AmpersandRule();
  void TagOpenRule();
  void EqualsRule();
  void TagCloseRule();
  void WordRule();

  // State rules.
  void TextRule();
  void AspRule();
  void CommentRule();
  void TagNameRule();
  void ValueWordRule();
  void IdentifierRule();

  const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(m_line); }
  // Index of the entity whose text starts at `pos`, or -1.
  int EntityAt(int pos) const;
  // Length of "&#" and its digits at the scan position, and whether ";" follows them.
  int NumericReferenceLength(bool& terminated) const;

  TSynKeywordTable m_keywords;
  // The tag names of each bucket, packed (m_tagStart[b] to m_tagStart[b + 1]).
  std::array<std::uint16_t, kBucketCount + 1> m_tagStart{};
  std::vector<TPackedTag> m_tags;
  // The names of up to eight bytes again, packed case-folded as `last` (which is then the
  // whole name), in an open-addressed table; 0 marks a free slot, as no name packs to 0.
  static constexpr std::size_t kShortTagSlots = 1024;
  static std::size_t ShortTagSlot(std::uint64_t packed) {
    return static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15ull) >> 54);
  }
  bool IsShortTag(std::uint64_t packed) const {
    for (std::size_t slot = ShortTagSlot(packed);; slot = (slot + 1) % kShortTagSlots) {
      if (m_shortTags[slot] == packed) return packed != 0;
      if (m_shortTags[slot] == 0) return false;
    }
  }
  std::array<std::uint64_t, kShortTagSlots> m_shortTags{};
  int m_entityIndex = -1;

  TSynHighlighterAttributes* m_aspAttri = nullptr;
  TSynHighlighterAttributes* m_commentAttri = nullptr;
  TSynHighlighterAttributes* m_identifierAttri = nullptr;
  TSynHighlighterAttributes* m_keyAttri = nullptr;
  TSynHighlighterAttributes* m_spaceAttri = nullptr;
  TSynHighlighterAttributes* m_symbolAttri = nullptr;
  TSynHighlighterAttributes* m_textAttri = nullptr;
  TSynHighlighterAttributes* m_undefKeyAttri = nullptr;
  TSynHighlighterAttributes* m_valueAttri = nullptr;
  TSynHighlighterAttributes* m_andAttri = nullptr;
};

// The line loop is compiled with the rules, in the language's own unit.
extern template class TSynScannerOf<TSynHTMLSyn>;
