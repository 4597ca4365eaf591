// The splash window shown while the program starts: the product's name and icon, the
// maker's addresses, and a status line that tells what is being loaded.
#pragma once

#include <QString>
#include <QWidget>

class TFormSplash : public QWidget {
  Q_OBJECT

 public:
  explicit TFormSplash(QWidget* parent = nullptr);

  QString Status() const { return m_status; }
  // Sets the status line and paints it at once: the program is busy and will not get back
  // to the event loop before the next line.
  void SetStatus(const QString& status);
  // Shows the window centred on the desktop and paints it before returning.
  void ShowNow();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QString m_status;
};
