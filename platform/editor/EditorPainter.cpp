// Line painting. Cells are built left to right in one walk that the tokens feed, so a
// character is decoded once and a token that starts inside a character (a highlighter sees
// bytes) simply continues after it.
#include "platform/editor/EditorPainter.h"

#include <QPainter>
#include <algorithm>

#include "platform/editor/CharNav.h"
#include "platform/editor/EditorColors.h"
#include "platform/text/ByteText.h"

namespace {

constexpr char32_t kTabMark = 0x00BB;      // »
constexpr char32_t kSpaceMark = 0x00B7;    // ·
constexpr char32_t kLineEndMark = 0x00B6;  // ¶

char32_t DecodeUtf8(std::string_view line, size_t at, int length) {
  const auto b0 = static_cast<unsigned char>(line[at]);
  char32_t cp = b0 & (length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u);
  for (int i = 1; i < length; ++i)
    cp = (cp << 6) | (static_cast<unsigned char>(line[at + static_cast<size_t>(i)]) & 0x3Fu);
  return cp;
}

// Control characters would draw as nothing; their pictures show that a byte is there.
char32_t Visible(char32_t c) {
  if (c < 0x20) return 0x2400 + c;
  if (c == 0x7F) return 0x2421;
  return c;
}

QString FromCodePoint(char32_t c) {
  return QString::fromUcs4(&c, 1);
}

}  // namespace

TEditorPainter::TEditorPainter(QPainter& painter, TEditorModel& model, const TEditorFontSet& fonts,
                               const TEditorPaintSettings& settings, const QPalette& palette)
    : m_painter(painter),
      m_model(model),
      m_fonts(fonts),
      m_settings(settings),
      m_palette(palette),
      m_highlighter(model.Highlighter()),
      m_defaultBackground(settings.color) {
  if (m_highlighter) {
    m_commentStyle = m_highlighter->StyleForRole(SYN_ATTR_COMMENT);
    m_whitespaceStyle = m_highlighter->StyleForRole(SYN_ATTR_WHITESPACE);
    if (m_whitespaceStyle && m_whitespaceStyle->Background() != clNone)
      m_defaultBackground = ColorFromTColor(m_whitespaceStyle->Background(), palette);
  }
}

TEditorPainter::TColors TEditorPainter::ColorsOf(const TSynHighlighterAttributes* style) const {
  if (!style) return {m_settings.fontColor, m_settings.color, 0};
  return {ColorOr(style->Foreground(), m_settings.fontColor, m_palette),
          ColorOr(style->Background(), m_defaultBackground, m_palette), style->Style()};
}

void TEditorPainter::PaintLine(TLineIndex line, int y, qreal textLeft, int leftColumn,
                               int columns) {
  const int height = m_fonts.LineHeight();
  const qreal right = textLeft + columns * m_fonts.CellWidth();
  m_painter.fillRect(
      QRectF(textLeft, y, right - textLeft, height),
      m_highlighter && m_highlighter->Enabled() ? m_defaultBackground : m_settings.color);
  const std::string_view text = m_model.Line(line);
  const int tabWidth = m_model.TabWidth();
  int beyond = 0;
  const TByteOffset first =
      TCharNav::ByteOfDisplay(text, TDisplayColumn(leftColumn), tabWidth, &beyond);
  m_runs.clear();
  m_byte = first.Value();
  m_column = TCharNav::DisplayOf(text, first, tabWidth).Value();
  m_endColumn = leftColumn + columns;
  m_lineEnd = -1;
  m_lastStyle = nullptr;
  BuildRuns(text, line);
  const TLineSelection selection = m_model.LineSelection(line);
  if (selection.selected) ApplySelection(selection);
  DrawRuns(y, textLeft, leftColumn);
  DrawLineEnd(selection, y, textLeft, leftColumn);
}

void TEditorPainter::BuildRuns(std::string_view line, TLineIndex index) {
  const int length = static_cast<int>(line.size());
  const TColors plain = ColorsOf(nullptr);
  if (!m_highlighter || !m_highlighter->Enabled()) {
    if (Emit(line, m_byte, length, plain)) m_lineEnd = m_column;
    return;
  }
  TSynCustomHighlighter& hl = *m_highlighter;
  // The start state first: getting it may scan earlier lines, which reuses the line buffer.
  hl.RestoreLineState(m_model.LineStartState(index));
  hl.BeginLine(m_model.Buffer().LineText(index.Value()), index.Value());
  const int firstByte = m_byte;
  bool room = true;
  while (!hl.IsLineEnd()) {
    const int start = hl.CurrentTokenStart();
    const int end = start + hl.CurrentTokenLength();
    if (end >= firstByte && end > start) {
      m_lastStyle = hl.CurrentTokenStyle();
      if (end > m_byte) room = Emit(line, start, end, ColorsOf(m_lastStyle));
      if (!room) return;
    }
    hl.AdvanceToken();
  }
  // A NUL byte ends the scan but not the line: the rest shows plain.
  if (m_byte < length) {
    m_lastStyle = nullptr;
    if (!Emit(line, m_byte, length, plain)) return;
  }
  m_lineEnd = m_column;
}

bool TEditorPainter::Emit(std::string_view line, int from, int to, const TColors& colors) {
  const int tabWidth = m_model.TabWidth();
  m_byte = std::max(m_byte, from);
  while (m_byte < to) {
    if (m_column >= m_endColumn) return false;
    const auto b = static_cast<unsigned char>(line[static_cast<size_t>(m_byte)]);
    if (b == '\t') {
      const int cells = tabWidth - m_column % tabWidth;
      QString text(cells, QLatin1Char(' '));
      if (m_settings.showSpecialChars) text[0] = QChar(static_cast<char16_t>(kTabMark));
      AppendCells(cells, text, m_settings.showSpecialChars && !m_fonts.JoinsRuns(kTabMark), colors);
      ++m_byte;
      continue;
    }
    char32_t c = b;
    int length = 1;
    if (b >= 0x80) {
      const int n = Utf8SequenceAt(line, static_cast<size_t>(m_byte));
      if (n > 1) {
        c = DecodeUtf8(line, static_cast<size_t>(m_byte), n);
        length = n;
      } else {
        c = Windows1252ToUnicode(b);
      }
    } else if (b == ' ' && m_settings.showSpecialChars) {
      c = kSpaceMark;
    }
    c = Visible(c);
    AppendCells(1, FromCodePoint(c), !m_fonts.JoinsRuns(c), colors);
    m_byte += length;
  }
  return m_column < m_endColumn;
}

void TEditorPainter::AppendCells(int cells, const QString& text, bool alone,
                                 const TColors& colors) {
  TRun* last = m_runs.empty() ? nullptr : &m_runs.back();
  if (!alone && last && !last->alone && last->colors.foreground == colors.foreground &&
      last->colors.background == colors.background && last->colors.styles == colors.styles) {
    last->cells += cells;
    last->text += text;
  } else {
    m_runs.push_back({m_column, cells, text, colors, alone});
  }
  m_column += cells;
}

void TEditorPainter::ApplySelection(const TLineSelection& selection) {
  const int from = selection.fromDisplay.Value();
  const int to = selection.toDisplay.Value();
  std::vector<TRun> runs;
  runs.reserve(m_runs.size() + 2);
  for (TRun& run : m_runs) {
    const int runEnd = run.column + run.cells;
    if (runEnd <= from || run.column >= to) {
      runs.push_back(std::move(run));
      continue;
    }
    // A run of one character per cell splits at the selection's edges; a lone character
    // is selected whole.
    const int cutFrom = run.alone ? run.column : std::max(run.column, from);
    const int cutTo = run.alone ? runEnd : std::min(runEnd, to);
    if (cutFrom > run.column)
      runs.push_back({run.column, cutFrom - run.column, run.text.left(cutFrom - run.column),
                      run.colors, false});
    TRun inside{cutFrom,
                cutTo - cutFrom,
                run.alone ? run.text : run.text.mid(cutFrom - run.column, cutTo - cutFrom),
                {m_settings.selForeground, m_settings.selBackground, run.colors.styles},
                run.alone};
    runs.push_back(std::move(inside));
    if (cutTo < runEnd)
      runs.push_back({cutTo, runEnd - cutTo, run.text.mid(cutTo - run.column), run.colors, false});
  }
  m_runs = std::move(runs);
}

void TEditorPainter::DrawRuns(int y, qreal textLeft, int leftColumn) {
  const int height = m_fonts.LineHeight();
  const int baseline = y + m_fonts.Ascent();
  const qreal cell = m_fonts.CellWidth();
  for (const TRun& run : m_runs) {
    const qreal x = X(run.column, textLeft, leftColumn);
    m_painter.fillRect(QRectF(x, y, run.cells * cell, height), run.colors.background);
    m_painter.setFont(m_fonts.Font(run.colors.styles));
    m_painter.setPen(run.colors.foreground);
    if (run.alone || !m_fonts.RunsFit(run.colors.styles)) {
      // One cell per character, so a glyph of another width cannot push the rest along.
      int column = run.column;
      for (int i = 0; i < run.text.size(); ++i) {
        const int units = run.text[i].isHighSurrogate() && i + 1 < run.text.size() ? 2 : 1;
        m_painter.drawText(QPointF(X(column, textLeft, leftColumn), baseline),
                           run.text.mid(i, units));
        i += units - 1;
        column += run.alone ? run.cells : 1;
      }
    } else {
      m_painter.drawText(QPointF(x, baseline), run.text);
    }
  }
}

void TEditorPainter::DrawLineEnd(const TLineSelection& selection, int y, qreal textLeft,
                                 int leftColumn) {
  const int height = m_fonts.LineHeight();
  const qreal cell = m_fonts.CellWidth();
  if (selection.selected) {
    // Selected cells past the end: the rest of a column block, or one cell for the break.
    int from = selection.fromDisplay.Value();
    int to = selection.toDisplay.Value();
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
  if (m_lineEnd < 0 || m_lineEnd >= m_endColumn || !m_settings.showSpecialChars) return;
  if (m_lineEnd < leftColumn) return;
  // The last line of a document has no break after it in the view.
  if (m_model.LineCount() == 0) return;
  const bool inComment =
      m_highlighter && m_highlighter->Enabled() && m_commentStyle && m_lastStyle == m_commentStyle;
  const TSynHighlighterAttributes* markStyle =
      m_highlighter && m_highlighter->Enabled() ? (inComment ? m_commentStyle : m_whitespaceStyle)
                                                : nullptr;
  TColors colors = ColorsOf(markStyle);
  if (!markStyle && m_highlighter && m_highlighter->Enabled())
    colors.background = m_defaultBackground;
  const bool selected = selection.selected && selection.throughLineEnd;
  const qreal x = X(m_lineEnd, textLeft, leftColumn);
  if (!selected) m_painter.fillRect(QRectF(x, y, cell, height), colors.background);
  m_painter.setFont(m_fonts.Font(colors.styles));
  m_painter.setPen(selected ? m_settings.selForeground : colors.foreground);
  m_painter.drawText(QPointF(x, y + m_fonts.Ascent()), FromCodePoint(kLineEndMark));
}
