// The status bar. Panels are painted rather than made of labels: six texts change on every
// caret move, and one repaint of a 19-pixel strip is the cheapest way to show them.
#include "app/StatusBar.h"

#include <qdrawutil.h>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace {
constexpr int kHeight = 19;
constexpr int kFixedPanelsAndGrip = 380;
constexpr int kTextMargin = 3;  // between a panel's edge and its text
}  // namespace

TStatusBar::TStatusBar(QWidget* parent)
    : QWidget(parent),
      m_panels{{{0, 0, Qt::AlignLeft, true, {}},
                {100, 100, Qt::AlignHCenter, true, {}},
                {120, 120, Qt::AlignHCenter, true, {}},
                {100, 100, Qt::AlignHCenter, true, {}},
                {40, 40, Qt::AlignHCenter, true, {}},
                {kEncodingPanelWidth, kEncodingPanelWidth, Qt::AlignHCenter, true, {}}}},
      m_grip(new QSizeGrip(this)) {
  setFixedHeight(kHeight);
  StatusResize();
}

void TStatusBar::SetPanelText(int panel, const QString& text) {
  TPanelState& state = m_panels[size_t(panel)];
  if (state.text == text) return;
  state.text = text;
  if (panel != HintPanel && state.baseWidth > 0) {
    // A panel grows to show its whole text ("10,000,000 bytes", a line in the millions)
    // and goes back to its own width when the text fits again.
    const int needed = fontMetrics().horizontalAdvance(text) + 2 * kTextMargin + 2;
    const int wanted = std::max(state.baseWidth, needed);
    if (wanted != state.width) {
      state.width = wanted;
      StatusResize();
    }
  }
  update();
}

void TStatusBar::StatusResize() {
  int grown = 0;
  for (const TPanelState& panel : m_panels) grown += panel.width - panel.baseWidth;
  grown -= m_panels[HintPanel].width - m_panels[HintPanel].baseWidth;
  m_panels[HintPanel].width = std::max(
      0, width() - kFixedPanelsAndGrip - m_panels[EncodingPanel].baseWidth - grown);
  const QSize grip = m_grip->sizeHint();
  m_grip->setGeometry(width() - grip.width(), height() - grip.height(), grip.width(),
                      grip.height());
  update();
}

int TStatusBar::PanelAt(const QPoint& point) const {
  int x = 0;
  for (int panel = 0; panel < kPanelCount; ++panel) {
    const int w = m_panels[size_t(panel)].width;
    if (point.x() >= x && point.x() < x + w) return panel;
    x += w + 2;
  }
  return -1;
}

void TStatusBar::mousePressEvent(QMouseEvent* event) {
  const int panel = PanelAt(event->position().toPoint());
  if (panel >= 0 && event->button() == Qt::LeftButton)
    emit PanelClicked(panel, event->globalPosition().toPoint());
  QWidget::mousePressEvent(event);
}

void TStatusBar::resizeEvent(QResizeEvent*) {
  StatusResize();
}

void TStatusBar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::FontChange) return;
  // Texts measured in the old font are measured again.
  for (int panel = 0; panel < kPanelCount; ++panel) {
    const QString text = m_panels[size_t(panel)].text;
    m_panels[size_t(panel)].text.clear();
    SetPanelText(panel, text);
  }
}

void TStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  int x = 0;
  for (const TPanelState& panel : m_panels) {
    // Panels are drawn two pixels apart, as a row of sunken fields.
    const QRect field(x, 2, panel.width, height() - 2);
    x += panel.width + 2;
    if (field.width() <= 0) continue;
    if (panel.bevel) qDrawShadePanel(&painter, field, palette(), true, 1);
    const QRect text = field.adjusted(kTextMargin, 0, -kTextMargin, 0);
    painter.setClipRect(text);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(text, int(panel.alignment | Qt::AlignVCenter), panel.text);
    painter.setClipping(false);
  }
}
