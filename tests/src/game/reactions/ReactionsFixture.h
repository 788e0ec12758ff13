#pragma once
// Builders for free-play tests: a level (painter, camera at (0, 0, -10)
// looking along +z, touch manager, coordinator) with the reaction service, its
// two panels and a ball template, a reactive box at the screen's centre, and
// the step into EndStatic.
#include <memory>
#include <string>

#include "engine/assets/ContentReader.h"
#include "engine/assets/Template.h"
#include "engine/physics/BoxCollider.h"
#include "src/Registration.h"
#include "src/game/reactions/PushPaper.h"
#include "src/game/reactions/ReactionTouch.h"
#include "src/game/reactions/Reactions.h"
#include "src/input/TouchCovfefe.h"
#include "tests/src/game/colouring/ColouringFixture.h"

namespace reactiontest {

using namespace colourtest;
using Corvale::Fablewick::PushPaper;
using Corvale::Fablewick::Reactions;
using Corvale::Fablewick::ReactionTouch;
using Actions = Reactions::Actions;

/// A paper ball: a sphere body without gravity (it flies straight), scale s.
inline std::shared_ptr<engine::Template> BallTemplate(float s = 1, float force = 10,
                                                      bool onlyOnce = false) {
  Corvale::RegisterAllTypes();
  engine::Json node = {{"name", "Ball"},
                       {"transform", {{"scale", {s, s, s}}}},
                       {"components",
                        {{{"type", "SphereCollider"}, {"fields", {{"radius", 0.5}}}},
                         {{"type", "Rigidbody"}, {"fields", {{"useGravity", false}}}},
                         {{"type", "Corvale.Fablewick.PushPaper"},
                          {"fields", {{"force", force}, {"torque", 0}, {"onlyOnce", onlyOnce}}}}}}};
  engine::ContentReader reader("ball");
  return engine::Template::FromJson(node, "ball", reader);
}

struct FreePlay {
  Reactions* reactions = nullptr;
  GameObject* camera = nullptr;
  GameObject* viewer = nullptr;
};

/// The level (touches bubble up to the reactive object) and the service; the
/// panels start hidden.
inline FreePlay MakeFreePlay(std::shared_ptr<engine::Template> ball = BallTemplate()) {
  MakePainter();
  MakeCamera();
  // Reactive objects carry their colliders on their parts, as in the levels.
  MakeManager()->bubbleTouch = true;
  GameObject::New("Coordinator")->AddComponent<Coordinator>();
  FreePlay f;
  f.camera = GameObject::New("Photo Panel");
  f.viewer = GameObject::New("Album Panel");
  f.camera->SetActive(false);
  f.viewer->SetActive(false);
  f.reactions = GameObject::New("Reactions")->AddComponent<Reactions>();
  f.reactions->camera = f.camera;
  f.reactions->viewer = f.viewer;
  f.reactions->ball = std::move(ball);
  return f;
}

/// A reactive object whose hit shows marker: a root with a ReactionTouch
/// and a sound-less wobble, and a 3-unit box child (the part a ball meets).
inline ReactionTouch* MakeReactive(const std::string& name, Vector3 at, GameObject** marker) {
  GameObject* root = GameObject::New(name);
  root->transform()->position(at);
  GameObject* part = GameObject::New(name + ".part");
  part->transform()->SetParent(root->transform(), false);
  part->AddComponent<engine::BoxCollider>()->size(Vector3(3));
  *marker = GameObject::New(name + ".hit");
  (*marker)->SetActive(false);
  auto* feedback = root->AddComponent<Corvale::Tools::TouchCovfefe>();
  feedback->effects.push_back(
      {Corvale::Tools::TouchCovfefe::EMovement::scale, {1.2f, 0.8f, 1}, 0.3f, 1});
  auto* r = root->AddComponent<ReactionTouch>();
  r->onTouchEffect = {0};
  r->onHit.item = *marker;
  r->onHit.trigger = "enable";
  return r;
}

/// The coordinator's first switch, then straight to the last phase.
inline void EnterFreePlay(World& world) {
  world.Step(2);
  GameMode::Instance()->ChangeState(GameMode::States::EndStatic);
  world.Step();
}

/// Balls flying now.
inline int Balls(World& world) {
  int n = 0;
  world.engine().ForEachObject([&](GameObject* go) {
    if (go->GetComponent<PushPaper>() && go->activeInHierarchy() && !go->destroyRequested()) ++n;
  });
  return n;
}

}  // namespace reactiontest
