// The Highlighting menu's choice of rules: "Modern Syntax" switches every highlighter that
// has today's rules, "SQL Dialect" picks the SQL highlighter's keyword lists. Both are kept
// in the settings; an unknown stored dialect leaves the default one.
#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "app/FormMain.h"
#include "app/Highlighters.h"
#include "app/TabSheet.h"
#include "platform/editor/EditorControl.h"

// Builds the two syntax choices and carries each change to the shared highlighters and on to the
// open editors. The click handlers and ApplySyntaxChoice first change m_highlighters, then call
// RescanHighlightedEditors, because text scanned earlier still shows the old rules.
// BuildSyntaxItems has to run before ApplySyntaxChoice, which uses the check items and the
// MenuViewHighlightingDialects list filled here.
void TFormMain::BuildSyntaxItems() {
  MenuViewHighlighting->addSeparator();
  MenuViewHighlightingModern =
      AddCheck(MenuViewHighlighting, "MenuViewHighlightingModern", QStringLiteral("Modern Syntax"),
               {}, false, QStringLiteral("Highlight languages as their current standards define them"),
               &TFormMain::MenuViewHighlightingModernClick);
  MenuViewHighlightingSQLDialect = MenuViewHighlighting->addMenu(QStringLiteral("SQL Dialect"));
  MenuViewHighlightingSQLDialect->setObjectName(QStringLiteral("MenuViewHighlightingSQLDialect"));
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  for (const std::string_view dialect : THighlighters::SQLDialectNames()) {
    const QString name = QString::fromLatin1(dialect.data(), qsizetype(dialect.size()));
    const QByteArray objectName = "MenuViewHighlightingSQLDialect" + name.toLatin1();
    QAction* item = AddCheck(MenuViewHighlightingSQLDialect, objectName.constData(), name, {},
                             dialect == THighlighters::kDefaultSQLDialect,
                             QStringLiteral("Highlight SQL as this dialect"), nullptr);
    // The stored name is the key that the click handler and ApplySyntaxChoice read back, so it
    // must stay spelled as in SQLDialectNames.
    item->setData(name);
    group->addAction(item);
    connect(item, &QAction::triggered, this,
            [this, item] { RunCommand([this, item] { MenuViewHighlightingDialectClick(item); }); });
    MenuViewHighlightingDialects.push_back(item);
  }
}

void TFormMain::MenuViewHighlightingModernClick() {
  const TSynSyntax syntax =
      MenuViewHighlightingModern->isChecked() ? TSynSyntax::Modern : TSynSyntax::Classic;
  if (syntax == m_highlighters->Syntax()) return;
  m_highlighters->SetSyntax(syntax);
  RescanHighlightedEditors();
}

void TFormMain::MenuViewHighlightingDialectClick(QAction* item) {
  item->setChecked(true);
  const std::string dialect = item->data().toString().toStdString();
  if (dialect == m_highlighters->SQLDialectName()) return;
  // The name comes from SQLDialectNames, so a throw here means there is no SQL highlighter, and
  // the editors need no rescan.
  try {
    m_highlighters->SetSQLDialect(dialect);
  } catch (const std::invalid_argument&) {
    return;  // SQL is not built
  }
  RescanHighlightedEditors();
}

// setChecked does not emit triggered, so the click handlers stay out of this and one rescan at the
// end serves both choices. A dialect that matches no item changes neither the check nor the
// highlighter.
void TFormMain::ApplySyntaxChoice(bool modern, const QString& dialect) {
  MenuViewHighlightingModern->setChecked(modern);
  m_highlighters->SetSyntax(modern ? TSynSyntax::Modern : TSynSyntax::Classic);
  for (QAction* item : MenuViewHighlightingDialects) {
    if (item->data().toString() != dialect) continue;
    item->setChecked(true);
    try {
      m_highlighters->SetSQLDialect(dialect.toStdString());
    } catch (const std::invalid_argument&) {
    }
  }
  RescanHighlightedEditors();
}

// Takes the same highlighter off and puts it back, so an editor keeps its language; documents
// without an editor or a highlighter are passed over.
void TFormMain::RescanHighlightedEditors() {
  for (int i = 0; i < DocumentCount(); ++i) {
    TEditorControl* editor = Document(i)->Editor();
    TSynCustomHighlighter* highlighter = editor ? editor->Highlighter() : nullptr;
    if (!highlighter) continue;
    // Attaching scans the whole text again.
    editor->SetHighlighter(nullptr);
    editor->SetHighlighter(highlighter);
  }
}
