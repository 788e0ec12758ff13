#pragma once
// SceneManager: the scene list and scene loading by name.
//
// The scene list is content/scenes/index.json, a list of scene names; scene
// "Name" is the file content/scenes/Name.scene.json and its build index is its
// place in the list. Loads are single-mode: the new scene replaces every
// loaded regular scene (the persistent scene stays) and becomes active.
//
//  - LoadScene(name) takes effect at the start of the next frame; a later call
//    in the same frame replaces an earlier one.
//  - LoadSceneAsync(name) reads and parses the file on a worker thread and
//    creates the objects on the main thread at the start of the first frame
//    after the file is ready; the operation is done once they exist.
//  - A file that cannot be read or is not a scene gives one error line and the
//    loaded scenes stay as they are; bad pieces inside a scene are skipped.
//
// It is an engine module (World and the game add it; Current() adds it when missing).
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/assets/JsonValue.h"
#include "engine/core/Delegate.h"
#include "engine/core/Engine.h"
#include "engine/scene/AsyncOperation.h"

namespace engine {

class ContentReader;
class Scene;

class SceneManager : public EngineModule {
 public:
  SceneManager();
  ~SceneManager() override;

  static SceneManager& Current();

  // --- Loading (static, on the current engine) -------------------------------
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

  // --- Queries ----------------------------------------------------------------
  static Scene* GetActiveScene();
  /// A loaded scene by name, or null.
  static Scene* GetSceneByName(const std::string& name);
  static bool IsSceneLoaded(const std::string& name);
  /// Loaded regular scenes.
  static int sceneCount();
  /// The scene list (read once from content/scenes/index.json).
  static const std::vector<std::string>& sceneNames();
  /// The scene names of an index file's text; one error line on r per bad entry.
  static std::vector<std::string> ParseIndex(std::string_view text, ContentReader& r);
  static int sceneCountInBuildSettings() { return static_cast<int>(sceneNames().size()); }
  /// The place of name in the scene list, or -1.
  static int GetBuildIndex(const std::string& name);

  /// Called on the main thread after a scene has been loaded and awakened.
  Event<void(Scene&)> sceneLoaded;

  // Module hook: finishes asynchronous loads whose files are ready.
  void FrameStart() override;

 private:
  struct Parsed {
    std::optional<JsonDocument> doc;
    std::string error;
  };
  struct AsyncLoad {
    std::shared_ptr<AsyncOperation> op;
    std::string file;
    std::future<Parsed> result;
  };

  const std::vector<std::string>& Names();
  /// The content path of a listed scene, or "" with an error line.
  std::string FileOf(const std::string& name, const char* caller);
  /// Replaces the loaded scenes by a scene built from doc; false when doc is no scene.
  bool Activate(const std::string& name, const std::string& file, JsonValue doc);

  std::optional<std::vector<std::string>> names_;
  std::optional<std::string> pending_;
  std::vector<AsyncLoad> async_;
};

}  // namespace engine
