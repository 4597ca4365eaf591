// Highlighter colours on screen: a TColor is an RGB value or a numbered system colour; the
// system colours take their nearest role of the widget's palette, so a style that asks for
// "window text" follows the desktop theme.
#pragma once

#include <QColor>
#include <QPalette>

#include "highlight/SynHighlighter.h"

// The colour a TColor stands for; an invalid QColor for clNone.
QColor ColorFromTColor(TColor color, const QPalette& palette);

// `color`, or `fallback` when it is clNone.
inline QColor ColorOr(TColor color, const QColor& fallback, const QPalette& palette) {
  return color == clNone ? fallback : ColorFromTColor(color, palette);
}
