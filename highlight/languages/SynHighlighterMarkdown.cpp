// Markdown highlighter. Each line starts with its block structure (quote markers, list
// markers, a heading, a fence, a break, an HTML block); the rest is inline text whose
// spans (code, emphasis, links) are recognised only when they close on the same line, and
// only within a bounded reach, so a long line costs linear time.
#include "highlight/languages/SynHighlighterMarkdown.h"

#include <cstring>
#include <string_view>

#include "highlight/SynScanTools.h"

namespace {

// The bound applies to every unclosed delimiter: each one costs at most about this many bytes of
// scanning before it is given up as text, so a line full of stray openers doesn't rescan its whole
// length for each.
constexpr int kReach = 4096;  // how far an opening delimiter looks for its closing one

// NUL belongs to none of the tables below, and a skip over any of them relies on that to stop at
// the end of the line.
constexpr auto kBlank = ByteClass([](int c) { return c == ' ' || c == '\t'; });
constexpr auto kNonBlank = ByteClass([](int c) { return c != 0 && c != ' ' && c != '\t'; });
constexpr auto kDigits = ByteClass([](int c) { return c >= '0' && c <= '9'; });
// Bytes from 0x80 up count as word characters, so the underscore in "é_a" is inside a word just as
// it is in "e_a".
constexpr auto kAlnum = ByteClass([](int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
});
constexpr auto kLetters =
    ByteClass([](int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
constexpr auto kTagName = ByteClass([](int c) { return kAlnum[c] || c == '-'; });
// Plain text runs up to a byte that may start a span.
constexpr auto kText = ByteClass([](int c) {
  switch (c) {
    case 0:
    case '\\':
    case '`':
    case '*':
    case '_':
    case '~':
    case '[':
    case '!':
    case '<':
    case ']':
      return false;
    default:
      return true;
  }
});
// The bytes a backslash can escape: "\*" becomes an Escape token, while the backslash of "\a"
// stays text.
constexpr auto kPunctuation = ByteClass([](int c) {
  return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) ||
         (c >= 123 && c <= 126);
});
// The URL schemes of autolinks: letters, digits, "+", ".", "-".
constexpr auto kSchemeBytes =
    ByteClass([](int c) { return kAlnum[c] || c == '+' || c == '.' || c == '-'; });

// The tags that open an HTML block, which runs to the next blank line.
bool IsBlockTag(std::string_view name) {
  static constexpr std::string_view kTags[] = {
      "address", "article", "aside",  "blockquote", "body",     "center",     "details",  "dialog",
      "dd",      "div",     "dl",     "dt",         "fieldset", "figcaption", "figure",   "footer",
      "form",    "h1",      "h2",     "h3",         "h4",       "h5",         "h6",       "head",
      "header",  "hr",      "html",   "iframe",     "li",       "main",       "nav",      "ol",
      "p",       "pre",     "script", "section",    "style",    "summary",    "table",    "tbody",
      "td",      "tfoot",   "th",     "thead",      "tr",       "ul",         "textarea", "picture",
      "video",   "audio",   "svg"};
  char lower[16];
  // The longest tag in the list has 10 letters, so a name too long for the buffer cannot match;
  // this test also keeps the copy below within bounds.
  if (name.size() >= sizeof lower) return false;
  for (size_t i = 0; i < name.size(); ++i)
    lower[i] = static_cast<char>(name[i] >= 'A' && name[i] <= 'Z' ? name[i] + 32 : name[i]);
  const std::string_view folded(lower, name.size());
  for (std::string_view tag : kTags)
    if (tag == folded) return true;
  return false;
}

// The initialiser is what matters: it registers the class while static objects are being set up.
const bool kRegistered = RegisterHighlighterClass<TSynMarkdownSyn>("TSynMarkdownSyn");

}  // namespace

// Members are initialised in the order the class declares them, so the AddStyle calls run in that
// order whatever the order of this list. A new token kind needs its own SetKindStyle line below.
TSynMarkdownSyn::TSynMarkdownSyn(TComponent* owner)
    : TSynScannerOf(owner, EndOfLine, 0),
      m_commentAttri(AddStyle("Comment", fsItalic, clGray)),
      m_textAttri(AddStyle("Text")),
      m_headingAttri(AddStyle("Heading", fsBold, clNavy)),
      m_codeAttri(AddStyle("Code", 0, clMaroon)),
      m_emphasisAttri(AddStyle("Emphasis", fsItalic)),
      m_strongAttri(AddStyle("Strong", fsBold)),
      m_strikeAttri(AddStyle("Strike-through", fsStrikeOut)),
      m_linkAttri(AddStyle("Link", 0, clBlue)),
      m_urlAttri(AddStyle("URL", fsUnderline, clTeal)),
      m_listMarkerAttri(AddStyle("List marker", fsBold, clPurple)),
      m_quoteAttri(AddStyle("Quote marker", fsBold, clOlive)),
      m_htmlAttri(AddStyle("HTML", 0, clPurple)),
      m_fenceAttri(AddStyle("Fence", 0, clGray)),
      m_ruleAttri(AddStyle("Rule", fsBold, clGray)),
      m_escapeAttri(AddStyle("Escape", 0, clTeal)) {
  ConnectStyles();
  // The roles come in the same order as in the PHP highlighter: headings stand where it passes
  // reserved words, code where it passes strings and list markers where it passes symbols. Text
  // fills both the identifier and the space role.
  SetRoleStyles(m_commentAttri, m_textAttri, m_headingAttri, m_codeAttri, m_textAttri,
                m_listMarkerAttri);
  SetKindStyle(Comment, m_commentAttri);
  SetKindStyle(Text, m_textAttri);
  SetKindStyle(Heading, m_headingAttri);
  SetKindStyle(Code, m_codeAttri);
  SetKindStyle(Emphasis, m_emphasisAttri);
  SetKindStyle(Strong, m_strongAttri);
  SetKindStyle(Strike, m_strikeAttri);
  SetKindStyle(Link, m_linkAttri);
  SetKindStyle(Url, m_urlAttri);
  SetKindStyle(ListMarker, m_listMarkerAttri);
  SetKindStyle(Quote, m_quoteAttri);
  SetKindStyle(Html, m_htmlAttri);
  SetKindStyle(Fence, m_fenceAttri);
  SetKindStyle(Rule, m_ruleAttri);
  SetKindStyle(Escape, m_escapeAttri);
  SetDefaultFilter("Markdown Files (*.md, *.markdown)|*.md;*.markdown");
}

TSynCharSet TSynMarkdownSyn::WordCharacters() const {
  static const TSynCharSet set = IdentifierWordCharacters();
  return set;
}

// Leaves m_run on the terminating NUL, so the next AdvanceToken reports EndOfLine. Callers make
// sure the line has something left, as the token would otherwise be empty.
void TSynMarkdownSyn::ToLineEnd(int kind) {
  m_tokenKind = kind;
  m_run += static_cast<int>(std::strlen(m_line + m_run));
}

// Returns the index where the match begins. The reach limits only that index, so a match that
// starts just inside it may end beyond it. Comparing past the end of the line is impossible,
// because the NUL fails to match first.
int TSynMarkdownSyn::Find(int from, const char* what, int length) const {
  const int limit = from + kReach;
  for (int i = from; m_line[i] != 0 && i < limit; ++i) {
    if (m_line[i] != what[0]) continue;
    int k = 1;
    while (k < length && m_line[i + k] == what[k]) ++k;
    if (k == length) return i;
  }
  return -1;
}

// Tries three readers in turn: the block left open by earlier lines, then a block opening, then
// inline text. Once BlockToken declines, the rest of the line is inline, so a "#" or "-" further
// on is plain text.
void TSynMarkdownSyn::AdvanceToken() {
  m_tokenPos = m_run;
  // Position 0 marks a new line. A link destination still pending from the line before is dropped
  // here, since links don't cross lines.
  if (m_run == 0) {
    m_blockStart = true;
    m_urlAt = -1;
    m_urlToBlank = false;
    if (LineStartToken()) return;
  }
  // This test comes after LineStartToken because an empty line must still be able to close an HTML
  // block.
  if (At() == 0) {
    m_tokenKind = EndOfLine;
    return;
  }
  if (m_blockStart && BlockToken()) return;
  m_blockStart = false;
  InlineToken();
}

// True means a token was produced. False means the line is to be read as ordinary content, either
// because no block is open or because a blank line has just closed one.
bool TSynMarkdownSyn::LineStartToken() {
  switch (m_state.mode) {
    case FencedCode: {
      // The closing fence: up to three blanks, at least as many fence characters, blanks.
      const char fence = m_state.tildes ? '~' : '`';
      int p = 0;
      while (p < 3 && m_line[p] == ' ') ++p;
      int count = 0;
      while (m_line[p + count] == fence) ++count;
      const int after = Skip(m_line, p + count, kBlank);
      // A fence opened with three characters is closed by "```" or "`````" but not by "```js",
      // which has text after it. The stored length is at least 3, so an empty line, with a count
      // of 0, never closes the fence.
      if (count >= m_state.fenceLength && m_line[after] == 0) {
        m_state = TState{};
        m_run = after;
        m_tokenKind = Fence;
        return true;
      }
      // An empty line inside the block yields the end of the line rather than a Code token of no
      // length.
      if (At() == 0) {
        m_tokenKind = EndOfLine;
        return true;
      }
      ToLineEnd(Code);
      return true;
    }
    case HtmlBlock:
      if (m_line[Skip(m_line, 0, kBlank)] == 0) {  // a blank line ends it
        m_state = TState{};
        return false;
      }
      ToLineEnd(Html);
      return true;
    case HtmlComment: {
      if (At() == 0) {
        m_tokenKind = EndOfLine;
        return true;
      }
      // The search starts at the first byte because the "<!--" stands on an earlier line.
      const int close = Find(0, "-->", 3);
      m_tokenKind = Comment;
      if (close < 0) {
        ToLineEnd(Comment);
      } else {
        m_run = close + 3;
        m_state = TState{};
        // What follows the "-->" is inline text, even if it looks like a heading or a list marker.
        m_blockStart = false;
      }
      return true;
    }
    case Normal:
      break;
  }
  return false;
}

// Reads one block marker per call. Quote marks, list markers and blanks leave m_blockStart set, so
// blocks nest: "> - # Title" gives a quote marker, a list marker, a blank and then a heading. A
// break out of the switch means no block starts here.
bool TSynMarkdownSyn::BlockToken() {
  const unsigned char c = At();
  if (kBlank[c]) {
    m_tokenKind = Text;
    m_run = Skip(m_line, m_run, kBlank);
    return true;
  }
  const int p = m_run;
  switch (c) {
    case '>':
      m_tokenKind = Quote;
      m_run += kBlank[At(1)] ? 2 : 1;
      return true;
    case '#': {
      // Counting stops at 7, which is enough to reject too long a run: "###### a" is a heading,
      // "####### a" is text, and so is "#a", which has no blank after the mark.
      int level = 1;
      while (level < 7 && m_line[p + level] == '#') ++level;
      const auto after = static_cast<unsigned char>(m_line[p + level]);
      if (level > 6 || !(after == 0 || kBlank[after])) break;
      ToLineEnd(Heading);
      m_blockStart = false;
      return true;
    }
    case '`':
    case '~': {
      int count = 0;
      while (m_line[p + count] == static_cast<char>(c)) ++count;
      if (count < 3) break;
      // A backtick fence's info string holds no backtick.
      if (c == '`' && std::strchr(m_line + p + count, '`') != nullptr) break;
      ToLineEnd(Fence);
      m_state.mode = FencedCode;
      m_state.tildes = c == '~';
      // Pack keeps four bits for the length, so a run of 20 is stored as 15; unclamped, its low
      // bits would give 4.
      m_state.fenceLength = static_cast<std::uint8_t>(count > 15 ? 15 : count);
      m_blockStart = false;
      return true;
    }
    case '=': {
      // A heading's underline.
      int end = p;
      while (m_line[end] == '=') ++end;
      if (m_line[Skip(m_line, end, kBlank)] != 0) break;
      ToLineEnd(Rule);
      return true;
    }
    case '*':
    case '-':
    case '_':
    case '+': {
      // The break is tested before the list marker because "- - -" would pass as both. "+" makes
      // no break, and "_" makes no list marker.
      if (c != '+') {
        // Three or more of one character, blanks between them allowed, and nothing else.
        int count = 0;
        int q = p;
        for (; m_line[q] == static_cast<char>(c) || kBlank[static_cast<unsigned char>(m_line[q])];
             ++q)
          if (m_line[q] == static_cast<char>(c)) ++count;
        if (count >= 3 && m_line[q] == 0) {
          ToLineEnd(Rule);
          return true;
        }
      }
      const auto after = static_cast<unsigned char>(At(1));
      if (c != '_' && (after == 0 || kBlank[after])) {
        m_tokenKind = ListMarker;
        ++m_run;
        return true;
      }
      break;
    }
    case '<': {
      if (At(1) == '!' && At(2) == '-' && At(3) == '-') {
        // An unclosed comment has taken the rest of the line, and the mode carries it to the next
        // one.
        if (!CommentFrom(p)) m_state.mode = HtmlComment;
        m_blockStart = false;
        return true;
      }
      int name = p + 1;
      if (m_line[name] == '/') ++name;
      if (!kLetters[static_cast<unsigned char>(m_line[name])]) break;
      const int nameEnd = Skip(m_line, name, kTagName);
      const auto after = static_cast<unsigned char>(m_line[nameEnd]);
      // The name must end properly, so "<div>", "</div>" and "<div class" qualify, while "<div:x>"
      // goes on to the inline rules.
      if (!(after == 0 || after == '>' || after == '/' || kBlank[after])) break;
      if (!IsBlockTag(std::string_view(m_line + name, static_cast<size_t>(nameEnd - name)))) break;
      ToLineEnd(Html);
      m_state.mode = HtmlBlock;
      return true;
    }
    default:
      if (kDigits[c]) {
        // At most nine digits count: "123456789." is a marker, but with ten digits the scan stops
        // before the last one, finds no "." or ")" there and leaves the number as text.
        int end = p;
        while (end - p < 9 && kDigits[static_cast<unsigned char>(m_line[end])]) ++end;
        if ((m_line[end] == '.' || m_line[end] == ')') &&
            (m_line[end + 1] == 0 || kBlank[static_cast<unsigned char>(m_line[end + 1])])) {
          m_tokenKind = ListMarker;
          m_run = end + 1;
          return true;
        }
      }
      break;
  }
  return false;
}

// The search begins after the four bytes of "<!--", so the opening dashes cannot serve as the
// closing ones in "<!-->".
bool TSynMarkdownSyn::CommentFrom(int from) {
  m_tokenKind = Comment;
  const int close = Find(from + 4, "-->", 3);
  if (close < 0) {
    ToLineEnd(Comment);
    return false;
  }
  m_run = close + 3;
  return true;
}

void TSynMarkdownSyn::InlineToken() {
  // BracketProc leaves m_urlAt at the place where its own token ends, so the very next call lands
  // here. The mark is cleared at once because it is good for one token.
  if (m_run == m_urlAt) {
    // The destination of the link before: to its matching ")".
    m_urlAt = -1;
    if (m_urlToBlank) {  // a definition's destination, up to a blank
      m_urlToBlank = false;
      m_tokenKind = Url;
      m_run = Skip(m_line, m_run, kNonBlank);
      return;
    }
    // The scan starts on the "(" itself, which raises the depth to 1. In "(a(b)c)" the depth goes
    // 1, 2, 1, 0 and the last ")" ends the token. A backslash hides the parenthesis after it, and
    // an unclosed destination runs to the end of the line.
    int depth = 0;
    int run = m_run;
    for (; m_line[run] != 0; ++run) {
      if (m_line[run] == '\\' && m_line[run + 1] != 0) {
        ++run;
      } else if (m_line[run] == '(') {
        ++depth;
      } else if (m_line[run] == ')' && --depth == 0) {
        ++run;
        break;
      }
    }
    m_tokenKind = Url;
    m_run = run;
    return;
  }
  const unsigned char c = At();
  switch (c) {
    case '\\':
      // NUL is not punctuation, so a backslash at the end of the line never takes a step past it.
      if (kPunctuation[At(1)]) {
        m_tokenKind = Escape;
        m_run += 2;
        return;
      }
      break;
    case '`':
      CodeSpanProc();
      return;
    case '*':
    case '_':
    case '~':
      DelimiterProc();
      return;
    case '[':
    case '!':
      BracketProc();
      return;
    case '<':
      AngleProc();
      return;
    default:
      break;
  }
  m_tokenKind = Text;
  // The first byte is taken untested, as it may itself be a stop byte, such as "]" or a backslash
  // that escapes nothing; otherwise the scan would stay in place.
  m_run = Skip(m_line, m_run + 1, kText);
}

// A run of n backticks opens a code span that the next run of exactly n closes.
void TSynMarkdownSyn::CodeSpanProc() {
  const int start = m_run;
  int count = 0;
  while (m_line[start + count] == '`') ++count;
  int i = start + count;
  const int limit = start + kReach;
  while (m_line[i] != 0 && i < limit) {
    if (m_line[i] != '`') {
      ++i;
      continue;
    }
    int run = 0;
    while (m_line[i + run] == '`') ++run;
    if (run == count) {
      m_tokenKind = Code;
      m_run = i + run;
      return;
    }
    // A run of another length is content and is passed whole: in "``a`b``" the single backtick is
    // skipped and the final pair closes the span.
    i += run;
  }
  // Only the opening run becomes text, so the rest of the line can still hold other spans.
  m_tokenKind = Text;
  m_run = start + count;
}

// "*a*" and "_a_" emphasis, "**a**" and "__a__" strong, "~~a~~" strike-through: the
// opening run must touch text on its right, the closing one on its left; "_" inside a word
// is a letter of it.
void TSynMarkdownSyn::DelimiterProc() {
  const int start = m_run;
  const char c = m_line[start];
  int count = 0;
  while (m_line[start + count] == c) ++count;
  const bool inWord =
      c == '_' && start > 0 && kAlnum[static_cast<unsigned char>(m_line[start - 1])];
  const auto next = static_cast<unsigned char>(m_line[start + count]);
  // The number of characters that must close the span. "***a***" asks for two and is shown as
  // Strong.
  const int want = c == '~' ? 2 : count >= 2 ? 2 : 1;
  if (!inWord && next != 0 && !kBlank[next] && (c != '~' || count == 2)) {
    const char delimiter[2] = {c, c};
    for (int from = start + count;;) {
      const int close = Find(from, delimiter, want);
      // Find measures its reach afresh from each new start, so this test is what bounds the span
      // as a whole.
      if (close < 0 || close - start > kReach) break;
      int closeCount = 0;
      while (m_line[close + closeCount] == c) ++closeCount;
      // In "*a * b*" the middle star follows a blank and is passed over, and the last one closes.
      // In "_a_b_" the middle underscore is passed over because a letter follows it.
      const bool touches = !kBlank[static_cast<unsigned char>(m_line[close - 1])];
      const bool wordAfter =
          c == '_' && kAlnum[static_cast<unsigned char>(m_line[close + closeCount])];
      if (touches && !wordAfter && closeCount >= want) {
        m_tokenKind = c == '~' ? Strike : want == 2 ? Strong : Emphasis;
        // Takes no more of the closing run than was opened: "**a***" ends after two of the three
        // stars, and the third is left for the next token.
        m_run = close + (closeCount > count ? count : closeCount);
        if (m_run < close + want) m_run = close + want;
        return;
      }
      from = close + closeCount;
    }
  }
  m_tokenKind = Text;
  m_run = start + count;
}

// "[text](url)", "[text][ref]", "![alt](src)" and a definition "[ref]: url" at a line's
// start. Brackets that make none of them are text.
void TSynMarkdownSyn::BracketProc() {
  const int start = m_run;
  int open = start;
  if (m_line[open] == '!') {
    if (m_line[open + 1] != '[') {
      m_tokenKind = Text;
      m_run = Skip(m_line, start + 1, kText);
      return;
    }
    ++open;
  }
  // Nested brackets are counted, so "[a [b] c](u)" is one link, and an escaped bracket doesn't
  // count.
  int depth = 0;
  int close = -1;
  const int limit = open + kReach;
  for (int i = open; m_line[i] != 0 && i < limit; ++i) {
    if (m_line[i] == '\\' && m_line[i + 1] != 0) {
      ++i;
    } else if (m_line[i] == '[') {
      ++depth;
    } else if (m_line[i] == ']' && --depth == 0) {
      close = i;
      break;
    }
  }
  const char after = close >= 0 ? m_line[close + 1] : 0;
  // A definition may have only spaces and quote marks before it: in "> [a]: u" the bracket is at 2
  // and the leading run is 2 long.
  const bool definition = after == ':' && std::strspn(m_line, " >") == static_cast<size_t>(start);
  // The [ref] of "[text][ref]" follows a link's "]".
  const bool reference = start > 0 && m_line[start - 1] == ']';
  if (close < 0 || !(after == '(' || after == '[' || definition || reference)) {
    m_tokenKind = Text;
    // Only the opening is given up, so spans inside the brackets are still found, as in "[*a*]".
    m_run = open + 1;
    return;
  }
  m_tokenKind = Link;
  m_run = close + 1;
  if (after == '(') {
    m_urlAt = m_run;
  } else if (definition) {
    // For "[a]: /x" the "]" is at 2, so the Link token ends at 5, where the destination starts. If
    // nothing follows the colon, the line ends first and the next line clears the mark.
    m_run = Skip(m_line, close + 2, kBlank);  // the ":" and the blanks after it
    m_urlAt = m_run;
    m_urlToBlank = true;
  }
}

// "<https://...>" and "<name@host>" autolinks, inline HTML tags and comments.
void TSynMarkdownSyn::AngleProc() {
  const int start = m_run;
  if (At(1) == '!' && At(2) == '-' && At(3) == '-') {
    if (!CommentFrom(start)) m_state.mode = HtmlComment;
    return;
  }
  const int schemeEnd = Skip(m_line, start + 1, kSchemeBytes);
  int close = start + 1;
  while (m_line[close] != 0 && m_line[close] != '>' && m_line[close] != '<' &&
         m_line[close] != ' ' && close - start < kReach)
    ++close;
  // The scheme needs at least two characters: "<ab:x>" is a URL, while "<c:x>" falls through and
  // is shown as a tag. An address such as "<a@b>" qualifies by its "@". The scan for ">" stops at
  // a space, so a tag with attributes is left to the rule below.
  if (m_line[close] == '>' && kLetters[static_cast<unsigned char>(m_line[start + 1])] &&
      ((m_line[schemeEnd] == ':' && schemeEnd - start > 2) ||
       std::memchr(m_line + start, '@', static_cast<size_t>(close - start)) != nullptr)) {
    m_tokenKind = Url;
    m_run = close + 1;
    return;
  }
  int name = start + 1;
  if (m_line[name] == '/') ++name;
  if (kLetters[static_cast<unsigned char>(m_line[name])]) {
    const int end = Find(name, ">", 1);
    if (end >= 0) {
      m_tokenKind = Html;
      m_run = end + 1;
      return;
    }
  }
  // A "<" that opens nothing, as in "a < b", is a one-byte text token.
  m_tokenKind = Text;
  m_run = start + 1;
}

template class TSynScannerOf<TSynMarkdownSyn>;
