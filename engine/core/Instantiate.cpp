// Instantiation: Engine's copy of an object's tree (objects, components, and
// the Refs inside it pointed at the copy) and the links a template's placed
// copy keeps to its source.
#include "engine/core/Engine.h"

#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent, Scene* scene) {
  return CopyTree(original, parent, scene, false, nullptr);
}

GameObject* Engine::InstantiateLinked(const GameObject& original, Transform* parent, Scene* scene,
                                      std::shared_ptr<void> owner) {
  return CopyTree(original, parent, scene, true, std::move(owner));
}

void Engine::TakeLinkOwners(GameObject& root, std::vector<std::shared_ptr<void>>& out) {
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    if (go->link_ && go->link_->owner) out.push_back(std::move(go->link_->owner));
    for (Transform* c : go->transform_->children_) stack.push_back(c->gameObject());
  }
}

GameObject* Engine::CopyTree(const GameObject& original, Transform* parent, Scene* scene,
                             bool linkOnly, std::shared_ptr<void> owner) {
  if (original.tearingDown_) return nullptr;
  Scene* target = parent ? parent->gameObject()->scene_ : scene;
  if (!target) target = active_ ? active_ : &CreateScene("Untitled");

  // The subtree in pre-order, a linked object's source children before its own.
  // Each copy also stands for the sources its links lead to (aliases).
  struct Node {
    const GameObject* face;
    std::size_t parent;
  };
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<Node> nodes;
  std::vector<std::pair<std::size_t, const GameObject*>> aliases;  // copy index, linked source
  std::vector<Node> stack{{&original, kNone}};
  std::vector<const GameObject*> chain;
  while (!stack.empty()) {
    Node n = stack.back();
    stack.pop_back();
    const std::size_t index = nodes.size();
    nodes.push_back(n);
    if (linkOnly) break;
    chain.clear();
    for (const GameObject* g = n.face; g; g = g->link_ ? g->link_->source.get() : nullptr) {
      chain.push_back(g);
      if (g != n.face) aliases.emplace_back(index, g);
    }
    // Pushed in reverse so they pop in order: innermost source's children first.
    for (const GameObject* g : chain) {
      auto& ch = g->transform_->children_;
      for (auto it = ch.rbegin(); it != ch.rend(); ++it)
        stack.push_back({(*it)->gameObject(), index});
    }
  }

  std::unordered_map<const Object*, Object*> map;
  map.reserve(nodes.size() * 3);
  std::vector<GameObject*> copies;
  copies.reserve(nodes.size());
  for (const Node& node : nodes) {
    const GameObject* n = node.face;
    std::string name = n == &original ? n->name() + "(Clone)" : n->name();
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name), target));
    GameObject* c = go.get();
    c->tag_ = n->tag_;
    c->layer_ = n->layer_;
    c->activeSelf_ = n->activeSelf_;
    c->transform_->localPosition_ = n->transform_->localPosition_;
    c->transform_->localRotation_ = n->transform_->localRotation_;
    c->transform_->localScale_ = n->transform_->localScale_;
    target->objects_.push_back(std::move(go));
    if (node.parent == kNone) {
      if (parent) {
        c->transform_->parent_ = parent;
        parent->children_.push_back(c->transform_);
      } else {
        target->roots_.push_back(c);
        c->transform_->localPosition_ = original.transform_->position();
        c->transform_->localRotation_ = original.transform_->rotation();
      }
    } else {
      GameObject* p = copies[node.parent];
      c->transform_->parent_ = p->transform_;
      p->transform_->children_.push_back(c->transform_);
    }
    map[n] = c;
    map[n->transform_] = c->transform_;
    copies.push_back(c);
  }
  copiedObjects_ += copies.size();

  {
    // Copy components; every Ref copied on the way is recorded and then, when
    // it points into the original tree, pointed at the copy.
    detail::RefCopyScope scope;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const GameObject* n = nodes[i].face;
      GameObject* c = copies[i];
      for (std::size_t k = 1; k < n->components_.size(); ++k) {
        const Component* src = n->components_[k].get();
        if (!src->ops_ || !src->ops_->copy) {
          Debug::LogError("Instantiate: a component of '" + n->name() + "' cannot be copied");
          continue;
        }
        std::unique_ptr<Component> copy = src->ops_->copy(*src);
        copy->gameObject_ = c;
        copy->ops_ = src->ops_;
        copy->name(c->name());
        map[src] = copy.get();
        c->components_.push_back(std::move(copy));
      }
    }
    // A linked source stands for the copy of the object linking to it, its
    // components for the copies of the ones copied from them (outermost first).
    for (auto& [i, source] : aliases) {
      map[source] = copies[i];
      map[source->transform_] = copies[i]->transform_;
    }
    for (std::size_t a = 0; a < aliases.size(); ++a) {
      // The object whose link leads to this source: the face or the alias before.
      const std::size_t i = aliases[a].first;
      const GameObject* linked =
          (a > 0 && aliases[a - 1].first == i) ? aliases[a - 1].second : nodes[i].face;
      for (auto& [from, to] : linked->link_->components) {
        auto it = map.find(to);
        if (it != map.end()) map[from] = it->second;
      }
    }
    for (RefBase* r : scope.refs) {
      if (!r) continue;
      Object* t = r->object();
      if (!t) continue;
      auto it = map.find(t);
      if (it != map.end()) r->Retarget(it->second);
    }
  }
  // Made outside the copy scope: its Ref is not one to point at the copy.
  if (linkOnly) {
    auto link = std::make_unique<GameObject::Link>();
    link->source = Ref<GameObject>(const_cast<GameObject*>(&original));
    for (std::size_t k = 1; k < original.components_.size(); ++k)
      if (auto it = map.find(original.components_[k].get()); it != map.end())
        link->components.emplace_back(original.components_[k].get(),
                                      static_cast<Component*>(it->second));
    link->owner = std::move(owner);
    copies.front()->link_ = std::move(link);
  }
  copies.front()->transform_->MarkDirty();
  copies.front()->RefreshActivation();
  return copies.front();
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
  if (!original) {
    Debug::LogError("Instantiate: the object to copy is empty");
    return nullptr;
  }
  return Engine::Current().Instantiate(*original, parent);
}

}  // namespace engine
