// HTML page highlighter. Tag names are looked up through the keyword buckets; entity
// references are found by the text rule, which stops the text token in front of them so that
// the ampersand rule can return the reference as a token of its own.
#include "highlight/languages/SynHighlighterHtml.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "highlight/SynFindStop.h"
#include "highlight/SynScanTools.h"

namespace {

const bool kRegistered = RegisterHighlighterClass<TSynHTMLSyn>("TSynHTMLSyn");

constexpr std::string_view kOpeningTags =
    "!DOCTYPE, A, ABBR, ACRONYM, ADDRESS, APPLET, AREA, B, BASE, BASEFONT, BGSOUND, BIG, BLINK, "
    "BLOCKQUOTE, BODY, BR, BUTTON, CAPTION, CENTER, CITE, CODE, COL, COLGROUP, COMMENT, DD, DEL, "
    "DFN, DIR, DIV, DL, DT, EM, EMBED, FIELDSET, FONT, FORM, FRAME, FRAMESET, H1, H2, H3, H4, H5, "
    "H6, HEAD, HR, HTML, I, IFRAME, ILAYER, IMG, INPUT, INS, ISINDEX, KBD, KEYGEN, LABEL, LAYER, "
    "LEGend, LI, LINK, LISTING, MAP, MARQUEE, MENU, META, MULTICOL, NEXTID, NOBR, NOEMBED, "
    "NOFRAMES, NOLAYER, NOSCRIPT, object, OL, OPTION, P, PARAM, PLAINTEXT, PRE, Q, S, SAMP, "
    "SCRIPT, SELECT, SERVER, SMALL, SPACER, SPAN, STRIKE, STRONG, STYLE, SUB, SUP, TABLE, TBODY, "
    "TD, TEXTAREA, TFOOT, TH, THEAD, TITLE, TR, TT, U, UL, var, WBR, XMP";
constexpr std::string_view kClosingTags =
    "/A, /ABBR, /ACRONYM, /ADDRESS, /APPLET, /B, /BIG, /BLINK, /BLOCKQUOTE, /BODY, /BUTTON, "
    "/CAPTION, /CENTER, /CITE, /CODE, /COLGROUP, /COMMENT, /DD, /DEL, /DFN, /DIR, /DIV, /DL, /DT, "
    "/EM, /EMBED, /FIELDSET, /FONT, /FORM, /FRAMESET, /H1, /H2, /H3, /H4, /H5, /H6, /HEAD, /HTML, "
    "/I, /IFRAME, /ILAYER, /INS, /KBD, /LABEL, /LAYER, /LEGend, /LI, /LISTING, /MAP, /MARQUEE, "
    "/MENU, /MULTICOL, /NOBR, /NOEMBED, /NOFRAMES, /NOLAYER, /NOSCRIPT, /object, /OL, /OPTION, /P, "
    "/PRE, /Q, /S, /SAMP, /SCRIPT, /SELECT, /SERVER, /SMALL, /SPAN, /STRIKE, /STRONG, /STYLE, "
    "/SUB, /SUP, /TABLE, /TBODY, /TD, /TEXTAREA, /TFOOT, /TH, /THEAD, /TITLE, /TR, /TT, /U, /UL, "
    "/var, /XMP";

constexpr std::array<std::string_view, TSynHTMLSyn::kEntityCount> kEntities = {
    "&Alpha;",    "&Beta;",   "&Gamma;",   "&Delta;",   "&Epsilon;", "&Zeta;",    "&Eta;",
    "&Theta;",    "&Iota;",   "&Kappa;",   "&Lambda;",  "&Mu;",      "&Nu;",      "&Xi;",
    "&Omicron;",  "&Pi;",     "&Rho;",     "&Sigma;",   "&Tau;",     "&Upsilon;", "&Phi;",
    "&Chi;",      "&Psi;",    "&Omega;",   "&alpha;",   "&beta;",    "&gamma;",   "&delta;",
    "&epsilon;",  "&zeta;",   "&eta;",     "&theta;",   "&iota;",    "&kappa;",   "&lambda;",
    "&mu;",       "&nu;",     "&xi;",      "&omicron;", "&pi;",      "&rho;",     "&sigmaf;",
    "&sigma;",    "&tau;",    "&upsilon;", "&phi;",     "&chi;",     "&psi;",     "&omega;",
    "&thetasym;", "&upsih;",  "&piv;",     "&bull;",    "&hellip;",  "&prime;",   "&Prime;",
    "&oline;",    "&frasl;",  "&weierp;",  "&image;",   "&real;",    "&trade;",   "&alefsym;",
    "&larr;",     "&uarr;",   "&rarr;",    "&darr;",    "&harr;",    "&crarr;",   "&lArr;",
    "&uArr;",     "&rArr;",   "&dArr;",    "&hArr;",    "&forall;",  "&part;",    "&exist;",
    "&empty;",    "&nabla;",  "&isin;",    "&notin;",   "&ni;",      "&prod;",    "&sum;",
    "&minus;",    "&lowast;", "&radic;",   "&prop;",    "&infin;",   "&ang;",     "&and;",
    "&or;",       "&cap;",    "&cup;",     "&int;",     "&there4;",  "&sim;",     "&cong;",
    "&asymp;",    "&ne;",     "&equiv;",   "&le;",      "&ge;",      "&sub;",     "&sup;",
    "&nsub;",     "&sube;",   "&supe;",    "&oplus;",   "&otimes;",  "&perp;",    "&sdot;",
    "&lceil;",    "&rceil;",  "&lfloor;",  "&rfloor;",  "&lang;",    "&rang;",    "&loz;",
    "&spades;",   "&clubs;",  "&hearts;",  "&diams;",   "&lsquo;",   "&rsquo;",   "&sbquo;",
    "&ldquo;",    "&rdquo;",  "&bdquo;",   "&dagger;",  "&Dagger;",  "&permil;",  "&lsaquo;",
    "&rsaquo;",   "&quot;",   "&amp;",     "&lt;",      "&gt;",      "&ndash;",   "&mdash;",
    "&nbsp;",     "&thinsp;", "&ensp;",    "&emsp;",    "&iexcl;",   "&cent;",    "&pound;",
    "&curren;",   "&yen;",    "&brvbar;",  "&brkbar;",  "&sect;",    "&uml;",     "&die;",
    "&copy;",     "&ordf;",   "&laquo;",   "&not;",     "&shy;",     "&reg;",     "&macr;",
    "&hibar;",    "&deg;",    "&plusmn;",  "&sup2;",    "&sup3;",    "&acute;",   "&micro;",
    "&para;",     "&middot;", "&cedil;",   "&sup1;",    "&ordm;",    "&raquo;",   "&frac14;",
    "&frac12;",   "&frac34;", "&iquest;",  "&Agrave;",  "&Aacute;",  "&Acirc;",   "&Atilde;",
    "&Auml;",     "&Aring;",  "&AElig;",   "&Ccedil;",  "&Egrave;",  "&Eacute;",  "&Ecirc;",
    "&Euml;",     "&Igrave;", "&Iacute;",  "&Icirc;",   "&Iuml;",    "&ETH;",     "&Ntilde;",
    "&Ograve;",   "&Oacute;", "&Ocirc;",   "&Otilde;",  "&Ouml;",    "&times;",   "&Oslash;",
    "&Ugrave;",   "&Uacute;", "&Ucirc;",   "&Uuml;",    "&Yacute;",  "&THORN;",   "&szlig;",
    "&agrave;",   "&aacute;", "&acirc;",   "&atilde;",  "&auml;",    "&aring;",   "&aelig;",
    "&ccedil;",   "&egrave;", "&eacute;",  "&ecirc;",   "&euml;",    "&igrave;",  "&iacute;",
    "&icirc;",    "&iuml;",   "&eth;",     "&ntilde;",  "&ograve;",  "&oacute;",  "&ocirc;",
    "&otilde;",   "&ouml;",   "&divide;",  "&oslash;",  "&ugrave;",  "&uacute;",  "&ucirc;",
    "&uuml;",     "&yacute;", "&thorn;",   "&yuml;",    "&euro;",    "&OElig;",   "&oelig;",
    "&scaron;",   "&Scaron;", "&fnof;",    "&circ;"};

constexpr bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}
constexpr bool IsTagLetter(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '!' || c == '/';
}
constexpr auto kTagLetters = ByteClass(IsTagLetter);
constexpr auto kDigits = ByteClass([](int c) { return c >= '0' && c <= '9'; });
constexpr unsigned char LowerAscii(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}
constexpr bool IsLineBreakOrEnd(unsigned char c) {
  return c == 0 || c == '\r' || c == '\n';
}
// Following characters of a white-space token: 1 to 8, 11, 12, 14 to 32 (a tab starts anew).
constexpr bool IsFollowingSpace(unsigned char c) {
  return c != 0 && c <= 32 && c != '\t' && c != '\n' && c != '\r';
}

// Characters that end a run of plain text or make the text rule look closer.
constexpr auto kTextStops = ByteClass([](int c) { return c < 32 || c == '<' || c == '&'; });

// What ends a quoted value: its quote or the line's end.
constexpr auto kStringStops =
    ByteClass([](int c) { return c == 0 || c == '\r' || c == '\n' || c == '"'; });

// The first position at or after `run` whose byte is in `stops`, four bytes a step: most
// runs of text are long, and the unrolled test keeps the loop's own cost off each byte.
inline int SkipToStop(const unsigned char* line, int run, const std::array<bool, 256>& stops) {
  while (true) {
    if (stops[line[run]]) return run;
    if (stops[line[run + 1]]) return run + 1;
    if (stops[line[run + 2]]) return run + 2;
    if (stops[line[run + 3]]) return run + 3;
    run += 4;
  }
}

// The first position at or after `from` whose byte is outside the class, four bytes a step
// (the class never holds NUL).
inline int SkipWhile(const unsigned char* line, int from, const TByteClass& cls) {
  while (true) {
    if (!cls[line[from]]) return from;
    if (!cls[line[from + 1]]) return from + 1;
    if (!cls[line[from + 2]]) return from + 2;
    if (!cls[line[from + 3]]) return from + 3;
    from += 4;
  }
}

// Eight bytes loaded from memory as the number shifting them in one by one would build.
inline std::uint64_t ToBigEndian(std::uint64_t loaded) {
  if constexpr (std::endian::native == std::endian::big) return loaded;
#if defined(__GNUC__) || defined(__clang__)
  return __builtin_bswap64(loaded);
#else
  std::uint64_t swapped = 0;
  for (int i = 0; i < 8; ++i) swapped = swapped << 8 | ((loaded >> (8 * i)) & 0xFF);
  return swapped;
#endif
}

// Characters that end an attribute name or other word inside a tag.
constexpr auto kIdentifierStops =
    ByteClass([](int c) { return c <= 32 || c == '"' || c == '=' || c == '>'; });

// The entity table split by the letter after "&" (small), each list in table order, so that
// the first match is the one a walk of the whole table finds.
using TEntityLists = std::array<std::vector<std::int16_t>, 256>;
const TEntityLists& EntitiesByLetter() {
  static const TEntityLists lists = [] {
    TEntityLists l;
    for (size_t i = 0; i < kEntities.size(); ++i)
      l[LowerAscii(static_cast<unsigned char>(kEntities[i][1]))].push_back(
          static_cast<std::int16_t>(i));
    return l;
  }();
  return lists;
}

}  // namespace

const TSynValueTable& TSynHTMLSyn::CharValues() {
  static constexpr TSynValueTable values = ValueTable([](int c) {
    if (c >= 'A' && c <= 'Z') return c - 64;
    if (c >= 'a' && c <= 'z') return c - 96;
    if (c == '!') return 123;
    if (c == '/') return 122;
    return 0;
  });
  return values;
}

int TSynHTMLSyn::TagHash(std::string_view name) {
  const TSynValueTable& values = CharValues();
  TSynHashSum hash = 0;
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    hash += static_cast<TSynHashSum>(IsDigit(c) ? c - '0' : values[c]);
  }
  return HashOfSum(hash);
}

const std::array<std::string_view, TSynHTMLSyn::kEntityCount>& TSynHTMLSyn::Entities() {
  return kEntities;
}

TSynHTMLSyn::TSynHTMLSyn(TComponent* owner)
    : TSynScannerOf(owner, EndOfLine, InText),
      m_keywords(CharValues(), kBucketCount, TSynKeywordTable::TMatch::ByValue, UndefKey) {
  (void)kRegistered;
  m_aspAttri = AddStyle("Asp", 0, clBlack, clYellow);
  m_commentAttri = AddStyle("Comment");
  m_identifierAttri = AddStyle("Identifier", fsBold);
  m_keyAttri = AddStyle("Reserved word", fsBold, RGB(128, 0, 255));
  m_spaceAttri = AddStyle("Space");
  m_symbolAttri = AddStyle("Symbol", fsBold);
  m_textAttri = AddStyle("Text");
  m_undefKeyAttri = AddStyle("Unknown word", fsBold, clRed);
  m_valueAttri = AddStyle("Value", 0, RGB(0, 128, 255));
  m_andAttri = AddStyle("Escape ampersand", fsBold, clLime);
  ConnectStyles();
  SetRoleStyles(m_commentAttri, m_identifierAttri, m_keyAttri, nullptr, m_spaceAttri,
                m_symbolAttri);

  SetKindStyle(And, m_andAttri);
  SetKindStyle(ASP, m_aspAttri);
  SetKindStyle(Comment, m_commentAttri);
  SetKindStyle(Identifier, m_identifierAttri);
  SetKindStyle(Key, m_keyAttri);
  SetKindStyle(Space, m_spaceAttri);
  SetKindStyle(String, m_valueAttri);
  SetKindStyle(Symbol, m_symbolAttri);
  SetKindStyle(Text, m_textAttri);
  SetKindStyle(UndefKey, m_undefKeyAttri);
  SetKindStyle(Value, m_valueAttri);

  AddTagNames();
  m_range = InText;
  SetDefaultFilter("HTML Document (*.htm,*.html)|*.htm;*.html");
  m_entityIndex = -1;
}

void TSynHTMLSyn::AddTagNames() {
  // Digits add their own value to a tag name's hash, so the plain sum does not do.
  for (std::string_view list : {kOpeningTags, kClosingTags}) {
    size_t start = 0;
    while (start < list.size()) {
      size_t comma = list.find(',', start);
      if (comma == std::string_view::npos) comma = list.size();
      std::string_view name = list.substr(start, comma - start);
      while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
      m_keywords.Add(name, Key, TagHash(name));
      start = comma + 1;
    }
  }
  // The buckets again as packed names: tag words are letters, "!", "/" and then digits, and
  // each of those bytes matches by its value only itself (a letter also its other case,
  // digits each other, but the digits' own values in the hash tell them apart), so a packed
  // comparison of the case-folded bytes decides as the bucket's test does.
  for (int b = 0; b < kBucketCount; ++b) {
    m_tagStart[static_cast<size_t>(b)] = static_cast<std::uint16_t>(m_tags.size());
    for (const TSynKeywordTable::Entry& e : m_keywords.Bucket(b)) {
      if (e.keyword.size() > static_cast<size_t>(kTagPackBytes))
        throw std::logic_error("tag name too long to pack: " + e.keyword);
      TPackedTag tag{};
      PackTag(reinterpret_cast<const unsigned char*>(e.keyword.data()),
              static_cast<int>(e.keyword.size()), tag);
      m_tags.push_back(tag);
    }
  }
  m_tagStart[kBucketCount] = static_cast<std::uint16_t>(m_tags.size());
  for (const TPackedTag& tag : m_tags) {
    if (tag.length > 8 || IsShortTag(tag.last)) continue;
    std::size_t slot = ShortTagSlot(tag.last);
    while (m_shortTags[slot] != 0) slot = (slot + 1) % kShortTagSlots;
    m_shortTags[slot] = tag.last;
  }
}

TSynCharSet TSynHTMLSyn::WordCharacters() const {
  static const TSynCharSet set = IdentifierWordCharacters();
  return set;
}

// The rules are inline: in position-independent code a function with external linkage could
// be replaced at load time, so the compiler would call each one rather than inline it into
// the line loop.
inline void TSynHTMLSyn::AdvanceToken() {
  m_tokenPos = m_run;
  switch (m_range) {
    case InAsp:
      AspRule();
      break;
    case InComment:
      CommentRule();
      break;
    case InText:
      TextRule();
      break;
    default:
      Dispatch(At());
      break;
  }
}

// A switch rather than a table of rule functions: the compiler inlines every rule into the
// line loop, where the scan position and state stay in registers between tokens.
inline void TSynHTMLSyn::Dispatch(unsigned char c) {
  switch (c) {
    case 0:
      EndOfLineRule();
      break;
    case '\n':
      LineFeedRule();
      break;
    case '\r':
      CarriageReturnRule();
      break;
    case '"':
      StringRule();
      break;
    case '&':
      AmpersandRule();
      break;
    case '<':
      TagOpenRule();
      break;
    case '=':
      EqualsRule();
      break;
    case '>':
      TagCloseRule();
      break;
    default:
      if (c <= 32)
        SpaceRule();
      else
        WordRule();
      break;
  }
}

// ---- dispatch rules ----

inline void TSynHTMLSyn::EndOfLineRule() {
  m_tokenKind = EndOfLine;
}

inline void TSynHTMLSyn::SpaceRule() {
  const unsigned char* line = Bytes();
  int run = m_run + 1;
  while (IsFollowingSpace(line[run])) ++run;
  m_run = run;
  m_tokenKind = Space;
}

inline void TSynHTMLSyn::LineFeedRule() {
  ++m_run;
  m_tokenKind = Space;
}

inline void TSynHTMLSyn::CarriageReturnRule() {
  ++m_run;
  if (At() == '\n') ++m_run;
  m_tokenKind = Space;
}

inline void TSynHTMLSyn::StringRule() {
  if (m_range == ValueNext) {
    m_tokenKind = Value;
    m_range = InTag;
  } else {
    m_tokenKind = String;
  }
  const unsigned char* line = Bytes();
  // The string ends with its line when no closing quote follows; nothing records it.
  int run = SkipToStop(line, m_run + 1, kStringStops);
  if (line[run] == '"') ++run;
  m_run = run;
}

inline int TSynHTMLSyn::NumericReferenceLength(bool& terminated) const {
  int len = 2;
  while (IsDigit(At(len))) ++len;
  terminated = At(len) == ';';
  return len;
}

inline void TSynHTMLSyn::AmpersandRule() {
  // The pending entity is checked again at the scan position: a state restored from outside
  // may reach this rule with an index left over from another line.
  if (m_entityIndex >= 0 && EntityAt(m_run) == m_entityIndex) {
    m_run += static_cast<int>(kEntities[static_cast<size_t>(m_entityIndex)].size());
    m_tokenKind = And;
  } else if (At(1) == '#') {
    bool terminated = false;
    m_run += NumericReferenceLength(terminated);
    if (terminated) ++m_run;
    m_tokenKind = terminated ? And : Text;
  } else {
    // An empty token: the text rule takes the "&" on the next call.
    m_tokenKind = Text;
  }
  m_entityIndex = -1;
  m_range = InText;
}

inline void TSynHTMLSyn::TagOpenRule() {
  if (At(1) == '!' && At(2) == '-' && At(3) == '-') {
    m_run += 4;
    m_tokenKind = Comment;
    m_range = InComment;
  } else if (At(1) == '%') {
    m_run += 2;
    m_tokenKind = ASP;
    m_range = InAsp;
  } else {
    ++m_run;
    m_tokenKind = Symbol;
    m_range = TagNameNext;
  }
}

inline void TSynHTMLSyn::EqualsRule() {
  ++m_run;
  m_tokenKind = Symbol;
  m_range = ValueNext;
}

inline void TSynHTMLSyn::TagCloseRule() {
  ++m_run;
  m_tokenKind = Symbol;
  m_range = InText;
}

inline void TSynHTMLSyn::WordRule() {
  switch (m_range) {
    case TagNameNext:
      m_range = InTag;
      TagNameRule();
      break;
    case ValueNext:
      m_range = InTag;
      ValueWordRule();
      break;
    default:
      IdentifierRule();
      break;
  }
}

// ---- state rules ----

inline int TSynHTMLSyn::EntityAt(int pos) const {
  const unsigned char* at = Bytes() + pos;
  for (const std::int16_t index : EntitiesByLetter()[LowerAscii(at[1])]) {
    const std::string_view entity = kEntities[static_cast<size_t>(index)];
    size_t k = 2;  // "&" and the first letter already agree
    // A mismatch at the line's NUL stops the comparison before it runs past the line.
    while (k < entity.size() &&
           LowerAscii(at[k]) == LowerAscii(static_cast<unsigned char>(entity[k])))
      ++k;
    if (k == entity.size()) return index;
  }
  return -1;
}

inline void TSynHTMLSyn::TextRule() {
  const unsigned char* line = Bytes();
  const unsigned char first = line[m_run];
  if (first < 32 || first == '<') {
    Dispatch(first);
    return;
  }
  m_tokenKind = Text;
  const TByteClass& stops = kTextStops;
  int run = m_run;
  while (true) {
    run = SkipToStop(line, run, stops);
    if (line[run] != '&') break;
    if (line[run + 1] == '#') {
      m_run = run;
      bool terminated = false;
      const int len = NumericReferenceLength(terminated);
      if (terminated)
        m_range = EntityNext;
      else
        run += len;
      break;
    }
    const int entity = EntityAt(run);
    if (entity >= 0) {
      m_entityIndex = entity;
      m_range = EntityNext;
      break;
    }
    ++run;
  }
  m_run = run;
}

inline void TSynHTMLSyn::AspRule() {
  const unsigned char* line = Bytes();
  int run = m_run;
  if (IsLineBreakOrEnd(line[run])) {
    Dispatch(line[run]);
    return;
  }
  m_tokenKind = ASP;
  for (; !IsLineBreakOrEnd(line[run]); ++run) {
    // The "%" may be the opener's own, which lies before this token.
    if (line[run] == '>' && run >= 1 && line[run - 1] == '%') {
      ++run;
      m_range = InText;
      break;
    }
  }
  m_run = run;
}

inline void TSynHTMLSyn::CommentRule() {
  const unsigned char* line = Bytes();
  int run = m_run;
  if (IsLineBreakOrEnd(line[run])) {
    Dispatch(line[run]);
    return;
  }
  m_tokenKind = Comment;
  for (; !IsLineBreakOrEnd(line[run]); ++run) {
    // The "--" may be the opener's own, which lies before this token.
    if (line[run] == '>' && run >= 2 && line[run - 1] == '-' && line[run - 2] == '-') {
      ++run;
      m_range = InText;
      break;
    }
  }
  m_run = run;
}

inline void TSynHTMLSyn::TagNameRule() {
  const unsigned char* line = Bytes();
  const int start = m_run;
  const int run = SkipWhile(line, SkipWhile(line, start, kTagLetters), kDigits);
  m_run = run;
  const int length = run - start;
  if (length <= 8) {
    std::uint64_t packed = 0;
    if (run >= 8) {
      // The eight bytes that end with the word lie in the line: one load, letters folded
      // (the other bytes of a tag word keep their value under the fold), the bytes before
      // the word masked off.
      std::uint64_t last8 = 0;
      std::memcpy(&last8, line + run - 8, 8);
      packed = ToBigEndian(last8) | 0x2020202020202020ull;
      if (length < 8) packed &= (std::uint64_t{1} << (8 * length)) - 1;
    } else {
      for (int i = start; i < run; ++i) packed = packed << 8 | (line[i] | 0x20u);
    }
    // A tag name's word has its hash, which lies within the table.
    if (IsShortTag(packed)) {
      m_tokenKind = Key;
      return;
    }
  }
  // Summed without a bound: the values are small and never negative, so the sum passes the
  // table's end exactly when a sum stopped there would, and 64 bits do not overflow.
  const TSynValueTable& values = CharValues();
  std::uint64_t sum = 0;
  std::uint64_t last = 0;  // the last eight bytes, case-folded
  for (int i = start; i < run; ++i) {
    const unsigned char c = line[i];
    sum += static_cast<std::uint64_t>(IsDigit(c) ? c - '0' : values[c]);
    last = last << 8 | (c | 0x20u);
  }
  if (sum >= static_cast<std::uint64_t>(kBucketCount))
    m_tokenKind = Identifier;
  else if (length <= 8)
    m_tokenKind = UndefKey;
  else
    m_tokenKind = TagKind(start, run, static_cast<int>(sum), last);
}

inline int TSynHTMLSyn::TagKind(int start, int end, int hash, std::uint64_t last) const {
  const int length = end - start;
  const auto bucket = static_cast<size_t>(hash);
  if (length <= 8) {
    for (unsigned k = m_tagStart[bucket]; k < m_tagStart[bucket + 1]; ++k)
      if (m_tags[k].last == last && m_tags[k].length == length) return Key;
    return UndefKey;
  }
  if (length > kTagPackBytes) return UndefKey;
  TPackedTag word{};
  PackTag(Bytes() + start, length, word);
  for (unsigned k = m_tagStart[bucket]; k < m_tagStart[bucket + 1]; ++k)
    if (m_tags[k].low == word.low && m_tags[k].high == word.high) return Key;
  return UndefKey;
}

inline void TSynHTMLSyn::ValueWordRule() {
  const unsigned char* line = Bytes();
  int run = m_run + 1;
  while (line[run] > 32 && line[run] != '>') ++run;
  m_run = run;
  m_tokenKind = Value;
}

inline void TSynHTMLSyn::IdentifierRule() {
  const unsigned char* line = Bytes();
  const int run = SkipToStop(line, m_run + 1, kIdentifierStops);
  m_run = run;
  m_tokenKind = Identifier;
}

// Only the line state is wanted, so each state passes the bytes that cannot change it in one
// loop. In text only "<" matters: an entity or character reference goes back to text, and
// none of its bytes is "<". Comments and server script end at a ">" after "--" or "%",
// bytes before the token included, as their rules look back. In a tag a word passes as its
// rule takes it (an attribute name takes "<" and "&", a value word also quotes and "="), and
// a state other than those the rules set stays as it is, as it does through the walk. An
// entity the text rule has found but not yet returned is left to the real rules.
// Not flattened: the block reads may not be inlined into code that checks its reads.
void TSynHTMLSyn::ScanToLineEnd() {
  while (m_entityIndex >= 0 && m_tokenKind != EndOfLine) AdvanceToken();
  if (m_tokenKind == EndOfLine) return;
  const char* const line = m_line;
  const char* p = line + m_run;
  TLineState range = m_range;
  const auto* bytes = reinterpret_cast<const unsigned char*>(line);
  if (range == InText) goto text;
  if (range == InComment) goto comment;
  if (range == InAsp) goto asp;

tag:
  for (;;) {
    const auto c = static_cast<unsigned char>(*p);
    switch (c) {
      case 0:
        goto done;
      case '"':
        if (range == ValueNext) range = InTag;
        p = line + FindStop<false, '"', '\r', '\n'>(line, static_cast<int>(p + 1 - line));
        if (*p == '"') ++p;
        break;
      case '<':
        goto open;
      case '=':
        ++p;
        range = ValueNext;
        break;
      case '&':
      case '>':
        ++p;
        range = InText;
        goto text;
      default:
        if (c <= 32) {
          ++p;
        } else if (range == TagNameNext) {
          range = InTag;
          const int start = static_cast<int>(p - line);
          p = line + SkipWhile(bytes, SkipWhile(bytes, start, kTagLetters), kDigits);
        } else if (range == ValueNext) {
          range = InTag;
          ++p;
          while (static_cast<unsigned char>(*p) > 32 && *p != '>') ++p;
        } else {
          p = line + FindStop<true, ' ', '"', '=', '>'>(line, static_cast<int>(p + 1 - line));
        }
        break;
    }
  }

text:
  p = line + FindStop<false, '<'>(line, static_cast<int>(p - line));
  if (*p == 0) goto done;
open:  // as TagOpenRule
  if (p[1] == '!' && p[2] == '-' && p[3] == '-') {
    p += 4;
    range = InComment;
    goto comment;
  }
  if (p[1] == '%') {
    p += 2;
    range = InAsp;
    goto asp;
  }
  ++p;
  range = TagNameNext;
  goto tag;

comment:
  for (;;) {
    p = line + FindStop<false, '>'>(line, static_cast<int>(p - line));
    if (*p == 0) goto done;
    if (p - line >= 2 && p[-1] == '-' && p[-2] == '-') {
      ++p;
      range = InText;
      goto text;
    }
    ++p;
  }

asp:
  for (;;) {
    p = line + FindStop<false, '>'>(line, static_cast<int>(p - line));
    if (*p == 0) goto done;
    if (p - line >= 1 && p[-1] == '%') {
      ++p;
      range = InText;
      goto text;
    }
    ++p;
  }

done:
  m_range = range;
  m_run = static_cast<int>(p - line);
  m_tokenPos = m_run;
  m_tokenKind = EndOfLine;
}

template class TSynScannerOf<TSynHTMLSyn>;
