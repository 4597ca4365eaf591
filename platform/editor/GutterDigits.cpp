/*
 * Builds a paint's numbers into one glyph run: Begin empties the run and looks the digits up for a
 * new font, Add appends one number, and Flush draws the lot. Add relies on the glyphs and advances
 * Begin stored, so it needs a Begin that returned true.
 */
#include "platform/editor/GutterDigits.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>

bool TGutterDigits::Begin(const QFont& font) {
  m_runGlyphs.clear();
  m_runPositions.clear();
  if (m_known && font == m_font) return m_usable;
  m_font = font;
  // Set before anything can fail, so a font without usable digits is remembered too and later
  // calls return false at once.
  m_known = true;
  m_stamps.Clear();
  m_usable = false;
  m_raw = QRawFont::fromFont(font);
  if (!m_raw.isValid()) return false;
  const QList<quint32> glyphs = m_raw.glyphIndexesForString(QStringLiteral("0123456789"));
  if (glyphs.size() != 10) return false;
  const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(glyphs);
  for (int i = 0; i < 10; ++i) {
    // Glyph index 0 is the font's missing-glyph box.
    if (glyphs[i] == 0) return false;
    m_glyphs[static_cast<size_t>(i)] = glyphs[i];
    m_advances[static_cast<size_t>(i)] = advances[i].x();
  }
  const QFontMetricsF metrics(font);
  m_ascent = metrics.ascent();
  m_height = metrics.ascent() + metrics.descent();
  m_usable = true;
  return true;
}

void TGutterDigits::Add(const QRect& box, int number) {
  std::array<int, 12> digits{};
  int count = 0;
  unsigned value = number < 0 ? 0u : static_cast<unsigned>(number);
  // The lowest digit comes first, so 120 is stored as 0, 2, 1; zero still gives one digit.
  do {
    digits[static_cast<size_t>(count++)] = static_cast<int>(value % 10);
    value /= 10;
  } while (value > 0 && count < 12);
  // QRect::right() lies one pixel short of left plus width, hence the sum.
  qreal x = box.left() + box.width();
  const qreal baseline = box.top() + (box.height() - m_height) / 2 + m_ascent;
  const qsizetype at = m_runGlyphs.size();
  m_runGlyphs.resize(at + count);
  m_runPositions.resize(at + count);
  // Right to left, from the last digit.
  for (int i = 0; i < count; ++i) {
    const auto d = static_cast<size_t>(digits[static_cast<size_t>(i)]);
    x -= m_advances[d];
    m_runGlyphs[at + count - 1 - i] = m_glyphs[d];
    m_runPositions[at + count - 1 - i] = QPointF(x, baseline);
  }
}

void TGutterDigits::Flush(QPainter& painter, const QRect& rect) {
  if (m_runGlyphs.isEmpty()) return;
  const TGlyphStamps::TBatch batch{&m_raw, 0, painter.pen().color(), &m_runGlyphs, &m_runPositions};
  m_stamps.Stamp(painter, rect, {&batch, 1});
  // The batch points at these lists, so they are looked at again: what is still in them after
  // stamping is drawn as a glyph run.
  if (m_runGlyphs.isEmpty()) return;
  QGlyphRun run;
  run.setRawFont(m_raw);
  run.setGlyphIndexes(m_runGlyphs);
  run.setPositions(m_runPositions);
  painter.drawGlyphRun(QPointF(0, 0), run);
  m_runGlyphs.clear();
  m_runPositions.clear();
}
