// Zoom: the editor font's size on the screen, for every editor, apart from the font the
// user chose in the Font dialog (which that dialog, its stored setting and printing keep).
// The offset from the chosen size is a setting of its own. The current editor takes a new
// size at once; the others take it at their next page-change refresh, so a step measures
// one font, not one per open document.
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <cstdlib>

#include "app/EditorZoom.h"
#include "app/FormMain.h"
#include "app/Settings.h"
#include "platform/editor/EditorControl.h"

namespace {

const QString kZoomSetting = QStringLiteral("Editor Zoom");
// Anything beyond this could never be a zoom; a stored value past it reads as none.
constexpr int kZoomStoredLimit = 1000;

// A font given in pixels is zoomed in points like any other.
double PointsOf(const QFont& font) {
  if (font.pointSizeF() > 0) return font.pointSizeF();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  return (font.pixelSize() > 0 ? font.pixelSize() : 12) * 72.0 / dpi;
}

}  // namespace

void TFormMain::BuildZoomItems() {
  using M = TFormMain;
  using K = QKeySequence;
  MenuView->addSeparator()->setObjectName(QStringLiteral("MenuViewGap5"));
  MenuViewZoomIn =
      AddItem(MenuView, "MenuViewZoomIn", QStringLiteral("Zoom In"), K(Qt::CTRL | Qt::Key_Plus),
              QStringLiteral("Show the text larger"), &M::MenuViewZoomInClick);
  // Plus is a shifted key on most layouts: the key it shares is taken too, and the keypad's.
  MenuViewZoomIn->setShortcuts({K(Qt::CTRL | Qt::Key_Plus), K(Qt::CTRL | Qt::Key_Equal),
                                K(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)});
  MenuViewZoomOut =
      AddItem(MenuView, "MenuViewZoomOut", QStringLiteral("Zoom Out"), K(Qt::CTRL | Qt::Key_Minus),
              QStringLiteral("Show the text smaller"), &M::MenuViewZoomOutClick);
  MenuViewZoomOut->setShortcuts(
      {K(Qt::CTRL | Qt::Key_Minus), K(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)});
  MenuViewZoomReset = AddItem(
      MenuView, "MenuViewZoomReset", QStringLiteral("Reset Zoom"), K(Qt::CTRL | Qt::Key_0),
      QStringLiteral("Show the text at the editor font's own size"), &M::MenuViewZoomResetClick);
  MenuViewZoomReset->setShortcuts(
      {K(Qt::CTRL | Qt::Key_0), K(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_0)});
}

void TFormMain::MenuViewZoomInClick() {
  ZoomEditors(1);
}

void TFormMain::MenuViewZoomOutClick() {
  ZoomEditors(-1);
}

void TFormMain::MenuViewZoomResetClick() {
  m_zoom = 0;
  if (TEditorControl* editor = CurrentEditor()) ApplyZoom(*editor);
}

void TFormMain::ZoomEditors(int steps) {
  const double base = PointsOf(StoredEditorFont());
  int zoom = m_zoom;
  for (int i = 0; i < std::abs(steps); ++i) zoom = EditorZoom::Step(base, zoom, steps);
  if (zoom == m_zoom) return;
  m_zoom = zoom;
  if (TEditorControl* editor = CurrentEditor()) ApplyZoom(*editor);
}

QFont TFormMain::EditorFont() const {
  QFont font = StoredEditorFont();
  const double base = PointsOf(font);
  if (EditorZoom::Clamp(base, m_zoom) != 0) font.setPointSizeF(EditorZoom::Points(base, m_zoom));
  return font;
}

QFont TFormMain::ZoomedGutterFont(QFont font) const {
  const double base = PointsOf(StoredEditorFont());
  if (EditorZoom::Clamp(base, m_zoom) == 0) return font;
  font.setPointSizeF(PointsOf(font) * EditorZoom::Points(base, m_zoom) / base);
  return font;
}

void TFormMain::ApplyZoom(TEditorControl& editor) {
  editor.SetEditorFont(EditorFont());
  if (const QFont gutterFont = GutterFont(); editor.Gutter().font != gutterFont) {
    TEditorGutter gutter = editor.Gutter();
    gutter.font = gutterFont;
    editor.SetGutter(gutter);
  }
}

void TFormMain::ReadZoom() {
  const int stored = m_settings->ReadInteger(QString(), kZoomSetting, 0);
  m_zoom = std::abs(stored) > kZoomStoredLimit
               ? 0
               : EditorZoom::Clamp(PointsOf(StoredEditorFont()), stored);
}

void TFormMain::WriteZoom() {
  m_settings->WriteInteger(QString(), kZoomSetting, m_zoom);
}
