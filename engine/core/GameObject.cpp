/*
 * Turns changes of the active flags into component lifecycle calls. A change passes through
 * CollectActivation, which settles the flags of the subtree, and then RunActivation, which calls
 * the components of the objects that changed. Flags on each component make creation happen once
 * and keep enabling and disabling paired. Callbacks may destroy objects or change flags again, so
 * the walks hold Refs and look at the state again after calling out.
 */
#include "engine/core/GameObject.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

// Lifecycle callbacks that throw are logged and the frame goes on.
template <class F>
void Guarded(Component& c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogError(std::string(what) + " of '" + c.gameObject()->name() + "' failed: " + e.what());
  } catch (...) {
    Debug::LogError(std::string(what) + " of '" + c.gameObject()->name() + "' failed");
  }
}

}  // namespace

GameObject* GameObject::New(std::string name) {
  return Engine::Current().NewGameObject(std::move(name));
}

// The Transform is wired by hand as the first component, because AddComponent refuses one.
GameObject::GameObject(std::string name, Scene* scene) : Object(std::move(name)), scene_(scene) {
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  t->ops_ = &ComponentOps::Of<Transform>();
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::layer(int l) {
  if (l < 0 || l > 31) {
    Debug::LogError(
        "A game object can only be in one layer. The layer needs to be in the range [0...31]");
    return;
  }
  layer_ = l;
}

// A root counts as having an active parent, so its own flag decides. In a scene still being built
// the answer is false, which holds callbacks back until a later refresh.
bool GameObject::ParentActive() const {
  if (!scene_ || scene_->building_ || scene_->kind_ == Scene::Kind::TemplateStore) return false;
  Transform* p = transform_->parent();
  return p ? p->gameObject()->activeInHierarchy_ : true;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  RefreshActivation();
}

void GameObject::RefreshActivation() {
  std::vector<Ref<GameObject>> changed;
  CollectActivation(changed);
  RunActivation(changed);
}

void GameObject::CollectActivation(std::vector<Ref<GameObject>>& changed) {
  // Every flag of the subtree is set before any lifecycle call, so callbacks
  // see a consistent hierarchy.
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    bool now = go->activeSelf_ && go->ParentActive() && !go->tearingDown_;
    if (now == go->activeInHierarchy_) continue;  // nothing below can change either
    // Written before the children are popped, because their ParentActive reads this flag.
    go->activeInHierarchy_ = now;
    changed.emplace_back(go);
    auto& ch = go->transform_->children();
    // Pushed in reverse so that children A, B are visited as A, A's subtree, then B; callbacks
    // later run in that order.
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
  }
}

void GameObject::RunActivation(const std::vector<Ref<GameObject>>& changed) {
  for (auto& r : changed) {
    GameObject* go = r.get();
    if (!go) continue;
    // Reads the flag as it is now, since an earlier callback in this loop may have flipped it
    // after collection.
    if (go->activeInHierarchy_) {
      go->ActivateComponents();
    } else {
      go->DeactivateComponents();
    }
  }
}

void GameObject::CreateComponent(Component& c) {
  if (c.created_) return;
  // Set before the callback, so re-entry from OnCreate cannot run it a second time.
  c.created_ = true;
  if (c.isBehaviour_) Engine::Current().Registered(static_cast<Behaviour&>(c));
  Guarded(c, "OnCreate", [&] { c.OnCreate(); });
}

void GameObject::EnableComponent(Component& c) {
  if (c.enableCalled_ || !c.enabled_ || !c.created_ || c.tornDown_) return;
  c.enableCalled_ = true;
  Guarded(c, "OnEnable", [&] { c.OnEnable(); });
  if (c.isBehaviour_) {
    auto& b = static_cast<Behaviour&>(c);
    // OnEnable may have disabled the component again, hence the second look at enableCalled_.
    if (!b.started_ && !b.startQueued_ && b.enableCalled_) Engine::Current().QueueStart(b);
  }
}

void GameObject::DisableComponent(Component& c) {
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void GameObject::ActivateComponents() {
  awakened_ = true;
  std::vector<Ref<Component>> snapshot;
  // OnCreate may add components and reallocate components_, so the loop runs over a copy;
  // AddComponent itself starts the late arrivals.
  for (auto& c : components_) snapshot.emplace_back(c.get());
  for (auto& r : snapshot) {
    Component* c = r.get();
    if (!c || !activeInHierarchy_) continue;
    CreateComponent(*c);
    if (c->enabled_ && activeInHierarchy_ && r) EnableComponent(*c);
  }
}

void GameObject::DeactivateComponents() {
  std::vector<Ref<Component>> snapshot;
  for (auto& c : components_) snapshot.emplace_back(c.get());
  for (auto& r : snapshot) {
    Component* c = r.get();
    if (!c) continue;
    // Done outside DisableComponent, which returns early for a behaviour already disabled and
    // would leave its tasks running.
    if (c->isBehaviour_) static_cast<Behaviour*>(c)->StopTasks();
    DisableComponent(*c);
  }
}

// Keeps the address of ops, which must therefore outlive the component. On an inactive object no
// callback runs here; ActivateComponents makes up for it later.
Component* GameObject::AddComponent(std::unique_ptr<Component> c, const ComponentOps& ops) {
  if (!c) return nullptr;
  if (dynamic_cast<Transform*>(c.get())) {
    Debug::LogError("Can't add a second Transform to '" + name() + "'");
    return nullptr;
  }
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->ops_ = &ops;
  if (raw->name().empty()) raw->name(name());
  components_.push_back(std::move(c));
  if (activeInHierarchy_) {
    Ref<Component> alive(raw);
    CreateComponent(*raw);
    if (alive && activeInHierarchy_) EnableComponent(*raw);
  }
  return raw;
}

}  // namespace engine
