// JSON highlighter. A string is a key when a ":" follows it on its line; a bare word or a
// number is checked against the grammar (JSON's, widened by JSON5's hexadecimal, signed,
// dotted and unquoted forms) and marked as an error when it fits neither.
#include "highlight/languages/SynHighlighterJSON.h"

#include <string_view>

#include "highlight/SynScanTools.h"

namespace {

constexpr auto kSpace = ByteClass([](int c) { return c >= 1 && c <= 32; });
constexpr auto kDoubleText = ByteClass([](int c) { return !(c == 0 || c == '"' || c == '\\'); });
constexpr auto kSingleText = ByteClass([](int c) { return !(c == 0 || c == '\'' || c == '\\'); });
// A bare word or number runs over these; anything else ends it.
constexpr auto kWordBytes = ByteClass([](int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
         c == '$' || c == '.' || c == '+' || c == '-' || c >= 0x80;
});
constexpr auto kDigits = ByteClass([](int c) { return c >= '0' && c <= '9'; });
constexpr auto kHexDigits = ByteClass([](int c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
});
constexpr auto kNameStart = ByteClass([](int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$' || c >= 0x80;
});
constexpr auto kNameBytes =
    ByteClass([](int c) { return kNameStart[c] || (c >= '0' && c <= '9'); });
constexpr auto kCommentText = ByteClass([](int c) { return c != 0 && c != '*'; });
// The bytes no token begins with: a run of them is one error.
constexpr auto kJunk = ByteClass([](int c) {
  return !(c <= 32 || c == '"' || c == '\'' || c == '{' || c == '}' || c == '[' || c == ']' ||
           c == ':' || c == ',' || c == '/' || kWordBytes[c]);
});

// The escapes JSON allows after a backslash (JSON5 allows any character).
constexpr auto kEscapes = ByteClass([](int c) {
  return c == '"' || c == '\\' || c == '/' || c == 'b' || c == 'f' || c == 'n' || c == 'r' ||
         c == 't' || c == 'u' || c == '\'' || c == 'v' || c == '0' || c == 'x';
});

// A number of JSON or JSON5: an optional sign, then Infinity, NaN, 0x and hex digits, or
// digits with an optional fraction (either side of the dot may be empty, not both) and
// exponent. JSON's own leading-zero rule is kept: "01" is no number.
bool IsNumber(std::string_view w) {
  size_t i = 0;
  if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
  const std::string_view rest = w.substr(i);
  if (rest == "Infinity" || rest == "NaN") return true;
  if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    for (size_t k = 2; k < rest.size(); ++k)
      if (!kHexDigits[static_cast<unsigned char>(rest[k])]) return false;
    return true;
  }
  auto digits = [&w, &i]() {
    const size_t from = i;
    while (i < w.size() && kDigits[static_cast<unsigned char>(w[i])]) ++i;
    return i - from;
  };
  const size_t intStart = i;
  const size_t intDigits = digits();
  if (intDigits > 1 && w[intStart] == '0') return false;
  size_t fracDigits = 0;
  if (i < w.size() && w[i] == '.') {
    ++i;
    fracDigits = digits();
  }
  if (intDigits == 0 && fracDigits == 0) return false;
  if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
    ++i;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == w.size();
}

const bool kRegistered = RegisterHighlighterClass<TSynJSONSyn>("TSynJSONSyn");

}  // namespace

TSynJSONSyn::TSynJSONSyn(TComponent* owner)
    : TSynScannerOf(owner, EndOfLine, Normal),
      m_commentAttri(AddStyle("Comment", fsItalic, clGray)),
      m_keyAttri(AddStyle("Key", 0, clNavy)),
      m_stringAttri(AddStyle("String", 0, clGreen)),
      m_numberAttri(AddStyle("Number", 0, clRed)),
      m_spaceAttri(AddStyle("Space")),
      m_symbolAttri(AddStyle("Symbol")),
      m_reservedAttri(AddStyle("Reserved word", fsBold, clBlue)),
      m_errorAttri(AddStyle("Error", fsUnderline, clRed)) {
  SetResumable(/*modernToo=*/false);
  ConnectStyles();
  SetRoleStyles(m_commentAttri, m_keyAttri, m_reservedAttri, m_stringAttri, m_spaceAttri,
                m_symbolAttri);
  SetKindStyle(Comment, m_commentAttri);
  SetKindStyle(Key, m_keyAttri);
  SetKindStyle(String, m_stringAttri);
  SetKindStyle(Number, m_numberAttri);
  SetKindStyle(Space, m_spaceAttri);
  SetKindStyle(Symbol, m_symbolAttri);
  SetKindStyle(Reserved, m_reservedAttri);
  SetKindStyle(Error, m_errorAttri);
  SetDefaultFilter("JSON Files (*.json)|*.json");
}

TSynCharSet TSynJSONSyn::WordCharacters() const {
  static const TSynCharSet set = IdentifierWordCharacters();
  return set;
}

void TSynJSONSyn::AdvanceToken() {
  m_tokenPos = m_run;
  const unsigned char c = At();
  if (c == 0) {
    m_tokenKind = EndOfLine;
    return;
  }
  if (m_range == BlockComment) {
    m_tokenKind = Comment;
    CommentBody();
    return;
  }
  if (m_range != Normal) {
    const bool single = (m_range & 3) == SingleString;
    StringProc(single ? '\'' : '"', true);
    return;
  }
  if (kSpace[c]) {
    m_tokenKind = Space;
    m_run = Skip(m_line, m_run + 1, kSpace);
    return;
  }
  switch (c) {
    case '"':
    case '\'':
      StringProc(static_cast<char>(c), false);
      return;
    case '{':
    case '}':
    case '[':
    case ']':
    case ':':
    case ',':
      m_tokenKind = Symbol;
      ++m_run;
      return;
    case '/':
      SlashProc();
      return;
    default:
      break;
  }
  if (kWordBytes[c]) {
    WordProc();
    return;
  }
  m_tokenKind = Error;
  m_run = Skip(m_line, m_run + 1, kJunk);
}

// One token from the quote (or the line's start, for a carried string) to the closing
// quote. An escape JSON does not know, or a line end without a carrying backslash, makes
// the string an error.
void TSynJSONSyn::StringProc(char quote, bool continued) {
  const TByteClass& text = quote == '"' ? kDoubleText : kSingleText;
  bool isKey;
  int run = m_run;
  if (continued) {
    isKey = (m_range & KeyBit) != 0;
  } else {
    ++run;
    // A key when a ":" follows the closing quote on this line.
    int close = run;
    for (;;) {
      close = Skip(m_line, close, text);
      if (m_line[close] == '\\' && m_line[close + 1] != 0) {
        close += 2;
        continue;
      }
      break;
    }
    isKey = m_line[close] == quote && m_line[Skip(m_line, close + 1, kSpace)] == ':';
  }
  bool bad = false;
  for (;;) {
    run = Skip(m_line, run, text);
    const char c = m_line[run];
    if (c == quote) {
      ++run;
      m_range = Normal;
      break;
    }
    if (c == '\\') {
      const char next = m_line[run + 1];
      if (next == 0) {  // JSON5 carries the string over the line end
        ++run;
        m_range = static_cast<TLineState>(quote == '"' ? DoubleString : SingleString) |
                  (isKey ? static_cast<TLineState>(KeyBit) : 0u);
        break;
      }
      if (!kEscapes[static_cast<unsigned char>(next)]) bad = true;
      run += 2;
      continue;
    }
    bad = true;  // the line ends inside the string
    m_range = Normal;
    break;
  }
  m_tokenKind = bad ? Error : isKey ? Key : String;
  m_run = run;
}

void TSynJSONSyn::WordProc() {
  const int start = m_run;
  const int end = Skip(m_line, start, kWordBytes);
  m_run = end;
  const std::string_view word(m_line + start, static_cast<size_t>(end - start));
  if (word == "true" || word == "false" || word == "null") {
    m_tokenKind = Reserved;
  } else if (IsNumber(word)) {
    m_tokenKind = Number;
  } else if (kNameStart[static_cast<unsigned char>(word[0])] &&
             Skip(m_line, start, kNameBytes) == end && m_line[Skip(m_line, end, kSpace)] == ':') {
    m_tokenKind = Key;  // a JSON5 member name without quotes
  } else {
    m_tokenKind = Error;
  }
}

void TSynJSONSyn::SlashProc() {
  if (At(1) == '/') {
    m_tokenKind = Comment;
    m_run += static_cast<int>(std::char_traits<char>::length(m_line + m_run));
    return;
  }
  if (At(1) == '*') {
    m_tokenKind = Comment;
    m_range = BlockComment;
    m_run += 2;
    CommentBody();
    return;
  }
  m_tokenKind = Error;
  ++m_run;
}

void TSynJSONSyn::CommentBody() {
  int run = m_run;
  for (;;) {
    run = Skip(m_line, run, kCommentText);
    if (m_line[run] == 0) break;
    ++run;  // the star
    if (m_line[run] == '/') {
      ++run;
      m_range = Normal;
      break;
    }
  }
  m_run = run;
}

template class TSynScannerOf<TSynJSONSyn>;
