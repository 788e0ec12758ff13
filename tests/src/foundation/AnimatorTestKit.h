#pragma once
// Controllers for the tests that drive animators through the toolkit.
//
// A counting controller gives each trigger a layer of its own, named after the
// trigger, whose states "Idle" -> "Fired1" -> "Fired2" -> "Fired3" advance on
// that trigger (no fade). FiredCount reads how often a trigger has fired from
// the index of that layer's current state (so any controller laid out this way
// counts, whatever its states are called), plus one while the trigger still
// waits for the animator's next step, so it can be read at any moment of a frame.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"

namespace animtest {

inline nlohmann::json CountingLayer(const std::string& trigger) {
  nlohmann::json states = nlohmann::json::array();
  const std::vector<std::string> names{"Idle", "Fired1", "Fired2", "Fired3"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    nlohmann::json s = {{"name", names[i]}, {"length", 1}};
    if (i + 1 < names.size())
      s["transitions"] = {{{"to", names[i + 1]},
                           {"duration", 0},
                           {"conditions", {{{"parameter", trigger}, {"mode", "If"}}}}}};
    states.push_back(s);
  }
  return {{"name", trigger}, {"defaultState", "Idle"}, {"states", states}};
}

/// parameters and firstLayers are controller JSON arrays put before the
/// triggers' own parameters and layers (so the first of firstLayers is layer 0).
inline std::shared_ptr<engine::AnimatorController> CountingController(
    const std::vector<std::string>& triggers, nlohmann::json parameters = nlohmann::json::array(),
    nlohmann::json firstLayers = nlohmann::json::array()) {
  for (const std::string& t : triggers) {
    parameters.push_back({{"name", t}, {"type", "Trigger"}});
    firstLayers.push_back(CountingLayer(t));
  }
  return engine::AnimatorController::FromJson({{"parameters", parameters}, {"layers", firstLayers}},
                                              "counting controller");
}

/// How often trigger has fired on a (-1 when a's controller does not count it).
inline int FiredCount(const engine::Animator& a, const std::string& trigger) {
  const auto& c = a.runtimeAnimatorController();
  if (!c) return -1;
  for (int li = 0; li < static_cast<int>(c->layers().size()); ++li) {
    const engine::AnimatorControllerLayer& layer = c->layers()[li];
    if (layer.name != trigger) continue;
    const int state = layer.FindState(a.GetCurrentAnimatorStateInfo(li).shortNameHash);
    if (state < 0) return -1;
    return state + (a.GetBool(trigger) ? 1 : 0);
  }
  return -1;
}

}  // namespace animtest
