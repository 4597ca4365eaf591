// The folder tree on QFileSystemModel: folders only, hidden ones included, the root not open
// at first. A right click offers a small menu of our own for the folder under the mouse.
#include "app/explorer/SystemTreeView.h"

#include <QAbstractFileIconProvider>
#include <QClipboard>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QUrl>

#include "platform/ui/UserInterface.h"

namespace {

// QFileSystemModel asks its icon provider for the icon and the type name of every entry it
// reads, files included, although the tree shows folders only; the standard provider looks up
// the MIME type and a theme icon each time, which for a folder of 100,000 files keeps the
// user-interface thread busy for seconds. The tree needs three icons, taken once.
class TFolderIconProvider : public QAbstractFileIconProvider {
 public:
  TFolderIconProvider() {
    QFileIconProvider standard;
    m_drive = standard.icon(QAbstractFileIconProvider::Drive);
    m_folder = standard.icon(QAbstractFileIconProvider::Folder);
    m_file = standard.icon(QAbstractFileIconProvider::File);
  }
  QIcon icon(IconType type) const override {
    return type == Drive ? m_drive : type == File ? m_file : m_folder;
  }
  QIcon icon(const QFileInfo& info) const override {
    return info.isRoot() ? m_drive : info.isDir() ? m_folder : m_file;
  }
  QString type(const QFileInfo& info) const override {
    return info.isDir() ? QStringLiteral("Folder") : QStringLiteral("File");
  }

 private:
  QIcon m_drive;
  QIcon m_folder;
  QIcon m_file;
};

}  // namespace

TSystemTreeView::TSystemTreeView(QWidget* parent)
    : QTreeView(parent),
      m_icons(std::make_unique<TFolderIconProvider>()),
      m_fileSystem(new QFileSystemModel(this)) {
  m_fileSystem->setIconProvider(m_icons.get());
  m_fileSystem->setFilter(QDir::Dirs | QDir::Drives | QDir::NoDotAndDotDot | QDir::Hidden);
  m_fileSystem->setReadOnly(true);
  m_fileSystem->setRootPath(QDir::rootPath());
  setModel(m_fileSystem);
  for (int column = 1; column < m_fileSystem->columnCount(); ++column) hideColumn(column);
  header()->hide();
  // Deep folders scroll sideways instead of losing the ends of their names.
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  setIndentation(19);
  setRootIsDecorated(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformRowHeights(true);
  setAnimated(false);
  setContextMenuPolicy(Qt::CustomContextMenu);

  m_changeTimer.setSingleShot(true);
  m_changeTimer.setInterval(50);
  connect(&m_changeTimer, &QTimer::timeout, this, &TSystemTreeView::Change);
  connect(this, &QWidget::customContextMenuRequested, this, &TSystemTreeView::ShowFolderMenu);
  connect(m_fileSystem, &QFileSystemModel::directoryLoaded, this,
          &TSystemTreeView::KeepSelectionVisible);
  connect(m_fileSystem, &QAbstractItemModel::layoutChanged, this,
          &TSystemTreeView::KeepSelectionVisible);
  connect(verticalScrollBar(), &QScrollBar::sliderPressed, this, [this] { m_revealing = false; });
  SetSelection(QDir::rootPath());
}

TSystemTreeView::~TSystemTreeView() {
  setModel(nullptr);
  delete m_fileSystem;
}

QString TSystemTreeView::Selection() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? QDir::toNativeSeparators(m_fileSystem->filePath(current)) : QString();
}

void TSystemTreeView::SetSelection(const QString& path) {
  QString folder = QDir::cleanPath(QDir::fromNativeSeparators(path));
  if (folder.isEmpty() || QDir::isRelativePath(folder)) folder = QDir::rootPath();
  while (!QFileInfo(folder).isDir()) {
    const QString parent = QFileInfo(folder).path();
    if (parent == folder) break;
    folder = parent;
  }
  QModelIndex index = m_fileSystem->index(folder);
  if (!index.isValid()) index = m_fileSystem->index(QDir::rootPath());
  for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) expand(up);
  setCurrentIndex(index);
  scrollTo(index);
  m_revealing = true;
}

void TSystemTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  // The folder is read (and so watched) at once; only the listing waits for the delay.
  if (current.isValid() && m_fileSystem->canFetchMore(current)) m_fileSystem->fetchMore(current);
  m_changeTimer.start();
}

void TSystemTreeView::keyPressEvent(QKeyEvent* event) {
  m_revealing = false;
  QTreeView::keyPressEvent(event);
}

void TSystemTreeView::mousePressEvent(QMouseEvent* event) {
  m_revealing = false;
  QTreeView::mousePressEvent(event);
}

void TSystemTreeView::wheelEvent(QWheelEvent* event) {
  m_revealing = false;
  QTreeView::wheelEvent(event);
}

void TSystemTreeView::KeepSelectionVisible() {
  if (m_revealing && currentIndex().isValid()) scrollTo(currentIndex());
}

void TSystemTreeView::ShowFolderMenu(const QPoint& position) {
  const QModelIndex index = indexAt(position);
  if (!index.isValid()) return;
  const QString folder = QDir::toNativeSeparators(m_fileSystem->filePath(index));
  QMenu menu(this);
  menu.addAction(QStringLiteral("Open in File Manager"), this,
                 [folder] { UserInterface().OpenUrl(QUrl::fromLocalFile(folder)); });
  menu.addAction(QStringLiteral("Copy Path"), this,
                 [folder] { QGuiApplication::clipboard()->setText(folder); });
  menu.exec(viewport()->mapToGlobal(position));
}
