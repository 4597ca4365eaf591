// The toolbar's pictures and the product icon. The desktop's icon theme supplies them where
// it has them; otherwise the program's own drawings, made at 17 x 17 and at twice that for
// high-density screens, stand in.
#pragma once

#include <QIcon>

enum class TToolbarImage {
  New,
  Open,
  Save,
  SaveAll,
  Print,
  Undo,
  Redo,
  Cut,
  Copy,
  Paste,
  FindNext,
  Find,
  Replace,
};

QIcon ToolbarIcon(TToolbarImage image);
// The product icon of the window and the splash, drawn at `size` logical pixels.
QIcon ProductIcon();
QPixmap ProductPixmap(int size, qreal devicePixelRatio);
