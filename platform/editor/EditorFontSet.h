// The editor's font in every style a token may ask for, and the character cell they share.
// Text is laid out in cells of one width, so columns, the caret and mouse hits line up
// whatever a glyph's own advance is. Characters the font has (ASCII and Latin-1 in any
// monospaced font) are drawn as glyph runs placed cell by cell, which skips text shaping
// and keeps every glyph on its cell; anything else is drawn alone with Qt's font fallback.
#pragma once

#include <QFont>
#include <QPointF>
#include <QRawFont>
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "highlight/SynHighlighter.h"
#include "platform/editor/GlyphStamps.h"

class TEditorFontSet {
 public:
  TEditorFontSet();

  // A family that is missing or not fixed-pitch gives way to the system's fixed font at the
  // same size, since a proportional font cannot keep columns aligned.
  void SetFont(const QFont& font);
  const QFont& BaseFont() const { return m_base; }

  // The cell is measured over the plain font and, when any style of the highlighter asks
  // for them, the bold and italic variants.
  void Measure(bool anyBold, bool anyItalic);

  const QFont& Font(TFontStyles styles) const { return Variant(styles).font; }
  // The variant as a raw font for glyph runs; invalid when the platform gives none.
  const QRawFont& RawFont(TFontStyles styles) const { return Variant(styles).raw; }
  // Glyph of a character below 256 in a variant; 0 when it has none.
  quint32 Glyph(TFontStyles styles, char32_t c) const { return Variant(styles).glyphs[c & 0xFF]; }
  // The same for every character below 256 at once, for a run of them.
  const std::array<quint32, 256>& GlyphTable(TFontStyles styles) const {
    return Variant(styles).glyphs;
  }
  // True when the character can go into a glyph run of the plain font: the font has it.
  bool JoinsRuns(char32_t c) const {
    return c < 0x100 && c != 0x7F && c >= 0x20 && m_baseHas[static_cast<size_t>(c)];
  }

  // A character outside the font as Qt's font fallback draws it: the font it falls back to
  // and its glyph there, found once per character and variant. `raw` is invalid when the
  // character does not come out as one glyph.
  struct TFallbackGlyph {
    QRawFont raw;
    quint32 glyph = 0;
    qreal advance = 0;
    // Where shaping puts the glyph from the pen's point on the baseline.
    QPointF offset;
  };
  const TFallbackGlyph& Fallback(TFontStyles styles, char32_t c) const;

  qreal CellWidth() const { return m_cellWidth; }
  int LineHeight() const { return m_lineHeight; }
  int Ascent() const { return m_ascent; }

  // Glyphs of these fonts as drawn once, for copying; emptied with a new font.
  TGlyphStamps& Stamps() const { return m_stamps; }

 private:
  struct TVariant {
    QFont font;
    QRawFont raw;
    std::array<quint32, 256> glyphs{};
  };
  const TVariant& Variant(TFontStyles styles) const;

  QFont m_base;
  std::array<bool, 256> m_baseHas{};
  mutable std::array<std::optional<TVariant>, 16> m_variants;
  mutable std::unordered_map<std::uint64_t, TFallbackGlyph> m_fallbacks;
  mutable TGlyphStamps m_stamps;
  qreal m_cellWidth = 8;
  int m_lineHeight = 16;
  int m_ascent = 12;
};
