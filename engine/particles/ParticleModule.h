#pragma once
// ParticleModule: simulates every particle system on an active object in the
// frame's animation step, in the order they were enabled. Add it once, before
// the first frame; the test World has it.
#include "engine/core/ComponentList.h"
#include "engine/core/Engine.h"

namespace engine {

class ParticleSystem;

class ParticleModule : public EngineModule {
 public:
  static ParticleModule* Find();
  void Animate(float dt) override;
  std::size_t systemCount() const { return systems_.size(); }
  /// Calls f on every listed particle system (for the renderer).
  template <class F>
  void ForEachSystem(F&& f) {
    systems_.ForEach(f);
  }

 private:
  friend class ParticleSystem;
  ComponentList<ParticleSystem> systems_;
};

}  // namespace engine
