#pragma once
// GameObject: a scene object. It has a name, a tag, a layer (0..31), its own
// active flag, one Transform and an ordered list of components, and belongs
// to one scene, which owns it.
//
// Raw GameObject* and component pointers are valid within the frame they were
// obtained in; keep a Ref<T> across frames.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
 public:
  /// Makes an empty, active object with a Transform in the active scene.
  static GameObject* New(std::string name = "GameObject");
  ~GameObject() override;

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  const std::string& tag() const { return tag_; }
  void tag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void layer(int l);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activates or deactivates; runs OnCreate/OnEnable or OnDisable down the subtree.
  void SetActive(bool on);

  /// Adds a component of type T; OnCreate/OnEnable run before it returns when
  /// this object is active in the hierarchy.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    AddComponent(std::move(c), ComponentOps::Of<T>());
    return raw;
  }
  /// Adds a component made elsewhere (the type registry, Instantiate).
  Component* AddComponent(std::unique_ptr<Component> c, const ComponentOps& ops);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// Self first, then the subtree in pre-order; inactive objects skipped unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// Self, then each ancestor.
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  explicit GameObject(std::string name, Scene* scene);

  // Recomputes activeInHierarchy below this object and runs the lifecycle.
  void RefreshActivation();
  void CollectActivation(std::vector<Ref<GameObject>>& changed);
  static void RunActivation(const std::vector<Ref<GameObject>>& changed);
  void ActivateComponents();
  void DeactivateComponents();
  bool ParentActive() const;

 public:
  // Lifecycle steps shared with Behaviour::enabled (engine use only).
  static void CreateComponent(Component& c);
  static void EnableComponent(Component& c);
  static void DisableComponent(Component& c);

 private:
  bool tearingDown_ = false;

  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool awakened_ = false;  // the object has been active once: components created
  std::vector<std::unique_ptr<Component>> components_;

  // A template inside a template, kept as its root alone: source's children are
  // copied in (before this object's own) when this object is instantiated.
  struct Link {
    Ref<GameObject> source;
    // Each of source's components and the one copied from it here.
    std::vector<std::pair<const Component*, const Component*>> components;
    std::shared_ptr<void> owner;  // keeps source alive until its template takes it
  };
  std::unique_ptr<Link> link_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine

#include "engine/core/Transform.h"

namespace engine {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children())
    if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  std::vector<const GameObject*> stack{this};
  // Pre-order: push children in reverse so the first child is visited first.
  while (!stack.empty()) {
    const GameObject* go = stack.back();
    stack.pop_back();
    if (!includeInactive && !go->activeInHierarchy_) continue;
    for (auto& c : go->components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    auto& ch = go->transform_->children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform_; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace engine
