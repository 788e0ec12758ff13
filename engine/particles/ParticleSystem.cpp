/*
 * Emits and moves particles on the CPU. OnEnable lists the system with the ParticleModule, whose
 * frame pass calls Step. Step ages and moves the live particles, then advances the emission clock
 * and turns rate and bursts into Emit calls, which build particles through EmitOne. Three flags
 * carry the state: playing_ means there is work left, emitting_ that new particles still come,
 * paused_ that Step does nothing.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleModule.h"

namespace engine {
namespace {
constexpr Vector3 kGravity(0, -9.81f, 0);

std::uint32_t NewSeed() {
  // Drawn from the engine's generator, so a seeded world replays the same particles.
  return static_cast<std::uint32_t>(Random::Range(0, INT_MAX));
}
}  // namespace

// Constant mode draws nothing from rng, so changing a curve's mode shifts the random values that
// follow it.
float ParticleSystem::MinMaxCurve::Evaluate(RandomGenerator& rng) const {
  return mode == Mode::Constant ? constantMax : rng.Range(constantMin, constantMax);
}

Color ParticleSystem::MinMaxGradient::Evaluate(RandomGenerator& rng) const {
  return mode == Mode::Color ? colorMax : Color::Lerp(colorMin, colorMax, rng.value());
}

ParticleSystem::ParticleSystem() : rng_(NewSeed()) {}

// rng_ gets a fresh seed, so copies of one template do not emit identical particles. moduleSlot_
// keeps its default of -1, as the copy is not listed yet.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      main_(other.main_),
      emission_(other.emission_),
      shape_(other.shape_),
      rng_(NewSeed()) {
  // A copy starts without particles and stopped; its own enable plays it.
}

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
  if (!withChildren || !gameObject()) {
    f(*this);
    return;
  }
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) {
    // Resuming leaves the clock, carried rate and burst counts alone, so emission goes on from
    // where it was paused.
    if (ps.paused_) {
      ps.paused_ = false;
      return;
    }
    // A stopped system with live particles passes this test: it restarts its cycle and keeps those
    // particles.
    if (ps.playing_ && ps.emitting_) return;
    ps.playing_ = ps.emitting_ = true;
    ps.time_ = 0;
    ps.rateCarry_ = 0;
    ps.delayLeft_ = std::max(0.f, ps.main_.startDelay.Evaluate(ps.rng_));
    ps.burstCycles_.assign(ps.emission_.bursts.size(), 0);
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) {
    ps.emitting_ = false;
    ps.paused_ = false;
    if (ps.particles_.empty()) ps.playing_ = false;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) {
    if (ps.playing_) ps.paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) {
    ps.particles_.clear();
    if (!ps.emitting_) ps.playing_ = false;
  });
}

void ParticleSystem::Emit(int count) {
  // Never more than there is room for: a huge rate or burst costs nothing extra.
  const int room = main_.maxParticles - static_cast<int>(particles_.size());
  // With 1000 allowed and 990 alive, Emit(50) makes 10. Room is negative after maxParticles was
  // lowered below the live count; the loop then does not run.
  count = std::min(count, room);
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= main_.maxParticles) return;
  Vector3 pos(0), dir(0, 0, 1);
  if (shape_.enabled) {
    switch (shape_.shapeType) {
      case ParticleSystemShapeType::Sphere:
      case ParticleSystemShapeType::Hemisphere: {
        pos = rng_.insideUnitSphere() * shape_.radius;
        if (shape_.shapeType == ParticleSystemShapeType::Hemisphere) pos.z = std::abs(pos.z);
        float len = glm::length(pos);
        // A point at the very centre has no direction to normalise, so a random one is used; it
        // may point backwards, hence the second abs for the hemisphere.
        dir = len > 1e-6f ? pos / len : rng_.onUnitSphere();
        if (shape_.shapeType == ParticleSystemShapeType::Hemisphere) dir.z = std::abs(dir.z);
        break;
      }
      case ParticleSystemShapeType::Cone: {
        Vector2 c = rng_.insideUnitCircle();
        pos = Vector3(c.x * shape_.radius, c.y * shape_.radius, 0);
        // Spread grows with the distance from the axis, as from a cone's apex.
        float spread = std::tan(glm::radians(std::clamp(shape_.angle, 0.f, 89.f)));
        // At angle 25 the spread is about 0.466: a particle on the rim leaves 25 degrees off the
        // axis, one at half the radius about 13.
        dir = glm::normalize(Vector3(c.x * spread, c.y * spread, 1));
        break;
      }
      case ParticleSystemShapeType::Box:
        pos = Vector3(rng_.Range(-0.5f, 0.5f) * shape_.scale.x,
                      rng_.Range(-0.5f, 0.5f) * shape_.scale.y,
                      rng_.Range(-0.5f, 0.5f) * shape_.scale.z);
        break;
    }
  }
  Particle p;
  p.velocity = dir * main_.startSpeed.Evaluate(rng_);
  p.position = pos;
  if (main_.simulationSpace == SimulationSpace::World && gameObject()) {
    Transform* t = transform();
    // World particles are transformed once, at birth, so they stay behind when the emitter moves.
    p.position = t->TransformPoint(pos);
    p.velocity = t->TransformDirection(p.velocity);
  }
  p.startLifetime = p.remainingLifetime = std::max(0.f, main_.startLifetime.Evaluate(rng_));
  p.startSize = main_.startSize.Evaluate(rng_);
  p.startColor = main_.startColor.Evaluate(rng_);
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float t) {
  Step(t);
}

void ParticleSystem::Step(float dt) {
  if (paused_ || dt <= 0) return;
  // Live particles first; those emitted below start their life next step.
  if (!particles_.empty()) {
    Vector3 g = kGravity * main_.gravityModifier.constant();
    if (main_.simulationSpace == SimulationSpace::Local && gameObject())
      g = transform()->InverseTransformDirection(g);
    const Vector3 dv = g * dt;
    for (std::size_t i = 0; i < particles_.size();) {
      Particle& p = particles_[i];
      p.remainingLifetime -= dt;
      if (p.remainingLifetime <= 0) {
        // The last particle fills the gap and i stays put, so the moved one is aged in this step
        // too. The order of particles is not kept.
        p = particles_.back();
        particles_.pop_back();
        continue;
      }
      p.velocity += dv;
      p.position += p.velocity * dt;
      ++i;
    }
  }
  if (playing_ && emitting_) {
    float step = dt;
    if (delayLeft_ > 0) {
      delayLeft_ -= dt;
      // The part of the step beyond the delay still emits: with 0.01 left and a dt of 0.02, step
      // is 0.01.
      step = delayLeft_ < 0 ? -delayLeft_ : 0.f;
      if (delayLeft_ < 0) delayLeft_ = 0;
    }
    // The second condition covers a delay that ends exactly with this step, so bursts at time 0
    // fire now.
    if (step > 0 || (delayLeft_ <= 0 && time_ == 0)) {
      time_ += step;
      const float cycleEnd = std::max(main_.duration, 1e-4f);
      const float now = std::min(time_, cycleEnd);
      if (emission_.enabled) {
        // Fractions carry over: at rate 10 and a dt of 0.016 each step adds 0.16, so the seventh
        // reaches 1.12, emits one and keeps 0.12.
        rateCarry_ += std::max(0.f, emission_.rateOverTime.Evaluate(rng_)) * step;
        rateCarry_ = std::min(rateCarry_, static_cast<float>(std::max(0, main_.maxParticles)));
        int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        Emit(n);
        // Bursts can be added while playing; without the resize the index below could run past the
        // counts.
        burstCycles_.resize(emission_.bursts.size(), 0);
        for (std::size_t b = 0; b < emission_.bursts.size(); ++b) {
          const Burst& burst = emission_.bursts[b];
          // One long step can owe several cycles: time 1 and interval 0.5 give three by 2.1. The
          // floor on the interval lets the loop end when cycles are unlimited.
          while ((burst.cycleCount <= 0 || burstCycles_[b] < burst.cycleCount) &&
                 burst.time + burstCycles_[b] * std::max(burst.repeatInterval, 1e-3f) <= now) {
            // Counted before the probability roll, so a failed roll uses up its cycle instead of
            // being rolled again.
            ++burstCycles_[b];
            if (burst.probability < 1 && rng_.value() > burst.probability) continue;
            const float count = std::clamp(burst.count.Evaluate(rng_), 0.f,
                                           static_cast<float>(std::max(0, main_.maxParticles)));
            Emit(static_cast<int>(std::lround(count)));
          }
        }
      }
      if (time_ >= cycleEnd) {
        if (main_.loop) {
          // The overshoot is kept: with a duration of 5, a time of 5.01 becomes 0.01.
          time_ = std::fmod(time_, cycleEnd);
          std::fill(burstCycles_.begin(), burstCycles_.end(), 0);
        } else {
          time_ = cycleEnd;
          emitting_ = false;
        }
      }
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
  if (auto* m = ParticleModule::Find()) m->systems_.Add(this, moduleSlot_);
  if (main_.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  // The slot must still be valid for Remove, so it is reset only afterwards.
  if (auto* m = ParticleModule::Find()) m->systems_.Remove(moduleSlot_);
  moduleSlot_ = -1;
  particles_.clear();
  playing_ = emitting_ = paused_ = false;
}

}  // namespace engine
