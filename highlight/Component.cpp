// Ownership and destruction notification for components.
#include "highlight/Component.h"

#include <algorithm>

// Implements owning components and the mutual links by which one learns of another's destruction.
// A destroyed component first frees its children, newest first, then cuts each link and notifies
// the linked component. A link is stored in both m_freeNotifies lists, so whichever side dies
// first removes itself from the survivor. The base Assign accepts no source and throws, leaving
// derived types to override it with a copy of what they recognise.
void TPersistent::Assign(const TPersistent& source) {
  AssignError(source);
}

void TPersistent::AssignError(const TPersistent& source) const {
  throw EConvertError("Cannot assign a " + std::string(source.ClassName()) + " to a " +
                      std::string(ClassName()));
}

TComponent::TComponent(TComponent* owner) : m_owner(owner) {}

TComponent::~TComponent() {
  m_destroying = true;
  while (!m_components.empty()) {
    // Taken off the list before it is destroyed, so code run by its destructor never meets a
    // half-destroyed child in m_components.
    std::unique_ptr<TComponent> last = std::move(m_components.back());
    m_components.pop_back();
    last.reset();
  }
  // Tell everyone linked to us; each may unlink others while being told, so work on a copy
  // and re-check membership.
  std::vector<TComponent*> linked = m_freeNotifies;
  for (TComponent* other : linked) {
    if (std::find(m_freeNotifies.begin(), m_freeNotifies.end(), other) == m_freeNotifies.end())
      continue;
    // Both sides are cut before the call, so if Notification destroys `other`, its destructor
    // finds no link back to this component.
    Unlink(other);
    other->Unlink(this);
    other->Notification(this, TOperation::opRemove);
  }
}

void TComponent::AdoptComponent(std::unique_ptr<TComponent> component) {
  if (!component) return;
  component->m_owner = this;
  m_components.push_back(std::move(component));
}

// The pointer is only compared, so null or a component owned elsewhere changes nothing.
void TComponent::DestroyComponent(TComponent* component) {
  auto it = std::find_if(m_components.begin(), m_components.end(),
                         [component](const auto& owned) { return owned.get() == component; });
  if (it == m_components.end()) return;
  std::unique_ptr<TComponent> doomed = std::move(*it);
  m_components.erase(it);
  doomed.reset();
}

TComponent* TComponent::ComponentAt(int index) const {
  if (index < 0 || index >= ComponentCount()) return nullptr;
  return m_components[static_cast<size_t>(index)].get();
}

void TComponent::FreeNotification(TComponent* listener) {
  if (!listener || listener == this) return;
  if (std::find(m_freeNotifies.begin(), m_freeNotifies.end(), listener) == m_freeNotifies.end())
    m_freeNotifies.push_back(listener);
  auto& theirs = listener->m_freeNotifies;
  if (std::find(theirs.begin(), theirs.end(), this) == theirs.end()) theirs.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* listener) {
  if (!listener) return;
  Unlink(listener);
  listener->Unlink(this);
}

void TComponent::Unlink(TComponent* other) {
  m_freeNotifies.erase(std::remove(m_freeNotifies.begin(), m_freeNotifies.end(), other),
                       m_freeNotifies.end());
}

void TComponent::Notification(TComponent*, TOperation) {}
