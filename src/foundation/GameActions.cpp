#include "src/foundation/GameActions.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "src/foundation/CoroutineHolder.h"
#include "src/foundation/extensions/VectorExtensions.h"

namespace Corvale::Tools {

// --- Timed actions --------------------------------------------------------------

// Timers always suspend at least once, so the callback never runs inside the
// starting call, and wait by a per-frame loop rather than one wait instruction,
// so a pumped run (which ignores wait instructions) still waits the whole time.
engine::FrameTask GameActions::Timer(float time, Callback endCB) {
  const double start = engine::Time::timeAsDouble();
  do {
    co_yield engine::NextFrame{};
  } while (engine::Time::timeAsDouble() - start + 1e-6 < time);
  if (endCB) endCB();
}

engine::FrameTask GameActions::Timer(float time, DatasCallback endCB, Datas datas) {
  const double start = engine::Time::timeAsDouble();
  do {
    co_yield engine::NextFrame{};
  } while (engine::Time::timeAsDouble() - start + 1e-6 < time);
  if (endCB) endCB(datas);
}

// The wait instruction is a named local: GCC 12 frees a temporary operand of
// co_yield twice when the task is destroyed while suspended on it (a capturing
// predicate then crashes the engine's teardown).
engine::FrameTask GameActions::WaitUntil(std::function<bool()> check, Callback endCB) {
  // Named, not a temporary: GCC 12 destroys a temporary living across co_yield
  // twice, which frees the condition's captures twice when the task is dropped
  // while still waiting.
  engine::WaitUntil until{std::move(check)};
  co_yield until;
  if (endCB) endCB();
}

engine::FrameTask GameActions::WaitUntil(std::function<bool()> check, DatasCallback endCB,
                                         Datas datas) {
  engine::WaitUntil until{std::move(check)};  // named: see above
  co_yield until;
  if (endCB) endCB(datas);
}

engine::FrameTask GameActions::WaitNull(Callback endCB) {
  co_yield engine::NextFrame{};
  if (endCB) endCB();
}

engine::FrameTask GameActions::WaitEndOfFrame(Callback endCB) {
  co_yield engine::EndOfFrame{};
  if (endCB) endCB();
}

// --- Values -----------------------------------------------------------------------

bool GameActions::ApproximateV3(const engine::Vector3& a, const engine::Vector3& b, float epsilon) {
  return Extensions::Approximate(a, b, epsilon);
}

bool GameActions::ApproximateV2(const engine::Vector2& a, const engine::Vector2& b, float epsilon) {
  return Extensions::Approximate(a, b, epsilon);
}

Orientation GameActions::GetOrientation(const engine::Vector3& from, const engine::Vector3& to) {
  const engine::Vector3 d = to - from;
  Orientation ew = d.x < 0 ? Orientation::WEST : d.x > 0 ? Orientation::EAST : Orientation::NONE;
  Orientation ns = d.z < 0 ? Orientation::NORTH : d.z > 0 ? Orientation::SOUTH : Orientation::NONE;
  return ew | ns;
}

// --- Animation actions --------------------------------------------------------------

namespace {
constexpr std::int32_t kFloat = static_cast<std::int32_t>(AnimatorControllerParameterType::Float);
constexpr std::int32_t kInt = static_cast<std::int32_t>(AnimatorControllerParameterType::Int);
constexpr std::int32_t kBool = static_cast<std::int32_t>(AnimatorControllerParameterType::Bool);
constexpr std::int32_t kTrigger =
    static_cast<std::int32_t>(AnimatorControllerParameterType::Trigger);

// Nearest integer, halves to the even neighbour; out-of-range and NaN values
// are clamped instead of overflowing.
int RoundHalfEven(float value) {
  if (std::isnan(value)) return 0;
  double r = std::round(static_cast<double>(value));
  if (std::fabs(static_cast<double>(value) - std::trunc(static_cast<double>(value))) == 0.5)
    r = 2.0 * std::round(static_cast<double>(value) / 2.0);
  r = std::clamp(r, static_cast<double>(std::numeric_limits<int>::min()),
                 static_cast<double>(std::numeric_limits<int>::max()));
  return static_cast<int>(r);
}

// Plays a delayed record after seconds on the holder. The record is read again
// when the timer fires while its owner lives; a record whose owner is gone (or
// that has none) plays the values it had when the timer started.
template <class R>
void PlayLater(R& toPlay, const engine::Object* owner, float seconds) {
  engine::Ref<engine::Object> ownerRef(const_cast<engine::Object*>(owner));
  R* live = owner ? &toPlay : nullptr;
  DataEnum_Animation snapshot = toPlay;
  CoroutineHolder::HoldCoroutine(GameActions::Timer(seconds, [ownerRef, live, snapshot]() mutable {
    if (live && ownerRef) {
      GameActions::PlayAnimations(static_cast<DataEnum_Animation&>(*live));
    } else {
      GameActions::PlayAnimations(snapshot);
    }
  }));
}
}  // namespace

void GameActions::PlayAnimations(std::vector<DataEnum_Animation>& toPlay) {
  for (std::size_t i = 0; i < toPlay.size(); ++i) PlayAnimations(toPlay[i]);
}

void GameActions::PlayAnimations(DataEnum_Animation& toPlay) {
  InitDataAnimation(toPlay);
  PlayAnimations(toPlay.item.get(), toPlay.animator.get(), toPlay.trigger, toPlay.forceEnabled,
                 toPlay.type, 0.0f);
}

void GameActions::InitDataAnimation(DataEnum_Animation& toPlay) {
  if (toPlay.animator) return;
  if (engine::GameObject* item = toPlay.item.get()) {
    toPlay.animator = item->GetComponent<Animator>();
    toPlay.type = kTrigger;
  }
}

void GameActions::PlayAnimations(DataEnum_Animation_Delayed& toPlay, const engine::Object* owner) {
  InitDataAnimation(toPlay);
  if (toPlay.type != kTrigger) {
    // The delay doubles as the parameter value.
    PlayAnimations(toPlay.item.get(), toPlay.animator.get(), toPlay.trigger, toPlay.forceEnabled,
                   toPlay.type, toPlay.delay);
    return;
  }
  PlayLater(toPlay, owner, toPlay.delay);
}

void GameActions::PlayAnimations(DataEnum_Animation_RandomDelayed& toPlay,
                                 const engine::Object* owner) {
  InitDataAnimation(toPlay);
  const float drawn = engine::Random::Range(toPlay.delay, toPlay.maxDelay);
  if (toPlay.type == kTrigger) {
    PlayLater(toPlay, owner, drawn);
    return;
  }
  PlayAnimations(toPlay.item.get(), toPlay.animator.get(), toPlay.trigger, toPlay.forceEnabled,
                 toPlay.type, drawn);
}

void GameActions::PlayAnimations(Animator* a, const std::string& trigger) {
  PlayAnimations(a ? a->gameObject() : nullptr, a, trigger, true, kTrigger, 0.0f);
}

void GameActions::PlayAnimations(engine::GameObject* gm, const std::string& trigger) {
  PlayAnimations(gm, gm ? gm->GetComponent<Animator>() : nullptr, trigger, true, kTrigger, 0.0f);
}

void GameActions::PlayAnimations(engine::GameObject* gm, Animator* an, const std::string& trigger,
                                 bool forceEnabled, std::int32_t type, float value) {
  if (!gm) return;
  const std::string keyword = Lower(trigger);
  if (keyword == "disable") {
    gm->SetActive(false);
    return;
  }
  if (keyword == "enable") {
    gm->SetActive(true);
    if (an) an->enabled(true);
    return;
  }
  if (forceEnabled) gm->SetActive(true);
  if (!an || !gm->activeInHierarchy()) return;
  an->enabled(true);
  switch (type) {
    case kFloat:
      an->SetFloat(trigger, value);
      break;
    case kInt:
      an->SetInteger(trigger, RoundHalfEven(value));
      break;
    case kBool:
      an->SetBool(trigger, value != 0.0f);
      break;
    case kTrigger:
      an->SetTrigger(trigger);
      break;
    default:
      break;
  }
}

}  // namespace Corvale::Tools
