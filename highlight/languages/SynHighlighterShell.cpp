// Shell highlighter. Words are cut where the shell cuts them (blanks and ;&|<>() and
// quotes), then looked up as keywords or builtins. Quotes and here-documents may run over
// line ends; the line state says which is open, and for a here-document a hash of its
// delimiter, so the line that closes it is known however the scan got there.
#include "highlight/languages/SynHighlighterShell.h"

#include "highlight/SynScanTools.h"

namespace {

// "case", "in" and "esac" must stay in this list: WordProc looks at them only after the lookup has
// answered Key, and the tracking of case patterns hangs on them.
constexpr const char* kKeywords =
    "if, then, else, elif, fi, case, esac, for, select, while, until, do, done, in, function, "
    "time, coproc, [[, ]], !";

constexpr const char* kBuiltins =
    "alias, bg, bind, break, builtin, caller, cd, command, compgen, complete, compopt, "
    "continue, declare, dirs, disown, echo, enable, eval, exec, exit, export, false, fc, fg, "
    "getopts, hash, help, history, jobs, kill, let, local, logout, mapfile, popd, printf, "
    "pushd, pwd, read, readarray, readonly, return, set, shift, shopt, source, suspend, test, "
    "times, trap, true, type, typeset, ulimit, umask, unalias, unset, wait, [, :, .";

// NUL is left out, so a run of blanks stops at the end of the line. The other control bytes are
// in, so a leftover CR or LF reads as space.
constexpr auto kSpace = ByteClass([](int c) { return c >= 1 && c <= 32; });
// The bytes a word is made of: everything but blanks, the operators, quotes and expansions.
constexpr auto kWordBytes = ByteClass([](int c) {
  // This also covers NUL, which ends a word at the line's end. "=", "+" and "#" remain word bytes,
  // so "a#b" is one word and not a word with a comment. Every byte excluded here needs its own
  // branch in NormalToken, or WordProc would make a token of no length and the scan would stand
  // still.
  if (c <= 32) return false;
  switch (c) {
    case ';':
    case '&':
    case '|':
    case '<':
    case '>':
    case '(':
    case ')':
    case '\'':
    case '"':
    case '`':
    case '$':
    case '\\':
      return false;
    default:
      return true;
  }
});
// A case pattern's words stop at its alternatives and its closing parenthesis as well.
constexpr auto kPatternBytes = ByteClass([](int c) { return kWordBytes[c] && c != '|'; });
// Digits are missing here and added in kNameBytes, so "1a=" is not taken for an assignment.
constexpr auto kNameStart =
    ByteClass([](int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; });
constexpr auto kNameBytes =
    ByteClass([](int c) { return kNameStart[c] || (c >= '0' && c <= '9'); });
constexpr auto kDigits = ByteClass([](int c) { return c >= '0' && c <= '9'; });
// The plain text of a double-quoted run and of a here-document's body.
constexpr auto kDoubleQuoteText =
    ByteClass([](int c) { return !(c == 0 || c == '"' || c == '\\' || c == '$' || c == '`'); });
constexpr auto kHeredocText =
    ByteClass([](int c) { return !(c == 0 || c == '\\' || c == '$' || c == '`'); });

// The bytes a backslash escapes inside double quotes.
constexpr bool IsQuotedEscape(char c) {
  return c == '"' || c == '\\' || c == '$' || c == '`';
}
// Where a delimiter word after "<<" ends.
constexpr auto kDelimiterEnds = ByteClass([](int c) {
  // NUL is among the bytes up to 32, so the delimiter loop stops at the line's end. Quotes and the
  // backslash are absent because HeredocStartProc handles them before it asks this table.
  return c <= 32 || c == ';' || c == '&' || c == '|' || c == '<' || c == '>' || c == '(' ||
         c == ')';
});
// "$" and one of these is a special parameter.
constexpr auto kSpecialParameters = ByteClass([](int c) {
  return c == '@' || c == '*' || c == '#' || c == '?' || c == '-' || c == '$' || c == '!';
});

// The registration is a side effect of initializing this constant, which is otherwise just a place
// to hold the result.
const bool kRegistered = RegisterHighlighterClass<TSynShellSyn>("TSynShellSyn");

}  // namespace

// The delimiter and each candidate closing line must both go through this function, as only the
// hash is kept in the line state.
std::uint32_t TSynShellSyn::DelimiterHash(const char* text, int length) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (int i = 0; i < length; ++i) {
    h ^= static_cast<unsigned char>(text[i]);
    h *= 16777619u;
  }
  // Folds the high bits into the low ones before the mask cuts the value to the width of the state
  // field, so the upper half of the hash still counts.
  return (h ^ (h >> TState::kHashBits)) & TState::kHashMask;
}

TSynShellSyn::TSynShellSyn(TComponent* owner)
    : TSynScannerOf(owner, EndOfLine, 0),
      m_commentAttri(AddStyle("Comment", fsItalic, clGray)),
      m_identifierAttri(AddStyle("Identifier")),
      m_keyAttri(AddStyle("Reserved word", fsBold, clNavy)),
      m_builtinAttri(AddStyle("Builtin", 0, clTeal)),
      m_numberAttri(AddStyle("Number", 0, clRed)),
      m_spaceAttri(AddStyle("Space")),
      m_stringAttri(AddStyle("String", 0, clGreen)),
      m_symbolAttri(AddStyle("Symbol", 0, clNavy)),
      m_variableAttri(AddStyle("Variable", 0, clMaroon)),
      m_heredocAttri(AddStyle("Here-document", 0, clOlive)),
      m_substitutionAttri(AddStyle("Substitution", fsBold, clPurple)),
      m_casePatternAttri(AddStyle("Case pattern", 0, clBlue)),
      m_escapeAttri(AddStyle("Escape", 0, clPurple)),
      m_keywords(kByteCodeValues, kByteCodeBuckets, TSynKeywordTable::TMatch::Exact, Identifier) {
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
  SetKindStyle(Variable, m_variableAttri);
  SetKindStyle(Builtin, m_builtinAttri);
  SetKindStyle(Heredoc, m_heredocAttri);
  // The delimiter has a kind of its own but shares the style of the body, so the two look alike
  // and can still be told apart by kind.
  SetKindStyle(HeredocDelimiter, m_heredocAttri);
  SetKindStyle(Substitution, m_substitutionAttri);
  SetKindStyle(CasePattern, m_casePatternAttri);
  SetKindStyle(Escape, m_escapeAttri);
  // Both lists go into one table, and the kind stored with a word is what separates keywords from
  // builtins.
  m_keywords.AddList(kKeywords, Key);
  m_keywords.AddList(kBuiltins, Builtin);
  SetDefaultFilter("Shell Scripts (*.sh)|*.sh");
}

TSynCharSet TSynShellSyn::WordCharacters() const {
  static const TSynCharSet set = IdentifierWordCharacters();
  return set;
}

// Takes one token, chosen by the open mode before any byte is looked at, since a quote or
// here-document from an earlier line changes what the bytes mean. m_tokenPos is fixed first: the
// rules compare positions with it to see whether the token already holds something.
void TSynShellSyn::AdvanceToken() {
  m_tokenPos = m_run;
  // A here-document waiting for its body belongs to one line. Clearing the flag at column 0 drops
  // one left over from a line that was not scanned to its end.
  if (m_run == 0) m_pending = false;
  switch (m_state.mode) {
    case DoubleQuoted:
      DoubleQuotedProc();
      return;
    case SingleQuoted:
      QuotedToEnd('\'', false);
      return;
    case DollarQuoted:
      QuotedToEnd('\'', true);
      return;
    case HeredocBody:
    case HeredocLiteral:
      HeredocProc();
      return;
    case Normal:
      NormalToken();
      return;
  }
}

void TSynShellSyn::NormalToken() {
  const unsigned char c = At();
  if (c == 0) {
    m_tokenKind = EndOfLine;
    // The body starts on the next line, so the mode changes only here: in "cat <<EOF | sort" the
    // part after the delimiter is still scanned as commands. The fields are copied one by one to
    // keep caseDepth, awaitingIn and patternExpected as they are across the body.
    if (m_pending) {
      m_state.mode = m_pendingState.mode;
      m_state.stripTabs = m_pendingState.stripTabs;
      m_state.delimiterHash = m_pendingState.delimiterHash;
      m_pending = false;
    }
    return;
  }
  if (kSpace[c]) {
    m_tokenKind = Space;
    m_run = Skip(m_line, m_run + 1, kSpace);
    return;
  }
  if (c == '#') {
    m_tokenKind = Comment;
    m_run += static_cast<int>(std::char_traits<char>::length(m_line + m_run));
    return;
  }
  switch (c) {
    case '\'':
      m_state.mode = SingleQuoted;
      // The opening quote is passed first, so it is not mistaken for the closing one. It also puts
      // m_run past m_tokenPos, so a quote that is last on its line becomes a String token and not
      // an EndOfLine.
      ++m_run;
      QuotedToEnd('\'', false);
      return;
    case '"':
      m_state.mode = DoubleQuoted;
      ++m_run;
      DoubleQuotedProc();
      return;
    case '$':
      DollarProc();
      return;
    case '`':
      // Only the backtick itself is taken, and the command inside is then scanned as ordinary
      // code. Within quotes BacktickProc takes the whole substitution instead.
      m_tokenKind = Substitution;
      ++m_run;
      return;
    case '\\':
      m_tokenKind = Escape;
      // At the end of the line just the backslash is taken, so the position rests on the NUL and
      // not beyond it.
      m_run += At(1) != 0 ? 2 : 1;
      return;
    case '<':
      LessProc();
      return;
    case ';':
      m_tokenKind = Symbol;
      if (At(1) == ';' || At(1) == '&') {
        // ";;" and ";&" are two bytes long, ";;&" is three. Each ends an arm, so inside a case the
        // next word is a pattern again.
        m_run += At(1) == ';' && At(2) == '&' ? 3 : 2;
        if (m_state.caseDepth > 0) m_state.patternExpected = true;
      } else {
        ++m_run;
      }
      return;
    case ')':
      m_tokenKind = Symbol;
      ++m_run;
      // The parenthesis that closes a pattern makes the following words commands again.
      m_state.patternExpected = false;
      return;
    // "(" leaves patternExpected alone, so a pattern may be written with its optional opening
    // parenthesis, as in "(a|b)". "=" arrives here when WordProc has stopped in front of it: "x=1"
    // gives Variable, Symbol, Number.
    case '(':
    case '=':
      m_tokenKind = Symbol;
      ++m_run;
      return;
    case '&':
    case '|':
    case '>':
      m_tokenKind = Symbol;
      // Covers the two-byte operators such as "&&", "||", ">>", "|&", ">&" and ">|" with one test
      // of the second byte.
      m_run += (At(1) == '&' || At(1) == '|' || At(1) == '>') ? 2 : 1;
      return;
    case '+':
      if (At(1) == '=') {
        m_tokenKind = Symbol;
        m_run += 2;
        return;
      }
      break;
    default:
      break;
  }
  // Asked only after the switch, so quotes, expansions and operators inside a pattern have already
  // received their own kinds.
  if (m_state.patternExpected) {
    PatternWordProc();
    return;
  }
  WordProc();
}

void TSynShellSyn::WordProc() {
  const int start = m_run;
  if (kNameStart[At()]) {
    // NAME= and NAME+= assign: the name is a variable.
    const int nameEnd = Skip(m_line, start + 1, kNameBytes);
    // The name must touch the operator. The token ends before it, and NormalToken makes "=" or
    // "+=" the next token. In "a[0]=x" the name is followed by "[", so the text goes on as a plain
    // word.
    const auto after = static_cast<unsigned char>(m_line[nameEnd]);
    if (after == '=' || (after == '+' && m_line[nameEnd + 1] == '=')) {
      m_tokenKind = Variable;
      m_run = nameEnd;
      return;
    }
  }
  const TWordScan scan = ScanWord(m_line, start, kWordBytes);
  const int end = scan.end;
  m_run = end;
  const int length = end - start;
  // Braces are word bytes, so only a brace standing alone is a symbol; "{a,b}" stays one word.
  if (length == 1 && (m_line[start] == '{' || m_line[start] == '}')) {
    m_tokenKind = Symbol;
    return;
  }
  // The run of digits must reach the word's end: "2" in "2>&1" is a number, "12ab" is not.
  if (kDigits[static_cast<unsigned char>(m_line[start])] && Skip(m_line, start, kDigits) == end) {
    m_tokenKind = Number;
    return;
  }
  m_tokenKind = LookupWord(m_keywords, m_line, start, scan, Identifier);
  if (m_tokenKind != Key) return;
  const std::string_view word(m_line + start, static_cast<size_t>(length));
  if (word == "case") {
    // In "case $x in a) ls;; esac" this sets awaitingIn and depth 1, "in" turns that into
    // patternExpected, ")" clears it, ";;" sets it again and "esac" returns the depth to 0. The
    // depth stops counting at 7.
    m_state.awaitingIn = true;
    if (m_state.caseDepth < 7) ++m_state.caseDepth;
  } else if (word == "in" && m_state.awaitingIn) {
    m_state.awaitingIn = false;
    // An "esac" that follows a command without ";;" is met here; one that stands where a pattern
    // is due is met in PatternWordProc.
    m_state.patternExpected = true;
  } else if (word == "esac") {
    if (m_state.caseDepth > 0) --m_state.caseDepth;
    m_state.patternExpected = false;
    m_state.awaitingIn = false;
  }
}

// A case pattern: "a|b*|[cd])". Quotes and expansions inside it keep their own kinds; the
// pattern ends at its ")", or at "esac" where no pattern follows.
void TSynShellSyn::PatternWordProc() {
  const int start = m_run;
  const int end = Skip(m_line, start, kPatternBytes);
  if (end == start) {  // "|" between alternatives
    m_tokenKind = Symbol;
    ++m_run;
    return;
  }
  m_run = end;
  // The whole word is compared, so "esac2" is still a pattern. The keyword table is not asked,
  // which keeps a pattern such as "if" from turning into a keyword.
  if (std::string_view(m_line + start, static_cast<size_t>(end - start)) == "esac") {
    m_tokenKind = Key;
    if (m_state.caseDepth > 0) --m_state.caseDepth;
    m_state.patternExpected = false;
    return;
  }
  m_tokenKind = CasePattern;
}

// `from` must be the opening byte itself, so that depth is 1 after the first step. The result is
// the position after the matching close, or that of the NUL if there is none. In "{a:-{b}}" depth
// goes 1, 2, 1, 0, so the inner brace does not end it.
int TSynShellSyn::MatchingClose(int from, char open, char close) const {
  int depth = 0;
  for (int i = from;; ++i) {
    const char c = m_line[i];
    if (c == 0) return i;
    if (c == '\\' && m_line[i + 1] != 0) {
      ++i;
    } else if (c == open) {
      ++depth;
    } else if (c == close && --depth == 0) {
      return i + 1;
    }
  }
}

// Gives the position after the expansion at `from`. The result from + 1 means that the "$" expands
// nothing, and callers test for exactly that. A positional parameter takes one digit, so "$12"
// ends after "$1".
int TSynShellSyn::DollarEnd(int from) const {
  const auto next = static_cast<unsigned char>(m_line[from + 1]);
  if (next == '{') return MatchingClose(from + 1, '{', '}');
  if (next == '(') return MatchingClose(from + 1, '(', ')');
  if (kNameStart[next]) return Skip(m_line, from + 2, kNameBytes);
  if (kDigits[next] || kSpecialParameters[next]) return from + 2;
  return from + 1;
}

void TSynShellSyn::DollarProc() {
  const unsigned char next = At(1);
  // Tested before DollarEnd, which would run to the matching parenthesis. Here just "$(" or "$(("
  // is taken and the inside is scanned as code, whereas within double quotes the whole
  // substitution is one Variable token.
  if (next == '(') {
    m_tokenKind = Substitution;
    m_run += At(2) == '(' ? 3 : 2;
    return;
  }
  if (next == '\'') {
    m_state.mode = DollarQuoted;
    m_run += 2;
    QuotedToEnd('\'', true);
    return;
  }
  if (next == '"') {  // a translated string reads as a plain one
    m_state.mode = DoubleQuoted;
    m_run += 2;
    DoubleQuotedProc();
    return;
  }
  const int end = DollarEnd(m_run);
  m_tokenKind = end > m_run + 1 ? Variable : Symbol;
  m_run = end;
}

// The quote is part of its string; an unclosed string runs to the line's end and stays open.
void TSynShellSyn::QuotedToEnd(char quote, bool escapes) {
  // Both tests are needed: NUL with nothing taken yet means an open string has reached the line's
  // end, while NUL right after an opening quote still leaves that quote to be returned as a
  // String.
  if (At() == 0 && m_run == m_tokenPos) {
    m_tokenKind = EndOfLine;
    return;
  }
  m_tokenKind = String;
  int run = m_run;
  for (;; ++run) {
    const char c = m_line[run];
    if (c == 0) break;
    // With `escapes`, $'it\'s' is a single token. Without it a backslash is ordinary text, so 'a\'
    // closes at its second quote.
    if (escapes && c == '\\' && m_line[run + 1] != 0) {
      ++run;
    } else if (c == quote) {
      ++run;
      m_state.mode = Normal;
      break;
    }
  }
  m_run = run;
}

// Inside double quotes: a run of text, or at its start an escape, an expansion or a
// backtick substitution as a token of its own.
void TSynShellSyn::DoubleQuotedProc() {
  // The text "a$x" with its quotes comes out as three tokens over three calls: the opening quote
  // with a, then $x, then the closing quote. The mode stays DoubleQuoted between the calls, and
  // that brings AdvanceToken back here.
  int run = m_run;
  for (;;) {
    run = Skip(m_line, run, kDoubleQuoteText);
    const char stop = m_line[run];
    if (stop == 0) break;
    if (stop == '"') {
      ++run;
      m_state.mode = Normal;
      break;
    }
    if (stop == '\\') {
      const char next = m_line[run + 1];
      // Before any other byte the backslash is plain text, as in "\n", and both bytes join the
      // run. At the line's end just the backslash is passed.
      if (!IsQuotedEscape(next)) {
        run += next != 0 ? 2 : 1;
        continue;
      }
      if (run == m_tokenPos) {
        m_tokenKind = Escape;
        m_run = run + 2;
        return;
      }
      // Text has already been gathered, so the token ends before the backslash; the next call
      // starts on it and returns the escape.
      break;
    }
    if (stop == '$') {
      const int end = DollarEnd(run);
      if (end == run + 1) {
        ++run;
        continue;
      }
      if (run == m_tokenPos) {
        m_tokenKind = Variable;
        m_run = end;
        return;
      }
      break;
    }
    if (run == m_tokenPos) {  // a backtick
      BacktickProc();
      return;
    }
    break;
  }
  // Nothing was taken, which happens only at the end of the line. The mode is kept, so the string
  // goes on in the next line.
  if (run == m_tokenPos) {
    m_tokenKind = EndOfLine;
    return;
  }
  m_tokenKind = String;
  m_run = run;
}

// "`...`" inside quotes or a here-document: one token up to its closing backtick.
void TSynShellSyn::BacktickProc() {
  m_tokenKind = Substitution;
  int run = m_run + 1;
  while (m_line[run] != 0 && m_line[run] != '`') ++run;
  // Without a closing backtick the token ends at the line's end, and the surrounding quote or
  // here-document stays open.
  m_run = m_line[run] == '`' ? run + 1 : run;
}

void TSynShellSyn::LessProc() {
  m_tokenKind = Symbol;
  const unsigned char next = At(1);
  if (next == '<') {
    // Must be tested before the here-document, whose "<<" is the start of this operator too.
    if (At(2) == '<') {  // a here-string
      m_run += 3;
      return;
    }
    HeredocStartProc();
    return;
  }
  if (next == '(') {
    m_tokenKind = Substitution;
    m_run += 2;
    return;
  }
  m_run += (next == '&' || next == '>') ? 2 : 1;
}

// "<<WORD", "<<-WORD", "<<'WORD'", "<<\WORD", "<< "WORD"": any quoting in the word keeps
// the body from expanding; the delimiter is the word without its quotes.
void TSynShellSyn::HeredocStartProc() {
  // Reads ahead with a local position, so m_run can still fall back to the bare "<<" if no
  // delimiter turns up. For "<<-'END'" the loop yields END with strip and quoted set, hence a
  // literal body.
  int run = m_run + 2;
  const bool strip = m_line[run] == '-';
  if (strip) ++run;
  while (m_line[run] == ' ' || m_line[run] == '\t') ++run;
  std::string delimiter;
  bool quoted = false;
  for (;;) {
    const auto c = static_cast<unsigned char>(m_line[run]);
    if (c == '\'' || c == '"') {
      quoted = true;
      int close = run + 1;
      while (m_line[close] != 0 && m_line[close] != static_cast<char>(c)) ++close;
      // The quoted piece is joined to what was read before, so a word quoted only in part, such as
      // E"O"F, still gives EOF. An unclosed quote takes the rest of the line.
      delimiter.append(m_line + run + 1, static_cast<size_t>(close - run - 1));
      run = m_line[close] != 0 ? close + 1 : close;
    } else if (c == '\\') {
      quoted = true;
      if (m_line[run + 1] == 0) {
        ++run;
        break;
      }
      delimiter += m_line[run + 1];
      run += 2;
    } else if (kDelimiterEnds[c]) {
      break;
    } else {
      delimiter += static_cast<char>(c);
      ++run;
    }
  }
  // A left shift ("$(( 1 << 4 ))") names no delimiter, or a number.
  if (!quoted && (delimiter.empty() || (delimiter[0] >= '0' && delimiter[0] <= '9'))) {
    // Only the operator is taken and what follows is scanned again as ordinary words. The kind is
    // still the Symbol that LessProc set.
    m_run += 2;
    return;
  }
  m_tokenKind = HeredocDelimiter;
  m_run = run;
  if (m_pending) return;  // a second here-document on one line is read as text
  // Kept apart from m_state because the rest of this line is still commands; NormalToken moves it
  // over at the line's end.
  m_pending = true;
  m_pendingState.mode = quoted ? HeredocLiteral : HeredocBody;
  m_pendingState.stripTabs = strip;
  m_pendingState.delimiterHash =
      DelimiterHash(delimiter.data(), static_cast<int>(delimiter.size()));
}

void TSynShellSyn::HeredocProc() {
  // A closing delimiter counts only from the start of a line and must fill it: "EOF" with a blank
  // after it is body text. With "<<-", leading tabs are skipped first, but not spaces.
  if (m_run == 0) {
    int from = 0;
    if (m_state.stripTabs)
      while (m_line[from] == '\t') ++from;
    const int length = static_cast<int>(std::char_traits<char>::length(m_line + from));
    if (DelimiterHash(m_line + from, length) == m_state.delimiterHash) {
      // Resets the here-document's fields alone, so a case statement around it goes on where it
      // was.
      m_state.mode = Normal;
      m_state.stripTabs = false;
      m_state.delimiterHash = 0;
      m_run = from + length;
      // A quoted empty delimiter is closed by an empty line. There is no text to return then, so
      // the token is the end of the line itself.
      m_tokenKind = m_run > 0 ? HeredocDelimiter : EndOfLine;
      return;
    }
  }
  if (At() == 0) {
    m_tokenKind = EndOfLine;
    return;
  }
  if (m_state.mode == HeredocLiteral) {
    m_tokenKind = Heredoc;
    // In a literal body nothing expands, so the rest of the line is one token.
    m_run += static_cast<int>(std::char_traits<char>::length(m_line + m_run));
    return;
  }
  // As inside double quotes, but a double quote is text and ends nothing.
  int run = m_run;
  for (;;) {
    run = Skip(m_line, run, kHeredocText);
    const char stop = m_line[run];
    if (stop == 0) break;
    if (stop == '\\') {
      const char next = m_line[run + 1];
      // The shared test counts a double quote as escapable, which holds inside a string but not
      // here, so that pair is sent back to the text.
      if (next == '"' || !IsQuotedEscape(next)) {
        run += next != 0 ? 2 : 1;
        continue;
      }
      if (run == m_tokenPos) {
        m_tokenKind = Escape;
        m_run = run + 2;
        return;
      }
      break;
    }
    if (stop == '$') {
      const int end = DollarEnd(run);
      if (end == run + 1) {
        ++run;
        continue;
      }
      if (run == m_tokenPos) {
        m_tokenKind = Variable;
        m_run = end;
        return;
      }
      break;
    }
    if (run == m_tokenPos) {
      BacktickProc();
      return;
    }
    break;
  }
  // The run cannot be empty: NUL was ruled out above, and the other ways out of the loop need text
  // before the stop.
  m_tokenKind = Heredoc;
  m_run = run;
}

// Compiles the scanner template for this class here, where the rules it calls are defined.
template class TSynScannerOf<TSynShellSyn>;
