// The editor's scroll bars. A plain scroll bar repaints itself whole at every change of its
// value; on a text of a million lines a Page Down moves the slider by less than a pixel, yet
// the bar was painted again every time, and with the common styles its tall gradient fills
// are handed to Qt's worker threads, which cost a new screen as much as a third of its time.
// This bar repaints only where the slider was and now is, and the arrows when the value
// reaches or leaves an end, and nothing when neither changed.
#pragma once

#include <QRect>
#include <QScrollBar>

class TEditorScrollBar : public QScrollBar {
 public:
  explicit TEditorScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

 protected:
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // What a change of the value can alter in the bar's look.
  struct TLook {
    QRect slider;
    bool atMinimum = false;
    bool atMaximum = false;
    bool operator==(const TLook&) const = default;
  };
  TLook Look() const;
  QRect Part(int subControl) const;

  TLook m_shown;
  bool m_painted = false;
};
