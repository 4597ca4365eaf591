// The main window's status bar: six panels drawn in the window's font, each of its own width
// or wider when its text needs it. The first, the hint panel, takes what the others leave
// (the bar's width minus 380 while they keep their widths, which keeps room for the size
// grip at the right).
#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QSizeGrip;

class TStatusBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPanelCount = 6;
  enum TPanel { HintPanel, SizePanel, DatePanel, PositionPanel, ModePanel, LastPanel };

  explicit TStatusBar(QWidget* parent = nullptr);

  QString PanelText(int panel) const { return m_panels[size_t(panel)].text; }
  void SetPanelText(int panel, const QString& text);
  int PanelWidth(int panel) const { return m_panels[size_t(panel)].width; }
  // The hint panel's width follows the bar's width.
  void StatusResize();

 protected:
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
