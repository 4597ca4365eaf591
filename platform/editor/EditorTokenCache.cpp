// Token storage is five bytes a token: the start and a style number.
#include "platform/editor/EditorTokenCache.h"

#include <algorithm>

#include "platform/editor/EditorModel.h"

bool TEditorTokenCache::Matches(const TEditorModel& model, TLineIndex line, TLineState state,
                                std::uint32_t context) const {
  return m_valid && m_revision == model.Revision() && m_line == line.Value() &&
         m_highlighter == model.Highlighter() && m_state == state && m_context == context;
}

const TEditorTokenCache::TTokens* TEditorTokenCache::Tokens(TEditorModel& model, TLineIndex line) {
  TSynCustomHighlighter* highlighter = model.Highlighter();
  if (!highlighter || !highlighter->Enabled() || model.LineLength(line) < kMinLength)
    return nullptr;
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
  model.RestoreLineStart(line);
  hl.BeginLine(model.Buffer().LineText(line.Value()), line.Value());
  m_tokens.starts.reserve(static_cast<size_t>(model.LineLength(line)) / 4);
  m_tokens.styles.reserve(m_tokens.starts.capacity());
  struct TVisit {
    TTokens& tokens;
    TSynHighlighterAttributes* lastStyle;
    std::uint8_t lastIndex;
    bool full;
    static bool Token(void* context, int start, int, int, TSynHighlighterAttributes* style) {
      auto* v = static_cast<TVisit*>(context);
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
        v->lastIndex =
            static_cast<std::uint8_t>(std::find(table.begin(), table.end(), style) - table.begin());
        v->lastStyle = style;
      }
      v->tokens.starts.push_back(static_cast<std::uint32_t>(start));
      v->tokens.styles.push_back(v->lastIndex);
      return true;
    }
  } visit{m_tokens, nullptr, 0, false};
  hl.ForEachToken(&TVisit::Token, &visit);
  if (visit.full) {
    Clear();
    return false;
  }
  m_tokens.end = hl.CurrentTokenStart();
  m_tokens.starts.shrink_to_fit();
  m_tokens.styles.shrink_to_fit();
  m_valid = true;
  m_revision = model.Revision();
  m_line = line.Value();
  m_highlighter = model.Highlighter();
  m_state = state;
  m_context = context;
  return true;
}

void TEditorTokenCache::Clear() {
  m_tokens = TTokens();
  m_valid = false;
}
