// Search and replace over the model.
#include "platform/editor/EditorSearch.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/editor/CharNav.h"
#include "platform/editor/EditorModel.h"
#include "platform/editor/RegexTextSearch.h"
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

namespace {

// The literal search or the expression, behind one face: matches with their lengths, and the
// replacement of each.
class TFinder {
 public:
  TFinder(std::string_view search, TSearchOptions options, TWordChars words) {
    if (options & soRegularExpression)
      m_regex.emplace(search, options & soMatchCase, options & soWholeWord, words);
    else
      m_literal.emplace(search, options & soMatchCase, options & soWholeWord, words);
  }

  struct THit {
    std::int64_t at = -1;
    std::int64_t length = 0;
  };

  THit Forward(const TTextBuffer& buffer, std::int64_t from, std::int64_t to) const {
    if (m_literal) return {m_literal->FindForward(buffer, from, to), m_literal->Length()};
    const auto hit = m_regex->FindForward(buffer, from, to);
    return {hit.at, hit.length};
  }
  THit Backward(const TTextBuffer& buffer, std::int64_t from, std::int64_t to) const {
    if (m_literal) return {m_literal->FindBackward(buffer, from, to), m_literal->Length()};
    const auto hit = m_regex->FindBackward(buffer, from, to);
    return {hit.at, hit.length};
  }
  // Every match in the stretch with the text that replaces it (LF breaks).
  void All(const TTextBuffer& buffer, std::int64_t from, std::int64_t to, const std::string& lfText,
           std::vector<TTextBuffer::TEdit>& edits, std::vector<std::string>& texts) const {
    if (m_literal) {
      const std::vector<std::int64_t> hits = m_literal->FindAll(buffer, from, to);
      // A million edits are 32 MB: growing them by doubling would need half as much again.
      edits.reserve(edits.size() + hits.size());
      for (const std::int64_t at : hits) edits.push_back({at, m_literal->Length(), lfText});
      return;
    }
    for (auto& hit : m_regex->FindAll(buffer, from, to, &lfText)) {
      texts.push_back(TEditorModel::ToLf(hit.replacement));
      edits.push_back({hit.at, hit.length, {}});
    }
  }
  std::string Replacement(const TTextBuffer& buffer, THit hit, const std::string& lfText) const {
    if (m_literal) return lfText;
    return TEditorModel::ToLf(m_regex->Expand(buffer, hit.at, lfText));
  }
  // The text changed under an expression that keeps a copy of it.
  void Changed() {
    if (m_regex) m_regex->Invalidate();
  }

 private:
  std::optional<TTextSearch> m_literal;
  std::optional<TRegexTextSearch> m_regex;
};

// The next character boundary after `at` in the whole text.
std::int64_t StepOn(const TTextBuffer& buffer, std::int64_t at) {
  const TTextCoord coord = buffer.CoordOf(at);
  const std::string_view line = buffer.Line(coord.line);
  if (coord.byte.Value() >= static_cast<int>(line.size())) return at + 1;
  return at + TCharNav::CharLength(line, coord.byte);
}

}  // namespace

int TEditorSearch::Run(TEditorModel& model, std::string_view search, std::string_view replacement,
                       TSearchOptions options) {
  model.m_searchWrapped = false;
  model.m_searchReplaced = 0;
  if (search.empty()) return 0;
  const bool backwards = options & soBackwards;
  const bool replacing = (options & (soReplace | soReplaceAll)) && !model.m_readOnly;
  bool all = options & soReplaceAll;
  bool ask = (options & soPrompt) && model.m_onReplaceText;
  // Throws ERegexError for an invalid expression, before anything is searched.
  TFinder finder(search, options, TWordChars::Of(model.m_highlighter, true));
  const std::string lfText = TEditorModel::ToLf(replacement);

  // The stretches to search, in the order the search meets them: the selection's (one per
  // line of a column block, so nothing outside the block is touched), else the text from
  // the caret on, and with wrapping the rest of the text after it.
  struct TStretch {
    std::int64_t from, to;
    bool wrapped;
  };
  std::vector<TStretch> order;
  const std::int64_t caret = model.FlatOf(model.m_caret.at);
  const std::int64_t size = model.m_buffer.Size();
  const bool wrap = options & soWrapAround;
  if ((options & soSelectionOnly) && model.SelAvail()) {
    for (const auto& range : model.SelectionRanges(false))
      order.push_back({range.from, range.to, false});
    if (backwards) std::reverse(order.begin(), order.end());
  } else if (backwards) {
    order.push_back({0, caret, false});
    if (wrap && caret < size) order.push_back({caret, size, true});
  } else {
    order.push_back({caret, size, false});
    if (wrap && caret > 0) order.push_back({0, caret, true});
  }

  TEditorModel::TEditScope scope(model);
  int found = 0;
  // Keeps the stretches not yet reached where they are after a replacement of `length`
  // bytes at `at` by `written` bytes.
  auto moveStretches = [&](size_t next, std::int64_t at, std::int64_t length, std::int64_t written) {
    const std::int64_t growth = written - length;
    for (size_t k = next; k < order.size(); ++k) {
      if (order[k].from >= at + length) order[k].from += growth;
      if (order[k].to >= at + length) order[k].to += growth;
    }
  };
  // The current stretch: it shrinks from the side the search comes from.
  size_t next = 0;
  TStretch current{0, 0, false};
  bool inStretch = false;
  // An empty match right where a search starts is not taken again by the next one.
  const std::int64_t origin = caret;
  while (true) {
    if (!inStretch) {
      if (next == order.size()) break;
      current = order[next++];
      inStretch = true;
    }
    if (replacing && all && !ask) {
      std::vector<TTextBuffer::TEdit> edits;
      std::vector<std::string> texts;
      std::vector<TStretch> rest{current};
      rest.insert(rest.end(), order.begin() + static_cast<std::ptrdiff_t>(next), order.end());
      std::sort(rest.begin(), rest.end(),
                [](const TStretch& a, const TStretch& b) { return a.from < b.from; });
      for (const TStretch& stretch : rest)
        finder.All(model.m_buffer, stretch.from, stretch.to, lfText, edits, texts);
      if (!texts.empty())
        for (size_t k = 0; k < edits.size(); ++k) edits[k].text = texts[k];
      // Wrapping round, the stretch before the start may end with an empty match where the
      // other begins: one edit each place.
      edits.erase(std::unique(edits.begin(), edits.end(),
                              [](const TTextBuffer::TEdit& a, const TTextBuffer::TEdit& b) {
                                return a.offset == b.offset && a.length == b.length;
                              }),
                  edits.end());
      if (!edits.empty()) {
        model.ApplyEdits(edits, TUndoRun::urNone);
        std::int64_t growth = 0;
        for (const auto& edit : edits)
          growth += static_cast<std::int64_t>(edit.text.size()) - edit.length;
        const auto& last = edits.back();
        const std::int64_t caretAt =
            backwards ? edits.front().offset
                      : last.offset + growth - (static_cast<std::int64_t>(last.text.size()) -
                                                last.length) +
                            static_cast<std::int64_t>(last.text.size());
        model.SetCaretPoint(model.PointOfFlat(caretAt), false);
      }
      found += static_cast<int>(edits.size());
      model.m_searchReplaced += static_cast<int>(edits.size());
      break;
    }
    TFinder::THit hit = backwards ? finder.Backward(model.m_buffer, current.from, current.to)
                                  : finder.Forward(model.m_buffer, current.from, current.to);
    if (hit.at >= 0 && hit.length == 0 && !replacing && hit.at == origin && !current.wrapped) {
      // Find Next from an empty match: on to the next character.
      if (backwards) {
        current.to = hit.at > 0 ? hit.at - 1 : -1;
        if (current.to < current.from) inStretch = false;
      } else {
        current.from = StepOn(model.m_buffer, hit.at);
        if (current.from > current.to) inStretch = false;
      }
      continue;
    }
    if (hit.at < 0) {
      inStretch = false;
      continue;
    }
    ++found;
    if (current.wrapped) model.m_searchWrapped = true;
    Select(model, hit.at, hit.length, backwards);
    if (!replacing) break;
    TReplaceAction action = TReplaceAction::raReplace;
    if (ask) {
      // Show the occurrence before asking about it.
      model.FinishScope(false);
      const TTextCoord coord = model.m_buffer.CoordOf(hit.at);
      const int column = TCharNav::ColumnOf(model.Line(coord.line), coord.byte).Value() + 1;
      action = model.m_onReplaceText(std::string(search), std::string(replacement),
                                     coord.line.Value() + 1, column);
    }
    if (action == TReplaceAction::raCancel) break;
    if (action == TReplaceAction::raSkip) {
      if (!all) break;
      if (backwards)
        current.to = hit.at;
      else
        current.from = hit.length > 0 ? hit.at + hit.length : StepOn(model.m_buffer, hit.at);
      if (current.from > current.to) inStretch = false;
      continue;
    }
    const std::string text = finder.Replacement(model.m_buffer, hit, lfText);
    const auto written = static_cast<std::int64_t>(text.size());
    model.ReplaceRange(hit.at, hit.at + hit.length, text, TUndoRun::urNone);
    ++model.m_searchReplaced;
    finder.Changed();
    model.SetCaretPoint(model.PointOfFlat(backwards ? hit.at : hit.at + written), false);
    moveStretches(next, hit.at, hit.length, written);
    if (backwards) {
      current.to = hit.at;
    } else {
      current.to += written - hit.length;
      current.from = hit.at + written;
      // An empty match is followed by the next character, not found again.
      if (hit.length == 0) current.from = current.from < current.to
                                              ? StepOn(model.m_buffer, current.from)
                                              : current.to + 1;
    }
    if (current.from > current.to) inStretch = false;
    if (action == TReplaceAction::raReplaceAll) {
      all = true;
      ask = false;
    } else if (!all) {
      break;
    }
  }
  return found;
}
