// TypeScript highlighter on the modern JavaScript rules: they scan every token; this unit
// adds TypeScript's words to their table and names the identifiers that stand where a type
// does.
#include "highlight/languages/SynHighlighterTypeScript.h"

#include <string_view>

#include "highlight/SynScanTools.h"
#include "highlight/languages/SynModernJavaScriptRules.h"

namespace {

// Step compares words such as "type", "interface" and "keyof" by text only when the scan reports a
// keyword, so a word missing from the table no longer announces a type name.
constexpr const char* kTypeScriptWords =
    "type, interface, namespace, module, declare, readonly, abstract, satisfies, keyof, infer, "
    "is, asserts, unique, override, accessor, global, require";

// The predefined types.
constexpr const char* kTypeWords =
    "any, unknown, never, string, number, boolean, object, symbol, bigint";

const bool kRegistered = RegisterHighlighterClass<TSynTypeScriptSyn>("TSynTypeScriptSyn");

}  // namespace

// m_keywords is declared ahead of m_rules in the class and so is already constructed when m_rules
// takes it; keep that order.
TSynTypeScriptSyn::TSynTypeScriptSyn(TComponent* owner)
    : TSynScannerOf(owner, EndOfLine, TModernJSState::Pack(TModernJSState{})),
      m_commentAttri(AddStyle("Comment", fsItalic, clGray)),
      m_identifierAttri(AddStyle("Identifier")),
      m_keyAttri(AddStyle("Reserved word", fsBold, clNavy)),
      m_numberAttri(AddStyle("Number", 0, clRed)),
      m_spaceAttri(AddStyle("Space")),
      m_stringAttri(AddStyle("String", 0, clGreen)),
      m_symbolAttri(AddStyle("Symbol", 0, clNavy)),
      m_templateAttri(AddStyle("Template", 0, clOlive)),
      m_regexAttri(AddStyle("Regular expression", 0, clMaroon)),
      m_privateNameAttri(AddStyle("Private name", 0, clPurple)),
      m_decoratorAttri(AddStyle("Decorator", 0, clPurple)),
      m_typeAttri(AddStyle("Type", 0, clTeal)),
      m_jsxTagAttri(AddStyle("JSX tag", 0, clBlue)),
      m_jsxAttributeAttri(AddStyle("JSX attribute", 0, clRed)),
      m_keywords(kByteCodeValues, kByteCodeBuckets, TSynKeywordTable::TMatch::Exact, Identifier),
      m_rules(m_keywords, TSynModernJSRules::TOptions{true}) {
  ConnectStyles();
  SetRoleStyles(m_commentAttri, m_identifierAttri, m_keyAttri, m_stringAttri, m_spaceAttri,
                m_symbolAttri);
  SetKindStyle(Comment, m_commentAttri);
  SetKindStyle(Identifier, m_identifierAttri);
  SetKindStyle(Key, m_keyAttri);
  SetKindStyle(Number, m_numberAttri);
  SetKindStyle(Space, m_spaceAttri);
  SetKindStyle(String, m_stringAttri);
  SetKindStyle(Symbol, m_symbolAttri);
  SetKindStyle(Template, m_templateAttri);
  SetKindStyle(TemplateField, m_templateAttri);
  SetKindStyle(Regex, m_regexAttri);
  SetKindStyle(PrivateName, m_privateNameAttri);
  SetKindStyle(Decorator, m_decoratorAttri);
  SetKindStyle(Type, m_typeAttri);
  SetKindStyle(JSXTag, m_jsxTagAttri);
  SetKindStyle(JSXAttribute, m_jsxAttributeAttri);
  // Text between JSX tags draws as plain identifiers and has no style of its own.
  SetKindStyle(JSXText, m_identifierAttri);
  SetKindStyle(Unrecognized, m_identifierAttri);
  TSynModernJSRules::AddWords(m_keywords);
  m_keywords.AddList(kTypeScriptWords, Key);
  m_keywords.AddList(kTypeWords, Type);
  SetDefaultFilter("TypeScript Files (*.ts, *.tsx)|*.ts;*.tsx");
  m_state = TModernJSState{};
}

TSynCharSet TSynTypeScriptSyn::WordCharacters() const {
  static const TSynCharSet set = IdentifierWordCharacters("$");
  return set;
}

// Scans one token with the shared rules, then may turn an Identifier into a Type, judging by the
// token before it.
inline void TSynTypeScriptSyn::Step() {
  m_tokenPos = m_run;
  // Position 0 is the line's first token. The scratch and the type context are not part of the
  // saved line state, so they must not leak into the next line: a ":" that ends a line marks
  // nothing below it.
  if (m_run == 0) {
    m_scratch = {};
    m_typeContext = TTypeContext::None;
  }
  // Read before Scan, which is handed m_state to update: the token is judged by the state it
  // starts in.
  const bool inCode =
      m_state.mode == TModernJSState::Code && !(m_state.templates > 0 && m_state.inTemplateText);
  TJSToken token;
  m_run = m_rules.Scan(m_line, m_run, m_state, m_scratch, token);
  m_tokenKind = static_cast<int>(token);
  if (!inCode || token == TJSToken::Space || token == TJSToken::Comment) return;
  if (token == TJSToken::Identifier) {
    const auto first = static_cast<unsigned char>(m_line[m_tokenPos]);
    // After ":" only a capitalised name is taken for a type, so "{a: b}" keeps its value.
    if (m_typeContext == TTypeContext::NextWord ||
        (m_typeContext == TTypeContext::AfterColon && first >= 'A' && first <= 'Z'))
      m_tokenKind = Type;
    // One name uses the context up: in "extends A, B" A becomes a Type and B stays an Identifier.
    m_typeContext = TTypeContext::None;
    return;
  }
  const std::string_view text(m_line + m_tokenPos, static_cast<size_t>(m_run - m_tokenPos));
  if (token == TJSToken::Keyword) {
    // In "class Foo" the keyword sets NextWord, the blank keeps it and Foo becomes a Type. Other
    // keywords cancel a waiting context.
    m_typeContext =
        (text == "as" || text == "satisfies" || text == "extends" || text == "implements" ||
         text == "keyof" || text == "interface" || text == "type" || text == "enum" ||
         text == "class" || text == "namespace" || text == "is" || text == "infer" || text == "new")
            ? TTypeContext::NextWord
            : TTypeContext::None;
    return;
  }
  if (token == TJSToken::Symbol && (text == ":" || text == "?:" || text == "<" || text == "|" ||
                                    text == "&" || text == "=>" || text == "):")) {
    // The "<" test below may replace this None. It checks for position 0 first, so the byte before
    // the line is never read.
    m_typeContext = text == ":" || text == "?:" ? TTypeContext::AfterColon : TTypeContext::None;
    // "Array<T>": a type argument; "a < b" with a blank before it compares.
    if (text == "<" &&
        (m_tokenPos == 0 || !(m_line[m_tokenPos - 1] == ' ' || m_line[m_tokenPos - 1] == '\t')))
      m_typeContext = TTypeContext::NextWord;
    return;
  }
  // Numbers, strings and other symbols end the wait for a type name.
  m_typeContext = TTypeContext::None;
}

void TSynTypeScriptSyn::AdvanceToken() {
  Step();
}

// The first token is current on return; both loops below test m_tokenKind before they step.
void TSynTypeScriptSyn::BeginLine(const char* text, int lineNumber) {
  StartLine(text, lineNumber);
  Step();
}

// Steps through each token rather than jumping to the end, because m_state for the next line is
// built up along the way.
QM_INLINE_CALLEES void TSynTypeScriptSyn::ScanToLineEnd() {
  while (m_tokenKind != EndOfLine) Step();
}

// Starts with the current token and does not visit EndOfLine. When the visitor returns false, the
// token it refused stays current.
QM_INLINE_CALLEES void TSynTypeScriptSyn::ForEachToken(TTokenVisitor visit, void* context) {
  while (m_tokenKind != EndOfLine) {
    if (!visit(context, m_tokenPos, m_run - m_tokenPos, m_tokenKind, CurrentTokenStyle()))
      return;
    Step();
  }
}

// The instantiation that the header's extern template declaration relies on.
template class TSynScannerOf<TSynTypeScriptSyn>;
