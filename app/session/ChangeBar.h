// The bar above a document's editor that tells of a change on disk without stopping the
// user: several files may change at once (a checkout), and a modal box per file would ask
// about each before any could be looked at.
#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

class TChangeBar : public QFrame {
  Q_OBJECT

 public:
  enum class TKind { ckNone, ckChanged, ckDeleted };

  explicit TChangeBar(QWidget* parent = nullptr);
  TKind Kind() const { return m_kind; }
  // ckNone hides the bar.
  void ShowKind(TKind kind);
  QString Text() const;
  QPushButton* First() const { return m_first; }
  QPushButton* Second() const { return m_second; }

 signals:
  // "Reload" or "Save Again".
  void FirstClicked();
  // "Keep My Text" or "Close".
  void SecondClicked();

 private:
  TKind m_kind = TKind::ckNone;
  QLabel* m_text;
  QPushButton* m_first;
  QPushButton* m_second;
};
