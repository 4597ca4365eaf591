#include "platform/editor/EditorScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

TEditorScrollBar::TEditorScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

QRect TEditorScrollBar::Part(int subControl) const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                 static_cast<QStyle::SubControl>(subControl), this);
}

TEditorScrollBar::TLook TEditorScrollBar::Look() const {
  TLook look;
  look.slider = Part(QStyle::SC_ScrollBarSlider);
  look.atMinimum = sliderPosition() <= minimum();
  look.atMaximum = sliderPosition() >= maximum();
  return look;
}

void TEditorScrollBar::sliderChange(SliderChange change) {
  // Bars that fade in when scrolled need the whole repaint that starts their animation.
  if (change != SliderValueChange || !m_painted ||
      style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this)) {
    QScrollBar::sliderChange(change);
    return;
  }
  const TLook look = Look();
  if (look == m_shown) return;
  // The span between the two places too: some styles draw the page areas either side of
  // the slider differently. Styles draw the slider's edge or shadow a pixel or so outside
  // its rectangle (EditorScrollBarTest).
  constexpr int kSpill = 4;
  QRegion dirty(look.slider.united(m_shown.slider).adjusted(-kSpill, -kSpill, kSpill, kSpill));
  if (look.atMinimum != m_shown.atMinimum || look.atMaximum != m_shown.atMaximum) {
    dirty += Part(QStyle::SC_ScrollBarSubLine);
    dirty += Part(QStyle::SC_ScrollBarAddLine);
  }
  // Until the paint, the region still to be painted holds both looks' differences.
  m_shown = look;
  update(dirty);
}

void TEditorScrollBar::paintEvent(QPaintEvent* event) {
  QScrollBar::paintEvent(event);
  m_shown = Look();
  m_painted = true;
}
