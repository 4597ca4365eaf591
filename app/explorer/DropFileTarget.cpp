// Drag events go to the innermost widget that accepts drops, an editor or a line edit for
// instance, which would take a file drag as text. An application-wide filter sees them
// first and keeps file drags for the window.
#include "app/explorer/DropFileTarget.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

QStringList LocalFiles(const QMimeData* data) {
  QStringList paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) paths.append(url.toLocalFile());
  return paths;
}

}  // namespace

TDropFileTarget::TDropFileTarget(QWidget* window) : QObject(window), m_window(window) {
  window->setAcceptDrops(true);
  qApp->installEventFilter(this);
}

TDropFileTarget::~TDropFileTarget() {
  qApp->removeEventFilter(this);
}

bool TDropFileTarget::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || !m_window || widget->window() != m_window) return false;
  auto* drop = static_cast<QDropEvent*>(event);
  const QStringList paths = LocalFiles(drop->mimeData());
  if (paths.isEmpty() || !(drop->possibleActions() & Qt::CopyAction)) return false;
  drop->setDropAction(Qt::CopyAction);
  drop->accept();
  if (type == QEvent::Drop) QTimer::singleShot(0, this, [this, paths] { emit Drop(paths); });
  return true;
}
