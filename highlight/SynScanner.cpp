// Shared scan state of the language highlighters.
#include "highlight/SynScanner.h"

// The kind starts as the line's end, so token loops stop at once until a line is begun.
TSynScanner::TSynScanner(TComponent* owner, int endOfLineKind, TLineState initialState)
    : TSynCustomHighlighter(owner),
      m_tokenKind(endOfLineKind),
      m_range(initialState),
      m_endOfLineKind(endOfLineKind),
      m_initialState(initialState) {}

std::string TSynScanner::CurrentTokenText() const {
  return std::string(m_line + m_tokenPos, static_cast<size_t>(m_run - m_tokenPos));
}

void TSynScanner::BeginLine(const char* text, int lineNumber) {
  // Leaves m_range alone, so a construct still open from the line before goes on here.
  StartLine(text, lineNumber);
  AdvanceToken();
}

void TSynScanner::SetKindStyle(int kind, TSynHighlighterAttributes* style) {
  if (kind < 0) return;
  // Setting kind 5 in an empty table makes six slots; the five skipped ones give no style.
  if (kind >= static_cast<int>(m_kindStyles.size()))
    m_kindStyles.resize(static_cast<size_t>(kind) + 1, nullptr);
  m_kindStyles[static_cast<size_t>(kind)] = style;
}
