/*
 * Delivers one animation event to the components of an object and counts the methods that took it.
 * Send looks each method up in the type registry, ArgumentFor picks the event field that fits its
 * parameter, and Reported holds the object and function pairs already logged as unreceived.
 */
#include "engine/animation/AnimationEvents.h"

#include <mutex>
#include <set>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

std::mutex reportedMutex;
// Allocated once and not freed, so it stays usable while other statics are torn down. Hold
// reportedMutex while touching it.
std::set<std::pair<int, std::string>>& Reported() {
  static auto* s = new std::set<std::pair<int, std::string>>;
  return *s;
}

CallArgument ArgumentFor(CallArgument::Kind kind, const AnimationEvent& e) {
  switch (kind) {
    case CallArgument::Kind::Int:
      return CallArgument::Int(e.intParameter);
    case CallArgument::Kind::Float:
      return CallArgument::Float(e.floatParameter);
    case CallArgument::Kind::Bool:
      return CallArgument::Bool(e.intParameter != 0);
    case CallArgument::Kind::String:
      return CallArgument::String(e.stringParameter);
    default:
      return CallArgument{};
  }
}

}  // namespace

int AnimationEvents::Send(GameObject& go, const AnimationEvent& e) {
  auto& registry = TypeRegistry::Instance();
  // A method may add or remove components: walk a snapshot of them.
  std::vector<Ref<Component>> snapshot;
  for (auto& c : go.components()) snapshot.emplace_back(c.get());
  int received = 0;
  for (auto& r : snapshot) {
    Component* c = r.get();
    // The Ref reads null once an earlier receiver has destroyed this component.
    if (!c) continue;
    const MethodInfo* m = registry.FindMethod(*c, e.functionName);
    if (!m) continue;
    // Counted before the call, so a method that throws still counts as a receiver.
    ++received;
    try {
      registry.Invoke(*c, e.functionName, ArgumentFor(m->argument, e));
    } catch (const std::exception& ex) {
      Debug::LogError("AnimationEvent '" + e.functionName + "' on '" + go.name() +
                      "' failed: " + ex.what());
    }
  }
  if (received == 0) {
    std::lock_guard lock(reportedMutex);
    if (Reported().insert({go.GetInstanceID(), e.functionName}).second)
      Debug::LogError("AnimationEvent '" + e.functionName + "' on '" + go.name() +
                      "' has no receiver");
  }
  return received;
}

}  // namespace engine
