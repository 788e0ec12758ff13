#pragma once
// Animation: the legacy clip player, without a state machine. It holds named
// clips and a default clip; Play starts one from its start (the default when
// none is named), and the engine's animation step advances it, poses the tree
// and delivers its events. A clip that does not loop stops at its end, on its
// last pose. With playAutomatically the default clip starts when enabled.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationModule;

/// The playback state of one clip of an Animation component.
struct AnimationState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  /// Seconds into the clip (unwrapped for looping clips). Setting it jumps the
  /// clip: the next step poses from there, and events before it are not sent.
  float time = 0;
  float speed = 1;
  bool enabled = false;  // playing
  bool loop = false;

  float length() const { return clip ? clip->length() : 0.f; }
  float normalizedTime() const { return length() > 0 ? time / length() : 0.f; }
  void normalizedTime(float t) { time = t * length(); }
};

class Animation : public Behaviour {
 public:
  Animation() = default;
  Animation(const Animation& other);

  bool playAutomatically = true;

  /// The default clip (added to the clips under its name).
  const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
  void clip(std::shared_ptr<const AnimationClip> c);
  void AddClip(std::shared_ptr<const AnimationClip> c, const std::string& name);
  /// Every clip, in the order added (each under its own name).
  std::vector<std::shared_ptr<const AnimationClip>> clips() const;
  void clips(const std::vector<std::shared_ptr<const AnimationClip>>& list);
  int GetClipCount() const { return static_cast<int>(states_.size()); }

  /// Plays the default clip; false when there is none.
  bool Play();
  /// Plays the named clip, stopping the others; false when unknown. A stopped
  /// clip starts from its beginning, a playing one goes on from its state's time.
  bool Play(const std::string& name);
  void Stop();
  void Stop(const std::string& name);
  bool isPlaying() const;
  bool IsPlaying(const std::string& name) const;
  /// The named clip's state, or null.
  AnimationState* operator[](const std::string& name);
  AnimationState* GetState(const std::string& name) { return (*this)[name]; }

  /// Advances by dt seconds (the engine calls it each frame).
  void Update(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationModule;
  std::shared_ptr<const AnimationClip> clip_;
  std::vector<AnimationState> states_;
  int moduleSlot_ = -1;
};

}  // namespace engine
