// Occurrences found a line at a time for painting, and a slice at a time for the ticks.
#include "platform/editor/TextMarks.h"

#include <algorithm>

#include "platform/editor/CharNav.h"
#include "platform/editor/EditorModel.h"
#include "platform/editor/RegexTextSearch.h"
#include "platform/editor/TextSearch.h"
#include "platform/editor/WordChars.h"
#include "platform/regex/Regex.h"
#include "platform/regex/RegexPattern.h"

TTextMarks::TTextMarks() = default;
TTextMarks::~TTextMarks() = default;

// An unchanged text and options return early, so the compiled search and the ticks gathered so far
// survive repeated calls. An empty text still enables marking: Prepare then takes the word at the
// caret.
void TTextMarks::SetText(std::string text, TSearchOptions options) {
  // Other option bits are dropped first, so a change in them alone does not restart the ticks.
  options &= soMatchCase | soWholeWord | soRegularExpression;
  if (m_enabled && text == m_text && options == m_options) return;
  m_enabled = true;
  m_text = std::move(text);
  m_options = options;
  m_built = false;
  m_ticksValid = false;
}

// Brings the searcher in line with the wanted text and returns whether there is anything to look
// for. After a build at most one of m_literal and m_regex is set.
bool TTextMarks::Prepare(const TEditorModel& model) {
  if (!m_enabled) return false;
  std::string wanted = m_text;
  TSearchOptions options = m_options;
  const TWordChars words = TWordChars::Of(model.Highlighter(), true);
  if (wanted.empty()) {
    // The word at the caret, when nothing is searched for and nothing is selected.
    if (model.SelAvail()) {
      wanted.clear();
    } else {
      const TEditPoint caret = model.Caret();
      const std::string_view line = model.Line(caret.at.line);
      TByteOffset start;
      TByteOffset end;
      words.WordAround(line, caret.at.byte, start, end);
      // A shorter word leaves `wanted` empty, which ends below with no searcher.
      if (end.Value() - start.Value() >= static_cast<int>(kLeastWord))
        wanted.assign(line.substr(static_cast<size_t>(start.Value()),
                                  static_cast<size_t>(end.Value() - start.Value())));
    }
    // The regular expression bit is left out, so the caret word is searched for literally.
    options = soMatchCase | soWholeWord;
  }
  // With both pointers null this returns false, so a pattern that failed to compile is not
  // compiled again until the text or options change.
  if (m_built && wanted == m_builtFor && options == m_builtOptions)
    return m_literal || m_regex;
  m_built = true;
  m_builtFor = wanted;
  m_builtOptions = options;
  m_literal.reset();
  m_regex.reset();
  m_ticksValid = false;
  if (wanted.empty()) return false;
  if (options & soRegularExpression) {
    // Callers search single lines or slices of whole lines, where a match running over a break
    // could be cut.
    if (TRegexPattern::MayCrossLines(wanted)) return false;
    try {
      m_regex = std::make_unique<TRegexTextSearch>(wanted, options & soMatchCase,
                                                   options & soWholeWord, words);
    } catch (const ERegexError&) {
      // A pattern still being typed: nothing to mark until it is whole.
      return false;
    }
    return true;
  }
  m_literal = std::make_unique<TTextSearch>(wanted, options & soMatchCase, options & soWholeWord,
                                            words);
  return true;
}

std::vector<std::pair<int, int>> TTextMarks::LineRanges(const TEditorModel& model,
                                                        TLineIndex line) {
  std::vector<std::pair<int, int>> ranges;
  // A line of megabytes (a minified script) is not searched at every paint.
  if (model.LineLength(line) > kLongestMarkedLine || !Prepare(model)) return ranges;
  const TTextBuffer& buffer = model.Buffer();
  const std::int64_t start = buffer.LineStart(line);
  const std::int64_t end = start + buffer.LineLength(line);
  const std::string_view text = model.Line(line);
  const int tabWidth = model.TabWidth();
  // Turns a hit's buffer offsets into display columns of this line. With the line starting at 100,
  // a hit at 104 of length 3 covers bytes 4 to 7, which DisplayOf then maps using the tab width.
  // Empty regex matches are skipped.
  auto add = [&](std::int64_t at, std::int64_t length) {
    if (length <= 0) return;
    const auto from = static_cast<int>(at - start);
    const auto to = static_cast<int>(at - start + length);
    ranges.emplace_back(TCharNav::DisplayOf(text, TByteOffset(from), tabWidth).Value(),
                        TCharNav::DisplayOf(text, TByteOffset(to), tabWidth).Value());
  };
  if (m_literal) {
    for (const std::int64_t at : m_literal->FindAll(buffer, start, end)) add(at, m_literal->Length());
  } else {
    for (const auto& hit : m_regex->FindAll(buffer, start, end)) add(hit.at, hit.length);
  }
  return ranges;
}

bool TTextMarks::TicksComplete(const TEditorModel& model) const {
  return m_ticksValid && m_ticksDone && m_tickRevision == model.Revision();
}

bool TTextMarks::ContinueTicks(const TEditorModel& model, std::int64_t budgetBytes) {
  // Must run before the validity test, because a changed search clears m_ticksValid.
  const bool searching = Prepare(model);
  if (!m_ticksValid || m_tickRevision != model.Revision()) {
    m_ticks.clear();
    m_tickOffset = 0;
    m_ticksDone = !searching;
    m_ticksValid = true;
    m_tickRevision = model.Revision();
  }
  if (m_ticksDone) return true;
  const TTextBuffer& buffer = model.Buffer();
  const std::int64_t size = buffer.Size();
  // Whole lines per slice, so that no occurrence is cut at a slice's edge.
  std::int64_t to = std::min(size, m_tickOffset + std::max<std::int64_t>(budgetBytes, 1));
  const TTextCoord endCoord = buffer.CoordOf(to);
  // For lines of 3, 5 and 2 bytes (size 12) and a budget of 5, `to` is 5, inside the second line,
  // and grows to that line's end, 9. The next slice starts at 10 and ends at 12.
  to = std::min(size, buffer.LineStart(endCoord.line) + buffer.LineLength(endCoord.line));
  auto note = [&](std::int64_t at) {
    const int line = buffer.CoordOf(at).line.Value();
    // One tick per line; comparing with the last entry alone relies on hits coming in ascending
    // order.
    if (m_ticks.empty() || m_ticks.back() != line) m_ticks.push_back(line);
  };
  if (m_literal) {
    for (const std::int64_t at : m_literal->FindAll(buffer, m_tickOffset, to)) note(at);
  } else if (m_regex) {
    for (const auto& hit : m_regex->FindAll(buffer, m_tickOffset, to))
      if (hit.length > 0) note(hit.at);
  }
  // Steps over the LF to the next line's start; after the last line this passes `size`, which
  // marks the end.
  m_tickOffset = to + 1;
  m_ticksDone = m_tickOffset > size;
  return m_ticksDone;
}
