// The notation of the editor tests: a text whose lines are joined by "\n", with "|" where
// the caret stands and "^" where the selection's anchor is (only when something is
// selected). Marked() writes a model back the same way, so a row compares two strings; it
// adds ">" at the selection's active end when the caret was moved away from it, and "+n"
// at the end when the caret stands n cells past its line's end.
#pragma once

#include <string>
#include <string_view>

#include "platform/editor/EditorModel.h"

namespace marks {

inline std::string Strip(std::string_view marked) {
  std::string text;
  for (char c : marked)
    if (c != '|' && c != '^') text += c;
  return text;
}

// The coordinate of the mark `mark` in `marked`, counting only the text's own bytes.
inline TTextCoord Find(std::string_view marked, char mark, bool& present) {
  int line = 0;
  int byte = 0;
  present = false;
  for (char c : marked) {
    if (c == mark) {
      present = true;
      return {TLineIndex(line), TByteOffset(byte)};
    }
    if (c == '|' || c == '^') continue;
    if (c == '\n') {
      ++line;
      byte = 0;
    } else {
      ++byte;
    }
  }
  return {};
}

// Loads the text (with its lines exactly as written, bytes that are not UTF-8 kept as they
// are) and puts caret and selection.
inline void Set(TEditorModel& model, std::string_view marked) {
  const TEncoding utf8;
  model.LoadFromBytes(Strip(marked) + "\n", &utf8);
  bool hasCaret = false;
  bool hasAnchor = false;
  const TTextCoord caret = Find(marked, '|', hasCaret);
  const TTextCoord anchor = Find(marked, '^', hasAnchor);
  model.SetSelection({hasAnchor ? anchor : caret, 0}, {caret, 0});
}

inline std::string Marked(const TEditorModel& model) {
  const TTextCoord caret = model.Caret().at;
  const bool selected = model.SelAvail();
  const TTextCoord anchor = model.SelectionAnchor().at;
  const TTextCoord active = model.SelectionActive().at;
  std::string out;
  for (int k = 0; k < model.ViewLineCount(); ++k) {
    if (k > 0) out += '\n';
    const std::string_view line = model.Line(TLineIndex(k));
    for (int b = 0; b <= static_cast<int>(line.size()); ++b) {
      const TTextCoord here{TLineIndex(k), TByteOffset(b)};
      if (selected && here == anchor) out += '^';
      if (selected && here == active && active != caret) out += '>';
      if (here == caret) out += '|';
      if (b < static_cast<int>(line.size())) out += line[static_cast<size_t>(b)];
    }
  }
  if (model.Caret().beyond > 0) out += "+" + std::to_string(model.Caret().beyond);
  return out;
}

}  // namespace marks
