// Style sheets as written today: whole hyphenated property names (standard and vendor
// prefixed), custom properties, at-rules, numbers with their units, colours, strings in
// either quote with escapes, !important, pseudo-classes and pseudo-elements. The brace depth
// in the line state tells a declaration's "color:red" from a selector's "a:hover".
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "highlight/SynScanTools.h"
#include "highlight/SynFindStop.h"
#include "highlight/languages/SynHighlighterCss.h"

namespace {

// Every property name of the current standard snapshot, plus the long-standing ones still
// in wide use. Matched without regard to case, as the language does.
constexpr const char* kProperties =
    "accent-color, align-content, align-items, align-self, align-tracks, alignment-baseline, "
    "all, anchor-name, animation, animation-composition, animation-delay, animation-direction, "
    "animation-duration, animation-fill-mode, animation-iteration-count, animation-name, "
    "animation-play-state, animation-range, animation-range-end, animation-range-start, "
    "animation-timeline, animation-timing-function, appearance, aspect-ratio, "
    "backdrop-filter, backface-visibility, background, background-attachment, "
    "background-blend-mode, background-clip, background-color, background-image, "
    "background-origin, background-position, background-position-x, background-position-y, "
    "background-repeat, background-size, baseline-shift, baseline-source, block-size, border, "
    "border-block, border-block-color, border-block-end, border-block-end-color, "
    "border-block-end-style, border-block-end-width, border-block-start, "
    "border-block-start-color, border-block-start-style, border-block-start-width, "
    "border-block-style, border-block-width, border-bottom, border-bottom-color, "
    "border-bottom-left-radius, border-bottom-right-radius, border-bottom-style, "
    "border-bottom-width, border-collapse, border-color, border-end-end-radius, "
    "border-end-start-radius, border-image, border-image-outset, border-image-repeat, "
    "border-image-slice, border-image-source, border-image-width, border-inline, "
    "border-inline-color, border-inline-end, border-inline-end-color, border-inline-end-style, "
    "border-inline-end-width, border-inline-start, border-inline-start-color, "
    "border-inline-start-style, border-inline-start-width, border-inline-style, "
    "border-inline-width, border-left, border-left-color, border-left-style, border-left-width, "
    "border-radius, border-right, border-right-color, border-right-style, border-right-width, "
    "border-spacing, border-start-end-radius, border-start-start-radius, border-style, "
    "border-top, border-top-color, border-top-left-radius, border-top-right-radius, "
    "border-top-style, border-top-width, border-width, bottom, box-decoration-break, "
    "box-shadow, box-sizing, break-after, break-before, break-inside, caption-side, caret, "
    "caret-color, caret-shape, clear, clip, clip-path, clip-rule, color, color-interpolation, "
    "color-interpolation-filters, color-scheme, column-count, column-fill, column-gap, "
    "column-rule, column-rule-color, column-rule-style, column-rule-width, column-span, "
    "column-width, columns, contain, contain-intrinsic-block-size, contain-intrinsic-height, "
    "contain-intrinsic-inline-size, contain-intrinsic-size, contain-intrinsic-width, "
    "container, container-name, container-type, content, content-visibility, counter-increment, "
    "counter-reset, counter-set, cursor, cx, cy, d, direction, display, dominant-baseline, "
    "empty-cells, field-sizing, fill, fill-opacity, fill-rule, filter, flex, flex-basis, "
    "flex-direction, flex-flow, flex-grow, flex-shrink, flex-wrap, float, flood-color, "
    "flood-opacity, font, font-family, font-feature-settings, font-kerning, "
    "font-language-override, font-optical-sizing, font-palette, font-size, font-size-adjust, "
    "font-stretch, font-style, font-synthesis, font-synthesis-position, "
    "font-synthesis-small-caps, font-synthesis-style, font-synthesis-weight, font-variant, "
    "font-variant-alternates, font-variant-caps, font-variant-east-asian, font-variant-emoji, "
    "font-variant-ligatures, font-variant-numeric, font-variant-position, "
    "font-variation-settings, font-weight, font-width, forced-color-adjust, gap, grid, "
    "grid-area, grid-auto-columns, grid-auto-flow, grid-auto-rows, grid-column, "
    "grid-column-end, grid-column-gap, grid-column-start, grid-gap, grid-row, grid-row-end, "
    "grid-row-gap, grid-row-start, grid-template, grid-template-areas, grid-template-columns, "
    "grid-template-rows, hanging-punctuation, height, hyphenate-character, "
    "hyphenate-limit-chars, hyphens, image-orientation, image-rendering, image-resolution, "
    "ime-mode, initial-letter, inline-size, inset, inset-area, inset-block, inset-block-end, "
    "inset-block-start, inset-inline, inset-inline-end, inset-inline-start, isolation, "
    "justify-content, justify-items, justify-self, justify-tracks, left, letter-spacing, "
    "lighting-color, line-break, line-clamp, line-height, line-height-step, list-style, "
    "list-style-image, list-style-position, list-style-type, margin, margin-block, "
    "margin-block-end, margin-block-start, margin-bottom, margin-inline, margin-inline-end, "
    "margin-inline-start, margin-left, margin-right, margin-top, margin-trim, marker, "
    "marker-end, marker-mid, marker-start, mask, mask-border, mask-border-mode, "
    "mask-border-outset, mask-border-repeat, mask-border-slice, mask-border-source, "
    "mask-border-width, mask-clip, mask-composite, mask-image, mask-mode, mask-origin, "
    "mask-position, mask-repeat, mask-size, mask-type, math-depth, math-shift, math-style, "
    "max-block-size, max-height, max-inline-size, max-width, min-block-size, min-height, "
    "min-inline-size, min-width, mix-blend-mode, object-fit, object-position, offset, "
    "offset-anchor, offset-distance, offset-path, offset-position, offset-rotate, opacity, "
    "order, orphans, outline, outline-color, outline-offset, outline-style, outline-width, "
    "overflow, overflow-anchor, overflow-block, overflow-clip-margin, overflow-inline, "
    "overflow-wrap, overflow-x, overflow-y, overlay, overscroll-behavior, "
    "overscroll-behavior-block, overscroll-behavior-inline, overscroll-behavior-x, "
    "overscroll-behavior-y, padding, padding-block, padding-block-end, padding-block-start, "
    "padding-bottom, padding-inline, padding-inline-end, padding-inline-start, padding-left, "
    "padding-right, padding-top, page, page-break-after, page-break-before, "
    "page-break-inside, paint-order, perspective, perspective-origin, place-content, "
    "place-items, place-self, pointer-events, position, position-anchor, position-area, "
    "position-try, position-try-fallbacks, position-try-order, position-visibility, "
    "print-color-adjust, quotes, r, resize, right, rotate, row-gap, ruby-align, ruby-position, "
    "rx, ry, scale, scroll-behavior, scroll-margin, scroll-margin-block, "
    "scroll-margin-block-end, scroll-margin-block-start, scroll-margin-bottom, "
    "scroll-margin-inline, scroll-margin-inline-end, scroll-margin-inline-start, "
    "scroll-margin-left, scroll-margin-right, scroll-margin-top, scroll-padding, "
    "scroll-padding-block, scroll-padding-block-end, scroll-padding-block-start, "
    "scroll-padding-bottom, scroll-padding-inline, scroll-padding-inline-end, "
    "scroll-padding-inline-start, scroll-padding-left, scroll-padding-right, "
    "scroll-padding-top, scroll-snap-align, scroll-snap-stop, scroll-snap-type, "
    "scroll-timeline, scroll-timeline-axis, scroll-timeline-name, scrollbar-color, "
    "scrollbar-gutter, scrollbar-width, shape-image-threshold, shape-margin, shape-outside, "
    "shape-rendering, speak, speak-as, stop-color, stop-opacity, stroke, stroke-dasharray, "
    "stroke-dashoffset, stroke-linecap, stroke-linejoin, stroke-miterlimit, stroke-opacity, "
    "stroke-width, tab-size, table-layout, text-align, text-align-last, text-anchor, "
    "text-box, text-box-edge, text-box-trim, text-combine-upright, text-decoration, "
    "text-decoration-color, text-decoration-line, text-decoration-skip, "
    "text-decoration-skip-ink, text-decoration-style, text-decoration-thickness, "
    "text-emphasis, text-emphasis-color, text-emphasis-position, text-emphasis-style, "
    "text-indent, text-justify, text-orientation, text-overflow, text-rendering, text-shadow, "
    "text-size-adjust, text-spacing-trim, text-transform, text-underline-offset, "
    "text-underline-position, text-wrap, text-wrap-mode, text-wrap-style, timeline-scope, "
    "top, touch-action, transform, transform-box, transform-origin, transform-style, "
    "transition, transition-behavior, transition-delay, transition-duration, "
    "transition-property, transition-timing-function, translate, unicode-bidi, user-select, "
    "vector-effect, vertical-align, view-timeline, view-timeline-axis, view-timeline-inset, "
    "view-timeline-name, view-transition-class, view-transition-name, visibility, "
    "white-space, white-space-collapse, widows, width, will-change, word-break, "
    "word-spacing, word-wrap, writing-mode, x, y, z-index, zoom";

// The named colours, "transparent" and "currentcolor".
constexpr const char* kColours =
    "aliceblue, antiquewhite, aqua, aquamarine, azure, beige, bisque, black, blanchedalmond, "
    "blue, blueviolet, brown, burlywood, cadetblue, chartreuse, chocolate, coral, "
    "cornflowerblue, cornsilk, crimson, cyan, darkblue, darkcyan, darkgoldenrod, darkgray, "
    "darkgreen, darkgrey, darkkhaki, darkmagenta, darkolivegreen, darkorange, darkorchid, "
    "darkred, darksalmon, darkseagreen, darkslateblue, darkslategray, darkslategrey, "
    "darkturquoise, darkviolet, deeppink, deepskyblue, dimgray, dimgrey, dodgerblue, "
    "firebrick, floralwhite, forestgreen, fuchsia, gainsboro, ghostwhite, gold, goldenrod, "
    "gray, green, greenyellow, grey, honeydew, hotpink, indianred, indigo, ivory, khaki, "
    "lavender, lavenderblush, lawngreen, lemonchiffon, lightblue, lightcoral, lightcyan, "
    "lightgoldenrodyellow, lightgray, lightgreen, lightgrey, lightpink, lightsalmon, "
    "lightseagreen, lightskyblue, lightslategray, lightslategrey, lightsteelblue, "
    "lightyellow, lime, limegreen, linen, magenta, maroon, mediumaquamarine, mediumblue, "
    "mediumorchid, mediumpurple, mediumseagreen, mediumslateblue, mediumspringgreen, "
    "mediumturquoise, mediumvioletred, midnightblue, mintcream, mistyrose, moccasin, "
    "navajowhite, navy, oldlace, olive, olivedrab, orange, orangered, orchid, palegoldenrod, "
    "palegreen, paleturquoise, palevioletred, papayawhip, peachpuff, peru, pink, plum, "
    "powderblue, purple, rebeccapurple, red, rosybrown, royalblue, saddlebrown, salmon, "
    "sandybrown, seagreen, seashell, sienna, silver, skyblue, slateblue, slategray, "
    "slategrey, snow, springgreen, steelblue, tan, teal, thistle, tomato, transparent, "
    "turquoise, violet, wheat, white, whitesmoke, yellow, yellowgreen, currentcolor";

// Pseudo-classes and pseudo-elements taken as such inside braces too (nested rules). The
// page selectors :left, :right and :first are left out there: "float:left" is a declaration.
constexpr const char* kPseudoNames =
    "active, after, any-link, autofill, backdrop, before, blank, checked, cue, current, "
    "default, defined, dir, disabled, empty, enabled, file-selector-button, first-child, "
    "first-letter, first-line, first-of-type, focus, focus-visible, focus-within, "
    "fullscreen, future, grammar-error, has, host, host-context, hover, in-range, "
    "indeterminate, invalid, is, lang, last-child, last-of-type, link, local-link, marker, "
    "modal, not, nth-child, nth-last-child, nth-last-of-type, nth-of-type, only-child, "
    "only-of-type, optional, out-of-range, part, past, paused, picture-in-picture, "
    "placeholder, placeholder-shown, playing, popover-open, read-only, read-write, required, "
    "root, scope, selection, slotted, spelling-error, state, target, target-text, "
    "user-invalid, user-valid, valid, visited, where";

constexpr bool IsDigit(int c) {
  return c >= '0' && c <= '9';
}
constexpr bool IsLetter(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Name characters: letters, digits, "_", "-" and every byte of a multi-byte character.
constexpr auto kNameChars = ByteClass(
    [](int c) { return IsDigit(c) || IsLetter(c) || c == '_' || c == '-' || c >= 0x80; });
constexpr auto kNameStart =
    ByteClass([](int c) { return IsLetter(c) || c == '_' || c >= 0x80 || c == '\\'; });
constexpr auto kHexDigits =
    ByteClass([](int c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); });
constexpr auto kSpaceChars = ByteClass([](int c) { return c >= 1 && c <= 32; });
constexpr auto kDigits = ByteClass([](int c) { return IsDigit(c); });
constexpr auto kDoubleBody = ByteClass([](int c) { return c != 0 && c != '"' && c != '\\'; });
constexpr auto kSingleBody = ByteClass([](int c) { return c != 0 && c != '\'' && c != '\\'; });

// Letters count without regard to case; "-" and the digits have values of their own, so
// that "-" only matches "-".
constexpr TSynValueTable kModernValues = ValueTable([](int c) {
  if (c >= 'A' && c <= 'Z') return c - 64;
  if (c >= 'a' && c <= 'z') return c - 96;
  if (c == '-') return 27;
  if (c == '_') return 28;
  if (IsDigit(c)) return 29 + (c - '0');
  return 0;
});

constexpr int kModernBuckets = 1024;
constexpr int kPseudoNameKind = 100;  // in the table only; drawn as a pseudo-class

enum : TLineState {
  kNormal = 0,
  kComment = 1,
  kDoubleString = 2,
  kSingleString = 3,
};

const TSynKeywordTable& ModernWords() {
  static const TSynKeywordTable table = [] {
    TSynKeywordTable t(kModernValues, kModernBuckets, TSynKeywordTable::TMatch::ByValue,
                       TSynCssSyn::Identifier);
    t.AddList(kProperties, TSynCssSyn::Key);
    t.AddList(kColours, TSynCssSyn::Colour);
    return t;
  }();
  return table;
}

const TSynKeywordTable& PseudoWords() {
  static const TSynKeywordTable table = [] {
    TSynKeywordTable t(kModernValues, kModernBuckets, TSynKeywordTable::TMatch::ByValue, 0);
    t.AddList(kPseudoNames, kPseudoNameKind);
    return t;
  }();
  return table;
}

// The end of a name from `from`, with the hash of what it covers; "\x" escapes count as
// part of the name. Never passes the NUL.
int ScanName(const char* line, int from, int& hash) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(line);
  int run = from;
  int sum = 0;
  for (;;) {
    const unsigned char c = bytes[run];
    if (kNameChars[c]) {
      sum += kModernValues[c];
      ++run;
    } else if (c == '\\' && bytes[run + 1] != 0) {
      run += 2;
      sum = -1000000;  // an escaped name is nobody's keyword
    } else {
      break;
    }
  }
  hash = sum;
  return run;
}

// The same words in the small letters they are nearly always written in, matched byte for
// byte: a word without capitals and escapes is looked up here, in one pass and most often
// one test, and only the rest in the table that ignores case.
constexpr int kLowerBuckets = 4096;
const TSynKeywordTable& LowerWords() {
  static const TSynKeywordTable table = [] {
    TSynKeywordTable t(kByteCodeValues, kLowerBuckets, TSynKeywordTable::TMatch::Exact,
                       TSynCssSyn::Identifier);
    t.AddList(kProperties, TSynCssSyn::Key);
    t.AddList(kColours, TSynCssSyn::Colour);
    return t;
  }();
  return table;
}

// A name read for the lookup: its end, its last eight bytes (all of a shorter one), and
// whether it is all small letters, digits, "-" and "_" (else the caseless table decides).
struct TNameScan {
  int end;
  std::uint64_t lastBytes;
  bool plain;
};
std::uint64_t Load8(const unsigned char* at) {
  std::uint64_t v;
  std::memcpy(&v, at, sizeof v);
  return v;  // the first byte lowest: this scanner is built for little-endian machines only
}
static_assert(std::endian::native == std::endian::little);

// The name's bytes are read once to find its end; its last eight bytes then come in one
// load that ends with it (what it takes from before the name is masked off).
TNameScan ScanPlainName(const char* line, int from) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(line);
  const int end = SkipLowerNameBytes(line, from);
  const bool plain = !kNameChars[bytes[end]] && bytes[end] != '\\';
  std::uint64_t lastBytes = 0;
  if (end < 8) {  // too near the line's start for that load
    for (int i = from; i < end; ++i) lastBytes = TSynKeywordTable::ShiftIn(lastBytes, bytes[i]);
    return {end, lastBytes, plain};
  }
  lastBytes = __builtin_bswap64(Load8(bytes + end - 8));  // ShiftIn's order: the last byte lowest
  const int length = end - from;
  if (length < 8) lastBytes &= (std::uint64_t{1} << (8 * length)) - 1;
  return {end, lastBytes, plain};
}

// LowerWords in an open-addressed table keyed by a word's length and last bytes, so that a
// lookup is one multiplication and most often one compare. Built from LowerWords' own
// tests, in their order, keeping the first for a word listed twice: the same answers.
class TPlainWords {
 public:
  explicit TPlainWords(const TSynKeywordTable& words) {
    size_t count = 0;
    for (int b = 0; b < words.BucketCount(); ++b) count += words.Bucket(b).size();
    while ((size_t{1} << m_bits) < 4 * count) ++m_bits;
    m_slots.assign(size_t{1} << m_bits, TSlot{});
    for (int b = 0; b < words.BucketCount(); ++b)
      for (const TSynKeywordTable::Entry& e : words.Bucket(b)) Insert(e.keyword, e.kind);
  }
  int Lookup(const char* word, int length, std::uint64_t lastBytes, int otherwise) const {
    const size_t mask = m_slots.size() - 1;
    for (size_t i = Home(lastBytes, length);; i = (i + 1) & mask) {
      const TSlot& slot = m_slots[i];
      if (slot.length == 0) return otherwise;
      if (slot.lastBytes == lastBytes && slot.length == length &&
          (length <= 8 || std::memcmp(m_text.data() + slot.text, word, static_cast<size_t>(length - 8)) == 0))
        return slot.kind;
    }
  }

 private:
  struct TSlot {
    std::uint64_t lastBytes = 0;
    std::uint32_t text = 0;
    std::int32_t length = 0;  // 0: empty
    std::int32_t kind = 0;
  };
  size_t Home(std::uint64_t lastBytes, int length) const {
    return static_cast<size_t>(((lastBytes + static_cast<std::uint64_t>(length)) * 0x9E3779B97F4A7C15u) >>
                               (64 - m_bits));
  }
  void Insert(const std::string& keyword, int kind) {
    std::uint64_t lastBytes = 0;
    for (const char c : keyword) lastBytes = TSynKeywordTable::ShiftIn(lastBytes, static_cast<unsigned char>(c));
    const int length = static_cast<int>(keyword.size());
    if (length == 0 || Lookup(keyword.data(), length, lastBytes, kAbsent) != kAbsent) return;
    size_t i = Home(lastBytes, length);
    while (m_slots[i].length != 0) i = (i + 1) & (m_slots.size() - 1);
    m_slots[i] = {lastBytes, static_cast<std::uint32_t>(m_text.size()), length, kind};
    m_text += keyword;
  }
  static constexpr int kAbsent = -1;
  int m_bits = 4;
  std::vector<TSlot> m_slots;
  std::string m_text;
};

const TSynKeywordTable& kModernWords = ModernWords();
const TPlainWords kLowerWords(LowerWords());
[[maybe_unused]] const bool kTablesBuilt = (PseudoWords(), true);

}  // namespace

void TSynCssSyn::InitModernProcTable() {
  for (int c = 0; c < 256; ++c) {
    TProc proc = &Call<&TSynCssSyn::ModernSymbolProc>;
    if (c == 0) {
      proc = &Call<&TSynCssSyn::ModernNullProc>;
    } else if (c <= 32) {
      proc = &Call<&TSynCssSyn::ModernSpaceProc>;
    } else if (IsDigit(c)) {
      proc = &Call<&TSynCssSyn::ModernNumberProc>;
    } else if (kNameStart[static_cast<size_t>(c)]) {
      proc = &Call<&TSynCssSyn::ModernIdentProc>;
    } else {
      switch (c) {
        case '/':
          proc = &Call<&TSynCssSyn::ModernSlashProc>;
          break;
        case '"':
        case '\'':
          proc = &Call<&TSynCssSyn::ModernStringProc>;
          break;
        case '#':
          proc = &Call<&TSynCssSyn::ModernHashProc>;
          break;
        case '-':
          proc = &Call<&TSynCssSyn::ModernMinusProc>;
          break;
        case '+':
        case '.':
          proc = &Call<&TSynCssSyn::ModernPlusDotProc>;
          break;
        case '@':
          proc = &Call<&TSynCssSyn::ModernAtProc>;
          break;
        case '!':
          proc = &Call<&TSynCssSyn::ModernBangProc>;
          break;
        case ':':
          proc = &Call<&TSynCssSyn::ModernColonProc>;
          break;
        case '{':
        case '}':
          proc = &Call<&TSynCssSyn::ModernBraceProc>;
          break;
        default:
          break;
      }
    }
    m_modernProcTable[static_cast<size_t>(c)] = proc;
  }
}

void TSynCssSyn::ModernContinuation() {
  if (At() == 0) return ModernNullProc();
  if ((m_range & 3) == kComment) {
    m_tokenKind = Comment;
    return ModernCommentBody();
  }
  m_tokenKind = String;
  ModernStringBody((m_range & 3) == kDoubleString ? '"' : '\'');
}

void TSynCssSyn::ModernNullProc() {
  m_tokenKind = EndOfLine;
}

void TSynCssSyn::ModernSpaceProc() {
  m_tokenKind = Space;
  m_run = Skip(m_line, m_run + 1, kSpaceChars);
}

void TSynCssSyn::ModernSlashProc() {
  if (At(1) != '*') return ModernSymbolProc();
  m_tokenKind = Comment;
  m_range = (m_range & ~3u) | kComment;
  m_run += 2;
  ModernCommentBody();
}

void TSynCssSyn::ModernCommentBody() {
  for (;;) {
    m_run = FindStop<false, '*'>(m_line, m_run);
    if (At() == 0) return;  // still open at the line's end
    if (At(1) == '/') {
      m_run += 2;
      m_range &= ~3u;
      return;
    }
    ++m_run;
  }
}

void TSynCssSyn::ModernStringProc() {
  const unsigned char quote = At();
  m_tokenKind = String;
  ++m_run;
  m_range = (m_range & ~3u) | (quote == '"' ? kDoubleString : kSingleString);
  ModernStringBody(quote);
}

void TSynCssSyn::ModernStringBody(unsigned char quote) {
  // A string ends at its quote or at the line's end, unless a backslash escapes the break.
  const TByteClass& body = quote == '"' ? kDoubleBody : kSingleBody;
  for (;;) {
    m_run = Skip(m_line, m_run, body);
    const unsigned char c = At();
    if (c == 0) {
      m_range &= ~3u;
      return;
    }
    if (c == '\\') {
      if (At(1) == 0) {
        ++m_run;  // the escaped line break: the string goes on
        return;
      }
      m_run += 2;
      continue;
    }
    ++m_run;  // the closing quote
    m_range &= ~3u;
    return;
  }
}

void TSynCssSyn::ModernHashProc() {
  // Inside braces "#" and three, four, six or eight hex digits is a colour; elsewhere (and
  // for any other name) it names an element by its id.
  const int digitsEnd = Skip(m_line, m_run + 1, kHexDigits);
  int hash;
  const int nameEnd = ScanName(m_line, m_run + 1, hash);
  const int digits = digitsEnd - m_run - 1;
  if (ModernDepth() > 0 && nameEnd == digitsEnd &&
      (digits == 3 || digits == 4 || digits == 6 || digits == 8)) {
    m_tokenKind = Colour;
    m_run = digitsEnd;
    return;
  }
  if (nameEnd == m_run + 1) return ModernSymbolProc();
  m_tokenKind = Identifier;
  m_run = nameEnd;
}

void TSynCssSyn::ModernNumberProc() {
  // digits [. digits] [e [+-] digits] [unit | %]; the scan position is on a digit or on a
  // "." before one.
  m_tokenKind = Number;
  m_run = Skip(m_line, m_run, kDigits);
  if (At() == '.' && IsDigit(At(1))) m_run = Skip(m_line, m_run + 1, kDigits);
  if (At() == 'e' || At() == 'E') {
    if (IsDigit(At(1)))
      m_run = Skip(m_line, m_run + 1, kDigits);
    else if ((At(1) == '+' || At(1) == '-') && IsDigit(At(2)))
      m_run = Skip(m_line, m_run + 2, kDigits);
  }
  if (At() == '%') {
    ++m_run;
  } else if (kNameStart[At()] && At() != '\\') {
    int hash;
    m_run = ScanName(m_line, m_run, hash);
  }
}

void TSynCssSyn::ModernMinusProc() {
  if (IsDigit(At(1)) || (At(1) == '.' && IsDigit(At(2)))) {
    ++m_run;
    return ModernNumberProc();
  }
  if (At(1) == '-') {
    int hash;
    m_run = ScanName(m_line, m_run + 2, hash);
    m_tokenKind = CustomProperty;
    return;
  }
  if (!kNameStart[At(1)]) return ModernSymbolProc();
  ModernIdentProc();
}

void TSynCssSyn::ModernPlusDotProc() {
  if (IsDigit(At(1)) && At() == '.') return ModernNumberProc();
  if (At() == '+' && (IsDigit(At(1)) || (At(1) == '.' && IsDigit(At(2))))) {
    ++m_run;
    return ModernNumberProc();
  }
  ModernSymbolProc();
}

void TSynCssSyn::ModernIdentProc() {
  const int start = m_run;
  const TNameScan plain = ScanPlainName(m_line, start);
  int hash = 0;
  if (plain.plain)
    m_run = plain.end;
  else
    m_run = ScanName(m_line, start, hash);
  if (m_run == start) return ModernSymbolProc();  // a backslash that ends the line
  if (At() == '(') {
    m_tokenKind = Function;
    return;
  }
  // A vendor prefix ("-webkit-", "-moz-", ...) marks a property name of its maker's.
  if (m_line[start] == '-') {
    const char* dash = m_line + start + 1;
    while (dash < m_line + m_run && *dash != '-') ++dash;
    m_tokenKind = dash < m_line + m_run - 1 && dash > m_line + start + 1 ? Key : Identifier;
    return;
  }
  m_tokenKind = plain.plain ? kLowerWords.Lookup(m_line + start, m_run - start, plain.lastBytes,
                                                 Identifier)
                            : kModernWords.Lookup(m_line + start, m_run - start, hash, Identifier);
}

void TSynCssSyn::ModernAtProc() {
  int hash;
  const int end = ScanName(m_line, m_run + 1, hash);
  if (end == m_run + 1) return ModernSymbolProc();
  m_tokenKind = AtRule;
  m_run = end;
}

void TSynCssSyn::ModernBangProc() {
  // "!important", also with blanks after the "!" and in any case.
  int run = Skip(m_line, m_run + 1, kSpaceChars);
  int hash;
  const int end = ScanName(m_line, run, hash);
  static constexpr char kWord[] = "important";
  bool match = end - run == 9;
  for (int i = 0; match && i < 9; ++i, ++run) match = (m_line[run] | 0x20) == kWord[i];
  if (!match) return ModernSymbolProc();
  m_tokenKind = Important;
  m_run = end;
}

void TSynCssSyn::ModernColonProc() {
  if (At(1) == ':') {
    int hash;
    const int end = ScanName(m_line, m_run + 2, hash);
    m_tokenKind = end > m_run + 2 ? Pseudo : Symbol;
    m_run = end > m_run + 2 ? end : m_run + 2;
    return;
  }
  if (!kNameStart[At(1)] && At(1) != '-') return ModernSymbolProc();
  int hash;
  const int end = ScanName(m_line, m_run + 1, hash);
  // Outside braces a colon before a name is always a selector's; inside, only before the
  // names that no declaration value spells.
  if (ModernDepth() == 0 ||
      PseudoWords().Lookup(m_line + m_run + 1, end - m_run - 1, hash, 0) == kPseudoNameKind) {
    m_tokenKind = Pseudo;
    m_run = end;
    return;
  }
  ModernSymbolProc();
}

void TSynCssSyn::ModernBraceProc() {
  m_tokenKind = Symbol;
  const int depth = ModernDepth();
  const int next = At() == '{' ? (depth < 255 ? depth + 1 : depth) : (depth > 0 ? depth - 1 : 0);
  m_range = (m_range & 3u) | (static_cast<TLineState>(next) << 8);
  ++m_run;
}

void TSynCssSyn::ModernSymbolProc() {
  m_tokenKind = Symbol;
  ++m_run;
}

template <unsigned char kQuote>
TSynCssSyn::TBodyEnd TSynCssSyn::SkipStringBody(const char* line, int run) {
  for (;;) {
    run = FindStop<false, kQuote, '\\'>(line, run);
    const char c = line[run];
    if (c == 0) return {run, false};
    if (c != '\\') return {run + 1, false};
    if (line[run + 1] == 0) return {run + 1, true};  // the escaped line break
    run += 2;
  }
}

// What the modern state holds changes only at a brace, a quote or a "/*" that starts a
// token. None of those can sit inside another token but a string or a comment, or follow a
// backslash, which every rule takes together with the byte after it (the strings as an
// escape, the names as part of the name, and a backslash starts a name when it starts a
// token). So the walk's state at the line's end follows from those bytes alone, whatever
// kinds the words between them have.
void TSynCssSyn::ModernScanToLineEnd() {
  const char* line = m_line;
  int run = m_run;
  TLineState range = m_range;
  // A comment or string the current token leaves open goes on first, as ModernContinuation
  // takes it; at the line's end it stays open.
  if ((range & 3) != kNormal && line[run] != 0) {
    const TBodyEnd end = (range & 3) == kComment        ? SkipCommentBody(line, run)
                         : (range & 3) == kDoubleString ? SkipStringBody<'"'>(line, run)
                                                        : SkipStringBody<'\''>(line, run);
    run = end.run;
    if (!end.open) range &= ~3u;
  }
  while ((range & 3) == kNormal) {
    run = FindStop<false, '{', '}', '"', '\'', '/', '\\'>(line, run);
    const char c = line[run];
    if (c == 0) break;
    switch (c) {
      case '{':
      case '}': {
        const int depth = static_cast<int>((range >> 8) & 0xFF);
        const int next = c == '{' ? (depth < 255 ? depth + 1 : depth) : (depth > 0 ? depth - 1 : 0);
        range = (range & 3u) | (static_cast<TLineState>(next) << 8);
        ++run;
        break;
      }
      case '"':
      case '\'': {
        const TBodyEnd end =
            c == '"' ? SkipStringBody<'"'>(line, run + 1) : SkipStringBody<'\''>(line, run + 1);
        run = end.run;
        if (end.open) range = (range & ~3u) | (c == '"' ? kDoubleString : kSingleString);
        break;
      }
      case '/': {
        if (line[run + 1] != '*') {
          ++run;
          break;
        }
        const TBodyEnd end = SkipCommentBody(line, run + 2);
        run = end.run;
        if (end.open) range = (range & ~3u) | kComment;
        break;
      }
      default:  // a backslash, with the byte it takes
        run += line[run + 1] != 0 ? 2 : 1;
        break;
    }
  }
  m_run = run;
  m_tokenPos = run;
  m_tokenKind = EndOfLine;
  m_range = range;
}
