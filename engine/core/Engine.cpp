// The engine: the current engine, scenes, the object store and destruction,
// behaviour bookkeeping and the frame (Frame, written in the order it runs).
// Instantiation is in Instantiate.cpp, frame tasks in TaskScheduler.cpp.
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

double EngineClockNow();

namespace {
Engine* current = nullptr;

template <class F>
void Guarded(const char* what, Object& o, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogError(std::string(what) + " of '" + o.name() + "' failed: " + e.what());
  } catch (...) {
    Debug::LogError(std::string(what) + " of '" + o.name() + "' failed");
  }
}
}  // namespace

// --- The current engine -----------------------------------------------------

Engine::Engine() : previous_(current) {
  static std::uint64_t nextSerial = 1;
  serial_ = nextSerial++;
  current = this;
  persistent_ =
      std::make_unique<Scene>("DontDestroyOnLoad", Scene::Kind::Persistent, nextSceneHandle_++);
  templates_ = std::make_unique<Scene>("Templates", Scene::Kind::TemplateStore, nextSceneHandle_++);
  time_.realStart = EngineClockNow();
}

Engine::~Engine() {
  Engine* outer = current;
  current = this;
  while (!scenes_.empty()) UnloadScene(*scenes_.front());
  UnloadScene(*persistent_);
  UnloadScene(*templates_);
  tasks_.Clear();
  modules_.clear();
  current = outer == this ? previous_ : outer;
}

Engine& Engine::Current() {
  if (!current) throw std::logic_error("no engine is running");
  return *current;
}

bool Engine::HasCurrent() {
  return current != nullptr;
}

// A module may add another module from inside a hook (an asset database made
// on first use): walk by index so the list can grow under the walk.
template <class F>
void Engine::EachModule(F&& f) {
  for (std::size_t i = 0; i < modules_.size(); ++i) f(*modules_[i].second);
}

// --- Scenes -----------------------------------------------------------------

Scene& Engine::CreateScene(std::string name) {
  scenes_.push_back(
      std::make_unique<Scene>(std::move(name), Scene::Kind::Regular, nextSceneHandle_++));
  if (!active_) active_ = scenes_.back().get();
  return *scenes_.back();
}

void Engine::SetActiveScene(Scene& s) {
  active_ = &s;
}

std::vector<Scene*> Engine::loadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_)
    if (s->loaded_) out.push_back(s.get());
  return out;
}

std::vector<Scene*> Engine::SearchScenes() const {
  std::vector<Scene*> out = loadedScenes();
  out.push_back(persistent_.get());
  return out;
}

void Engine::UnloadScene(Scene& s) {
  EachModule([&](EngineModule& m) { m.SceneUnloaded(s); });
  auto roots = s.roots_;
  for (GameObject* r : roots) MarkDestroyed(*r);
  // Root objects are torn down in order; each takes its subtree with it.
  for (auto& o : s.objects_)
    if (o && !o->transform_->parent_ && !o->tearingDown_) TearDown(*o);
  while (!s.objects_.empty()) {
    GameObject* left = s.objects_.back().get();
    if (!left->tearingDown_) {
      TearDown(*left);
    } else {
      s.objects_.pop_back();
    }
  }
  s.roots_.clear();
  // Behaviours of the scene that never started would keep their life tokens
  // in the queue until the next frame; a load after a load would pile them up.
  std::erase_if(startQueue_, [](const Ref<Behaviour>& b) { return !b; });
  s.loaded_ = false;
  if (s.kind_ == Scene::Kind::Regular) {
    if (active_ == &s) active_ = nullptr;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == &s; });
    if (it != scenes_.end()) {
      auto keep = std::move(*it);  // destroyed at the end of this call
      scenes_.erase(it);
      if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
    }
  }
}

void Engine::BeginBuild(Scene& s) {
  s.building_ = true;
}

void Engine::EndBuild(Scene& s) {
  s.building_ = false;
  // The whole scene is active before the first OnCreate, as a loaded scene is:
  // a component looking others up from OnCreate finds objects later in the file.
  std::vector<Ref<GameObject>> changed;
  auto roots = s.roots_;
  for (GameObject* r : roots) r->CollectActivation(changed);
  GameObject::RunActivation(changed);
}

void Engine::AtNextFrameStart(std::function<void()> fn) {
  atFrameStart_.push_back(std::move(fn));
}

// --- Object operations ------------------------------------------------------

GameObject* Engine::NewGameObject(std::string name, Scene* scene) {
  if (!scene) scene = active_ ? active_ : &CreateScene("Untitled");
  auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
  GameObject* raw = go.get();
  scene->objects_.push_back(std::move(go));
  scene->roots_.push_back(raw);
  raw->RefreshActivation();
  return raw;
}

void Engine::MoveToScene(GameObject& obj, Scene& to) {
  Scene* from = obj.scene_;
  if (from == &to) return;
  std::vector<GameObject*> stack{&obj};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    if (from) {
      auto it = std::find_if(from->objects_.begin(), from->objects_.end(),
                             [&](auto& p) { return p.get() == go; });
      if (it != from->objects_.end()) {
        to.objects_.push_back(std::move(*it));
        from->objects_.erase(it);
      }
    }
    go->scene_ = &to;
    for (Transform* c : go->transform_->children_) stack.push_back(c->gameObject());
  }
  if (!obj.transform_->parent_) {
    if (from) std::erase(from->roots_, &obj);
    to.roots_.push_back(&obj);
  }
}

void Engine::MarkDestroyed(GameObject& go) {
  std::vector<GameObject*> stack{&go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->destroyRequested_ = true;
    for (Transform* c : g->transform_->children_) stack.push_back(c->gameObject());
  }
}

void Engine::Destroy(Object* obj, float delay) {
  if (!obj) return;
  if (delay <= 0) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
      MarkDestroyed(*go);
    } else {
      obj->destroyRequested_ = true;
    }
  }
  pendingDestroy_.push_back({Ref<Object>(obj), time_.time + std::max(0.0f, delay)});
}

void Engine::DestroyImmediate(Object* obj) {
  if (!obj) return;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    MarkDestroyed(*go);
    TearDown(*go);
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    TearDown(*c);
  }
}

void Engine::TearDown(Component& c) {
  if (c.tornDown_) return;
  if (dynamic_cast<Transform*>(&c)) {
    Debug::LogError("Can't destroy the Transform of '" + c.gameObject()->name() +
                    "': destroy the game object instead");
    return;
  }
  c.tornDown_ = true;
  c.destroyRequested_ = true;
  GameObject::DisableComponent(c);
  if (c.isBehaviour_) {
    auto& b = static_cast<Behaviour&>(c);
    b.StopTasks();
    Unregistered(b);
  }
  if (c.created_) Guarded("OnDestroy", *c.gameObject(), [&] { c.OnDestroy(); });
  auto& v = c.gameObject()->components_;
  auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == &c; });
  if (it != v.end()) {
    auto keep = std::move(*it);  // freed after it leaves the list
    v.erase(it);
  }
}

void Engine::TearDown(GameObject& go) {
  if (go.tearingDown_) return;
  Ref<GameObject> self(&go);
  go.tearingDown_ = true;
  go.destroyRequested_ = true;
  // Children first; a callback may add children, so look again until none are left.
  while (!go.transform_->children_.empty()) {
    Transform* child = go.transform_->children_.back();
    GameObject* cg = child->gameObject();
    if (cg->tearingDown_) {
      go.transform_->children_.pop_back();
      continue;
    }
    TearDown(*cg);
  }
  std::vector<Component*> comps;
  for (auto& c : go.components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (c->isBehaviour_) static_cast<Behaviour*>(c)->StopTasks();
    GameObject::DisableComponent(*c);
  }
  for (Component* c : comps) {
    c->tornDown_ = true;
    c->destroyRequested_ = true;
    if (c->isBehaviour_) Unregistered(static_cast<Behaviour&>(*c));
    if (c->created_) Guarded("OnDestroy", go, [&] { c->OnDestroy(); });
  }
  go.activeInHierarchy_ = false;
  go.transform_->DetachFromParent();
  if (Scene* s = go.scene_) {
    auto it = std::find_if(s->objects_.rbegin(), s->objects_.rend(),
                           [&](auto& p) { return p.get() == &go; });
    if (it != s->objects_.rend()) {
      auto keep = std::move(*it);  // freed when this scope ends
      s->objects_.erase(std::next(it).base());
    }
  }
}

void Engine::DontDestroyOnLoad(Object* obj) {
  GameObject* go = dynamic_cast<GameObject*>(obj);
  if (!go)
    if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
  if (!go || go->tearingDown_) return;
  GameObject* root = go->transform_->root()->gameObject();
  MoveToScene(*root, *persistent_);
}

void Engine::FlushDestroyed(bool all) {
  // Destruction callbacks may destroy more; loop until nothing due is left.
  for (int pass = 0; pass < 64; ++pass) {
    bool any = false;
    std::vector<Pending> due, later;
    for (auto& p : pendingDestroy_) {
      if (all || p.due <= time_.time + 1e-9) {
        due.push_back(std::move(p));
      } else {
        later.push_back(std::move(p));
      }
    }
    pendingDestroy_ = std::move(later);
    for (auto& p : due) {
      Object* o = p.target.get();
      if (!o) continue;
      any = true;
      DestroyImmediate(o);
    }
    if (!any && pendingDestroy_.empty()) break;
    if (!any) break;
  }
}

// --- Behaviour bookkeeping ---------------------------------------------------

void Engine::Registered(Behaviour& b) {
  const ComponentOps* ops = b.ops();
  if (ops && ops->hasUpdate && b.updateSlot_ < 0) {
    b.updateSlot_ = static_cast<int>(updaters_.size());
    updaters_.push_back(&b);
  }
  if (ops && ops->hasLateUpdate && b.lateUpdateSlot_ < 0) {
    b.lateUpdateSlot_ = static_cast<int>(lateUpdaters_.size());
    lateUpdaters_.push_back(&b);
  }
}

void Engine::Unregistered(Behaviour& b) {
  if (b.updateSlot_ >= 0) updaters_[b.updateSlot_] = nullptr;
  if (b.lateUpdateSlot_ >= 0) lateUpdaters_[b.lateUpdateSlot_] = nullptr;
  b.updateSlot_ = b.lateUpdateSlot_ = -1;
  needsCompact_ = true;
}

void Engine::QueueStart(Behaviour& b) {
  b.startQueued_ = true;
  startQueue_.emplace_back(&b);
}

void Engine::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  std::erase(updaters_, nullptr);
  std::erase(lateUpdaters_, nullptr);
  for (std::size_t i = 0; i < updaters_.size(); ++i)
    updaters_[i]->updateSlot_ = static_cast<int>(i);
  for (std::size_t i = 0; i < lateUpdaters_.size(); ++i)
    lateUpdaters_[i]->lateUpdateSlot_ = static_cast<int>(i);
}

// --- Frame tasks ------------------------------------------------------------

CoroutineHandle Engine::StartTask(FrameTask task, Behaviour* owner) {
  return tasks_.Start(std::move(task), owner);
}

void Engine::StopTask(const CoroutineHandle& h) {
  tasks_.Stop(h);
}

void Engine::StopTasksOf(Behaviour* owner) {
  if (owner) owner->StopTasks();
}

std::size_t Engine::runningTaskCount() const {
  return tasks_.runningCount();
}

// --- The frame --------------------------------------------------------------

void Engine::RunStarts() {
  // Behaviours enabled by an OnStart start in the same pass.
  for (int round = 0; round < 16 && !startQueue_.empty(); ++round) {
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& r : queue) {
      Behaviour* b = r.get();
      if (!b) continue;
      b->startQueued_ = false;
      if (b->started_ || !b->enableCalled_) continue;  // queued again on its next OnEnable
      b->started_ = true;
      Guarded("OnStart", *b->gameObject(), [&] { b->OnStart(); });
    }
  }
}

void Engine::RunUpdates(bool late) {
  // Walks the list as it was at the start: behaviours added during the pass
  // start and update next frame; removed ones leave a null slot.
  auto& list = late ? lateUpdaters_ : updaters_;
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    if (!b || !b->enableCalled_ || !b->started_) continue;
    if (late) {
      Guarded("OnLateUpdate", *b->gameObject(), [&] { b->OnLateUpdate(); });
    } else {
      Guarded("OnUpdate", *b->gameObject(), [&] { b->OnUpdate(); });
    }
  }
}

void Engine::Frame(double realDelta) {
  Engine* outer = current;
  current = this;

  // 1. Platform events into this frame's input.
  EachModule([&](EngineModule& m) { m.PollEvents(); });
  if (paused_) {
    // In the background nothing runs and no time passes; the events stay queued.
    current = outer ? outer : this;
    return;
  }
  input_.BeginFrame();

  // 2. Time; pending scene changes take effect.
  float unscaled =
      static_cast<float>(std::min<double>(std::max(0.0, realDelta), time_.maximumDeltaTime));
  ++time_.frameCount;
  time_.unscaledDeltaTime = unscaled;
  time_.deltaTime = unscaled * time_.timeScale;
  if (time_.frameCount > 1) {
    time_.time += time_.deltaTime;
    time_.unscaledTime += unscaled;
  }
  {
    auto fns = std::move(atFrameStart_);
    atFrameStart_.clear();
    for (auto& f : fns) f();
  }
  EachModule([&](EngineModule& m) { m.FrameStart(); });

  // 3. OnStart for behaviours that have not started.
  RunStarts();

  // 4. Fixed steps: physics and its callbacks.
  while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + 1e-9) {
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixedStep = true;
    EachModule([&](EngineModule& m) { m.FixedStep(time_.fixedDeltaTime); });
    time_.inFixedStep = false;
  }

  // 5. UI pointer events.
  EachModule([&](EngineModule& m) { m.UIEvents(); });

  // 6. OnUpdate.
  RunUpdates(false);

  // 7. Frame tasks waiting for the next frame, seconds, conditions, other tasks.
  tasks_.RunPass();

  // 8. Animation controllers and particles.
  EachModule([&](EngineModule& m) { m.Animate(time_.deltaTime); });

  // 9. OnLateUpdate.
  RunUpdates(true);

  // 10. Deferred destruction.
  FlushDestroyed(false);
  Compact();

  // 11. Rendering.
  EachModule([&](EngineModule& m) { m.Render(); });

  // 12. Frame tasks waiting for the end of the frame.
  tasks_.RunEndOfFrame();

  current = outer ? outer : this;
}

namespace {
// Calls f on every created component, in object order; components made or
// destroyed by a call are not visited (or skipped) in the same pass.
template <class F>
void ForEachCreatedComponent(const Engine& engine, const char* what, F&& f) {
  std::vector<Ref<Component>> all;
  engine.ForEachObject([&](GameObject* go) {
    for (auto& c : go->components())
      if (c->created()) all.emplace_back(c.get());
  });
  for (auto& r : all)
    if (Component* c = r.get()) Guarded(what, *c->gameObject(), [&] { f(*c); });
}
}  // namespace

void Engine::Quit() {
  if (quit_) return;
  quit_ = true;
  ForEachCreatedComponent(*this, "OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
}

void Engine::Pause(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  Engine* outer = current;
  current = this;
  ForEachCreatedComponent(*this, "OnApplicationPause",
                          [paused](Component& c) { c.OnApplicationPause(paused); });
  current = outer ? outer : this;
}

// --- Free functions ---------------------------------------------------------

void Destroy(Object* obj, float delay) {
  Engine::Current().Destroy(obj, delay);
}
void DestroyImmediate(Object* obj) {
  Engine::Current().DestroyImmediate(obj);
}
void DontDestroyOnLoad(Object* obj) {
  Engine::Current().DontDestroyOnLoad(obj);
}

}  // namespace engine
