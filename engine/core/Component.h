#pragma once
// Component and Behaviour: what scene objects are made of.
//
// Lifecycle (called by the engine only):
//  - OnCreate when the component is added to, or instantiated in, an object
//    active in the hierarchy, or when its object first becomes active; OnEnable
//    follows at once when the behaviour is enabled. AddComponent runs both
//    before it returns. A scene load runs them object by object in file order.
//  - OnStart once, before the first update in which the behaviour is enabled
//    and active.
//  - OnUpdate / OnLateUpdate each frame while enabled and active.
//  - OnDisable on disabling, on deactivation of the object or an ancestor, and
//    before OnDestroy. OnDestroy runs only after OnCreate.
//  - A frame task started on a behaviour stops when the behaviour is destroyed
//    or its object becomes inactive in the hierarchy; disabling alone does not.
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/FrameTask.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
struct Collision;
struct ComponentOps;
struct TaskEntry;

/// Handle of a started frame task; empty when the task ended in its first step.
class CoroutineHandle {
 public:
  CoroutineHandle() = default;
  explicit operator bool() const { return !entry_.expired(); }
  bool operator==(const CoroutineHandle& o) const { return entry_.lock() == o.entry_.lock(); }

 private:
  friend class Engine;
  friend class Behaviour;
  friend class TaskScheduler;
  std::weak_ptr<TaskEntry> entry_;
};

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  /// Whether OnCreate has run.
  bool created() const { return created_; }

  // Lifecycle entry points, called by the engine.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  /// The app enters (true) or leaves (false) the background.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnCollisionEnter(const Collision&) {}

  /// Copy/create operations of the concrete class (set by AddComponent).
  const ComponentOps* ops() const { return ops_; }

 protected:
  Component();
  Component(const Component& other);

 private:
  friend class GameObject;
  friend class Engine;
  friend class Behaviour;
  friend class TaskScheduler;
  GameObject* gameObject_ = nullptr;
  const ComponentOps* ops_ = nullptr;
  bool created_ = false;
  bool tornDown_ = false;
  bool isBehaviour_ = false;
  bool enabled_ = true;        // always true for plain components
  bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
};

class Behaviour : public Component {
 public:
  bool enabled() const { return Component::enabled_; }
  void enabled(bool on);
  /// Enabled, created and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// Starts task on this behaviour: the first step runs now, later steps follow
  /// its wait instructions. Returns an empty handle when the task ended at once.
  CoroutineHandle StartCoroutine(FrameTask task);
  void StopCoroutine(const CoroutineHandle& handle);
  void StopAllCoroutines();

 protected:
  Behaviour();
  Behaviour(const Behaviour& other);

 private:
  friend class Engine;
  friend class GameObject;
  friend class TaskScheduler;
  void StopTasks();  // on deactivation/destroy: its tasks stop
  bool started_ = false;
  bool startQueued_ = false;
  bool hasTasks_ = false;  // started a task since its tasks last stopped
  unsigned taskEpoch_ = 0;
  int updateSlot_ = -1;
  int lateUpdateSlot_ = -1;
};

/// What the engine needs to know of a concrete component class.
struct ComponentOps {
  const std::type_info* type;
  std::unique_ptr<Component> (*copy)(const Component&);  // null when not copyable
  bool hasUpdate;
  bool hasLateUpdate;

  template <class T>
  static const ComponentOps& Of();
};

template <class T>
const ComponentOps& ComponentOps::Of() {
  static const ComponentOps ops = [] {
    ComponentOps o{};
    o.type = &typeid(T);
    if constexpr (std::is_copy_constructible_v<T>) {
      o.copy = [](const Component& c) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(c));
      };
    } else {
      o.copy = nullptr;
    }
    if constexpr (std::is_base_of_v<Behaviour, T>) {
      o.hasUpdate = !std::is_same_v<decltype(&T::OnUpdate), decltype(&Component::OnUpdate)>;
      o.hasLateUpdate =
          !std::is_same_v<decltype(&T::OnLateUpdate), decltype(&Component::OnLateUpdate)>;
    } else {
      o.hasUpdate = o.hasLateUpdate = false;
    }
    return o;
  }();
  return ops;
}

}  // namespace engine
