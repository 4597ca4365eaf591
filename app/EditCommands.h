// The editing commands that work on one editor: Indent and Unindent of the selected lines,
// the two case changes, Jump to line, the time stamp, and the questions of Jump to line,
// Date/Time Format and Set Editor Font. Each edit is one undo step.
#pragma once

#include <QDateTime>
#include <QFont>
#include <QString>
#include <stdexcept>

class QWidget;
class TEditorControl;
struct TFontDialogState;

// The invalid-number error of Jump to line; its message is meant for the user.
class EInvalidNumber : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A tab before every line the selection touches, except a last line it only reaches at
// column 1; the selection then runs from the start of its first line over the new text.
// Nothing happens without a selection. With the editor's spaces for tabs, spaces up to the
// next tab stop instead.
void IndentSelection(TEditorControl& editor);
// At most one leading tab or space taken from each of those lines, selected likewise; with
// spaces for tabs, one level: spaces back to the previous stop, or one tab.
void UnindentSelection(TEditorControl& editor);
// The selection's ASCII letters in lower or upper case; the same text stays selected.
void ChangeSelectionCase(TEditorControl& editor, bool upper);

// Puts the caret at column 1 of line `answer` (clamped to the text) with about half a window
// of text below it, nothing selected. Throws EInvalidNumber when `answer` is not an integer.
void JumpToLine(TEditorControl& editor, const QString& answer);
// Asks for the line number and jumps; an empty answer or Cancel does nothing.
void AskJumpToLine(QWidget* parent, TEditorControl& editor);

// `moment` written with `picture` in place of the selection, or at the caret.
void InsertTimestamp(TEditorControl& editor, const QString& picture, const QDateTime& moment);
// Asks for a new picture with `picture` as the default; an empty answer keeps it.
QString AskTimestampFormat(QWidget* parent, const QString& picture);

// Shows the font dialog with `current`; on OK the dialog's font becomes the chosen font's
// family and size (not its style). Returns whether OK was pressed.
bool AskEditorFont(QWidget* parent, TFontDialogState& dialog, const QFont& current);
