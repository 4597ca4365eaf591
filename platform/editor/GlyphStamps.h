// Glyphs copied as pixels. Blending a glyph's coverage into an image takes Qt about two
// thousand instructions a glyph (a gamma-corrected blend of every covered pixel), most of a
// new screen's time. A glyph that nothing else touches, drawn over one plain colour, always
// comes out as the same pixels: Qt draws it the first time, those pixels are kept, and later
// the same glyph at the same sub-pixel place, in the same colour over the same background,
// is copied into the image instead of blended again.
//
// The copy is only exact when the pixels under the glyph are that background and no other
// glyph's coverage reaches them, so a glyph is stamped only when its coverage box overlaps
// no other glyph drawn with it, every pixel under it has the one colour, and the box with
// a ring around it lies inside what the painter may draw on. When Qt first draws a glyph,
// its ring must stay as it was; a glyph that reaches further is always left to Qt.
// EditorPainterTest compares screens drawn both ways.
#pragma once

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

class QRawFont;

class TGlyphStamps {
 public:
  // Glyphs the caller would draw as one run: `font` tells the caller's fonts apart (0..15).
  struct TBatch {
    const QRawFont* raw;
    unsigned font;
    QColor color;
    QList<quint32>* glyphs;
    QList<QPointF>* positions;
  };
  // Stamps what it can of the batches with `painter` (drawing with Qt what it sees first)
  // and takes those glyphs out of them; the caller draws the rest as it would have drawn
  // all of them. `band` (in the painter's coordinates) is where the glyphs mostly are.
  void Stamp(QPainter& painter, const QRect& band, std::span<const TBatch> batches);

  void Clear();
  // Glyphs copied rather than drawn since the last Clear().
  std::uint64_t Stamped() const { return m_stamped; }

 private:
  // Where a glyph's coverage falls, from the integer parts of its pen point.
  struct TShape {
    QRect box;
    // False once Qt was seen to draw it beyond the box.
    bool usable = true;
    struct TRecent {
      QRgb color = 0;
      std::uint32_t background = 0;
      const std::uint32_t* pixels = nullptr;
    };
    // The kept pixels of the last few colours asked for.
    std::array<TRecent, 4> recents{};
    size_t next = 0;
  };
  // Pixels around a box that must not change when Qt first draws the glyph.
  static constexpr int kRing = 2;

  TShape& Shape(std::uint64_t key, const QRawFont& raw, quint32 glyph, QPointF fraction,
                QImage::Format format, QPainter::RenderHints hints) {
    TSlot& slot = m_slots[(key ^ key >> 29 ^ key >> 47) % m_slots.size()];
    if (slot.shape && slot.key == key) return *slot.shape;
    TShape& shape = Find(key, raw, glyph, fraction, format, hints);
    slot = {key, &shape};
    return shape;
  }
  TShape& Find(std::uint64_t key, const QRawFont& raw, quint32 glyph, QPointF fraction,
               QImage::Format format, QPainter::RenderHints hints);
  const std::uint32_t* Pixels(TShape& shape, QRgb color, std::uint32_t background);
  void Keep(TShape& shape, QRgb color, std::uint32_t background, std::vector<std::uint32_t> pixels);

  struct TTileKey {
    const TShape* shape;
    QRgb color;
    std::uint32_t background;
    bool operator==(const TTileKey&) const = default;
  };
  struct TTileHash {
    size_t operator()(const TTileKey& k) const {
      const auto a = reinterpret_cast<std::uintptr_t>(k.shape);
      return static_cast<size_t>((a >> 4) * 0x9E3779B97F4A7C15ull ^
                                 (static_cast<std::uint64_t>(k.color) << 32 | k.background) *
                                     0xC2B2AE3D27D4EB4Full);
    }
  };
  // Two glyphs whose boxes meet, drawn by Qt in this order, the second's box `dx`, `dy`
  // from the first's.
  struct TPairKey {
    const TShape* first;
    const TShape* second;
    QRgb firstColor;
    QRgb secondColor;
    std::uint32_t background;
    int dx;
    int dy;
    bool operator==(const TPairKey&) const = default;
  };
  struct TPairHash {
    size_t operator()(const TPairKey& k) const {
      return TTileHash()({k.first, k.firstColor, k.background}) * 31 +
             TTileHash()({k.second, k.secondColor, static_cast<std::uint32_t>(k.dx * 977 + k.dy)});
    }
  };
  // The shapes asked for last, by their key's hash.
  struct TSlot {
    std::uint64_t key = 0;
    TShape* shape = nullptr;
  };
  std::array<TSlot, 4096> m_slots{};
  // Shapes stay where they are (the tiles' keys point at them).
  std::unordered_map<std::uint64_t, TShape> m_shapes;
  std::unordered_map<TTileKey, std::vector<std::uint32_t>, TTileHash> m_tiles;
  std::unordered_map<TPairKey, std::vector<std::uint32_t>, TPairHash> m_pairs;
  QImage m_scratch;
  std::unique_ptr<QPainter> m_scratchPainter;

  // The glyphs being stamped.
  struct TEntry {
    QRect box;
    TShape* shape;
    int batch;
    int index;
    bool done;
  };
  std::vector<TEntry> m_entries;
  // The one entry whose box meets entry `id`'s, -1 for none, kCrowded for more than one.
  static constexpr int kCrowded = -2;
  int PartnerOf(int id) const;
  // Copies or first draws two entries whose boxes meet only each other's.
  void StampPair(QPainter& painter, std::span<const TBatch> batches, TEntry& first, TEntry& second,
                 QImage* image, const QRect& allowed, bool& any);
  std::vector<std::uint32_t> m_ring;
  // How many boxes cover each column of the image, and the first two.
  struct TColumn {
    int count = 0;
    int first = 0;
    int second = 0;
  };
  std::vector<TColumn> m_cover;
  std::uint64_t m_stamped = 0;
};
