#pragma once
// StandInAnimator: a stand-in for the engine's animation controller until it is
// in the tree. It has the controller's calls (parameters, Play, layer state
// info, enabled) and only stores what it is told, so the animation actions and
// their tests run against it. AnimatorSeam.h names the type the toolkit uses;
// swapping in the engine's Animator there retires this class.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Component.h"

namespace Corvale::Tools {

struct AnimatorStateInfo {
  int shortNameHash = 0;
  float length = 0;
  float normalizedTime = 0;
};

class StandInAnimator : public engine::Behaviour {
 public:
  StandInAnimator() = default;
  StandInAnimator(const StandInAnimator&) = default;

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  void SetInteger(const std::string& name, int value);
  void SetFloat(const std::string& name, float value);
  /// A pending trigger reads as true, as on the engine's controller.
  bool GetBool(const std::string& name) const;
  int GetInteger(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  /// Switches straight to a state (no transition).
  void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

  // What a test reads back or sets up.
  int triggerCount(const std::string& name) const;
  const std::string& currentState() const { return state_; }
  void stateLength(int layer, float seconds) { lengths_[layer] = seconds; }

 private:
  std::map<std::string, bool> bools_;
  std::map<std::string, int> ints_;
  std::map<std::string, float> floats_;
  std::map<std::string, bool> triggers_;
  std::map<std::string, int> triggerCounts_;
  std::map<int, float> lengths_;
  std::string state_;
};

}  // namespace Corvale::Tools
