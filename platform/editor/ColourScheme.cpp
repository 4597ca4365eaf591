// The schemes' colours. A style is put in a category by its name (a kind of token is named
// after its style, so the name says what it draws); each scheme has one colour per category.
#include "platform/editor/ColourScheme.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

enum TCategory {
  kText,
  kComment,
  kKeyword,
  kString,
  kNumber,
  kSymbol,
  kPreprocessor,
  kTag,
  kAttribute,
  kType,
  kVariable,
  kError,
  kMarker,
  kHeading,
  kEmphasis,
  kStrike,
  kCategoryCount
};

struct TRule {
  std::string_view part;  // lower case, found anywhere in the name
  TCategory category;
};

// First rule that fits wins, so the specific names come before the general ones.
constexpr TRule kRules[] = {
    {"comment", kComment},
    {"documentation", kComment},
    {"invalid", kError},
    {"illegal", kError},
    {"error", kError},
    {"attribute value", kString},
    {"value", kString},
    {"string", kString},
    {"character", kString},
    {"here-document", kString},
    {"regular expression", kString},
    {"template", kString},
    {"scalar", kString},
    {"cdata", kString},
    {"code", kString},
    {"escape", kPreprocessor},
    {"entity", kPreprocessor},
    {"number", kNumber},
    {"float", kNumber},
    {"hexadecimal", kNumber},
    {"octal", kNumber},
    {"data type", kType},
    {"type", kType},
    {"function", kType},
    {"builtin", kType},
    {"exception", kType},
    {"default packages", kType},
    {"reserved", kKeyword},
    {"keyword", kKeyword},
    {"sql*plus", kKeyword},
    {"key", kKeyword},
    {"preprocessor", kPreprocessor},
    {"directive", kPreprocessor},
    {"pragma", kPreprocessor},
    {"assembler", kPreprocessor},
    {"processing instruction", kPreprocessor},
    {"doctype", kPreprocessor},
    {"decorator", kPreprocessor},
    {"annotation", kPreprocessor},
    {"marker", kMarker},
    {"asp", kMarker},
    {"jsx tag", kTag},
    {"tag", kTag},
    {"element", kTag},
    {"html", kTag},
    {"attribute", kAttribute},
    {"field", kAttribute},
    {"event", kAttribute},
    {"variable", kVariable},
    {"private name", kVariable},
    {"anchor", kVariable},
    {"substitution", kVariable},
    {"link", kVariable},
    {"url", kVariable},
    {"heading", kHeading},
    {"strong", kHeading},
    {"emphasis", kEmphasis},
    {"strike", kStrike},
    {"symbol", kSymbol},
    {"operator", kSymbol},
    {"fence", kSymbol},
    {"rule", kSymbol},
};

TCategory CategoryOf(std::string_view name) {
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const TRule& rule : kRules)
    if (lower.find(rule.part) != std::string::npos) return rule.category;
  return kText;  // identifiers, text, spaces
}

using TPalette = std::array<TColor, kCategoryCount>;

constexpr TPalette kLightPalette = {
    clNone,            // text
    RGB(0, 112, 0),    // comment
    RGB(0, 0, 192),    // keyword
    RGB(163, 21, 21),  // string
    RGB(0, 110, 80),   // number
    RGB(70, 70, 70),   // symbol
    RGB(128, 64, 0),   // preprocessor
    RGB(128, 0, 0),    // tag
    RGB(128, 0, 128),  // attribute
    RGB(0, 96, 128),   // type
    RGB(0, 70, 140),   // variable
    RGB(200, 0, 0),    // error
    RGB(128, 0, 128),  // marker
    RGB(0, 0, 160),    // heading
    clNone,            // emphasis
    clNone,            // strike
};

constexpr TPalette kDarkPalette = {
    clNone,              // text
    RGB(140, 205, 130),  // comment
    RGB(140, 190, 255),  // keyword
    RGB(230, 180, 120),  // string
    RGB(180, 220, 150),  // number
    RGB(200, 200, 200),  // symbol
    RGB(230, 170, 230),  // preprocessor
    RGB(120, 200, 230),  // tag
    RGB(190, 190, 255),  // attribute
    RGB(100, 210, 190),  // type
    RGB(160, 200, 255),  // variable
    RGB(255, 160, 160),  // error
    RGB(230, 170, 230),  // marker
    RGB(140, 190, 255),  // heading
    clNone,              // emphasis
    clNone,              // strike
};

constexpr TSchemeColours kClassic = {
    clWhite,             // background
    clBlack,             // text
    RGB(80, 86, 165),    // selection
    clWhite,             // selection text
    RGB(234, 234, 234),  // gutter
    clBlack,             // gutter text
    // Faint enough that the long-standing colours read as well on the caret's line.
    RGB(238, 242, 250),  // caret line
    RGB(200, 240, 255),  // bracket match
    RGB(255, 236, 139),  // search mark
    RGB(214, 160, 0),    // tick
    RGB(192, 192, 192),  // right edge
};

constexpr TSchemeColours kLight = {
    clWhite,             // background
    RGB(31, 31, 31),     // text
    RGB(173, 214, 255),  // selection
    clBlack,             // selection text
    RGB(240, 240, 240),  // gutter
    RGB(90, 90, 90),     // gutter text
    RGB(242, 246, 252),  // caret line
    RGB(198, 228, 255),  // bracket match
    RGB(255, 236, 139),  // search mark
    RGB(214, 160, 0),    // tick
    RGB(210, 210, 210),  // right edge
};

constexpr TSchemeColours kDark = {
    RGB(30, 30, 30),     // background
    RGB(220, 220, 220),  // text
    RGB(38, 79, 120),    // selection
    clWhite,             // selection text
    RGB(37, 37, 38),     // gutter
    RGB(150, 150, 150),  // gutter text
    RGB(44, 44, 48),     // caret line
    RGB(40, 70, 100),    // bracket match
    RGB(74, 64, 0),      // search mark
    RGB(214, 160, 0),    // tick
    RGB(70, 70, 70),     // right edge
};

double Linear(unsigned channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(TColor color) {
  return 0.2126 * Linear(color & 0xFF) + 0.7152 * Linear((color >> 8) & 0xFF) +
         0.0722 * Linear((color >> 16) & 0xFF);
}

}  // namespace

bool ColourSchemeFromName(std::string_view name, TColourSchemeKind& out) {
  for (const auto kind : {TColourSchemeKind::Classic, TColourSchemeKind::Light,
                          TColourSchemeKind::Dark, TColourSchemeKind::FollowSystem}) {
    if (ColourSchemeName(kind) == name) {
      out = kind;
      return true;
    }
  }
  return false;
}

std::string_view ColourSchemeName(TColourSchemeKind kind) {
  switch (kind) {
    case TColourSchemeKind::Light:
      return "Light";
    case TColourSchemeKind::Dark:
      return "Dark";
    case TColourSchemeKind::FollowSystem:
      return "Follow System";
    case TColourSchemeKind::Classic:
      break;
  }
  return "Classic";
}

const TSchemeColours& SchemeColours(TColourSchemeKind kind) {
  switch (kind) {
    case TColourSchemeKind::Light:
      return kLight;
    case TColourSchemeKind::Dark:
      return kDark;
    default:
      return kClassic;
  }
}

TColourSchemeKind ResolveColourScheme(TColourSchemeKind kind, bool desktopIsDark) {
  if (kind != TColourSchemeKind::FollowSystem) return kind;
  return desktopIsDark ? TColourSchemeKind::Dark : TColourSchemeKind::Light;
}

TStyleLook SchemeStyleLook(TColourSchemeKind kind, std::string_view styleName) {
  const TCategory category = CategoryOf(styleName);
  const TPalette& palette = kind == TColourSchemeKind::Dark ? kDarkPalette : kLightPalette;
  TFontStyles style = 0;
  if (category == kKeyword || category == kTag || category == kHeading) style = fsBold;
  if (category == kEmphasis) style = fsItalic;
  if (category == kStrike) style = fsStrikeOut;
  return {palette[category], clNone, style};
}

double ContrastRatio(TColor a, TColor b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const TStyleSchemeKeeper::TKept& TStyleSchemeKeeper::Keep(TSynHighlighterAttributes* style) {
  for (const TKept& kept : m_kept)
    if (kept.style == style) return kept;
  m_kept.push_back({style, style->Foreground(), style->Background(), style->Style()});
  return m_kept.back();
}

void TStyleSchemeKeeper::Apply(TColourSchemeKind kind,
                               const std::vector<TSynCustomHighlighter*>& highlighters) {
  for (TSynCustomHighlighter* highlighter : highlighters) {
    if (!highlighter) continue;
    for (int i = 0; i < highlighter->StyleCount(); ++i) {
      TSynHighlighterAttributes* style = highlighter->StyleAt(i);
      if (!style) continue;
      const TKept kept = Keep(style);
      TStyleLook look{kept.foreground, kept.background, kept.fontStyle};
      if (kind == TColourSchemeKind::Light || kind == TColourSchemeKind::Dark)
        look = SchemeStyleLook(kind, style->Name());
      // Each setter tells the editors only when the value changes.
      style->SetForeground(look.foreground);
      style->SetBackground(look.background);
      style->SetStyle(look.style);
    }
  }
}
