// The explorer panel on the left of the main window: the folder tree, the list of the
// selected folder's files under the filter, the filter box, and the list's commands (open,
// rename, delete, new folder, refresh, columns). It reaches the main window only through
// TExplorerHost and asks the user only through the platform's user interface.
#pragma once

#include <QFrame>
#include <QStringList>
#include <vector>

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QSplitter;
class QTableView;
class TExplorerFilesModel;
class TExplorerHost;
class TSystemTreeView;

class TExplorerPanel : public QFrame {
  Q_OBJECT

 public:
  TExplorerPanel(TExplorerHost& host, QWidget* parent = nullptr);

  TSystemTreeView* ExplorerTree() const { return m_explorerTree; }
  QSplitter* Splitter2() const { return m_splitter2; }
  QTableView* ExplorerFiles() const { return m_explorerFiles; }
  TExplorerFilesModel* ExplorerFilesModel() const { return m_filesModel; }
  QFrame* ExplorerFilterPanel() const { return m_explorerFilterPanel; }
  QComboBox* ExplorerFilter() const { return m_explorerFilter; }
  QMenu* PopupFiles() const { return m_popupFiles; }
  QAction* PopupFilesOpen() const { return m_popupFilesOpen; }
  QAction* PopupFilesRename() const { return m_popupFilesRename; }
  QAction* PopupFilesDelete() const { return m_popupFilesDelete; }
  QAction* PopupFilesRefresh() const { return m_popupFilesRefresh; }
  QAction* PopupFilesNewFolder() const { return m_popupFilesNewFolder; }
  QAction* PopupFilesSize() const { return m_popupFilesSize; }
  QAction* PopupFilesDate() const { return m_popupFilesDate; }

  // The values the settings keep.
  int TreeHeight() const;
  void SetTreeHeight(int height);
  QString TreeFolder() const;  // the tree's selected folder
  void SetTreeFolder(const QString& folder);
  int ColumnWidth(int column) const;  // 0 Filename, 1 Size, 2 Modified
  void SetColumnWidth(int column, int width);
  bool FileSizeChecked() const;
  void SetFileSizeChecked(bool checked);
  bool DateModifiedChecked() const;
  void SetDateModifiedChecked(bool checked);
  // The Modified column's width: the least, or what the whole time needs in the list's font.
  int ModifiedColumnWidth() const;
  // Gives the Size and Modified columns the widths their check marks call for.
  void ApplyColumnChecks();
  // Checks "File Size" and "Date Modified" exactly when their columns are wider than 0.
  void UpdateColumnChecks();
  QStringList FilterEntries() const;
  // Adds a restored entry to the filter box's sorted list, unless it is empty or the list
  // holds it already (letter case aside).
  void AddFilterEntry(const QString& entry);
  QString FilterText() const;
  // Sets the filter text with nothing of it selected (and so lists again).
  void SetFilterText(const QString& text);

  // The full path of a row: the folder listed (the tree's selection then), a separator unless
  // it ends with one, and the name. Between a new selection and its listing the rows are still
  // those of the folder listed, and so are their paths.
  QString RowPath(int row) const;
  // The selected rows, in list order.
  std::vector<int> SelectedRows() const;

 public slots:
  // Lists the tree's folder under the filter.
  void ExplorerTreeChange();
  void PopupFilesRefreshClick();
  void PopupFilesOpenClick();
  void ExplorerFilesDblClick();
  void PopupFilesRenameClick();
  void PopupFilesDeleteClick();
  void PopupFilesNewFolderClick();
  void PopupFilesPopup();
  void PopupFilesViewClick();
  void ExplorerPanelResize();
  void ExplorerFilterPanelResize();
  // Files dropped on the main window: the existing ones are opened in the order given.
  void TargetDrop(const QStringList& paths);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateTree();
  void CreateFileList();
  void CreateFilterBox();
  void CreatePopupFiles();
  void ExplorerTreeKeyUp(QKeyEvent* event);
  void ExplorerFilesKeyUp(QKeyEvent* event);
  void ExplorerFilterKeyUp(QKeyEvent* event);
  bool ExplorerFilesKeyDown(QKeyEvent* event);
  void Run(void (TExplorerPanel::*command)());
  // Opens the files, busy and with the window's drawing frozen, then runs the page-change
  // refresh.
  void OpenAndRefresh(const QStringList& paths, bool replaceBlankTab);
  QString FolderWithSeparator() const;

  TExplorerHost& m_host;
  QString m_listedFolder;  // with its trailing separator
  TSystemTreeView* m_explorerTree = nullptr;
  QSplitter* m_splitter2 = nullptr;
  QTableView* m_explorerFiles = nullptr;
  TExplorerFilesModel* m_filesModel = nullptr;
  QFrame* m_explorerFilterPanel = nullptr;
  QLabel* m_filterCaption = nullptr;
  QComboBox* m_explorerFilter = nullptr;
  QMenu* m_popupFiles = nullptr;
  QAction* m_popupFilesOpen = nullptr;
  QAction* m_popupFilesRename = nullptr;
  QAction* m_popupFilesDelete = nullptr;
  QAction* m_popupFilesRefresh = nullptr;
  QAction* m_popupFilesNewFolder = nullptr;
  QAction* m_popupFilesSize = nullptr;
  QAction* m_popupFilesDate = nullptr;
};
