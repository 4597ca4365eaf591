// What the explorer panel needs of the main window, kept this small so that the panel is
// built and tested on its own.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TExplorerHost {
 public:
  virtual ~TExplorerHost() = default;

  // Opens each path in order as a document without the page-change refresh (a file open
  // already only gets its tab activated). With `replaceBlankTab`, a blank untitled current tab
  // is destroyed first. A file that cannot be read stops it with an error, the window keeping
  // at least one document.
  virtual void OpenDocuments(const QStringList& paths, bool replaceBlankTab) = 0;
  // The page-change refresh of the current document.
  virtual void PageChange() = 0;
  // Gives the keyboard focus to the current editor.
  virtual void FocusCurrentEditor() = 0;
  // The Open dialog's filter text, in which the list looks up the icons of file types.
  virtual QString OpenDialogFilter() const = 0;
  // Runs a command of the panel the way every command runs: an error it raises ends it and
  // is shown in the standard error box.
  virtual void RunCommand(const std::function<void()>& command) = 0;
};
