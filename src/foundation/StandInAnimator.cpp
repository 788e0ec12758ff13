/*
 * Parameters sit in one map per kind and the playing state is a bare name; getters look up without
 * inserting, so an unset parameter reads as false or 0. Nothing here advances with time or
 * consumes a trigger: it stays pending until ResetTrigger.
 */
#include "src/foundation/StandInAnimator.h"

#include <functional>

namespace Corvale::Tools {

void StandInAnimator::SetTrigger(const std::string& name) {
  triggers_[name] = true;
  // Counts every call, even while the trigger is pending; ResetTrigger leaves the count alone.
  ++triggerCounts_[name];
}
void StandInAnimator::ResetTrigger(const std::string& name) {
  triggers_[name] = false;
}
void StandInAnimator::SetBool(const std::string& name, bool value) {
  bools_[name] = value;
}
void StandInAnimator::SetInteger(const std::string& name, int value) {
  ints_[name] = value;
}
void StandInAnimator::SetFloat(const std::string& name, float value) {
  floats_[name] = value;
}
bool StandInAnimator::GetBool(const std::string& name) const {
  // A pending trigger wins over a bool of the same name, even one set to false.
  if (auto it = triggers_.find(name); it != triggers_.end() && it->second) return true;
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}
int StandInAnimator::GetInteger(const std::string& name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}
float StandInAnimator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}
void StandInAnimator::Play(const std::string& stateName, int, float) {
  state_ = stateName;
}
AnimatorStateInfo StandInAnimator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  info.shortNameHash = static_cast<int>(std::hash<std::string>{}(state_));
  // A layer without a set length reports 0; normalizedTime stays 0 too.
  if (auto it = lengths_.find(layer); it != lengths_.end()) info.length = it->second;
  return info;
}
int StandInAnimator::triggerCount(const std::string& name) const {
  auto it = triggerCounts_.find(name);
  return it == triggerCounts_.end() ? 0 : it->second;
}

}  // namespace Corvale::Tools
