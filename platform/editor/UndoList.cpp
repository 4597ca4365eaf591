// Undo items and the undo and redo lists.
#include "platform/editor/UndoList.h"

void TUndoItem::AddStep(std::span<const TTextBuffer::TEdit> edits, const TTextBuffer& before) {
  TStep step{m_replacements.size(), edits.size()};
  size_t poolGrowth = 0;
  for (const auto& e : edits) poolGrowth += static_cast<size_t>(e.length) + e.text.size();
  m_pool.reserve(m_pool.size() + poolGrowth);
  m_replacements.reserve(m_replacements.size() + edits.size());
  for (size_t i = 0; i < edits.size(); ++i) {
    TReplacement r;
    r.offset = edits[i].offset;
    r.removedAt = static_cast<std::int64_t>(m_pool.size());
    r.removedLength = edits[i].length;
    before.AppendRange(m_pool, edits[i].offset, edits[i].offset + edits[i].length);
    r.insertedAt = static_cast<std::int64_t>(m_pool.size());
    r.insertedLength = static_cast<std::int64_t>(edits[i].text.size());
    m_pool += edits[i].text;
    m_replacements.push_back(r);
  }
  m_steps.push_back(step);
}

std::string_view TUndoItem::Removed(const TReplacement& r) const {
  return std::string_view(m_pool).substr(static_cast<size_t>(r.removedAt),
                                         static_cast<size_t>(r.removedLength));
}

std::string_view TUndoItem::Inserted(const TReplacement& r) const {
  return std::string_view(m_pool).substr(static_cast<size_t>(r.insertedAt),
                                         static_cast<size_t>(r.insertedLength));
}

void TUndoItem::Revert(const TApply& apply) const {
  std::vector<TTextBuffer::TEdit> edits;
  for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step) {
    // After the step, each replacement stands shifted by what the ones before it changed.
    edits.clear();
    edits.reserve(step->count);
    std::int64_t shift = 0;
    for (size_t i = step->first; i < step->first + step->count; ++i) {
      const TReplacement& r = m_replacements[i];
      edits.push_back({r.offset + shift, r.insertedLength, Removed(r)});
      shift += r.insertedLength - r.removedLength;
    }
    apply(edits);
  }
}

void TUndoItem::Apply(const TApply& apply) const {
  std::vector<TTextBuffer::TEdit> edits;
  for (const TStep& step : m_steps) {
    edits.clear();
    edits.reserve(step.count);
    for (size_t i = step.first; i < step.first + step.count; ++i) {
      const TReplacement& r = m_replacements[i];
      edits.push_back({r.offset, r.removedLength, Inserted(r)});
    }
    apply(edits);
  }
}

bool TUndoItem::MergeRun(TUndoRun kind, const TTextBuffer::TEdit& edit, std::string_view removed) {
  if (kind == TUndoRun::urNone || kind != run || m_steps.size() != 1 || m_steps[0].count != 1)
    return false;
  TReplacement& r = m_replacements.back();
  std::int64_t newOffset = r.offset;
  switch (kind) {
    case TUndoRun::urTyping:
      // Typing goes on where the run's inserted text ends.
      if (edit.offset != r.offset + r.insertedLength) return false;
      break;
    case TUndoRun::urDelete:
      // Delete takes the characters after the run's place, one by one.
      if (edit.offset != r.offset || r.insertedLength != 0 || !edit.text.empty()) return false;
      break;
    case TUndoRun::urBackspace:
      // Backspace takes the characters before it.
      if (edit.offset + edit.length != r.offset || r.insertedLength != 0 || !edit.text.empty())
        return false;
      newOffset = edit.offset;
      break;
    case TUndoRun::urNone:
      return false;
  }
  // The pool holds this replacement's removed bytes, then its inserted ones: growing either
  // at its end is an append.
  if (kind == TUndoRun::urTyping && removed.empty()) {
    m_pool += edit.text;
    r.insertedLength += static_cast<std::int64_t>(edit.text.size());
    return true;
  }
  if (kind == TUndoRun::urDelete) {
    m_pool += removed;
    r.removedLength += static_cast<std::int64_t>(removed.size());
    r.insertedAt = static_cast<std::int64_t>(m_pool.size());
    return true;
  }
  std::string removedAll;
  std::string inserted(Inserted(r));
  if (kind == TUndoRun::urBackspace) {
    removedAll.assign(removed);
    removedAll += Removed(r);
  } else {
    removedAll.assign(Removed(r));
    removedAll += removed;
  }
  inserted += edit.text;
  m_pool.clear();
  r.offset = newOffset;
  r.removedAt = 0;
  r.removedLength = static_cast<std::int64_t>(removedAll.size());
  m_pool += removedAll;
  r.insertedAt = static_cast<std::int64_t>(m_pool.size());
  r.insertedLength = static_cast<std::int64_t>(inserted.size());
  m_pool += inserted;
  return true;
}

void TUndoList::Push(std::unique_ptr<TUndoItem> item) {
  m_redo.clear();
  m_runOpen = item->run != TUndoRun::urNone;
  item->id = m_nextId++;
  m_undo.push_back(std::move(item));
}

TUndoItem* TUndoList::OpenRun() {
  return m_runOpen && !m_undo.empty() ? m_undo.back().get() : nullptr;
}

const TUndoItem* TUndoList::TakeUndo() {
  m_runOpen = false;
  if (m_undo.empty()) return nullptr;
  m_redo.push_back(std::move(m_undo.back()));
  m_undo.pop_back();
  return m_redo.back().get();
}

const TUndoItem* TUndoList::TakeRedo() {
  m_runOpen = false;
  if (m_redo.empty()) return nullptr;
  m_undo.push_back(std::move(m_redo.back()));
  m_redo.pop_back();
  return m_undo.back().get();
}

void TUndoList::Clear() {
  m_undo.clear();
  m_redo.clear();
  m_runOpen = false;
}
