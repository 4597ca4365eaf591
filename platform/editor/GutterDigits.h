// The gutter's line numbers as one glyph run of the ten digits, looked up once per font:
// drawing each number as text shaped it again at every paint, which cost a Page Down as
// much as a sixth of its screen.
#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRect>
#include <array>

#include "platform/editor/GlyphStamps.h"

class QPainter;

class TGutterDigits {
 public:
  // Starts the numbers of one paint in `font`; false when the font has no glyph of its own
  // for some digit (the caller then draws the numbers as text).
  bool Begin(const QFont& font);
  // Places `number` right-aligned in `box`, centred vertically as text would be.
  void Add(const QRect& box, int number);
  // Draws what was placed with the painter's pen, in `rect` (the gutter's).
  void Flush(QPainter& painter, const QRect& rect);

 private:
  QFont m_font;
  bool m_known = false;
  bool m_usable = false;
  QRawFont m_raw;
  std::array<quint32, 10> m_glyphs{};
  std::array<qreal, 10> m_advances{};
  qreal m_ascent = 0;
  qreal m_height = 0;
  QList<quint32> m_runGlyphs;
  QList<QPointF> m_runPositions;
  TGlyphStamps m_stamps;
};
