#include "src/foundation/extensions/ComponentExtensions.h"

#include "engine/core/Debug.h"

namespace Corvale::Tools::Extensions {

engine::Component* GetCopyOf(engine::Component* obj, const engine::Component* other) {
  if (!obj || !other) return obj;
  if (typeid(*obj) != typeid(*other)) throw TypeNotCompatibleError();
  // The field-by-field copy goes through the type registry, which knows each
  // type's authored fields. Until it is in the tree nothing can be copied.
  engine::Debug::LogError(std::string("Can't resolve property : * of ") + typeid(*obj).name());
  return obj;
}

void RecursiveAction(engine::Transform* t, const std::function<void(engine::Transform*)>& action) {
  if (!t || !action) return;
  action(t);
  auto children = t->children();  // action may reparent
  for (engine::Transform* child : children) RecursiveAction(child, action);
}

}  // namespace Corvale::Tools::Extensions
