// Undo items and the undo and redo lists.
#include "platform/editor/UndoList.h"

namespace {

void PutNumber(std::string& codes, std::uint64_t value) {
  while (value >= 0x80) {
    codes += static_cast<char>(static_cast<std::uint8_t>(value) | 0x80);
    value >>= 7;
  }
  codes += static_cast<char>(value);
}

std::uint64_t GetNumber(const char*& at) {
  std::uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<std::uint8_t>(*at++);
    value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if (!(byte & 0x80)) return value;
  }
}

// Distances are never negative for sorted edits; they are coded with a sign all the same, so
// that edits in another order still come back exactly.
void PutSigned(std::string& codes, std::int64_t value) {
  PutNumber(codes,
            (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

std::int64_t GetSigned(const char*& at) {
  const std::uint64_t coded = GetNumber(at);
  return static_cast<std::int64_t>(coded >> 1) ^ -static_cast<std::int64_t>(coded & 1);
}

}  // namespace

class TUndoItem::TReader {
 public:
  TReader(const TUndoItem& item, const TStep& step)
      : m_step(step),
        m_codes(item.m_codes.data() + step.codesAt),
        m_pool(std::string_view(item.m_pool).substr(step.poolAt)) {}

  TReplacement Next() {
    TReplacement r;
    r.offset = m_end + GetSigned(m_codes);
    r.removedLength = static_cast<std::int64_t>(GetNumber(m_codes));
    r.insertedLength = static_cast<std::int64_t>(GetNumber(m_codes));
    const auto removed = static_cast<size_t>(r.removedLength);
    const auto inserted = static_cast<size_t>(r.insertedLength);
    r.removed = m_pool.substr(m_at, removed);
    r.inserted = m_pool.substr(m_at + removed, inserted);
    if (!m_step.uniform) m_at += removed + inserted;
    m_end = r.offset + r.removedLength;
    return r;
  }

 private:
  const TStep& m_step;
  const char* m_codes;
  std::string_view m_pool;
  size_t m_at = 0;
  std::int64_t m_end = 0;
};

void TUndoItem::AddStep(std::span<const TTextBuffer::TEdit> edits, const TTextBuffer& before) {
  TStep step{m_codes.size(), edits.size(), m_pool.size(), true};
  // Three bytes each when places are near and texts short, as in a Replace All.
  m_codes.reserve(m_codes.size() + 3 * edits.size());
  std::string removed;
  std::int64_t end = 0;
  for (size_t i = 0; i < edits.size(); ++i) {
    const TTextBuffer::TEdit& e = edits[i];
    removed.clear();
    before.AppendRange(removed, e.offset, e.offset + e.length);
    PutSigned(m_codes, e.offset - end);
    PutNumber(m_codes, removed.size());
    PutNumber(m_codes, e.text.size());
    end = e.offset + static_cast<std::int64_t>(removed.size());
    if (i > 0 && step.uniform) {
      const std::string_view first = std::string_view(m_pool).substr(step.poolAt);
      if (first.size() == removed.size() + e.text.size() && first.starts_with(removed) &&
          first.ends_with(e.text))
        continue;
      // The first that differs: the ones before it get their bytes of their own too.
      step.uniform = false;
      const std::string pair(first);
      m_pool.reserve(m_pool.size() + (i - 1) * pair.size());
      for (size_t k = 1; k < i; ++k) m_pool += pair;
    }
    m_pool += removed;
    m_pool += e.text;
  }
  m_steps.push_back(step);
}

void TUndoItem::Revert(const TApply& apply) const {
  std::vector<TTextBuffer::TEdit> edits;
  for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step) {
    // After the step, each replacement stands shifted by what the ones before it changed.
    edits.clear();
    edits.reserve(step->count);
    TReader reader(*this, *step);
    std::int64_t shift = 0;
    for (size_t i = 0; i < step->count; ++i) {
      const TReplacement r = reader.Next();
      edits.push_back({r.offset + shift, r.insertedLength, r.removed});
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
    TReader reader(*this, step);
    for (size_t i = 0; i < step.count; ++i) {
      const TReplacement r = reader.Next();
      edits.push_back({r.offset, r.removedLength, r.inserted});
    }
    apply(edits);
  }
}

bool TUndoItem::MergeRun(TUndoRun kind, const TTextBuffer::TEdit& edit, std::string_view removed) {
  if (kind == TUndoRun::urNone || kind != run || m_steps.size() != 1 || m_steps[0].count != 1)
    return false;
  // One step of one replacement: its bytes are the whole pool, the removed then the inserted.
  TReplacement r = TReader(*this, m_steps[0]).Next();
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
      break;
    case TUndoRun::urNone:
      return false;
  }
  // Growing the pool at its end (typing on, or deleting on) is an append.
  const auto recode = [this](std::int64_t offset, size_t removedLength, size_t insertedLength) {
    m_codes.clear();
    PutSigned(m_codes, offset);
    PutNumber(m_codes, removedLength);
    PutNumber(m_codes, insertedLength);
    m_steps[0] = TStep{0, 1, 0, true};
  };
  if (kind == TUndoRun::urTyping && removed.empty()) {
    m_pool += edit.text;
    recode(r.offset, r.removed.size(), r.inserted.size() + edit.text.size());
    return true;
  }
  if (kind == TUndoRun::urDelete) {
    m_pool += removed;
    recode(r.offset, r.removed.size() + removed.size(), 0);
    return true;
  }
  std::string removedAll;
  std::string inserted(r.inserted);
  if (kind == TUndoRun::urBackspace) {
    removedAll.assign(removed);
    removedAll += r.removed;
    r.offset = edit.offset;
  } else {
    removedAll.assign(r.removed);
    removedAll += removed;
  }
  inserted += edit.text;
  m_pool = removedAll + inserted;
  recode(r.offset, removedAll.size(), inserted.size());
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
