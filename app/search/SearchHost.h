// What the Find and Replace dialogs need of the main window, so that they can be built and
// tested without it: the editor they act on, the toolbar's search box whose history they
// share, and the command boundary where errors are shown.
#pragma once

#include <functional>

class QComboBox;
class QString;
class TEditorControl;

class TSearchHost {
 public:
  virtual ~TSearchHost() = default;

  // The editor of the active tab; null only while no tab exists.
  virtual TEditorControl* CurrentEditor() const = 0;
  // The toolbar's search box: its text and its list, which is its own history. Its window
  // is the one the dialogs centre on and the one their messages stand over.
  virtual QComboBox* SearchBox() const = 0;
  // Runs one command: an error it does not handle itself is shown in the standard error box.
  virtual void RunCommand(const std::function<void()>& command) = 0;
  // A short note for the hint panel (a search that wrapped, how many were replaced).
  virtual void SearchHint(const QString& hint) { (void)hint; }
};
