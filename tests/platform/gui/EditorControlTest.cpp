#include "platform/editor/EditorControl.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "platform/editor/EditorModel.h"
#include "tests/support/TestHighlighters.h"

TEST(EditorControlSmoke, Paints) {
  TEditorControl editor;
  editor.resize(500, 200);
  TTestSyn syn;
  syn.StyleAt(0)->SetForeground(clRed);
  editor.SetText("hello \"world\nstill string\" # done\n\tx = y");
  editor.SetHighlighter(&syn);
  editor.SetOptions(editor.Options() | eoShowSpecialChars);
  editor.show();
  editor.SetSelection({3, 1}, {5, 2});
  editor.grab().save("/tmp/editor.png");
}
