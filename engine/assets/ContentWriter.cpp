/*
 * Turns object and asset pointers into JSON that can be read back. RefTo chooses between an id, a
 * template path and null, and Name numbers an object the first time a reference needs it. Ask IdOf
 * after the references are written, since it knows just the ids given so far.
 */
#include "engine/assets/ContentWriter.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace detail {
// Defined with the asset database.
std::string AssetPathOf(const void* asset);
std::string TemplatePathOf(const Object* root);
}  // namespace detail

ContentWriter::ContentWriter() = default;

std::string ContentWriter::Name(const Object* o) {
  auto [it, added] = ids_.emplace(o, std::string());
  if (added) it->second = std::string("o").append(std::to_string(next_++));
  return it->second;
}

std::string ContentWriter::IdOf(const Object* o) const {
  auto it = ids_.find(o);
  return it == ids_.end() ? std::string() : it->second;
}

Json ContentWriter::RefTo(const Object* target) {
  if (!target) return nullptr;
  const GameObject* go = dynamic_cast<const GameObject*>(target);
  const auto* comp = dynamic_cast<const Component*>(target);
  if (comp) go = comp->gameObject();
  // A component counts as written when its game object is in the set.
  if (go && !IsWritten(go)) {
    std::string path = detail::TemplatePathOf(go);
    if (!path.empty() && !comp) return path;
    Debug::LogWarning("Content writer: a reference to '" + go->name() +
                      "' outside the written objects is written as null");
    return nullptr;
  }
  if (!go) return nullptr;
  Json ref = Json::object();
  // A transform is written as its game object alone, without a component name.
  if (!comp || comp == go->transform()) {
    ref["ref"] = Name(go);
    return ref;
  }
  const TypeInfo* type = TypeRegistry::Instance().FindFor(*comp);
  if (type) {
    // By object and type when it is the first of its type there, else by its own id.
    for (auto& c : go->components()) {
      // The reader takes the first matching component, so the type name is enough just for that
      // one. With two of a type, a reference to the second leaves the loop and gets its own id.
      if (!type->IsInstance(*c)) continue;
      if (c.get() == comp) {
        ref["ref"] = Name(go);
        ref["component"] = type->name();
        return ref;
      }
      break;
    }
  }
  ref["ref"] = Name(comp);
  return ref;
}

Json ContentWriter::AssetPath(const void* asset) {
  std::string path = detail::AssetPathOf(asset);
  if (path.empty()) {
    Debug::LogWarning("Content writer: an asset not loaded from content is written as null");
    return nullptr;
  }
  return path;
}

}  // namespace engine
