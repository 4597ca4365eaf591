// Paints one line of the editor: asks the highlighter for the line's tokens from the line's
// start state, turns each token's bytes into character cells (UTF-8 as characters, other
// bytes as their Windows-1252 characters, tabs expanded), colours them by the token's style
// with the fallbacks the editor owes a highlighter, lays the selection over them and draws
// the line-end mark. Only the columns in view are built, so a line of many megabytes costs
// what is shown plus one pass of the scanner up to the right edge.
#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QPalette>
#include <array>
#include <span>
#include <utility>
#include <string_view>
#include <vector>

#include "platform/editor/EditorFontSet.h"
#include "platform/editor/EditorModel.h"
#include "platform/editor/EditorTokenCache.h"

class QPainter;
class TGutterDigits;
struct TEditorGutter;

// The editor's own colours and switches that painting needs.
struct TEditorPaintSettings {
  QColor color = Qt::white;  // the editor's background
  QColor fontColor = Qt::black;
  QColor selBackground;
  QColor selForeground;
  // Behind the occurrences the editor marks.
  QColor markBackground;
  // Behind the bracket or tag at the caret and its partner.
  QColor matchBackground;
  bool showSpecialChars = false;
  // Characters the font's first 256 glyphs lack, drawn as text shaped at every paint (the
  // painter's former way) rather than as the glyphs shaping gave them once; for tests that
  // compare the two.
  bool shapeLoneCharacters = false;
  // Glyphs that nothing else touches are copied as Qt first drew them (TGlyphStamps) rather
  // than blended again; off, for tests that compare the two.
  bool stampGlyphs = true;
};

class TEditorPainter {
 public:
  // `tokenCache` keeps the tokens of a long line between paints; it may be none.
  TEditorPainter(QPainter& painter, TEditorModel& model, const TEditorFontSet& fonts,
                 const TEditorPaintSettings& settings, const QPalette& palette,
                 TEditorTokenCache* tokenCache);

  // Paints view line `line` with its top at `y`; text column `leftColumn` starts at pixel
  // `textLeft`, and `columns` columns are painted from there. The caller has filled the
  // area with DefaultBackground() first.
  // `marks` are display columns [from, to) drawn on the mark background, under the selection;
  // `matches` likewise on the match background.
  void PaintLine(TLineIndex line, int y, qreal textLeft, int leftColumn, int columns,
                 std::span<const std::pair<int, int>> marks = {},
                 std::span<const std::pair<int, int>> matches = {});

  // One row of a wrapped line: the line's cells [fromColumn, toColumn) from byte `fromByte`,
  // drawn at `y`; the line's last row draws its end as an unwrapped line does.
  struct TRowSpan {
    int y = 0;
    int fromByte = 0;
    int fromColumn = 0;
    int toColumn = 0;
    bool last = false;
  };
  // Paints rows of one wrapped line, each starting at pixel `textLeft`, from one walk over
  // its tokens (a line of megabytes is scanned once, however many rows show it).
  void PaintRows(TLineIndex line, std::span<const TRowSpan> rows, qreal textLeft,
                 std::span<const std::pair<int, int>> marks = {},
                 std::span<const std::pair<int, int>> matches = {});

  // The gutter of a wrapped view: `rowLines[i]` is the line whose number row i shows, -1
  // on the rows that continue a line. `digits` as for PaintGutter.
  static void PaintGutterRows(QPainter& painter, const TEditorGutter& gutter, const QRect& rect,
                              int lineHeight, std::span<const int> rowLines,
                              std::span<const int> bookmarks, TGutterDigits* digits = nullptr);

  // Paints the gutter in `rect` for view rows firstRow .. lastRow, row 0 showing line `top`
  // (0-based): line numbers and the glyphs of `bookmarks` (bookmark n on line
  // bookmarks[n], -1 for none). `digits`, when given, draws the numbers as glyphs.
  static void PaintGutter(QPainter& painter, const TEditorGutter& gutter, const QRect& rect,
                          int lineHeight, int top, int firstRow, int lastRow,
                          std::span<const int> bookmarks, TGutterDigits* digits = nullptr);

  // The background behind tokens without a colour of their own and behind the text's end:
  // the whitespace style's, else the editor's.
  QColor DefaultBackground() const { return m_defaultBackground; }

 private:
  struct TColors {
    QColor foreground;
    QColor background;
    TFontStyles styles = 0;
  };
  // A stretch of cells drawn with one font and colour: either characters of one cell each
  // from the font's own glyphs (m_chars holds one character per cell), or one character
  // drawn alone through Qt's font fallback (a wide character: alone, in two cells).
  struct TRun {
    int column = 0;
    int cells = 0;
    int first = 0;  // index in m_chars
    TColors colors;
    bool alone = false;
  };

  TColors ColorsOf(const TSynHighlighterAttributes* style) const;
  void BuildRuns(std::string_view line, TLineIndex index);
  bool EmitCachedTokens(std::string_view line, const TEditorTokenCache::TTokens& tokens);
  // Appends the characters of bytes [from, to) with `colors`; false once the right edge
  // of the painted columns is passed.
  bool Emit(std::string_view line, int from, int to, const TColors& colors);
  void AppendCells(int cells, char32_t c, bool alone, const TColors& colors);
  void ApplySelection(const TLineSelection& selection);
  enum class TOverlay { Selection, Mark, Match };
  // Cells [from, to) in the given colours: the selection's, or a mark's or match's background.
  void Overlay(int from, int to, TOverlay kind);
  void DrawRuns(int y, qreal textLeft, int leftColumn);
  void DrawGlyphs(const TRun& run, qreal x, int baseline);
  void DrawWide(const TRun& run, qreal x, int y, int baseline);
  void FlushWide();
  // A character of one cell outside the font's first 256, drawn alone.
  void DrawLone(const TRun& run, qreal x, int baseline);
  // One character with its pen point at `at`: from its glyph, else as text.
  void DrawCharacter(char32_t c, TFontStyles styles, const QColor& color, QPointF at);
  void FlushLone();
  // Draws the batches of the row at `y`.
  void FlushGlyphs(int y);
  // Copies what it can of the batches from kept pixels and takes those glyphs out of them.
  void StampGlyphs(int y);
  void DrawLineEnd(const TLineSelection& selection, int y, qreal textLeft, int leftColumn);
  qreal X(int column, qreal textLeft, int leftColumn) const {
    return textLeft + (column - leftColumn) * m_fonts.CellWidth();
  }

  QPainter& m_painter;
  TEditorModel& m_model;
  const TEditorFontSet& m_fonts;
  const TEditorPaintSettings& m_settings;
  const QPalette& m_palette;
  TEditorTokenCache* m_tokenCache;
  TSynCustomHighlighter* m_highlighter;
  QColor m_defaultBackground;
  const TSynHighlighterAttributes* m_commentStyle = nullptr;
  const TSynHighlighterAttributes* m_whitespaceStyle = nullptr;

  // Walking state of the line being built.
  std::vector<TRun> m_runs;
  std::vector<char32_t> m_chars;
  // The line's glyphs gathered by font style and colour, drawn one run each after every
  // background of the line: a run per token cost more than drawing its glyphs.
  struct TGlyphBatch {
    TFontStyles styles = 0;
    QColor color;
    QList<quint32> glyphs;
    QList<QPointF> positions;
  };
  std::vector<TGlyphBatch> m_batches;
  size_t m_batchCount = 0;
  std::vector<TGlyphStamps::TBatch> m_stampBatches;
  // Wide characters of the line that share a fallback font and colours, drawn together.
  const QRawFont* m_wideFont = nullptr;
  TColors m_wideColors;
  std::vector<quint32> m_wideGlyphs;
  std::vector<QPointF> m_widePositions;
  // The number of runs while the last one has the colours of the token being emitted; 0
  // while that is not known.
  size_t m_joinableRuns = 0;
  // Lone characters in a row that share a font and colour, drawn together before anything
  // painted after them.
  const QRawFont* m_loneFont = nullptr;
  QColor m_loneColor;
  std::vector<quint32> m_loneGlyphs;
  std::vector<QPointF> m_lonePositions;
  int m_byte = 0;
  int m_column = 0;
  int m_endColumn = 0;  // right edge of the painted columns
  int m_lineEnd = -1;   // column of the line's end when the walk reached it
  const TSynHighlighterAttributes* m_lastStyle = nullptr;
  // The colours of the styles met so far in this paint.
  struct TStyleColors {
    const TSynHighlighterAttributes* style;
    TColors colors;
  };
  mutable std::array<TStyleColors, 12> m_colorsOf;
  mutable size_t m_knownColors = 0;
  mutable size_t m_nextColors = 0;
};
