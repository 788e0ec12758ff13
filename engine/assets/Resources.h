#pragma once
// Resources: assets of the resource folder (content/resources/) by name
// without extension: Resources::Load<TextAsset>("version") finds
// content/resources/version.txt (or any ending T loads from). Loaded once and
// shared through the current engine's AssetDatabase.
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class Resources {
 public:
  /// The resource named name (a path below the folder, no extension) as T; null
  /// with one warning line when there is none.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& name) {
    return std::static_pointer_cast<T>(Load(name, typeid(T)));
  }
  static std::shared_ptr<void> Load(const std::string& name, std::type_index type);
  /// The content path Load would use, or "" (no log line).
  static std::string Find(const std::string& name, std::type_index type);
};

}  // namespace engine
