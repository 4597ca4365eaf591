// The editor control widget. This first cut keeps its text in a plain stand-in until the
// model lands; the public interface is the lasting one.
#include "platform/editor/EditorControl.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "highlight/SynHighlighter.h"

class TEditorModel {
 public:
  std::vector<std::string> lines{std::string()};
  TBufferCoord caret;
  TBufferCoord anchor;
  TEditorOptions options = 0;
  TSelectionMode mode = TSelectionMode::smNormal;
  bool insert = true;
  bool readOnly = false;
  bool modified = false;
  int tabWidth = 8;
  TLineBreak lineBreak = TLineBreak::lbCRLF;
  TSynCustomHighlighter* highlighter = nullptr;
  TReplaceTextHandler onReplace;

  void SetText(std::string_view text) {
    lines.assign(1, std::string());
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '\r' || c == '\n') {
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        lines.emplace_back();
      } else {
        lines.back() += c;
      }
    }
  }
  int Position(TBufferCoord c) const {
    int pos = 1;
    for (int i = 0; i + 1 < c.line; ++i) pos += static_cast<int>(lines[size_t(i)].size()) + 2;
    return pos + c.column - 1;
  }
  TBufferCoord CoordOf(int position) const {
    int pos = std::max(position, 1) - 1;
    for (size_t i = 0; i < lines.size(); ++i) {
      const int len = static_cast<int>(lines[i].size());
      if (pos <= len || i + 1 == lines.size())
        return {std::min(pos, len) + 1, static_cast<int>(i) + 1};
      pos -= len + 2;
    }
    return {1, 1};
  }
};

TEditorControl::TEditorControl(QWidget* parent)
    : QAbstractScrollArea(parent), m_model(std::make_unique<TEditorModel>()) {
  m_font = QFont(QStringLiteral("Courier New"));
  m_font.setPixelSize(12);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setCursor(Qt::IBeamCursor);
}

TEditorControl::~TEditorControl() = default;

void TEditorControl::SetColor(const QColor& color) {
  m_color = color;
  viewport()->update();
}
void TEditorControl::SetEditorFont(const QFont& font) {
  m_font = font;
  viewport()->update();
}
void TEditorControl::SetFontColor(const QColor& color) {
  m_fontColor = color;
  viewport()->update();
}
void TEditorControl::SetGutter(const TEditorGutter& gutter) {
  m_gutter = gutter;
  viewport()->update();
}
void TEditorControl::SetRightEdge(int column) {
  m_rightEdge = std::max(column, 0);
  viewport()->update();
}
void TEditorControl::SetRightEdgeColor(const QColor& color) {
  m_rightEdgeColor = color;
  viewport()->update();
}
void TEditorControl::SetSelectedColor(const QColor& background, const QColor& foreground) {
  m_selBackground = background;
  m_selForeground = foreground;
  viewport()->update();
}
int TEditorControl::TabWidth() const {
  return m_model->tabWidth;
}
void TEditorControl::SetTabWidth(int width) {
  m_model->tabWidth = std::max(width, 1);
}
void TEditorControl::SetBookmarkGlyphs(bool on) {
  m_bookmarkGlyphs = on;
}

TEditorOptions TEditorControl::Options() const {
  return m_model->options;
}
void TEditorControl::SetOptions(TEditorOptions options) {
  m_model->options = options;
}
TSelectionMode TEditorControl::SelectionMode() const {
  return m_model->mode;
}
void TEditorControl::SetSelectionMode(TSelectionMode mode) {
  m_model->mode = mode;
}
bool TEditorControl::InsertMode() const {
  return m_model->insert;
}
void TEditorControl::SetInsertMode(bool insert) {
  m_model->insert = insert;
  emit StatusChange(scInsertMode);
}
bool TEditorControl::ReadOnly() const {
  return m_model->readOnly;
}
void TEditorControl::SetReadOnly(bool readOnly) {
  m_model->readOnly = readOnly;
}
bool TEditorControl::Modified() const {
  return m_model->modified;
}
void TEditorControl::SetModified(bool modified) {
  m_model->modified = modified;
  emit StatusChange(scModified);
}
void TEditorControl::SetOnReplaceText(TReplaceTextHandler handler) {
  m_model->onReplace = std::move(handler);
}

void TEditorControl::SetHighlighter(TSynCustomHighlighter* highlighter) {
  m_model->highlighter = highlighter;
  viewport()->update();
}
TSynCustomHighlighter* TEditorControl::Highlighter() const {
  return m_model->highlighter;
}

void TEditorControl::LoadFromFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error(path.toStdString() + ": " + file.errorString().toStdString());
  const QByteArray bytes = file.readAll();
  m_model->SetText(std::string_view(bytes.constData(), size_t(bytes.size())));
  if (!bytes.isEmpty() && (bytes.endsWith('\n') || bytes.endsWith('\r'))) m_model->lines.pop_back();
  m_model->modified = false;
  viewport()->update();
}
void TEditorControl::SaveToFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    throw std::runtime_error(path.toStdString() + ": " + file.errorString().toStdString());
  for (const std::string& line : m_model->lines) {
    file.write(line.data(), qint64(line.size()));
    file.write("\r\n");
  }
  m_model->modified = false;
}
TLineBreak TEditorControl::LineBreak() const {
  return m_model->lineBreak;
}
void TEditorControl::SetLineBreak(TLineBreak lineBreak) {
  m_model->lineBreak = lineBreak;
}

int TEditorControl::LineCount() const {
  return static_cast<int>(m_model->lines.size());
}
std::string TEditorControl::Line(int index) const {
  if (index < 0 || index >= LineCount()) return {};
  return m_model->lines[size_t(index)];
}
std::string TEditorControl::Text() const {
  std::string text;
  for (const std::string& line : m_model->lines) text += line + "\r\n";
  return text;
}
void TEditorControl::SetText(std::string_view text) {
  m_model->SetText(text);
  m_model->modified = true;
  viewport()->update();
}
void TEditorControl::Clear() {
  SetText({});
}

int TEditorControl::CaretX() const {
  return m_model->caret.column;
}
int TEditorControl::CaretY() const {
  return m_model->caret.line;
}
void TEditorControl::SetCaretX(int column) {
  SetCaretXY({column, CaretY()});
}
void TEditorControl::SetCaretY(int line) {
  SetCaretXY({CaretX(), line});
}
void TEditorControl::SetCaretXY(TBufferCoord coord) {
  coord.line = std::clamp(coord.line, 1, LineCount());
  coord.column = std::clamp(coord.column, 1, static_cast<int>(Line(coord.line - 1).size()) + 1);
  m_model->caret = m_model->anchor = coord;
  emit StatusChange(scCaretX | scCaretY | scSelection);
}
TBufferCoord TEditorControl::BlockBegin() const {
  return std::min(m_model->caret, m_model->anchor, [](auto a, auto b) {
    return std::pair(a.line, a.column) < std::pair(b.line, b.column);
  });
}
TBufferCoord TEditorControl::BlockEnd() const {
  return std::max(m_model->caret, m_model->anchor, [](auto a, auto b) {
    return std::pair(a.line, a.column) < std::pair(b.line, b.column);
  });
}
void TEditorControl::SetSelection(TBufferCoord anchor, TBufferCoord caret) {
  m_model->anchor = anchor;
  m_model->caret = caret;
}
std::int64_t TEditorControl::SelStart() const {
  return m_model->Position(BlockBegin());
}
std::int64_t TEditorControl::SelEnd() const {
  return m_model->Position(BlockEnd());
}
void TEditorControl::SetSelStart(std::int64_t position) {
  m_model->caret = m_model->anchor = m_model->CoordOf(int(position));
}
void TEditorControl::SetSelEnd(std::int64_t position) {
  m_model->caret = m_model->CoordOf(position);
}
bool TEditorControl::SelAvail() const {
  return m_model->caret != m_model->anchor;
}
std::string TEditorControl::SelText() const {
  const std::string text = Text();
  return text.substr(size_t(SelStart() - 1), size_t(SelEnd() - SelStart()));
}
void TEditorControl::SetSelText(std::string_view text) {
  std::string all = Text();
  const auto start = SelStart();
  all.replace(size_t(start - 1), size_t(SelEnd() - start), text);
  all.resize(all.size() - 2);
  m_model->SetText(all);
  SetSelStart(start + static_cast<int>(text.size()));
  m_model->modified = true;
  viewport()->update();
}
void TEditorControl::SelectAll() {
  m_model->anchor = {1, 1};
  m_model->caret = {static_cast<int>(m_model->lines.back().size()) + 1, LineCount()};
  emit StatusChange(scSelection);
}
int TEditorControl::LinesInWindow() const {
  return std::max(1, viewport()->height() / std::max(1, QFontMetrics(m_font).height()));
}
int TEditorControl::TopLine() const {
  return verticalScrollBar()->value() + 1;
}
void TEditorControl::SetTopLine(int line) {
  verticalScrollBar()->setValue(line - 1);
}
void TEditorControl::EnsureCursorPosVisible() {}

bool TEditorControl::CanUndo() const {
  return false;
}
bool TEditorControl::CanRedo() const {
  return false;
}
void TEditorControl::Undo() {}
void TEditorControl::Redo() {}
bool TEditorControl::CanPaste() const {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return !ReadOnly() && data && data->hasText();
}
void TEditorControl::CutToClipboard() {
  CopyToClipboard();
  SetSelText({});
}
void TEditorControl::CopyToClipboard() {
  if (SelAvail()) QApplication::clipboard()->setText(QString::fromStdString(SelText()));
}
void TEditorControl::PasteFromClipboard() {
  SetSelText(QApplication::clipboard()->text().toStdString());
}
int TEditorControl::SearchReplace(std::string_view, std::string_view, TSearchOptions) {
  return 0;
}

void TEditorControl::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), m_color);
  painter.setFont(m_font);
  painter.setPen(m_fontColor);
  const QFontMetrics metrics(m_font);
  int y = metrics.ascent();
  for (int i = TopLine() - 1; i < LineCount() && y < viewport()->height() + metrics.height();
       ++i, y += metrics.height())
    painter.drawText(2, y, QString::fromStdString(Line(i)));
}
void TEditorControl::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
}
void TEditorControl::scrollContentsBy(int, int) {
  viewport()->update();
}
void TEditorControl::keyPressEvent(QKeyEvent* event) {
  QAbstractScrollArea::keyPressEvent(event);
}
void TEditorControl::inputMethodEvent(QInputMethodEvent* event) {
  QAbstractScrollArea::inputMethodEvent(event);
}
QVariant TEditorControl::inputMethodQuery(Qt::InputMethodQuery query) const {
  return QAbstractScrollArea::inputMethodQuery(query);
}
void TEditorControl::mousePressEvent(QMouseEvent* event) {
  QAbstractScrollArea::mousePressEvent(event);
}
void TEditorControl::mouseMoveEvent(QMouseEvent* event) {
  QAbstractScrollArea::mouseMoveEvent(event);
}
void TEditorControl::mouseReleaseEvent(QMouseEvent* event) {
  QAbstractScrollArea::mouseReleaseEvent(event);
}
void TEditorControl::mouseDoubleClickEvent(QMouseEvent* event) {
  QAbstractScrollArea::mouseDoubleClickEvent(event);
}
void TEditorControl::wheelEvent(QWheelEvent* event) {
  QAbstractScrollArea::wheelEvent(event);
}
void TEditorControl::contextMenuEvent(QContextMenuEvent* event) {
  if (m_popupMenu) m_popupMenu->exec(event->globalPos());
}
void TEditorControl::dragEnterEvent(QDragEnterEvent* event) {
  QAbstractScrollArea::dragEnterEvent(event);
}
void TEditorControl::dragMoveEvent(QDragMoveEvent* event) {
  QAbstractScrollArea::dragMoveEvent(event);
}
void TEditorControl::dragLeaveEvent(QDragLeaveEvent* event) {
  QAbstractScrollArea::dragLeaveEvent(event);
}
void TEditorControl::dropEvent(QDropEvent* event) {
  QAbstractScrollArea::dropEvent(event);
}
void TEditorControl::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
}
void TEditorControl::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
}
bool TEditorControl::event(QEvent* event) {
  return QAbstractScrollArea::event(event);
}
bool TEditorControl::focusNextPrevChild(bool next) {
  return m_wantTabs ? false : QAbstractScrollArea::focusNextPrevChild(next);
}
