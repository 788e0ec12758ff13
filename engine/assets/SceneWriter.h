#pragma once
// SceneWriter: scene objects back to the content JSON that SceneLoader reads,
// so that a scene written and read back is the same scene. Objects that
// references point at get ids ("o1", "o2", ...); references out of the written
// objects become null (a template's root becomes its content path). Defaults
// (tag "Untagged", layer 0, active, identity transform, enabled) are left out.
// Components of unregistered types are skipped with a warning.
#include <vector>

#include "engine/assets/Json.h"

namespace engine {

class GameObject;
class Scene;

class SceneWriter {
 public:
  /// {"objects": [...]} for every root of scene.
  static Json WriteScene(const Scene& scene);
  /// One node for obj and its subtree (a template file's contents).
  static Json WriteObject(const GameObject& obj);
  /// {"objects": [...]} for the given roots.
  static Json WriteObjects(const std::vector<const GameObject*>& roots);
};

}  // namespace engine
