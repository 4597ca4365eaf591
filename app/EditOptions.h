// The editing options beyond the classic ones: the tab width, spaces for tabs, the extra
// indent after a block opener, closing brackets and quotes, and trimming trailing blanks at
// each save. Each is a check (or, for the width, a radio) item at the end of the Tools menu
// and a value of its own in the settings store; all are off at first and the width is 4,
// so an editor behaves as it always has until the user asks for more.
#pragma once

#include <QObject>
#include <array>

#include "platform/editor/Indentation.h"

class QAction;
class QMenu;
class TEditorControl;
class TFormMain;
class TSettings;

struct TEditOptionValues {
  int tabWidth = 4;
  TTypingOptions typing;
  bool trimOnSave = false;
  bool operator==(const TEditOptionValues&) const = default;
};

// The store's values; a width other than 2, 4 or 8 reads as 4.
TEditOptionValues ReadEditOptions(const TSettings& store);
void WriteEditOptions(TSettings& store, const TEditOptionValues& values);

class TEditOptions : public QObject {
 public:
  static constexpr std::array<int, 3> kTabWidths = {2, 4, 8};

  // Adds the items at the end of `tools`.
  TEditOptions(TFormMain& form, QMenu& tools);

  TEditOptionValues Values() const;
  // Puts the values on the items and on every editor.
  void SetValues(const TEditOptionValues& values);
  void ApplyTo(TEditorControl& editor) const;
  bool TrimOnSave() const;

  QMenu* MenuTabWidth = nullptr;
  std::array<QAction*, 3> MenuTabWidthItems{};
  QAction* MenuInsertSpaces = nullptr;
  QAction* MenuSmartIndent = nullptr;
  QAction* MenuAutoClose = nullptr;
  QAction* MenuTrimOnSave = nullptr;

 private:
  void ApplyToAll();

  TFormMain& m_form;
};
