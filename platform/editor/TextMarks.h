// The occurrences the editor marks: of the text being searched for (as the search dialog's
// options read it), or else of the word at the caret. A line's occurrences are found when it
// is painted; the lines of all of them, for the ticks beside the scroll bar, are gathered in
// bounded slices of idle time, so neither costs a keystroke more than a painted screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/editor/EditorTypes.h"

class TEditorModel;
class TRegexTextSearch;
class TTextSearch;

class TTextMarks {
 public:
  TTextMarks();
  ~TTextMarks();

  // What to mark: `text` with the search options (case, whole words, expression); an empty
  // text marks the word at the caret, matching case and whole words only. An expression
  // that is invalid, or that may reach past a line's end, marks nothing.
  // Nothing is marked until a text (or the empty text) is set.
  void SetText(std::string text, TSearchOptions options);
  const std::string& Text() const { return m_text; }

  // The occurrences in one line as display columns [from, to), tabs expanded.
  std::vector<std::pair<int, int>> LineRanges(const TEditorModel& model, TLineIndex line);

  // Gathers the lines of the occurrences for `budgetBytes` bytes of text at the most; true
  // once they are complete for the model's present text and caret word.
  bool ContinueTicks(const TEditorModel& model, std::int64_t budgetBytes);
  // The lines (0-based, in order, each once) that hold an occurrence; complete only once
  // ContinueTicks says so.
  const std::vector<int>& TickLines() const { return m_ticks; }
  bool TicksComplete(const TEditorModel& model) const;
  // The text changed or the caret moved: the ticks are gathered again.
  void Invalidate() { m_ticksValid = false; }

  // Lines longer than this are not marked (their ticks still count).
  static constexpr int kLongestMarkedLine = 1 << 20;
  // Occurrences of a word this short at the caret are not marked.
  static constexpr size_t kLeastWord = 2;

 private:
  // The searcher for the present text or caret word; none when there is nothing to mark.
  bool Prepare(const TEditorModel& model);

  bool m_enabled = false;
  std::string m_text;
  TSearchOptions m_options = 0;
  // What the searchers were built for.
  std::string m_builtFor;
  TSearchOptions m_builtOptions = 0;
  bool m_built = false;
  std::unique_ptr<TTextSearch> m_literal;
  std::unique_ptr<TRegexTextSearch> m_regex;

  std::vector<int> m_ticks;
  bool m_ticksValid = false;
  bool m_ticksDone = false;
  std::int64_t m_tickOffset = 0;
  std::uint64_t m_tickRevision = 0;
};
