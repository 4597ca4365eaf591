// XML highlighter: a state machine over the markup, with no keyword list. It tells element
// and attribute names (namespace declarations apart), quoted values, entity references,
// character data, comments, CDATA sections, processing instructions and DOCTYPE
// declarations. Every construct may run over line ends, so the whole position in the
// markup is kept in a one-byte line state.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "highlight/SynLanguageClass.h"
#include "highlight/SynScanner.h"

class QM_LANGUAGE_CLASS TSynXMLSyn final : public TSynScannerOf<TSynXMLSyn> {
 public:
  // Token kinds as CurrentTokenKind reports them.
  enum TTokenKind : int {
    SingleQuotedValue = 0,
    SingleQuotedEntity = 1,
    AttributeName = 2,
    CData = 3,
    Comment = 4,
    ElementName = 5,
    EntityRef = 6,
    EqualsSymbol = 7,
    EndOfLine = 8,
    ProcessingInstruction = 9,
    DoubleQuotedValue = 10,
    DoubleQuotedEntity = 11,
    Space = 12,
    Symbol = 13,
    Text = 14,
    NsSingleQuotedValue = 15,
    NsSingleQuotedEntity = 16,
    NamespaceAttributeName = 17,
    NsEqualsSymbol = 18,
    NsDoubleQuotedValue = 19,
    NsDoubleQuotedEntity = 20,
    DocType = 21,
  };

  // One byte. No rule ever sets a value past InDocTypeBrackets; RestoreLineState reads
  // such a value as InText, so that every line state scans.
  enum TRangeState : TLineState {
    InSingleQuotedValue = 0,
    SingleQuotedEntityNext = 1,
    AttributeNameNext = 2,
    InCData = 3,
    InComment = 4,
    ElementNameNext = 5,
    TextEntityNext = 6,
    EqualsNext = 7,
    InProcessingInstruction = 8,
    InDoubleQuotedValue = 9,
    DoubleQuotedEntityNext = 10,
    InText = 11,
    InNsSingleQuotedValue = 12,
    NsSingleQuotedEntityNext = 13,
    NsEqualsNext = 14,
    InNsDoubleQuotedValue = 15,
    NsDoubleQuotedEntityNext = 16,
    InDocType = 17,
    InDocTypeBrackets = 18,
  };

  explicit TSynXMLSyn(TComponent* owner = nullptr);

  std::string_view ClassName() const override { return "TSynXMLSyn"; }
  void Assign(const TPersistent& source) override;
  std::string LanguageName() const override { return "XML document"; }
  TSynCharSet WordCharacters() const override;

  void AdvanceToken() override;
  // Runs the rules on the scan position and state alone, making no tokens.
  void ScanToLineEnd() override;
  void RestoreLineState(TLineState value) override;

  TSynHighlighterAttributes* ElementAttri() const { return m_elementAttri; }
  TSynHighlighterAttributes* AttributeAttri() const { return m_attributeAttri; }
  TSynHighlighterAttributes* NamespaceAttributeAttri() const { return m_namespaceAttributeAttri; }
  TSynHighlighterAttributes* AttributeValueAttri() const { return m_attributeValueAttri; }
  TSynHighlighterAttributes* NamespaceAttributeValueAttri() const {
    return m_namespaceAttributeValueAttri;
  }
  TSynHighlighterAttributes* TextAttri() const { return m_textAttri; }
  TSynHighlighterAttributes* CDATAAttri() const { return m_cdataAttri; }
  TSynHighlighterAttributes* EntityRefAttri() const { return m_entityRefAttri; }
  TSynHighlighterAttributes* ProcessingInstructionAttri() const {
    return m_processingInstructionAttri;
  }
  TSynHighlighterAttributes* CommentAttri() const { return m_commentAttri; }
  TSynHighlighterAttributes* DocTypeAttri() const { return m_docTypeAttri; }
  TSynHighlighterAttributes* SpaceAttri() const { return m_spaceAttri; }
  TSynHighlighterAttributes* SymbolAttri() const { return m_symbolAttri; }

  // Kept for the settings of the instance; scanning ignores it.
  bool WantBracesParsed() const { return m_wantBracesParsed; }
  void SetWantBracesParsed(bool value) { m_wantBracesParsed = value; }

 private:
  using TRule = void (TSynXMLSyn::*)();

  void MakeDispatchTable();

  // First-character rules.
  void EndOfLineRule();
  void SpaceRule();
  void LineFeedRule();
  void CarriageReturnRule();
  void TagOpenRule();
  void TagCloseRule();
  // The entry of every other byte: the rule of the current state.
  void CurrentStateRule();
  // The state switch; `dispatchFirst` lets the first-character table scan the token first
  // in the states that do not own their scan.
  void RunStateRule(bool dispatchFirst);

  // Rules of the states that own their scan.
  void TextRule();
  void CommentRule();
  void ProcessingInstructionRule();
  void CDataRule();
  void DocTypeRule();

  // Rules of the states that the first-character table hands on to, one per state, and
  // the shapes they share.
  void ElementNameNextRule();
  void AttributeNameNextRule();
  void EqualsNextRule();
  void NsEqualsNextRule();
  void InDoubleQuotedValueRule();
  void InNsDoubleQuotedValueRule();
  void InSingleQuotedValueRule();
  void InNsSingleQuotedValueRule();
  void TextEntityNextRule();
  void DoubleQuotedEntityNextRule();
  void NsDoubleQuotedEntityNextRule();
  void SingleQuotedEntityNextRule();
  void NsSingleQuotedEntityNextRule();
  void ElementNameRule();
  void AttributeNameRule();
  void EqualsRule(int kind, TRangeState doubleQuoted, TRangeState singleQuoted);
  void ValueRule(unsigned char quote, int kind, TRangeState entityNext);
  void EntityRule(int kind, TRangeState after);

  // Shared loops. Skip gives the first position from `pos` on whose byte is not of the
  // class.
  int Skip(int pos, unsigned char byteClass) const;
  bool FollowsAt(const char* text) const;
  bool TakeThroughCloser(unsigned char before);
  bool TakeThroughBracket();
  bool DispatchLineBreak();

  TSynHighlighterAttributes* m_elementAttri = nullptr;
  TSynHighlighterAttributes* m_textAttri = nullptr;
  TSynHighlighterAttributes* m_spaceAttri = nullptr;
  TSynHighlighterAttributes* m_entityRefAttri = nullptr;
  TSynHighlighterAttributes* m_processingInstructionAttri = nullptr;
  TSynHighlighterAttributes* m_cdataAttri = nullptr;
  TSynHighlighterAttributes* m_commentAttri = nullptr;
  TSynHighlighterAttributes* m_docTypeAttri = nullptr;
  TSynHighlighterAttributes* m_attributeAttri = nullptr;
  TSynHighlighterAttributes* m_namespaceAttributeAttri = nullptr;
  TSynHighlighterAttributes* m_attributeValueAttri = nullptr;
  TSynHighlighterAttributes* m_namespaceAttributeValueAttri = nullptr;
  TSynHighlighterAttributes* m_symbolAttri = nullptr;

  bool m_wantBracesParsed = true;
  std::array<TRule, 256> m_dispatch{};
};

// The line loop is compiled with the rules, in the language's own unit.
extern template class TSynScannerOf<TSynXMLSyn>;
