// The Find dialog and the search routine behind Search > Find, Find Next and the toolbar's
// search box: all three end in BtnFindClick, with the options checked in this dialog.
#pragma once

#include "app/search/SearchDialog.h"

class TFormFind : public TSearchDialog {
  Q_OBJECT

 public:
  // A child of the search box's window; FormFind points to it while it exists.
  explicit TFormFind(TSearchHost& host);
  ~TFormFind() override;

  // The search routine.
  void BtnFindClick();
  // Find Next: searches for the toolbar box's text, or shows the dialog when it is empty.
  void FindNext();
  // A key released in the toolbar's search box: Enter searches, Esc returns to the editor.
  void SearchBoxKeyUp(int key);

  QPushButton* BtnFind = nullptr;
};

// The one Find dialog of the program (none before it is created and after it is gone).
extern TFormFind* FormFind;
