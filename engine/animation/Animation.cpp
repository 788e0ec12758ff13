/*
 * Plays named clips on a GameObject, with one state per clip holding its time, speed and flags.
 * Playing a clip only sets flags; Update then moves each enabled state forward, poses the object
 * and sends the events that were passed. Enabling the component enters it in the AnimationModule's
 * list and disabling takes it out. Event listeners run inside Update and may change or destroy the
 * component, which shapes how that loop holds its data.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/AnimationModule.h"
#include "engine/core/GameObject.h"

namespace engine {

// The copy shares the clips but has its own states, times included. moduleSlot_ stays -1, since
// the copy is not in the module's list yet.
Animation::Animation(const Animation& other)
    : Behaviour(other),
      playAutomatically(other.playAutomatically),
      clip_(other.clip_),
      states_(other.states_) {}

void Animation::clip(std::shared_ptr<const AnimationClip> c) {
  clip_ = c;
  // A state already under this name is kept as it is, clip included.
  if (c && !(*this)[c->name()]) AddClip(c, c->name());
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> c, const std::string& name) {
  if (!c) return;
  if (AnimationState* s = (*this)[name]) {
    // Replaced in place, so time, speed and the playing flag carry over.
    s->clip = c;
    s->loop = c->isLooping();
    return;
  }
  AnimationState s;
  s.name = name;
  s.clip = c;
  s.loop = c->isLooping();
  // May move the states in memory, so AnimationState pointers obtained earlier are no longer
  // valid.
  states_.push_back(std::move(s));
}

std::vector<std::shared_ptr<const AnimationClip>> Animation::clips() const {
  std::vector<std::shared_ptr<const AnimationClip>> out;
  for (auto& s : states_) out.push_back(s.clip);
  return out;
}

void Animation::clips(const std::vector<std::shared_ptr<const AnimationClip>>& list) {
  for (auto& c : list)
    if (c) AddClip(c, c->name());
}

bool Animation::Play() {
  return clip_ ? Play(clip_->name()) : false;
}

bool Animation::Play(const std::string& name) {
  AnimationState* s = (*this)[name];
  if (!s) return false;
  // A clip already playing goes on from its time (a random start set on its
  // state survives a later Play); a stopped one starts from the beginning.
  const bool playing = s->enabled;
  for (auto& o : states_) o.enabled = false;
  s->enabled = true;
  if (!playing) s->time = 0;
  return true;
}

void Animation::Stop() {
  for (auto& s : states_) {
    s.enabled = false;
    s.time = 0;
  }
}

void Animation::Stop(const std::string& name) {
  if (AnimationState* s = (*this)[name]) {
    s->enabled = false;
    s->time = 0;
  }
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](auto& s) { return s.enabled; });
}

bool Animation::IsPlaying(const std::string& name) const {
  for (auto& s : states_)
    if (s.name == name) return s.enabled;
  return false;
}

AnimationState* Animation::operator[](const std::string& name) {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

void Animation::OnEnable() {
  if (auto* m = AnimationModule::Find()) m->animations_.Add(this, moduleSlot_);
  // States keep their flags and times while disabled, so a clip that was playing resumes here
  // instead of restarting.
  if (playAutomatically && clip_ && !isPlaying()) Play();
}

void Animation::OnDisable() {
  if (auto* m = AnimationModule::Find()) m->animations_.Remove(moduleSlot_);
  moduleSlot_ = -1;
}

void Animation::Update(float dt) {
  Ref<Animation> self(this);
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (!states_[i].enabled || !states_[i].clip) continue;
    // Holds the clip, and with it the event list walked below, even if a listener replaces the
    // state's clip.
    std::shared_ptr<const AnimationClip> clip = states_[i].clip;
    const float len = clip->length();
    const float before = states_[i].time;
    float after = before + dt * states_[i].speed;
    bool ended = !states_[i].loop && after >= len;
    if (ended) after = len;
    states_[i].time = after;
    clip->SampleAnimation(*gameObject(), states_[i].loop ? after : std::min(after, len));
    // Cleared before the events go out, so a listener that calls Play on this clip starts it again
    // from 0.
    if (ended) states_[i].enabled = false;
    // Events in (before, after]; the clip's start counts on the first step.
    for (const AnimationEvent& e : clip->events()) {
      bool due = false;
      if (states_[i].loop && len > 0) {
        // Tries the event in each pass the step touches. With length 2, an event at 0.5 and a step
        // from 1.9 to 2.6, pass 0 gives 0.5, already behind, and pass 1 gives 2.5, which is due.
        // It is sent at most once per step, however many passes the step covers.
        for (float c = std::floor(before / len); c * len <= after && !due; c += 1.f) {
          float t = c * len + e.time;
          due = e.time < len && (t > before || (before == 0 && t == 0)) && t <= after;
        }
      } else {
        due = (e.time > before || (before == 0 && e.time == 0)) && e.time <= after;
      }
      if (!due) continue;
      AnimationEvents::Send(*gameObject(), e);
      if (!self || i >= states_.size()) return;
    }
  }
}

}  // namespace engine
