/*
 * Keeps an object tree in the engine's template store and copies it on demand. FromJson builds the
 * tree and wraps it, Instantiate hands the stored root to the engine for copying, and the
 * destructor destroys the tree if it still exists.
 */
#include "engine/assets/Template.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {

// The Object base is initialised before path_, so path has not been moved from yet when it serves
// as the name for a null root.
Template::Template(std::string path, GameObject* root)
    : Object(root ? root->name() : path), path_(std::move(path)), root_(root) {}

Template::~Template() {
  // The tree lives in the template store; it goes with its last owner.
  if (GameObject* r = root_.get(); r && Engine::HasCurrent() && !r->destroyRequested())
    Engine::Current().DestroyImmediate(r);
}

std::shared_ptr<Template> Template::FromJson(JsonValue node, std::string name,
                                             ContentReader& reader) {
  Engine& engine = Engine::Current();
  GameObject* root = SceneLoader::BuildObject(node, engine.templateStore(), nullptr, reader);
  // This comes before the null check, so the reader's references are resolved even when no root
  // was built.
  reader.ResolveRefs();
  if (!root) return nullptr;
  auto t = std::make_shared<Template>(std::move(name), root);
  Engine::TakeLinkOwners(*root, t->uses_);
  return t;
}

GameObject* Template::Instantiate(Transform* parent) const {
  GameObject* r = root_.get();
  if (!r) {
    Debug::LogError("Instantiate: the template \"" + path_ + "\" has no objects left");
    return nullptr;
  }
  GameObject* copy = Engine::Current().Instantiate(*r, parent);
  // A copy of a template keeps the template's name.
  if (copy) copy->name(r->name());
  return copy;
}

GameObject* Instantiate(const std::shared_ptr<Template>& t, Transform* parent) {
  if (!t) {
    Debug::LogError("Instantiate: the template is null");
    return nullptr;
  }
  return t->Instantiate(parent);
}

}  // namespace engine
