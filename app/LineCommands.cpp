// Whole-line commands: each builds the new text of the lines it touches and writes it in one
// replacement, so it is one undo step whatever the selection mode.
#include "app/LineCommands.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "app/EditScopes.h"
#include "highlight/SynHighlighterMulti.h"
#include "platform/editor/EditorModel.h"
#include "platform/editor/TextBuffer.h"

namespace {

// The lines a selection touches; a last line it reaches only at its start does not count.
struct TLines {
  // Both ends are inclusive and counted from 0, so the range always holds at least one line and
  // last - first + 1 gives the count.
  int first;
  int last;
};

TLines SelectedLines(const TEditorModel& model) {
  const TEditPoint begin = model.BlockBegin();
  const TEditPoint end = model.BlockEnd();
  int first = begin.at.line.Value();
  int last = end.at.line.Value();
  // Asking for last > first keeps a selection within one line from shrinking to an empty range.
  if (model.SelAvail() && last > first && end.at.byte.Value() == 0 && end.beyond == 0) --last;
  if (!model.SelAvail()) first = last = model.Caret().at.line.Value();
  return {first, last};
}

TEditPoint At(int line, int byte) {
  return TEditPoint{{TLineIndex(line), TByteOffset(byte)}};
}

// The selection (or caret) moved by `lines` lines and kept inside them.
void SelectMoved(TEditorModel& model, TEditPoint anchor, TEditPoint active, int lines) {
  // Both coordinates are clamped against the text as it is after the edit, so this must run once
  // the replacement is done. A point at byte 12 that lands on a line of 5 bytes ends up at byte 5.
  auto moved = [&](TEditPoint point) {
    const int line = std::clamp(point.at.line.Value() + lines, 0, model.ViewLineCount() - 1);
    const int byte = std::min(point.at.byte.Value(), model.LineLength(TLineIndex(line)));
    return At(line, byte);
  };
  model.SetSelection(moved(anchor), moved(active));
}

// Line breaks go only between the lines, none after the last, which matches ranges that stop at
// the end of a line's text.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

// Lines first .. last become `lines`, in one replacement.
void ReplaceLines(TEditorModel& model, int first, int last, const std::vector<std::string>& lines) {
  // Declared before the selection is set, so the guard covers both the selecting and the
  // replacing.
  TNormalSelection normal(model);
  // The range leaves out the last line's own break, so this also works on the final line of the
  // text.
  model.SetSelection(At(first, 0), At(last, model.LineLength(TLineIndex(last))));
  model.SetSelText(Joined(lines));
}

// The lines are copied into strings of their own, so callers can go on using them after the
// model's text has changed.
std::vector<std::string> LinesOf(const TEditorModel& model, int first, int last) {
  std::vector<std::string> lines;
  for (int line = first; line <= last; ++line) lines.emplace_back(model.Line(TLineIndex(line)));
  return lines;
}

// Counted in bytes, a tab being one. A line without visible characters gives its full length, and
// Blank relies on that.
size_t Indentation(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos ? line.size()
                                                                  : line.find_first_not_of(" \t");
}

bool Blank(std::string_view line) {
  return Indentation(line) == line.size();
}

// The style of a language by its highlighter's name for it.
TCommentStyle StyleOfLanguage(const std::string& language) {
  // Each style lists the line mark, then the block start and block end. The name must match the
  // highlighter's LanguageName exactly, including case.
  static const struct {
    std::string_view language;
    TCommentStyle style;
  } kStyles[] = {
      {"C++", {"//", "", ""}},
      {"Java", {"//", "", ""}},
      {"Javascript", {"//", "", ""}},
      {"TypeScript", {"//", "", ""}},
      {"PHP", {"//", "", ""}},
      {"Perl", {"#", "", ""}},
      {"Shell", {"#", "", ""}},
      {"Python", {"#", "", ""}},
      {"YAML", {"#", "", ""}},
      {"SQL", {"--", "", ""}},
      {"MS VBScript", {"'", "", ""}},
      {"Cascading style sheets", {"", "/*", "*/"}},
      {"HTML document", {"", "<!--", "-->"}},
      {"XML document", {"", "<!--", "-->"}},
      {"Markdown", {"", "<!--", "-->"}},
  };
  for (const auto& entry : kStyles)
    if (entry.language == language) return entry.style;
  return {};
}

}  // namespace

// For a page highlighter this descends to the default language, and a missing default ends in the
// empty style through the null check.
TCommentStyle CommentStyleOf(const TSynCustomHighlighter* highlighter) {
  if (!highlighter) return {};
  if (auto* multi = dynamic_cast<const TSynMultiSyn*>(highlighter))
    return CommentStyleOf(multi->DefaultHighlighter());
  return StyleOfLanguage(highlighter->LanguageName());
}

// The scan uses the model's own highlighter and leaves it standing inside this line, so a later
// scan has to restore a line state before it starts.
TCommentStyle CommentStyleAtLine(TEditorModel& model, int line) {
  TSynCustomHighlighter* highlighter = model.Highlighter();
  if (!highlighter || line < 0 || line >= model.ViewLineCount()) return CommentStyleOf(highlighter);
  if (!dynamic_cast<TSynMultiSyn*>(highlighter)) return CommentStyleOf(highlighter);
  // A page: scan the line up to its first visible character and ask each page highlighter,
  // outside in, which block it is in there.
  const TLineState state = model.LineStartState(TLineIndex(line));
  const std::string text(model.Line(TLineIndex(line)));
  const size_t firstVisible = Indentation(text);
  // The state has to be in place before the line begins, since a block open on this line may have
  // started on an earlier one.
  highlighter->RestoreLineState(state);
  highlighter->BeginLine(text.c_str(), line);
  // Tokens that end at or before the first visible character are passed. With two leading spaces,
  // a token covering bytes 0 to 1 ends at 2 and is skipped, and the next one is kept. On a blank
  // line the scan can run to the line's end.
  while (!highlighter->IsLineEnd() &&
         static_cast<size_t>(highlighter->CurrentTokenStart() + highlighter->CurrentTokenLength()) <=
             firstVisible)
    highlighter->AdvanceToken();
  TSynCustomHighlighter* inCharge = highlighter;
  // A scheme's highlighter can itself be a page highlighter, so the descent repeats until it
  // reaches a plain language. A scheme index outside the list means the text belongs to the
  // default highlighter.
  while (auto* multi = dynamic_cast<TSynMultiSyn*>(inCharge)) {
    const int scheme = multi->CurrentScheme();
    inCharge = scheme >= 0 && scheme < multi->Schemes()->Count()
                   ? multi->Schemes()->Items(scheme)->Highlighter()
                   : multi->DefaultHighlighter();
    if (!inCharge) return {};
  }
  return StyleOfLanguage(inCharge->LanguageName());
}

void DuplicateLines(TEditorModel& model) {
  if (model.ReadOnly()) return;
  const TLines lines = SelectedLines(model);
  // The positions are read before the insertion, because the edit itself moves the selection.
  const TEditPoint anchor = model.SelectionAnchor();
  const TEditPoint active = model.SelectionActive();
  const bool selected = model.SelAvail();
  const TEditPoint caret = model.Caret();
  TEditBlock block(model);
  {
    TNormalSelection normal(model);
    const int lastLength = model.LineLength(TLineIndex(lines.last));
    // The copy goes in after the last line's text and brings its own leading break, so the final
    // line of the text needs no special case.
    model.SetSelection(At(lines.last, lastLength), At(lines.last, lastLength));
    std::string copy(1, '\n');
    copy += Joined(LinesOf(model, lines.first, lines.last));
    model.SetSelText(copy);
  }
  // On to the copy, as if the text had been moved down under the selection.
  const int count = lines.last - lines.first + 1;
  if (selected)
    SelectMoved(model, anchor, active, count);
  else
    SelectMoved(model, caret, caret, count);
}

void DeleteLines(TEditorModel& model) {
  if (model.ReadOnly()) return;
  const TLines lines = SelectedLines(model);
  const int column = model.Caret().at.byte.Value();
  TEditBlock block(model);
  {
    TNormalSelection normal(model);
    const int count = model.ViewLineCount();
    // One line break has to go with the lines, or an empty line would stay behind. It is the one
    // after them if a line follows, otherwise the one before them. If the range is the whole text,
    // one empty line remains.
    if (lines.last + 1 < count)
      model.SetSelection(At(lines.first, 0), At(lines.last + 1, 0));
    else if (lines.first > 0)
      model.SetSelection(At(lines.first - 1, model.LineLength(TLineIndex(lines.first - 1))),
                         At(lines.last, model.LineLength(TLineIndex(lines.last))));
    else
      model.SetSelection(At(0, 0), At(lines.last, model.LineLength(TLineIndex(lines.last))));
    // A text of one empty line leaves nothing selected, and there is nothing to delete.
    if (!model.SelAvail()) return;
    model.SetSelText({});
  }
  // After the last lines are deleted, lines.first lies past the end, so the caret goes to the new
  // last line.
  const int line = std::min(lines.first, model.ViewLineCount() - 1);
  const TEditPoint caret = At(line, std::min(column, model.LineLength(TLineIndex(line))));
  model.SetSelection(caret, caret);
}

void MoveLines(TEditorModel& model, int direction) {
  if (model.ReadOnly()) return;
  const TLines lines = SelectedLines(model);
  if (direction < 0 ? lines.first == 0 : lines.last + 1 >= model.ViewLineCount()) return;
  const TEditPoint anchor = model.SelectionAnchor();
  const TEditPoint active = model.SelectionActive();
  TEditBlock block(model);
  std::vector<std::string> moved = LinesOf(model, lines.first, lines.last);
  if (direction < 0) {
    moved.emplace_back(model.Line(TLineIndex(lines.first - 1)));
    ReplaceLines(model, lines.first - 1, lines.last, moved);
  } else {
    moved.insert(moved.begin(), std::string(model.Line(TLineIndex(lines.last + 1))));
    ReplaceLines(model, lines.first, lines.last + 1, moved);
  }
  SelectMoved(model, anchor, active, direction < 0 ? -1 : 1);
}

void ToggleComment(TEditorModel& model, const TCommentStyle& style) {
  if (model.ReadOnly() || style.Empty()) return;
  const TLines lines = SelectedLines(model);
  std::vector<std::string> text = LinesOf(model, lines.first, lines.last);
  const bool selected = model.SelAvail();
  bool changed = false;
  if (!style.line.empty()) {
    const std::string& mark = style.line;
    // Marks are removed only if every line that is not blank has one. A mixed range gets a further
    // mark on each line, so "// a" and "b" become "// // a" and "// b", and a second toggle
    // restores both.
    bool all = true;
    size_t least = std::string::npos;
    for (const std::string& line : text) {
      if (Blank(line)) continue;
      // All marks go in at the smallest indentation, so lines indented by 4 and 8 bytes both get
      // theirs at byte 4.
      least = std::min(least, Indentation(line));
      if (line.compare(Indentation(line), mark.size(), mark) != 0) all = false;
    }
    if (least == std::string::npos) return;  // only blank lines
    for (std::string& line : text) {
      if (Blank(line)) continue;
      if (all) {
        const size_t at = Indentation(line);
        size_t length = mark.size();
        // At most one space goes with the mark, so "//x" and "// x" both become "x", and deeper
        // indentation after the mark survives.
        if (at + length < line.size() && line[at + length] == ' ') ++length;
        line.erase(at, length);
      } else {
        line.insert(least, mark + " ");
      }
      changed = true;
    }
  } else {
    // Block comments: one around the lines, from the first visible character to the last.
    int first = -1;
    int last = -1;
    for (int i = 0; i < static_cast<int>(text.size()); ++i)
      if (!Blank(text[static_cast<size_t>(i)])) {
        if (first < 0) first = i;
        last = i;
      }
    if (first < 0) return;
    std::string& top = text[static_cast<size_t>(first)];
    std::string& bottom = text[static_cast<size_t>(last)];
    const size_t topAt = Indentation(top);
    const size_t bottomEnd = bottom.find_last_not_of(" \t") + 1;
    const bool commented =
        top.compare(topAt, style.blockStart.size(), style.blockStart) == 0 &&
        bottomEnd >= style.blockEnd.size() &&
        bottom.compare(bottomEnd - style.blockEnd.size(), style.blockEnd.size(), style.blockEnd) == 0 &&
        (first != last || bottomEnd - topAt >= style.blockStart.size() + style.blockEnd.size());
    if (commented) {
      size_t endAt = bottomEnd - style.blockEnd.size();
      size_t endLength = style.blockEnd.size();
      if (endAt > 0 && bottom[endAt - 1] == ' ') {
        --endAt;
        ++endLength;
      }
      bottom.erase(endAt, endLength);
      size_t startLength = style.blockStart.size();
      if (topAt + startLength < top.size() && top[topAt + startLength] == ' ') ++startLength;
      top.erase(topAt, startLength);
    } else {
      bottom.insert(bottomEnd, " " + style.blockEnd);
      top.insert(topAt, style.blockStart + " ");
    }
    changed = true;
  }
  if (!changed) return;
  const TEditPoint caret = model.Caret();
  // Copied before the replacement, since the old indentation and length are needed afterwards.
  const std::string before(model.Line(caret.at.line));
  TEditBlock block(model);
  ReplaceLines(model, lines.first, lines.last, text);
  if (selected) {
    model.SetSelection(At(lines.first, 0),
                       At(lines.last, model.LineLength(TLineIndex(lines.last))));
    return;
  }
  // The caret keeps its place in the line's text, past a mark put in before it.
  const int indent = static_cast<int>(Indentation(before));
  // Putting "// " into "  foo" gives a delta of 3, so a caret at byte 4 goes to 7. On removal, a
  // caret inside the mark stops at the indentation, and one within the indentation stays put.
  const int delta = model.LineLength(caret.at.line) - static_cast<int>(before.size());
  int byte = caret.at.byte.Value();
  if (byte >= indent) byte = std::max(indent, byte + delta);
  const TEditPoint kept = At(caret.at.line.Value(), std::min(byte, model.LineLength(caret.at.line)));
  model.SetSelection(kept, kept);
}

void TrimTrailingWhitespace(TEditorModel& model) {
  if (model.ReadOnly()) return;
  // All positions are saved first, because the search below starts from a caret put at the top of
  // the text.
  const TEditPoint caret = model.Caret();
  const TEditPoint anchor = model.SelectionAnchor();
  const TEditPoint active = model.SelectionActive();
  const bool selected = model.SelAvail();
  // The search operation's Replace All: every line's tail in one pass over the text, one
  // undo step, and no step at all when nothing is trimmed.
  TNormalSelection normal(model);
  model.SetSelection(At(0, 0), At(0, 0));
  const int trimmed = model.SearchReplace("[ \\t]+$", "",
                                          soRegularExpression | soMatchCase | soReplace |
                                              soReplaceAll);
  // A saved position may lie in whitespace that is now gone: byte 10 on a line trimmed to 6 bytes
  // becomes byte 6.
  auto kept = [&](TEditPoint point) {
    const int line = std::min(point.at.line.Value(), model.ViewLineCount() - 1);
    return At(line, std::min(point.at.byte.Value(), model.LineLength(TLineIndex(line))));
  };
  (void)trimmed;
  if (selected)
    model.SetSelection(kept(anchor), kept(active));
  else
    model.SetSelection(kept(caret), kept(caret));
}
