// The colour scheme of the whole window: the highlighters' styles, every editor's own colours
// (page, text, gutter, selection, caret line, matches, marks) and the explorer's lists. The
// main window owns one and hands it each new editor; "Follow System" is resolved against the
// desktop's palette each time the scheme is applied.
#pragma once

#include <vector>

#include "platform/editor/ColourScheme.h"

class QWidget;
class TEditorControl;
class TSynCustomHighlighter;

class TColourSchemes {
 public:
  TColourSchemeKind Kind() const { return m_kind; }
  // The scheme in force: Kind() with "Follow System" resolved.
  TColourSchemeKind Shown() const { return m_shown; }

  // Applies `kind` to the highlighters, the editors and the explorer's widgets.
  void Apply(TColourSchemeKind kind, const std::vector<TSynCustomHighlighter*>& highlighters,
             const std::vector<TEditorControl*>& editors, const std::vector<QWidget*>& lists);
  // A new editor, or one whose classic colours were just set.
  void ApplyTo(TEditorControl& editor) const;

  // Whether the desktop's window colour is a dark one.
  static bool DesktopIsDark();

 private:
  void ApplyToList(QWidget& list) const;

  TColourSchemeKind m_kind = TColourSchemeKind::Classic;
  TColourSchemeKind m_shown = TColourSchemeKind::Classic;
  TStyleSchemeKeeper m_styles;
};
