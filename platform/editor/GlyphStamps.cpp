#include "platform/editor/GlyphStamps.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QRawFont>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Tiles kept at most (a few hundred bytes each); past that they are dropped and drawn
// afresh. A screen of a page of markup needs about fifteen hundred.
constexpr size_t kMaxTiles = 16 * 1024;

// Every one of `count` pixels is `colour`.
bool Plain(const std::uint32_t* pixels, int count, std::uint32_t colour) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi32(static_cast<int>(colour));
  for (; i + 4 <= count; i += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, wanted)) != 0xFFFF) return false;
  }
#endif
  for (; i < count; ++i)
    if (pixels[i] != colour) return false;
  return true;
}

// A row of a tile, a few pixels long: no call to memcpy.
void Copy(std::uint32_t* to, const std::uint32_t* from, int count) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= count; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
#endif
  for (; i < count; ++i) to[i] = from[i];
}

// A glyph's pen point in 128ths of a pixel past its integer part: Qt places glyphs in 64ths,
// so two points in the same 128th (whichever way Qt rounds) give the same pixels, shifted by
// whole pixels.
std::uint64_t Phase(qreal fraction) {
  return static_cast<std::uint64_t>(fraction * 128) & 127;
}

}  // namespace

TGlyphStamps::TShape& TGlyphStamps::Find(std::uint64_t key, const QRawFont& raw, quint32 glyph,
                                         QPointF fraction, QImage::Format format,
                                         QPainter::RenderHints hints) {
  auto it = m_shapes.find(key);
  if (it != m_shapes.end()) return it->second;
  // White on black in the device's format: every pixel the glyph covers at all turns
  // lighter. The scratch image stays black between glyphs, its painter open.
  const int size = static_cast<int>(std::ceil(4 * raw.pixelSize())) + 16;
  if (m_scratch.size() != QSize(size, size) || m_scratch.format() != format) {
    m_scratchPainter.reset();
    m_scratch = QImage(size, size, format);
    m_scratch.fill(0xFF000000u);
    m_scratchPainter = std::make_unique<QPainter>(&m_scratch);
    m_scratchPainter->setPen(Qt::white);
  }
  const QPoint pen(size / 4, size * 5 / 8);
  m_scratchPainter->setRenderHints(hints, true);
  m_scratchPainter->setRenderHints(~hints, false);
  QGlyphRun run;
  run.setRawFont(raw);
  run.setGlyphIndexes({glyph});
  run.setPositions({QPointF(pen) + fraction});
  m_scratchPainter->drawGlyphRun(QPointF(0, 0), run);
  // Looked for around the glyph's outline first, everywhere when it reaches the edge.
  const QRect all = m_scratch.rect();
  QRect window = raw.boundingRect(glyph)
                     .translated(QPointF(pen) + fraction)
                     .toAlignedRect()
                     .adjusted(-3, -3, 3, 3) &
                 all;
  int left = size, top = size, right = -1, bottom = -1;
  const auto scan = [&](const QRect& area) {
    left = size, top = size, right = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      const auto* line = reinterpret_cast<const std::uint32_t*>(m_scratch.constScanLine(y));
      for (int x = area.left(); x <= area.right(); ++x) {
        if (line[x] == 0xFF000000u) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  };
  scan(window);
  if (right >= 0 && (left == window.left() || top == window.top() || right == window.right() ||
                     bottom == window.bottom())) {
    window = all;
    scan(window);
  }
  for (int y = window.top(); y <= window.bottom(); ++y)
    std::fill_n(reinterpret_cast<std::uint32_t*>(m_scratch.scanLine(y)) + window.left(),
                window.width(), 0xFF000000u);
  TShape shape;
  if (right < 0) {
    // Nothing drawn: nothing to stamp, and nothing in the way of others.
  } else if (left == 0 || top == 0 || right == size - 1 || bottom == size - 1) {
    // Cut off by the scratch image: left to Qt.
    shape.usable = false;
  } else {
    shape.box = QRect(QPoint(left, top), QPoint(right, bottom)).translated(-pen);
  }
  return m_shapes.emplace(key, shape).first->second;
}

const std::uint32_t* TGlyphStamps::Pixels(TShape& shape, QRgb color, std::uint32_t background) {
  for (const TShape::TRecent& recent : shape.recents)
    if (recent.pixels && recent.color == color && recent.background == background)
      return recent.pixels;
  const auto it = m_tiles.find({&shape, color, background});
  if (it == m_tiles.end()) return nullptr;
  shape.recents[shape.next] = {color, background, it->second.data()};
  shape.next = (shape.next + 1) % shape.recents.size();
  return it->second.data();
}

void TGlyphStamps::Keep(TShape& shape, QRgb color, std::uint32_t background,
                        std::vector<std::uint32_t> pixels) {
  if (m_tiles.size() >= kMaxTiles) {
    m_tiles.clear();
    for (auto& [key, kept] : m_shapes) kept.recents = {};
  }
  m_tiles.emplace(TTileKey{&shape, color, background}, std::move(pixels));
}

void TGlyphStamps::Clear() {
  m_tiles.clear();
  m_pairs.clear();
  m_shapes.clear();
  m_slots = {};
  m_stamped = 0;
}

int TGlyphStamps::PartnerOf(int id) const {
  const QRect& box = m_entries[static_cast<size_t>(id)].box;
  int partner = -1;
  for (int c = box.left(); c <= box.right(); ++c) {
    const TColumn& column = m_cover[static_cast<size_t>(c)];
    if (column.count == 1) continue;
    if (column.count != 2) return kCrowded;
    const int other = column.first == id ? column.second : column.first;
    // Boxes may share columns without meeting (a comma after a capital).
    if (!box.intersects(m_entries[static_cast<size_t>(other)].box)) continue;
    if (partner >= 0 && partner != other) return kCrowded;
    partner = other;
  }
  return partner;
}

void TGlyphStamps::StampPair(QPainter& painter, std::span<const TBatch> batches, TEntry& first,
                             TEntry& second, QImage* image, const QRect& allowed, bool& any) {
  if (PartnerOf(static_cast<int>(&second - m_entries.data())) !=
      static_cast<int>(&first - m_entries.data()))
    return;
  const QRect box = first.box | second.box;
  const QRect ringed = box.adjusted(-kRing, -kRing, kRing, kRing);
  if (!allowed.contains(ringed)) return;
  const TBatch& one = batches[static_cast<size_t>(first.batch)];
  const TBatch& two = batches[static_cast<size_t>(second.batch)];
  const QRgb firstColour = one.color.rgba();
  const QRgb secondColour = two.color.rgba();
  if (qAlpha(firstColour) != 255 || qAlpha(secondColour) != 255) return;
  const uchar* const base = image->constBits();
  const qsizetype stride = image->bytesPerLine();
  const auto row = [base, stride](int y) {
    return reinterpret_cast<const std::uint32_t*>(base + y * stride);
  };
  const int w = box.width();
  const std::uint32_t under = row(box.top())[box.left()];
  if (qAlpha(under) != 255) return;
  for (int y = box.top(); y <= box.bottom(); ++y)
    if (!Plain(row(y) + box.left(), w, under)) return;
  const QPoint apart = second.box.topLeft() - first.box.topLeft();
  const TPairKey key{first.shape, second.shape, firstColour, secondColour,
                     under,       apart.x(),    apart.y()};
  uchar* const bits = const_cast<uchar*>(base);
  if (const auto it = m_pairs.find(key); it != m_pairs.end()) {
    const std::uint32_t* tile = it->second.data();
    for (int y = box.top(); y <= box.bottom(); ++y, tile += w)
      Copy(reinterpret_cast<std::uint32_t*>(bits + y * stride) + box.left(), tile, w);
    m_stamped += 2;
    first.done = second.done = true;
    any = true;
    return;
  }
  m_ring.clear();
  for (int y = ringed.top(); y <= ringed.bottom(); ++y)
    m_ring.insert(m_ring.end(), row(y) + ringed.left(), row(y) + ringed.right() + 1);
  for (const auto& [entry, batch] : {std::pair{&first, &one}, std::pair{&second, &two}}) {
    QGlyphRun run;
    run.setRawFont(*batch->raw);
    run.setGlyphIndexes({(*batch->glyphs)[entry->index]});
    run.setPositions({(*batch->positions)[entry->index]});
    painter.setPen(batch->color);
    painter.drawGlyphRun(QPointF(0, 0), run);
    entry->done = true;
  }
  any = true;
  const std::uint32_t* before = m_ring.data();
  for (int y = ringed.top(); y <= ringed.bottom(); ++y) {
    const std::uint32_t* line = row(y);
    for (int x = ringed.left(); x <= ringed.right(); ++x, ++before)
      if (!box.contains(x, y) && line[x] != *before) {
        first.shape->usable = second.shape->usable = false;
        return;
      }
  }
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(w) * static_cast<size_t>(box.height()));
  for (int y = box.top(); y <= box.bottom(); ++y)
    pixels.insert(pixels.end(), row(y) + box.left(), row(y) + box.right() + 1);
  if (m_pairs.size() >= kMaxTiles) m_pairs.clear();
  m_pairs.emplace(key, std::move(pixels));
}

void TGlyphStamps::Stamp(QPainter& painter, const QRect& band, std::span<const TBatch> batches) {
  // Only where the pixels are at hand and drawing is a plain blend in place.
  QPaintEngine* engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster) return;
  QPaintDevice* device = engine->paintDevice();
  if (!device || device->devType() != QInternal::Image) return;
  auto* image = static_cast<QImage*>(device);
  const QImage::Format format = image->format();
  if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) ||
      image->devicePixelRatio() != 1.0 || painter.opacity() != 1.0 ||
      painter.compositionMode() != QPainter::CompositionMode_SourceOver)
    return;
  const QTransform transform = painter.deviceTransform();
  if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx()) ||
      transform.dy() != std::floor(transform.dy()))
    return;
  const int offsetX = static_cast<int>(transform.dx());
  const int offsetY = static_cast<int>(transform.dy());
  // The one rectangle of the clip and the paint's region that holds the band.
  const QRect deviceBand = band.translated(offsetX, offsetY);
  QRegion visible(image->rect());
  if (painter.hasClipping()) visible &= painter.clipRegion().translated(offsetX, offsetY);
  if (const QRegion system = engine->systemClip(); !system.isEmpty()) visible &= system;
  QRect allowed;
  for (const QRect& rect : visible) {
    if (!rect.intersects(deviceBand)) continue;
    if (!allowed.isNull()) return;
    allowed = rect;
  }
  if (allowed.isNull()) return;
  // A box with its ring must lie in [left, right] x [top, bottom].
  const int allowLeft = allowed.left() + kRing;
  const int allowRight = allowed.right() - kRing;
  const int allowTop = allowed.top() + kRing;
  const int allowBottom = allowed.bottom() - kRing;

  const QPainter::RenderHints hints = painter.renderHints();
  // What else decides how Qt renders a glyph: the image's format, whether it paints a
  // widget (which may ask the font for another kind of glyph) and text antialiasing.
  const std::uint64_t kind = (format == QImage::Format_RGB32 ? 1ull : 0ull) << 50 |
                             (painter.device()->devType() == QInternal::Widget ? 1ull : 0ull)
                                 << 51 |
                             ((hints & QPainter::TextAntialiasing) ? 1ull : 0ull) << 52;
  const int width = image->width();
  if (m_cover.size() < static_cast<size_t>(width)) m_cover.resize(static_cast<size_t>(width));
  m_entries.clear();
  // The columns counted so far go back to 0 whatever happens.
  const auto uncover = [this, width] {
    for (const TEntry& entry : m_entries)
      for (int c = std::max(entry.box.left(), 0); c <= std::min(entry.box.right(), width - 1); ++c)
        m_cover[static_cast<size_t>(c)].count = 0;
  };
  for (size_t b = 0; b < batches.size(); ++b) {
    const TBatch& batch = batches[b];
    const std::uint64_t batchKind = kind | static_cast<std::uint64_t>(batch.font & 15u) << 46;
    const quint32* glyphs = batch.glyphs->constData();
    const QPointF* positions = batch.positions->constData();
    for (qsizetype i = 0; i < batch.glyphs->size(); ++i) {
      const qreal x = positions[i].x() + offsetX;
      const qreal y = positions[i].y() + offsetY;
      const qreal wholeX = std::floor(x);
      const qreal wholeY = std::floor(y);
      const QPointF fraction(x - wholeX, y - wholeY);
      const std::uint64_t key =
          batchKind | Phase(fraction.y()) << 39 | Phase(fraction.x()) << 32 | glyphs[i];
      TShape& shape = Shape(key, *batch.raw, glyphs[i], fraction, format, hints);
      // A glyph whose reach is not known may touch any other.
      if (!shape.usable) return uncover();
      if (shape.box.isEmpty()) continue;
      const QRect box = shape.box.translated(static_cast<int>(wholeX), static_cast<int>(wholeY));
      const int id = static_cast<int>(m_entries.size());
      for (int c = std::max(box.left(), 0); c <= std::min(box.right(), width - 1); ++c) {
        TColumn& column = m_cover[static_cast<size_t>(c)];
        (column.count == 0 ? column.first : column.second) = id;
        ++column.count;
      }
      m_entries.push_back({box, &shape, static_cast<int>(b), static_cast<int>(i), false});
    }
  }
  if (m_entries.empty()) return;
  const uchar* const base = image->constBits();
  const qsizetype stride = image->bytesPerLine();
  const auto row = [base, stride](int y) {
    return reinterpret_cast<const std::uint32_t*>(base + y * stride);
  };
  // The engine draws into this same memory; bits() would copy a shared image first.
  uchar* const bits = const_cast<uchar*>(base);
  bool any = false;
  int colourBatch = -1;
  QRgb colour = 0;
  for (TEntry& entry : m_entries) {
    const QRect box = entry.box;
    if (box.left() < allowLeft || box.right() > allowRight || box.top() < allowTop ||
        box.bottom() > allowBottom)
      continue;
    const int id = static_cast<int>(&entry - m_entries.data());
    const int partner = PartnerOf(id);
    if (partner == kCrowded) continue;
    if (partner >= 0) {
      // Two glyphs that touch only each other go as one, when the first of them in Qt's
      // order comes here.
      if (partner > id)
        StampPair(painter, batches, entry, m_entries[static_cast<size_t>(partner)], image, allowed,
                  any);
      continue;
    }
    const TBatch& batch = batches[static_cast<size_t>(entry.batch)];
    if (entry.batch != colourBatch) {
      colourBatch = entry.batch;
      colour = batch.color.rgba();
    }
    if (qAlpha(colour) != 255) continue;
    const int w = box.width();
    const std::uint32_t under = row(box.top())[box.left()];
    if (qAlpha(under) != 255) continue;
    bool plain = true;
    for (int y = box.top(); y <= box.bottom() && plain; ++y)
      plain = Plain(row(y) + box.left(), w, under);
    if (!plain) continue;
    if (const std::uint32_t* tile = Pixels(*entry.shape, colour, under)) {
      for (int y = box.top(); y <= box.bottom(); ++y, tile += w)
        Copy(reinterpret_cast<std::uint32_t*>(bits + y * stride) + box.left(), tile, w);
      ++m_stamped;
      entry.done = true;
      any = true;
      continue;
    }
    // First seen in these colours: Qt draws it, and the ring around its box must stay as
    // it was (a neighbour drawn already may show there).
    const QRect ringed = box.adjusted(-kRing, -kRing, kRing, kRing);
    m_ring.clear();
    for (int y = ringed.top(); y <= ringed.bottom(); ++y)
      m_ring.insert(m_ring.end(), row(y) + ringed.left(), row(y) + ringed.right() + 1);
    QGlyphRun one;
    one.setRawFont(*batch.raw);
    one.setGlyphIndexes({(*batch.glyphs)[entry.index]});
    one.setPositions({(*batch.positions)[entry.index]});
    painter.setPen(batch.color);
    painter.drawGlyphRun(QPointF(0, 0), one);
    entry.done = true;
    any = true;
    bool same = true;
    const std::uint32_t* before = m_ring.data();
    for (int y = ringed.top(); y <= ringed.bottom() && same; ++y) {
      const std::uint32_t* line = row(y);
      for (int x = ringed.left(); x <= ringed.right(); ++x, ++before)
        if (!box.contains(x, y) && line[x] != *before) same = false;
    }
    if (!same) {
      entry.shape->usable = false;
      continue;
    }
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(w) * static_cast<size_t>(box.height()));
    for (int y = box.top(); y <= box.bottom(); ++y)
      pixels.insert(pixels.end(), row(y) + box.left(), row(y) + box.right() + 1);
    Keep(*entry.shape, colour, under, std::move(pixels));
  }
  uncover();
  if (!any) return;
  // What is left goes to Qt as before; none of it touches what was stamped. The entries
  // are in the batches' order.
  size_t k = 0;
  const size_t count = m_entries.size();
  for (size_t b = 0; b < batches.size(); ++b) {
    QList<quint32>& glyphs = *batches[b].glyphs;
    QList<QPointF>& positions = *batches[b].positions;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
      bool stamped = false;
      if (k < count && m_entries[k].batch == static_cast<int>(b) && m_entries[k].index == i)
        stamped = m_entries[k++].done;
      if (stamped) continue;
      if (kept != i) {
        glyphs[kept] = glyphs[i];
        positions[kept] = positions[i];
      }
      ++kept;
    }
    glyphs.resize(kept);
    positions.resize(kept);
  }
}
