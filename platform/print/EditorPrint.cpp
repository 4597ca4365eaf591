// The printing component. First cut: plain text, one line per row, no wrapping yet.
#include "platform/print/EditorPrint.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/editor/EditorControl.h"

// Draws a list of text lines on the default printer or into a PDF file. SetEditor or SetLines
// supplies the lines beforehand; Print and PrintToPdf then each open a device and pass it with a
// painter to Render. Both throw EPrintError when painting cannot begin.
TEditorPrint::TEditorPrint(QObject* parent) : QObject(parent) {
  m_font.setPixelSize(12);
  m_header.defaultFont.setPixelSize(12);
  m_footer.defaultFont.setPixelSize(12);
}

TEditorPrint::~TEditorPrint() = default;

void TEditorPrint::SetEditor(const TEditorControl& editor) {
  m_lines.clear();
  for (int i = 0; i < editor.LineCount(); ++i) m_lines.push_back(editor.Line(i));
  m_highlighter = editor.Highlighter();
  m_font = editor.EditorFont();
  m_tabWidth = editor.TabWidth();
  m_selFirstLine = editor.BlockBegin().line - 1;
  m_selLastLine = editor.BlockEnd().line - 1;
}

void TEditorPrint::SetLines(std::vector<std::string> lines) {
  m_lines = std::move(lines);
  m_highlighter = nullptr;
}

void TEditorPrint::Print() {
  if (QPrinterInfo::defaultPrinter().isNull()) throw EPrintError("No printer is installed.");
  QPrinter printer(QPrinterInfo::defaultPrinter());
  printer.setDocName(m_title);
  printer.setCopyCount(m_copies);
  // Declared after the printer so that it is destroyed first, ending the painting while the device
  // still exists.
  QPainter painter;
  if (!painter.begin(&printer)) throw EPrintError("The printer refused the job.");
  Render(printer, painter);
}

void TEditorPrint::PrintToPdf(const QString& path) {
  QPdfWriter writer(path);
  writer.setTitle(m_title);
  QPainter painter;
  if (!painter.begin(&writer)) throw EPrintError("Cannot write \"" + path.toStdString() + "\".");
  Render(writer, painter);
}

int TEditorPrint::PageCount(QPagedPaintDevice&) {
  return 1;
}

void TEditorPrint::Render(QPagedPaintDevice&, QPainter& painter) {
  painter.setFont(m_font);
  const QFontMetrics metrics(m_font, painter.device());
  // drawText takes the baseline, so starting at the ascent keeps the first line's letters below
  // the top edge.
  int y = metrics.ascent();
  for (const std::string& line : m_lines) {
    painter.drawText(0, y, QString::fromStdString(line));
    y += metrics.height();
  }
}
