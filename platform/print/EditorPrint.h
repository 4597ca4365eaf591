// The printing component: lays an editor's lines out on pages (margins in millimetres, the
// print font, tabs expanded, long lines wrapped, an optional header and footer) and sends
// them to the default printer through Qt Print Support, or to a PDF file. The main window
// configures one instance once and hands it the current editor at each print.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class TEditorControl;
class TSynCustomHighlighter;

// Raised when printing cannot go ahead (no printer, a PDF file that cannot be written, ...);
// the message says why and is meant for the user.
class EPrintError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// All in millimetres.
struct TPrintMargins {
  double left = 25;
  double right = 15;
  double top = 25;
  double bottom = 25;
  double header = 15;  // from the paper's top edge to the header's baseline area
  double footer = 15;
  // Header and footer text is indented this far inside the left and right margins.
  double leftHeaderFooterIndent = 2;
  double rightHeaderFooterIndent = 2;
  // Space between the header or footer and the text.
  double headerFooterInternal = 0.5;
  // Swap left and right on even pages.
  bool mirror = false;
};

// A header or a footer: one line of text drawn in its font, optionally framed and shaded.
struct TPrintHeaderFooter {
  QString text;  // empty: nothing drawn and no room taken
  QFont defaultFont = QFont(QStringLiteral("Courier New"));
  QColor fontColor = Qt::black;
  bool frame = false;
  bool shaded = false;
};

class TEditorPrint : public QObject {
  Q_OBJECT

 public:
  explicit TEditorPrint(QObject* parent = nullptr);
  ~TEditorPrint() override;

  // Takes the editor's lines, highlighter, font, tab width and selection as they are now;
  // the editor is not referred to afterwards, the highlighter (used only with Highlight)
  // until the next SetEditor or SetLines.
  void SetEditor(const TEditorControl& editor);
  // Or lines directly (bytes, shown as UTF-8).
  void SetLines(std::vector<std::string> lines);

  int Copies() const { return m_copies; }
  void SetCopies(int copies) { m_copies = copies < 1 ? 1 : copies; }
  // Names the job in the printer queue.
  QString Title() const { return m_title; }
  void SetTitle(const QString& title) { m_title = title; }
  QFont Font() const { return m_font; }
  void SetFont(const QFont& font) { m_font = font; }
  QColor FontColor() const { return m_fontColor; }
  void SetFontColor(const QColor& color) { m_fontColor = color; }
  QColor Color() const { return m_color; }  // paper background behind the text
  void SetColor(const QColor& color) { m_color = color; }
  const TPrintMargins& Margins() const { return m_margins; }
  void SetMargins(const TPrintMargins& margins) { m_margins = margins; }
  TPrintHeaderFooter& Header() { return m_header; }
  TPrintHeaderFooter& Footer() { return m_footer; }
  int TabWidth() const { return m_tabWidth; }
  void SetTabWidth(int width) { m_tabWidth = width < 1 ? 1 : width; }
  // With highlighting, tokens print in their styles' colours and font styles.
  bool Highlight() const { return m_highlight; }
  void SetHighlight(bool on) { m_highlight = on; }
  bool Wrap() const { return m_wrap; }
  void SetWrap(bool on) { m_wrap = on; }
  bool LineNumbers() const { return m_lineNumbers; }
  void SetLineNumbers(bool on) { m_lineNumbers = on; }
  // Print only the selected lines handed over by SetEditor.
  bool SelectedOnly() const { return m_selectedOnly; }
  void SetSelectedOnly(bool on) { m_selectedOnly = on; }

  // Prints every page on the default printer. Throws EPrintError when there is none or the
  // printer refuses the job.
  void Print();
  // Writes every page to a PDF file instead; throws EPrintError when it cannot be written.
  void PrintToPdf(const QString& path);
  // Pages the text takes on `device` (a printer or a PDF writer set up by the caller).
  int PageCount(QPagedPaintDevice& device);

 private:
  struct TLayout;
  void Render(QPagedPaintDevice& device, QPainter& painter);

  std::vector<std::string> m_lines;
  TSynCustomHighlighter* m_highlighter = nullptr;
  int m_selFirstLine = 0;
  int m_selLastLine = -1;
  int m_copies = 1;
  QString m_title;
  QFont m_font = QFont(QStringLiteral("Courier New"));
  QColor m_fontColor = Qt::black;
  QColor m_color = Qt::white;
  TPrintMargins m_margins;
  TPrintHeaderFooter m_header;
  TPrintHeaderFooter m_footer;
  int m_tabWidth = 4;
  bool m_highlight = false;
  bool m_wrap = true;
  bool m_lineNumbers = false;
  bool m_selectedOnly = false;
};
