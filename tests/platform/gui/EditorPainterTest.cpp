// Characters outside the font's first 256 are drawn from glyphs shaping found once, where
// they were shaped as text at every paint: a screen of every kind of character must come out
// pixel for pixel as the text drawing made it, in every colour scheme, with a selection and
// marks over it, with and without the marks of tabs, spaces and line ends. Glyphs copied from
// kept pixels must look as glyphs drawn every time.
#include "platform/editor/EditorPainter.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <string>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/SynHighlighterMulti.h"
#include "platform/editor/CharWidth.h"
#include "platform/editor/ColourScheme.h"
#include "platform/editor/EditorColors.h"
#include "platform/editor/EditorControl.h"
#include "platform/editor/EditorFontSet.h"
#include "platform/editor/EditorModel.h"
#include "platform/editor/GutterDigits.h"

namespace {

std::string Utf8(char32_t c) {
  return QString::fromUcs4(&c, 1).toStdString();
}

// A character of one cell that the editor's font lacks and another font has, so that it is
// drawn from the fallback font; none when no installed font has any of them.
char32_t FallbackCharacter(const TEditorFontSet& fonts) {
  const QString family = fonts.RawFont(0).familyName();
  for (const char32_t c : {U'\u05D0', U'\u0531', U'\u10D0', U'\u0E01', U'\u0915', U'\u2603'}) {
    if (TCharWidth::Cells(c) != 1 || fonts.RawFont(0).supportsCharacter(c)) continue;
    const TEditorFontSet::TFallbackGlyph& glyph = fonts.Fallback(0, c);
    if (glyph.raw.isValid() && glyph.raw.familyName() != family) return c;
  }
  return 0;
}

QColor Rgb(TColor c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

class EditorPainterTest : public ::testing::TestWithParam<TColourSchemeKind> {
 protected:
  QImage Screen(bool shapeLone) {
    const int columns = 60;
    const int lines = m_model.LineCount();
    QImage image(static_cast<int>(columns * m_fonts.CellWidth()) + 4, lines * m_fonts.LineHeight(),
                 QImage::Format_RGB32);
    QPainter painter(&image);
    TEditorPaintSettings settings = m_settings;
    settings.shapeLoneCharacters = shapeLone;
    TEditorPainter linePainter(painter, m_model, m_fonts, settings, m_palette, nullptr);
    painter.fillRect(image.rect(), linePainter.DefaultBackground());
    for (int line = 0; line < lines; ++line) {
      // Marks over the second half of every other line, the bracket match over a few cells.
      const std::vector<std::pair<int, int>> marks = {{line % 2 ? 12 : 40, 48}};
      const std::vector<std::pair<int, int>> matches = {{3, 5}};
      linePainter.PaintLine(TLineIndex(line), line * m_fonts.LineHeight(), 2, 0, columns, marks,
                            matches);
    }
    return image;
  }

  THighlighters m_highlighters;
  TEditorModel m_model;
  TEditorFontSet m_fonts;
  TEditorPaintSettings m_settings;
  QPalette m_palette;
};

TEST_P(EditorPainterTest, LoneCharactersLookAsTheyDidWhenShapedAtEveryPaint) {
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPixelSize(14);
  m_fonts.SetFont(font);
  m_fonts.Measure(true, true);
  const char32_t fallback = FallbackCharacter(m_fonts);
  if (fallback == 0) GTEST_SKIP() << "no installed font draws a character the editor's lacks";

  std::vector<TSynCustomHighlighter*> all;
  for (const auto& instance : m_highlighters.Instances())
    if (instance.highlighter) all.push_back(instance.highlighter);
  TStyleSchemeKeeper keeper;
  keeper.Apply(GetParam(), all);
  const TSchemeColours& colours = SchemeColours(GetParam());
  m_settings.color = Rgb(colours.background);
  m_settings.fontColor = Rgb(colours.text);
  m_settings.selBackground = Rgb(colours.selBackground);
  m_settings.selForeground = Rgb(colours.selText);
  m_settings.markBackground = Rgb(colours.searchMark);
  m_settings.matchBackground = Rgb(colours.bracketMatch);

  const std::string f = Utf8(fallback);
  std::string text =
      "<p class=\"x\">Plain ASCII &amp; more text</p>\n"
      "<td>\tTabs\tin\t\tbetween</td>\n"
      "<b>漢字とカタカナ</b> wide\n"
      "<i>cafe\xCC\x81 a\xCC\x88 o\xCC\x83\xCC\x81</i> combining\n"
      "controls \x01\x02\x1F\x7F and invalid \xFF\xC3 bytes\n"
      "<p>Привет “quotes” — Ωμέγα €</p>\n";
  text += "<p>fallback " + f + f + " x" + f + "</p>\n";
  text += "<!-- comment Привет " + f + " -->\n";
  text += "<script>var s = \"テ\xCC\x81Ж\"; // Ж " + f + "</script>\n";
  text += "<style>td { content: \"Ж\"; }</style>";
  m_model.SetText(text);
  m_model.SetTabWidth(4);
  m_model.SetHighlighter(m_highlighters.MultiHTML);
  // A selection from inside line 3 to inside line 6.
  m_model.SetSelection(TEditPoint{{TLineIndex(2), TByteOffset(4)}},
                       TEditPoint{{TLineIndex(5), TByteOffset(9)}});

  // With the marks of tabs, spaces and line ends too.
  for (const bool special : {false, true}) {
    SCOPED_TRACE(special ? "special characters shown" : "plain");
    m_settings.showSpecialChars = special;
    const QImage shaped = Screen(true);
    const QImage drawn = Screen(false);
    ASSERT_EQ(drawn.size(), shaped.size());
    // The first differing pixel, to see where.
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x)
        if (drawn.pixel(x, y) != shaped.pixel(x, y))
          FAIL() << "line " << y / m_fonts.LineHeight() + 1 << ", pixel " << x << "," << y;
  }
  keeper.Apply(TColourSchemeKind::Classic, all);
  m_model.SetHighlighter(nullptr);
}

// Glyphs copied from the pixels Qt drew them as the first time look as glyphs drawn by Qt
// every time: on both kinds of image, at the cell widths and sub-pixel places of several
// sizes, scrolled sideways, moved by the painter and clipped through the middle of the
// lines, in every colour scheme with the selection, marks and special characters over
// them. The first paint draws and keeps the glyphs, the second copies them.
struct TStampCase {
  const char* name;
  QImage::Format format;
  int pixelSize;
  qreal textLeft;
  int leftColumn;
  QPoint shift;  // the painter's translation
  QRect clip;    // none when null
};

const TStampCase kStampCases[] = {
    {"plain", QImage::Format_RGB32, 14, 2, 0, {0, 0}, {}},
    {"premultiplied", QImage::Format_ARGB32_Premultiplied, 13, 2, 0, {0, 0}, {}},
    {"small, between pixels", QImage::Format_RGB32, 11, 2.375, 0, {0, 0}, {}},
    {"large, scrolled sideways", QImage::Format_RGB32, 19, 5.5, 7, {0, 0}, {}},
    {"moved by the painter", QImage::Format_ARGB32_Premultiplied, 12, 2, 3, {7, 5}, {}},
    {"clipped through the lines", QImage::Format_RGB32, 14, 2, 0, {3, 0}, {37, 9, 380, 75}},
};

TEST_P(EditorPainterTest, CopiedGlyphsLookAsGlyphsDrawnEveryTime) {
  std::vector<TSynCustomHighlighter*> all;
  for (const auto& instance : m_highlighters.Instances())
    if (instance.highlighter) all.push_back(instance.highlighter);
  TStyleSchemeKeeper keeper;
  keeper.Apply(GetParam(), all);
  const TSchemeColours& colours = SchemeColours(GetParam());
  m_settings.color = Rgb(colours.background);
  m_settings.fontColor = Rgb(colours.text);
  m_settings.selBackground = Rgb(colours.selBackground);
  m_settings.selForeground = Rgb(colours.selText);
  m_settings.markBackground = Rgb(colours.searchMark);
  m_settings.matchBackground = Rgb(colours.bracketMatch);
  m_settings.showSpecialChars = true;
  // Slanted and heavy glyphs reach into their neighbours' cells, lines under and through
  // them cross theirs.
  for (TSynCustomHighlighter* highlighter : all) {
    const std::pair<int, int> styled[] = {{SYN_ATTR_COMMENT, fsItalic | fsUnderline},
                                          {SYN_ATTR_KEYWORD, fsBold | fsItalic},
                                          {SYN_ATTR_STRING, fsBold | fsStrikeOut},
                                          {SYN_ATTR_SYMBOL, fsBold}};
    for (const auto& [role, styles] : styled)
      if (TSynHighlighterAttributes* style = highlighter->StyleForRole(role))
        style->SetStyle(static_cast<TFontStyles>(styles));
  }
  const std::string text =
      "<p class=\"x\">Plain ASCII &amp; more text, {[(brackets)]} _under_ 0123456789</p>\n"
      "<td>\tTabs\tin\t\tbetween</td>   <!-- a comment ____ WWWW -->\n"
      "<script>var s = \"string\"; if (a < b) { f(s, 'c'); } // note</script>\n"
      "<style>td { color: #FF0000; font-weight: bold; }</style>\n"
      "<?php echo $name . 'x' . 42; ?> gjpqy WMW iIl1| ~^`@\n"
      "plain ____ WWWW MMMM mmmm //// \\\\\\\\ |||| #### @@@@ ____\n"
      "<a href=\"page.html\" title='Page'>next page</a><br> &nbsp; end";
  // The same glyphs in the same places, with other neighbours and backgrounds: every other
  // character a space.
  std::string spaced = text;
  for (size_t i = 1; i < spaced.size(); i += 2)
    if (spaced[i] != '\n' && spaced[i] != '\t') spaced[i] = ' ';
  TEditorModel other;
  for (TEditorModel* model : {&m_model, &other}) {
    model->SetText(model == &m_model ? text : spaced);
    model->SetTabWidth(4);
    model->SetHighlighter(m_highlighters.MultiHTML);
  }
  m_model.SetSelection(TEditPoint{{TLineIndex(1), TByteOffset(6)}},
                       TEditPoint{{TLineIndex(3), TByteOffset(12)}});
  for (const TStampCase& c : kStampCases) {
    SCOPED_TRACE(c.name);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(c.pixelSize);
    m_fonts.SetFont(font);
    m_fonts.Measure(true, true);
    const int columns = 70;
    const int lines = m_model.LineCount();
    const QSize size(static_cast<int>(columns * m_fonts.CellWidth()) + 20 + c.shift.x(),
                     lines * m_fonts.LineHeight() + c.shift.y());
    auto paint = [&](TEditorModel& model, bool stamp, bool marked = true) {
      QImage image(size, c.format);
      image.fill(QColor(255, 0, 255));
      QPainter painter(&image);
      painter.translate(c.shift);
      if (!c.clip.isNull()) painter.setClipRect(c.clip);
      TEditorPaintSettings settings = m_settings;
      settings.stampGlyphs = stamp;
      TEditorPainter linePainter(painter, model, m_fonts, settings, m_palette, nullptr);
      painter.fillRect(QRect(QPoint(0, 0), size), linePainter.DefaultBackground());
      for (int line = 0; line < lines; ++line) {
        std::vector<std::pair<int, int>> marks = {{line % 2 ? 12 : 40, 48}};
        std::vector<std::pair<int, int>> matches = {{3, 5}, {7, 8}, {9, 10}};
        if (&model == &other || !marked) marks.clear(), matches.clear();
        linePainter.PaintLine(TLineIndex(line), line * m_fonts.LineHeight(), c.textLeft,
                              c.leftColumn, columns, marks, matches);
      }
      return image;
    };
    const QImage drawn = paint(m_model, false);
    // Kept from the other screen and from this one unmarked, then from this one.
    paint(other, true);
    paint(m_model, true, false);
    for (const char* pass : {"kept elsewhere", "kept here"}) {
      SCOPED_TRACE(pass);
      const std::uint64_t before = m_fonts.Stamps().Stamped();
      const QImage stamped = paint(m_model, true);
      EXPECT_GT(m_fonts.Stamps().Stamped(), before + 10);
      for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
          if (drawn.pixel(x, y) != stamped.pixel(x, y)) FAIL() << "pixel " << x << "," << y;
    }
  }
  keeper.Apply(TColourSchemeKind::Classic, all);
  m_model.SetHighlighter(nullptr);
}

// The gutter's numbers drawn from the digits' glyphs look as the numbers drawn as text, in
// the wrapped view's gutter (rows that continue a line show none) and in the plain one, with
// a bookmark beside them.
TEST(EditorGutterTest, NumbersFromGlyphsLookAsNumbersDrawnAsText) {
  QFont dejaVu(QStringLiteral("DejaVu Sans Mono"));
  dejaVu.setPixelSize(11);
  for (const QFont& font : {TEditorGutter().font, dejaVu}) {
    SCOPED_TRACE(font.family().toStdString());
    TEditorGutter gutter;
    gutter.font = font;
    const int lineHeight = 17;
    const QRect rect(0, 0, 60, 12 * lineHeight);
    const std::vector<int> rowLines = {8, -1, -1, 9, 10, -1, 98, 99, 998, 9999, 123456, -1};
    const std::vector<int> bookmarks = {-1, 9, -1, -1, -1, -1, -1, -1, -1, -1};
    for (const bool wrapped : {false, true}) {
      SCOPED_TRACE(wrapped ? "wrapped" : "plain");
      auto paint = [&](TGutterDigits* digits) {
        QImage image(rect.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        if (wrapped)
          TEditorPainter::PaintGutterRows(painter, gutter, rect, lineHeight, rowLines, bookmarks,
                                          digits);
        else
          TEditorPainter::PaintGutter(painter, gutter, rect, lineHeight, 95, 0, 11, bookmarks,
                                      digits);
        return image;
      };
      TGutterDigits digits;
      EXPECT_EQ(paint(&digits), paint(nullptr));
      // Now from the pixels kept of the first.
      EXPECT_EQ(paint(&digits), paint(nullptr));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Schemes, EditorPainterTest,
                         ::testing::Values(TColourSchemeKind::Classic, TColourSchemeKind::Light,
                                           TColourSchemeKind::Dark),
                         [](const auto& info) {
                           return std::string(ColourSchemeName(info.param));
                         });

}  // namespace
