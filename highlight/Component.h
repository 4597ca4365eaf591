// The component model the highlighters live in: a component may own others and destroys
// them with itself, and anyone holding a plain pointer to a component can ask to be told
// when it dies, so that no reference outlives its target.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Raised when Assign is given a source of the wrong kind.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised when a sorted list that refuses duplicates is given one.
class EStringListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Base of everything that can be assigned from another object of a compatible kind.
class TPersistent {
 public:
  virtual ~TPersistent() = default;
  virtual std::string_view ClassName() const { return "TPersistent"; }
  virtual void Assign(const TPersistent& source);

 protected:
  [[noreturn]] void AssignError(const TPersistent& source) const;
};

enum class TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* owner = nullptr);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  std::string_view ClassName() const override { return "TComponent"; }

  // The owner given at construction; it owns this component only once InsertComponent
  // has handed it over.
  TComponent* Owner() const { return m_owner; }
  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  // Takes ownership: the component is destroyed with this one (last inserted first).
  template <class T>
  T* InsertComponent(std::unique_ptr<T> component) {
    T* raw = component.get();
    AdoptComponent(std::unique_ptr<TComponent>(std::move(component)));
    return raw;
  }
  // Destroys an owned component now.
  void DestroyComponent(TComponent* component);
  int ComponentCount() const { return static_cast<int>(m_components.size()); }
  TComponent* ComponentAt(int index) const;

  // After this, `listener` receives Notification(this, opRemove) when this component is
  // destroyed. The link is mutual: when the listener dies first, it is forgotten here.
  void FreeNotification(TComponent* listener);
  void RemoveFreeNotification(TComponent* listener);

  // True from the start of destruction on.
  bool Destroying() const { return m_destroying; }

 protected:
  virtual void Notification(TComponent* component, TOperation operation);
  // Derived destructors that still need their own state while being torn down call this
  // first, so that Destroying() is already true for everything they trigger.
  void BeginDestruction() { m_destroying = true; }

 private:
  void AdoptComponent(std::unique_ptr<TComponent> component);
  void Unlink(TComponent* other);

  TComponent* m_owner = nullptr;
  std::string m_name;
  std::vector<std::unique_ptr<TComponent>> m_components;
  std::vector<TComponent*> m_freeNotifies;
  bool m_destroying = false;
};
