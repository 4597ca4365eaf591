// Search and replace over the model.
#include "platform/editor/EditorSearch.h"

#include <algorithm>
#include <vector>

#include "platform/editor/CharNav.h"
#include "platform/editor/EditorModel.h"
#include "platform/editor/TextSearch.h"

void TEditorSearch::Select(TEditorModel& model, std::int64_t at, std::int64_t length,
                           bool backwards) {
  const TEditPoint start = model.PointOfFlat(at);
  const TEditPoint end = model.PointOfFlat(at + length);
  // The caret goes where the next search in the same direction starts.
  if (backwards)
    model.SetSelection(end, start);
  else
    model.SetSelection(start, end);
}

int TEditorSearch::ReplaceAll(TEditorModel& model, const TTextSearch& finder,
                              std::string_view lfText, const TStretches& stretches,
                              bool backwards) {
  std::vector<std::int64_t> hits;
  for (const auto& [from, to] : stretches) {
    const std::vector<std::int64_t> found = finder.FindAll(model.m_buffer, from, to);
    hits.insert(hits.end(), found.begin(), found.end());
  }
  if (hits.empty()) return 0;
  std::vector<TTextBuffer::TEdit> edits;
  edits.reserve(hits.size());
  for (const std::int64_t at : hits) edits.push_back({at, finder.Length(), lfText});
  model.ApplyEdits(edits, TUndoRun::urNone);
  const auto growth = static_cast<std::int64_t>(lfText.size()) - finder.Length();
  const std::int64_t caret = backwards ? hits.front()
                                       : hits.back() +
                                             static_cast<std::int64_t>(hits.size() - 1) * growth +
                                             static_cast<std::int64_t>(lfText.size());
  model.SetCaretPoint(model.PointOfFlat(caret), false);
  return static_cast<int>(hits.size());
}

int TEditorSearch::Run(TEditorModel& model, std::string_view search, std::string_view replacement,
                       TSearchOptions options) {
  if (search.empty()) return 0;
  const bool backwards = options & soBackwards;
  const bool replacing = (options & (soReplace | soReplaceAll)) && !model.m_readOnly;
  bool all = options & soReplaceAll;
  bool ask = (options & soPrompt) && model.m_onReplaceText;
  const TTextSearch finder(search, options & soMatchCase, options & soWholeWord,
                           TWordChars::Of(model.m_highlighter, true));
  const std::string lfText = TEditorModel::ToLf(replacement);
  const auto lfLength = static_cast<std::int64_t>(lfText.size());
  const std::int64_t growth = lfLength - finder.Length();

  // The stretches to search, in the order the search meets them: the selection's (one per
  // line of a column block, so nothing outside the block is touched), else the text from
  // the caret on.
  TStretches order;
  const std::int64_t caret = model.FlatOf(model.m_caret.at);
  if ((options & soSelectionOnly) && model.SelAvail()) {
    for (const auto& range : model.SelectionRanges(false)) order.emplace_back(range.from, range.to);
    if (backwards) std::reverse(order.begin(), order.end());
  } else if (backwards) {
    order.emplace_back(0, caret);
  } else {
    order.emplace_back(caret, model.m_buffer.Size());
  }

  TEditorModel::TEditScope scope(model);
  int found = 0;
  // What replacements so far added to the offsets of the stretches not yet reached (going
  // forwards; going backwards they lie before every change).
  std::int64_t shift = 0;
  size_t next = 0;
  // The part of the current stretch still to search: it shrinks from the side the search
  // comes from.
  std::int64_t from = 0;
  std::int64_t to = 0;
  bool inStretch = false;
  while (true) {
    if (!inStretch) {
      if (next == order.size()) break;
      from = order[next].first + shift;
      to = order[next].second + shift;
      ++next;
      inStretch = true;
    }
    if (replacing && all && !ask) {
      TStretches rest{{from, to}};
      for (size_t k = next; k < order.size(); ++k)
        rest.emplace_back(order[k].first + shift, order[k].second + shift);
      if (backwards) std::reverse(rest.begin(), rest.end());
      found += ReplaceAll(model, finder, lfText, rest, backwards);
      break;
    }
    const std::int64_t at = backwards ? finder.FindBackward(model.m_buffer, from, to)
                                      : finder.FindForward(model.m_buffer, from, to);
    if (at < 0) {
      inStretch = false;
      continue;
    }
    ++found;
    Select(model, at, finder.Length(), backwards);
    if (!replacing) break;
    TReplaceAction action = TReplaceAction::raReplace;
    if (ask) {
      // Show the occurrence before asking about it.
      model.FinishScope(false);
      const TTextCoord coord = model.m_buffer.CoordOf(at);
      const int column = TCharNav::ColumnOf(model.Line(coord.line), coord.byte).Value() + 1;
      action = model.m_onReplaceText(std::string(search), std::string(replacement),
                                     coord.line.Value() + 1, column);
    }
    if (action == TReplaceAction::raCancel) break;
    if (action == TReplaceAction::raSkip) {
      if (!all) break;
      if (backwards)
        to = at;
      else
        from = at + finder.Length();
      continue;
    }
    model.ReplaceRange(at, at + finder.Length(), lfText, TUndoRun::urNone);
    model.SetCaretPoint(model.PointOfFlat(backwards ? at : at + lfLength), false);
    if (backwards) {
      to = at;
    } else {
      from = at + lfLength;
      to += growth;
      shift += growth;
    }
    if (action == TReplaceAction::raReplaceAll) {
      all = true;
      ask = false;
    } else if (!all) {
      break;
    }
  }
  return found;
}
