// Markdown highlighter: headings, emphasis, inline code, fenced code blocks, links and
// images, lists, block quotes, thematic breaks and HTML blocks. A fence whose language we
// highlight is handed to that language by the embedded-language highlighter the program
// puts in front of this one; other fences show their lines as code here.
#pragma once

#include <cstdint>
#include <string>

#include "highlight/SynScanner.h"

class TSynMarkdownSyn final : public TSynScannerOf<TSynMarkdownSyn> {
 public:
  enum TTokenKind : int {
    Comment = 0,  // an HTML comment
    Text = 1,
    Heading = 2,
    EndOfLine = 3,
    Code = 4,  // a code span, or a line of a fenced block
    Emphasis = 5,
    Strong = 6,
    Strike = 7,
    Link = 8,  // the [text] of a link or image
    Url = 9,   // its (destination), or an <autolink>
    ListMarker = 10,
    Quote = 11,  // a block quote's ">"
    Html = 12,
    Fence = 13,  // the opening and closing lines of a fenced block
    Rule = 14,   // a thematic break, or a heading's "===" underline
    Escape = 15,
  };
  enum TMode : std::uint8_t {
    Normal = 0,
    FencedCode = 1,
    HtmlBlock = 2,    // ends at a blank line
    HtmlComment = 3,  // ends at "-->"
  };
  // The line state: the open block, and for a fence its character and length (up to 15;
  // a longer opening fence is closed by any fence of 15 or more).
  struct TState {
    TMode mode = Normal;
    bool tildes = false;
    std::uint8_t fenceLength = 0;
    static constexpr TLineState Pack(const TState& s) {
      return static_cast<TLineState>(s.mode) | (s.tildes ? 4u : 0) |
             (static_cast<TLineState>(s.fenceLength & 15) << 3);
    }
    static constexpr TState Unpack(TLineState v) {
      TState s;
      s.mode = static_cast<TMode>(v & 3);
      if (s.mode == FencedCode) {
        s.tildes = (v >> 2) & 1;
        s.fenceLength = static_cast<std::uint8_t>((v >> 3) & 15);
        if (s.fenceLength < 3) s.fenceLength = 3;
      }
      return s;
    }
    bool operator==(const TState&) const = default;
  };

  explicit TSynMarkdownSyn(TComponent* owner = nullptr);

  std::string_view ClassName() const override { return "TSynMarkdownSyn"; }
  std::string LanguageName() const override { return "Markdown"; }
  TSynCharSet WordCharacters() const override;
  void AdvanceToken() override;
  TLineState SaveLineState() const override { return TState::Pack(m_state); }
  void RestoreLineState(TLineState value) override { m_state = TState::Unpack(value); }
  void ResetLineState() override { m_state = TState{}; }

  TSynHighlighterAttributes* CommentAttri() const { return m_commentAttri; }
  TSynHighlighterAttributes* TextAttri() const { return m_textAttri; }
  TSynHighlighterAttributes* HeadingAttri() const { return m_headingAttri; }
  TSynHighlighterAttributes* CodeAttri() const { return m_codeAttri; }
  TSynHighlighterAttributes* EmphasisAttri() const { return m_emphasisAttri; }
  TSynHighlighterAttributes* StrongAttri() const { return m_strongAttri; }
  TSynHighlighterAttributes* StrikeAttri() const { return m_strikeAttri; }
  TSynHighlighterAttributes* LinkAttri() const { return m_linkAttri; }
  TSynHighlighterAttributes* UrlAttri() const { return m_urlAttri; }
  TSynHighlighterAttributes* ListMarkerAttri() const { return m_listMarkerAttri; }
  TSynHighlighterAttributes* QuoteAttri() const { return m_quoteAttri; }
  TSynHighlighterAttributes* HtmlAttri() const { return m_htmlAttri; }
  TSynHighlighterAttributes* FenceAttri() const { return m_fenceAttri; }
  TSynHighlighterAttributes* RuleAttri() const { return m_ruleAttri; }
  TSynHighlighterAttributes* EscapeAttri() const { return m_escapeAttri; }

 private:
  bool LineStartToken();  // a token of the open block at the line's start, if it has one
  bool BlockToken();      // a block's opening at the start of its content, if there is one
  void InlineToken();
  void CodeSpanProc();
  void DelimiterProc();
  void BracketProc();
  void AngleProc();
  bool CommentFrom(int from);  // "<!--" at from: the comment token, true when it closed
  int Find(int from, const char* what, int length) const;  // -1 when not within reach
  void ToLineEnd(int kind);

  TState m_state;
  bool m_blockStart = true;   // the scan stands where a block may begin
  int m_urlAt = -1;           // a link's "(" that the next token reads as its destination
  bool m_urlToBlank = false;  // that destination is a definition's, which ends at a blank

  TSynHighlighterAttributes* m_commentAttri;
  TSynHighlighterAttributes* m_textAttri;
  TSynHighlighterAttributes* m_headingAttri;
  TSynHighlighterAttributes* m_codeAttri;
  TSynHighlighterAttributes* m_emphasisAttri;
  TSynHighlighterAttributes* m_strongAttri;
  TSynHighlighterAttributes* m_strikeAttri;
  TSynHighlighterAttributes* m_linkAttri;
  TSynHighlighterAttributes* m_urlAttri;
  TSynHighlighterAttributes* m_listMarkerAttri;
  TSynHighlighterAttributes* m_quoteAttri;
  TSynHighlighterAttributes* m_htmlAttri;
  TSynHighlighterAttributes* m_fenceAttri;
  TSynHighlighterAttributes* m_ruleAttri;
  TSynHighlighterAttributes* m_escapeAttri;
};

extern template class TSynScannerOf<TSynMarkdownSyn>;
