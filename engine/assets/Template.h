#pragma once
// Template: an object tree authored once and copied with Instantiate (the
// platform's "prefab"). Its tree lives in the engine's template store scene,
// never active; copies are ordinary scene objects whose references into the
// tree point into the copy. A template inside the tree is kept as its root
// alone, linked to that template's tree, which this one keeps alive; the
// linked children appear in copies, not under root().
//
// File format (content/templates/*.template.json): one object node, as in a scene file.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ContentReader.h"
#include "engine/assets/JsonValue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

class Template : public Object {
 public:
  Template(std::string path, GameObject* root);
  ~Template() override;

  /// Builds a template from one object node (content that does not come from a
  /// file, e.g. a downloaded bundle); errors go to reader, null when the node is unusable.
  static std::shared_ptr<Template> FromJson(JsonValue node, std::string name,
                                            ContentReader& reader);

  /// The stored tree's root, or null once the engine has torn it down.
  GameObject* root() const { return root_.get(); }
  const std::string& path() const { return path_; }

  /// A copy of the tree under parent (or a root of the active scene); null with an
  /// error line when the tree is gone.
  GameObject* Instantiate(Transform* parent = nullptr) const;

 private:
  std::string path_;
  Ref<GameObject> root_;
  std::vector<std::shared_ptr<void>> uses_;  // the templates linked into the tree
};

/// Instantiates a template (null template: null and an error line).
GameObject* Instantiate(const std::shared_ptr<Template>& t, Transform* parent = nullptr);

}  // namespace engine
