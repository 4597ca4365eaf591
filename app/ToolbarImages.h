// The toolbar's pictures and the product icon. The desktop's icon theme supplies them where
// it has them; otherwise the program's own stand in: drawings made at 17 x 17 and at twice
// that for high-density screens, and the product icon of the packaging, built in.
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
// The product icon of the window and the splash.
QIcon ProductIcon();
