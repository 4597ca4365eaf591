// The tokens of one long line, kept between paints. A highlighter can only start at the
// beginning of a line, so showing the far end of a line of megabytes (a minified script)
// means scanning all of it; keeping its tokens lets scrolling, caret moves and caret
// blinks repaint it without scanning again. The tokens are exactly the highlighter's: they
// are dropped whenever the text, the highlighter or the line's start state changes. While
// the line is being edited every paint is a new revision, and the tokens are not stored
// (storing costs more than it saves); the first repaint of an unchanged revision stores
// them.
//
// Beside the tokens it keeps points along the line where a scan can resume (for highlighters
// that offer them), one every kPointSpacing bytes. They outlive edits further on in the line,
// so typing at the far end of such a line scans from the last point before the view, not
// from the line's start. AFarEndOfALongLineShowsWhatAWholeScanShows pins it.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "highlight/SynHighlighter.h"
#include "platform/editor/EditorTypes.h"

class TEditorModel;

class TEditorTokenCache {
 public:
  // Shorter lines are scanned at every paint; that costs less than keeping their tokens.
  static constexpr int kMinLength = 64 * 1024;

  struct TTokens {
    std::vector<std::uint32_t> starts;
    std::vector<std::uint8_t> styles;  // index into `styleTable`
    std::vector<TSynHighlighterAttributes*> styleTable;
    int end = 0;  // where the scan met the end of the line (a NUL may come earlier)
  };

  // The line's tokens when they are kept or worth keeping now (they are then scanned and
  // stored), else none and the caller scans as usual.
  const TTokens* Tokens(TEditorModel& model, TLineIndex line);
  void Clear();
  // The highlighter's settings changed (a syntax or dialect): its points mean nothing now.
  void ClearPoints();

  static constexpr int kPointSpacing = 64 * 1024;
  // The last kept point at or before byte `byte` of the line, or none (then the scan starts
  // at the line's beginning). Points of another line, start state or highlighter are dropped,
  // and so are those an edit since may have changed.
  const TSynCustomHighlighter::TResumePoint* ResumeBefore(TEditorModel& model, TLineIndex line,
                                                          int byte);
  // Where the next point is wanted on the line ResumeBefore was last asked about: a scan
  // calls NotePoint at the first token starting there or later; INT_MAX when none is.
  int NextPoint() const { return m_nextPoint; }
  void NotePoint(const TSynCustomHighlighter& highlighter);

 private:
  bool Matches(const TEditorModel& model, TLineIndex line, TLineState state,
               std::uint32_t context) const;
  bool Fill(TEditorModel& model, TLineIndex line, TLineState state, std::uint32_t context);

  // Keeps the points for this line, state and highlighter at the model's revision.
  bool SyncPoints(TEditorModel& model, TLineIndex line);

  struct TPoints {
    int line = -1;
    TSynCustomHighlighter* highlighter = nullptr;
    TLineState state = 0;
    std::uint32_t context = 0;
    std::uint64_t revision = 0;
    std::vector<TSynCustomHighlighter::TResumePoint> points;  // by position
  };
  TPoints m_points;
  int m_nextPoint = INT_MAX;

  TTokens m_tokens;
  bool m_valid = false;
  std::uint64_t m_revision = 0;
  int m_line = -1;
  TSynCustomHighlighter* m_highlighter = nullptr;
  TLineState m_state = 0;
  std::uint32_t m_context = 0;
  // The line painted last, and at which revision: a second paint at the same one stores.
  std::uint64_t m_seenRevision = 0;
  int m_seenLine = -1;
};
