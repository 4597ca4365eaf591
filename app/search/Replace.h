// The Replace dialog: replaces occurrences of a text in the current document one at a time,
// asking before each, or all at once. Its options are its own, apart from the Find
// dialog's; the toolbar's search box shares its Find texts.
#pragma once

#include <string>

#include "app/search/SearchDialog.h"

class TFormReplace : public TSearchDialog {
  Q_OBJECT

 public:
  // A child of the search box's window; FormReplace points to it while it exists.
  explicit TFormReplace(TSearchHost& host);
  ~TFormReplace() override;

  void BtnReplaceClick();
  // Every editor's answer before a replacement: asks the user unless Replace All is checked.
  TReplaceAction EditorReplaceText(const std::string& search, const std::string& replacement,
                                   int line, int column);

  QLabel* ReplaceLabel = nullptr;
  QComboBox* Replace = nullptr;
  QCheckBox* BoxOptionsReplaceAll = nullptr;
  QPushButton* BtnReplace = nullptr;
};

// The one Replace dialog of the program (none before it is created and after it is gone).
extern TFormReplace* FormReplace;
