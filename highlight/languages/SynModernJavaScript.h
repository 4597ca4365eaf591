// The rules of today's JavaScript (ES2024), apart from any one highlighter, so that every
// highlighter of the JavaScript family scans the same language the same way: let, const,
// class, async/await, modules, template literals whose ${...} fields nest and run over
// lines, regular-expression literals told from division, 0x/0o/0b numbers with separators
// and BigInt, ?. ?? => ** and #private names, decorators, and JSX elements where a
// highlighter asks for them.
//
// A highlighter owns a TSynModernJSRules with its word table and keeps a TModernJSState in
// its line state; it calls Scan for each token and maps the token class to its kinds.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "highlight/SynHighlighter.h"
#include "highlight/SynKeywordTable.h"

// The token classes the rules tell apart. The word table may give any of them to a word.
enum class TJSToken : std::uint8_t {
  Comment = 0,
  Identifier = 1,
  Keyword = 2,
  EndOfLine = 3,
  Number = 4,
  Space = 5,
  String = 6,
  Symbol = 7,
  Template = 8,       // the text of a template literal with its backticks
  TemplateField = 9,  // the "${" and "}" around a template's field
  Regex = 10,
  PrivateName = 11,  // #name
  Decorator = 12,    // @name
  Type = 13,         // given by a language's word table or its own rules
  JSXTag = 14,       // "<div", "</div", ">", "/>", "<>", "</>"
  JSXAttribute = 15,
  JSXText = 16,
  Unrecognized = 17,
};
inline constexpr int kJSTokenCount = 18;

// What is open at a line's end, in 32 bits.
struct TModernJSState {
  enum TMode : std::uint8_t {
    Code = 0,
    BlockComment = 1,
    JSXChildren = 2,  // between an element's tags
    JSXTagOpen = 3,   // inside an opening tag, among its attributes
  };
  static constexpr int kMaxTemplates = 3;  // nesting kept exactly; deeper reads as the third
  static constexpr int kMaxElements = 7;   // JSX nesting kept exactly
  TMode mode = Code;
  bool regexAllowed = true;     // a "/" here starts a regular expression, not a division
  std::uint8_t templates = 0;   // template literals open, 0 to kMaxTemplates
  // In the innermost template's text, not in its field; only ever set while a template is
  // open (the rules and Unpack keep to that), so it alone tells template text from code.
  bool inTemplateText = false;
  std::uint8_t fieldBraces[kMaxTemplates] = {};  // braces open in each template's field, 0 to 7
  std::uint8_t jsxDepth = 0;                     // open JSX elements, 0 to kMaxElements
  // Bit d - 1: the element at depth d was opened in code (an expression), not among its
  // parent's children, so closing it returns to code.
  std::uint8_t fromCode = 0;
  std::uint8_t jsxBraces = 0;  // braces open in the {expression} among an element's children
  std::uint8_t tagBraces = 0;  // braces open in an attribute's {expression}, 0 to 7
  bool tagFromCode = false;    // the opening tag being read began in code

  static constexpr TLineState Pack(const TModernJSState& s) {
    // Most lines end in plain code with nothing open: the state is all zero bytes but for
    // regexAllowed, which one look at the whole state tells.
    if constexpr (std::endian::native == std::endian::little) {
      if (!std::is_constant_evaluated()) {
        static_assert(sizeof(TModernJSState) == 12, "the state is its twelve bytes");
        std::uint64_t low;
        std::uint32_t high;
        std::memcpy(&low, &s, 8);
        std::memcpy(&high, reinterpret_cast<const char*>(&s) + 8, 4);
        constexpr std::uint64_t kRegexByte = std::uint64_t{0xFF}
                                             << (8 * offsetof(TModernJSState, regexAllowed));
        if ((low & ~kRegexByte) == 0 && high == 0) return (low & kRegexByte) != 0 ? 1u << 2 : 0;
      }
    }
    TLineState v = static_cast<TLineState>(s.mode & 3) | (s.regexAllowed ? 1u << 2 : 0) |
                   (static_cast<TLineState>(s.templates & 3) << 3) |
                   (s.inTemplateText ? 1u << 5 : 0);
    for (int i = 0; i < kMaxTemplates; ++i)
      v |= static_cast<TLineState>(s.fieldBraces[i] & 7) << (6 + 3 * i);
    v |= static_cast<TLineState>(s.jsxDepth & 7) << 15;
    v |= static_cast<TLineState>(s.fromCode & 127) << 18;
    v |= static_cast<TLineState>(s.jsxBraces & 7) << 25;
    v |= static_cast<TLineState>(s.tagBraces & 7) << 28;
    v |= s.tagFromCode ? 1u << 31 : 0;
    return v;
  }
  static constexpr TModernJSState Unpack(TLineState v) {
    TModernJSState s;
    s.mode = static_cast<TMode>(v & 3);
    s.regexAllowed = (v >> 2) & 1;
    s.templates = static_cast<std::uint8_t>((v >> 3) & 3);
    s.inTemplateText = s.templates > 0 && ((v >> 5) & 1);
    for (int i = 0; i < kMaxTemplates; ++i)
      s.fieldBraces[i] = i < s.templates ? static_cast<std::uint8_t>((v >> (6 + 3 * i)) & 7) : 0;
    s.jsxDepth = static_cast<std::uint8_t>((v >> 15) & 7);
    s.fromCode = static_cast<std::uint8_t>((v >> 18) & 127);
    s.jsxBraces = static_cast<std::uint8_t>((v >> 25) & 7);
    s.tagBraces = static_cast<std::uint8_t>((v >> 28) & 7);
    s.tagFromCode = (v >> 31) & 1;
    return s;
  }
  bool operator==(const TModernJSState&) const = default;
};
static_assert(TModernJSState::Pack(TModernJSState{}) == 4u, "the initial state allows a regex");

class TSynModernJSRules {
 public:
  struct TOptions {
    bool jsx = false;  // "<Name" where an expression may begin opens a JSX element
  };
  // The reserved and contextual words of ES2024, as Keyword.
  static void AddWords(TSynKeywordTable& words);
  // The words' kinds are TJSToken values; `words` hashes by kByteCodeValues and must
  // outlive the rules.
  TSynModernJSRules(const TSynKeywordTable& words, TOptions options)
      : m_words(words), m_options(options) {}

  // Facts about the line before the current token that decide how a token reads; a
  // highlighter clears them at each line's start.
  struct TLineScratch {
    bool afterDot = false;  // the last token was "." or "?.": a word is a property name
  };

  // Scans the token at `pos` (never past the line's NUL): returns where it ends and gives
  // its class; updates the state.
  int Scan(const char* line, int pos, TModernJSState& state, TLineScratch& scratch,
           TJSToken& token) const;

 private:
  int CodeToken(const char* line, int pos, TModernJSState& s, TLineScratch& scratch,
                TJSToken& token) const;
  int TemplateText(const char* line, int pos, TModernJSState& s, TJSToken& token) const;
  int CommentBody(const char* line, int pos, TModernJSState& s) const;
  int JSXChildren(const char* line, int pos, TModernJSState& s, TJSToken& token) const;
  int JSXTagToken(const char* line, int pos, TModernJSState& s, TJSToken& token) const;
  // Where scanning goes on after an element closed (or a tag closed itself).
  static void AfterElement(TModernJSState& s, bool openedInCode);
  bool JSXStartsAt(const char* line, int pos) const;
  // `property`: after "." or "?.", where no word is a keyword.
  int WordToken(const char* line, int pos, TModernJSState& s, bool property, TJSToken& token) const;
  static int NumberEnd(const char* line, int pos);
  static int RegexEnd(const char* line, int pos);  // pos itself when none closes on the line
  static int StringEnd(const char* line, int pos);

  const TSynKeywordTable& m_words;
  TOptions m_options;
};
