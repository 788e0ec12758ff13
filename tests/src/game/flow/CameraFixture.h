#pragma once
// Builders for camera tests: the level's steered camera (an engine camera
// tagged "MainCamera" at (0, 0, -10) looking along +z, the World's screen
// centre looking at the origin), a touch manager, colourable objects and
// cinematic poses.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/World.h"
#include "src/game/colouring/ObjectColor.h"
#include "src/game/flow/CameraManned.h"
#include "src/game/flow/CinematicCamera.h"
#include "src/game/flow/GameMode.h"
#include "src/input/TouchEventManager.h"

namespace cameratest {

using Corvale::Fablewick::CameraManned;
using Corvale::Fablewick::CinematicCamera;
using Corvale::Fablewick::GameMode;
using Corvale::Fablewick::ObjectColor;
using Corvale::Tools::TouchEventManager;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::testing::World;
using Phase = GameMode::States;

inline const Vector2 kCentre{640, 360};

inline CameraManned* MakeSteeredCamera(Vector3 at = Vector3(0, 0, -10)) {
  GameObject* go = GameObject::New("Main Camera");
  go->tag("MainCamera");
  go->transform()->position(at);
  go->AddComponent<engine::Camera>();
  return go->AddComponent<CameraManned>();
}

inline TouchEventManager* MakeManager() {
  auto* m = GameObject::New("TouchEventManager")->AddComponent<TouchEventManager>();
  m->range = TouchEventManager::TouchRange::D3;
  return m;
}

/// A colourable object; idActivation 0 makes it the current one.
inline ObjectColor* MakeObject(const std::string& name, Vector3 at, int idActivation = 0) {
  GameObject* go = GameObject::New(name);
  go->transform()->position(at);
  auto* o = go->AddComponent<ObjectColor>();
  o->idActivation = idActivation;
  return o;
}

inline CinematicCamera* MakePose(const std::string& name, int idOrder, Vector3 at,
                                 float transition = 0.5f, bool isWaypoint = false) {
  GameObject* go = GameObject::New(name);
  go->transform()->position(at);
  auto* c = go->AddComponent<CinematicCamera>();
  c->idOrder = idOrder;
  c->transition = transition;
  c->isWaypoint = isWaypoint;
  return c;
}

inline GameMode::States PhaseNow() {
  return GameMode::Instance()->currentState();
}

}  // namespace cameratest
