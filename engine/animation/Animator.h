#pragma once
// Animator: runs an AnimatorController on its scene object. Each frame, in the
// engine's animation step, it advances every layer's state, starts and ends
// transitions, poses the object's tree from the playing clips (layers in
// order, each blended over the ones below by its weight; a transition
// cross-fades its two states) and delivers the clips' events.
//
// Parameters are set by name or by StringToHash id. An unknown name, or a name
// of another type, changes nothing and logs one warning per animator and name.
// Triggers stay set until a transition uses them (or ResetTrigger).
// Play switches a layer at once. Re-enabling the animator (or its object)
// restarts the controller from its default states and parameters unless
// keepAnimatorStateOnDisable is set.
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

struct AnimatedProperty;
class AnimationModule;

struct AnimatorStateInfo {
  int shortNameHash = 0;
  int fullPathHash = 0;
  int tagHash = 0;
  /// Seconds the state lasts at its current speed.
  float length = 0;
  /// Whole part: loops done; fraction: progress in the current loop.
  float normalizedTime = 0;
  float speed = 1;
  bool loop = false;

  /// True for the state's own name or its "Layer.State" path.
  bool IsName(std::string_view name) const;
  bool IsTag(std::string_view tag) const;
};

struct AnimatorTransitionInfo {
  /// Seconds.
  float duration = 0;
  float normalizedTime = 0;
  bool anyState = false;
};

class Animator : public Behaviour {
 public:
  Animator() = default;
  Animator(const Animator& other);

  /// The id of a parameter or state name (CRC-32 of its bytes).
  static int StringToHash(std::string_view name);

  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const {
    return controller_;
  }
  /// Sets the controller and starts it from its default states.
  void runtimeAnimatorController(std::shared_ptr<const AnimatorController> c);

  /// Multiplies every state's speed.
  float speed() const { return speed_; }
  void speed(float s) { speed_ = s; }
  bool keepAnimatorStateOnDisable = false;

  // --- Parameters ----------------------------------------------------------
  void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name), &name); }
  void SetTrigger(int id, const std::string* name = nullptr);
  void ResetTrigger(const std::string& name) { ResetTrigger(StringToHash(name), &name); }
  void ResetTrigger(int id, const std::string* name = nullptr);
  void SetBool(const std::string& name, bool v) { SetBool(StringToHash(name), v, &name); }
  void SetBool(int id, bool v, const std::string* name = nullptr);
  void SetInteger(const std::string& name, int v) { SetInteger(StringToHash(name), v, &name); }
  void SetInteger(int id, int v, const std::string* name = nullptr);
  void SetFloat(const std::string& name, float v) { SetFloat(StringToHash(name), v, &name); }
  void SetFloat(int id, float v, const std::string* name = nullptr);
  /// Also reads a trigger: true while it is set and unused.
  bool GetBool(const std::string& name) const { return GetBool(StringToHash(name), &name); }
  bool GetBool(int id, const std::string* name = nullptr) const;
  int GetInteger(const std::string& name) const { return GetInteger(StringToHash(name), &name); }
  int GetInteger(int id, const std::string* name = nullptr) const;
  float GetFloat(const std::string& name) const { return GetFloat(StringToHash(name), &name); }
  float GetFloat(int id, const std::string* name = nullptr) const;
  /// Whether the controller has a parameter of that name (no warning).
  bool HasParameter(const std::string& name) const;

  // --- States ----------------------------------------------------------------
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
  /// Switches layer (or, with -1, the first layer that has the state) to the
  /// state at once, ending any transition. normalizedTime kKeepTime keeps the
  /// time when the state is already playing and starts at 0 otherwise. An
  /// unknown state logs a warning and changes nothing.
  void Play(const std::string& stateName, int layer = -1, float normalizedTime = kKeepTime);
  void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
  /// Play(stateName) with one argument, for authored calls.
  void PlayState(const std::string& stateName) { Play(stateName); }

  int layerCount() const { return static_cast<int>(layers_.size()); }
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float w);
  /// An empty info for a layer that does not exist.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  /// The state being faded to; empty when not in a transition.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;

  /// Advances by dt seconds and poses the tree (the engine calls it each frame).
  void Update(float dt);
  /// Binds the clips' curves to the objects of the tree again.
  void Rebind();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationModule;

  struct Param {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct LayerState {
    int state = 0;
    float time = 0;     // normalised, unwrapped
    bool fresh = true;  // events at the state's very start are still due
    int next = -1;
    float nextTime = 0;
    bool nextFresh = true;
    float elapsed = 0;
    float duration = 0;
    bool anyState = false;
    float weight = 1;
  };
  struct Binding {
    std::string path, type, property;
    const AnimatedProperty* prop = nullptr;
    Ref<Object> target;
    bool resolved = false;
    bool touched = false;
    float base[4] = {};
    float layer[4] = {};
    unsigned layerMask = 0;
  };

  void Reset();
  const AnimatorControllerParameter* FindParam(int id, AnimatorControllerParameterType type,
                                               const std::string* name, int* index) const;
  float StateSeconds(const AnimatorState& s) const;
  float NormalisedStep(const AnimatorState& s, float dt) const;
  bool ConditionsHold(const AnimatorStateTransition& t) const;
  bool ExitTimeReached(const AnimatorStateTransition& t, const AnimatorState& s, float before,
                       float after) const;
  void ConsumeTriggers(const AnimatorStateTransition& t);
  void StartTransition(LayerState& l, int layer, const AnimatorStateTransition& t, bool any);
  void Pose();
  void SampleState(int layer, int state, float normTime, float weight);
  bool FireEvents(int layer, int state, float from, float to, bool inclusive);
  AnimatorStateInfo Info(int layer, int state, float time) const;

  std::shared_ptr<const AnimatorController> controller_;
  float speed_ = 1;
  std::vector<Param> params_;
  std::vector<LayerState> layers_;
  std::vector<Binding> bindings_;
  // Per layer, per state: the binding index of each curve of the state's clip.
  std::vector<std::vector<std::vector<int>>> curveBindings_;
  bool bound_ = false;
  bool initialised_ = false;
  mutable std::set<std::string> warned_;
  int moduleSlot_ = -1;
};

}  // namespace engine
