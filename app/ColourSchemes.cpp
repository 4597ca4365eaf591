// Applying a colour scheme to the window's parts.
#include "app/ColourSchemes.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

#include "platform/editor/EditorControl.h"

namespace {

// The lowest byte is red, the next green and the third blue, and higher bits are ignored: 0xFF8000
// gives red 0, green 128, blue 255.
QColor ToQColor(TColor color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

}  // namespace

bool TColourSchemes::DesktopIsDark() {
  // Lightness runs from 0 to 255, so a mid grey of exactly 128 still counts as light.
  return QGuiApplication::palette().color(QPalette::Active, QPalette::Window).lightness() < 128;
}

void TColourSchemes::Apply(TColourSchemeKind kind,
                           const std::vector<TSynCustomHighlighter*>& highlighters,
                           const std::vector<TEditorControl*>& editors,
                           const std::vector<QWidget*>& lists) {
  m_kind = kind;
  // Resolved before anything is coloured, because ApplyTo and ApplyToList read m_shown, not the
  // kind passed in. An editor handed to ApplyTo later gets this same result until Apply runs
  // again.
  m_shown = ResolveColourScheme(kind, DesktopIsDark());
  m_styles.Apply(m_shown, highlighters);
  for (TEditorControl* editor : editors)
    if (editor) ApplyTo(*editor);
  for (QWidget* list : lists)
    if (list) ApplyToList(*list);
}

void TColourSchemes::ApplyTo(TEditorControl& editor) const {
  const TSchemeColours& c = SchemeColours(m_shown);
  editor.SetColor(ToQColor(c.background));
  editor.SetFontColor(ToQColor(c.text));
  // The gutter is read, changed in two fields and written back, so its other settings stay as they
  // were.
  TEditorGutter gutter = editor.Gutter();
  gutter.color = ToQColor(c.gutter);
  gutter.fontColor = ToQColor(c.gutterText);
  editor.SetGutter(gutter);
  editor.SetSelectedColor(ToQColor(c.selBackground), ToQColor(c.selText));
  editor.SetRightEdgeColor(ToQColor(c.rightEdge));
  editor.SetCaretLineColor(ToQColor(c.caretLine));
  editor.SetMatchColor(ToQColor(c.bracketMatch));
  editor.SetMarkColors(ToQColor(c.searchMark), ToQColor(c.markTick));
}

void TColourSchemes::ApplyToList(QWidget& list) const {
  // A default palette sets no colours of its own, so this also takes back what an earlier scheme
  // put on the list.
  if (m_shown == TColourSchemeKind::Classic) {
    // The desktop's own colours, as before any scheme.
    list.setPalette(QPalette());
    return;
  }
  const TSchemeColours& c = SchemeColours(m_shown);
  QPalette palette = list.palette();
  // Both groups get the same colours, so the list looks alike when its window loses focus; the
  // disabled group is not touched.
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Base, ToQColor(c.background));
    palette.setColor(group, QPalette::AlternateBase, ToQColor(c.caretLine));
    palette.setColor(group, QPalette::Text, ToQColor(c.text));
    palette.setColor(group, QPalette::Highlight, ToQColor(c.selBackground));
    palette.setColor(group, QPalette::HighlightedText, ToQColor(c.selText));
    palette.setColor(group, QPalette::Window, ToQColor(c.gutter));
    palette.setColor(group, QPalette::WindowText, ToQColor(c.text));
    palette.setColor(group, QPalette::Button, ToQColor(c.gutter));
    palette.setColor(group, QPalette::ButtonText, ToQColor(c.text));
  }
  list.setPalette(palette);
}
