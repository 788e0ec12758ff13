#include "engine/scene/SceneManager.h"

#include <chrono>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFile.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Async.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
constexpr const char* kIndex = "scenes/index.json";

std::string SceneFile(const std::string& name) {
  return "scenes/" + name + ".scene.json";
}
}  // namespace

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() {
  // Pending workers only read files; wait for them so none outlives its folder.
  for (auto& a : async_)
    if (a.result.valid()) a.result.wait();
}

SceneManager& SceneManager::Current() {
  Engine& e = Engine::Current();
  if (auto* m = e.GetModule<SceneManager>()) return *m;
  return e.AddModule<SceneManager>();
}

// A failed read is remembered as an empty list, so the file is not tried again and the error is
// logged only once.
const std::vector<std::string>& SceneManager::Names() {
  if (names_) return *names_;
  ContentReader r(kIndex, "Scene list error");
  std::string text, why;
  if (!ContentFile::ReadText(AssetDatabase::Current().root() / kIndex, text, why)) {
    r.Error(why);
    names_.emplace();
    return *names_;
  }
  names_ = ParseIndex(text, r);
  return *names_;
}

std::vector<std::string> SceneManager::ParseIndex(std::string_view text, ContentReader& r) {
  std::vector<std::string> names;
  auto doc = ContentFile::Parse(text, r);
  if (!doc) return names;
  if (!doc->is_array()) {
    r.Error(std::string("expected a list of scene names, got ") + ContentReader::Describe(*doc));
    return names;
  }
  for (std::size_t i = 0; i < doc->size(); ++i) {
    auto s = r.Enter(i);
    const Json& n = (*doc)[i];
    // A bad entry is skipped without leaving a gap, so later names move up: for ["A", 5, "B"] the
    // build index of B is 1.
    if (!n.is_string() || !ContentFile::IsSafePath(SceneFile(n.get<std::string>()))) {
      r.Error("expected a scene name (a relative name below scenes/)");
      continue;
    }
    names.push_back(n.get<std::string>());
  }
  return names;
}

const std::vector<std::string>& SceneManager::sceneNames() {
  return Current().Names();
}

int SceneManager::GetBuildIndex(const std::string& name) {
  auto& names = sceneNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

std::string SceneManager::FileOf(const std::string& name, const char* caller) {
  for (auto& n : Names())
    if (n == name) return SceneFile(name);
  Debug::LogError(std::string(caller) + ": scene \"" + name + "\" is not in the scene list (" +
                  kIndex + ")");
  return {};
}

// The order matters: the new scene gets its path and build index and becomes active before its
// objects are built, and sceneLoaded fires only after EndBuild.
bool SceneManager::Activate(const std::string& name, const std::string& file, JsonValue doc) {
  ContentReader r(file, "Scene load error");
  r.assets(&AssetDatabase::Current());
  // Check the shape first: a file that is no scene must not unload the current ones.
  if (!doc["objects"].is_array()) {
    r.Error("expected a scene {\"objects\": [...]}");
    return false;
  }
  Engine& engine = Engine::Current();
  for (Scene* s : engine.loadedScenes()) engine.UnloadScene(*s);
  Scene& scene = engine.CreateScene(name);
  scene.path(file);
  scene.buildIndex(GetBuildIndex(name));
  engine.SetActiveScene(scene);
  engine.BeginBuild(scene);
  SceneLoader::BuildScene(doc, scene, r);
  engine.EndBuild(scene);
  // An exception from a listener is logged and the load still counts as successful, since the
  // scene is already in place.
  try {
    sceneLoaded.Invoke(scene);
  } catch (const std::exception& e) {
    Debug::LogError(std::string("sceneLoaded listener failed: ") + e.what());
  }
  return true;
}

void SceneManager::LoadScene(const std::string& name) {
  SceneManager& m = Current();
  // One callback serves a run of calls: LoadScene("A") followed by LoadScene("B") before it runs
  // loads only B.
  bool queued = m.pending_.has_value();
  m.pending_ = name;
  if (queued) return;  // the frame-start call already queued takes the newest name
  Engine::Current().AtNextFrameStart([&m]() {
    if (!m.pending_) return;
    std::string n = *m.pending_;
    // Cleared before the load, so a LoadScene call made while the scene is being built queues a
    // new callback instead of being taken for already queued.
    m.pending_.reset();
    std::string file = m.FileOf(n, "LoadScene");
    if (file.empty()) return;
    ContentReader r(file, "Scene load error");
    std::string text, why;
    if (!ContentFile::ReadText(AssetDatabase::Current().root() / file, text, why)) {
      r.Error(why);
      return;
    }
    JsonDocument doc;
    if (!doc.Parse(text, why)) {
      r.Error(why);
      return;
    }
    m.Activate(n, file, doc.root());
  });
}

void SceneManager::LoadScene(int buildIndex) {
  // The name is resolved at once, so an index outside the list is logged here and leaves a pending
  // load as it is.
  auto& names = sceneNames();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(names.size())) {
    Debug::LogError("LoadScene: no scene with build index " + std::to_string(buildIndex));
    return;
  }
  LoadScene(names[static_cast<std::size_t>(buildIndex)]);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  SceneManager& m = Current();
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = name;
  std::string file = m.FileOf(name, "LoadSceneAsync");
  if (file.empty()) {
    op->done_ = op->failed_ = true;
    op->progress_ = 1;
    return op;
  }
  auto full = AssetDatabase::Current().root() / file;
  // The worker touches no engine state: it only reads and parses.
  auto result = RunBeside([full]() {
    Parsed p;
    std::string text;
    if (ContentFile::ReadText(full, text, p.error)) {
      JsonDocument doc;
      if (doc.Parse(text, p.error)) p.doc = std::move(doc);
    }
    return p;
  });
  m.async_.push_back({op, file, std::move(result)});
  return op;
}

void SceneManager::FrameStart() {
  // Strictly in request order: a later load never lands before an earlier one.
  while (!async_.empty()) {
    AsyncLoad& a = async_.front();
    if (!IsReady(a.result)) break;
    Parsed p = a.result.get();
    a.op->progress_ = 0.9f;
    bool ok = false;
    if (!p.doc) {
      ContentReader r(a.file, "Scene load error");
      r.Error(p.error);
    } else {
      ok = Activate(a.op->scene_, a.file, p.doc->root());
    }
    a.op->failed_ = !ok;
    a.op->done_ = true;
    a.op->progress_ = 1;
    auto op = a.op;
    async_.erase(async_.begin());
    try {
      op->completed.Invoke(*op);
    } catch (const std::exception& e) {
      Debug::LogError(std::string("LoadSceneAsync: a completed listener failed: ") + e.what());
    }
  }
}

Scene* SceneManager::GetActiveScene() {
  return Engine::Current().activeScene();
}

// When several loaded scenes share a name, the first in the engine's list is returned.
Scene* SceneManager::GetSceneByName(const std::string& name) {
  for (Scene* s : Engine::Current().loadedScenes())
    if (s->name() == name) return s;
  return nullptr;
}

bool SceneManager::IsSceneLoaded(const std::string& name) {
  return GetSceneByName(name) != nullptr;
}

int SceneManager::sceneCount() {
  return static_cast<int>(Engine::Current().loadedScenes().size());
}

}  // namespace engine
