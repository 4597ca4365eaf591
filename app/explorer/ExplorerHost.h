// What the explorer panel needs of the main window, kept this small so that the panel is
// built and tested on its own.
#pragma once

#include <QString>
#include <functional>

class TExplorerHost {
 public:
  virtual ~TExplorerHost() = default;

  // Opens `path` as a document, or only activates its tab when it is open already; `refresh`
  // runs the page-change refresh for a newly opened one. May throw (a file that cannot be
  // read).
  virtual void OpenDocument(const QString& path, bool refresh) = 0;
  // Destroys the current tab when it is a blank untitled tab, which opened files replace.
  virtual void CloseBlankTab() = 0;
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
