// JavaScript highlighter: reserved words, the predefined browser objects, properties and
// methods, and the event-handler names, each with a style of its own. Keyword tests are
// case-sensitive; only a slash-star comment runs over line ends.
#pragma once

#include <string>

#include "highlight/SynKeywordTable.h"
#include "highlight/SynScanner.h"
#include "highlight/languages/SynModernJavaScript.h"

class TSynJScriptSyn final : public TSynScannerOf<TSynJScriptSyn> {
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
    NonReservedKey = 9,
    Event = 10,
    // Modern rules only; drawn with the styles above.
    Template = 11,       // a template literal's text, as a string
    TemplateField = 12,  // "${" and "}" around a template's field, as a symbol
    Regex = 13,          // a regular-expression literal, as a string
    PrivateName = 14,    // #name, as an identifier
    Decorator = 15,      // @name, as a non-reserved keyword
  };
  enum TRangeState : TLineState {
    Normal = 0,
    BlockComment = 1,
  };
  static constexpr int kBucketCount = 253;

  explicit TSynJScriptSyn(TComponent* owner = nullptr);

  std::string_view ClassName() const override { return "TSynJScriptSyn"; }
  std::string LanguageName() const override { return "Javascript"; }
  TSynCharSet WordCharacters() const override;
  void AdvanceToken() override;
  // The line loops test the syntax once a line, not once a token, and run each syntax's
  // rules inline: the modern ones in their own unit.
  void BeginLine(const char* text, int lineNumber) override;
  void ScanToLineEnd() override;
  void ForEachToken(TTokenVisitor visit, void* context) override;
  bool HasModernSyntax() const override { return true; }
  // The modern rules keep the template literals open and whether a "/" may start a regular
  // expression, in all 32 bits; the classic ones one byte.
  TLineState SaveLineState() const override {
    return m_syntax == TSynSyntax::Modern ? TModernJSState::Pack(m_modern) : m_range;
  }
  void RestoreLineState(TLineState value) override {
    if (m_syntax == TSynSyntax::Modern)
      m_modern = TModernJSState::Unpack(value);
    else
      m_range = value & 0xFF;
  }
  void ResetLineState() override {
    m_range = Normal;
    m_modern = TModernJSState{};
  }

  TSynHighlighterAttributes* CommentAttri() const { return m_commentAttri; }
  TSynHighlighterAttributes* IdentifierAttri() const { return m_identifierAttri; }
  TSynHighlighterAttributes* KeyAttri() const { return m_keyAttri; }
  TSynHighlighterAttributes* NonReservedKeyAttri() const { return m_nonReservedKeyAttri; }
  TSynHighlighterAttributes* EventAttri() const { return m_eventAttri; }
  TSynHighlighterAttributes* NumberAttri() const { return m_numberAttri; }
  TSynHighlighterAttributes* SpaceAttri() const { return m_spaceAttri; }
  TSynHighlighterAttributes* StringAttri() const { return m_stringAttri; }
  TSynHighlighterAttributes* SymbolAttri() const { return m_symbolAttri; }

  const TSynKeywordTable& Keywords() const { return m_keywords; }
  // The modern rules' words, whose kinds are TJSToken values.
  const TSynKeywordTable& ModernWords() const { return m_modernWords; }
  // The character values that keyword hashes add up.
  static const TSynValueTable& CharValues();

 private:
  // The line as bytes; the rules never read past its NUL.
  const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(m_line); }

  void ClassicAdvanceToken();
  // The rules of ClassicAdvanceToken that take more than a line of it.
  void IdentProc();
  void NumberProc();
  void StringProc();
  void SlashProc();
  void OperatorProc();
  void CommentContinuationProc();
  // Runs a slash-star comment from the scan position to its "*/" or the line's end.
  void ScanBlockCommentBody();
  // Where the quoted string that starts at `pos` ends.
  int StringEnd(int pos) const;
  // ScanToLineEnd of the classic rules, which follows only the bytes that can open or close
  // a comment.
  void ClassicScanToLineEnd();

  // The modern rules (SynHighlighterJScriptModern.cpp), on the rule core that every
  // highlighter of the JavaScript family shares.
  void InitModernWords();
  void ModernAdvanceToken();
  void ModernToken();  // ModernAdvanceToken's body, for the line loops to inline
  void ModernScanToLineEnd();
  void ModernForEachToken(TTokenVisitor visit, void* context);
  // A contextual word (get, set, of, from, as, async) ending at `end` that its neighbours
  // make a plain name.
  bool ContextualWordIsName(std::string_view word, int end) const;
  // Whether a "/" after the word line[start, end) starts a regular expression, as the
  // token walk leaves it; `property` after "." or "?.".
  bool RegexMayFollowWord(int start, int end, bool property) const;
  // The parts of ModernScanToLineEnd: the state after the code tokens from `pos` up to
  // `stop` (a token's start) or the line's end, token by token; after the tokens of code
  // with no template, JSX or comment open, from quote to slash to backtick; and where a "/"
  // may start a regular expression after the tokens in line[from, to).
  int ScanCodeState(int pos, int stop);
  int ScanPlainCodeState(int pos);
  void SettleRegexAllowed(int from, int to);

  TSynHighlighterAttributes* m_commentAttri;
  TSynHighlighterAttributes* m_identifierAttri;
  TSynHighlighterAttributes* m_keyAttri;
  TSynHighlighterAttributes* m_nonReservedKeyAttri;
  TSynHighlighterAttributes* m_eventAttri;
  TSynHighlighterAttributes* m_numberAttri;
  TSynHighlighterAttributes* m_spaceAttri;
  TSynHighlighterAttributes* m_stringAttri;
  TSynHighlighterAttributes* m_symbolAttri;

  TSynKeywordTable m_keywords;
  // The same words and kinds hashed by their byte codes into many more buckets, which the
  // scan looks words up in: the tests are exact, so a word finds the same first entry in
  // either table, and here nearly every non-keyword is turned away by the bucket's filter
  // instead of being compared with the words that share one of the 253 letter sums.
  TSynKeywordTable m_scanKeywords;

  TSynKeywordTable m_modernWords;
  TSynModernJSRules m_modernRules;
  TModernJSState m_modern;
  TSynModernJSRules::TLineScratch m_modernScratch;
  // new.target and import.meta: 1 after "new" or "import", 2 after the "." that follows.
  std::uint8_t m_metaProperty = 0;
};

// The line loop is instantiated, with the rules inlined into it, in the source file.
extern template class TSynScannerOf<TSynJScriptSyn>;
