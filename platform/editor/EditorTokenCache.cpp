// Token storage is five bytes a token: the start and a style number.
#include "platform/editor/EditorTokenCache.h"

#include <algorithm>

#include "platform/editor/EditorModel.h"

bool TEditorTokenCache::Matches(const TEditorModel& model, TLineIndex line, TLineState state,
                                std::uint32_t context) const {
  // m_valid has to be tested because Clear leaves the other keys at their old values.
  return m_valid && m_revision == model.Revision() && m_line == line.Value() &&
         m_highlighter == model.Highlighter() && m_state == state && m_context == context;
}

// The first request for a line at a revision only notes it and returns none; the second scans and
// stores, and later ones are answered by Matches. The pointer leads into the cache itself, so it
// holds only until the next Clear or Fill.
const TEditorTokenCache::TTokens* TEditorTokenCache::Tokens(TEditorModel& model, TLineIndex line) {
  TSynCustomHighlighter* highlighter = model.Highlighter();
  if (!highlighter || !highlighter->Enabled() || model.LineLength(line) < kMinLength)
    return nullptr;
  // A highlighter that resumes inside a line is scanned from the last point before the
  // view, which costs less than keeping every token.
  TSynCustomHighlighter::TResumePoint probe;
  if (highlighter->SaveResumePoint(probe)) return nullptr;
  const TLineState state = model.LineStartState(line);
  const std::uint32_t context = model.LineStartContext(line);
  if (Matches(model, line, state, context)) return &m_tokens;
  const bool seen = m_seenRevision == model.Revision() && m_seenLine == line.Value();
  m_seenRevision = model.Revision();
  m_seenLine = line.Value();
  if (!seen) return nullptr;
  return Fill(model, line, state, context) ? &m_tokens : nullptr;
}

bool TEditorTokenCache::Fill(TEditorModel& model, TLineIndex line, TLineState state,
                             std::uint32_t context) {
  Clear();
  TSynCustomHighlighter& hl = *model.Highlighter();
  // Points from the line's start on, unless those kept reach further already.
  if (!SyncPoints(model, line)) m_nextPoint = INT_MAX;
  model.RestoreLineStart(line);
  hl.BeginLine(model.Buffer().LineText(line.Value()), line.Value());
  // Room for one token per four bytes, 16384 entries for a line of 64 KB; what is left over is
  // given back after the scan.
  m_tokens.starts.reserve(static_cast<size_t>(model.LineLength(line)) / 4);
  m_tokens.styles.reserve(m_tokens.starts.capacity());
  struct TVisit {
    TTokens& tokens;
    TSynHighlighterAttributes* lastStyle;
    std::uint8_t lastIndex;
    bool full;
    TEditorTokenCache* cache;
    const TSynCustomHighlighter* hl;
    static bool Token(void* context, int start, int, int, TSynHighlighterAttributes* style) {
      auto* v = static_cast<TVisit*>(context);
      if (start >= v->cache->m_nextPoint) v->cache->NotePoint(*v->hl);
      // A run of tokens in one style skips the table lookup. The empty-table test matters when the
      // first token's style is null: it equals the initial lastStyle but has no number yet.
      if (style != v->lastStyle || v->tokens.styleTable.empty()) {
        auto& table = v->tokens.styleTable;
        const auto found = std::find(table.begin(), table.end(), style);
        if (found == table.end()) {
          // More styles than a byte can number: such a highlighter is scanned at every paint.
          if (table.size() == 256) {
            v->full = true;
            return false;
          }
          table.push_back(style);
        }
        // The table holds at most 256 styles here, so the index is at most 255 and fits the byte.
        v->lastIndex =
            static_cast<std::uint8_t>(std::find(table.begin(), table.end(), style) - table.begin());
        v->lastStyle = style;
      }
      v->tokens.starts.push_back(static_cast<std::uint32_t>(start));
      v->tokens.styles.push_back(v->lastIndex);
      return true;
    }
  } visit{m_tokens, nullptr, 0, false, this, &hl};
  hl.ForEachToken(&TVisit::Token, &visit);
  if (visit.full) {
    Clear();
    return false;
  }
  m_tokens.end = hl.CurrentTokenStart();
  m_tokens.starts.shrink_to_fit();
  m_tokens.styles.shrink_to_fit();
  // The keys are set only after a complete scan, so a scan given up halfway is never matched.
  m_valid = true;
  m_revision = model.Revision();
  m_line = line.Value();
  m_highlighter = model.Highlighter();
  m_state = state;
  m_context = context;
  return true;
}

// Assigning a fresh object releases the vectors' memory, which clear() would keep. The resume
// points stay, since they can outlive the tokens.
void TEditorTokenCache::Clear() {
  m_tokens = TTokens();
  m_valid = false;
}

void TEditorTokenCache::ClearPoints() {
  // The line goes back to -1, which no real line has, so the next SyncPoints starts afresh.
  m_points = TPoints();
  m_nextPoint = INT_MAX;
}

bool TEditorTokenCache::SyncPoints(TEditorModel& model, TLineIndex line) {
  TSynCustomHighlighter* highlighter = model.Highlighter();
  // Returning before m_points is touched lets a long line keep its points while short lines are
  // asked about.
  if (!highlighter || model.LineLength(line) < kMinLength) return false;
  const TLineState state = model.LineStartState(line);
  const std::uint32_t context = model.LineStartContext(line);
  TPoints& p = m_points;
  if (p.line != line.Value() || p.highlighter != highlighter || p.state != state ||
      p.context != context) {
    p.points.clear();
  } else if (p.revision != model.Revision()) {
    // A point depends on the bytes up to its token's end and on what the scanner looked at
    // past it; none looks a whole spacing ahead.
    const std::int64_t unchanged = model.UnchangedBefore(p.revision);
    // In bytes from the line's start: with the line at 1000 and the text unchanged up to 301000,
    // the limit is 300000 - 65536 = 234464. A change above the line makes it negative, which drops
    // points whose run is zero or more.
    const std::int64_t limit = unchanged - model.Buffer().LineStart(line) - kPointSpacing;
    while (!p.points.empty() && p.points.back().run > limit) p.points.pop_back();
  }
  p.line = line.Value();
  p.highlighter = highlighter;
  p.state = state;
  p.context = context;
  p.revision = model.Revision();
  // With no points kept, 0 makes the scan's first token the first point.
  m_nextPoint = p.points.empty() ? 0 : p.points.back().tokenPos + kPointSpacing;
  return true;
}

const TSynCustomHighlighter::TResumePoint* TEditorTokenCache::ResumeBefore(TEditorModel& model,
                                                                          TLineIndex line,
                                                                          int byte) {
  if (!SyncPoints(model, line)) {
    m_nextPoint = INT_MAX;
    return nullptr;
  }
  const auto& points = m_points.points;
  // Finds the first point past `byte` and steps back one: with points at 0, 65540 and 131100, byte
  // 100000 gives 65540, and so does byte 65540 itself. The result points into the vector, so it
  // must be used before NotePoint adds to it.
  auto it = std::upper_bound(points.begin(), points.end(), byte,
                             [](int at, const auto& point) { return at < point.tokenPos; });
  return it == points.begin() ? nullptr : &*(it - 1);
}

void TEditorTokenCache::NotePoint(const TSynCustomHighlighter& highlighter) {
  TSynCustomHighlighter::TResumePoint point;
  if (!highlighter.SaveResumePoint(point)) {
    // A highlighter that offers no point here is not asked again until SyncPoints sets the next
    // position.
    m_nextPoint = INT_MAX;
    return;
  }
  m_points.points.push_back(point);
  // Measured from the point just kept, not from a multiple of the spacing: after one at 65540 the
  // next is wanted at 131076. Points noted in this order stay sorted, as the binary search in
  // ResumeBefore requires.
  m_nextPoint = point.tokenPos + kPointSpacing;
}
