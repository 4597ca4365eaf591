// Search > Find in Files: the dialog that asks what and where, the results panel below the
// editors that fills while the search runs on worker threads, and the stepping through the
// results (Enter or a double-click opens one, F4 and Shift+F4 step, F12 hides the panel, Esc
// or Stop ends a running search). The search itself is TFileSearch's.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/search/FileSearch.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TEditorControl;

// An open document as Find in Files sees it: the file it holds and its editor.
struct TOpenDocument {
  TOpenText text;
  QPointer<TEditorControl> editor;
};

// What Find in Files needs of the main window.
class TFindInFilesHost {
 public:
  virtual ~TFindInFilesHost() = default;
  // The folder a new search starts in: the explorer's.
  virtual QString FindInFilesFolder() const = 0;
  // Every open document with a file: the text of those whose text differs from the file.
  virtual std::vector<TOpenDocument> FindInFilesOpenDocuments() const = 0;
  // Opens `path` (or activates its tab) and selects `length` bytes from `byteOffset` of line
  // `line` (from 1).
  virtual void OpenSearchResult(const QString& path, std::int64_t line, std::int64_t byteOffset,
                                int length) = 0;
  // Errors of a command go to the standard error box.
  virtual void RunFindInFilesCommand(const std::function<void()>& command) = 0;
};

class TFormFindInFiles : public QDialog {
  Q_OBJECT

 public:
  explicit TFormFindInFiles(QWidget* parent);

  QComboBox* Find = nullptr;
  QComboBox* Replace = nullptr;
  QLineEdit* Folder = nullptr;
  QToolButton* BtnBrowse = nullptr;
  QLineEdit* Filter = nullptr;
  QCheckBox* BoxCase = nullptr;
  QCheckBox* BoxWhole = nullptr;
  QCheckBox* BoxRegex = nullptr;
  QCheckBox* BoxSubfolders = nullptr;
  QPushButton* BtnFind = nullptr;
  QPushButton* BtnReplace = nullptr;
  QPushButton* BtnClose = nullptr;

  TFileSearchOptions Options() const;
  // Whether the dialog was left with Replace in Files.
  bool ReplaceChosen() const { return m_replace; }

 private:
  bool m_replace = false;
};

class TFindResultsPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TFindResultsPanel(QWidget* parent);

  QLabel* Summary = nullptr;
  QPushButton* BtnStop = nullptr;
  QToolButton* BtnHide = nullptr;
  QTreeWidget* Results = nullptr;

 signals:
  void Activated(QTreeWidgetItem* item);
  void StopAsked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

class TFindInFiles : public QObject {
  Q_OBJECT

 public:
  TFindInFiles(TFindInFilesHost& host, QWidget* window, QWidget* panelParent);
  ~TFindInFiles() override;

  TFindResultsPanel* Panel() const { return m_panel; }
  TFormFindInFiles* Dialog() const { return m_dialog; }

  // Search > Find in Files: asks, then searches.
  void Show();
  // Starts a search with these options (the dialog's Find button comes here). With a
  // replacement, once the search has ended the files and counts are shown, and on Yes every
  // occurrence is replaced: in the open documents (one undo step each, left modified) and in
  // the files of the others, each saved as File > Save saves, unless it changed since it was
  // searched.
  void Search(TFileSearchOptions options, std::optional<std::string> replacement = {});
  void Stop();
  bool Running() const { return m_search && !m_search->Finished(); }
  // F4 and Shift+F4: the next or previous result, opened.
  void Step(int direction);
  // F12: hides the panel, or shows it again when it has results.
  void TogglePanel();
  // Collects what the workers found (the panel's timer calls it).
  void Collect();

  int ResultLines() const { return m_lineItems; }

 private:
  void Open(QTreeWidgetItem* item);
  void UpdateSummary();
  void AskAndReplace();

  TFindInFilesHost& m_host;
  TFormFindInFiles* m_dialog;
  TFindResultsPanel* m_panel;
  QTimer* m_timer;
  std::unique_ptr<TFileSearch> m_search;
  QString m_folder;
  int m_lineItems = 0;
  TFileSearchOptions m_options;
  std::optional<std::string> m_replacement;
  // The files found, for replacing, and the open documents by their ids.
  std::vector<TFileSearchResult> m_found;
  std::vector<QPointer<TEditorControl>> m_editors;
  QString m_replaced;  // what the last replacement did, for the summary
};
