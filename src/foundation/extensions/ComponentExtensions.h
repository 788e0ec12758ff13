#pragma once
// Extension operations on components and scene-object hierarchies. A
// hierarchy is an object and all its descendants, children in sibling order,
// each object before its children (depth first).
//  - GetComponentHierarchy<T>: the first T found; on each object only its first
//    T is looked at, and counts when func is absent or accepts it.
//  - GetComponentsHierarchy<T>: every T, filtered by func(component, depth),
//    where depth counts the levels above that contributed a component.
//  - GetCopyOf: copies other's authored state into obj (same runtime type only).
//  - AddComponent: a new T on obj, copied from component.
//  - RecursiveAction: action on t, then on each child's hierarchy in order.
#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Corvale::Tools::Extensions {

/// Raised by GetCopyOf when the two components are of different types.
class TypeNotCompatibleError : public std::runtime_error {
 public:
  TypeNotCompatibleError() : std::runtime_error("Type not compatible Exception") {}
};

template <class T>
T* GetComponentHierarchy(const engine::Transform* from,
                         const std::function<bool(T*)>& func = nullptr) {
  if (!from) return nullptr;
  if (T* c = from->gameObject()->GetComponent<T>(); c && (!func || func(c))) return c;
  for (engine::Transform* child : from->children())
    if (T* c = GetComponentHierarchy<T>(child, func)) return c;
  return nullptr;
}
template <class T>
T* GetComponentHierarchy(const engine::GameObject* from,
                         const std::function<bool(T*)>& func = nullptr) {
  return from ? GetComponentHierarchy<T>(from->transform(), func) : nullptr;
}

namespace detail {
template <class T>
void CollectHierarchy(const engine::Transform* from, int depth,
                      const std::function<bool(T*, int)>& func, std::vector<T*>& out) {
  if (!from) return;
  bool kept = false;
  for (T* c : from->gameObject()->GetComponents<T>()) {
    if (!func || func(c, depth)) {
      out.push_back(c);
      kept = true;
    }
  }
  const int next = kept ? depth + 1 : depth;
  // A copy: func may reparent objects while the walk goes on.
  auto children = from->children();
  for (engine::Transform* child : children) CollectHierarchy(child, next, func, out);
}
}  // namespace detail

template <class T>
std::vector<T*> GetComponentsHierarchy(const engine::Transform* from, int depth,
                                       const std::function<bool(T*, int)>& func = nullptr) {
  std::vector<T*> out;
  detail::CollectHierarchy<T>(from, depth, func, out);
  return out;
}
template <class T>
std::vector<T*> GetComponentsHierarchy(const engine::Transform* from,
                                       const std::function<bool(T*, int)>& func = nullptr) {
  return GetComponentsHierarchy<T>(from, 0, func);
}
template <class T>
std::vector<T*> GetComponentsHierarchy(const engine::GameObject* from,
                                       const std::function<bool(T*, int)>& func = nullptr) {
  return from ? GetComponentsHierarchy<T>(from->transform(), 0, func) : std::vector<T*>{};
}

/// Copies the authored state of other into obj and returns obj. Throws
/// TypeNotCompatibleError when their runtime types differ (nothing is copied).
/// A field that cannot be copied is logged ("Can't resolve property : ...")
/// and skipped.
engine::Component* GetCopyOf(engine::Component* obj, const engine::Component* other);
template <class T>
T* GetCopyOf(T* obj, const T* other) {
  return static_cast<T*>(GetCopyOf(static_cast<engine::Component*>(obj),
                                   static_cast<const engine::Component*>(other)));
}

/// Adds a new T to obj and copies component into it with GetCopyOf.
template <class T>
T* AddComponent(engine::GameObject* obj, const T* component) {
  if (!obj) return nullptr;
  T* added = obj->AddComponent<T>();
  if (component) GetCopyOf<T>(added, component);
  return added;
}

void RecursiveAction(engine::Transform* t, const std::function<void(engine::Transform*)>& action);

}  // namespace Corvale::Tools::Extensions
