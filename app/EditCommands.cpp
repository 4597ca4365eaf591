// The editing commands on the editor model. Indent, Unindent and the case changes work in
// the normal selection mode whatever mode the user has chosen: their rules speak of
// positions in the text, and a line or column selection handed to them as such would be
// replaced as a block. The mode is given back before the command ends.
#include "app/EditCommands.h"

#include <algorithm>
#include <functional>

#include "app/EditRules.h"
#include "app/EditScopes.h"
#include "app/FormMain.h"
#include "app/LocaleFormats.h"
#include "platform/editor/EditorControl.h"
#include "platform/editor/EditorModel.h"
#include "platform/editor/Indentation.h"
#include "platform/ui/UserInterface.h"

namespace {

using TShift = std::function<TIndentResult(std::string_view)>;

void ShiftSelectedLines(TEditorControl& editor, const TShift& shift, bool wholeBlanks = false) {
  TEditorModel& model = editor.Model();
  // A text that cannot change keeps its selection too, rather than one sized for new text.
  if (!model.SelAvail() || model.ReadOnly()) return;
  TEditBlock block(model);
  TNormalSelection normal(model);
  model.SetCaretX(1);
  std::int64_t end = model.SelEnd();
  if (wholeBlanks) {
    // Tab stops count from the whole indent: an end inside the last line's leading blanks
    // goes to their end.
    const TTextCoord last = model.CoordOfPosition(end);
    const auto blanks = static_cast<std::int64_t>(LeadingBlanks(model.Line(last.line)));
    if (last.byte.Value() > 0 && last.byte.Value() < blanks) end += blanks - last.byte.Value();
  }
  const std::int64_t start = model.SelStart();
  // Back from the start to the character after an LF, or to the start of the text: the
  // start of the first selected line.
  const TTextCoord first = model.CoordOfPosition(start);
  model.SetSelStart(model.PositionOf({first.line, TByteOffset(0)}));
  model.SetSelEnd(end);

  const std::int64_t from = model.SelStart();
  const TIndentResult shifted = shift(model.SelText());
  const std::int64_t to = model.SelEnd() + shifted.delta;
  // A text that stays as it was is not written back: the document stays unmodified and
  // no empty undo step is left.
  if (shifted.delta != 0) model.SetSelText(shifted.text);
  model.SetSelStart(from);
  model.SetSelEnd(to);
}

// With spaces for tabs, the same walk over the lines in spaces to the tab stops.
TShift InSpaces(TShiftedText (*shift)(std::string_view, int), int tabWidth) {
  return [shift, tabWidth](std::string_view text) {
    TShiftedText shifted = shift(text, tabWidth);
    return TIndentResult{std::move(shifted.text), shifted.delta};
  };
}

}  // namespace

void IndentSelection(TEditorControl& editor) {
  if (editor.TypingOptions().insertSpaces)
    ShiftSelectedLines(editor, InSpaces(&IndentTextWithSpaces, editor.TabWidth()), true);
  else
    ShiftSelectedLines(editor, &IndentText);
}

void UnindentSelection(TEditorControl& editor) {
  if (editor.TypingOptions().insertSpaces)
    ShiftSelectedLines(editor, InSpaces(&UnindentTextWithSpaces, editor.TabWidth()), true);
  else
    ShiftSelectedLines(editor, &UnindentText);
}

void ChangeSelectionCase(TEditorControl& editor, bool upper) {
  TEditorModel& model = editor.Model();
  if (!model.SelAvail() || model.ReadOnly()) return;
  const TEditPoint anchor = model.SelectionAnchor();
  const TEditPoint active = model.SelectionActive();
  const TLineIndex first = model.BlockBegin().at.line;
  const TLineIndex last = model.BlockEnd().at.line;

  // The whole lines the selection touches, with only their selected bytes changed: one
  // replacement whatever the selection's shape, and the same lengths everywhere, so the
  // selection's ends still stand where they stood.
  std::string before;
  std::string after;
  for (TLineIndex line = first; line <= last; ++line) {
    const std::string_view text = model.Line(line);
    if (line != first) {
      before += "\r\n";
      after += "\r\n";
    }
    before += text;
    const TLineSelection part = model.LineSelection(line);
    if (!part.selected || part.from >= part.to) {
      after += text;
      continue;
    }
    const auto from = size_t(part.from.Value());
    const auto to = std::min(size_t(part.to.Value()), text.size());
    const std::string_view piece = text.substr(from, to - from);
    after += text.substr(0, from);
    after += upper ? AsciiUpperCase(piece) : AsciiLowerCase(piece);
    after += text.substr(to);
  }
  if (after == before) return;

  TEditBlock block(model);
  {
    TNormalSelection normal(model);
    model.SetSelection(TEditPoint{{first, TByteOffset(0)}},
                       TEditPoint{{last, TByteOffset(model.LineLength(last))}});
    model.SetSelText(after);
  }
  model.SetSelection(anchor, active);
}

void JumpToLine(TEditorControl& editor, const QString& answer) {
  const TBufferCoord lineStart{1, editor.CaretY()};
  editor.SetSelection(lineStart, lineStart);
  const std::optional<int> line = ParseInteger(answer.toStdString());
  if (!line) throw EInvalidNumber("\"" + answer.toStdString() + "\" is not a valid integer value.");
  const int lines = std::max(1, editor.Model().ViewLineCount());
  // Past the line first, then back to it: the view scrolls so that the line has about
  // half a window of text below it.
  for (const int wanted : {JumpLookAheadLine(*line, editor.LinesInWindow()), *line}) {
    const TBufferCoord at{1, std::clamp(wanted, 1, lines)};
    editor.SetSelection(at, at);
  }
}

void AskJumpToLine(QWidget* parent, TEditorControl& editor) {
  const QString answer = UserInterface().InputBox(parent, QStringLiteral("Jump to Line"),
                                                  QStringLiteral("Line Number"), QString());
  if (answer.isEmpty()) return;
  JumpToLine(editor, answer);
}

void InsertTimestamp(TEditorControl& editor, const QString& picture, const QDateTime& moment) {
  editor.SetSelText(FormatDateTimeText(picture, moment).toStdString());
}

QString AskTimestampFormat(QWidget* parent, const QString& picture) {
  const QString answer =
      UserInterface().InputBox(parent, QStringLiteral("Edit Date/Time Format"),
                               QStringLiteral("Format (h:nn:ss d/mm/yyyy):"), picture);
  return answer.isEmpty() ? picture : answer;
}

bool AskEditorFont(QWidget* parent, TFontDialogState& dialog, const QFont& current) {
  const std::optional<QFont> chosen = UserInterface().ChooseFont(parent, current);
  if (!chosen) return false;
  QFont font(chosen->family());
  if (chosen->pointSizeF() > 0)
    font.setPointSizeF(chosen->pointSizeF());
  else if (chosen->pixelSize() > 0)
    font.setPixelSize(chosen->pixelSize());
  dialog.font = font;
  return true;
}
