#include "src/game/reactions/Reactions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "src/foundation/GameActions.h"
#include "src/game/flow/GameMode.h"
#include "src/game/reactions/PushPaper.h"
#include "src/input/TouchCovfefe.h"
#include "src/input/TouchEventManager.h"

namespace Corvale::Fablewick {

using Corvale::Tools::GameActions;
using Corvale::Tools::PointerData;
using Corvale::Tools::TouchEventManager;

Reactions::Reactions(const Reactions& o)
    : MonoStatic<Reactions>(o),
      IGameState(o),
      onShow(o.onShow),
      onHide(o.onHide),
      viewer(o.viewer),
      camera(o.camera),
      ball(o.ball),
      ballOffset(o.ballOffset),
      scaleBall(o.scaleBall) {}

const char* Reactions::Name(Actions a) {
  switch (a) {
    case Actions::None:
      return "None";
    case Actions::Camera:
      return "Camera";
    case Actions::Touch:
      return "Touch";
    case Actions::Throw:
      return "Throw";
    case Actions::Viewer:
      return "Viewer";
  }
  return "Unknown";
}

void Reactions::Init() {
  states = StateBit(GameMode::States::EndStatic);
  registered_ = true;
  GameMode::Instance()->Register(this);
}

void Reactions::Deinit() {
  Unsubscribe();
  processed = false;
  if (!registered_) return;
  registered_ = false;
  if (GameMode* g = GameMode::Instance()) g->Unregister(this);
}

void Reactions::CurrentAction(Actions m) {
  if (m == currentAction) return;
  engine::Debug::Log(std::string("Selected : ") + Name(m));
  currentAction = m;
  if (m == Actions::Viewer) {
    LaunchViewer();
  } else if (m == Actions::Camera) {
    LaunchCamera();
  } else {
    Show(camera, false);
    Show(viewer, false);
  }
}

void Reactions::Show(const engine::Ref<engine::GameObject>& panel, bool on) {
  if (panel) panel->SetActive(on);
}

void Reactions::LaunchCamera() {
  Show(viewer, false);
  Show(camera, true);
}

void Reactions::LaunchViewer() {
  Show(camera, false);
  Show(viewer, true);
}

void Reactions::OnStateEnable(GameMode::States) {
  enabled(true);
  GameActions::PlayAnimations(onShow);
}

void Reactions::OnStateDisable(GameMode::States) {
  enabled(false);
  GameActions::PlayAnimations(onHide);
}

void Reactions::OnLateUpdate() {
  if (processed || currentAction != Actions::Throw) return;
  TouchEventManager* m = TouchEventManager::Instance();
  if (!m || !m->IsInputDown()) return;
  processed = true;
  // Keyed on this service so it can remove itself; through a Ref so a release
  // after the level is gone finds nothing to call.
  engine::Ref<Reactions> self(this);
  m->OnRelease += TouchEventManager::Listener::Keyed(this, [self](PointerData::Ptr e) {
    if (self) self->OnRelease(std::move(e));
  });
}

void Reactions::Unsubscribe() {
  if (auto* m = Corvale::Tools::MonoStatic<TouchEventManager>::Instance())
    m->OnRelease -= TouchEventManager::Listener::Keyed(this, [](PointerData::Ptr) {});
}

namespace {

// Across, in world units: the drawn bounds when it has a renderer, else its
// scale (a unit ball).
float BallSize(engine::GameObject& ball) {
  if (auto* r = ball.GetComponent<engine::Renderer>()) {
    const engine::Vector3 e = r->bounds().extents * 2.0f;
    const float size = std::max({e.x, e.y, e.z});
    if (size > 0) return size;
  }
  const engine::Vector3 s = glm::abs(ball.transform()->lossyScale());
  return std::max({s.x, s.y, s.z});
}

}  // namespace

void Reactions::OnRelease(PointerData::Ptr e) {
  Unsubscribe();
  processed = false;
  if (!e || e->Type() == PointerData::TypeEvent::Cancel || !ball) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::GameObject* copy = engine::Instantiate(ball, nullptr);
  if (!copy) return;
  engine::Transform* t = copy->transform();
  t->position(cam->transform()->position() + ballOffset);
  t->rotation(engine::Quaternion(1, 0, 0, 0));
  t->localScale(t->localScale() * engine::Random::Range(scaleBall.min, scaleBall.max));
  engine::Vector3 dir = e->Ray.direction;
  // The record's ray is the camera's through the released point; rebuild it
  // when the manager had no camera to cast it with.
  if (glm::length(dir) < 1e-6f) dir = cam->ScreenPointToRay(e->PointerPos()).direction;
  dir = engine::Normalized(dir);
  auto* paper = copy->GetComponent<PushPaper>();
  // It starts where the throw starts, so anything nearer can be hit too; near
  // the camera it is kept to a fifth of the view's height, or its first frames
  // would fill the bottom of the screen.
  if (paper && !cam->orthographic) {
    constexpr float kMostOfView = 0.2f;
    paper->KeepSmallNear(cam->transform()->position(), cam->transform()->forward(),
                         std::tan(glm::radians(cam->fieldOfView) * 0.5f), kMostOfView,
                         BallSize(*copy));
  }
  if (paper) paper->Eject(dir);
  engine::Destroy(copy, 4.0f);
}

void Reactions::PlayTouchReaction(Corvale::Tools::TouchCovfefe* cofee,
                                  const std::vector<std::int32_t>& sounds,
                                  const std::vector<std::int32_t>& effects,
                                  const std::vector<std::int32_t>& particles,
                                  engine::Transform* parent, const engine::Vector3& position) {
  if (!cofee) return;
  try {
    for (std::int32_t c : sounds) cofee->StartAudio(c);
    for (std::int32_t c : effects) cofee->StartCase(c);
    for (std::int32_t c : particles) {
      if (parent)
        cofee->StartParticle(c, parent, position);
      else
        cofee->StartParticle(c);
    }
  } catch (...) {
    // A reaction is decoration: a failing case ends it and nothing else.
  }
}

}  // namespace Corvale::Fablewick
