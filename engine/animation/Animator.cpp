/*
 * Runs a controller's state machines, one per layer, and writes the blended pose to the scene
 * tree. Update advances the state times, picks transitions, calls Pose, then delivers the events
 * passed in that step. Pose mixes states within a layer and layers over one another in shared
 * bindings, then sets each property once. params_ and layers_ run parallel to the controller's
 * lists, so a new controller needs Reset, and bound_ cleared as well. State times are fractions of
 * the state's length and are not wrapped.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/animation/AnimatedProperties.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/animation/AnimationModule.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Builds the byte table for the reflected CRC-32 used by StringToHash: each entry is the remainder
// of its index after eight single-bit steps.
std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}

const char* TypeName(AnimatorControllerParameterType t) {
  switch (t) {
    case AnimatorControllerParameterType::Float:
      return "Float";
    case AnimatorControllerParameterType::Int:
      return "Int";
    case AnimatorControllerParameterType::Bool:
      return "Bool";
    case AnimatorControllerParameterType::Trigger:
      return "Trigger";
  }
  return "?";
}

}  // namespace

// Standard CRC-32 of the bytes, reinterpreted as a signed int, so hashes can be negative and a
// sign test can't mark a missing name. States, tags and parameters are all matched by this value,
// and case matters.
int Animator::StringToHash(std::string_view name) {
  static const auto table = MakeCrcTable();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char ch : name) c = table[(c ^ ch) & 0xFF] ^ (c >> 8);
  return static_cast<int>(c ^ 0xFFFFFFFFu);
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
  int h = Animator::StringToHash(name);
  return h == shortNameHash || h == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
  return Animator::StringToHash(tag) == tagHash;
}

// Parameters and layer states are copied so that the copy can carry on from the same point, but
// its OnEnable resets them unless keepAnimatorStateOnDisable is set.
Animator::Animator(const Animator& other)
    : Behaviour(other),
      keepAnimatorStateOnDisable(other.keepAnimatorStateOnDisable),
      controller_(other.controller_),
      speed_(other.speed_),
      params_(other.params_),
      layers_(other.layers_),
      initialised_(other.initialised_) {
  // Bindings point into the original's tree: the copy binds its own on enable.
}

// Clearing bound_ makes the next Pose call Rebind, as the curve tables are indexed by the old
// controller's layers and states. Parameter values and running states are lost, even when the same
// controller is set again.
void Animator::runtimeAnimatorController(std::shared_ptr<const AnimatorController> c) {
  controller_ = std::move(c);
  initialised_ = false;
  bound_ = false;
  Reset();
}

void Animator::Reset() {
  params_.clear();
  layers_.clear();
  // Without a controller initialised_ is not set here, so OnCreate or OnEnable will try again.
  if (!controller_) return;
  for (auto& p : controller_->parameters()) {
    Param v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.defaultBool;
    params_.push_back(v);
  }
  for (auto& l : controller_->layers()) {
    LayerState s;
    // A layer without states gets -1, which Update and Pose skip. Otherwise the default is forced
    // into range: 7 with three states becomes 2.
    s.state = l.states.empty() ? -1 : std::clamp(l.defaultState, 0, int(l.states.size()) - 1);
    s.weight = l.defaultWeight;
    layers_.push_back(s);
  }
  initialised_ = true;
}

void Animator::OnCreate() {
  if (!initialised_) Reset();
}

void Animator::OnEnable() {
  if (!initialised_ || !keepAnimatorStateOnDisable) Reset();
  // The tree may have changed while disabled, so paths are looked up afresh at the next Pose.
  bound_ = false;
  if (auto* m = AnimationModule::Find()) m->animators_.Add(this, moduleSlot_);
}

void Animator::OnDisable() {
  if (auto* m = AnimationModule::Find()) m->animators_.Remove(moduleSlot_);
  moduleSlot_ = -1;
}

// --- Parameters ---------------------------------------------------------------

const AnimatorControllerParameter* Animator::FindParam(int id, AnimatorControllerParameterType type,
                                                       const std::string* name, int* index) const {
  // The index is valid for both the controller's parameters and params_. It is written only on
  // success, so callers must test the result before using it.
  int i = controller_ ? controller_->FindParameter(id) : -1;
  const AnimatorControllerParameter* p =
      (i >= 0 && i < static_cast<int>(params_.size())) ? &controller_->parameters()[i] : nullptr;
  if (p && p->type == type) {
    *index = i;
    return p;
  }
  std::string label = name ? *name : std::to_string(id);
  // Warns once per label on this animator, so a bad call made each frame doesn't flood the log. A
  // call by id and one by name have different labels and warn separately.
  if (warned_.insert(label).second) {
    std::string where = gameObject() ? " on '" + gameObject()->name() + "'" : "";
    if (p)
      Debug::LogWarning("Animator" + where + ": parameter '" + label + "' is a " +
                        TypeName(p->type) + ", not a " + TypeName(type));
    else
      Debug::LogWarning("Animator" + where + ": parameter '" + label + "' does not exist");
  }
  return nullptr;
}

void Animator::SetTrigger(int id, const std::string* name) {
  int i;
  if (FindParam(id, AnimatorControllerParameterType::Trigger, name, &i)) params_[i].b = true;
}
void Animator::ResetTrigger(int id, const std::string* name) {
  int i;
  if (FindParam(id, AnimatorControllerParameterType::Trigger, name, &i)) params_[i].b = false;
}
void Animator::SetBool(int id, bool v, const std::string* name) {
  int i;
  if (FindParam(id, AnimatorControllerParameterType::Bool, name, &i)) params_[i].b = v;
}
void Animator::SetInteger(int id, int v, const std::string* name) {
  int i;
  if (FindParam(id, AnimatorControllerParameterType::Int, name, &i)) params_[i].i = v;
}
void Animator::SetFloat(int id, float v, const std::string* name) {
  int i;
  if (FindParam(id, AnimatorControllerParameterType::Float, name, &i)) params_[i].f = v;
}
bool Animator::GetBool(int id, const std::string* name) const {
  // A trigger reads as a bool: true while it waits for a transition.
  int i = controller_ ? controller_->FindParameter(id) : -1;
  if (i >= 0 && i < static_cast<int>(params_.size()) &&
      controller_->parameters()[i].type == AnimatorControllerParameterType::Trigger)
    return params_[i].b;
  return FindParam(id, AnimatorControllerParameterType::Bool, name, &i) ? params_[i].b : false;
}
int Animator::GetInteger(int id, const std::string* name) const {
  int i;
  return FindParam(id, AnimatorControllerParameterType::Int, name, &i) ? params_[i].i : 0;
}
float Animator::GetFloat(int id, const std::string* name) const {
  int i;
  return FindParam(id, AnimatorControllerParameterType::Float, name, &i) ? params_[i].f : 0.f;
}
bool Animator::HasParameter(const std::string& name) const {
  return controller_ && controller_->FindParameter(StringToHash(name)) >= 0;
}

// --- States -------------------------------------------------------------------

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  Play(StringToHash(stateName), layer, normalizedTime);
  (void)stateName;
}

// Jumps to a state at once, without a blend. A negative layer searches them all and the first one
// with a matching state is used; the rest are left alone.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
  if (!controller_) return;
  auto& defs = controller_->layers();
  for (int li = 0; li < static_cast<int>(defs.size()); ++li) {
    if (layer >= 0 && li != layer) continue;
    int s = defs[li].FindState(stateHash);
    if (s < 0 || li >= static_cast<int>(layers_.size())) continue;
    LayerState& l = layers_[li];
    // Must be worked out before state and next are overwritten. With a non-finite normalizedTime,
    // a state already playing alone keeps its time, and any other starts from 0.
    bool same = l.state == s && l.next < 0;
    l.state = s;
    l.next = -1;
    l.elapsed = l.duration = 0;
    if (std::isfinite(normalizedTime)) {
      l.time = normalizedTime;
    } else if (!same) {
      l.time = 0;
    }
    // Makes the next step include events lying exactly on the start time, which would otherwise
    // count as already passed.
    l.fresh = true;
    return;
  }
  Debug::LogWarning("Animator" + (gameObject() ? " on '" + gameObject()->name() + "'" : "") +
                    ": no state " + std::to_string(stateHash) +
                    (layer >= 0 ? " in layer " + std::to_string(layer) : ""));
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[layer].weight : 0.f;
}

void Animator::SetLayerWeight(int layer, float w) {
  // Stored as given; Pose clamps it to 0..1 and ignores it for layer 0.
  if (layer >= 0 && layer < layerCount()) layers_[layer].weight = w;
}

// Real seconds for one pass of the state. A length of 2 at state speed 4 and animator speed 1
// gives 0.5; at speed zero the plain length is returned to avoid dividing by zero.
float Animator::StateSeconds(const AnimatorState& s) const {
  float rate = std::abs(s.speed * speed_);
  return rate > 0 ? s.length / rate : s.length;
}

// Signed, so a negative speed runs the state backwards. With length 2 and both speeds 1, a dt of
// 0.1 adds 0.05; a state of zero length stays where it is.
float Animator::NormalisedStep(const AnimatorState& s, float dt) const {
  return s.length > 0 ? dt * s.speed * speed_ / s.length : 0.f;
}

// The time is passed through unwrapped: 2.25 on a looping state means a quarter into the third
// pass. Callers check the layer; a negative state gives the default info.
AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
  AnimatorStateInfo info;
  if (!controller_ || state < 0) return info;
  const AnimatorState& s = controller_->layers()[layer].states[state];
  info.shortNameHash = s.nameHash;
  info.fullPathHash = s.fullPathHash;
  info.tagHash = s.tagHash;
  info.length = StateSeconds(s);
  info.normalizedTime = time;
  info.speed = s.speed * speed_;
  info.loop = s.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return Info(layer, layers_[layer].state, layers_[layer].time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount() || layers_[layer].next < 0) return {};
  return Info(layer, layers_[layer].next, layers_[layer].nextTime);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[layer].next >= 0;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
  AnimatorTransitionInfo info;
  if (!IsInTransition(layer)) return info;
  const LayerState& l = layers_[layer];
  info.duration = l.duration;
  info.normalizedTime = l.duration > 0 ? l.elapsed / l.duration : 1.f;
  info.anyState = l.anyState;
  return info;
}

// --- Advancing ------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
  auto& defs = controller_->parameters();
  for (const AnimatorCondition& c : t.conditions) {
    // A condition on an unknown parameter blocks its transition.
    if (c.parameter < 0 || c.parameter >= static_cast<int>(params_.size())) return false;
    const Param& p = params_[c.parameter];
    const auto type = defs[c.parameter].type;
    const bool isInt = type == AnimatorControllerParameterType::Int;
    const float value = isInt ? static_cast<float>(p.i) : p.f;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        if (!p.b) return false;
        break;
      case AnimatorConditionMode::IfNot:
        if (p.b) return false;
        break;
      case AnimatorConditionMode::Greater:
        if (!(value > c.threshold)) return false;
        break;
      case AnimatorConditionMode::Less:
        if (!(value < c.threshold)) return false;
        break;
      case AnimatorConditionMode::Equals:
        if (value != c.threshold) return false;
        break;
      case AnimatorConditionMode::NotEqual:
        if (value == c.threshold) return false;
        break;
    }
  }
  return true;
}

// Tells whether this step, from before to after, lets the transition leave.
bool Animator::ExitTimeReached(const AnimatorStateTransition& t, const AnimatorState& s,
                               float before, float after) const {
  if (!t.hasExitTime) return true;
  if (s.loop && t.exitTime < 1) {
    // Looping: the exit point comes round once per loop.
    float k = std::floor(after - t.exitTime);
    // With exitTime 0.75, a step from 1.7 to 1.8 gives k = 1 and point 1.75, so it passes. The
    // next step, 1.8 to 1.9, finds the same point behind it and fails until 2.75.
    float point = k + t.exitTime;
    return point > before && point <= after;
  }
  // Stays true on later steps, so a transition whose conditions are met late can still leave.
  return after >= t.exitTime;
}

// Clears only the triggers this transition tested; others keep waiting for their own transition.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
  auto& defs = controller_->parameters();
  for (const AnimatorCondition& c : t.conditions)
    if (c.parameter >= 0 && c.parameter < static_cast<int>(params_.size()) &&
        defs[c.parameter].type == AnimatorControllerParameterType::Trigger)
      params_[c.parameter].b = false;
}

void Animator::StartTransition(LayerState& l, int layer, const AnimatorStateTransition& t,
                               bool any) {
  const AnimatorState& from = controller_->layers()[layer].states[l.state];
  ConsumeTriggers(t);
  // A relative duration is a fraction of the source state's real seconds: 0.25 of a 2 second state
  // blends for 0.5 seconds.
  float seconds = t.hasFixedDuration ? t.duration : t.duration * StateSeconds(from);
  // No blend: the destination becomes current at once, which also keeps a zero duration out of the
  // later divisions.
  if (seconds <= 0) {
    l.state = t.destination;
    l.time = t.offset;
    l.fresh = true;
    l.next = -1;
    return;
  }
  l.next = t.destination;
  l.nextTime = t.offset;
  l.nextFresh = true;
  l.elapsed = 0;
  l.duration = seconds;
  l.anyState = any;
}

void Animator::Update(float dt) {
  if (!controller_ || layers_.empty()) return;
  // Tells the event loop below whether a called method has destroyed this animator.
  Ref<Animator> self(this);
  auto& defs = controller_->layers();
  struct Due {
    int layer, state;
    float from, to;
    bool inclusive;
  };
  // A layer adds at most two entries, so up to four layers need no heap allocation. Later entries
  // go to moreDue, and reading the array first keeps the order.
  Due due[8];
  std::vector<Due> moreDue;
  int dueCount = 0;
  auto addDue = [&](Due d) {
    if (dueCount < 8)
      due[dueCount++] = d;
    else
      moreDue.push_back(d);
  };

  for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
    LayerState& l = layers_[li];
    const AnimatorControllerLayer& def = defs[li];
    if (l.state < 0) continue;
    const AnimatorState& cur = def.states[l.state];
    const float before = l.time;
    l.time += NormalisedStep(cur, dt);
    // Recorded before any transition is chosen, so events passed on the way out are still
    // delivered for the old state.
    addDue({li, l.state, before, l.time, l.fresh});
    l.fresh = false;
    if (l.next >= 0) {
      const AnimatorState& nx = def.states[l.next];
      const float nb = l.nextTime;
      l.nextTime += NormalisedStep(nx, dt);
      addDue({li, l.next, nb, l.nextTime, l.nextFresh});
      l.nextFresh = false;
      l.elapsed += dt;
      // The blend is over and next takes its place. Its time already includes this whole step and
      // its span is recorded, so nothing is advanced or delivered twice.
      if (l.elapsed >= l.duration) {
        l.state = l.next;
        l.time = l.nextTime;
        l.next = -1;
        l.elapsed = l.duration = 0;
      }
      // No new transition is looked for while one is running; a trigger set meanwhile stays set
      // until a later step.
      continue;
    }
    // Any-state transitions come first, then the state's own, in authored order.
    bool started = false;
    for (const AnimatorStateTransition& t : def.anyStateTransitions) {
      // Without this check an any-state transition whose conditions stay true would restart its
      // own destination.
      if (t.destination == l.state && !t.canTransitionToSelf) continue;
      if (!ExitTimeReached(t, cur, before, l.time) || !ConditionsHold(t)) continue;
      // The destination is not advanced in this step; its time starts to move in the next Update.
      StartTransition(l, li, t, true);
      started = true;
      break;
    }
    if (started) continue;
    for (const AnimatorStateTransition& t : cur.transitions) {
      if (!ExitTimeReached(t, cur, before, l.time) || !ConditionsHold(t)) continue;
      StartTransition(l, li, t, false);
      break;
    }
  }

  // Posing comes before events, so the methods they call see this step's pose.
  Pose();

  // Events last: a method they call may change or destroy this animator.
  for (int i = 0; i < dueCount + static_cast<int>(moreDue.size()); ++i) {
    const Due& d = i < dueCount ? due[i] : moreDue[i - dueCount];
    // Checked before each span because the previous one may have destroyed, disabled or emptied
    // this animator. self comes first, as the other tests read members.
    if (!self || !isActiveAndEnabled() || controller_ == nullptr) return;
    if (!FireEvents(d.layer, d.state, d.from, d.to, d.inclusive)) return;
  }
}

// Delivers the clip's events in the span (from, to], or [from, to] when inclusive. Returns false
// once the animator is gone, and the caller must then touch no members. A backward step delivers
// nothing.
bool Animator::FireEvents(int layer, int state, float from, float to, bool inclusive) {
  if (layer >= static_cast<int>(controller_->layers().size())) return true;
  const AnimatorState& s = controller_->layers()[layer].states[state];
  if (!s.clip || s.clip->events().empty() || to < from) return true;
  // Hold the clip: a method may swap the controller.
  std::shared_ptr<const AnimationClip> clip = s.clip;
  const float len = clip->length();
  if (len <= 0) return true;
  Ref<Animator> self(this);
  auto fire = [&](const AnimationEvent& e) {
    AnimationEvents::Send(*gameObject(), e);
    return static_cast<bool>(self);
  };
  if (!s.loop) {
    // The end is cut at the clip's length. With length 2, a step from 0.95 to 1.2 covers 1.9 to 2
    // seconds, so an event at 2 fires; the next step starts past 1 and stops here.
    float a = from * len, b = std::min(to, 1.f) * len;
    if (from > 1.f) return true;
    for (const AnimationEvent& e : clip->events())
      if ((e.time > a || (inclusive && e.time >= a)) && e.time <= b)
        if (!fire(e)) return false;
    return true;
  }
  // Looping: each loop crossed in this step delivers its events once.
  const float fromSec = from * len, toSec = to * len;
  // Starts with the loop that holds from. With length 1 and a step from 0.9 to 2.1, an event at
  // 0.2 is tried at 0.2, 1.2 and 2.2 and fires once, at 1.2.
  for (float cycle = std::floor(from); cycle * len <= toSec; cycle += 1.f) {
    for (const AnimationEvent& e : clip->events()) {
      float t = cycle * len + e.time;
      if (e.time >= len && e.time > 0) continue;  // the end of one loop is the next's start
      if ((t > fromSec || (inclusive && t >= fromSec)) && t <= toSec)
        if (!fire(e)) return false;
    }
  }
  return true;
}

// Makes one binding for each distinct property and path, shared by all layers and states so their
// values blend in one place. curveBindings_ maps layer, state and curve to a binding index, or -1
// for an unknown property. Target objects are looked up later, in SampleState.
void Animator::Rebind() {
  bindings_.clear();
  curveBindings_.clear();
  bound_ = true;
  if (!controller_) return;
  for (auto& layer : controller_->layers()) {
    auto& perState = curveBindings_.emplace_back();
    for (auto& state : layer.states) {
      // Added even for a state without a clip, so the positions still match the state indices.
      auto& perCurve = perState.emplace_back();
      if (!state.clip) continue;
      for (auto& c : state.clip->curves()) {
        int found = -1;
        for (int b = 0; b < static_cast<int>(bindings_.size()); ++b)
          if (bindings_[b].prop == c.target && bindings_[b].path == c.path) {
            found = b;
            break;
          }
        if (found < 0 && c.target) {
          found = static_cast<int>(bindings_.size());
          Binding& b = bindings_.emplace_back();
          b.path = c.path;
          b.type = c.type;
          b.property = c.property;
          b.prop = c.target;
        }
        perCurve.push_back(found);
      }
    }
  }
}

// Blends one state's curves into the layer values of their bindings. Pose must have reset touched
// and layerMask first, and calls this for the current state before the next one.
void Animator::SampleState(int layer, int state, float normTime, float weight) {
  const AnimatorState& s = controller_->layers()[layer].states[state];
  if (!s.clip || weight <= 0) return;
  const AnimationClip& clip = *s.clip;
  const float len = clip.length();
  float t = normTime * len;
  if (s.loop && len > 0) {
    // With length 2, a time of 1.25 becomes 2.5 and wraps to 0.5 seconds. fmod keeps the sign, so
    // -0.25 gives -0.5 and needs the length added to reach 1.5.
    t = std::fmod(t, len);
    if (t < 0) t += len;
  } else {
    t = std::clamp(t, 0.f, len);
  }
  auto& curves = clip.curves();
  auto& map = curveBindings_[layer][state];
  for (std::size_t ci = 0; ci < curves.size() && ci < map.size(); ++ci) {
    if (map[ci] < 0) continue;
    Binding& b = bindings_[map[ci]];
    if (!b.resolved) {
      // Set before the lookup, so a missing path is tried once per binding rather than on every
      // frame.
      b.resolved = true;
      GameObject* go = gameObject();
      if (!b.path.empty()) {
        Transform* x = go->transform()->Find(b.path);
        go = x ? x->gameObject() : nullptr;
      }
      b.target = go ? b.prop->resolve(*go) : nullptr;
    }
    Object* target = b.target.get();
    if (!target) continue;
    if (!b.touched) {
      b.touched = true;
      // The first use in a frame reads the object's live value, which is what channels without
      // keys keep and partial weights blend from.
      b.prop->get(*target, b.base);
      b.layerMask = 0;
    }
    // The first curve to reach this binding in a layer starts from the result of the layers below.
    if (b.layerMask == 0) std::copy(b.base, b.base + 4, b.layer);
    const auto& c = curves[ci];
    float v[4];
    c.Evaluate(t, v);
    for (int ch = 0, i = 0; ch < b.prop->channels; ++ch) {
      // Curve values are packed: with mask 0b101, v[0] goes to channel 0 and v[1] to channel 2.
      if (!(c.channelMask & (1u << ch))) continue;
      float x = v[i++];
      // Discrete properties can't be mixed, so they switch at half weight. Others move part of the
      // way: from 2 towards 4 at weight 0.25 gives 2.5.
      b.layer[ch] = b.prop->discrete ? (weight >= 0.5f ? x : b.layer[ch])
                                     : b.layer[ch] + (x - b.layer[ch]) * weight;
      b.layerMask |= 1u << ch;
    }
  }
}

void Animator::Pose() {
  if (!bound_) Rebind();
  for (Binding& b : bindings_) b.touched = false;
  for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
    const LayerState& l = layers_[li];
    if (l.state < 0) continue;
    // Cleared per layer so that only channels this layer writes are merged below, while touched
    // and base carry over between layers.
    for (Binding& b : bindings_) b.layerMask = 0;
    float w = l.next >= 0 && l.duration > 0 ? std::clamp(l.elapsed / l.duration, 0.f, 1.f) : 0.f;
    // The current state goes in at full weight and the next is blended over it by w, so a
    // transition that has just begun, with w at 0, still shows the old state alone.
    SampleState(li, l.state, l.time, 1.f);
    if (l.next >= 0) SampleState(li, l.next, l.nextTime, w);
    // This layer's pose over the layers below, by the layer's weight.
    const float lw = li == 0 ? 1.f : std::clamp(l.weight, 0.f, 1.f);
    for (Binding& b : bindings_) {
      if (!b.touched || b.layerMask == 0) continue;
      for (int ch = 0; ch < 4; ++ch)
        if (b.layerMask & (1u << ch))
          b.base[ch] = b.prop->discrete ? (lw >= 0.5f ? b.layer[ch] : b.base[ch])
                                        : b.base[ch] + (b.layer[ch] - b.base[ch]) * lw;
    }
  }
  // Each property is set once, after all layers, so setters don't see half-blended values.
  for (Binding& b : bindings_) {
    if (!b.touched) continue;
    if (Object* target = b.target.get()) b.prop->set(*target, b.base);
  }
}

}  // namespace engine
