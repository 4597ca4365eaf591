// System colour numbers follow the Windows numbering the colour values carry.
#include "platform/editor/EditorColors.h"

namespace {

struct TSystemColor {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

TSystemColor SystemColor(unsigned index) {
  using P = QPalette;
  switch (index) {
    case 5:  // window
      return {P::Active, P::Base};
    case 7:  // menu text
    case 9:  // caption text
      return {P::Active, P::WindowText};
    case 8:  // window text
      return {P::Active, P::Text};
    case 13:  // highlight
    case 29:  // menu highlight
      return {P::Active, P::Highlight};
    case 14:  // highlight text
      return {P::Active, P::HighlightedText};
    case 15:  // button face
      return {P::Active, P::Button};
    case 16:  // button shadow
      return {P::Active, P::Dark};
    case 17:  // gray text
      return {P::Disabled, P::Text};
    case 18:  // button text
      return {P::Active, P::ButtonText};
    case 20:  // button highlight
      return {P::Active, P::Light};
    case 21:  // 3-D dark shadow
      return {P::Active, P::Shadow};
    case 22:  // 3-D light
      return {P::Active, P::Midlight};
    case 23:  // tooltip text
      return {P::Active, P::ToolTipText};
    case 24:  // tooltip background
      return {P::Active, P::ToolTipBase};
    case 26:  // hot light
      return {P::Active, P::Link};
    default:
      return {P::Active, P::Window};
  }
}

}  // namespace

QColor ColorFromTColor(TColor color, const QPalette& palette) {
  if (color == clNone) return {};
  if (color & clSystemColor) {
    const TSystemColor sys = SystemColor(color & 0xFF);
    return palette.color(sys.group, sys.role);
  }
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}
