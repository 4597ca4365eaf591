// The editor's colour schemes. "Classic" is the program's long-standing look: the styles keep
// the colours the program configures, the editor its white page. "Light" and "Dark" are
// designed for reading: every style stands out from every background it can be drawn on (the
// page, the caret's line, the marks) at a contrast of 4.5 to 1 at least, keywords are bold
// and identifiers plain. A scheme is applied to the highlighters' styles by
// TStyleSchemeKeeper, which remembers the classic values to go back to, and to the editor
// control and the explorer by the application.
#pragma once

#include <string_view>
#include <vector>

#include "highlight/SynHighlighter.h"

enum class TColourSchemeKind { Classic, Light, Dark, FollowSystem };

// The scheme's name as the settings keep it and the menu shows it ("Classic", "Light",
// "Dark", "Follow System"); false for any other name.
bool ColourSchemeFromName(std::string_view name, TColourSchemeKind& out);
std::string_view ColourSchemeName(TColourSchemeKind kind);

// Everything a scheme colours besides the token styles. RGB values only.
struct TSchemeColours {
  TColor background;
  TColor text;
  TColor selBackground;
  TColor selText;
  TColor gutter;
  TColor gutterText;
  TColor caretLine;
  TColor bracketMatch;  // behind a bracket or tag and its partner
  TColor searchMark;    // behind the marked occurrences
  TColor markTick;
  TColor rightEdge;
};

// Light, Dark or Classic (FollowSystem must be resolved first, see ResolveColourScheme).
const TSchemeColours& SchemeColours(TColourSchemeKind kind);

// "Follow System" chooses Dark when the desktop's window colour is dark.
TColourSchemeKind ResolveColourScheme(TColourSchemeKind kind, bool desktopIsDark);

struct TStyleLook {
  TColor foreground;  // clNone: the editor's text colour
  TColor background;  // clNone: the editor's background
  TFontStyles style;
};

// How a style of that name looks in Light or Dark.
TStyleLook SchemeStyleLook(TColourSchemeKind kind, std::string_view styleName);

// The WCAG contrast ratio of two RGB colours, 1 to 21.
double ContrastRatio(TColor a, TColor b);

// Applies a scheme to the styles of a set of highlighters. The first time a style is
// touched its present (classic) values are kept, so going back to Classic restores exactly
// them. The highlighters must outlive the keeper or be forgotten first.
class TStyleSchemeKeeper {
 public:
  void Apply(TColourSchemeKind kind, const std::vector<TSynCustomHighlighter*>& highlighters);

 private:
  struct TKept {
    TSynHighlighterAttributes* style;
    TColor foreground;
    TColor background;
    TFontStyles fontStyle;
  };
  const TKept& Keep(TSynHighlighterAttributes* style);
  std::vector<TKept> m_kept;
};
