#pragma once
// AnimatorController: the state machine an Animator runs, shared by every
// Animator that uses it (read-only once built).
//
// Controller JSON:
//   {"parameters": [{"name": "Open", "type": "Trigger"},
//                   {"name": "Speed", "type": "Float", "default": 1}],   // Float Int Bool Trigger
//    "clips": {"Pop": {...clip JSON...}},            // optional, named clips for the states
//    "layers": [{"name": "Base Layer", "weight": 1, "defaultState": "Idle",
//      "states": [{"name": "Idle", "clip": "Pop" | "anim/idle.clip.json" | {...},
//                  "speed": 1, "loop": true, "length": 1, "tag": "",
//                  "transitions": [{"to": "Open", "duration": 0.25, "fixedDuration": true,
//                                   "exitTime": 0.9, "offset": 0,
//                                   "conditions": [{"parameter": "Open", "mode": "If"}]}]}],
//      "anyState": [{"to": "Hit", "canTransitionToSelf": false, "conditions": [...]}]}]}
// Condition modes: If, IfNot (bools and triggers), Greater, Less (floats and ints),
// Equals, NotEqual (ints). A transition with "exitTime" waits for that normalised
// time; "duration" is in seconds, or in the source state's length when
// "fixedDuration" is false. A state without a clip lasts "length" seconds (1).
// Bad pieces give one error line each and are left out.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Json.h"

#include "engine/core/Object.h"

namespace engine {

class AnimationClip;
class ContentReader;

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
  std::string name;
  int nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode {
  If = 1,
  IfNot = 2,
  Greater = 3,
  Less = 4,
  Equals = 6,
  NotEqual = 7
};

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  int parameter = -1;  // index into the controller's parameters
  float threshold = 0;
};

struct AnimatorStateTransition {
  int destination = -1;  // state index in the layer
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;
  bool hasFixedDuration = true;
  float offset = 0;
  bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimatorState {
  std::string name;
  int nameHash = 0;
  int fullPathHash = 0;
  int tagHash = 0;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1;
  bool loop = false;
  float length = 1;  // seconds at speed 1
  std::vector<AnimatorStateTransition> transitions;
};

struct AnimatorControllerLayer {
  std::string name;
  float defaultWeight = 1;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorStateTransition> anyStateTransitions;

  int FindState(int hash) const;
};

class AnimatorController : public Object {
 public:
  explicit AnimatorController(std::string name = "AnimatorController");

  /// Builds a controller; source names the file in error lines. Null when j is
  /// not an object or no layer has a state.
  static std::shared_ptr<AnimatorController> FromJson(const engine::Json& j,
                                                      const std::string& source);
  /// The same, reporting through r.
  static std::shared_ptr<AnimatorController> FromJson(const engine::Json& j, ContentReader& r);
  /// Reads a controller file (under the content folder, or absolute); null on failure.
  static std::shared_ptr<AnimatorController> Load(const std::string& path);

  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorControllerLayer>& layers() const { return layers_; }
  int FindParameter(int hash) const;

  // Building in code.
  int AddParameter(const std::string& name, AnimatorControllerParameterType type);
  AnimatorControllerLayer& AddLayer(const std::string& name);
  std::vector<AnimatorControllerLayer>& mutableLayers() { return layers_; }
  std::vector<AnimatorControllerParameter>& mutableParameters() { return parameters_; }

 private:
  std::vector<AnimatorControllerParameter> parameters_;
  std::vector<AnimatorControllerLayer> layers_;
};

}  // namespace engine
