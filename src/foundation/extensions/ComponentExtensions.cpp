#include "src/foundation/extensions/ComponentExtensions.h"

#include <exception>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"

namespace Corvale::Tools::Extensions {

engine::Component* GetCopyOf(engine::Component* obj, const engine::Component* other) {
  if (!obj || !other) return obj;
  if (typeid(*obj) != typeid(*other)) throw TypeNotCompatibleError();
  // The registry knows each type's authored fields; those are what is copied.
  auto& reg = engine::TypeRegistry::Instance();
  const engine::TypeInfo* info = reg.FindFor(*obj);
  if (!info) {
    engine::Debug::LogError(std::string("GetCopyOf: ") + typeid(*obj).name() +
                            " is not a registered type; nothing copied");
    return obj;
  }
  // Field copies are plain assignments; one that throws ends the copy with one line.
  try {
    reg.CopyFields(*other, *obj);
  } catch (const std::exception& e) {
    engine::Debug::LogError("Can't resolve property : " + std::string(e.what()) + " of " +
                            info->name());
  }
  return obj;
}

void RecursiveAction(engine::Transform* t, const std::function<void(engine::Transform*)>& action) {
  if (!t || !action) return;
  action(t);
  auto children = t->children();  // action may reparent
  for (engine::Transform* child : children) RecursiveAction(child, action);
}

}  // namespace Corvale::Tools::Extensions
