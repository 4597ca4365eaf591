// The in-memory histories of the search texts: the drop-down lists of the dialogs' boxes and
// of the toolbar's search box. A new text goes to the top of a list that does not hold it
// yet; an entry that differs only in letter case counts as held.
#pragma once

class QComboBox;
class QString;

namespace SearchHistory {

// Sets a box up as a search box: what the user typed is what is searched. Qt's editable
// box would otherwise complete the typing inline from the list, and on Enter replace the
// text by an entry that equals it but for letter case.
void Prepare(QComboBox& box);

// Puts `text` at the top of the box's list unless an entry equals it ignoring case; the
// text in the box's edit field stays as it was.
void Add(QComboBox& box, const QString& text);

}  // namespace SearchHistory
