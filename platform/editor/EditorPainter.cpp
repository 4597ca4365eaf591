// Line painting. Cells are built left to right in one walk that the tokens feed, so a
// character is decoded once and a token that starts inside a character (a highlighter sees
// bytes) simply continues after it.
#include "platform/editor/EditorPainter.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <algorithm>

#include "platform/editor/CharNav.h"
#include "platform/editor/CharWidth.h"
#include "platform/editor/EditorColors.h"
#include "platform/editor/EditorControl.h"
#include "platform/editor/GutterDigits.h"
#include "platform/text/ByteText.h"

namespace {

// Paints text lines, their line-end marks and the gutter. For a line, BuildRuns turns tokens into
// runs of cells with one set of colours, Overlay recolours the parts under marks, matches and the
// selection, and DrawRuns fills backgrounds and gathers glyphs that are drawn in batches at the
// end of the line. m_byte and m_column are the walk's place in the text and on the screen, and
// m_runs points into m_chars, so both are cleared together before each line. DrawLineEnd comes
// last, as it needs the end column and last style that the walk leaves behind.
constexpr char32_t kTabMark = 0x00BB;      // »
constexpr char32_t kSpaceMark = 0x00B7;    // ·
constexpr char32_t kLineEndMark = 0x00B6;  // ¶

// Control characters would draw as nothing; their pictures show that a byte is there.
char32_t Visible(char32_t c) {
  // Unicode's control pictures stand in the order of the control codes, so ESC, 0x1B, becomes
  // U+241B; DEL lies outside that range and has its own. Emit handles tabs before it gets here.
  if (c < 0x20) return 0x2400 + c;
  if (c == 0x7F) return 0x2421;
  return c;
}

QString FromCodePoint(char32_t c) {
  return QString::fromUcs4(&c, 1);
}

}  // namespace

// A disabled highlighter counts as none, so the rest of the class tests just the pointer. The
// default background must be settled here, before ColorsOf is first asked for a style, because the
// colours it remembers are built from it. DrawRuns leaves cells of that background unfilled, so it
// has to be on the canvas already.
TEditorPainter::TEditorPainter(QPainter& painter, TEditorModel& model, const TEditorFontSet& fonts,
                               const TEditorPaintSettings& settings, const QPalette& palette,
                               TEditorTokenCache* tokenCache)
    : m_painter(painter),
      m_model(model),
      m_fonts(fonts),
      m_settings(settings),
      m_palette(palette),
      m_tokenCache(tokenCache),
      m_highlighter(model.Highlighter() && model.Highlighter()->Enabled() ? model.Highlighter()
                                                                          : nullptr),
      m_defaultBackground(settings.color) {
  if (m_highlighter) {
    m_commentStyle = m_highlighter->StyleForRole(SYN_ATTR_COMMENT);
    m_whitespaceStyle = m_highlighter->StyleForRole(SYN_ATTR_WHITESPACE);
    if (m_whitespaceStyle && m_whitespaceStyle->Background() != clNone)
      m_defaultBackground = ColorFromTColor(m_whitespaceStyle->Background(), palette);
  }
}

// Looks a style up by its address in a small table and works its colours out on a miss. A style
// that is changed while this painter lives would keep its old colours.
TEditorPainter::TColors TEditorPainter::ColorsOf(const TSynHighlighterAttributes* style) const {
  if (!style) return {m_settings.fontColor, m_settings.color, 0};
  // A style's colours stay as they are during a paint; every token asks for them.
  for (size_t i = 0; i < m_knownColors; ++i)
    if (m_colorsOf[i].style == style) return m_colorsOf[i].colors;
  const TColors colors{ColorOr(style->Foreground(), m_settings.fontColor, m_palette),
                       ColorOr(style->Background(), m_defaultBackground, m_palette),
                       style->Style()};
  // Free slots are used first; once the table is full, slots are overwritten in turn from the
  // start.
  const size_t slot = m_knownColors < m_colorsOf.size() ? m_knownColors++
                                                        : m_nextColors++ % m_colorsOf.size();
  m_colorsOf[slot] = {style, colors};
  return colors;
}

// Paints one unwrapped line from the byte shown at leftColumn. The column is asked back from that
// byte, since a tab or wide character there may begin at another column than leftColumn.
void TEditorPainter::PaintLine(TLineIndex line, int y, qreal textLeft, int leftColumn, int columns,
                               std::span<const std::pair<int, int>> marks,
                               std::span<const std::pair<int, int>> matches) {
  const std::string_view text = m_model.Line(line);
  const TByteOffset first = m_model.ByteOfDisplay(line, TDisplayColumn(leftColumn), nullptr);
  m_runs.clear();
  m_chars.clear();
  m_byte = first.Value();
  m_column = m_model.DisplayOf(line, first).Value();
  m_endColumn = leftColumn + columns;
  // Stays -1 unless the walk gets to the end of the line with room to spare, which is how
  // DrawLineEnd knows whether the end is in view.
  m_lineEnd = -1;
  m_lastStyle = nullptr;
  BuildRuns(text, line);
  // The order decides what shows where ranges overlap: each overlay replaces the background left
  // by the one before, so matches cover marks and the selection covers both.
  for (const auto& [from, to] : marks) Overlay(from, to, TOverlay::Mark);
  for (const auto& [from, to] : matches) Overlay(from, to, TOverlay::Match);
  const TLineSelection selection = m_model.LineSelection(line);
  if (selection.selected) ApplySelection(selection);
  DrawRuns(y, textLeft, leftColumn);
  DrawLineEnd(selection, y, textLeft, leftColumn);
}

// Paints a wrapped line by building and colouring its runs once for all rows, then cutting them
// row by row. The rows must come in order, as the walk goes from the start of the first to the end
// of the last.
void TEditorPainter::PaintRows(TLineIndex line, std::span<const TRowSpan> rows, qreal textLeft,
                               std::span<const std::pair<int, int>> marks,
                               std::span<const std::pair<int, int>> matches) {
  if (rows.empty()) return;
  const std::string_view text = m_model.Line(line);
  m_runs.clear();
  m_chars.clear();
  m_byte = rows.front().fromByte;
  m_column = rows.front().fromColumn;
  // Room for the line-end mark after the last row.
  m_endColumn = rows.back().toColumn + (rows.back().last ? 1 : 0);
  m_lineEnd = -1;
  m_lastStyle = nullptr;
  BuildRuns(text, line);
  for (const auto& [from, to] : marks) Overlay(from, to, TOverlay::Mark);
  for (const auto& [from, to] : matches) Overlay(from, to, TOverlay::Match);
  const TLineSelection selection = m_model.LineSelection(line);
  if (selection.selected) ApplySelection(selection);
  // DrawRuns reads m_runs, so the whole line's runs are set aside and m_runs is refilled for each
  // row. The characters stay in m_chars, and the cut runs still point there.
  std::vector<TRun> all = std::move(m_runs);
  const int endColumn = m_endColumn;
  for (const TRowSpan& row : rows) {
    // The runs cut at the row's edges; a lone character never crosses one.
    m_runs.clear();
    const int to = row.last ? endColumn : row.toColumn;
    for (const TRun& run : all) {
      const int runEnd = run.column + run.cells;
      if (run.alone) {
        if (run.column >= row.fromColumn && run.column < to) m_runs.push_back(run);
        continue;
      }
      // A joined run has one character per cell, so cutting cells off its left moves its first
      // character by as many. A run at column 10 with 20 cells, cut to a row of columns 16 to 26,
      // keeps 10 cells and starts 6 characters later.
      const int from = std::max(run.column, row.fromColumn);
      const int end = std::min(runEnd, to);
      if (from < end)
        m_runs.push_back({from, end - from, run.first + (from - run.column), run.colors, false});
    }
    DrawRuns(row.y, textLeft, row.fromColumn);
    if (row.last) {
      m_endColumn = endColumn;
      DrawLineEnd(selection, row.y, textLeft, row.fromColumn);
    }
  }
}

// Feeds the line to Emit from one of three sources: as plain text without a highlighter, from
// cached tokens, or from a scan of the line. On each path m_lineEnd is set just when the walk got
// through the whole line before the view was full.
void TEditorPainter::BuildRuns(std::string_view line, TLineIndex index) {
  const int length = static_cast<int>(line.size());
  const TColors plain = ColorsOf(nullptr);
  if (!m_highlighter) {
    if (Emit(line, m_byte, length, plain)) m_lineEnd = m_column;
    return;
  }
  if (m_tokenCache) {
    if (const auto* tokens = m_tokenCache->Tokens(m_model, index)) {
      if (EmitCachedTokens(line, *tokens)) m_lineEnd = m_column;
      return;
    }
  }
  TSynCustomHighlighter& hl = *m_highlighter;
  // The start state first: getting it may scan earlier lines, which reuses the line buffer.
  m_model.RestoreLineStart(index);
  // With a cache, the scan may start from a point noted earlier in the line, before the first
  // painted byte, and so skip most of a long line's start.
  const TSynCustomHighlighter::TResumePoint* resume =
      m_tokenCache ? m_tokenCache->ResumeBefore(m_model, index, m_byte) : nullptr;
  const char* text = m_model.Buffer().LineText(index.Value());
  if (resume)
    hl.ResumeLine(text, index.Value(), *resume);
  else
    hl.BeginLine(text, index.Value());
  // Through ForEachToken: a long line's tokens before the view then cost no virtual calls.
  struct TVisit {
    TEditorPainter* self;
    std::string_view line;
    int firstByte;
    bool stopped;
    TEditorTokenCache* points;
    static bool Token(void* context, int start, int length, int, TSynHighlighterAttributes* style) {
      auto* v = static_cast<TVisit*>(context);
      // Notes places to resume from as the scan passes them, for later paints of this line.
      if (v->points && start >= v->points->NextPoint()) v->points->NotePoint(*v->self->m_highlighter);
      const int end = start + length;
      // A token that ends right at the first painted byte draws nothing but still sets the last
      // style, so a line end at the left edge gets the right mark colours.
      if (end >= v->firstByte && end > start) {
        v->self->m_lastStyle = style;
        if (end > v->self->m_byte &&
            !v->self->Emit(v->line, start, end, v->self->ColorsOf(style))) {
          v->stopped = true;
          return false;
        }
      }
      return true;
    }
  } visit{this, line, m_byte, false, m_tokenCache};
  hl.ForEachToken(&TVisit::Token, &visit);
  // The view filled up before the line ended, so m_lineEnd keeps its -1.
  if (visit.stopped) return;
  // A NUL byte ends the scan but not the line: the rest shows plain.
  if (m_byte < length) {
    m_lastStyle = nullptr;
    if (!Emit(line, m_byte, length, plain)) return;
  }
  m_lineEnd = m_column;
}

// Does the same as the scan in BuildRuns, from stored token starts. Returns false once the view is
// full.
bool TEditorPainter::EmitCachedTokens(std::string_view line,
                                      const TEditorTokenCache::TTokens& tokens) {
  const auto& starts = tokens.starts;
  // The token holding the first painted byte.
  auto it = std::upper_bound(starts.begin(), starts.end(), static_cast<std::uint32_t>(m_byte));
  // upper_bound gives the first token that starts after the byte, and the one before it holds the
  // byte. With starts 0, 4 and 9 and byte 6 it gives the third, so the walk begins at the token
  // from 4 to 9.
  size_t i = it == starts.begin() ? 0 : static_cast<size_t>(it - starts.begin()) - 1;
  for (; i < starts.size(); ++i) {
    const int start = static_cast<int>(starts[i]);
    const int end = i + 1 < starts.size() ? static_cast<int>(starts[i + 1]) : tokens.end;
    if (end <= start) continue;
    m_lastStyle = tokens.styleTable[tokens.styles[i]];
    if (end > m_byte && !Emit(line, start, end, ColorsOf(m_lastStyle))) return false;
  }
  if (m_byte < static_cast<int>(line.size())) {
    m_lastStyle = nullptr;
    return Emit(line, m_byte, static_cast<int>(line.size()), ColorsOf(nullptr));
  }
  return true;
}

// Adds the characters from byte from up to byte to as cells and returns whether there is still
// room in the view. It also returns false when the last character just fills the view, as the line
// end then lies outside it.
bool TEditorPainter::Emit(std::string_view line, int from, int to, const TColors& colors) {
  const int tabWidth = m_model.TabWidth();
  // A new token may bring other colours, so its first cell has to compare them with the last
  // run's.
  m_joinableRuns = 0;
  // A character that began in the token before may have carried m_byte past this token's start;
  // going back would decode its remaining bytes as characters of their own.
  m_byte = std::max(m_byte, from);
  while (m_byte < to) {
    if (m_column >= m_endColumn) return false;
    const auto b = static_cast<unsigned char>(line[static_cast<size_t>(m_byte)]);
    if (b == '\t') {
      // A tab runs to the next multiple of the tab width: at column 10 with width 8 it takes 6
      // cells, at column 8 a full 8.
      const int cells = tabWidth - m_column % tabWidth;
      if (m_settings.showSpecialChars) {
        AppendCells(1, kTabMark, !m_fonts.JoinsRuns(kTabMark), colors);
        if (cells > 1) AppendCells(cells - 1, ' ', false, colors);
      } else {
        AppendCells(cells, ' ', false, colors);
      }
      ++m_byte;
      continue;
    }
    char32_t c = b;
    int length = 1;
    // Bytes that form no valid UTF-8 sequence are shown one by one as Windows-1252, so a stray
    // byte still takes a cell and the walk moves on.
    if (b >= 0x80) {
      const int n = Utf8SequenceAt(line, static_cast<size_t>(m_byte));
      if (n > 1) {
        c = TCharWidth::Decode(line, static_cast<size_t>(m_byte), n);
        length = n;
      } else {
        c = Windows1252ToUnicode(b);
      }
    } else if (b == ' ' && m_settings.showSpecialChars) {
      c = kSpaceMark;
    }
    c = Visible(c);
    // Characters of one or two bytes take one cell without a width lookup. A wide one is kept
    // alone, since joined runs hold one character per cell.
    if (length >= 3 && TCharWidth::Cells(c) > 1)
      AppendCells(2, c, true, colors);
    else
      AppendCells(1, c, !m_fonts.JoinsRuns(c), colors);
    m_byte += length;
  }
  return m_column < m_endColumn;
}

// Adds cells to the last run or opens a new one. Characters marked alone get a run to themselves,
// as they are placed one at a time.
void TEditorPainter::AppendCells(int cells, char32_t c, bool alone, const TColors& colors) {
  TRun* last = m_runs.empty() ? nullptr : &m_runs.back();
  // Within one token the last run took these colours already: no need to compare them again.
  const bool joins =
      !alone && last && !last->alone &&
      (m_joinableRuns == m_runs.size() ||
       (last->colors.foreground == colors.foreground &&
        last->colors.background == colors.background && last->colors.styles == colors.styles));
  if (joins)
    last->cells += cells;
  else
    m_runs.push_back({m_column, cells, static_cast<int>(m_chars.size()), colors, alone});
  // Equal to the run count while the last run can take more cells of this token; zero after a lone
  // character, which nothing may join.
  m_joinableRuns = alone ? 0 : m_runs.size();
  // A lone run stores one character however many cells it covers, a joined run one for each cell.
  // The cuts in Overlay and PaintRows rely on this to find a piece's first character.
  if (alone || cells == 1)
    m_chars.push_back(c);
  else
    m_chars.insert(m_chars.end(), static_cast<size_t>(cells), c);
  m_column += cells;
}

void TEditorPainter::ApplySelection(const TLineSelection& selection) {
  Overlay(selection.fromDisplay.Value(), selection.toDisplay.Value(), TOverlay::Selection);
}

// Rebuilds the runs with the columns from up to to recoloured, splitting those that cross an edge.
// A run at columns 4 to 10 whose characters start at 20, overlaid at 6 to 8, becomes three runs
// starting at characters 20, 22 and 24. The runs stay in column order.
void TEditorPainter::Overlay(int from, int to, TOverlay kind) {
  if (from >= to) return;
  std::vector<TRun> runs;
  // One range has two edges, each of which can split one run, so two more runs are the most it can
  // add.
  runs.reserve(m_runs.size() + 2);
  for (const TRun& run : m_runs) {
    const int runEnd = run.column + run.cells;
    if (runEnd <= from || run.column >= to) {
      runs.push_back(run);
      continue;
    }
    // A run of one character per cell splits at the selection's edges; a lone character
    // is selected whole.
    const int cutFrom = run.alone ? run.column : std::max(run.column, from);
    const int cutTo = run.alone ? runEnd : std::min(runEnd, to);
    if (cutFrom > run.column)
      runs.push_back({run.column, cutFrom - run.column, run.first, run.colors, false});
    // The selection sets both text and background colour; marks and matches change just the
    // background and leave the highlighter's text colour. Font styles are kept in each case.
    const TColors colors =
        kind == TOverlay::Selection
            ? TColors{m_settings.selForeground, m_settings.selBackground, run.colors.styles}
            : TColors{
                  run.colors.foreground,
                  kind == TOverlay::Mark ? m_settings.markBackground : m_settings.matchBackground,
                  run.colors.styles};
    runs.push_back({cutFrom, cutTo - cutFrom, run.first + (cutFrom - run.column), colors,
                    run.alone});
    if (cutTo < runEnd)
      runs.push_back({cutTo, runEnd - cutTo, run.first + (cutTo - run.column), run.colors, false});
  }
  m_runs = std::move(runs);
}

// Fills backgrounds from left to right while glyphs of joined runs and most wide characters wait
// in batches. Drawn after the loop, those glyphs can't be covered by the background of a later
// run.
void TEditorPainter::DrawRuns(int y, qreal textLeft, int leftColumn) {
  const int height = m_fonts.LineHeight();
  const int baseline = y + m_fonts.Ascent();
  const qreal cell = m_fonts.CellWidth();
  for (const TRun& run : m_runs) {
    const qreal x = X(run.column, textLeft, leftColumn);
    if (run.colors.background != m_defaultBackground) {
      // Lone glyphs waiting from cells to the left go out before the fill, which keeps the order
      // they would have if each were drawn at once.
      FlushLone();
      m_painter.fillRect(QRectF(x, y, run.cells * cell, height), run.colors.background);
    }
    if (run.alone && run.cells > 1) {
      DrawWide(run, x, y, baseline);
    } else if (run.alone) {
      DrawLone(run, x, baseline);
    } else {
      DrawGlyphs(run, x, baseline);
    }
  }
  // Nothing may be left waiting for the next line: the gathered positions belong to this one.
  FlushLone();
  FlushGlyphs(y);
  FlushWide();
}

void TEditorPainter::DrawLone(const TRun& run, qreal x, int baseline) {
  DrawCharacter(m_chars[static_cast<size_t>(run.first)], run.colors.styles, run.colors.foreground,
                QPointF(x, baseline));
}

void TEditorPainter::DrawCharacter(char32_t c, TFontStyles styles, const QColor& color,
                                   QPointF at) {
  // Shaping the character at every paint cost a line of such characters a millisecond; the
  // glyph shaping gave it once is drawn in the same place instead. Lines under or through
  // text are left to the text drawing that knows where they go.
  if (!m_settings.shapeLoneCharacters && !(styles & (fsUnderline | fsStrikeOut))) {
    const TEditorFontSet::TFallbackGlyph& glyph = m_fonts.Fallback(styles, c);
    if (glyph.raw.isValid()) {
      // The gathered glyphs share one font and one colour, so a change of either draws what has
      // been gathered so far.
      if (!m_loneGlyphs.empty() && (!(*m_loneFont == glyph.raw) || m_loneColor != color))
        FlushLone();
      // Points into the font set's entry, which must therefore stay in place until FlushLone has
      // drawn the glyphs.
      m_loneFont = &glyph.raw;
      m_loneColor = color;
      m_loneGlyphs.push_back(glyph.glyph);
      m_lonePositions.push_back(at + glyph.offset);
      return;
    }
  }
  FlushLone();
  m_painter.setFont(m_fonts.Font(styles));
  m_painter.setPen(color);
  m_painter.drawText(at, FromCodePoint(c));
}

// Draws the gathered lone glyphs in one call. Their positions are already in painter coordinates,
// hence the origin of 0, 0.
void TEditorPainter::FlushLone() {
  if (m_loneGlyphs.empty()) return;
  QGlyphRun glyphs;
  glyphs.setRawFont(*m_loneFont);
  glyphs.setGlyphIndexes(QList<quint32>(m_loneGlyphs.begin(), m_loneGlyphs.end()));
  glyphs.setPositions(QList<QPointF>(m_lonePositions.begin(), m_lonePositions.end()));
  m_painter.setPen(m_loneColor);
  m_painter.drawGlyphRun(QPointF(0, 0), glyphs);
  m_loneGlyphs.clear();
  m_lonePositions.clear();
}

void TEditorPainter::FlushWide() {
  if (m_wideGlyphs.empty()) return;
  QGlyphRun glyphs;
  glyphs.setRawFont(*m_wideFont);
  glyphs.setGlyphIndexes(QList<quint32>(m_wideGlyphs.begin(), m_wideGlyphs.end()));
  glyphs.setPositions(QList<QPointF>(m_widePositions.begin(), m_widePositions.end()));
  // A glyph run can draw these lines itself, so wide characters with them can still be gathered,
  // unlike lone ones.
  glyphs.setUnderline((m_wideColors.styles & fsUnderline) != 0);
  glyphs.setStrikeOut((m_wideColors.styles & fsStrikeOut) != 0);
  m_painter.setPen(m_wideColors.foreground);
  m_painter.drawGlyphRun(QPointF(0, 0), glyphs);
  m_wideGlyphs.clear();
  m_widePositions.clear();
}

void TEditorPainter::DrawWide(const TRun& run, qreal x, int y, int baseline) {
  // The fallback font's glyph may be narrower or wider than its two cells: centred in them,
  // squeezed when wider, and never drawn over the next character.
  const char32_t c = m_chars[static_cast<size_t>(run.first)];
  const qreal box = run.cells * m_fonts.CellWidth();
  const TEditorFontSet::TFallbackGlyph& glyph = m_fonts.Fallback(run.colors.styles, c);
  m_painter.setPen(run.colors.foreground);
  if (glyph.raw.isValid() && glyph.advance <= box) {
    // Found once, drawn as glyphs gathered over the line: no shaping on every paint.
    if (!m_wideGlyphs.empty() &&
        (!(*m_wideFont == glyph.raw) || m_wideColors.foreground != run.colors.foreground ||
         m_wideColors.styles != run.colors.styles))
      FlushWide();
    m_wideFont = &glyph.raw;
    m_wideColors = run.colors;
    m_wideGlyphs.push_back(glyph.glyph);
    // Half the spare width goes on each side: with cells of 8 and an advance of 14, the glyph
    // starts 1 to the right of the box's 16.
    m_widePositions.emplace_back(x + (box - glyph.advance) / 2, baseline);
    return;
  }
  FlushLone();
  const QFont& font = m_fonts.Font(run.colors.styles);
  const QString text = FromCodePoint(c);
  const qreal advance = glyph.raw.isValid() ? glyph.advance
                                             : QFontMetricsF(font).horizontalAdvance(text);
  m_painter.save();
  m_painter.setClipRect(QRectF(x, y, box, m_fonts.LineHeight()), Qt::IntersectClip);
  m_painter.setFont(font);
  if (advance > box) {
    // With the origin moved to the left edge of the box, scaling narrows the character towards
    // that edge and leaves its height alone. An advance of 20 in a box of 16 is scaled by 0.8. The
    // restore below undoes this and the clipping.
    m_painter.translate(x, baseline);
    m_painter.scale(box / advance, 1);
    m_painter.drawText(QPointF(0, 0), text);
  } else {
    m_painter.drawText(QPointF(x + (box - advance) / 2, baseline), text);
  }
  m_painter.restore();
}

// Adds a joined run's glyphs to the batch of its style and colour, each at the exact left edge of
// its cell, so rounding in the font's own advances can't add up along the line. Lines under and
// through the text are filled at once as rectangles, which also run across spaces.
void TEditorPainter::DrawGlyphs(const TRun& run, qreal x, int baseline) {
  const TFontStyles styles = run.colors.styles;
  const QRawFont& raw = m_fonts.RawFont(styles);
  const qreal cell = m_fonts.CellWidth();
  if (styles & (fsUnderline | fsStrikeOut)) {
    FlushLone();
    const qreal thickness = std::max<qreal>(1, raw.isValid() ? raw.lineThickness() : 1);
    const qreal width = run.cells * cell;
    if (styles & fsUnderline)
      m_painter.fillRect(
          QRectF(x, baseline + (raw.isValid() ? raw.underlinePosition() : 1), width, thickness),
          run.colors.foreground);
    if (styles & fsStrikeOut)
      m_painter.fillRect(QRectF(x, baseline - m_fonts.Ascent() / 3.0, width, thickness),
                         run.colors.foreground);
  }
  TGlyphBatch* batch = nullptr;
  for (size_t i = 0; i < m_batchCount; ++i)
    if (m_batches[i].styles == styles && m_batches[i].color == run.colors.foreground)
      batch = &m_batches[i];
  if (!batch) {
    // Batches are kept from line to line and m_batchCount tells how many are in use, so their
    // storage serves again. The pointer is taken after the vector may have grown, as growing can
    // move the batches.
    if (m_batchCount == m_batches.size()) m_batches.emplace_back();
    batch = &m_batches[m_batchCount++];
    batch->styles = styles;
    batch->color = run.colors.foreground;
    batch->glyphs.clear();
    batch->positions.clear();
  }
  // Written in place: appending a glyph at a time cost a screen more than looking them up.
  const std::array<quint32, 256>& table = m_fonts.GlyphTable(styles);
  const bool valid = raw.isValid();
  const qsizetype at = batch->glyphs.size();
  // Makes room for a glyph in each cell; spaces and missing glyphs use none, and the lists are cut
  // to the real count after the loop. The raw pointers are taken after resizing, which may move
  // the data.
  batch->glyphs.resize(at + run.cells);
  batch->positions.resize(at + run.cells);
  quint32* glyphs = batch->glyphs.data() + at;
  QPointF* positions = batch->positions.data() + at;
  qsizetype count = 0;
  const char32_t* chars = m_chars.data() + run.first;
  for (int i = 0; i < run.cells; ++i) {
    const char32_t c = chars[i];
    if (c == ' ') continue;
    // The table is indexed by the low byte, so characters that share it must not meet here: the
    // euro sign, U+20AC, would be taken for U+00AC. JoinsRuns decides which characters may come
    // this way.
    const quint32 glyph = table[c & 0xFF];
    if (glyph == 0) {
      // The variant lacks a glyph the plain font has: let Qt find one.
      FlushLone();
      m_painter.setFont(m_fonts.Font(styles));
      m_painter.setPen(run.colors.foreground);
      m_painter.drawText(QPointF(x + i * cell, baseline), FromCodePoint(c));
      continue;
    }
    if (!valid) continue;
    glyphs[count] = glyph;
    positions[count] = QPointF(x + i * cell, baseline);
    ++count;
  }
  batch->glyphs.resize(at + count);
  batch->positions.resize(at + count);
}

// Offers the line's batches to the stamping code by pointer to their glyph lists; FlushGlyphs then
// draws what the lists still hold. m_batches must not grow in between, or those pointers would
// dangle.
void TEditorPainter::StampGlyphs(int y) {
  m_stampBatches.clear();
  for (size_t i = 0; i < m_batchCount; ++i) {
    TGlyphBatch& batch = m_batches[i];
    if (batch.glyphs.isEmpty()) continue;
    m_stampBatches.push_back({&m_fonts.RawFont(batch.styles), batch.styles & 15u, batch.color,
                              &batch.glyphs, &batch.positions});
  }
  m_fonts.Stamps().Stamp(m_painter, QRect(0, y, m_painter.device()->width(), m_fonts.LineHeight()),
                         m_stampBatches);
}

void TEditorPainter::FlushGlyphs(int y) {
  if (m_settings.stampGlyphs && m_batchCount > 0) StampGlyphs(y);
  for (size_t i = 0; i < m_batchCount; ++i) {
    TGlyphBatch& batch = m_batches[i];
    if (batch.glyphs.isEmpty()) continue;
    QGlyphRun glyphs;
    glyphs.setRawFont(m_fonts.RawFont(batch.styles));
    glyphs.setGlyphIndexes(batch.glyphs);
    glyphs.setPositions(batch.positions);
    m_painter.setPen(batch.color);
    m_painter.drawGlyphRun(QPointF(0, 0), glyphs);
  }
  // Just the count is reset; DrawGlyphs empties a batch's lists when it takes it up again.
  m_batchCount = 0;
}

// Paints what lies past the text: selected cells without characters, and the line-end mark if
// special characters are shown.
void TEditorPainter::DrawLineEnd(const TLineSelection& selection, int y, qreal textLeft,
                                 int leftColumn) {
  const int height = m_fonts.LineHeight();
  const qreal cell = m_fonts.CellWidth();
  if (selection.selected) {
    // Selected cells past the end: the rest of a column block, or one cell for the break.
    int from = selection.fromDisplay.Value();
    int to = selection.toDisplay.Value();
    // With the end at column 12, a selection through the break fills column 12 alone, and a column
    // block from 5 to 20 fills 12 to 20. When the end was not reached, the cells up to m_endColumn
    // were coloured by the overlay, and at most the one after them is filled.
    if (m_lineEnd >= 0) {
      from = std::max(from, m_lineEnd);
      if (selection.throughLineEnd) to = std::max(to, m_lineEnd + 1);
    } else {
      from = std::max(from, m_endColumn);
    }
    to = std::min(to, m_endColumn + 1);
    if (to > from)
      m_painter.fillRect(QRectF(X(from, textLeft, leftColumn), y, (to - from) * cell, height),
                         m_settings.selBackground);
  }
  // The first test also catches the -1 of a line whose end is out of view.
  if (m_lineEnd < leftColumn || m_lineEnd >= m_endColumn || !m_settings.showSpecialChars) return;
  // An empty document has no line, so no line break to mark.
  if (m_model.LineCount() == 0) return;
  // When the last token is a comment, the mark takes the comment's colours; otherwise it takes
  // those of whitespace.
  const bool inComment = m_highlighter && m_commentStyle && m_lastStyle == m_commentStyle;
  const TSynHighlighterAttributes* markStyle =
      m_highlighter ? (inComment ? m_commentStyle : m_whitespaceStyle) : nullptr;
  TColors colors = ColorsOf(markStyle);
  if (!markStyle) colors.background = m_defaultBackground;
  const bool selected = selection.selected && selection.throughLineEnd;
  const qreal x = X(m_lineEnd, textLeft, leftColumn);
  // A selected mark had its cell filled above, so this fill would paint over the selection.
  if (!selected && colors.background != m_defaultBackground)
    m_painter.fillRect(QRectF(x, y, cell, height), colors.background);
  DrawCharacter(kLineEndMark, colors.styles,
                selected ? m_settings.selForeground : colors.foreground,
                QPointF(x, y + m_fonts.Ascent()));
  // The mark may have been gathered rather than drawn, and DrawRuns has already done its own
  // flush.
  FlushLone();
}

// Paints the gutter for wrapped text, where rowLines gives each row's line, counted from 0, or a
// negative number for a row that gets neither number nor bookmark. Numbers go through digits when
// it can take the font, and through ordinary text drawing otherwise.
void TEditorPainter::PaintGutterRows(QPainter& painter, const TEditorGutter& gutter,
                                     const QRect& rect, int lineHeight,
                                     std::span<const int> rowLines, std::span<const int> bookmarks,
                                     TGutterDigits* digits) {
  painter.fillRect(rect, gutter.color);
  painter.setFont(gutter.font);
  const QFontMetrics metrics(gutter.font);
  const int boxWidth = std::max(8, metrics.horizontalAdvance(QLatin1Char('0')) + 4);
  const bool glyphs = digits && gutter.showLineNumbers && digits->Begin(gutter.font);
  if (glyphs) {
    for (size_t row = 0; row < rowLines.size(); ++row)
      if (rowLines[row] >= 0)
        digits->Add(QRect(rect.left(), static_cast<int>(row) * lineHeight,
                          rect.width() - gutter.rightOffset, lineHeight),
                    rowLines[row] + 1);
    painter.setPen(gutter.fontColor);
    // The numbers are drawn together before any bookmark, so the boxes lie on top of them.
    digits->Flush(painter, rect);
  }
  for (size_t row = 0; row < rowLines.size(); ++row) {
    const int line = rowLines[row];
    if (line < 0) continue;
    const int y = static_cast<int>(row) * lineHeight;
    if (gutter.showLineNumbers && !glyphs) {
      painter.setPen(gutter.fontColor);
      painter.drawText(QRect(rect.left(), y, rect.width() - gutter.rightOffset, lineHeight),
                       Qt::AlignRight | Qt::AlignVCenter, QString::number(line + 1));
    }
    // A bookmark's place in the list is the digit shown in its box. When two are on one line, the
    // later one covers the earlier.
    for (size_t i = 0; i < bookmarks.size(); ++i) {
      if (bookmarks[i] != line) continue;
      const QRect box(rect.left() + 1, y + 1, boxWidth, lineHeight - 2);
      painter.fillRect(box, QColor(255, 255, 160));
      painter.setPen(Qt::black);
      // With a one-pixel pen, drawRect reaches one pixel beyond the rectangle's width and height,
      // so it is made smaller to keep the frame on the filled box.
      painter.drawRect(box.adjusted(0, 0, -1, -1));
      painter.drawText(box, Qt::AlignCenter, QString::number(i));
    }
  }
}

// Paints the gutter for unwrapped text, where row and line go in step: the row's line is top +
// row, and its number one more, so row 0 with top 99 shows 100. Just the rows from firstRow to
// lastRow, both included, are drawn, while the background fills the whole rect.
void TEditorPainter::PaintGutter(QPainter& painter, const TEditorGutter& gutter, const QRect& rect,
                                 int lineHeight, int top, int firstRow, int lastRow,
                                 std::span<const int> bookmarks, TGutterDigits* digits) {
  painter.fillRect(rect, gutter.color);
  painter.setFont(gutter.font);
  const QFontMetrics metrics(gutter.font);
  const int boxWidth = std::max(8, metrics.horizontalAdvance(QLatin1Char('0')) + 4);
  const bool glyphs = digits && gutter.showLineNumbers && digits->Begin(gutter.font);
  if (glyphs) {
    for (int row = firstRow; row <= lastRow; ++row)
      digits->Add(QRect(rect.left(), row * lineHeight, rect.width() - gutter.rightOffset,
                        lineHeight),
                  top + row + 1);
    painter.setPen(gutter.fontColor);
    digits->Flush(painter, rect);
  }
  for (int row = firstRow; row <= lastRow; ++row) {
    const int y = row * lineHeight;
    if (gutter.showLineNumbers && !glyphs) {
      painter.setPen(gutter.fontColor);
      painter.drawText(QRect(rect.left(), y, rect.width() - gutter.rightOffset, lineHeight),
                       Qt::AlignRight | Qt::AlignVCenter, QString::number(top + row + 1));
    }
    for (size_t i = 0; i < bookmarks.size(); ++i) {
      // Bookmarks hold lines counted from 0, so they are compared without the 1 that is added for
      // the number shown.
      if (bookmarks[i] != top + row) continue;
      const QRect box(rect.left() + 1, y + 1, boxWidth, lineHeight - 2);
      painter.fillRect(box, QColor(255, 255, 160));
      painter.setPen(Qt::black);
      painter.drawRect(box.adjusted(0, 0, -1, -1));
      painter.drawText(box, Qt::AlignCenter, QString::number(i));
    }
  }
}
