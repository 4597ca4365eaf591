// The main window's status bar: six panels drawn in the window's font, each of its own width
// or wider when its text needs it. The first, the hint panel, takes what the others leave
// (the bar's width minus 380 while they keep their widths, which keeps room for the size
// grip at the right, minus the width of the last panel, which shows the document's encoding
// and line break). A click on a panel is told by PanelClicked.
#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QSizeGrip;

class TStatusBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPanelCount = 6;
  enum TPanel { HintPanel, SizePanel, DatePanel, PositionPanel, ModePanel, EncodingPanel };
  static constexpr int kEncodingPanelWidth = 150;

  explicit TStatusBar(QWidget* parent = nullptr);

  QString PanelText(int panel) const { return m_panels[size_t(panel)].text; }
  void SetPanelText(int panel, const QString& text);
  int PanelWidth(int panel) const { return m_panels[size_t(panel)].width; }
  // The hint panel's width follows the bar's width.
  void StatusResize();
  // The panel at a point of the bar, -1 for none.
  int PanelAt(const QPoint& point) const;

 signals:
  void PanelClicked(int panel, const QPoint& globalPos);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct TPanelState {
    int width;
    int baseWidth;  // the panel's own width, which it grows from to fit its text
    Qt::Alignment alignment;
    bool bevel;
    QString text;
  };
  std::array<TPanelState, kPanelCount> m_panels;
  QSizeGrip* m_grip;
};
