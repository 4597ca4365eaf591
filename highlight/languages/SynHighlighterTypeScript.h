// TypeScript highlighter: the modern JavaScript rules, with TypeScript's own words (types,
// interface, type, enum, namespace, declare, readonly, as, satisfies ...), type names where
// a type stands, decorators, generics, and JSX elements as .tsx files write them.
#pragma once

#include <string>

#include "highlight/SynKeywordTable.h"
#include "highlight/SynScanner.h"
#include "highlight/languages/SynModernJavaScript.h"

class TSynTypeScriptSyn final : public TSynScannerOf<TSynTypeScriptSyn> {
 public:
  // The kinds are the modern JavaScript token classes.
  enum TTokenKind : int {
    Comment = static_cast<int>(TJSToken::Comment),
    Identifier = static_cast<int>(TJSToken::Identifier),
    Key = static_cast<int>(TJSToken::Keyword),
    EndOfLine = static_cast<int>(TJSToken::EndOfLine),
    Number = static_cast<int>(TJSToken::Number),
    Space = static_cast<int>(TJSToken::Space),
    String = static_cast<int>(TJSToken::String),
    Symbol = static_cast<int>(TJSToken::Symbol),
    Template = static_cast<int>(TJSToken::Template),
    TemplateField = static_cast<int>(TJSToken::TemplateField),
    Regex = static_cast<int>(TJSToken::Regex),
    PrivateName = static_cast<int>(TJSToken::PrivateName),
    Decorator = static_cast<int>(TJSToken::Decorator),
    Type = static_cast<int>(TJSToken::Type),
    JSXTag = static_cast<int>(TJSToken::JSXTag),
    JSXAttribute = static_cast<int>(TJSToken::JSXAttribute),
    JSXText = static_cast<int>(TJSToken::JSXText),
    Unrecognized = static_cast<int>(TJSToken::Unrecognized),
  };

  explicit TSynTypeScriptSyn(TComponent* owner = nullptr);

  std::string_view ClassName() const override { return "TSynTypeScriptSyn"; }
  std::string LanguageName() const override { return "TypeScript"; }
  TSynCharSet WordCharacters() const override;
  void AdvanceToken() override;
  // The line loops run the token rules inline (Step), not through AdvanceToken: the library
  // is position-independent, where the compiler would not inline a function with external
  // linkage.
  void BeginLine(const char* text, int lineNumber) override;
  void ScanToLineEnd() override;
  void ForEachToken(TTokenVisitor visit, void* context) override;
  TLineState SaveLineState() const override { return TModernJSState::Pack(m_state); }
  void RestoreLineState(TLineState value) override { m_state = TModernJSState::Unpack(value); }
  void ResetLineState() override { m_state = TModernJSState{}; }

  TSynHighlighterAttributes* CommentAttri() const { return m_commentAttri; }
  TSynHighlighterAttributes* IdentifierAttri() const { return m_identifierAttri; }
  TSynHighlighterAttributes* KeyAttri() const { return m_keyAttri; }
  TSynHighlighterAttributes* NumberAttri() const { return m_numberAttri; }
  TSynHighlighterAttributes* SpaceAttri() const { return m_spaceAttri; }
  TSynHighlighterAttributes* StringAttri() const { return m_stringAttri; }
  TSynHighlighterAttributes* SymbolAttri() const { return m_symbolAttri; }
  TSynHighlighterAttributes* TemplateAttri() const { return m_templateAttri; }
  TSynHighlighterAttributes* RegexAttri() const { return m_regexAttri; }
  TSynHighlighterAttributes* PrivateNameAttri() const { return m_privateNameAttri; }
  TSynHighlighterAttributes* DecoratorAttri() const { return m_decoratorAttri; }
  TSynHighlighterAttributes* TypeAttri() const { return m_typeAttri; }
  TSynHighlighterAttributes* JSXTagAttri() const { return m_jsxTagAttri; }
  TSynHighlighterAttributes* JSXAttributeAttri() const { return m_jsxAttributeAttri; }

  const TSynKeywordTable& Keywords() const { return m_keywords; }

 private:
  void Step();  // AdvanceToken's body
  // A type name stands after ":" in a declaration, after "as", "satisfies", "extends",
  // "implements", "keyof" and after the names that declare types: the next identifier
  // there reads as a type.
  enum class TTypeContext : std::uint8_t { None, NextWord, AfterColon };

  TSynHighlighterAttributes* m_commentAttri;
  TSynHighlighterAttributes* m_identifierAttri;
  TSynHighlighterAttributes* m_keyAttri;
  TSynHighlighterAttributes* m_numberAttri;
  TSynHighlighterAttributes* m_spaceAttri;
  TSynHighlighterAttributes* m_stringAttri;
  TSynHighlighterAttributes* m_symbolAttri;
  TSynHighlighterAttributes* m_templateAttri;
  TSynHighlighterAttributes* m_regexAttri;
  TSynHighlighterAttributes* m_privateNameAttri;
  TSynHighlighterAttributes* m_decoratorAttri;
  TSynHighlighterAttributes* m_typeAttri;
  TSynHighlighterAttributes* m_jsxTagAttri;
  TSynHighlighterAttributes* m_jsxAttributeAttri;
  TSynKeywordTable m_keywords;
  TSynModernJSRules m_rules;
  TModernJSState m_state;
  TSynModernJSRules::TLineScratch m_scratch;
  TTypeContext m_typeContext = TTypeContext::None;
};

extern template class TSynScannerOf<TSynTypeScriptSyn>;
