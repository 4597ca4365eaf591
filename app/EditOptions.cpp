// The options reach the editors at once, every open one and each new one as it is made,
// rather than at the next change of tab: a tab width that differed from tab to tab until
// each was visited would look like damage to the text.
#include "app/EditOptions.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <algorithm>

#include "app/FormMain.h"
#include "app/Settings.h"
#include "app/TabSheet.h"
#include "platform/editor/EditorControl.h"

namespace {

const QString kRoot;

// The menu owns the action, so callers keep a bare pointer with nothing to delete. `name` has to
// be Latin-1. The item starts unchecked and gets its state from SetValues.
QAction* AddCheck(QMenu& menu, const char* name, const QString& caption, const QString& hint) {
  QAction* action = menu.addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  action->setStatusTip(hint);
  action->setCheckable(true);
  return action;
}

}  // namespace

// Each read passes the default-constructed value as its fallback, which keeps the defaults in one
// place, the initializers of the struct.
TEditOptionValues ReadEditOptions(const TSettings& store) {
  const TEditOptionValues defaults;
  TEditOptionValues v;
  v.tabWidth = store.ReadInteger(kRoot, QStringLiteral("Tab Width"), defaults.tabWidth);
  // The menu has items for 2, 4 and 8 only. A stored 3 would match none of them in SetValues and
  // leave the whole group unchecked, so it becomes 4 here.
  if (std::find(TEditOptions::kTabWidths.begin(), TEditOptions::kTabWidths.end(), v.tabWidth) ==
      TEditOptions::kTabWidths.end())
    v.tabWidth = defaults.tabWidth;
  v.typing.insertSpaces =
      store.ReadBool(kRoot, QStringLiteral("Insert Spaces"), defaults.typing.insertSpaces);
  v.typing.smartIndent =
      store.ReadBool(kRoot, QStringLiteral("Smart Indent"), defaults.typing.smartIndent);
  v.typing.autoClose =
      store.ReadBool(kRoot, QStringLiteral("Auto Close"), defaults.typing.autoClose);
  v.trimOnSave = store.ReadBool(kRoot, QStringLiteral("Trim On Save"), defaults.trimOnSave);
  return v;
}

// The keys must stay the same as in ReadEditOptions, or a saved option would not be found again at
// the next start.
void WriteEditOptions(TSettings& store, const TEditOptionValues& v) {
  store.WriteInteger(kRoot, QStringLiteral("Tab Width"), v.tabWidth);
  store.WriteBool(kRoot, QStringLiteral("Insert Spaces"), v.typing.insertSpaces);
  store.WriteBool(kRoot, QStringLiteral("Smart Indent"), v.typing.smartIndent);
  store.WriteBool(kRoot, QStringLiteral("Auto Close"), v.typing.autoClose);
  store.WriteBool(kRoot, QStringLiteral("Trim On Save"), v.trimOnSave);
}

// The form is the QObject parent and so deletes this object. Every item has to exist before
// SetValues runs, because that goes through all the pointers without a null test.
TEditOptions::TEditOptions(TFormMain& form, QMenu& tools) : QObject(&form), m_form(form) {
  tools.addSeparator()->setObjectName(QStringLiteral("MenuToolsGap3"));
  MenuTabWidth = tools.addMenu(QStringLiteral("Tab &Width"));
  MenuTabWidth->setObjectName(QStringLiteral("MenuToolsTabWidth"));
  MenuTabWidth->menuAction()->setStatusTip(QStringLiteral("Set the width of a tab"));
  auto* widths = new QActionGroup(this);
  widths->setExclusive(true);
  for (size_t i = 0; i < kTabWidths.size(); ++i) {
    const QString width = QString::number(kTabWidths[i]);
    // The ampersand makes the digit the access key: width 8 gives the caption &8 and the object
    // name MenuToolsTabWidth8.
    QAction* item = MenuTabWidth->addAction(QStringLiteral("&") + width);
    item->setObjectName(QStringLiteral("MenuToolsTabWidth") + width);
    item->setStatusTip(QStringLiteral("Tabs ") + width + QStringLiteral(" characters wide"));
    item->setCheckable(true);
    widths->addAction(item);
    MenuTabWidthItems[i] = item;
  }
  MenuInsertSpaces = AddCheck(tools, "MenuToolsInsertSpaces", QStringLiteral("Insert &Spaces"),
                              QStringLiteral("Tab and Indent insert spaces to the next tab stop"));
  MenuSmartIndent =
      AddCheck(tools, "MenuToolsSmartIndent", QStringLiteral("Smart &Indent"),
               QStringLiteral("Indent one level more after a line that opens a block"));
  MenuAutoClose = AddCheck(tools, "MenuToolsAutoClose", QStringLiteral("Auto-&Close Brackets"),
                           QStringLiteral("Close brackets, quotes and tags as they are typed"));
  MenuTrimOnSave =
      AddCheck(tools, "MenuToolsTrimOnSave", QStringLiteral("Trim Trailing Whitespace on Sa&ve"),
               QStringLiteral("Remove blanks at the ends of all lines at each save"));
  SetValues({});
  // The signal is triggered, not toggled: it comes from the user's choice and not from setChecked,
  // so SetValues can set the items one after another without an ApplyToAll for each. When it
  // arrives the group has already moved the check mark, and Values reads the new width.
  for (QAction* item : MenuTabWidthItems)
    connect(item, &QAction::triggered, this,
            [this] { m_form.RunCommand([this] { ApplyToAll(); }); });
  for (QAction* item : {MenuInsertSpaces, MenuSmartIndent, MenuAutoClose, MenuTrimOnSave})
    connect(item, &QAction::triggered, this,
            [this] { m_form.RunCommand([this] { ApplyToAll(); }); });
}

// The check marks are the only copy of the options here, so they are read afresh at each call.
// Were no width checked, the struct's 4 would stand.
TEditOptionValues TEditOptions::Values() const {
  TEditOptionValues v;
  for (size_t i = 0; i < kTabWidths.size(); ++i)
    if (MenuTabWidthItems[i]->isChecked()) v.tabWidth = kTabWidths[i];
  v.typing.insertSpaces = MenuInsertSpaces->isChecked();
  v.typing.smartIndent = MenuSmartIndent->isChecked();
  v.typing.autoClose = MenuAutoClose->isChecked();
  v.trimOnSave = MenuTrimOnSave->isChecked();
  return v;
}

void TEditOptions::SetValues(const TEditOptionValues& v) {
  for (size_t i = 0; i < kTabWidths.size(); ++i)
    MenuTabWidthItems[i]->setChecked(kTabWidths[i] == v.tabWidth);
  MenuInsertSpaces->setChecked(v.typing.insertSpaces);
  MenuSmartIndent->setChecked(v.typing.smartIndent);
  MenuAutoClose->setChecked(v.typing.autoClose);
  MenuTrimOnSave->setChecked(v.trimOnSave);
  // setChecked does not emit triggered, so the editors have to be told here.
  ApplyToAll();
}

// Passes on only what differs from the editor's present state. trimOnSave is left out, as it has
// no editor setting here and is asked for through TrimOnSave.
void TEditOptions::ApplyTo(TEditorControl& editor) const {
  const TEditOptionValues v = Values();
  if (editor.TabWidth() != v.tabWidth) editor.SetTabWidth(v.tabWidth);
  if (!(editor.TypingOptions() == v.typing)) editor.SetTypingOptions(v.typing);
}

bool TEditOptions::TrimOnSave() const {
  return MenuTrimOnSave->isChecked();
}

void TEditOptions::ApplyToAll() {
  for (int i = 0; i < m_form.DocumentCount(); ++i)
    if (TTabSheet* sheet = m_form.Document(i)) ApplyTo(*sheet->Editor());
}
