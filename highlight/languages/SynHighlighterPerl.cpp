// Perl highlighter: one dispatch on the first byte of each token, keyword lookup by the sum
// of the word's byte codes, compared case-sensitively.
#include "highlight/languages/SynHighlighterPerl.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "highlight/SynTextSearch.h"

namespace {

const bool kRegistered = RegisterHighlighterClass<TSynPerlSyn>("TSynPerlSyn");

// Byte classes the rules test, as bits of one table so each test is a single load.
enum : std::uint8_t {
  kWordScan = 1,      // $ % 0-9 @ A-Z _ a-z
  kWhite = 2,         // 1-9, 11, 12, 14-32
  kNumberChar = 4,    // - . 0-9 A-F X _ a-f x
  kEndOfLine = 8,     // NUL, LF, CR
  kAfterDollar = 16,  // the bytes that make "$" plus one byte a punctuation variable
  kAfterCaret = 32,   // the letters that make "$^" plus one letter a variable
  kSpecialWord = 64,  // $ % x: the first bytes of a word that may take a short form
  // The first bytes the modern rules look at in code before the classic ones do: quotes,
  // "<" of a here-document, "/" of a pattern, and the first letters of q qq qw qx qr m s
  // tr y (kModernStarts in SynHighlighterPerlModern.cpp).
  kModernStart = 128,
};

// Built at compile time, so testing a byte costs one load and no guard.
constexpr std::array<std::uint8_t, 256> kByteClasses = [] {
  std::array<std::uint8_t, 256> t{};
  auto mark = [&t](unsigned first, unsigned last, std::uint8_t bit) {
    for (unsigned c = first; c <= last; ++c) t[c] = static_cast<std::uint8_t>(t[c] | bit);
  };
  auto markEach = [&t](std::string_view chars, std::uint8_t bit) {
    for (char c : chars) {
      const auto b = static_cast<unsigned char>(c);
      t[b] = static_cast<std::uint8_t>(t[b] | bit);
    }
  };
  markEach("$%@_", kWordScan);
  mark('0', '9', kWordScan);
  mark('A', 'Z', kWordScan);
  mark('a', 'z', kWordScan);
  mark(1, 9, kWhite);
  mark(11, 12, kWhite);
  mark(14, 32, kWhite);
  markEach("-._Xx", kNumberChar);
  mark('0', '9', kNumberChar);
  mark('A', 'F', kNumberChar);
  mark('a', 'f', kNumberChar);
  t[0] = kEndOfLine;
  markEach("\n\r", kEndOfLine);
  mark('0', '9', kAfterDollar);
  markEach("\"\\`!#$%&'()*+-./:;<=>?@[]_~|", kAfterDollar);
  markEach("ADFILPTWX", kAfterCaret);
  markEach("$%x", kSpecialWord);
  markEach("\"'`</qmsty", kModernStart);
  return t;
}();

constexpr bool Is(unsigned char c, std::uint8_t bit) {
  return (kByteClasses[c] & bit) != 0;
}

// Every byte counts its own code, so the two cases of a letter hash apart.
constexpr TSynValueTable kCharValues = [] {
  TSynValueTable t{};
  for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = c;
  return t;
}();

// The rule of a token, chosen by its first byte.
enum TRule : std::uint8_t {
  kUnknownRule,  // backquote and 127 to 255
  kNullRule,
  kSpaceRule,
  kLFRule,
  kCRRule,
  kCommentRule,
  kDoubleQuoteRule,
  kSingleQuoteRule,
  kWordRule,
  kNumberRule,
  kOperatorRule,
  kSymbolRule,
};

// Row by row as the rules are laid out.
constexpr std::array<TRule, 256> kRules = [] {
  std::array<TRule, 256> t{};
  auto setEach = [&t](std::string_view chars, TRule rule) {
    for (char c : chars) t[static_cast<unsigned char>(c)] = rule;
  };
  auto setRange = [&t](unsigned first, unsigned last, TRule rule) {
    for (unsigned c = first; c <= last; ++c) t[c] = rule;
  };
  t.fill(kUnknownRule);
  t[0] = kNullRule;
  setRange(1, 32, kSpaceRule);
  t['\n'] = kLFRule;
  t['\r'] = kCRRule;
  t['#'] = kCommentRule;
  t['"'] = kDoubleQuoteRule;
  t['\''] = kSingleQuoteRule;
  setEach("$%@_", kWordRule);
  setRange('A', 'Z', kWordRule);
  setRange('a', 'z', kWordRule);
  setEach(".", kNumberRule);
  setRange('0', '9', kNumberRule);
  setEach("!&*+-/:<=>^|", kOperatorRule);
  setEach("(),;?[\\]{}~", kSymbolRule);
  return t;
}();

constexpr std::string_view kOperators = "and,cmp,eq,ge,gt,le,lt,ne,not,or,xor";

constexpr std::string_view kPragmas =
    "constant,diagnostics,integer,less,locale,sigtrap,strict,subs,vars";

constexpr std::string_view kVariables =
    "$ACCUMULATOR,$ARG,$ARGV,$BASETIME,$CHILD_ERROR,$DEBUGGING,$EFFECTIVE_GROUP_ID,"
    "$EFFECTIVE_USER_ID,$EGID,$ENV,$ERRNO,$EUID,$EVAL_ERROR,$EXECUTABLE_NAME,$FORMAT_FORMFEED,"
    "$FORMAT_LINES_LEFT,$FORMAT_LINES_PER_PAGE,$FORMAT_LINE_BREAK_CHARACTERS,$FORMAT_NAME,"
    "$FORMAT_PAGE_NUMBER,$FORMAT_TOP_NAME,$GID,$INPLACE_EDIT,$INPUT_LINE_NUMBER,"
    "$INPUT_RECORD_SEPARATOR,$LAST_PAREN_MATCH,$LIST_SEPARATOR,$MATCH,$MULTILINE_MATCHING,$NR,"
    "$OFMT,$ORS,$OS_ERROR,$OUTPUT_AUTOFLUSH,$OUTPUT_FIELD_SEPARATOR,$PERLDB,$PERL_VERSION,$PID,"
    "$POSTMATCH,$PREMATCH,$PROCESS_ID,$PROGRAM_NAME,$REAL_GROUP_ID,$REAL_USER_ID,$RS,$SIG,"
    "$SUBSCRIPT_SEPARATOR,$SUBSEP,$SYSTEM_FD_MAX,$UID,$WARNING,%INC,@ARGV,@INC";

constexpr std::string_view kKeys =
    "abs,accept,alarm,atan2,bind,binmode,bless,caller,chdir,chmod,chomp,chop,chown,chr,chroot,"
    "close,closedir,connect,cos,crypt,dbmclose,dbmopen,defined,delete,die,do,dump,each,else,"
    "elsif,endgrent,endhostent,endnetent,endprotoent,endpwent,endservent,eof,eval,exec,exists,"
    "exit,exp,fcntl,fileno,flock,for,foreach,fork,format,formline,getc,getgrent,getgrgid,"
    "getgrnam,gethostbyaddr,gethostbyname,gethostent,getlogin,getnetbyaddr,getnetbyname,"
    "getnetent,getpeername,getpgrp,getppid,getpriority,getprotobyname,getprotobynumber,"
    "getprotoent,getpwent,getpwnam,getpwuid,getservbyname,getservbyport,getservent,getsockname,"
    "getsockopt,glob,gmtime,goto,grep,hex,if,import,index,int,ioctl,join,keys,kill,last,lc,"
    "lcfirst,length,link,listen,local,localtime,log,lstat,m,map,mkdir,msgctl,msgget,msgrcv,"
    "msgsnd,my,next,no,oct,open,opendir,ord,pack,package,pipe,pop,pos,print,push,q,qq,quotemeta,"
    "qw,qx,rand,read,readdir,readlink,recv,redo,ref,rename,require,reset,return,reverse,"
    "rewinddir,rindex,rmdir,scalar,seek,seekdir,select,semctl,semget,semop,send,setgrent,"
    "sethostent,setnetent,setpgrp,setpriority,setprotoent,setpwent,setservent,setsockopt,shift,"
    "shmctl,shmget,shmread,shmwrite,shutdown,sin,sleep,socket,socketpair,sort,splice,split,"
    "sprintf,sqrt,srand,stat,study,sub,substr,symlink,syscall,sysread,system,syswrite,tell,"
    "telldir,tie,time,times,tr,truncate,uc,ucfirst,umask,undef,unless,unlink,unpack,unshift,"
    "untie,use,utime,values,vec,wait,waitpid,wantarray,warn,while,write";

}  // namespace

TSynPerlSyn::TSynPerlSyn(TComponent* owner)
    : TSynScannerOf(owner, EndOfLine, 0),
      m_keywords(kCharValues, kKeywordBuckets, TSynKeywordTable::TMatch::Exact, Identifier) {
  SetResumable(/*modernToo=*/false);
  m_commentAttri = AddStyle("Comment", fsItalic);
  m_identifierAttri = AddStyle("Identifier");
  m_invalidAttri = AddStyle("Illegal char");
  m_keyAttri = AddStyle("Reserved word", fsBold);
  m_numberAttri = AddStyle("Number");
  m_operatorAttri = AddStyle("Operator");
  m_pragmaAttri = AddStyle("Pragma", fsBold);
  m_spaceAttri = AddStyle("Space", 0, clWindow);
  m_stringAttri = AddStyle("String");
  m_symbolAttri = AddStyle("Symbol");
  m_variableAttri = AddStyle("Variable", fsBold);
  ConnectStyles();
  SetRoleStyles(m_commentAttri, m_identifierAttri, m_keyAttri, m_stringAttri, m_spaceAttri,
                m_symbolAttri);

  SetKindStyle(Comment, m_commentAttri);
  SetKindStyle(Identifier, m_identifierAttri);
  SetKindStyle(Key, m_keyAttri);
  SetKindStyle(Number, m_numberAttri);
  SetKindStyle(Operator, m_operatorAttri);
  SetKindStyle(Pragma, m_pragmaAttri);
  SetKindStyle(Space, m_spaceAttri);
  SetKindStyle(String, m_stringAttri);
  SetKindStyle(Symbol, m_symbolAttri);
  SetKindStyle(Unrecognized, m_invalidAttri);
  SetKindStyle(Variable, m_variableAttri);
  SetKindStyle(Pod, m_commentAttri);
  SetKindStyle(Data, m_commentAttri);

  FillKeywords();
  SetDefaultFilter("Perl Files (*.pl,*.pm,*.cgi)|*.pl;*.pm;*.cgi");
}

void TSynPerlSyn::FillKeywords() {
  m_keywords.AddList(kOperators, Operator);
  m_keywords.AddList(kPragmas, Pragma);
  m_keywords.AddList(kVariables, Variable);
  m_keywords.AddList(kKeys, Key);
}

TSynCharSet TSynPerlSyn::WordCharacters() const {
  static const TSynCharSet set = IdentifierWordCharacters("$%@");
  return set;
}

void TSynPerlSyn::AdvanceToken() {
  NextToken();
}

// The line loops have the rules inline (a function defined out of line is not inlined into
// TSynScannerOf's loops when the code is position-independent).
QM_INLINE_CALLEES void TSynPerlSyn::BeginLine(const char* text, int lineNumber) {
  StartLine(text, lineNumber);
  NextToken();
}

QM_INLINE_CALLEES void TSynPerlSyn::ScanToLineEnd() {
  if (m_syntax != TSynSyntax::Modern) {
    // The classic rules carry nothing from one line to the next (every line starts from the
    // same state), so no token on the rest of the line can change what is saved after it:
    // the scan goes straight to the line's end, where the walk would stop.
    if (m_tokenKind != EndOfLine) {
      m_run += static_cast<int>(std::strlen(m_line + m_run));
      m_tokenPos = m_run;
      m_tokenKind = EndOfLine;
    }
    return;
  }
  m_stateOnly = true;
  while (m_tokenKind != EndOfLine) NextToken();
  m_stateOnly = false;
}

QM_INLINE_CALLEES void TSynPerlSyn::ForEachToken(TTokenVisitor visit, void* context) {
  while (m_tokenKind != EndOfLine) {
    if (!visit(context, m_tokenPos, m_run - m_tokenPos, m_tokenKind,
               TSynScanner::CurrentTokenStyle()))
      return;
    NextToken();
  }
}

// The modern rules' entry, here so that the line loops have it inline: it notes what the
// token before leaves for a "/", and sends a code token to the modern rules only where one
// of theirs may start.
inline bool TSynPerlSyn::ModernProc() {
  if (m_run == 0) {
    m_heredocsOpened = 0;
    m_quoteOpenAt = -1;
    m_valueKind = -1;
  } else if (m_tokenKind != Space && m_tokenKind != Comment) {
    // The token before this one, still current in kind, from where it started.
    m_valueKind = m_tokenKind;
    m_valueStart = m_lastTokenStart;
    m_valueEnd = m_run;
  }
  m_lastTokenStart = m_run;
  const unsigned char c = At();
  if (c == 0 && m_heredocsOpened == 0) {  // the line's end, with no here-document to follow
    m_tokenKind = EndOfLine;
    return true;
  }
  if (c != 0 && m_range == 0 && m_run != 0 && !Is(c, kModernStart)) return false;
  return ModernRules();
}

// The commonest rules first, each by a test of its own, which the branch predictor follows
// better than one jump through a table; the rest by a switch.
inline void TSynPerlSyn::NextToken() {
  m_tokenPos = m_run;
  if (m_syntax == TSynSyntax::Modern && ModernProc()) return;
  const TRule rule = kRules[At()];
  if (rule == kSpaceRule) {
    SpaceProc();
    return;
  }
  if (rule == kWordRule) {
    WordProc();
    return;
  }
  if (rule == kSymbolRule) {
    m_tokenKind = Symbol;
    ++m_run;
    return;
  }
  if (rule == kOperatorRule) {
    OperatorProc();
    return;
  }
  if (rule == kNullRule) {
    m_tokenKind = EndOfLine;
    return;
  }
  switch (rule) {
    case kNumberRule:
      NumberProc();
      return;
    case kLFRule:
      m_tokenKind = Space;
      ++m_run;
      return;
    case kCRRule:
      m_tokenKind = Space;
      m_run += At(1) == '\n' ? 2 : 1;
      return;
    case kCommentRule:
      CommentProc();
      return;
    case kDoubleQuoteRule:
      DoubleQuoteProc();
      return;
    case kSingleQuoteRule:
      SingleQuoteProc();
      return;
    default:  // kUnknownRule: our text has no lead bytes of a multi-byte character set
      m_tokenKind = Unrecognized;
      ++m_run;
      return;
  }
}

inline void TSynPerlSyn::SpaceProc() {
  m_tokenKind = Space;
  int run = m_run + 1;
  while (Is(ByteAt(run), kWhite)) ++run;
  m_run = run;
}

inline void TSynPerlSyn::CommentProc() {
  m_tokenKind = Comment;
  m_run = static_cast<int>(FindAnyOrEnd(m_line + m_run + 1, "\r\n") - m_line);
}

inline void TSynPerlSyn::DoubleQuoteProc() {
  m_tokenKind = String;
  // Three quotes in a row open one string: the second and third do not close it.
  if (At(1) == '"' && At(2) == '"') m_run += 2;
  ScanQuoted('"', true);
}

inline void TSynPerlSyn::SingleQuoteProc() {
  m_tokenKind = String;
  ScanQuoted('\'', false);
}

// From the opening quote to the closing one, or to the end of the line. A backslash
// escapes the one byte after it, so "C:\\" closes at its last quote (tested by the
// "escaped backslash" cases); a backslash never escapes a line end.
inline void TSynPerlSyn::ScanQuoted(unsigned char quote, bool backslashEscapes) {
  int run = m_run;
  while (!Is(ByteAt(run), kEndOfLine)) {
    if (backslashEscapes && ByteAt(run) == '\\' &&
        (ByteAt(run + 1) == quote || ByteAt(run + 1) == '\\'))
      ++run;
    ++run;
    if (ByteAt(run) == quote) break;
  }
  // The closing quote belongs to the string, and so does a CR or LF it stopped at.
  m_run = ByteAt(run) != 0 ? run + 1 : run;
}

// The punctuation variables and the short forms of "%" and "x"; true when one was taken.
inline bool TSynPerlSyn::SpecialWordForm() {
  const unsigned char first = At();
  const unsigned char next = At(1);
  if (first == '$') {
    if (Is(next, kAfterDollar)) {
      m_tokenKind = Variable;
      m_run += 2;
      return true;
    }
    if (next == '^') {
      const unsigned char third = At(2);
      if (Is(third, kAfterCaret) || Is(third, kEndOfLine)) {
        m_tokenKind = Variable;
        m_run += Is(third, kEndOfLine) ? 2 : 3;
        return true;
      }
    }
    return false;
  }
  if (first == '%' || first == 'x') {
    if (Is(next, kEndOfLine) || next == '=') {
      m_tokenKind = Symbol;
      m_run += next == '=' ? 2 : 1;
      return true;
    }
  }
  return false;
}

inline void TSynPerlSyn::WordProc() {
  const unsigned char first = At();
  if (Is(first, kSpecialWord) && SpecialWordForm()) return;
  int run = m_run;
  if (m_stateOnly) {
    while (Is(ByteAt(run), kWordScan)) ++run;
    int next = run;
    while (ByteAt(next) - 1u < 32u) ++next;  // the blanks and breaks before the next token
    if (ByteAt(next) != '/') {
      m_tokenKind = Identifier;
      m_run = run;
      return;
    }
    run = m_run;
  }
  TSynHashSum hash = 0;  // the sum of the byte codes, as kCharValues gives them
  std::uint64_t lastBytes = 0;
  for (unsigned char c = first; Is(c, kWordScan); c = ByteAt(++run)) {
    hash += c;
    lastBytes = TSynKeywordTable::ShiftIn(lastBytes, c);
  }
  m_run = run;
  m_tokenKind = m_keywords.Lookup(m_line + m_tokenPos, run - m_tokenPos, HashOfSum(hash),
                                  lastBytes, Identifier);
}

inline void TSynPerlSyn::NumberProc() {
  if (At() == '.') {
    const unsigned char next = At(1);
    if (next == '.') {
      m_tokenKind = Symbol;
      m_run += At(2) == '.' ? 3 : 2;
      return;
    }
    if (next == '=' || next == '_' || (next >= 'A' && next <= 'Z') ||
        (next >= 'a' && next <= 'z')) {
      m_tokenKind = Symbol;
      m_run += next == '=' ? 2 : 1;
      return;
    }
  }
  m_tokenKind = Number;
  int run = m_run + 1;
  for (unsigned char c = ByteAt(run); Is(c, kNumberChar); c = ByteAt(++run)) {
    // "1..5" is a range, and a minus belongs to the number only before an exponent letter.
    const unsigned char next = ByteAt(run + 1);
    if (c == '.' && next == '.') break;
    if (c == '-' && next != 'e' && next != 'E') break;
  }
  m_run = run;
}

// The multi-byte operator symbols, longest first; the first byte alone is the fallback.
//   !=  !~   &&=  &&  &=   **=  **  *=   ++  +=   --  -=  ->   /=   ::
//   <<=  <=>  <<  <=   ==  =>  =~   >>=  >>  >=   ^=   ||=  ||  |=
inline void TSynPerlSyn::OperatorProc() {
  m_tokenKind = Symbol;
  const unsigned char first = At();
  const unsigned char next = At(1);
  int length = 1;
  // Tests rather than a switch, the commonest first: a jump through a table is the harder
  // one to predict.
  if (first == '=') {
    if (next == '=' || next == '>' || next == '~') length = 2;
  } else if (first == '-') {
    if (next == '>' || next == '-' || next == '=') length = 2;
  } else if (first == ':') {
    if (next == ':') length = 2;
  } else if (first == '<') {
    if (next == '<')
      length = At(2) == '=' ? 3 : 2;
    else if (next == '=')
      length = At(2) == '>' ? 3 : 2;
  } else if (first == '>') {
    if (next == '>')
      length = At(2) == '=' ? 3 : 2;
    else if (next == '=')
      length = 2;
  } else if (first == '/' || first == '^') {
    if (next == '=') length = 2;
  } else if (first == '+') {
    if (next == '+' || next == '=') length = 2;
  } else if (first == '!') {
    if (next == '=' || next == '~') length = 2;
  } else {
    // "&", "*" and "|": a doubled byte, with or without "=" after it, or the byte and "=".
    if (next == first)
      length = At(2) == '=' ? 3 : 2;
    else if (next == '=')
      length = 2;
  }
  m_run += length;
}

// Here, where the compiler sees AdvanceToken, so the line loop has it inline.
template class TSynScannerOf<TSynPerlSyn>;
