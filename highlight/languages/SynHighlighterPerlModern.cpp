// Today's Perl on the Perl highlighter: POD from a line that starts with "=" and a letter to
// the "=cut" line, everything after a line that starts with __END__ or __DATA__ (where POD
// may appear again), quoted text over lines (strings, and q qq qw qx qr m s tr y with any
// delimiter, bracketing ones nesting, s{...}{...} with the second part on a later line),
// and here-documents (<<"EOT", <<'EOT', <<EOT, <<\EOT, <<~EOT with an indented terminator,
// two opened on one line). The rest of a program follows the classic rules.
#include <cstring>
#include <string_view>

#include "highlight/SynScanTools.h"
#include "highlight/SynTextSearch.h"
#include "highlight/languages/SynHighlighterPerl.h"

namespace {

enum : TLineState {
  kCode = 0,
  kPod = 1,
  kData = 2,
  kPodInData = 3,
};

// What runs over a line's end inside code.
enum TConstruct : std::uint8_t {
  kNone = 0,
  kQuote = 1,         // a string, or a quote-like operator's first (or only) part
  kSecondPart = 2,    // the replacement of s, tr or y
  kSecondDue = 3,     // s{...} closed: the replacement's own delimiter is still to come
  kHeredoc = 4,       // a here-document's body, its label's hash in 24 bits (12 with a second)
  kHeredocShort = 5,  // the second here-document of a line, its label's hash in 12 bits
};

// The modern line state. Bits 0-1 the section, 2-4 the construct; for quoted text the
// delimiter (5-12), the brackets open inside it (13-17), whether a second part follows (18)
// and whether modifier letters end it (19); for a here-document whether its terminator may
// be indented (5), whether a second one waits (6) and may be indented (7), and the hash of
// its label, or of both labels (8-31).
struct TPerlState {
  std::uint8_t section = kCode;
  std::uint8_t construct = kNone;
  std::uint8_t delimiter = 0;
  std::uint8_t depth = 0;  // 0 to 31
  bool twoParts = false;
  bool modifiers = false;
  bool indented = false;
  bool secondPending = false;
  bool secondIndented = false;
  std::uint32_t hash = 0;  // 24 bits

  static constexpr TLineState Pack(const TPerlState& s) {
    TLineState v = (s.section & 3u) | (static_cast<TLineState>(s.construct & 7u) << 2);
    if (s.construct == kHeredoc || s.construct == kHeredocShort)
      return v | (s.indented ? 1u << 5 : 0) | (s.secondPending ? 1u << 6 : 0) |
             (s.secondIndented ? 1u << 7 : 0) | (s.hash & 0xFFFFFFu) << 8;
    if (s.construct == kNone) return v;
    return v | static_cast<TLineState>(s.delimiter) << 5 |
           static_cast<TLineState>(s.depth & 31u) << 13 | (s.twoParts ? 1u << 18 : 0) |
           (s.modifiers ? 1u << 19 : 0);
  }
  static constexpr TPerlState Unpack(TLineState v) {
    TPerlState s;
    s.section = static_cast<std::uint8_t>(v & 3);
    s.construct = static_cast<std::uint8_t>((v >> 2) & 7);
    if (s.construct == kHeredoc || s.construct == kHeredocShort) {
      s.indented = (v >> 5) & 1;
      s.secondPending = (v >> 6) & 1;
      s.secondIndented = (v >> 7) & 1;
      s.hash = v >> 8;
    } else if (s.construct != kNone) {
      s.delimiter = static_cast<std::uint8_t>(v >> 5);
      s.depth = static_cast<std::uint8_t>((v >> 13) & 31);
      s.twoParts = (v >> 18) & 1;
      s.modifiers = (v >> 19) & 1;
    }
    return s;
  }
};
static_assert(TPerlState::Pack(TPerlState{}) == kCode, "nothing open is the classic state");
static_assert(TPerlState::Unpack(TPerlState::Pack([] {
                TPerlState s;
                s.construct = kSecondPart;
                s.delimiter = '{';
                s.depth = 31;
                s.modifiers = true;
                return s;
              }()))
                      .depth == 31,
              "the fields do not overlap");

constexpr auto kWordBytes = ByteClass([](int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
});
constexpr auto kLetters =
    ByteClass([](int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
constexpr auto kBlank = ByteClass([](int c) { return c == ' ' || c == '\t'; });
// The first bytes the modern rules look at in code before the classic ones do (kModernStart
// in SynHighlighterPerl.cpp, which sends only these here in the middle of a code line).
constexpr auto kModernStarts = ByteClass([](int c) {
  return c == '"' || c == '\'' || c == '`' || c == '<' || c == '/' || c == 'q' || c == 'm' ||
         c == 's' || c == 't' || c == 'y';
});

constexpr bool IsWordChar(char c) {
  return kWordBytes[static_cast<unsigned char>(c)];
}

// The line starts with `word` and no word character follows it.
bool StartsWithWord(const char* line, const char* word) {
  const size_t n = std::strlen(word);
  for (size_t i = 0; i < n; ++i)
    if (line[i] != word[i]) return false;
  return !IsWordChar(line[n]);
}

bool StartsPod(const char* line) {
  return line[0] == '=' &&
         ((line[1] >= 'A' && line[1] <= 'Z') || (line[1] >= 'a' && line[1] <= 'z'));
}

unsigned char Closing(unsigned char open) {
  switch (open) {
    case '(':
      return ')';
    case '[':
      return ']';
    case '{':
      return '}';
    case '<':
      return '>';
    default:
      return open;
  }
}

// FNV-1a over a label, folded to 24 bits; Fold12 halves that for two labels in one state.
std::uint32_t LabelHash(const char* label, size_t length) {
  std::uint32_t h = 2166136261u;
  for (size_t i = 0; i < length; ++i) {
    h ^= static_cast<unsigned char>(label[i]);
    h *= 16777619u;
  }
  return (h ^ (h >> 24)) & 0xFFFFFFu;
}
std::uint32_t Fold12(std::uint32_t hash24) {
  return (hash24 ^ (hash24 >> 12)) & 0xFFFu;
}

}  // namespace

// Everything the modern rules take before the classic ones: true when they took the token.
// ModernProc has noted what the token before leaves and sent the rest to the classic rules.
bool TSynPerlSyn::ModernRules() {
  if (At() == 0) {
    ModernEndOfLine();
    return true;
  }
  if ((m_range & ~3u) != 0) {
    switch ((m_range >> 2) & 7) {
      case kQuote:
      case kSecondPart:
      case kSecondDue:
        ModernQuoteBody();
        return true;
      case kHeredoc:
      case kHeredocShort:
        return ModernHeredocLine();
      default:
        m_range &= 3;  // a restored value that names no construct
        break;
    }
  }
  if ((m_range != kCode || m_run == 0) && ModernLineProc()) return true;
  if (!kModernStarts[At()]) return false;
  const unsigned char c = At();
  if (c == '"' || c == '\'' || c == '`') {
    TPerlState s;
    s.construct = kQuote;
    s.delimiter = c;
    m_range = TPerlState::Pack(s);
    m_quoteOpenAt = m_run;
    ModernQuoteBody();
    return true;
  }
  if (c == '<') return ModernHeredocStart();
  if (c == '/') return PatternAllowed() && ModernPattern();
  return ModernQuoteStart();
}

// At a line's start and after an operator, a "(" or a keyword (split /,/) a "/" starts a
// pattern; after a value (a / b, f() / 2) it divides.
bool TSynPerlSyn::PatternAllowed() const {
  if (m_valueKind < 0) return true;
  if (m_valueKind == Symbol || m_valueKind == Operator) {
    const char last = m_line[m_valueEnd - 1];
    return !(m_valueEnd - m_valueStart == 1 && (last == ')' || last == ']' || last == '}'));
  }
  return m_valueKind == Key;
}

// A pattern "/.../" with its modifiers, closed on its line; one that is not is left to the
// classic rules (a "/" that divides at the start of a continued line, most likely), so an
// unclosed one never runs over the lines after it.
bool TSynPerlSyn::ModernPattern() {
  for (int i = m_run + 1;; ++i) {
    const char c = m_line[i];
    if (c == 0) return false;
    if (c == '\\') {
      if (m_line[i + 1] == 0) return false;
      ++i;
    } else if (c == '/') {
      m_tokenKind = String;
      m_run = Skip(m_line, i + 1, kLetters);
      return true;
    }
  }
}

void TSynPerlSyn::ModernEndOfLine() {
  m_tokenKind = EndOfLine;
  if (m_heredocsOpened == 0) return;
  // The bodies follow this line; whatever quoted text is open waits for them, which the
  // state cannot also hold, so it is dropped.
  TPerlState s;
  s.section = static_cast<std::uint8_t>(m_range & 3);
  s.construct = kHeredoc;
  s.indented = m_heredocs[0].indented;
  if (m_heredocsOpened == 2) {
    s.secondPending = true;
    s.secondIndented = m_heredocs[1].indented;
    s.hash = Fold12(m_heredocs[0].hash) | Fold12(m_heredocs[1].hash) << 12;
  } else {
    s.hash = m_heredocs[0].hash;
  }
  m_range = TPerlState::Pack(s);
}

bool TSynPerlSyn::ModernLineProc() {
  const auto restOfLine = [this](int kind) {
    m_tokenKind = kind;
    m_run += static_cast<int>(std::strlen(m_line + m_run));
    return true;
  };
  const bool lineStart = m_run == 0;
  switch (m_range) {
    case kCode:
      if (StartsPod(m_line)) {
        m_range = StartsWithWord(m_line, "=cut") ? kCode : kPod;
        return restOfLine(Pod);
      }
      if (StartsWithWord(m_line, "__END__") || StartsWithWord(m_line, "__DATA__")) {
        m_tokenKind = Key;
        m_run = m_line[2] == 'E' ? 7 : 8;
        m_range = kData;
        return true;
      }
      return false;
    case kPod:
    case kPodInData:
      if (lineStart && StartsWithWord(m_line, "=cut")) m_range = m_range == kPod ? kCode : kData;
      return restOfLine(Pod);
    default:  // kData
      if (lineStart && StartsPod(m_line)) {
        m_range = StartsWithWord(m_line, "=cut") ? kData : kPodInData;
        return restOfLine(Pod);
      }
      return restOfLine(Data);
  }
}

// A body line of a here-document is one string; its terminator is the label alone on its
// line (after blanks for <<~), and then the second one of the line, if any, begins.
bool TSynPerlSyn::ModernHeredocLine() {
  TPerlState s = TPerlState::Unpack(m_range);
  const size_t length = std::strlen(m_line + m_run);
  bool terminator = m_run > 0;  // the label, after the blanks before it
  if (!terminator) {
    const int start = s.indented ? Skip(m_line, 0, kBlank) : 0;
    const std::uint32_t hash = LabelHash(m_line + start, std::strlen(m_line + start));
    terminator = s.construct == kHeredocShort || s.secondPending ? Fold12(hash) == (s.hash & 0xFFFu)
                                                                 : hash == s.hash;
    if (terminator && start > 0) {
      m_tokenKind = Space;
      m_run = start;
      return true;
    }
  }
  m_tokenKind = String;
  m_run += static_cast<int>(length);
  if (!terminator) return true;
  if (s.secondPending) {
    s.construct = kHeredocShort;
    s.hash >>= 12;
    s.indented = s.secondIndented;
    s.secondPending = false;
    s.secondIndented = false;
  } else {
    s = TPerlState{};
    s.section = static_cast<std::uint8_t>(m_range & 3);
  }
  m_range = TPerlState::Pack(s);
  return true;
}

// "<<" with a label: <<"EOT", <<'EOT', << "EOT", <<EOT, <<\EOT, and each with "~" first.
bool TSynPerlSyn::ModernHeredocStart() {
  if (At(1) != '<') return false;
  int p = m_run + 2;
  const bool indented = m_line[p] == '~';
  if (indented) ++p;
  const int q = Skip(m_line, p, kBlank);
  const char c = m_line[q];
  int labelStart;
  int labelEnd;
  int end;
  if (c == '"' || c == '\'' || c == '`') {
    const char* close = std::strchr(m_line + q + 1, c);
    if (!close) return false;
    labelStart = q + 1;
    labelEnd = static_cast<int>(close - m_line);
    end = labelEnd + 1;
  } else if (q == p && (c == '\\' || (kLetters[static_cast<unsigned char>(c)] || c == '_'))) {
    labelStart = c == '\\' ? q + 1 : q;
    if (!kLetters[static_cast<unsigned char>(m_line[labelStart])] && m_line[labelStart] != '_')
      return false;
    labelEnd = Skip(m_line, labelStart, kWordBytes);
    end = labelEnd;
  } else {
    return false;
  }
  m_tokenKind = String;
  m_run = end;
  if (m_heredocsOpened < 2)
    m_heredocs[m_heredocsOpened++] = {
        LabelHash(m_line + labelStart, static_cast<size_t>(labelEnd - labelStart)), indented};
  return true;
}

// q qq qw qx qr m s tr y as operators: a delimiter follows, which no name, "=>", "," or
// closing bracket is, nor "=" or "#" after a blank; and the word is not a method's name
// (->s), a file test (-s), a sub's name (sub y) or a package's part (Foo::s), where it is a
// plain name.
bool TSynPerlSyn::ModernQuoteStart() {
  const int wordEnd = Skip(m_line, m_run, kWordBytes);
  const std::string_view word(m_line + m_run, static_cast<size_t>(wordEnd - m_run));
  const bool twoParts = word == "s" || word == "tr" || word == "y";
  const bool modifiers = twoParts || word == "m" || word == "qr";
  if (!modifiers && word != "q" && word != "qq" && word != "qw" && word != "qx") return false;
  // Where the word is no operator it is a name: a hash key, a method's or a sub's.
  const auto name = [this, wordEnd] {
    m_tokenKind = Identifier;
    m_run = wordEnd;
    return true;
  };
  if (m_run > 0) {
    const char before = m_line[m_run - 1];
    if (before == '-' || before == '>' || before == ':' || before == '&' || before == '$' ||
        before == '@' || before == '%' || before == '*')
      return name();
    int b = m_run - 1;
    while (b >= 0 && (m_line[b] == ' ' || m_line[b] == '\t')) --b;
    if (b >= 2 && m_line[b] == 'b' && m_line[b - 1] == 'u' && m_line[b - 2] == 's' &&
        (b == 2 || !IsWordChar(m_line[b - 3])))
      return name();
  }
  const int p = Skip(m_line, wordEnd, kBlank);
  const bool blank = p > wordEnd;
  const char d = m_line[p];
  if (d == 0) return false;  // the delimiter may stand on the next line: left to the classic rules
  if (IsWordChar(d) || d == ',' || d == ';' || d == ')' || d == ']' || d == '}' || d == '>' ||
      (d == '=' && (blank || m_line[p + 1] == '>')) || (d == '#' && blank) ||
      (d == '-' && m_line[p + 1] == '>'))
    return name();
  TPerlState s;
  s.construct = kQuote;
  s.delimiter = static_cast<std::uint8_t>(d);
  s.twoParts = twoParts;
  s.modifiers = modifiers;
  m_range = TPerlState::Pack(s);
  m_tokenKind = Key;
  m_run = wordEnd;
  m_quoteOpenAt = p;
  return true;
}

// Quoted text from the scan position: the blanks before an opening delimiter are a token
// of their own; a backslash takes the byte after it along; a bracketing delimiter nests.
void TSynPerlSyn::ModernQuoteBody() {
  TPerlState s = TPerlState::Unpack(m_range);
  if (s.construct == kSecondDue) {
    if (kBlank[At()]) {
      m_tokenKind = Space;
      m_run = Skip(m_line, m_run, kBlank);
      return;
    }
    if (At() == '#') {  // a comment between the two parts
      m_tokenKind = Comment;
      m_run += static_cast<int>(std::strlen(m_line + m_run));
      return;
    }
    s.construct = kSecondPart;
    s.delimiter = At();
    s.depth = 0;
    m_quoteOpenAt = m_run;
  }
  if (m_quoteOpenAt >= 0) {
    if (m_run < m_quoteOpenAt) {
      m_tokenKind = Space;
      m_run = m_quoteOpenAt;
      return;
    }
    ++m_run;  // the opening delimiter
    m_quoteOpenAt = -1;
  }
  m_tokenKind = String;
  const auto open = static_cast<char>(s.delimiter);
  const auto close = static_cast<char>(Closing(s.delimiter));
  const bool nests = open != close;
  // Quoted text runs long (whole lines of it), so the C library finds the next byte that
  // matters: a backslash or a delimiter.
  const char stops[4] = {'\\', close, nests ? open : '\0', '\0'};
  int run = m_run;
  for (;;) {
    run = static_cast<int>(FindAnyOrEnd(m_line + run, stops) - m_line);
    const char c = m_line[run];
    if (c == 0) break;
    if (c == '\\') {
      run += m_line[run + 1] != 0 ? 2 : 1;
      continue;
    }
    ++run;
    if (nests && c == open) {
      if (s.depth < 31) ++s.depth;
      continue;
    }
    if (c != close) continue;
    if (s.depth > 0) {
      --s.depth;
      continue;
    }
    if (s.construct == kQuote && s.twoParts) {
      if (!nests) {  // s/a/b/: the replacement follows between the same delimiters
        s.construct = kSecondPart;
        continue;
      }
      s.construct = kSecondDue;
      break;
    }
    if (s.modifiers) run = Skip(m_line, run, kLetters);
    s.construct = kNone;
    break;
  }
  m_run = run;
  if (s.construct == kNone) {
    m_range &= 3;
    return;
  }
  m_range = TPerlState::Pack(s);
}
