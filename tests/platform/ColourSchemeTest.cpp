// The colour schemes on the program's own highlighters: in Light and Dark every style of every
// instance reads at WCAG AA (4.5:1) on each background it can stand on, and so do the
// selection, the gutter's numbers and plain text; keywords are bold and identifiers plain;
// Classic keeps the configured colours exactly, and its caret line and match backgrounds
// take little from their contrast.
#include "platform/editor/ColourScheme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Highlighters.h"

namespace {

// Keeps the order of Instances() and leaves out entries whose pointer is null, so callers can use
// the pointers unchecked. The vector only borrows them and owns nothing.
std::vector<TSynCustomHighlighter*> All(const THighlighters& highlighters) {
  std::vector<TSynCustomHighlighter*> out;
  for (const auto& instance : highlighters.Instances())
    if (instance.highlighter) out.push_back(instance.highlighter);
  return out;
}

// The pointer to member names a colour rather than holding one, so a single table serves each
// scheme: c.*b.colour reads the field from the scheme at hand.
struct TBackground {
  const char* name;
  TColor TSchemeColours::*colour;
};

constexpr TBackground kBackgrounds[] = {
    {"page", &TSchemeColours::background},
    {"caret line", &TSchemeColours::caretLine},
    {"bracket match", &TSchemeColours::bracketMatch},
    {"search mark", &TSchemeColours::searchMark},
};

TEST(ColourScheme, LightAndDarkReadAtAAOnEveryBackground) {
  THighlighters highlighters;
  // Declared after the highlighters, so it is destroyed before them. The same keeper goes from
  // Light to Dark, so the second pass runs on styles the first has already recoloured.
  TStyleSchemeKeeper keeper;
  for (const auto kind : {TColourSchemeKind::Light, TColourSchemeKind::Dark}) {
    keeper.Apply(kind, All(highlighters));
    const TSchemeColours& c = SchemeColours(kind);
    const std::string scheme(ColourSchemeName(kind));
    int styles = 0;
    for (const auto& instance : highlighters.Instances()) {
      if (!instance.highlighter) continue;
      for (int i = 0; i < instance.highlighter->StyleCount(); ++i) {
        const TSynHighlighterAttributes* style = instance.highlighter->StyleAt(i);
        // A style without a foreground of its own is drawn in the scheme's text colour, so that is
        // the colour to measure.
        const TColor fg = style->Foreground() == clNone ? c.text : style->Foreground();
        // A style with its own background would not stand on the four in kBackgrounds, and a
        // system colour carries no RGB value to measure. Either would make the ratios below
        // meaningless, hence ASSERT.
        ASSERT_EQ(style->Background(), clNone) << scheme << " " << style->Name();
        ASSERT_FALSE(fg & clSystemColor) << scheme << " " << style->Name();
        for (const TBackground& b : kBackgrounds)
          EXPECT_GE(ContrastRatio(fg, c.*b.colour), 4.5)
              << scheme << ": " << instance.name << "." << style->Name() << " on the " << b.name;
        ++styles;
      }
    }
    // Guards against passing on empty lists, where the loops above would check nothing.
    EXPECT_GE(styles, 200) << scheme;
    EXPECT_GE(ContrastRatio(c.selText, c.selBackground), 4.5) << scheme << " selection";
    EXPECT_GE(ContrastRatio(c.gutterText, c.gutter), 4.5) << scheme << " gutter";
  }
}

TEST(ColourScheme, KeywordsBoldIdentifiersPlain) {
  THighlighters highlighters;
  TStyleSchemeKeeper keeper;
  for (const auto kind : {TColourSchemeKind::Light, TColourSchemeKind::Dark}) {
    keeper.Apply(kind, All(highlighters));
    for (const auto& instance : highlighters.Instances()) {
      TSynCustomHighlighter* h = instance.highlighter;
      if (!h || h->StyleCount() == 0 || std::string(h->ClassName()) == "TSynMultiSyn") continue;
      // A highlighter without a keyword role gives null and is passed over. The mask asks for bold
      // alone, so other font styles may be set beside it.
      if (const auto* key = h->StyleForRole(SYN_ATTR_KEYWORD)) {
        EXPECT_TRUE(key->Style() & fsBold) << instance.name << "." << key->Name();
      }
      // Identifiers by name: in data and markup languages the role is a key or an attribute.
      for (int i = 0; i < h->StyleCount(); ++i) {
        const auto* id = h->StyleAt(i);
        if (id->Name() != "Identifier") continue;
        // Zero means no font style at all, which is stricter than the mask test for keywords.
        EXPECT_EQ(id->Style(), 0) << instance.name << "." << id->Name();
        EXPECT_EQ(id->Foreground(), clNone) << instance.name << "." << id->Name();
      }
    }
  }
}

TEST(ColourScheme, ClassicComesBackExactly) {
  THighlighters highlighters;
  // The values are copied, so a snapshot stays as it was when Apply changes the styles.
  struct TLook {
    TColor fg, bg;
    TFontStyles style;
    bool operator==(const TLook&) const = default;
  };
  const auto looks = [&highlighters] {
    std::vector<TLook> out;
    for (TSynCustomHighlighter* h : All(highlighters))
      for (int i = 0; i < h->StyleCount(); ++i)
        out.push_back(
            {h->StyleAt(i)->Foreground(), h->StyleAt(i)->Background(), h->StyleAt(i)->Style()});
    return out;
  };
  // Must be taken before the first Apply, because it is the record of the configured colours.
  const std::vector<TLook> classic = looks();
  TStyleSchemeKeeper keeper;
  keeper.Apply(TColourSchemeKind::Dark, All(highlighters));
  // Without a real change here, the equality at the end would prove nothing.
  EXPECT_NE(looks(), classic);
  // Light on top of Dark checks that Classic goes back to the configured colours and not to those
  // of the scheme before it.
  keeper.Apply(TColourSchemeKind::Light, All(highlighters));
  keeper.Apply(TColourSchemeKind::Classic, All(highlighters));
  EXPECT_EQ(looks(), classic);
}

TEST(ColourScheme, ClassicBackgroundsKeepTheStylesReadable) {
  THighlighters highlighters;
  // No keeper is used here, so the styles still have their configured colours.
  const TSchemeColours& c = SchemeColours(TColourSchemeKind::Classic);
  for (TSynCustomHighlighter* h : All(highlighters)) {
    for (int i = 0; i < h->StyleCount(); ++i) {
      const TSynHighlighterAttributes* style = h->StyleAt(i);
      if (style->Background() != clNone) continue;  // drawn on its own background
      // clWindowText is itself a system colour, so without this case the next test would skip the
      // styles that use it.
      const TColor fg = style->Foreground() == clNone || style->Foreground() == clWindowText
                            ? c.text
                            : style->Foreground();
      if (fg & clSystemColor) continue;
      // The limit goes by the style's own contrast on the page, not by a fixed 4.5: a style at 8.0
      // there must keep 6.0 on the caret line.
      const double onPage = ContrastRatio(fg, c.background);
      for (const TBackground& b : kBackgrounds)
        EXPECT_GE(ContrastRatio(fg, c.*b.colour), 0.75 * onPage)
            << style->Name() << " on the " << b.name;
    }
  }
}

TEST(ColourScheme, NamesAndFollowSystem) {
  for (const auto kind : {TColourSchemeKind::Classic, TColourSchemeKind::Light,
                          TColourSchemeKind::Dark, TColourSchemeKind::FollowSystem}) {
    TColourSchemeKind back = TColourSchemeKind::Classic;
    EXPECT_TRUE(ColourSchemeFromName(ColourSchemeName(kind), back));
    EXPECT_EQ(back, kind);
  }
  TColourSchemeKind unknown = TColourSchemeKind::Dark;
  // A refused name must leave the output parameter as it was.
  EXPECT_FALSE(ColourSchemeFromName("dark", unknown));
  EXPECT_EQ(unknown, TColourSchemeKind::Dark);
  // The flag says whether the system is dark. FollowSystem turns it into Dark or Light, while
  // Classic comes back unchanged.
  EXPECT_EQ(ResolveColourScheme(TColourSchemeKind::FollowSystem, true), TColourSchemeKind::Dark);
  EXPECT_EQ(ResolveColourScheme(TColourSchemeKind::FollowSystem, false), TColourSchemeKind::Light);
  EXPECT_EQ(ResolveColourScheme(TColourSchemeKind::Classic, true), TColourSchemeKind::Classic);
  // The ratio itself: black on white is 21, a colour on itself 1, grey 777 on white 4.48.
  EXPECT_DOUBLE_EQ(ContrastRatio(clBlack, clWhite), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(RGB(80, 86, 165), RGB(80, 86, 165)), 1.0);
  // This grey has a luminance of about 0.184, so 1.05 / 0.234 gives 4.48, just under the 4.5
  // limit.
  EXPECT_NEAR(ContrastRatio(RGB(0x77, 0x77, 0x77), clWhite), 4.48, 0.01);
}

}  // namespace
