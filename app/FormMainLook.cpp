// The look of the text: View > Colour Scheme, kept in the settings under a key of its own, and
// Tools > Go to Matching Bracket. A scheme colours the highlighters' styles (shared by every
// editor), each editor's own colours and the explorer's lists; printing keeps its black on
// white, being configured apart.
#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QTableView>

#include "app/ColourSchemes.h"
#include "app/FormMain.h"
#include "app/Highlighters.h"
#include "app/TabSheet.h"
#include "app/explorer/ExplorerPanel.h"
#include "app/explorer/SystemTreeView.h"
#include "platform/editor/EditorControl.h"

// Needs MenuView, so BuildSearchAndViewMenus calls it once that menu stands. The checked item is
// itself the record of the chosen scheme: ColourSchemeChoice reads it, and no other field here
// holds the choice.
void TFormMain::BuildColourSchemeItems() {
  MenuView->addSeparator();
  MenuViewColourScheme = MenuView->addMenu(QStringLiteral("&Colour Scheme"));
  MenuViewColourScheme->setObjectName(QStringLiteral("MenuViewColourScheme"));
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  struct TItem {
    TColourSchemeKind kind;
    const char* caption;
    const char* hint;
  };
  const TItem items[] = {
      {TColourSchemeKind::Classic, "&Classic", "The program's long-standing colours"},
      {TColourSchemeKind::Light, "&Light", "Dark text on a light page, for contrast"},
      {TColourSchemeKind::Dark, "&Dark", "Light text on a dark page, for contrast"},
      {TColourSchemeKind::FollowSystem, "&Follow System",
       "Light or Dark as the desktop's colours are"},
  };
  for (const TItem& entry : items) {
    const std::string_view name = ColourSchemeName(entry.kind);
    const QString data = QString::fromLatin1(name.data(), qsizetype(name.size()));
    QString objectName = QStringLiteral("MenuViewColourScheme") + data;
    // A scheme name of two words would otherwise put a blank into the object name. The data set
    // below keeps the name unchanged.
    objectName.remove(QLatin1Char(' '));
    // No handler is passed, because the click handler needs to know its item and Bind can only
    // call methods without arguments. The connection below supplies the item.
    QAction* item = AddCheck(
        MenuViewColourScheme, objectName.toLatin1().constData(), QString::fromLatin1(entry.caption),
        {}, entry.kind == TColourSchemeKind::Classic, QString::fromLatin1(entry.hint), nullptr);
    item->setData(data);
    group->addAction(item);
    connect(item, &QAction::triggered, this,
            [this, item] { RunCommand([this, item] { MenuViewColourSchemeClick(item); }); });
    MenuViewColourSchemeItems.push_back(item);
  }
}

void TFormMain::MenuViewColourSchemeClick(QAction* item) {
  // The mark must be set first, since ApplyColourScheme finds the scheme through it. The exclusive
  // group clears the previous mark.
  item->setChecked(true);
  ApplyColourScheme();
}

// Returns the checked item's scheme name, in the form that ApplyColourSchemeChoice accepts.
// Without a checked item, as before the menu is built, the answer is Classic.
QString TFormMain::ColourSchemeChoice() const {
  for (const QAction* item : MenuViewColourSchemeItems)
    if (item->isChecked()) return item->data().toString();
  return QStringLiteral("Classic");
}

void TFormMain::ApplyColourSchemeChoice(const QString& name) {
  TColourSchemeKind kind;
  // An unknown name, such as one from a damaged setting, changes neither the marks nor the
  // colours.
  if (!ColourSchemeFromName(name.toStdString(), kind)) return;
  // setChecked emits toggled but not triggered, so the click handler stays quiet and the scheme is
  // applied once, below.
  for (QAction* item : MenuViewColourSchemeItems)
    if (item->data().toString() == name) item->setChecked(true);
  ApplyColourScheme();
}

// Collects the highlighters, editors and lists anew on each call, so documents opened or closed
// since the last call are accounted for. An editor created later gets no colours from an earlier
// call.
void TFormMain::ApplyColourScheme() {
  TColourSchemeKind kind = TColourSchemeKind::Classic;
  ColourSchemeFromName(ColourSchemeChoice().toStdString(), kind);
  std::vector<TSynCustomHighlighter*> highlighters;
  for (const THighlighters::TInstance& instance : m_highlighters->Instances())
    highlighters.push_back(instance.highlighter);
  std::vector<TEditorControl*> editors;
  for (int i = 0; i < DocumentCount(); ++i) editors.push_back(Document(i)->Editor());
  std::vector<QWidget*> lists;
  // Without an explorer panel the list stays empty and the scheme covers the highlighters and
  // editors alone.
  if (ExplorerPanel) {
    lists.push_back(ExplorerPanel->ExplorerFiles());
    lists.push_back(ExplorerPanel->ExplorerTree());
  }
  m_colourSchemes->Apply(kind, highlighters, editors, lists);
}

// Called right after Trim Trailing Whitespace is added, since items stand in the order they are
// added. MenuTools must exist by then.
void TFormMain::BuildMatchBracketItem() {
  // The typing options that come after it begin with MenuToolsGap3.
  MenuTools->addSeparator()->setObjectName(QStringLiteral("MenuToolsGap5"));
  MenuToolsMatchBracket = AddItem(
      MenuTools, "MenuToolsMatchBracket", QStringLiteral("Go to Matching Bracket"),
      QKeySequence(Qt::CTRL | Qt::Key_M),
      QStringLiteral("Move to the bracket or tag that pairs with the one at the caret"),
      &TFormMain::MenuToolsMatchBracketClick);
}

void TFormMain::MenuToolsMatchBracketClick() {
  if (TEditorControl* editor = CurrentEditor()) editor->JumpToMatch();
}
