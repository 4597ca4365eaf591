// Shared set-up of the search tests.
#include "tests/app/search/SearchTestSupport.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "app/search/SearchHistory.h"

namespace searchtest {

// Turns marked strings into editor states and back, and drives the dialogs for the tests.
// SetMarked strips the marks while counting positions, and Marked puts them back from the editor's
// caret and selection, so a test can compare plain strings. The fixture ties the editor's replace
// question to the Replace dialog, and WhileModal lets a test act while a dialog blocks its caller.
void SetMarked(TEditorControl& editor, const QString& marked) {
  const std::string bytes = marked.toStdString();
  std::string text;
  TBufferCoord caret;
  TBufferCoord anchor;
  bool hasAnchor = false;
  TBufferCoord at;
  for (const char c : bytes) {
    // A mark takes up no column. In a second line "a[b|c" the text is "abc", with the anchor at
    // column 2 and the caret at column 3.
    if (c == '|') {
      caret = at;
    } else if (c == '[') {
      anchor = at;
      hasAnchor = true;
    } else {
      text += c;
      if (c == '\n') {
        ++at.line;
        at.column = 1;
      } else {
        ++at.column;
      }
    }
  }
  editor.SetText(text);
  // The text goes in first because the positions refer to it. Without "[" both ends are the caret,
  // which selects nothing.
  editor.SetSelection(hasAnchor ? anchor : caret, caret);
}

QString Marked(const TEditorControl& editor) {
  std::vector<std::string> lines;
  for (int i = 0; i < editor.LineCount(); ++i) lines.push_back(editor.Line(i));
  // Gives the caret mark a line to go into when the editor has none.
  if (lines.empty()) lines.emplace_back();
  const TBufferCoord caret = editor.CaretXY();
  // Later marks first, so that the earlier ones keep their place.
  std::vector<std::pair<TBufferCoord, char>> marks{{caret, '|'}};
  if (editor.SelAvail()) {
    // The anchor is whichever end of the block the caret is not on, so the direction of the
    // selection survives.
    const TBufferCoord anchor =
        editor.BlockBegin() == caret ? editor.BlockEnd() : editor.BlockBegin();
    marks.emplace_back(anchor, '[');
  }
  // Sorts in descending order. With "abc", caret 3 and anchor 2, "|" goes in first and "[" second,
  // giving "a[b|c"; the other way round would give "a[|bc".
  std::sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return b < a; });
  for (const auto& [coord, mark] : marks) {
    std::string& line = lines[static_cast<size_t>(coord.line - 1)];
    // A column past the end of the line puts the mark at the line's end.
    line.insert(std::min(line.size(), static_cast<size_t>(coord.column - 1)), 1, mark);
  }
  std::string all;
  for (size_t i = 0; i < lines.size(); ++i) all += (i ? "\n" : "") + lines[i];
  return QString::fromStdString(all);
}

// Sets every option, so a letter left out switches its option off. "a" has no effect on the Find
// dialog.
void CheckOptions(TSearchDialog& dialog, const QString& letters) {
  dialog.BoxOptionsCase->setChecked(letters.contains(QLatin1Char('c')));
  dialog.BoxOptionsWhole->setChecked(letters.contains(QLatin1Char('w')));
  if (letters.contains(QLatin1Char('b')))
    dialog.BoxDirectionBackwards->setChecked(true);
  else
    dialog.BoxDirectionForwards->setChecked(true);
  dialog.BoxRegularExpression->setChecked(letters.contains(QLatin1Char('e')));
  dialog.BoxWrapAround->setChecked(letters.contains(QLatin1Char('o')));
  if (auto* replace = qobject_cast<TFormReplace*>(&dialog))
    replace->BoxOptionsReplaceAll->setChecked(letters.contains(QLatin1Char('a')));
}

bool WhileModal(TSearchDialog& dialog, const std::function<void()>& show,
                const std::function<void()>& inside) {
  bool leftOpen = false;
  bool ran = false;
  // The zero timer is queued before show() blocks, so it fires inside the dialog's own event loop.
  QTimer::singleShot(0, &dialog, [&] {
    ran = true;
    if (dialog.isVisible()) inside();
    // Read after inside(), which may have closed the dialog itself. Otherwise reject() ends the
    // modal loop and lets show() return.
    leftOpen = dialog.isVisible();
    if (leftOpen) dialog.reject();
  });
  show();
  // A dialog that was never shown leaves the timer to run now.
  if (!ran) QCoreApplication::processEvents();
  return leftOpen;
}

// The box and the editor are children of m_window, which deletes them.
TTestHost::TTestHost() {
  m_window.resize(500, 300);
  auto* column = new QVBoxLayout(&m_window);
  m_box = new QComboBox(&m_window);
  SearchHistory::Prepare(*m_box);
  m_editor = new TEditorControl(&m_window);
  column->addWidget(m_box);
  column->addWidget(m_editor);
  m_window.show();
}

// Reports a std::exception through the user interface instead of letting it reach the test.
void TTestHost::RunCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    UserInterface().ShowException(&m_window, QString::fromUtf8(error.what()));
  }
}

TSearchFixture::TSearchFixture() {
  // The callback keeps this fixture's address, so the fixture must stay where it was built.
  Editor().SetOnReplaceText(
      [this](const std::string& search, const std::string& replacement, int line, int column) {
        return replace.EditorReplaceText(search, replacement, line, column);
      });
}

TSearchFixture::~TSearchFixture() = default;

QStringList Items(const QComboBox& box) {
  QStringList items;
  for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
  return items;
}

}  // namespace searchtest
