// Page layout of the printing component. Everything is measured on the device itself, in
// its own resolution: margins from millimetres, the character cell from the print font.
// Lines are laid out in cells like the editor shows them (tabs to the tab width, UTF-8 as
// characters, other bytes as Windows-1252), cut into rows of as many cells as the text
// width holds when wrapping, and the rows fill the pages from the top margin down.
#include "platform/print/EditorPrint.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

#include "highlight/SynHighlighter.h"
#include "platform/editor/EditorColors.h"
#include "platform/editor/EditorControl.h"
#include "platform/text/ByteText.h"

namespace {

constexpr qreal kMillimetresPerInch = 25.4;
// Screen pixels are taken at 96 per inch when a font is given in pixels.
constexpr qreal kPointsPerScreenPixel = 72.0 / 96.0;

// The font in points, so it keeps its size at the device's resolution; a family that is
// missing or proportional gives way to the system's fixed font, as on screen.
QFont DeviceFont(QFont font) {
  if (font.pixelSize() > 0) font.setPointSizeF(font.pixelSize() * kPointsPerScreenPixel);
  if (!QFontInfo(font).fixedPitch()) {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(font.pointSizeF());
    fixed.setBold(font.bold());
    fixed.setItalic(font.italic());
    font = fixed;
  }
  font.setKerning(false);
  return font;
}

char32_t DecodeAt(std::string_view line, size_t at, int& length) {
  const auto b = static_cast<unsigned char>(line[at]);
  length = 1;
  if (b < 0x80) return b < 0x20 ? 0x2400 + b : b == 0x7F ? 0x2421 : b;
  const int n = Utf8SequenceAt(line, at);
  if (n < 2) return Windows1252ToUnicode(b);
  char32_t cp = b & (n == 2 ? 0x1Fu : n == 3 ? 0x0Fu : 0x07u);
  for (int i = 1; i < n; ++i)
    cp = (cp << 6) | (static_cast<unsigned char>(line[at + static_cast<size_t>(i)]) & 0x3Fu);
  length = n;
  return cp;
}

QString ExpandMacros(QString text, int page, int pages, const QString& title) {
  text.replace(QStringLiteral("$PAGENUM$"), QString::number(page));
  text.replace(QStringLiteral("$PAGECOUNT$"), QString::number(pages));
  text.replace(QStringLiteral("$TITLE$"), title);
  return text;
}

}  // namespace

// One character cell of a laid-out line.
struct TEditorPrint::TCell {
  char32_t c = ' ';
  QColor foreground;
  QColor background;  // invalid: the paper
  TFontStyles styles = 0;
};

struct TEditorPrint::TLayout {
  QRectF paper;
  QRectF text;
  qreal mm = 1;  // device units per millimetre
  qreal cellWidth = 1;
  qreal lineHeight = 1;
  qreal ascent = 1;
  bool runsFit = true;
  int columns = 1;
  int rowsPerPage = 1;
  int numberCells = 0;
  QFont font;
  std::vector<int> rowsOfLine;
  int pages = 1;
};

TEditorPrint::TEditorPrint(QObject* parent) : QObject(parent) {
  m_font.setPixelSize(12);
  m_header.defaultFont.setPixelSize(12);
  m_footer.defaultFont.setPixelSize(12);
}

TEditorPrint::~TEditorPrint() = default;

void TEditorPrint::SetEditor(const TEditorControl& editor) {
  m_lines.clear();
  m_lines.reserve(static_cast<size_t>(editor.LineCount()));
  for (int i = 0; i < editor.LineCount(); ++i) m_lines.push_back(editor.Line(i));
  m_highlighter = editor.Highlighter();
  m_font = editor.EditorFont();
  m_tabWidth = editor.TabWidth();
  m_selFirstLine = editor.BlockBegin().line - 1;
  m_selLastLine = editor.BlockEnd().line - 1;
  // A selection that ends at the start of a line does not take that line.
  if (m_selLastLine > m_selFirstLine && editor.BlockEnd().column == 1) --m_selLastLine;
}

void TEditorPrint::SetLines(std::vector<std::string> lines) {
  m_lines = std::move(lines);
  m_highlighter = nullptr;
  m_selFirstLine = 0;
  m_selLastLine = -1;
}

void TEditorPrint::Print() {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull())
    throw EPrintError(
        "There is no printer to print on. Install a printer and make it the default one.");
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setDocName(m_title);
  printer.setCopyCount(m_copies);
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer))
    throw EPrintError("The printer \"" + info.printerName().toStdString() +
                      "\" did not take the print job.");
  Render(printer, painter);
  painter.end();
  if (printer.printerState() == QPrinter::Error)
    throw EPrintError("Printing on \"" + info.printerName().toStdString() + "\" failed.");
}

void TEditorPrint::PrintToPdf(const QString& path) {
  QPdfWriter writer(path);
  writer.setTitle(m_title);
  writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  QPainter painter;
  if (!painter.begin(&writer))
    throw EPrintError("Cannot write the PDF file \"" + path.toStdString() + "\".");
  Render(writer, painter);
  if (!painter.end())
    throw EPrintError("Cannot write the PDF file \"" + path.toStdString() + "\".");
}

int TEditorPrint::PageCount(QPagedPaintDevice& device) {
  return Layout(device).pages;
}

std::pair<int, int> TEditorPrint::LineRange() const {
  const int count = static_cast<int>(m_lines.size());
  if (!m_selectedOnly || m_selLastLine < m_selFirstLine) return {0, count};
  return {std::clamp(m_selFirstLine, 0, count), std::clamp(m_selLastLine + 1, 0, count)};
}

int TEditorPrint::CellsOf(std::string_view line) const {
  int cells = 0;
  for (size_t i = 0; i < line.size();) {
    if (line[i] == '\t') {
      cells += m_tabWidth - cells % m_tabWidth;
      ++i;
      continue;
    }
    int length = 1;
    DecodeAt(line, i, length);
    i += static_cast<size_t>(length);
    ++cells;
  }
  return cells;
}

TEditorPrint::TLayout TEditorPrint::Layout(QPagedPaintDevice& device) const {
  TLayout layout;
  layout.mm = device.logicalDpiX() / kMillimetresPerInch;
  const qreal mmY = device.logicalDpiY() / kMillimetresPerInch;
  const QSizeF size(device.width(), device.height());
  layout.paper = QRectF(QPointF(0, 0), size);
  layout.font = DeviceFont(m_font);
  const QFontMetricsF metrics(layout.font, &device);
  layout.cellWidth = std::max<qreal>(1, metrics.horizontalAdvance(QLatin1Char('M')));
  layout.lineHeight = std::max<qreal>(1, metrics.height());
  layout.ascent = metrics.ascent();
  layout.runsFit = QFontInfo(layout.font).fixedPitch();

  qreal top = m_margins.top * mmY;
  qreal bottom = size.height() - m_margins.bottom * mmY;
  // A header or footer taller than its margin pushes the text away from it.
  if (!m_header.text.isEmpty()) {
    const QFontMetricsF hm(DeviceFont(m_header.defaultFont), &device);
    top =
        std::max(top, m_margins.header * mmY + hm.height() + m_margins.headerFooterInternal * mmY);
  }
  if (!m_footer.text.isEmpty()) {
    const QFontMetricsF fm(DeviceFont(m_footer.defaultFont), &device);
    bottom = std::min(bottom, size.height() - m_margins.footer * mmY - fm.height() -
                                  m_margins.headerFooterInternal * mmY);
  }
  const qreal left = m_margins.left * layout.mm;
  const qreal right = size.width() - m_margins.right * layout.mm;
  layout.text = QRectF(QPointF(left, top), QPointF(std::max(left + layout.cellWidth, right),
                                                   std::max(top + layout.lineHeight, bottom)));

  const auto [first, last] = LineRange();
  if (m_lineNumbers) {
    int digits = 1;
    for (int n = last; n >= 10; n /= 10) ++digits;
    layout.numberCells = digits + 1;
  }
  layout.columns =
      std::max(1, static_cast<int>(layout.text.width() / layout.cellWidth) - layout.numberCells);
  layout.rowsPerPage = std::max(1, static_cast<int>(layout.text.height() / layout.lineHeight));
  int rows = 0;
  layout.rowsOfLine.reserve(static_cast<size_t>(last - first));
  for (int i = first; i < last; ++i) {
    const int cells = CellsOf(m_lines[static_cast<size_t>(i)]);
    const int lineRows = m_wrap ? std::max(1, (cells + layout.columns - 1) / layout.columns) : 1;
    layout.rowsOfLine.push_back(lineRows);
    rows += lineRows;
  }
  layout.pages = std::max(1, (rows + layout.rowsPerPage - 1) / layout.rowsPerPage);
  return layout;
}

void TEditorPrint::Render(QPagedPaintDevice& device, QPainter& painter) {
  const TLayout layout = Layout(device);
  const auto [first, last] = LineRange();
  const QPalette palette;
  TSynCustomHighlighter* highlighter =
      m_highlight && m_highlighter && m_highlighter->Enabled() ? m_highlighter : nullptr;
  TSynHighlighterAttributes* whitespace =
      highlighter ? highlighter->StyleForRole(SYN_ATTR_WHITESPACE) : nullptr;
  const QColor defaultBackground = whitespace && whitespace->Background() != clNone
                                       ? ColorFromTColor(whitespace->Background(), palette)
                                       : QColor();
  if (highlighter) {
    // The lines before the first printed one give it its start state.
    highlighter->ResetLineState();
    for (int i = 0; i < first; ++i) {
      highlighter->BeginLine(m_lines[static_cast<size_t>(i)].c_str(), i);
      highlighter->ScanToLineEnd();
    }
  }

  int page = 1;
  int row = 0;
  StartPage(painter, layout, page);
  std::vector<TCell> cells;
  for (int i = first; i < last; ++i) {
    const std::string& line = m_lines[static_cast<size_t>(i)];
    BuildCells(line, i, highlighter, defaultBackground, palette, cells);
    const int rows = layout.rowsOfLine[static_cast<size_t>(i - first)];
    for (int r = 0; r < rows; ++r) {
      if (row == layout.rowsPerPage) {
        device.newPage();
        StartPage(painter, layout, ++page);
        row = 0;
      }
      const qreal y = layout.text.top() + row * layout.lineHeight;
      if (m_lineNumbers && r == 0) {
        painter.setFont(layout.font);
        painter.setPen(m_fontColor);
        painter.drawText(QRectF(layout.text.left(), y, (layout.numberCells - 1) * layout.cellWidth,
                                layout.lineHeight),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(i + 1));
      }
      const size_t from = static_cast<size_t>(r) * static_cast<size_t>(layout.columns);
      const size_t to = std::min(cells.size(), from + static_cast<size_t>(layout.columns));
      if (from < to) DrawRow(painter, layout, cells, from, to, y);
      ++row;
    }
  }
}

void TEditorPrint::StartPage(QPainter& painter, const TLayout& layout, int page) {
  if (m_color.isValid() && m_color != Qt::white) painter.fillRect(layout.paper, m_color);
  const bool mirrored = m_margins.mirror && page % 2 == 0;
  const qreal left = (mirrored ? m_margins.right : m_margins.left) * layout.mm +
                     m_margins.leftHeaderFooterIndent * layout.mm;
  const qreal right = layout.paper.width() -
                      (mirrored ? m_margins.left : m_margins.right) * layout.mm -
                      m_margins.rightHeaderFooterIndent * layout.mm;
  auto draw = [&](const TPrintHeaderFooter& part, qreal top, bool atBottom) {
    if (part.text.isEmpty()) return;
    const QFont font = DeviceFont(part.defaultFont);
    const QFontMetricsF metrics(font, painter.device());
    const QRectF box(left, atBottom ? top - metrics.height() : top, right - left, metrics.height());
    if (part.shaded) painter.fillRect(box, QColor(224, 224, 224));
    if (part.frame) {
      painter.setPen(part.fontColor);
      painter.drawRect(box);
    }
    painter.setFont(font);
    painter.setPen(part.fontColor);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                     ExpandMacros(part.text, page, layout.pages, m_title));
  };
  const qreal mmY = painter.device()->logicalDpiY() / kMillimetresPerInch;
  draw(m_header, m_margins.header * mmY, false);
  draw(m_footer, layout.paper.height() - m_margins.footer * mmY, true);
}

void TEditorPrint::BuildCells(const std::string& line, int index,
                              TSynCustomHighlighter* highlighter, const QColor& defaultBackground,
                              const QPalette& palette, std::vector<TCell>& cells) const {
  cells.clear();
  const TCell plain{' ', m_fontColor, QColor(), 0};
  auto append = [&](size_t from, size_t to, const TCell& style) {
    for (size_t i = from; i < to && i < line.size();) {
      if (line[i] == '\t') {
        const int n = m_tabWidth - static_cast<int>(cells.size()) % m_tabWidth;
        for (int k = 0; k < n; ++k)
          cells.push_back({' ', style.foreground, style.background, style.styles});
        ++i;
        continue;
      }
      int length = 1;
      const char32_t c = DecodeAt(line, i, length);
      cells.push_back({c, style.foreground, style.background, style.styles});
      i += static_cast<size_t>(length);
    }
  };
  if (!highlighter) {
    append(0, line.size(), plain);
    return;
  }
  highlighter->BeginLine(line.c_str(), index);
  size_t done = 0;
  while (!highlighter->IsLineEnd()) {
    const auto start = static_cast<size_t>(highlighter->CurrentTokenStart());
    const size_t end = start + static_cast<size_t>(highlighter->CurrentTokenLength());
    if (end > done) {
      TCell style = plain;
      if (const TSynHighlighterAttributes* attr = highlighter->CurrentTokenStyle()) {
        style.foreground = ColorOr(attr->Foreground(), m_fontColor, palette);
        style.background = ColorOr(attr->Background(), defaultBackground, palette);
        style.styles = attr->Style();
      }
      append(std::max(start, done), end, style);
      done = end;
    }
    highlighter->AdvanceToken();
  }
  if (done < line.size()) append(done, line.size(), plain);
}

void TEditorPrint::DrawRow(QPainter& painter, const TLayout& layout,
                           const std::vector<TCell>& cells, size_t from, size_t to, qreal y) {
  const qreal left = layout.text.left() + layout.numberCells * layout.cellWidth;
  size_t i = from;
  while (i < to) {
    // A run of cells with one look, drawn at once when the font keeps to its cells.
    size_t j = i + 1;
    while (j < to && cells[j].foreground == cells[i].foreground &&
           cells[j].background == cells[i].background && cells[j].styles == cells[i].styles)
      ++j;
    const qreal x = left + static_cast<qreal>(i - from) * layout.cellWidth;
    if (cells[i].background.isValid())
      painter.fillRect(
          QRectF(x, y, static_cast<qreal>(j - i) * layout.cellWidth, layout.lineHeight),
          cells[i].background);
    QFont font = layout.font;
    font.setBold(cells[i].styles & fsBold);
    font.setItalic(cells[i].styles & fsItalic);
    font.setUnderline(cells[i].styles & fsUnderline);
    font.setStrikeOut(cells[i].styles & fsStrikeOut);
    painter.setFont(font);
    painter.setPen(cells[i].foreground);
    QString text;
    for (size_t k = i; k < j; ++k) text += QString::fromUcs4(&cells[k].c, 1);
    if (layout.runsFit && cells[i].styles == 0) {
      painter.drawText(QPointF(x, y + layout.ascent), text);
    } else {
      for (size_t k = i; k < j; ++k)
        painter.drawText(
            QPointF(left + static_cast<qreal>(k - from) * layout.cellWidth, y + layout.ascent),
            QString::fromUcs4(&cells[k].c, 1));
    }
    i = j;
  }
}
