#include "src/navigation/Transition.h"

#include <memory>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "src/foundation/CoroutineHolder.h"
#include "src/foundation/GameActions.h"
#include "src/game/flow/GameMode.h"

namespace Corvale::Tools {

namespace {

// The length of the animation an animator started after its state hash was
// `before`: the state it moved to, or the transition into it plus that state.
engine::FrameTask Measure(engine::Ref<Animator> a, int before, std::shared_ptr<float> out) {
  co_yield engine::NextFrame{};
  if (a && a->GetCurrentAnimatorStateInfo(0).shortNameHash == before) {
    engine::WaitUntil moved{[a, before]() {
      return !a || a->IsInTransition(0) ||
             a->GetCurrentAnimatorStateInfo(0).shortNameHash != before;
    }};
    co_yield moved;
  }
  if (!a) co_return;
  if (a->IsInTransition(0)) {
    *out = a->GetAnimatorTransitionInfo(0).duration + a->GetNextAnimatorStateInfo(0).length;
  } else {
    *out = a->GetCurrentAnimatorStateInfo(0).length;
  }
}

}  // namespace

void Transition::Init() {
  engine::DontDestroyOnLoad(gameObject());
  gameObject()->SetActive(false);
  // The game mode hears this overlay only if made while it is the shared one;
  // made later by a level's first registrant, it would miss the first Closing.
  Fablewick::GameMode::Instance();
}

void Transition::Deinit() {
  // A duplicate overlay goes whole, its curtains included.
  if (gameObject() && !gameObject()->destroyRequested()) engine::Destroy(gameObject());
}

void Transition::LoadSceneByName_Transition(const std::string& name,
                                            std::function<bool()> waitFor) {
  if (loading) return;
  gameObject()->SetActive(true);
  CoroutineHolder::HoldCoroutine(Run(engine::Ref<Transition>(this), name, std::move(waitFor)));
}

void Transition::To(const std::string& name) {
  if (Transition* t = Instance()) {
    t->LoadSceneByName_Transition(name);
    return;
  }
  engine::Debug::LogWarning("Transition: no overlay in this run; \"" + name +
                            "\" is loaded without a transition");
  engine::SceneManager::LoadScene(name);
}

void Transition::FireEvent(TransitionState state) {
  if (transitionEvent.Empty()) return;
  transitionEvent.Invoke(this, TransitionEvent(state));
}

engine::FrameTask Transition::PlayAndWait(engine::Ref<Transition> self, bool closing,
                                          TransitionState report) {
  if (!self) co_return;
  DataEnum_Animation& record = closing ? self->inTrigger : self->outTrigger;
  GameActions::InitDataAnimation(record);
  engine::Ref<Animator> a = record.animator;
  const int before = a ? a->GetCurrentAnimatorStateInfo(0).shortNameHash : 0;
  GameActions::PlayAnimations(record);
  auto seconds = std::make_shared<float>(0.0f);
  // Without a controller there is nothing to wait for: no animation started.
  if (a) co_yield Measure(a, before, seconds);
  if (!self) co_return;
  self->FireEvent(report);
  if (*seconds > 0) co_yield engine::WaitForSeconds{*seconds};
}

engine::FrameTask Transition::Run(engine::Ref<Transition> self, std::string name,
                                  std::function<bool()> waitFor) {
  if (!self || self->loading) co_return;
  self->loading = true;

  co_yield PlayAndWait(self, true, TransitionState::Closing);
  if (!self) co_return;
  self->FireEvent(TransitionState::Closed);

  std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAsync(name);
  const float t0 = engine::Time::time();
  const float least = self->delay;
  engine::WaitUntil loaded{
      [op, t0, least]() { return op->isDone() && engine::Time::time() - t0 >= least; }};
  // A scene that cannot load has said so (one error line): open again at once.
  if (!op->failed()) co_yield loaded;
  if (!self) co_return;

  if (!op->failed()) {
    self->FireEvent(TransitionState::Loaded);
    if (waitFor) {
      engine::WaitUntil condition{waitFor};
      co_yield condition;
      if (!self) co_return;
    }
  }

  co_yield PlayAndWait(self, false, TransitionState::Opening);
  if (!self) co_return;
  self->FireEvent(TransitionState::Open);
  self->gameObject()->SetActive(false);
  self->loading = false;
}

}  // namespace Corvale::Tools
