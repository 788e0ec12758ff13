/*
 * Plays authored wobbles, sounds and particle bursts on an object. StartCase hands an effect to
 * CoroutineHolder as a LocalUpdate task, which adds up frame time and has Apply set the rotation,
 * scale or position through Bounce or FullControle. Each step is computed from the resting state
 * captured in OnCreate, not from the current transform, so errors do not add up from step to step,
 * but OnCreate has to run first. Sounds and particles need no task: they pass an index check and
 * start at once.
 */
#include "src/input/TouchCovfefe.h"

#include <cmath>
#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "src/foundation/CoroutineHolder.h"

namespace Corvale::Tools {

namespace {
template <class V>
bool InRange(const std::vector<V>& array, int caseID, const char* what,
             const engine::GameObject* go) {
  // With three entries, cases 0 to 2 pass; -1 and 3 log an error and return false, so callers can
  // index right after this check.
  if (caseID >= 0 && static_cast<std::size_t>(caseID) < array.size()) return true;
  engine::Debug::LogError(std::string("TouchCovfefe: no ") + what + " case " +
                          std::to_string(caseID) + " on " + (go ? go->name() : std::string("?")));
  return false;
}
}  // namespace

void TouchCovfefe::OnCreate() {
  engine::Transform* t = transform();
  // Captured before startOnAwake starts anything, because the effect steps and ClampEnd read these
  // values.
  _initialOrientation = t->eulerAngles();
  _initialPosition = t->localPosition();
  _initialScale = t->localScale();
  // A copy starts with no running effects of its own.
  running = {};
  wait = engine::EndOfFrame{};
  if (startOnAwake)
    for (const Data& d : effects) StartCase(d);
}

void TouchCovfefe::OnEnable() {
  ClampEnd();
}

void TouchCovfefe::StartCase(int caseID) {
  if (!InRange(effects, caseID, "effect", gameObject())) return;
  StartCase(effects[static_cast<std::size_t>(caseID)]);
}

// The data is passed by value into the task, so a playing effect keeps its settings even if the
// effects list changes.
void TouchCovfefe::StartCase(Data data) {
  const auto k = static_cast<std::size_t>(data.movement);
  // A movement outside the enum has no slot in running and starts nothing; a negative one converts
  // to a huge index and is dropped too.
  if (k >= running.size()) return;
  // The old task has to stop first. Otherwise both would write the same property, and the end of
  // the old one would put the object at rest in the middle of the new effect.
  if (running[k]) {
    if (CoroutineHolder* holder = CoroutineHolder::Instance()) holder->StopCoroutine(running[k]);
  }
  running[k] = CoroutineHolder::HoldCoroutine(LocalUpdate(data));
}

bool TouchCovfefe::Running(EMovement kind) const {
  const auto k = static_cast<std::size_t>(kind);
  return k < running.size() && static_cast<bool>(running[k]);
}

engine::FrameTask TouchCovfefe::LocalUpdate(Data data) {
  // The task runs on the holder; this component may be destroyed meanwhile.
  engine::Ref<TouchCovfefe> self(this);
  float t = 0;
  for (;;) {
    // Time is added before the first step, so an effect begins one frame time in, not at 0.
    t += engine::Time::deltaTime();
    if (!self) co_return;
    self->Apply(data, t);
    co_yield self->wait;
    // Tested after Apply so that the resting step is always made. With time 0.05 and frames of
    // 0.02, steps run at 0.02, 0.04 and 0.06, and the third ends the effect.
    if (t >= data.time) co_return;
  }
}

void TouchCovfefe::Apply(const Data& data, float t) {
  switch (data.movement) {
    case EMovement::rotation:
      UpdateRotation(data, t);
      break;
    case EMovement::scale:
      UpdateScale(data, t);
      break;
    case EMovement::translation:
      UpdatePosition(data, t);
      break;
  }
}

// The last application is made with t >= time; it must leave the object at
// rest, so "past the end" includes t == time (a float sum of frame steps can
// land exactly on it).
void TouchCovfefe::UpdateRotation(const Data& data, float t) {
  // This also guards the division below: an effect with time 0 lands here on its first step.
  if (t >= data.time) {
    transform()->rotation(engine::Euler(_initialOrientation));
    return;
  }
  const float p = t / data.time;
  transform()->rotation(engine::Euler(
      Bounce(_initialOrientation, data.valueMax, p, static_cast<float>(data.movementQt))));
}

void TouchCovfefe::UpdateScale(const Data& data, float t) {
  if (t >= data.time) {
    transform()->localScale(_initialScale);
    return;
  }
  const float p = t / data.time;
  const float m = static_cast<float>(data.movementQt);
  const engine::Vector3& s = _initialScale;
  // The targets are multiples of the resting scale: valueMax.x 1.5 on a resting x of 2 aims at 3.
  // z keeps its resting value.
  transform()->localScale({FullControle(s.x, s.x * data.valueMax.x, p, m),
                           FullControle(s.y, s.y * data.valueMax.y, p, m), s.z});
}

void TouchCovfefe::UpdatePosition(const Data& data, float t) {
  if (t >= data.time) {
    transform()->localPosition(_initialPosition);
    return;
  }
  const float p = t / data.time;
  transform()->localPosition(
      Bounce(_initialPosition, data.valueMax, p, static_cast<float>(data.movementQt)));
}

// time is progress from 0 to 1, not seconds. The power term falls from 1 at the start to about
// 0.37 at 0.2 and 0.007 at 1, so the final jump to rest is under one percent of the distance. From
// 0 to 30 with mouvements 2, progress 0.2 gives 30 * 0.37 * cos(0.8), about 7.7. Squaring time
// makes the swings quicken; mouvements 0 leaves a plain decay.
float TouchCovfefe::Bounce(float from, float to, float time, float mouvements) {
  // 2.7, not e: the authored effects were tuned with it.
  return from +
         (to - from) * std::pow(2.7f, time / -0.2f) * std::cos(mouvements * 10 * time * time);
}

engine::Vector3 TouchCovfefe::Bounce(const engine::Vector3& from, const engine::Vector3& to,
                                     float time, float mouvements) {
  return {Bounce(from.x, to.x, time, mouvements), Bounce(from.y, to.y, time, mouvements),
          Bounce(from.z, to.z, time, mouvements)};
}

// The swing is the distance times (1 - time), and movements is the number of full sine turns. From
// 1 to 1.5 with movements 1, progress 0.25 gives 1.375 and 0.75 gives 0.875, on the other side of
// from. movements 0 gives no motion.
float TouchCovfefe::FullControle(float from, float to, float time, float movements) {
  return from + (to - from - (to - from) * time) * std::sin(2 * time * 3.1415927f * movements);
}

engine::Vector3 TouchCovfefe::FullControle(const engine::Vector3& from, const engine::Vector3& to,
                                           float time, float movements) {
  return {FullControle(from.x, to.x, time, movements), FullControle(from.y, to.y, time, movements),
          FullControle(from.z, to.z, time, movements)};
}

void TouchCovfefe::ClampEnd() {
  engine::Transform* t = transform();
  t->rotation(engine::Euler(_initialOrientation));
  t->localScale(_initialScale);
  t->localPosition(_initialPosition);
}

void TouchCovfefe::Stop() {
  ClampEnd();
}

void TouchCovfefe::StartAudio(int caseID) {
  if (!InRange(play, caseID, "sound", gameObject())) return;
  play[static_cast<std::size_t>(caseID)].PlayAt(gameObject());
}

void TouchCovfefe::StartAudio(int caseID, engine::Transform* parent) {
  // Tested before the case number, so a null parent returns without an error line.
  if (!parent) return;
  if (!InRange(play, caseID, "sound", gameObject())) return;
  play[static_cast<std::size_t>(caseID)].PlayAt(parent->gameObject());
}

engine::GameObject* TouchCovfefe::StartParticle(int caseID) {
  return MakeParticle(caseID, transform(), transform()->position());
}

engine::GameObject* TouchCovfefe::StartParticle(int caseID, engine::Transform* parent) {
  if (!parent) return nullptr;
  return MakeParticle(caseID, parent, parent->position());
}

engine::GameObject* TouchCovfefe::StartParticle(int caseID, const engine::Vector3& position) {
  return MakeParticle(caseID, nullptr, position);
}

engine::GameObject* TouchCovfefe::StartParticle(int caseID, engine::Transform* parent,
                                                const engine::Vector3& position) {
  return MakeParticle(caseID, parent, position);
}

// All StartParticle overloads end here. The result is null for a bad case number, an empty
// template slot or a failed copy, so callers have to check it.
engine::GameObject* TouchCovfefe::MakeParticle(int caseID, engine::Transform* parent,
                                               const engine::Vector3& position) {
  if (!InRange(particle, caseID, "particle", gameObject())) return nullptr;
  const auto& t = particle[static_cast<std::size_t>(caseID)];
  if (!t) return nullptr;
  engine::GameObject* copy = engine::Instantiate(t, parent);
  if (!copy) return nullptr;
  // Set after the copy has its parent, so that the parent's own position and rotation do not shift
  // it. The first quaternion value is w.
  copy->transform()->position(position);
  copy->transform()->rotation(engine::Quaternion(1, 0, 0, 0));
  engine::Destroy(copy, kParticleLifetime);
  return copy;
}

// A friend of the class because play and particle are private. The casts pick the overloads that
// take only a case number; the others are not registered.
void RegisterTouchCovfefeTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  reg.Enum<TouchCovfefe::EMovement>("Corvale.Tools.TouchCovfefe.EMovement",
                                    {{"rotation", TouchCovfefe::EMovement::rotation},
                                     {"scale", TouchCovfefe::EMovement::scale},
                                     {"translation", TouchCovfefe::EMovement::translation}});
  reg.Record<TouchCovfefe::Data>("Corvale.Tools.TouchCovfefe.Data")
      .Field("movement", &TouchCovfefe::Data::movement)
      .Field("valueMax", &TouchCovfefe::Data::valueMax)
      .Field("time", &TouchCovfefe::Data::time)
      .Field("movementQt", &TouchCovfefe::Data::movementQt);
  reg.Component<TouchCovfefe>("Corvale.Tools.TouchCovfefe")
      .Field("effects", &TouchCovfefe::effects)
      .Field("play", &TouchCovfefe::play)
      .Field("particle", &TouchCovfefe::particle)
      .Field("startOnAwake", &TouchCovfefe::startOnAwake)
      .Method("StartCase", static_cast<void (TouchCovfefe::*)(int)>(&TouchCovfefe::StartCase))
      .Method("StartAudio", static_cast<void (TouchCovfefe::*)(int)>(&TouchCovfefe::StartAudio))
      .Method("StartParticle",
              static_cast<engine::GameObject* (TouchCovfefe::*)(int)>(&TouchCovfefe::StartParticle))
      .Method("Stop", &TouchCovfefe::Stop);
}

}  // namespace Corvale::Tools
