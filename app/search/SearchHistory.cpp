// Search-text histories on combo boxes.
#include "app/search/SearchHistory.h"

#include <QComboBox>

namespace SearchHistory {

void Prepare(QComboBox& box) {
  box.setEditable(true);
  box.setInsertPolicy(QComboBox::NoInsert);
  box.setCompleter(nullptr);
  // With duplicates allowed the box leaves its text alone on Enter instead of switching to
  // the first entry that matches it without regard to case.
  box.setDuplicatesEnabled(true);
}

void Add(QComboBox& box, const QString& text) {
  for (int i = 0; i < box.count(); ++i)
    if (box.itemText(i).compare(text, Qt::CaseInsensitive) == 0) return;
  // Inserting into an empty list selects the new entry, which would reset the edit field.
  const QString typed = box.currentText();
  box.insertItem(0, text);
  box.setEditText(typed);
}

}  // namespace SearchHistory
