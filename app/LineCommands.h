// Commands on whole lines: the lines a selection touches (or the caret's line) duplicated,
// deleted, moved up or down, commented or uncommented in the language of the line, and the
// blanks at the ends of all lines trimmed. Each is one undo step and leaves a text it cannot
// change, and a read-only one, as it was. Qt-free, on the editor model.
#pragma once

#include <string>

class TEditorModel;
class TSynCustomHighlighter;

// How a language writes a comment: a line comment, or else a block comment's two ends.
struct TCommentStyle {
  std::string line;
  std::string blockStart;
  std::string blockEnd;
  bool Empty() const { return line.empty() && blockStart.empty(); }
};

// The comment style of a highlighter's language; none for one without comments (JSON) or
// no highlighter.
TCommentStyle CommentStyleOf(const TSynCustomHighlighter* highlighter);
// The style of the language in charge at the start of a line: inside a page, the language of
// the block the line begins in.
TCommentStyle CommentStyleAtLine(TEditorModel& model, int line);

void DuplicateLines(TEditorModel& model);
void DeleteLines(TEditorModel& model);
// -1 up, +1 down; nothing at the text's first or last line.
void MoveLines(TEditorModel& model, int direction);
// Comments every line unless every non-blank one is commented already, in which case it
// uncomments them. Line comments go at the least indentation of the lines; a language
// with block comments only wraps the lines in one.
void ToggleComment(TEditorModel& model, const TCommentStyle& style);
void TrimTrailingWhitespace(TEditorModel& model);
