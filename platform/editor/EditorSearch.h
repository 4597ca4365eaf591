// The editor's search operation: finds a text or a regular expression from the caret or inside
// the selection, in one direction, without wrapping unless asked (then once round, up to
// where it began), selects what it finds, and replaces one occurrence, each one the
// replace-text handler agrees to, or all of them in one pass over the text. A whole operation
// is one undo step. TEditorModel::SearchReplace is its entry.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/editor/EditorTypes.h"

class TEditorModel;
class TTextSearch;

class TEditorSearch {
 public:
  static int Run(TEditorModel& model, std::string_view search, std::string_view replacement,
                 TSearchOptions options);

 private:
  static void Select(TEditorModel& model, std::int64_t at, std::int64_t length, bool backwards);
};
