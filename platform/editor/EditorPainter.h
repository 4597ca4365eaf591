// Paints one line of the editor: asks the highlighter for the line's tokens from the line's
// start state, turns each token's bytes into character cells (UTF-8 as characters, other
// bytes as their Windows-1252 characters, tabs expanded), colours them by the token's style
// with the fallbacks the editor owes a highlighter, lays the selection over them and draws
// the line-end mark. Only the columns in view are built, so a line of many megabytes costs
// what is shown plus one pass of the scanner up to the right edge.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <string_view>
#include <vector>

#include "platform/editor/EditorFontSet.h"
#include "platform/editor/EditorModel.h"

class QPainter;

// The editor's own colours and switches that painting needs.
struct TEditorPaintSettings {
  QColor color = Qt::white;  // the editor's background
  QColor fontColor = Qt::black;
  QColor selBackground;
  QColor selForeground;
  bool showSpecialChars = false;
  // Shown at the caret while an input method composes; drawn underlined.
  QString preedit;
};

class TEditorPainter {
 public:
  TEditorPainter(QPainter& painter, TEditorModel& model, const TEditorFontSet& fonts,
                 const TEditorPaintSettings& settings, const QPalette& palette);

  // Paints view line `line` with its top at `y`; text column `leftColumn` starts at pixel
  // `textLeft`, and `columns` columns are painted from there.
  void PaintLine(TLineIndex line, int y, qreal textLeft, int leftColumn, int columns);

  // The background behind tokens without a colour of their own and behind the text's end.
  QColor DefaultBackground() const { return m_defaultBackground; }

 private:
  struct TColors {
    QColor foreground;
    QColor background;
    TFontStyles styles = 0;
  };
  // A stretch of cells drawn with one font and colour: either characters of one cell each
  // (text holds one character per cell) or a single character drawn alone.
  struct TRun {
    int column = 0;
    int cells = 0;
    QString text;
    TColors colors;
    bool alone = false;
  };

  TColors ColorsOf(const TSynHighlighterAttributes* style) const;
  void BuildRuns(std::string_view line, TLineIndex index);
  // Appends the characters of bytes [from, to) with `colors`; false once the right edge
  // of the painted columns is passed.
  bool Emit(std::string_view line, int from, int to, const TColors& colors);
  void AppendCells(int cells, const QString& text, bool alone, const TColors& colors);
  void ApplySelection(const TLineSelection& selection);
  void DrawRuns(int y, qreal textLeft, int leftColumn);
  void DrawLineEnd(const TLineSelection& selection, int y, qreal textLeft, int leftColumn);
  qreal X(int column, qreal textLeft, int leftColumn) const {
    return textLeft + (column - leftColumn) * m_fonts.CellWidth();
  }

  QPainter& m_painter;
  TEditorModel& m_model;
  const TEditorFontSet& m_fonts;
  const TEditorPaintSettings& m_settings;
  const QPalette& m_palette;
  TSynCustomHighlighter* m_highlighter;
  QColor m_defaultBackground;
  const TSynHighlighterAttributes* m_commentStyle = nullptr;
  const TSynHighlighterAttributes* m_whitespaceStyle = nullptr;

  // Walking state of the line being built.
  std::vector<TRun> m_runs;
  int m_byte = 0;
  int m_column = 0;
  int m_endColumn = 0;  // right edge of the painted columns
  int m_lineEnd = -1;   // column of the line's end when the walk reached it
  const TSynHighlighterAttributes* m_lastStyle = nullptr;
};
