// XML highlighter. The line state says where in the markup the scan stands; comments,
// processing instructions, CDATA sections, DOCTYPE declarations and text scan by their own
// rules, every other state goes through the first-character table, whose catch-all entry
// runs the rule of the current state. Several rules end on purpose with an empty token (an
// element name after "<" that has none, the text before an "&"): the state they leave makes
// the next token take at least one character.
#include "highlight/languages/SynHighlighterXML.h"

#include "highlight/SynFindStop.h"

namespace {

const bool kRegistered = RegisterHighlighterClass<TSynXMLSyn>("TSynXMLSyn");

// Byte classes of the scanning loops.
enum : unsigned char {
  kNameChar = 1,        // element and attribute names
  kBlankFollower = 2,   // what a white-space token takes after its first byte
  kLineBreakOrNul = 4,  // where comments, values and declarations stop inside a line
  kStateByte = 8,       // bytes whose first-character entry is the current state's rule
  kCommentPlain = 16,   // comment bytes that can neither end the line nor start "-->"
};

constexpr std::array<unsigned char, 256> kByteClass = [] {
  std::array<unsigned char, 256> t{};
  for (unsigned c = '0'; c <= '9'; ++c) t[c] |= kNameChar;
  for (unsigned c = 'A'; c <= 'Z'; ++c) t[c] |= kNameChar;
  for (unsigned c = 'a'; c <= 'z'; ++c) t[c] |= kNameChar;
  for (unsigned char c : {'-', '.', ':', '_'}) t[c] |= kNameChar;
  // A tab starts a white-space token of its own rather than joining the one before it.
  for (unsigned c = 1; c <= 32; ++c)
    if (c != 9 && c != 10 && c != 13) t[c] |= kBlankFollower;
  for (unsigned char c : {0, 10, 13}) t[c] |= kLineBreakOrNul;
  for (unsigned c = 33; c < 256; ++c)
    if (c != '<' && c != '>') t[c] |= kStateByte;
  for (unsigned c = 1; c < 256; ++c)
    if (c != 10 && c != 13 && c != '-') t[c] |= kCommentPlain;
  return t;
}();

bool Is(unsigned char c, unsigned char byteClass) {
  return (kByteClass[c] & byteClass) != 0;
}

// Whether a name holds "xmlns" anywhere, which makes it a namespace attribute.
bool HoldsXmlns(const char* name, int length) {
  for (int i = 0; i + 5 <= length; ++i)
    if (name[i] == 'x' && name[i + 1] == 'm' && name[i + 2] == 'l' && name[i + 3] == 'n' &&
        name[i + 4] == 's')
      return true;
  return false;
}

}  // namespace

TSynXMLSyn::TSynXMLSyn(TComponent* owner) : TSynScannerOf(owner, EndOfLine, InText) {
  SetResumable(/*modernToo=*/false);
  m_elementAttri = AddStyle("Element Name", fsBold, clMaroon);
  m_textAttri = AddStyle("Text", fsBold, clBlack);
  m_spaceAttri = AddStyle("Whitespace");
  m_entityRefAttri = AddStyle("Entity Reference", fsBold, clBlue);
  m_processingInstructionAttri = AddStyle("Processing Instruction", 0, clBlue);
  m_cdataAttri = AddStyle("CDATA Section", fsItalic, clOlive);
  m_commentAttri = AddStyle("Comment", fsBold | fsItalic, clGray, clSilver);
  m_docTypeAttri = AddStyle("DOCTYPE Section", fsItalic, clBlue);
  m_attributeAttri = AddStyle("Attribute Name", 0, clMaroon);
  m_namespaceAttributeAttri = AddStyle("Namespace Attribute Name", 0, clRed);
  m_attributeValueAttri = AddStyle("Attribute Value", fsBold, clNavy);
  m_namespaceAttributeValueAttri = AddStyle("Namespace Attribute Value", fsBold, clRed);
  m_symbolAttri = AddStyle("Symbol", 0, clBlue);
  ConnectStyles();
  SetRoleStyles(m_commentAttri, m_attributeAttri, m_elementAttri, nullptr, m_spaceAttri,
                m_symbolAttri);

  SetKindStyle(SingleQuotedValue, m_attributeValueAttri);
  SetKindStyle(SingleQuotedEntity, m_entityRefAttri);
  SetKindStyle(AttributeName, m_attributeAttri);
  SetKindStyle(CData, m_cdataAttri);
  SetKindStyle(Comment, m_commentAttri);
  SetKindStyle(ElementName, m_elementAttri);
  SetKindStyle(EntityRef, m_entityRefAttri);
  SetKindStyle(EqualsSymbol, m_symbolAttri);
  SetKindStyle(EndOfLine, nullptr);
  SetKindStyle(ProcessingInstruction, m_processingInstructionAttri);
  SetKindStyle(DoubleQuotedValue, m_attributeValueAttri);
  SetKindStyle(DoubleQuotedEntity, m_entityRefAttri);
  SetKindStyle(Space, m_spaceAttri);
  SetKindStyle(Symbol, m_symbolAttri);
  SetKindStyle(Text, m_textAttri);
  SetKindStyle(NsSingleQuotedValue, m_namespaceAttributeValueAttri);
  SetKindStyle(NsSingleQuotedEntity, m_entityRefAttri);
  SetKindStyle(NamespaceAttributeName, m_namespaceAttributeAttri);
  SetKindStyle(NsEqualsSymbol, m_symbolAttri);
  SetKindStyle(NsDoubleQuotedValue, m_namespaceAttributeValueAttri);
  SetKindStyle(NsDoubleQuotedEntity, m_entityRefAttri);
  SetKindStyle(DocType, m_docTypeAttri);

  MakeDispatchTable();
  m_range = InText;
  SetDefaultFilter("XML Document (*.xml,*.xsd,*.xsl,*.xslt,*.dtd)|*.xml;*.xsd;*.xsl;*.xslt;*.dtd");
}

void TSynXMLSyn::Assign(const TPersistent& source) {
  TSynScannerOf::Assign(source);
  if (const auto* xml = dynamic_cast<const TSynXMLSyn*>(&source))
    m_wantBracesParsed = xml->m_wantBracesParsed;
}

void TSynXMLSyn::MakeDispatchTable() {
  for (unsigned c = 0; c < 256; ++c) {
    TRule rule = &TSynXMLSyn::CurrentStateRule;
    if (c == 0)
      rule = &TSynXMLSyn::EndOfLineRule;
    else if (c == 10)
      rule = &TSynXMLSyn::LineFeedRule;
    else if (c == 13)
      rule = &TSynXMLSyn::CarriageReturnRule;
    else if (c <= 32)
      rule = &TSynXMLSyn::SpaceRule;
    else if (c == '<')
      rule = &TSynXMLSyn::TagOpenRule;
    else if (c == '>')
      rule = &TSynXMLSyn::TagCloseRule;
    m_dispatch[c] = rule;
  }
}

TSynCharSet TSynXMLSyn::WordCharacters() const {
  static const TSynCharSet set = IdentifierWordCharacters("-.");
  return set;
}

void TSynXMLSyn::RestoreLineState(TLineState value) {
  const TLineState state = value & 0xFF;
  m_range = state <= InDocTypeBrackets ? state : InText;
}

void TSynXMLSyn::AdvanceToken() {
  m_tokenPos = m_run;
  RunStateRule(true);
}

// One switch serves both ways in: from AdvanceToken, where the states that do not own their
// scan first give the first-character table its say, and from that table's catch-all entry.
// Most tokens in a tag start with a byte whose entry is the current state's rule, so going
// there straight from the switch spares an indirect jump per token.
inline void TSynXMLSyn::RunStateRule(bool dispatchFirst) {
  auto handedOn = [this, dispatchFirst] {
    if (!dispatchFirst) return false;
    if (Is(At(), kStateByte)) return false;
    (this->*m_dispatch[At()])();
    return true;
  };
  switch (m_range) {
    case InText:
      TextRule();
      break;
    case InComment:
      CommentRule();
      break;
    case InProcessingInstruction:
      ProcessingInstructionRule();
      break;
    case InCData:
      CDataRule();
      break;
    case InDocType:
    case InDocTypeBrackets:
      DocTypeRule();
      break;
    case ElementNameNext:
      if (!handedOn()) ElementNameNextRule();
      break;
    case AttributeNameNext:
      if (!handedOn()) AttributeNameNextRule();
      break;
    case EqualsNext:
      if (!handedOn()) EqualsNextRule();
      break;
    case NsEqualsNext:
      if (!handedOn()) NsEqualsNextRule();
      break;
    case InDoubleQuotedValue:
      if (!handedOn()) InDoubleQuotedValueRule();
      break;
    case InNsDoubleQuotedValue:
      if (!handedOn()) InNsDoubleQuotedValueRule();
      break;
    case InSingleQuotedValue:
      if (!handedOn()) InSingleQuotedValueRule();
      break;
    case InNsSingleQuotedValue:
      if (!handedOn()) InNsSingleQuotedValueRule();
      break;
    case TextEntityNext:
      if (!handedOn()) TextEntityNextRule();
      break;
    case DoubleQuotedEntityNext:
      if (!handedOn()) DoubleQuotedEntityNextRule();
      break;
    case NsDoubleQuotedEntityNext:
      if (!handedOn()) NsDoubleQuotedEntityNextRule();
      break;
    case SingleQuotedEntityNext:
      if (!handedOn()) SingleQuotedEntityNextRule();
      break;
    case NsSingleQuotedEntityNext:
      if (!handedOn()) NsSingleQuotedEntityNextRule();
      break;
    default:
      // RestoreLineState admits no other value; should one get here, text keeps the scan
      // moving.
      m_range = InText;
      TextRule();
      break;
  }
}

// ---- first-character rules ----

void TSynXMLSyn::EndOfLineRule() {
  m_tokenKind = EndOfLine;
}

void TSynXMLSyn::SpaceRule() {
  m_run = Skip(m_run + 1, kBlankFollower);
  m_tokenKind = Space;
}

void TSynXMLSyn::LineFeedRule() {
  ++m_run;
  m_tokenKind = Space;
}

void TSynXMLSyn::CarriageReturnRule() {
  ++m_run;
  if (At() == '\n') ++m_run;
  m_tokenKind = Space;
}

int TSynXMLSyn::Skip(int pos, unsigned char byteClass) const {
  while (Is(static_cast<unsigned char>(m_line[pos]), byteClass)) ++pos;
  return pos;
}

bool TSynXMLSyn::FollowsAt(const char* text) const {
  // Stops at the first difference, so the line's NUL is never passed.
  for (int i = 0; text[i] != '\0'; ++i)
    if (m_line[m_run + i] != text[i]) return false;
  return true;
}

void TSynXMLSyn::TagOpenRule() {
  ++m_run;
  if (At() == '/') ++m_run;
  m_tokenKind = Symbol;
  m_range = ElementNameNext;
  if (At() == '?') {
    ++m_run;
    m_tokenKind = ProcessingInstruction;
    m_range = InProcessingInstruction;
  } else if (At() == '!') {
    if (FollowsAt("!--")) {
      m_run += 3;
      m_range = InComment;
    } else if (FollowsAt("!DOCTYPE")) {
      m_run += 8;
      m_tokenKind = DocType;
      m_range = InDocType;
    } else if (FollowsAt("![CDATA[")) {
      m_run += 8;
      m_tokenKind = CData;
      m_range = InCData;
    } else {
      ++m_run;
    }
  }
}

void TSynXMLSyn::TagCloseRule() {
  ++m_run;
  m_tokenKind = Symbol;
  m_range = InText;
}

void TSynXMLSyn::CurrentStateRule() {
  RunStateRule(false);
}

// ---- states with rules of their own ----

bool TSynXMLSyn::DispatchLineBreak() {
  if (!Is(At(), kLineBreakOrNul)) return false;
  (this->*m_dispatch[At()])();
  return true;
}

void TSynXMLSyn::TextRule() {
  unsigned char c = At();
  if (c < 32 || c == '<') {
    (this->*m_dispatch[c])();
    return;
  }
  m_tokenKind = Text;
  m_run = FindStop<true, '&', '<'>(m_line, m_run);  // empty before an "&" that starts the text
  if (At() == '&') m_range = TextEntityNext;
}

void TSynXMLSyn::CommentRule() {
  if (FollowsAt("-->")) {
    m_run += 3;
    m_tokenKind = Symbol;
    m_range = InText;
    return;
  }
  if (DispatchLineBreak()) return;
  m_tokenKind = Comment;
  for (m_run = Skip(m_run + 1, kCommentPlain); !Is(At(), kLineBreakOrNul) && !FollowsAt("-->");
       m_run = Skip(m_run + 1, kCommentPlain)) {
  }
}

// Takes bytes up to and including a ">" whose byte before it, anywhere in the line, is
// `before`; false when the line ends first.
bool TSynXMLSyn::TakeThroughCloser(unsigned char before) {
  while (!Is(At(), kLineBreakOrNul)) {
    const unsigned char c = At();
    ++m_run;
    if (c == '>' && m_run >= 2 && static_cast<unsigned char>(m_line[m_run - 2]) == before)
      return true;
  }
  return false;
}

void TSynXMLSyn::ProcessingInstructionRule() {
  if (DispatchLineBreak()) return;
  m_tokenKind = ProcessingInstruction;
  if (TakeThroughCloser('?')) m_range = InText;
}

void TSynXMLSyn::CDataRule() {
  if (DispatchLineBreak()) return;
  m_tokenKind = CData;
  if (TakeThroughCloser(']')) m_range = InText;
}

// Takes bytes up to and including a "]"; false when the line ends first.
bool TSynXMLSyn::TakeThroughBracket() {
  while (!Is(At(), kLineBreakOrNul)) {
    const unsigned char c = At();
    ++m_run;
    if (c == ']') return true;
  }
  return false;
}

void TSynXMLSyn::DocTypeRule() {
  if (DispatchLineBreak()) return;
  m_tokenKind = DocType;
  if (m_range == InDocTypeBrackets) {
    if (TakeThroughBracket()) m_range = InDocType;
    return;
  }
  while (!Is(At(), kLineBreakOrNul)) {
    const unsigned char c = At();
    ++m_run;
    if (c == '>') {
      m_range = InText;
      return;
    }
    if (c == '[') {
      if (!TakeThroughBracket()) m_range = InDocTypeBrackets;
      return;
    }
  }
}

// ---- rules of the current state ----

void TSynXMLSyn::ElementNameNextRule() {
  ElementNameRule();
}
void TSynXMLSyn::AttributeNameNextRule() {
  AttributeNameRule();
}
void TSynXMLSyn::EqualsNextRule() {
  EqualsRule(EqualsSymbol, InDoubleQuotedValue, InSingleQuotedValue);
}
void TSynXMLSyn::NsEqualsNextRule() {
  EqualsRule(NsEqualsSymbol, InNsDoubleQuotedValue, InNsSingleQuotedValue);
}
void TSynXMLSyn::InDoubleQuotedValueRule() {
  ValueRule('"', DoubleQuotedValue, DoubleQuotedEntityNext);
}
void TSynXMLSyn::InNsDoubleQuotedValueRule() {
  ValueRule('"', NsDoubleQuotedValue, NsDoubleQuotedEntityNext);
}
void TSynXMLSyn::InSingleQuotedValueRule() {
  ValueRule('\'', SingleQuotedValue, SingleQuotedEntityNext);
}
void TSynXMLSyn::InNsSingleQuotedValueRule() {
  ValueRule('\'', NsSingleQuotedValue, NsSingleQuotedEntityNext);
}
void TSynXMLSyn::TextEntityNextRule() {
  EntityRule(EntityRef, InText);
}
void TSynXMLSyn::DoubleQuotedEntityNextRule() {
  EntityRule(DoubleQuotedEntity, InDoubleQuotedValue);
}
void TSynXMLSyn::NsDoubleQuotedEntityNextRule() {
  EntityRule(NsDoubleQuotedEntity, InNsDoubleQuotedValue);
}
void TSynXMLSyn::SingleQuotedEntityNextRule() {
  EntityRule(SingleQuotedEntity, InSingleQuotedValue);
}
void TSynXMLSyn::NsSingleQuotedEntityNextRule() {
  EntityRule(NsSingleQuotedEntity, InNsSingleQuotedValue);
}

void TSynXMLSyn::ElementNameRule() {
  m_run = Skip(At() == '/' ? m_run + 1 : m_run, kNameChar);
  m_tokenKind = ElementName;
  m_range = AttributeNameNext;
}

void TSynXMLSyn::AttributeNameRule() {
  // A quote here is the closing quote of the value before.
  if (At() == '"' || At() == '\'') {
    ++m_run;
    m_tokenKind = Symbol;
    return;
  }
  m_run = Skip(m_run, kNameChar);
  if (HoldsXmlns(m_line + m_tokenPos, m_run - m_tokenPos)) {
    m_tokenKind = NamespaceAttributeName;
    m_range = NsEqualsNext;
  } else {
    m_tokenKind = AttributeName;
    m_range = EqualsNext;
  }
}

// Everything from after the name up to the opening quote is one token, so an unquoted value
// is swallowed until a quote or a "/" lets the scan recover.
void TSynXMLSyn::EqualsRule(int kind, TRangeState doubleQuoted, TRangeState singleQuoted) {
  m_tokenKind = kind;
  while (!Is(At(), kLineBreakOrNul)) {
    const unsigned char c = At();
    ++m_run;
    if (c == '/') {
      m_tokenKind = Symbol;
      m_range = ElementNameNext;
      return;
    }
    if (c == '"') {
      m_range = doubleQuoted;
      return;
    }
    if (c == '\'') {
      m_range = singleQuoted;
      return;
    }
  }
}

void TSynXMLSyn::ValueRule(unsigned char quote, int kind, TRangeState entityNext) {
  m_tokenKind = kind;
  m_run = quote == '"' ? FindStop<false, '"', '&', '\n', '\r'>(m_line, m_run)
                       : FindStop<false, '\'', '&', '\n', '\r'>(m_line, m_run);
  const unsigned char c = At();
  if (c == quote)
    m_range = AttributeNameNext;
  else if (c == '&')
    m_range = entityNext;
}

void TSynXMLSyn::EntityRule(int kind, TRangeState after) {
  m_tokenKind = kind;
  while (At() > 32) {
    if (m_line[m_run++] == ';') break;
  }
  m_range = after;
}

// ---- the line state alone ----

// The rules above, step for step, on a position and a state held in locals: which token
// kinds they give does not matter here, only where each token ends and the state after it.
void TSynXMLSyn::ScanToLineEnd() {
  if (m_tokenKind == EndOfLine) return;
  const auto* b = reinterpret_cast<const unsigned char*>(m_line);
  int p = m_run;
  TLineState st = m_range;
  const auto skip = [b](int pos, unsigned char byteClass) {
    while (Is(b[pos], byteClass)) ++pos;
    return pos;
  };
  const auto follows = [b, &p](const char* text) {
    for (int i = 0; text[i] != '\0'; ++i)
      if (b[p + i] != static_cast<unsigned char>(text[i])) return false;
    return true;
  };
  // The bytes of a DOCTYPE's brackets up to and including a "]"; false when the line ends.
  const auto throughBracket = [b, &p] {
    while (!Is(b[p], kLineBreakOrNul))
      if (b[p++] == ']') return true;
    return false;
  };
  for (;;) {
    const unsigned char c = b[p];
    switch (st) {
      case InText:
        if (c < 32 || c == '<') break;
        p = FindStop<true, '&', '<'>(m_line, p);
        if (b[p] == '&') st = TextEntityNext;
        continue;
      case InComment:
        if (follows("-->")) {
          p += 3;
          st = InText;
          continue;
        }
        if (Is(c, kLineBreakOrNul)) break;
        for (p = skip(p + 1, kCommentPlain); !Is(b[p], kLineBreakOrNul) && !follows("-->");
             p = skip(p + 1, kCommentPlain)) {
        }
        continue;
      case InProcessingInstruction:
      case InCData: {
        if (Is(c, kLineBreakOrNul)) break;
        const unsigned char before = st == InCData ? ']' : '?';
        while (!Is(b[p], kLineBreakOrNul)) {
          const unsigned char d = b[p++];
          if (d == '>' && p >= 2 && b[p - 2] == before) {
            st = InText;
            break;
          }
        }
        continue;
      }
      case InDocTypeBrackets:
        if (Is(c, kLineBreakOrNul)) break;
        if (throughBracket()) st = InDocType;
        continue;
      case InDocType:
        if (Is(c, kLineBreakOrNul)) break;
        while (!Is(b[p], kLineBreakOrNul)) {
          const unsigned char d = b[p++];
          if (d == '>') {
            st = InText;
            break;
          }
          if (d == '[') {
            if (!throughBracket()) st = InDocTypeBrackets;
            break;
          }
        }
        continue;
      case ElementNameNext:
      case AttributeNameNext:
      case EqualsNext:
      case NsEqualsNext:
      case InDoubleQuotedValue:
      case InNsDoubleQuotedValue:
      case InSingleQuotedValue:
      case InNsSingleQuotedValue:
      case TextEntityNext:
      case DoubleQuotedEntityNext:
      case NsDoubleQuotedEntityNext:
      case SingleQuotedEntityNext:
      case NsSingleQuotedEntityNext:
        if (!Is(c, kStateByte)) break;
        switch (st) {
          case ElementNameNext:
            p = skip(c == '/' ? p + 1 : p, kNameChar);
            st = AttributeNameNext;
            break;
          case AttributeNameNext:
            if (c == '"' || c == '\'') {
              ++p;
            } else {
              const int start = p;
              p = skip(p, kNameChar);
              st = HoldsXmlns(m_line + start, p - start) ? NsEqualsNext : EqualsNext;
            }
            break;
          case EqualsNext:
          case NsEqualsNext: {
            const bool ns = st == NsEqualsNext;
            while (!Is(b[p], kLineBreakOrNul)) {
              const unsigned char d = b[p++];
              if (d == '/') {
                st = ElementNameNext;
                break;
              }
              if (d == '"') {
                st = ns ? InNsDoubleQuotedValue : InDoubleQuotedValue;
                break;
              }
              if (d == '\'') {
                st = ns ? InNsSingleQuotedValue : InSingleQuotedValue;
                break;
              }
            }
            break;
          }
          case InDoubleQuotedValue:
          case InNsDoubleQuotedValue:
            p = FindStop<false, '"', '&', '\n', '\r'>(m_line, p);
            if (b[p] == '"')
              st = AttributeNameNext;
            else if (b[p] == '&')
              st = st == InDoubleQuotedValue ? DoubleQuotedEntityNext : NsDoubleQuotedEntityNext;
            break;
          case InSingleQuotedValue:
          case InNsSingleQuotedValue:
            p = FindStop<false, '\'', '&', '\n', '\r'>(m_line, p);
            if (b[p] == '\'')
              st = AttributeNameNext;
            else if (b[p] == '&')
              st = st == InSingleQuotedValue ? SingleQuotedEntityNext : NsSingleQuotedEntityNext;
            break;
          default: {  // the entity states
            while (b[p] > 32)
              if (b[p++] == ';') break;
            st = st == TextEntityNext             ? InText
                 : st == DoubleQuotedEntityNext   ? InDoubleQuotedValue
                 : st == NsDoubleQuotedEntityNext ? InNsDoubleQuotedValue
                 : st == SingleQuotedEntityNext   ? InSingleQuotedValue
                                                  : InNsSingleQuotedValue;
            break;
          }
        }
        continue;
      default:
        // No state past InDocTypeBrackets is restored; should one get here, it is text.
        st = InText;
        continue;
    }
    // The first-character table; its catch-all entry is never reached from here, since
    // every byte it serves is one the states above scan themselves.
    if (c == 0) break;
    if (c == '\n') {
      ++p;
    } else if (c == '\r') {
      ++p;
      if (b[p] == '\n') ++p;
    } else if (c <= 32) {
      p = skip(p + 1, kBlankFollower);
    } else if (c == '>') {
      ++p;
      st = InText;
    } else {  // "<"
      ++p;
      if (b[p] == '/') ++p;
      st = ElementNameNext;
      if (b[p] == '?') {
        ++p;
        st = InProcessingInstruction;
      } else if (b[p] == '!') {
        if (follows("!--")) {
          p += 3;
          st = InComment;
        } else if (follows("!DOCTYPE")) {
          p += 8;
          st = InDocType;
        } else if (follows("![CDATA[")) {
          p += 8;
          st = InCData;
        } else {
          ++p;
        }
      }
    }
  }
  m_run = m_tokenPos = p;
  m_range = st;
  m_tokenKind = EndOfLine;
}

template class TSynScannerOf<TSynXMLSyn>;
