// The splash window. Drawn by hand: it lives for a fraction of a second, and painting a few
// rectangles and texts costs less than building widgets for them.
#include "app/FormSplash.h"

#include <QCoreApplication>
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

// The web address as people write it: without the scheme and the trailing slash.
QString ShownAddress(const QString& url) {
  QString shown = QUrl(url).toDisplayString(QUrl::RemoveScheme | QUrl::StripTrailingSlash);
  while (shown.startsWith(QLatin1Char('/'))) shown.remove(0, 1);
  return shown;
}

}  // namespace

TFormSplash::TFormSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_status(QStringLiteral("Copyright (c) " QM_MAKER_NAME)) {
  setObjectName(QStringLiteral("FormSplash"));
  setFixedSize(kWidth, kHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TFormSplash::SetStatus(const QString& status) {
  m_status = status;
  if (isVisible()) repaint();
}

void TFormSplash::ShowNow() {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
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

  p.drawPixmap(QPoint(6, 5), ProductPixmap(32, devicePixelRatioF()));
  p.setFont(PixelFont("Arial", 19, true));
  p.drawText(QRect(42, 5, kWidth - 46, 32), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral(QM_PRODUCT_NAME));

  const QRect band(1, 41, kWidth - 2, 32);
  p.fillRect(band, QColor(0, 0, 128));
  p.setPen(Qt::white);
  p.setFont(PixelFont("Tahoma", 11));
  p.drawText(band.adjusted(4, 2, -4, -band.height() / 2), Qt::AlignCenter,
             ShownAddress(QStringLiteral(QM_HOMEPAGE_URL)));
  p.drawText(band.adjusted(4, band.height() / 2, -4, -2), Qt::AlignCenter,
             QStringLiteral(QM_AUTHOR_EMAIL));

  p.setPen(Qt::black);
  p.drawText(QRect(5, 76, kWidth - 10, 16), Qt::AlignLeft | Qt::AlignVCenter, m_status);
}
