// The splash window. Drawn by hand: it lives for a fraction of a second, and painting a few
// rectangles and texts costs less than building widgets for them.
#include "app/FormSplash.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QUrl>

#include "app/AppConfig.h"
#include "app/ToolbarImages.h"

namespace {

constexpr int kWidth = 158;
constexpr int kHeight = 96;

QFont PixelFont(const char* family, int pixels, bool bold = false) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// A Tahoma line of at most 11 pixels, smaller where the family stands in with a wider face
// and the text would not fit.
void DrawFitted(QPainter& p, const QRect& box, const QString& text) {
  QFont font = PixelFont("Tahoma", 11);
  while (font.pixelSize() > 7 && QFontMetrics(font).horizontalAdvance(text) > box.width())
    font.setPixelSize(font.pixelSize() - 1);
  p.setFont(font);
  p.drawText(box, Qt::AlignCenter, text);
}

// The web address as people write it: without the scheme and the trailing slash.
QString ShownAddress(const QString& url) {
  QString shown = QUrl(url).toDisplayString(QUrl::RemoveScheme | QUrl::StripTrailingSlash);
  while (shown.startsWith(QLatin1Char('/'))) shown.remove(0, 1);
  return shown;
}

}  // namespace

TFormSplash::TFormSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      m_status(QStringLiteral("Copyright (c) " QM_MAKER_NAME)) {
  setObjectName(QStringLiteral("FormSplash"));
  setFixedSize(kWidth, kHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

bool TFormSplash::eventFilter(QObject* watched, QEvent* event) {
  // A question asked while the program starts (an unreadable file, double-spaced lines, a
  // spoilt settings store) must not sit under the splash: the splash gives way for good.
  if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
    const auto* widget = static_cast<QWidget*>(watched);
    if (widget->isWindow() && widget->isModal()) hide();
  }
  return QWidget::eventFilter(watched, event);
}

void TFormSplash::hideEvent(QHideEvent* event) {
  // Gone for good: the rest of the program's events need not pass by here.
  qApp->removeEventFilter(this);
  QWidget::hideEvent(event);
}

void TFormSplash::SetStatus(const QString& status) {
  m_status = status;
  if (isVisible()) repaint();
}

void TFormSplash::ShowNow() {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
  qApp->installEventFilter(this);
  show();
  repaint();
  // Let the window system map the window and take the first picture before the program
  // turns to loading; user input waits for the message loop.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFormSplash::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(Qt::black);
  p.drawRect(rect().adjusted(0, 0, -1, -1));

  p.drawPixmap(QPoint(6, 5), ProductIcon().pixmap(QSize(32, 32), devicePixelRatioF()));
  p.setFont(PixelFont("Arial", 19, true));
  p.drawText(QRect(42, 5, kWidth - 46, 32), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral(QM_PRODUCT_NAME));

  const QRect band(1, 41, kWidth - 2, 32);
  p.fillRect(band, QColor(0, 0, 128));
  p.setPen(Qt::white);
  DrawFitted(p, band.adjusted(3, 2, -3, -band.height() / 2),
             ShownAddress(QStringLiteral(QM_HOMEPAGE_URL)));
  DrawFitted(p, band.adjusted(3, band.height() / 2, -3, -2), QStringLiteral(QM_AUTHOR_EMAIL));

  p.setPen(Qt::black);
  p.setFont(PixelFont("Tahoma", 11));
  p.drawText(QRect(5, 76, kWidth - 10, 16), Qt::AlignLeft | Qt::AlignVCenter, m_status);
}
