// The change bar's texts and buttons.
#include "app/session/ChangeBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

// Builds one text and two buttons a single time and starts hidden; after that only their wording
// changes. ShowKind stores the kind, relabels the widgets to suit it and shows or hides the bar.
// Clicks leave as signals that carry no kind, so Kind() tells which of a button's two meanings
// applies.
TChangeBar::TChangeBar(QWidget* parent)
    : QFrame(parent),
      m_text(new QLabel(this)),
      m_first(new QPushButton(this)),
      m_second(new QPushButton(this)) {
  setObjectName(QStringLiteral("ChangeBar"));
  setFrameShape(QFrame::StyledPanel);
  // A child widget does not paint its own background unless told to; without this the Window
  // colour below would not show.
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(255, 244, 196));
  // The text colour is fixed along with the light background, since a dark theme's light text
  // would be unreadable on it.
  colours.setColor(QPalette::WindowText, Qt::black);
  setPalette(colours);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 2, 6, 2);
  layout->addWidget(m_text, 1);
  layout->addWidget(m_first);
  layout->addWidget(m_second);
  // The editor keeps the keyboard: the bar is answered with the mouse, or left alone.
  m_first->setFocusPolicy(Qt::NoFocus);
  m_second->setFocusPolicy(Qt::NoFocus);
  connect(m_first, &QPushButton::clicked, this, &TChangeBar::FirstClicked);
  connect(m_second, &QPushButton::clicked, this, &TChangeBar::SecondClicked);
  hide();
}

void TChangeBar::ShowKind(TKind kind) {
  m_kind = kind;
  switch (kind) {
    case TKind::ckChanged:
      m_text->setText(QStringLiteral("The file has been changed on disk."));
      m_first->setText(QStringLiteral("Reload"));
      m_second->setText(QStringLiteral("Keep My Text"));
      show();
      break;
    case TKind::ckDeleted:
      m_text->setText(QStringLiteral("The file has been deleted or moved."));
      m_first->setText(QStringLiteral("Save Again"));
      m_second->setText(QStringLiteral("Close"));
      show();
      break;
    case TKind::ckNone:
      hide();
      break;
  }
}

// A hidden bar's label still holds its last message, hence the test of the kind.
QString TChangeBar::Text() const {
  return m_kind == TKind::ckNone ? QString() : m_text->text();
}
