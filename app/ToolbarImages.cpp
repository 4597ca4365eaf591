// The program's own toolbar pictures, drawn on a 17-unit grid so that one drawing serves
// every scale.
#include "app/ToolbarImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

// Supplies the toolbar's icons and the program's own. ToolbarIcon asks the desktop's icon theme
// first, by the name ThemeName gives; where the theme has none, Render paints Draw's shapes into
// transparent pixmaps at two densities. Draw builds each picture in grid units, back to front,
// partly from the shared helpers above it. The helpers leave their pen and brush set on the
// painter, so whatever is drawn after one must set its own. ProductIcon stands apart: it uses
// bundled image files as its fallback, not drawings.
constexpr int kGrid = 17;

const QColor kOutline(64, 64, 64);
const QColor kPaper(255, 255, 255);
const QColor kBlue(40, 90, 170);
const QColor kYellow(236, 196, 80);
const QColor kGray(150, 150, 150);

// Callers pass edges on half units: a 1-unit pen centred on 3.5 covers exactly 3 to 4, which keeps
// straight edges sharp under antialiasing.
void Page(QPainter& p, QRectF r) {
  const qreal fold = 3.5;
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - fold, r.top());
  path.lineTo(r.right(), r.top() + fold);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setPen(QPen(kOutline, 1));
  p.setBrush(kPaper);
  p.drawPath(path);
  // The outline only cuts the corner off; these two lines add the inner edges that make it look
  // folded.
  p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
  p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void TextLines(QPainter& p, QRectF r, int count) {
  p.setPen(QPen(kGray, 1));
  for (int i = 0; i < count; ++i) {
    const qreal y = r.top() + 2.5 + i * 2;
    // Stops short of the page's lower edge even when count asks for more. On a page from 1.5 to
    // 11.5, four lines fall at 4, 6, 8 and 10, within the limit of 10.5.
    if (y > r.bottom() - 1) break;
    p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
  }
}

void Floppy(QPainter& p, QRectF r) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(kBlue);
  p.drawRect(r);
  p.setBrush(kPaper);
  p.drawRect(QRectF(r.left() + 2, r.top(), r.width() - 4, r.height() * 0.45));
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(QRectF(r.left() + r.width() * 0.3, r.bottom() - r.height() * 0.35, r.width() * 0.4,
                    r.height() * 0.35));
}

void Magnifier(QPainter& p, QPointF centre, qreal radius) {
  p.setPen(QPen(kOutline, 2, Qt::SolidLine, Qt::RoundCap));
  // The handle goes first so that the lens, painted over it, hides its inner end. An offset of 0.7
  // of the radius on both axes is about 0.99 of it along the diagonal, so the handle starts at the
  // rim.
  p.drawLine(centre + QPointF(radius * 0.7, radius * 0.7),
             centre + QPointF(radius * 1.9, radius * 1.9));
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(QColor(190, 225, 250));
  p.drawEllipse(centre, radius, radius);
}

void Arrow(QPainter& p, bool left) {
  QPainterPath path;
  // Mirrors every x about the grid's middle, 8.5: the head's outermost point, 7 units out, lies at
  // 1.5 for left and at 15.5 for right.
  const qreal s = left ? 1 : -1;
  const qreal cx = 8.5;
  path.moveTo(cx - s * 5, 7);
  path.cubicTo(cx - s * 2, 2, cx + s * 6, 3, cx + s * 5.5, 11);
  p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap));
  // drawPath also fills an open curve, so a brush left set would turn the arc into a solid shape.
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  QPolygonF head;
  head << QPointF(cx - s * 7, 4) << QPointF(cx - s * 6, 10) << QPointF(cx - s * 1.5, 7.5);
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  p.drawPolygon(head);
}

void Draw(QPainter& p, TToolbarImage image) {
  switch (image) {
    case TToolbarImage::New:
      Page(p, QRectF(3.5, 1.5, 10, 14));
      break;
    case TToolbarImage::Open: {
      p.setPen(QPen(kOutline, 1));
      p.setBrush(kYellow.darker(115));
      p.drawRect(QRectF(1.5, 4.5, 12, 9));
      p.drawRect(QRectF(1.5, 3.5, 5, 1));
      QPolygonF front;
      front << QPointF(4, 7.5) << QPointF(15.5, 7.5) << QPointF(13, 13.5) << QPointF(1.5, 13.5);
      p.setBrush(kYellow);
      p.drawPolygon(front);
      break;
    }
    case TToolbarImage::Save:
      Floppy(p, QRectF(2.5, 2.5, 12, 12));
      break;
    case TToolbarImage::SaveAll:
      Floppy(p, QRectF(0.5, 0.5, 10, 10));
      // Painted second, the lower right disk covers part of the first and appears in front.
      Floppy(p, QRectF(5.5, 5.5, 10, 10));
      break;
    case TToolbarImage::Print:
      Page(p, QRectF(4.5, 1.5, 8, 6));
      p.setPen(QPen(kOutline, 1));
      p.setBrush(kGray);
      // The body covers the foot of the sheet behind it, and the sheet drawn next covers the
      // body's lower edge, so paper seems to pass through.
      p.drawRect(QRectF(1.5, 6.5, 14, 6));
      p.setBrush(kPaper);
      p.drawRect(QRectF(4.5, 10.5, 8, 5));
      break;
    case TToolbarImage::Undo:
      Arrow(p, true);
      break;
    case TToolbarImage::Redo:
      Arrow(p, false);
      break;
    case TToolbarImage::Cut:
      p.setPen(QPen(kOutline, 1.3));
      p.drawLine(QPointF(5, 1.5), QPointF(11, 11));
      p.drawLine(QPointF(12, 1.5), QPointF(6, 11));
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(QColor(180, 30, 30), 1.5));
      p.drawEllipse(QPointF(4.5, 13), 2.5, 2.5);
      p.drawEllipse(QPointF(12.5, 13), 2.5, 2.5);
      break;
    case TToolbarImage::Copy:
      Page(p, QRectF(1.5, 1.5, 8, 10));
      TextLines(p, QRectF(1.5, 1.5, 8, 10), 4);
      // The back page's text must be finished before this page is painted, as its white fill hides
      // the lines beneath it.
      Page(p, QRectF(6.5, 5.5, 8, 10));
      TextLines(p, QRectF(6.5, 5.5, 8, 10), 4);
      break;
    case TToolbarImage::Paste:
      p.setPen(QPen(kOutline, 1));
      p.setBrush(QColor(170, 120, 60));
      p.drawRect(QRectF(1.5, 2.5, 10, 13));
      p.setBrush(kGray);
      p.drawRect(QRectF(4.5, 1.5, 4, 2));
      Page(p, QRectF(6.5, 6.5, 9, 9));
      TextLines(p, QRectF(6.5, 6.5, 9, 9), 3);
      break;
    case TToolbarImage::FindNext:
      Magnifier(p, QPointF(6, 6), 4);
      p.setPen(Qt::NoPen);
      p.setBrush(kBlue);
      p.drawPolygon(QPolygonF() << QPointF(11, 11) << QPointF(16, 13.5) << QPointF(11, 16));
      break;
    case TToolbarImage::Find:
      Magnifier(p, QPointF(6.5, 6.5), 4.5);
      break;
    case TToolbarImage::Replace:
      Page(p, QRectF(7.5, 1.5, 8, 10));
      TextLines(p, QRectF(7.5, 1.5, 8, 10), 4);
      Magnifier(p, QPointF(5, 9), 3.5);
      break;
  }
}

QPixmap Render(int size, qreal ratio, const std::function<void(QPainter&)>& draw) {
  QPixmap pixmap(int(size * ratio), int(size * ratio));
  // Set before the painter is opened, so that drawing uses logical units: at size 17 and ratio 2
  // the pixmap has 34 by 34 pixels, yet the painter still sees 17 by 17.
  pixmap.setDevicePixelRatio(ratio);
  // A new pixmap's contents are undefined until it is filled.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(qreal(size) / kGrid, qreal(size) / kGrid);
  draw(painter);
  return pixmap;
}

const char* ThemeName(TToolbarImage image) {
  switch (image) {
    case TToolbarImage::New:
      return "document-new";
    case TToolbarImage::Open:
      return "document-open";
    case TToolbarImage::Save:
      return "document-save";
    case TToolbarImage::SaveAll:
      return "document-save-all";
    case TToolbarImage::Print:
      return "document-print";
    case TToolbarImage::Undo:
      return "edit-undo";
    case TToolbarImage::Redo:
      return "edit-redo";
    case TToolbarImage::Cut:
      return "edit-cut";
    case TToolbarImage::Copy:
      return "edit-copy";
    case TToolbarImage::Paste:
      return "edit-paste";
    case TToolbarImage::FindNext:
      return "go-down-search";
    case TToolbarImage::Find:
      return "edit-find";
    case TToolbarImage::Replace:
      return "edit-find-replace";
  }
  return "";
}

}  // namespace

QIcon ToolbarIcon(TToolbarImage image) {
  const QString name = QString::fromLatin1(ThemeName(image));
  // Decided for each picture separately, so one toolbar can mix theme icons with drawn ones.
  if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
  QIcon icon;
  for (qreal ratio : {1.0, 2.0})
    icon.addPixmap(Render(kGrid, ratio, [image](QPainter& p) { Draw(p, image); }));
  return icon;
}

// Outside any namespace, as Qt's resource registration needs; the resources live in a
// static library, whose registration would otherwise be dropped by the linker.
static void InitProductIconResources() {
  Q_INIT_RESOURCE(quillmere);
}

QIcon ProductIcon() {
  // Built on the first call and shared by later ones. Pixmaps and themes need the application
  // object, so that call must come after it is created.
  static const QIcon icon = [] {
    // The bundled paths below resolve only once the resources are registered.
    InitProductIconResources();
    QIcon bundled;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
      bundled.addFile(QStringLiteral(":/icons/%1/quillmere.png").arg(size), QSize(size, size));
    // The bundled files serve only when the theme has no icon of this name.
    return QIcon::fromTheme(QStringLiteral("quillmere"), bundled);
  }();
  return icon;
}
