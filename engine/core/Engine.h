#pragma once
// Engine: the scenes, the frame loop, frame tasks and deferred destruction.
//
// Sections: the current engine · modules · scenes · object operations ·
// frame tasks · the frame.
//
// One engine is current at a time (the game's, or a test world's); the static
// services (Time, Input, Random, scene operations) reach it through Current().
// Subsystems (rendering, physics, audio, UI, scene manager) plug in as modules
// that the frame calls at fixed points.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/TaskScheduler.h"

namespace engine {

/// A subsystem called at its points of the frame. Every hook is optional.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void PollEvents() {}      // 1: platform events into Input
  virtual void FrameStart() {}      // 2: after time advanced (pending scene change)
  virtual void FixedStep(float) {}  // 4: one physics step
  virtual void UIEvents() {}        // 5: pointer events on UI
  virtual void Animate(float) {}    // 8: animators, particles
  virtual void Render() {}          // 11: cameras, canvases, present
  virtual void SceneUnloaded(Scene&) {}
};

struct TimeState {
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;
  int frameCount = 0;
  bool inFixedStep = false;
  double realStart = 0;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- The current engine -------------------------------------------------
  static Engine& Current();
  static bool HasCurrent();
  /// A number unique to this engine among all engines of the process (never 0),
  /// so state that lives "for the run" can tell one test world from the next.
  std::uint64_t serial() const { return serial_; }

  // --- Modules --------------------------------------------------------------
  /// Adds a module; the frame calls modules in the order they were added.
  template <class M, class... A>
  M& AddModule(A&&... args) {
    auto m = std::make_unique<M>(std::forward<A>(args)...);
    M& ref = *m;
    modules_.push_back({std::type_index(typeid(M)), std::move(m)});
    return ref;
  }
  template <class M>
  M* GetModule() const {
    for (auto& [t, m] : modules_)
      if (auto* p = dynamic_cast<M*>(m.get())) return p;
    return nullptr;
  }

  // --- Scenes ---------------------------------------------------------------
  Scene& CreateScene(std::string name);
  Scene* activeScene() const { return active_; }
  void SetActiveScene(Scene& s);
  Scene& persistentScene() { return *persistent_; }
  /// Where template trees live: never active, never updated.
  Scene& templateStore() { return *templates_; }
  /// Regular loaded scenes, in load order (the persistent one not included).
  std::vector<Scene*> loadedScenes() const;
  /// Destroys every object of s now (OnDisable/OnDestroy) and forgets it.
  void UnloadScene(Scene& s);
  /// While building, new objects of s are not awakened; EndBuild awakens them
  /// object by object in creation order.
  void BeginBuild(Scene& s);
  void EndBuild(Scene& s);
  /// Runs fn at the start of the next frame (after time advances).
  void AtNextFrameStart(std::function<void()> fn);

  // --- Object operations ---------------------------------------------------
  GameObject* NewGameObject(std::string name, Scene* scene = nullptr);
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                          Scene* scene = nullptr);
  /// A copy of original alone, linked to it: its children (and theirs) are
  /// copied in only when the copy itself is instantiated. Templates keep the
  /// templates inside them this way, so a chain of them is copied once, not
  /// once per level. owner keeps original alive until TakeLinkOwners.
  GameObject* InstantiateLinked(const GameObject& original, Transform* parent, Scene* scene,
                                std::shared_ptr<void> owner);
  /// Moves the owners held by the links in root's subtree into out.
  static void TakeLinkOwners(GameObject& root, std::vector<std::shared_ptr<void>>& out);
  /// Objects made by Instantiate and InstantiateLinked so far.
  std::uint64_t copiedObjectCount() const { return copiedObjects_; }
  void Destroy(Object* obj, float delay = 0);
  void DestroyImmediate(Object* obj);
  void DontDestroyOnLoad(Object* obj);
  /// Moves obj's whole subtree into scene s (reparenting across scenes).
  static void MoveToScene(GameObject& obj, Scene& s);
  /// Every live scene object (regular and persistent scenes) in scene then creation order.
  template <class F>
  void ForEachObject(F&& f) const {
    for (Scene* s : SearchScenes())
      for (auto& o : s->objects_) f(o.get());
  }
  std::vector<Scene*> SearchScenes() const;

  // --- Frame tasks ----------------------------------------------------------
  CoroutineHandle StartTask(FrameTask task, Behaviour* owner);
  void StopTask(const CoroutineHandle& h);
  void StopTasksOf(Behaviour* owner);
  std::size_t runningTaskCount() const;

  // --- The frame ------------------------------------------------------------
  /// Runs one whole frame; realDelta is the real time since the previous one.
  void Frame(double realDelta);
  /// Calls OnApplicationQuit everywhere and asks the loop to stop.
  void Quit();
  bool quitRequested() const { return quit_; }
  /// The app in the background: OnApplicationPause(paused) everywhere (scene
  /// then creation order); while paused a Frame only polls platform events
  /// (so the event that resumes can arrive) and counts no frame. A repeated
  /// call with the same value does nothing.
  void Pause(bool paused);
  bool paused() const { return paused_; }

  TimeState& time() { return time_; }
  InputState& input() { return input_; }

  // Used by GameObject/Behaviour.
  void Registered(Behaviour& b);
  void Unregistered(Behaviour& b);
  void QueueStart(Behaviour& b);
  void TasksStopped() { tasks_.OwnerStopped(); }

 private:
  struct Pending {
    Ref<Object> target;
    double due;
  };

  template <class F>
  void EachModule(F&& f);
  void RunStarts();
  void RunUpdates(bool late);
  void FlushDestroyed(bool all);
  void TearDown(GameObject& go);
  void TearDown(Component& c);
  void MarkDestroyed(GameObject& go);
  void Compact();
  GameObject* CopyTree(const GameObject& original, Transform* parent, Scene* scene, bool linkOnly,
                       std::shared_ptr<void> owner);

  std::vector<std::pair<std::type_index, std::unique_ptr<EngineModule>>> modules_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> templates_;
  Scene* active_ = nullptr;
  int nextSceneHandle_ = 1;

  std::vector<Behaviour*> updaters_;
  std::vector<Behaviour*> lateUpdaters_;
  bool needsCompact_ = false;
  std::vector<Ref<Behaviour>> startQueue_;
  std::vector<Pending> pendingDestroy_;
  std::vector<std::function<void()>> atFrameStart_;

  TimeState time_;
  TaskScheduler tasks_{time_};
  InputState input_;
  bool quit_ = false;
  bool paused_ = false;
  Engine* previous_ = nullptr;
  std::uint64_t serial_ = 0;
  std::uint64_t copiedObjects_ = 0;
};

// Platform-style free functions on the current engine.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
/// Instantiates the component's object and returns the copy's matching component.
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr) {
  if (!component) return nullptr;
  GameObject* copy = Instantiate(component->gameObject(), parent);
  if (!copy) return nullptr;
  // The copy has the same component layout as the original.
  auto& src = component->gameObject()->components();
  auto& dst = copy->components();
  for (std::size_t i = 0; i < src.size() && i < dst.size(); ++i)
    if (src[i].get() == component) return dynamic_cast<T*>(dst[i].get());
  return copy->GetComponent<T>();
}
void Destroy(Object* obj, float delay = 0);
void DestroyImmediate(Object* obj);
void DontDestroyOnLoad(Object* obj);

/// The first live component of type T on an active object, in scene then creation order.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  Engine::Current().ForEachObject([&](GameObject* go) {
    if (found || go->destroyRequested() || (!includeInactive && !go->activeInHierarchy())) return;
    for (auto& c : go->components()) {
      if (auto* t = dynamic_cast<T*>(c.get())) {
        found = t;
        return;
      }
    }
  });
  return found;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  Engine::Current().ForEachObject([&](GameObject* go) {
    if (go->destroyRequested() || (!includeInactive && !go->activeInHierarchy())) return;
    for (auto& c : go->components())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  });
  return out;
}

template <class T>
T* Object::FindObjectOfType() {
  return engine::FindObjectOfType<T>();
}
template <class T>
std::vector<T*> Object::FindObjectsOfType() {
  return engine::FindObjectsOfType<T>();
}

}  // namespace engine
