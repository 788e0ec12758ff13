#pragma once
// ParticleSystem: a CPU particle emitter, simulated in the engine's animation
// step. Modules as plain fields: main() (start values, duration, loop,
// gravity, simulation space), emission() (rate over time and bursts) and
// shape() (where particles start and which way they fly).
//
// Play/Stop/Pause/Clear act on the system and, by default, its child systems.
// Stop lets live particles finish; isPlaying stays true until emission has
// ended and no particle is left (or Clear). Deactivating the object stops and
// clears it; with playOnAwake it starts again when enabled.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"

namespace engine {

class ParticleModule;

class ParticleSystem : public Component {
 public:
  /// A value that is a constant or a random pick between two constants.
  struct MinMaxCurve {
    enum class Mode { Constant, TwoConstants };
    Mode mode = Mode::Constant;
    float constantMin = 0;
    float constantMax = 0;
    MinMaxCurve() = default;
    MinMaxCurve(float v) : constantMin(v), constantMax(v) {}
    MinMaxCurve(float a, float b) : mode(Mode::TwoConstants), constantMin(a), constantMax(b) {}
    float constant() const { return constantMax; }
    float Evaluate(RandomGenerator& rng) const;
  };
  /// A colour that is a constant or a random pick between two colours.
  struct MinMaxGradient {
    enum class Mode { Color, TwoColors };
    Mode mode = Mode::Color;
    Color colorMin = Color::white();
    Color colorMax = Color::white();
    MinMaxGradient() = default;
    MinMaxGradient(const Color& c) : colorMin(c), colorMax(c) {}
    MinMaxGradient(const Color& a, const Color& b)
        : mode(Mode::TwoColors), colorMin(a), colorMax(b) {}
    Color color() const { return colorMax; }
    Color Evaluate(RandomGenerator& rng) const;
  };
  enum class SimulationSpace { Local, World };

  struct MainModule {
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    MinMaxCurve startDelay = 0.f;
    MinMaxCurve startLifetime = 5.f;
    MinMaxCurve startSpeed = 5.f;
    MinMaxCurve startSize = 1.f;
    MinMaxGradient startColor;
    /// Multiplies the physics gravity (0, -9.81, 0).
    MinMaxCurve gravityModifier = 0.f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
  };

  struct Burst {
    float time = 0;
    MinMaxCurve count = 30.f;
    int cycleCount = 1;  // 0: for ever
    float repeatInterval = 0.01f;
    float probability = 1;
  };
  struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime = 10.f;
    std::vector<Burst> bursts;
    void SetBursts(std::vector<Burst> b) { bursts = std::move(b); }
    int burstCount() const { return static_cast<int>(bursts.size()); }
  };

  enum class ParticleSystemShapeType { Sphere, Hemisphere, Cone, Box };
  struct ShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float radius = 1;
    /// Cone half-angle in degrees.
    float angle = 25;
    Vector3 scale = Vector3(1, 1, 1);  // box extents
  };

  struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    Color startColor;
    float startSize = 1;
    float startLifetime = 1;
    float remainingLifetime = 1;
  };

  ParticleSystem();
  ParticleSystem(const ParticleSystem& other);

  MainModule& main() { return main_; }
  const MainModule& main() const { return main_; }
  EmissionModule& emission() { return emission_; }
  ShapeModule& shape() { return shape_; }

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // One-argument-free forms for authored calls (with children).
  void PlayAll() { Play(true); }
  void StopAll() { Stop(true); }
  void ClearAll() { Clear(true); }
  /// Emits count particles now, playing or not.
  void Emit(int count);
  /// Advances by t seconds as the engine's step would.
  void Simulate(float t);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }
  bool isEmitting() const { return playing_ && emitting_ && !paused_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Seconds into the current cycle.
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }
  /// Seeds this system's own generator (otherwise drawn from the engine's Random).
  void randomSeed(unsigned seed) { rng_.Seed(seed); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ParticleModule;
  friend void RegisterParticleTypes();
  template <class F>
  void ForTree(bool withChildren, F&& f);
  void EmitOne();
  void Step(float dt);

  MainModule main_;
  EmissionModule emission_;
  ShapeModule shape_;
  std::vector<Particle> particles_;
  std::vector<int> burstCycles_;
  RandomGenerator rng_;
  float time_ = 0;
  float delayLeft_ = 0;
  float rateCarry_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  int moduleSlot_ = -1;
};

}  // namespace engine
