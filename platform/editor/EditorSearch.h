// The editor's search operation: finds from the caret or inside the selection, in one
// direction and without wrapping, selects what it finds, and replaces one occurrence, each
// one the replace-text handler agrees to, or all of them in one pass over the text. A whole
// operation is one undo step. TEditorModel::SearchReplace is its entry.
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
  // Stretches [from, to) of the text, in text order.
  using TStretches = std::vector<std::pair<std::int64_t, std::int64_t>>;
  // Replaces every occurrence in the stretches at once; returns how many.
  static int ReplaceAll(TEditorModel& model, const TTextSearch& finder, std::string_view lfText,
                        const TStretches& stretches, bool backwards);
};
