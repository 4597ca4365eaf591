// Scopes the editing commands share: one undo step for a whole command, and the normal
// selection mode while a command works in text positions.
#pragma once

#include "platform/editor/EditorModel.h"

// One undo step and one notification for everything the command does.
class TEditBlock {
 public:
  explicit TEditBlock(TEditorModel& model) : m_model(model) { m_model.BeginUndoBlock(); }
  ~TEditBlock() { m_model.EndUndoBlock(); }
  TEditBlock(const TEditBlock&) = delete;
  TEditBlock& operator=(const TEditBlock&) = delete;

 private:
  TEditorModel& m_model;
};

class TNormalSelection {
 public:
  explicit TNormalSelection(TEditorModel& model) : m_model(model), m_mode(model.SelectionMode()) {
    if (m_mode != TSelectionMode::smNormal) m_model.SetSelectionMode(TSelectionMode::smNormal);
  }
  ~TNormalSelection() {
    if (m_mode != TSelectionMode::smNormal) m_model.SetSelectionMode(m_mode);
  }
  TNormalSelection(const TNormalSelection&) = delete;
  TNormalSelection& operator=(const TNormalSelection&) = delete;

 private:
  TEditorModel& m_model;
  TSelectionMode m_mode;
};

