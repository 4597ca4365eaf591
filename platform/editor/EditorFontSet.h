// The editor's font in every style a token may ask for, and the character cell they share.
// Text is laid out in cells of one width, so columns, the caret and mouse hits line up
// whatever a glyph's own advance is: a style whose advance differs from the cell (a bold
// variant a little wider, a fallback glyph for a rare character) is drawn one character per
// cell instead of as a run.
#pragma once

#include <QFont>
#include <array>
#include <optional>

#include "highlight/SynHighlighter.h"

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

  const QFont& Font(TFontStyles styles) const;
  // True when the variant's glyphs advance exactly one cell, so a run can be drawn at once.
  bool RunsFit(TFontStyles styles) const;
  // True when the character is drawn from the font itself in one cell, so it may join a
  // run; others (fallback glyphs, wide or missing ones) get a cell to themselves.
  bool JoinsRuns(char32_t c) const {
    return c < 0x80 ? c >= 0x20 && c < 0x7F : c < 0x100 && m_latin1Fits[c - 0x80];
  }

  qreal CellWidth() const { return m_cellWidth; }
  int LineHeight() const { return m_lineHeight; }
  int Ascent() const { return m_ascent; }

 private:
  struct TVariant {
    QFont font;
    bool runsFit = true;
  };
  const TVariant& Variant(TFontStyles styles) const;

  QFont m_base;
  std::array<bool, 128> m_latin1Fits{};
  mutable std::array<std::optional<TVariant>, 16> m_variants;
  qreal m_cellWidth = 8;
  int m_lineHeight = 16;
  int m_ascent = 12;
};
