// Font variants are built on first use: most highlighters use two or three of the sixteen.
#include "platform/editor/EditorFontSet.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QString>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

qreal Advance(const QFont& font) {
  return QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
}

}  // namespace

TEditorFontSet::TEditorFontSet() {
  SetFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void TEditorFontSet::SetFont(const QFont& font) {
  m_base = font;
  // QFontInfo describes the font the system really matched, so a missing family replaced by a
  // proportional one is caught as well.
  if (!QFontInfo(font).fixedPitch()) {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A QFont has its size in pixels or in points and reports -1 for the other, so the one that
    // was set is carried over.
    if (font.pixelSize() > 0)
      fixed.setPixelSize(font.pixelSize());
    else if (font.pointSizeF() > 0)
      fixed.setPointSizeF(font.pointSizeF());
    fixed.setStyleStrategy(font.styleStrategy());
    m_base = fixed;
  }
  // Styles are taken off the base because Variant puts them on, each from its own bit.
  m_base.setBold(false);
  m_base.setItalic(false);
  m_base.setUnderline(false);
  m_base.setStrikeOut(false);
  m_base.setKerning(false);
  // The caches must be emptied before Variant(0) below, or it would return the glyphs of the old
  // font.
  m_variants.fill(std::nullopt);
  m_fallbacks.clear();
  m_stamps.Clear();
  const TVariant& plain = Variant(0);
  for (size_t c = 0; c < 256; ++c) m_baseHas[c] = plain.glyphs[c] != 0;
  // Covers the plain font alone; bold and italic count after a further call to Measure.
  Measure(false, false);
}

// Takes the largest width, ascent and descent, so no measured variant outgrows the cell. Each is
// rounded up by itself: 11.2 and 3.1 give 12 + 4 = 16.
void TEditorFontSet::Measure(bool anyBold, bool anyItalic) {
  qreal width = Advance(m_base);
  const QFontMetricsF metrics(m_base);
  qreal ascent = metrics.ascent();
  qreal descent = metrics.descent();
  auto consider = [&](TFontStyles styles) {
    const QFont& font = Variant(styles).font;
    const QFontMetricsF m(font);
    width = std::max(width, Advance(font));
    ascent = std::max(ascent, m.ascent());
    descent = std::max(descent, m.descent());
  };
  if (anyBold) consider(fsBold);
  if (anyItalic) consider(fsItalic);
  if (anyBold && anyItalic) consider(fsBold | fsItalic);
  // Callers divide by the cell width, so it must not be zero.
  m_cellWidth = width > 0 ? width : 1;
  m_ascent = static_cast<int>(std::ceil(ascent));
  m_lineHeight = std::max(1, m_ascent + static_cast<int>(std::ceil(descent)));
}

const TEditorFontSet::TVariant& TEditorFontSet::Variant(TFontStyles styles) const {
  std::optional<TVariant>& slot = m_variants[styles & 15u];
  if (!slot) {
    TVariant variant;
    variant.font = m_base;
    variant.font.setBold((styles & fsBold) != 0);
    variant.font.setItalic((styles & fsItalic) != 0);
    variant.font.setUnderline((styles & fsUnderline) != 0);
    variant.font.setStrikeOut((styles & fsStrikeOut) != 0);
    variant.raw = QRawFont::fromFont(variant.font);
    if (variant.raw.isValid()) {
      QString all;
      for (char16_t c = 0; c < 256; ++c) all += QChar(c);
      const QList<quint32> glyphs = variant.raw.glyphIndexesForString(all);
      // Control characters get glyph 0 even where the font has one, which keeps them out of glyph
      // runs. With an invalid raw font the whole table stays 0.
      for (size_t c = 0; c < 256 && c < static_cast<size_t>(glyphs.size()); ++c)
        variant.glyphs[c] =
            c < 0x20 || (c >= 0x7F && c < 0xA0) ? 0 : glyphs[static_cast<qsizetype>(c)];
    }
    slot = std::move(variant);
  }
  return *slot;
}

const TEditorFontSet::TFallbackGlyph& TEditorFontSet::Fallback(TFontStyles styles,
                                                               char32_t c) const {
  // The style bits sit above the 32 bits of the character, so no two pairs share a key.
  const std::uint64_t key = (static_cast<std::uint64_t>(styles & 15u) << 32) | c;
  auto it = m_fallbacks.find(key);
  if (it != m_fallbacks.end()) return it->second;
  TFallbackGlyph found;
  QTextLayout layout(QString::fromUcs4(&c, 1), Variant(styles).font);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  // Anything but a single glyph leaves `raw` invalid, and that result is cached too, so the layout
  // is not repeated.
  if (runs.size() == 1 && runs[0].glyphIndexes().size() == 1) {
    found.raw = runs[0].rawFont();
    found.glyph = runs[0].glyphIndexes()[0];
    // The layout measures from the top of the line; taking off the ascent makes the offset
    // relative to the baseline.
    found.offset = runs[0].positions()[0] - QPointF(0, line.ascent());
    const QList<QPointF> advances = found.raw.advancesForGlyphIndexes({found.glyph});
    found.advance = advances.isEmpty() ? 0 : advances[0].x();
  }
  // References into an unordered_map survive later insertions, so the result stays valid until
  // SetFont clears the map.
  return m_fallbacks.emplace(key, std::move(found)).first->second;
}
