// Display columns along one line of many megabytes (a minified script): marks every
// kSpacing bytes of the byte and display column reached there, so that finding the cell of
// a byte near the line's far end, or the byte of a cell, walks from the nearest mark rather
// than from the line's start. Marks outlive edits after them, as the model reports
// (LineColumnsTest).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/editor/EditorTypes.h"

class TEditorModel;

class TLineColumns {
 public:
  // Shorter lines are walked from their start.
  static constexpr int kMinLength = 64 * 1024;
  static constexpr int kSpacing = 64 * 1024;

  // As TCharNav::DisplayOf and ByteOfDisplay on the model's line, with its tab width.
  TDisplayColumn DisplayOf(const TEditorModel& model, TLineIndex line, TByteOffset at);
  TByteOffset ByteOfDisplay(const TEditorModel& model, TLineIndex line, TDisplayColumn column,
                            int* beyond);

 private:
  struct TMark {
    int byte;
    int column;
  };
  // Keeps the marks that still hold for this line at the model's revision.
  void Sync(const TEditorModel& model, TLineIndex line);
  // Adds one mark a spacing after the last; false at the line's end.
  bool Extend(const TEditorModel& model, TLineIndex line);

  int m_line = -1;
  int m_tabWidth = 0;
  std::uint64_t m_revision = 0;
  std::vector<TMark> m_marks;  // by byte; the first is (0, 0)
};
