#pragma once
// Scene: a named set of scene objects, owned here in creation order (the order
// updates and searches walk). The persistent scene holds what survives scene
// loads; the template store holds object trees that are never active.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  enum class Kind { Regular, Persistent, TemplateStore };

  Scene(std::string name, Kind kind, int handle);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  void path(std::string p) { path_ = std::move(p); }
  int buildIndex() const { return buildIndex_; }
  void buildIndex(int i) { buildIndex_ = i; }
  int handle() const { return handle_; }
  Kind kind() const { return kind_; }
  bool isLoaded() const { return loaded_; }

  /// Root objects in sibling order.
  const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }
  /// Every object of the scene in creation order.
  std::vector<GameObject*> AllObjects() const;
  std::size_t objectCount() const { return objects_.size(); }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;

  std::string name_;
  std::string path_;
  Kind kind_;
  int handle_;
  int buildIndex_ = -1;
  bool loaded_ = true;
  // While a load is building the scene, new objects wait to be awakened.
  bool building_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
};

}  // namespace engine
