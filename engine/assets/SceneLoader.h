#pragma once
// SceneLoader: builds scene objects from content JSON.
//
// Scene file: {"objects": [node, ...]}. A node:
//   {"name": "Brush", "id": "brush", "tag": "Player", "layer": 5, "active": true,
//    "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//    "components": [{"type": "Corvale.Fablewick.Painter", "id": "painter", "enabled": true,
//                    "fields": {"selectedColor": 2, "target": {"ref": "canvas"}}}],
//    "children": [node, ...]}
// or an instance of a template: {"template": "templates/Star.template.json", ...} where
// name/tag/layer/active/transform override the template's root, listed components
// override the fields of the root's first component of that type (or are added),
// and children are added under the root.
//
// Every key but "objects" (and "template" in instances) is optional. Bad pieces give
// one error line each on the reader and are skipped; the rest is built. Objects are
// created in file order (pre-order); the caller brackets the build with
// Engine::BeginBuild/EndBuild so they awaken in that order afterwards.
#include <string>

#include "engine/assets/ContentReader.h"
#include "engine/assets/JsonValue.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

class SceneLoader {
 public:
  /// Builds the objects of a scene document into scene and resolves references.
  /// False (nothing built) when the document itself is not a scene.
  static bool BuildScene(JsonValue document, Scene& scene, ContentReader& reader);
  /// Builds one node (and its subtree) under parent, or as a root of scene.
  /// References are left for reader.ResolveRefs(). Null when the node is unusable.
  static GameObject* BuildObject(JsonValue node, Scene& scene, Transform* parent,
                                 ContentReader& reader);
  /// Reads, parses and builds a scene file into scene in one go (main thread),
  /// between BeginBuild and EndBuild. False with an error line when the file is unusable.
  static bool LoadFile(const std::string& contentPath, Scene& scene);
};

}  // namespace engine
