// The folder tree: the file system's folders from the root down, on QFileSystemModel, which
// reads folders and watches the ones it has read on threads of its own and reports on the
// user-interface thread. So folders made, removed or renamed on disk show up by themselves.
#pragma once

#include <QTimer>
#include <QTreeView>
#include <memory>

class QAbstractFileIconProvider;
class QFileSystemModel;

class TSystemTreeView : public QTreeView {
  Q_OBJECT

 public:
  explicit TSystemTreeView(QWidget* parent = nullptr);
  ~TSystemTreeView() override;

  // Full path of the selected folder with the platform's separators; empty when none is.
  QString Selection() const;
  // Selects `path`, opening the tree down to it. A folder that is not there (any more) gives
  // way to its nearest existing parent, a path that is not absolute to the root.
  void SetSelection(const QString& path);

  // Milliseconds between the last change of the selection and Change().
  int ChangeDelay() const { return m_changeTimer.interval(); }
  void SetChangeDelay(int milliseconds) { m_changeTimer.setInterval(milliseconds); }
  // Whether a Change() is still to come for the last selection change.
  bool ChangePending() const { return m_changeTimer.isActive(); }

  QFileSystemModel* FileSystem() const { return m_fileSystem; }

 signals:
  // The selection has settled on another folder.
  void Change();

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void ShowFolderMenu(const QPoint& position);
  void KeepSelectionVisible();

  // Declared first: the model and its reading thread use it until the model is gone.
  std::unique_ptr<QAbstractFileIconProvider> m_icons;
  QFileSystemModel* m_fileSystem;
  QTimer m_changeTimer;
  // Set by SetSelection until the user moves the view: folders that finish loading above the
  // selection push it down, so it is scrolled back into view.
  bool m_revealing = false;
};
