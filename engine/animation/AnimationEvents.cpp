#include "engine/animation/AnimationEvents.h"

#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

struct Table {
  std::mutex mutex;
  std::map<std::string, std::vector<std::function<bool(Component&, const AnimationEvent&)>>>
      methods;
  AnimationEvents::Resolver resolver;
  std::set<std::pair<int, std::string>> reported;
};

Table& GetTable() {
  static Table* t = new Table;
  return *t;
}

int BuiltInResolve(GameObject& go, const AnimationEvent& e) {
  Table& t = GetTable();
  std::vector<std::function<bool(Component&, const AnimationEvent&)>> invokers;
  {
    std::lock_guard lock(t.mutex);
    auto it = t.methods.find(e.functionName);
    if (it == t.methods.end()) return 0;
    invokers = it->second;
  }
  // A method may add or remove components: walk a snapshot of them.
  std::vector<Ref<Component>> snapshot;
  for (auto& c : go.components()) snapshot.emplace_back(c.get());
  int received = 0;
  for (auto& r : snapshot) {
    for (auto& inv : invokers) {
      Component* c = r.get();
      if (!c) break;
      try {
        if (inv(*c, e)) ++received;
      } catch (const std::exception& ex) {
        ++received;
        Debug::LogError("AnimationEvent '" + e.functionName + "' on '" + go.name() +
                        "' failed: " + ex.what());
      }
    }
  }
  return received;
}

}  // namespace

void AnimationEvents::SetResolver(Resolver r) {
  Table& t = GetTable();
  std::lock_guard lock(t.mutex);
  t.resolver = std::move(r);
}

void AnimationEvents::Add(const std::string& method, Invoker invoker) {
  Table& t = GetTable();
  std::lock_guard lock(t.mutex);
  t.methods[method].push_back(std::move(invoker));
}

void AnimationEvents::Send(GameObject& go, const AnimationEvent& e) {
  Table& t = GetTable();
  Resolver custom;
  {
    std::lock_guard lock(t.mutex);
    custom = t.resolver;
  }
  int received = 0;
  try {
    received = custom ? custom(go, e) : 0;
  } catch (const std::exception& ex) {
    Debug::LogError("AnimationEvent '" + e.functionName + "' on '" + go.name() +
                    "' failed: " + ex.what());
    return;
  }
  // The engine's own table still serves engine components when a resolver is installed.
  if (received == 0) received = BuiltInResolve(go, e);
  if (received > 0) return;
  std::lock_guard lock(t.mutex);
  if (t.reported.insert({go.GetInstanceID(), e.functionName}).second)
    Debug::LogError("AnimationEvent '" + e.functionName + "' on '" + go.name() +
                    "' has no receiver");
}

}  // namespace engine
