// Font variants are built on first use: most highlighters use two or three of the sixteen.
#include "platform/editor/EditorFontSet.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kFitTolerance = 0.01;

qreal Advance(const QFont& font) {
  return QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
}

}  // namespace

TEditorFontSet::TEditorFontSet() {
  SetFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void TEditorFontSet::SetFont(const QFont& font) {
  m_base = font;
  if (!QFontInfo(font).fixedPitch()) {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (font.pixelSize() > 0)
      fixed.setPixelSize(font.pixelSize());
    else if (font.pointSizeF() > 0)
      fixed.setPointSizeF(font.pointSizeF());
    m_base = fixed;
  }
  m_base.setBold(false);
  m_base.setItalic(false);
  m_base.setUnderline(false);
  m_base.setStrikeOut(false);
  // Kerning would pull glyphs of a run off their cells.
  m_base.setKerning(false);
  const QFontMetricsF metrics(m_base);
  const qreal advance = Advance(m_base);
  for (int c = 0x80; c < 0x100; ++c) {
    const QChar ch(static_cast<char16_t>(c));
    m_latin1Fits[static_cast<size_t>(c - 0x80)] =
        c >= 0xA0 && metrics.inFont(ch) &&
        std::abs(metrics.horizontalAdvance(ch) - advance) < kFitTolerance;
  }
  Measure(false, false);
}

void TEditorFontSet::Measure(bool anyBold, bool anyItalic) {
  for (auto& variant : m_variants) variant.reset();
  qreal width = Advance(m_base);
  QFontMetricsF metrics(m_base);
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
  m_cellWidth = width > 0 ? width : 1;
  m_ascent = static_cast<int>(std::ceil(ascent));
  m_lineHeight = std::max(1, m_ascent + static_cast<int>(std::ceil(descent)));
  for (auto& variant : m_variants) variant.reset();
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
    variant.runsFit = std::abs(Advance(variant.font) - m_cellWidth) < kFitTolerance;
    slot = std::move(variant);
  }
  return *slot;
}

const QFont& TEditorFontSet::Font(TFontStyles styles) const {
  return Variant(styles).font;
}

bool TEditorFontSet::RunsFit(TFontStyles styles) const {
  return Variant(styles).runsFit;
}
