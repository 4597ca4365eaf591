// YAML highlighter. A plain scalar runs to a ": " or " #" (and, inside flow collections, to
// the flow indicators), then is named a key when a ":" indicator follows it. A block
// scalar's lines are those indented past the node that announced it, so its line state
// keeps that node's column.
#include "highlight/languages/SynHighlighterYAML.h"

#include <string_view>

#include "highlight/SynScanTools.h"

namespace {

// NUL is left out, so a Skip over this set stops at the line's end. It is wider than kBlank:
// control bytes count as space between tokens, but not as the blank that makes an indicator.
constexpr auto kSpace = ByteClass([](int c) { return c >= 1 && c <= 32; });
constexpr auto kBlank = ByteClass([](int c) { return c == ' ' || c == '\t'; });
constexpr auto kSpaceOnly = ByteClass([](int c) { return c == ' '; });
constexpr auto kDigits = ByteClass([](int c) { return (c >= '0' && c <= '9') || c == '_'; });
constexpr auto kHexDigits = ByteClass([](int c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
});
constexpr auto kOctalDigits = ByteClass([](int c) { return c >= '0' && c <= '7'; });
// The name of an anchor or alias, and a tag: up to a blank or a flow indicator.
constexpr auto kNameBytes = ByteClass(
    [](int c) { return c > 32 && c != ',' && c != '[' && c != ']' && c != '{' && c != '}'; });
// Both quoted-text sets leave out NUL, so a scalar cannot run past its line. kSingleText keeps the
// backslash as ordinary text, since single quotes have no such escape.
constexpr auto kDoubleText = ByteClass([](int c) { return !(c == 0 || c == '"' || c == '\\'); });
constexpr auto kSingleText = ByteClass([](int c) { return c != 0 && c != '\''; });
// Where a plain scalar has to look closer: a colon, a hash, a line end; in flow
// collections the flow indicators too.
constexpr auto kPlainBlock = ByteClass([](int c) { return c != 0 && c != ':' && c != '#'; });
// Takes its stops from kPlainBlock and adds the five flow ones, so a change to the block set
// reaches flow collections too.
constexpr auto kPlainFlow = ByteClass([](int c) {
  return kPlainBlock[c] && c != ',' && c != '[' && c != ']' && c != '{' && c != '}';
});

bool IsReserved(std::string_view w) {
  for (std::string_view r :
       {"true", "True", "TRUE", "false", "False", "FALSE", "null", "Null", "NULL", "~"})
    if (w == r) return true;
  return false;
}

// The core schema's integers and floats, with "_" separators as YAML 1.1 wrote them.
bool IsNumber(std::string_view w) {
  if (w.empty()) return false;
  size_t i = 0;
  if (w[0] == '+' || w[0] == '-') ++i;
  const std::string_view rest = w.substr(i);
  for (std::string_view special : {".inf", ".Inf", ".INF"})
    if (rest == special) return true;
  // Unlike the infinities, which are compared after the sign is cut off, these take no sign:
  // "-.inf" is a number, "-.nan" is not.
  if (i == 0 && (w == ".nan" || w == ".NaN" || w == ".NAN")) return true;
  auto all = [](std::string_view s, const TByteClass& cls) {
    if (s.empty()) return false;
    for (char c : s)
      if (!cls[static_cast<unsigned char>(c)]) return false;
    return true;
  };
  // Prefixed forms take no sign and need a digit after the prefix. A bare "0x" falls through to
  // the decimal scan, which stops at the "x" and rejects it.
  if (i == 0 && rest.size() > 2 && rest[0] == '0' && rest[1] == 'x')
    return all(rest.substr(2), kHexDigits);
  if (i == 0 && rest.size() > 2 && rest[0] == '0' && rest[1] == 'o')
    return all(rest.substr(2), kOctalDigits);
  size_t k = 0;
  // Counts digits on both sides of the dot together, so "5." and ".5" pass while "." alone fails.
  size_t digits = 0;
  while (k < rest.size() && kDigits[static_cast<unsigned char>(rest[k])]) ++k, ++digits;
  if (k < rest.size() && rest[k] == '.') {
    ++k;
    while (k < rest.size() && kDigits[static_cast<unsigned char>(rest[k])]) ++k, ++digits;
  }
  if (digits == 0) return false;
  if (k < rest.size() && (rest[k] == 'e' || rest[k] == 'E')) {
    ++k;
    if (k < rest.size() && (rest[k] == '+' || rest[k] == '-')) ++k;
    const size_t from = k;
    while (k < rest.size() && rest[k] >= '0' && rest[k] <= '9') ++k;
    if (k == from) return false;
  }
  // Leftover text makes the word no number. "1.5e-3" is read to its end, k reaching 6 of 6;
  // "1.2.3" stops at the second dot with k at 3 of 5.
  return k == rest.size();
}

const bool kRegistered = RegisterHighlighterClass<TSynYAMLSyn>("TSynYAMLSyn");

}  // namespace

TSynYAMLSyn::TSynYAMLSyn(TComponent* owner)
    : TSynScannerOf(owner, EndOfLine, 0),
      m_commentAttri(AddStyle("Comment", fsItalic, clGray)),
      m_keyAttri(AddStyle("Key", fsBold, clNavy)),
      m_stringAttri(AddStyle("String", 0, clGreen)),
      m_numberAttri(AddStyle("Number", 0, clRed)),
      m_spaceAttri(AddStyle("Space")),
      m_symbolAttri(AddStyle("Symbol", 0, clNavy)),
      m_anchorAttri(AddStyle("Anchor", 0, clPurple)),
      m_tagAttri(AddStyle("Tag", 0, clTeal)),
      m_documentAttri(AddStyle("Document marker", fsBold, clMaroon)),
      m_plainAttri(AddStyle("Plain scalar")),
      m_blockScalarAttri(AddStyle("Block scalar", 0, clOlive)),
      m_reservedAttri(AddStyle("Reserved word", fsBold, clBlue)),
      m_directiveAttri(AddStyle("Directive", 0, clMaroon)) {
  ConnectStyles();
  SetRoleStyles(m_commentAttri, m_plainAttri, m_keyAttri, m_stringAttri, m_spaceAttri,
                m_symbolAttri);
  SetKindStyle(Comment, m_commentAttri);
  SetKindStyle(Key, m_keyAttri);
  SetKindStyle(String, m_stringAttri);
  SetKindStyle(Number, m_numberAttri);
  SetKindStyle(Space, m_spaceAttri);
  SetKindStyle(Symbol, m_symbolAttri);
  SetKindStyle(Anchor, m_anchorAttri);
  // Aliases share the anchors' style: the two kinds stay distinct as tokens but cannot be coloured
  // apart.
  SetKindStyle(Alias, m_anchorAttri);
  SetKindStyle(Tag, m_tagAttri);
  SetKindStyle(DocumentMarker, m_documentAttri);
  SetKindStyle(Plain, m_plainAttri);
  SetKindStyle(BlockScalar, m_blockScalarAttri);
  SetKindStyle(Reserved, m_reservedAttri);
  SetKindStyle(Directive, m_directiveAttri);
  SetDefaultFilter("YAML Files (*.yaml, *.yml)|*.yaml;*.yml");
}

TSynCharSet TSynYAMLSyn::WordCharacters() const {
  static const TSynCharSet set = IdentifierWordCharacters();
  return set;
}

bool TSynYAMLSyn::IndicatorAt(int pos) const {
  // The caller must pass the position of a byte before the NUL, so that pos + 1 is at most the NUL
  // itself.
  const auto next = static_cast<unsigned char>(m_line[pos + 1]);
  return next == 0 || kBlank[next] ||
         (m_state.flowDepth > 0 && (next == ',' || next == ']' || next == '}'));
}

bool TSynYAMLSyn::KeyFollows(int pos) const {
  const int p = Skip(m_line, pos, kBlank);
  // Inside flow collections a ":" right after a quoted key counts too ({"a":1}).
  return m_line[p] == ':' && (IndicatorAt(p) || m_state.flowDepth > 0);
}

void TSynYAMLSyn::AdvanceToken() {
  // m_run is where the last token ended, so the next one starts there. Each path below must move
  // it forward or report EndOfLine.
  m_tokenPos = m_run;
  if (m_run == 0) {
    // -1 means no key, "-" or "?" has been seen on this line. A block scalar announced with
    // nothing before it then accepts lines from column 0.
    m_nodeColumn = -1;
    // Tried only at column 0, because BlockLine takes the whole line at once. The call after it
    // finds mode still Block but m_run at the NUL, and NormalToken reports the line's end.
    if (m_state.mode == Block && BlockLine()) return;
  }
  if (m_state.mode == DoubleQuoted || m_state.mode == SingleQuoted) {
    // Must come before QuotedProc, which at the NUL would return an empty String token without
    // moving, again and again.
    if (At() == 0) {
      m_tokenKind = EndOfLine;
      return;
    }
    QuotedProc(m_state.mode == DoubleQuoted ? '"' : '\'', true);
    return;
  }
  NormalToken();
}

// At a line's start inside a block scalar: a blank line or one indented far enough is the
// scalar's; anything else ends it and is scanned as it stands.
bool TSynYAMLSyn::BlockLine() {
  const int indent = Skip(m_line, 0, kSpaceOnly);
  // A document marker ends the scalar even when blockIndent is 0 and every indentation would do.
  // The tests run left to right, so m_line[3] is read only once three bytes are known to be there.
  const bool marker = indent == 0 &&
                      ((At() == '-' && At(1) == '-' && At(2) == '-') ||
                       (At() == '.' && At(1) == '.' && At(2) == '.')) &&
                      (m_line[3] == 0 || kBlank[static_cast<unsigned char>(m_line[3])]);
  const int end = Skip(m_line, indent, kSpace);
  if (!marker && (m_line[end] == 0 || indent >= m_state.blockIndent)) {
    m_run = indent + static_cast<int>(std::char_traits<char>::length(m_line + indent));
    // An empty line has no text to colour, so it is reported as the line's end at once; mode stays
    // Block for the line after it.
    m_tokenKind = m_run > 0 ? BlockScalar : EndOfLine;
    return true;
  }
  m_state.mode = Normal;
  // Cleared along with the mode because TState's comparison includes it: equal states must not
  // differ by a stale indentation.
  m_state.blockIndent = 0;
  return false;
}

void TSynYAMLSyn::NormalToken() {
  const unsigned char c = At();
  if (c == 0) {
    m_tokenKind = EndOfLine;
    return;
  }
  if (kSpace[c]) {
    m_tokenKind = Space;
    m_run = Skip(m_line, m_run + 1, kSpace);
    return;
  }
  const bool afterBlank = m_run == 0 || kSpace[static_cast<unsigned char>(m_line[m_run - 1])];
  if (m_run == 0) {
    if (c == '%' && m_state.flowDepth == 0) {
      m_tokenKind = Directive;
      m_run = static_cast<int>(std::char_traits<char>::length(m_line));
      return;
    }
    if (((c == '-' && At(1) == '-' && At(2) == '-') ||
         (c == '.' && At(1) == '.' && At(2) == '.')) &&
        (m_line[3] == 0 || kBlank[static_cast<unsigned char>(m_line[3])])) {
      m_tokenKind = DocumentMarker;
      m_run = 3;
      // A new document starts with nothing open, so a bracket left unclosed above does not affect
      // it.
      m_state.flowDepth = 0;
      return;
    }
  }
  // A case that returns has taken its token; one that breaks leaves m_run alone and hands the text
  // to PlainProc. In "-5" the "-" has no blank after it, so the whole becomes a plain scalar and
  // then a Number.
  switch (c) {
    case '#':
      if (!afterBlank) break;
      m_tokenKind = Comment;
      m_run += static_cast<int>(std::char_traits<char>::length(m_line + m_run));
      return;
    case '-':
    case '?':
    case ':':
      // In flow collections a ":" right after a quoted key needs no blank ({"a":1}).
      if (!IndicatorAt(m_run) && !(c == ':' && m_state.flowDepth > 0 && m_run > 0 &&
                                   (m_line[m_run - 1] == '"' || m_line[m_run - 1] == '\'')))
        break;
      m_tokenKind = Symbol;
      // A ":" sets no column, as the key before it has done so. In "- a: |" the "-" sets 0 and the
      // key then replaces it with 2.
      if (c == '-' || c == '?') m_nodeColumn = m_run;
      ++m_run;
      return;
    case '[':
    case '{':
      m_tokenKind = Symbol;
      // The line state keeps four bits for the depth; a 16 would be saved as 0 and the next line
      // read as being outside any collection.
      if (m_state.flowDepth < 15) ++m_state.flowDepth;
      ++m_run;
      return;
    case ']':
    case '}':
      m_tokenKind = Symbol;
      if (m_state.flowDepth > 0) --m_state.flowDepth;
      ++m_run;
      return;
    case ',':
      if (m_state.flowDepth == 0) break;
      m_tokenKind = Symbol;
      ++m_run;
      return;
    case '&':
    case '*':
      if (!kNameBytes[At(1)]) break;
      m_tokenKind = c == '&' ? Anchor : Alias;
      m_run = Skip(m_line, m_run + 1, kNameBytes);
      return;
    case '!':
      m_tokenKind = Tag;
      // The "!<...>" form may hold commas and brackets, where kNameBytes would stop. Without a ">"
      // it takes the rest of the line.
      if (At(1) == '<') {
        int run = m_run + 2;
        while (m_line[run] != 0 && m_line[run] != '>') ++run;
        m_run = m_line[run] == '>' ? run + 1 : run;
      } else {
        m_run = Skip(m_line, m_run + 1, kNameBytes);
      }
      return;
    case '|':
    case '>':
      if (m_state.flowDepth > 0) break;
      {
        // The header: the indicator, its chomping and indentation marks.
        int run = m_run + 1;
        while (m_line[run] == '+' || m_line[run] == '-' ||
               (m_line[run] >= '1' && m_line[run] <= '9'))
          ++run;
        const auto after = static_cast<unsigned char>(m_line[run]);
        // The header must stand alone, so "|x" is plain text. Only the local run has moved by
        // then, and PlainProc still starts at the indicator.
        if (after != 0 && !kBlank[after]) break;
        m_tokenKind = Symbol;
        m_run = run;
        // Takes effect at the next line's start; what remains of this line, such as a comment, is
        // still scanned by NormalToken.
        m_state.mode = Block;
        // For a key at column 2 this gives 3: a line with three spaces belongs to the scalar, one
        // with two ends it. The value is capped at 255 to fit the state's eight bits.
        const int least = m_nodeColumn + 1;
        m_state.blockIndent = static_cast<std::uint8_t>(least > 255 ? 255 : least);
      }
      return;
    case '"':
    case '\'':
      QuotedProc(static_cast<char>(c), false);
      return;
    default:
      break;
  }
  PlainProc();
}

void TSynYAMLSyn::QuotedProc(char quote, bool continued) {
  const TByteClass& text = quote == '"' ? kDoubleText : kSingleText;
  const int start = m_run;
  // A continued scalar starts with text, so there is no opening quote to step over.
  int run = continued ? m_run : m_run + 1;
  bool closed = false;
  for (;;) {
    run = Skip(m_line, run, text);
    const char c = m_line[run];
    if (c == 0) break;
    if (c == '\\') {  // only double quotes get here
      // An escape takes two bytes, which keeps \" from closing the scalar. A backslash that ends
      // the line takes one, so run never passes the NUL.
      run += m_line[run + 1] != 0 ? 2 : 1;
      continue;
    }
    if (quote == '\'' && m_line[run + 1] == '\'') {  // '' is a quote inside
      run += 2;
      continue;
    }
    ++run;
    closed = true;
    break;
  }
  m_run = run;
  if (!closed) {
    // Saved with the line state, this sends the next line back here with continued set.
    m_state.mode = quote == '"' ? DoubleQuoted : SingleQuoted;
    m_tokenKind = String;
    return;
  }
  m_state.mode = Normal;
  // A scalar begun on an earlier line is not named a key: start would be where its text resumes,
  // not the column of its node.
  if (!continued && KeyFollows(run)) {
    m_tokenKind = Key;
    m_nodeColumn = start;
    return;
  }
  m_tokenKind = String;
}

void TSynYAMLSyn::PlainProc() {
  const TByteClass& cls = m_state.flowDepth > 0 ? kPlainFlow : kPlainBlock;
  const int start = m_run;
  // The first byte is taken unexamined, since NormalToken has already found it to be no indicator.
  // This also guarantees that the token is not empty.
  int run = m_run + 1;
  for (;;) {
    run = Skip(m_line, run, cls);
    const char c = m_line[run];
    if (c == ':') {
      // A colon inside the text does not end it: "12:30" stays one scalar, and so does "a:1" in
      // {a:1}.
      if (IndicatorAt(run)) break;
      ++run;
      continue;
    }
    if (c == '#') {
      if (kSpace[static_cast<unsigned char>(m_line[run - 1])]) break;
      ++run;
      continue;
    }
    break;  // the line's end or a flow indicator
  }
  // Blanks before a comment or an indicator are not the scalar's.
  int end = run;
  while (end > start + 1 && kSpace[static_cast<unsigned char>(m_line[end - 1])]) --end;
  m_run = end;
  // The key test comes before the word tests, so "true: x" gives a Key and not a Reserved word.
  // Skipping blanks lets "key : v" count, although the token itself ends at "key".
  if (m_line[Skip(m_line, end, kBlank)] == ':' && IndicatorAt(Skip(m_line, end, kBlank))) {
    m_tokenKind = Key;
    m_nodeColumn = start;
    return;
  }
  const std::string_view word(m_line + start, static_cast<size_t>(end - start));
  m_tokenKind = IsReserved(word) ? Reserved : IsNumber(word) ? Number : Plain;
}

// Pairs with the extern template in the header: the scanner base is instantiated here once, and
// other units link to it.
template class TSynScannerOf<TSynYAMLSyn>;
