// Display columns along a line of many kilobytes, found from the marks kept along it, must be
// those a walk from the line's start finds, before and after edits in front of the marks,
// among them and behind them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/editor/CharNav.h"
#include "platform/editor/EditorModel.h"

namespace {

void ExpectWalkedColumns(TEditorModel& model, const std::string& where) {
  const TLineIndex line(0);
  const std::string text = model.LineString(0);
  const int size = static_cast<int>(text.size());
  for (int byte = 0; byte <= size; byte += 4099) {
    const TByteOffset at = TCharNav::Snap(text, TByteOffset(byte));
    ASSERT_EQ(model.DisplayOf(line, at), TCharNav::DisplayOf(text, at, model.TabWidth()))
        << where << ": byte " << at.Value();
  }
  const int last = TCharNav::DisplayOf(text, TByteOffset(size), model.TabWidth()).Value();
  for (int column = 0; column <= last + 10; column += 3001) {
    int beyond = -1;
    int walkedBeyond = -1;
    ASSERT_EQ(model.ByteOfDisplay(line, TDisplayColumn(column), &beyond),
              TCharNav::ByteOfDisplay(text, TDisplayColumn(column), model.TabWidth(),
                                      &walkedBeyond))
        << where << ": column " << column;
    ASSERT_EQ(beyond, walkedBeyond) << where << ": column " << column;
  }
}

TEST(LineColumns, MarksAlongALongLineGiveTheColumnsOfAWalkFromItsStart) {
  TEditorModel model;
  model.SetTabWidth(4);
  std::string line;
  // Tabs, two-byte and wide (two-cell) characters between plain runs.
  while (line.size() < 260000) line += "abc\tdéf 文字 ghijklmnopq\t\tr ";
  model.SetText(line);
  ExpectWalkedColumns(model, "as loaded");
  const struct {
    const char* name;
    std::function<void()> edit;
  } edits[] = {
      {"a tab typed near the end", [&] { model.SetCaretXY(250000, 1); model.TypeText("\t"); }},
      {"a wide character among the marks",
       [&] { model.SetCaretXY(130001, 1); model.TypeText("文"); }},
      {"a tab at the start", [&] { model.SetCaretXY(1, 1); model.TypeText("\t"); }},
      {"undone", [&] { model.Undo(); }},
      {"another tab width", [&] { model.SetTabWidth(8); }},
  };
  for (const auto& edit : edits) {
    edit.edit();
    ExpectWalkedColumns(model, edit.name);
  }
}

}  // namespace
