#pragma once
// Builders for colouring tests: a painter with a small palette (white base,
// named recipes), a main camera at (0, 0, -10) looking along +z over the
// World's 1280 x 720 screen, the touch manager, paintable quads facing the
// camera and colourable objects made of them, plus readers of the property
// blocks the parts write.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/testing/World.h"
#include "src/game/colouring/ObjectColor.h"
#include "src/game/colouring/Painter.h"
#include "src/game/colouring/PartTouch.h"
#include "src/game/flow/Coordinator.h"
#include "src/game/flow/GameMode.h"
#include "src/input/TouchEventManager.h"

namespace colourtest {

using Corvale::Fablewick::ColorEnumeration;
using Corvale::Fablewick::ColorResult;
using Corvale::Fablewick::ColorVariation;
using Corvale::Fablewick::Coordinator;
using Corvale::Fablewick::GameMode;
using Corvale::Fablewick::ObjectColor;
using Corvale::Fablewick::Painter;
using Corvale::Fablewick::PartTouch;
using Corvale::Tools::TouchEventManager;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::testing::World;

inline const Vector2 kCentre{640, 360};
/// Screen pixels per world unit at z = 0 (60 degree field of view, 720 pixels, distance 10).
inline const float kPixelsPerUnit = 720.0f / (2.0f * 10.0f * 0.57735027f);

inline const Color kWhite{1, 1, 1, 1};
inline const Color kRed{0.9f, 0.1f, 0.1f, 1};
inline const Color kYellow{1, 0.9f, 0.1f, 1};
inline const Color kBlue{0.1f, 0.2f, 0.9f, 1};
inline const Color kOrange{1, 0.55f, 0.1f, 1};
inline const Color kPurple{0.5f, 0.1f, 0.6f, 1};
inline const Color kBrown{0.45f, 0.25f, 0.1f, 1};
inline const Color kGreen{0.1f, 0.7f, 0.2f, 1};

inline std::vector<ColorEnumeration> Palette() {
  return {{kWhite, "white"},   {kRed, "red"},       {kYellow, "yellow"}, {kBlue, "blue"},
          {kOrange, "orange"}, {kPurple, "purple"}, {kBrown, "brown"},   {kGreen, "green"}};
}

inline Painter* MakePainter(std::vector<ColorResult> recipes = {{"orange", "red", "yellow"}},
                            std::vector<ColorVariation> variations = {}) {
  auto* go = GameObject::New("Painter");
  auto* p = go->AddComponent<Painter>();
  p->bColor = "white";
  p->enumeration = Palette();
  p->result = std::move(recipes);
  p->variations = std::move(variations);
  return p;
}

inline engine::Camera* MakeCamera() {
  GameObject* go = GameObject::New("Main Camera");
  go->tag("MainCamera");
  go->transform()->position(Vector3(0, 0, -10));
  return go->AddComponent<engine::Camera>();
}

inline TouchEventManager* MakeManager() {
  auto* m = GameObject::New("TouchEventManager")->AddComponent<TouchEventManager>();
  m->range = TouchEventManager::TouchRange::D3;
  return m;
}

/// A renderer with a mesh on a new object (child of parent when given).
inline engine::MeshRenderer* MakeRenderer(const std::string& name, Vector3 at,
                                          GameObject* parent = nullptr,
                                          std::shared_ptr<engine::Mesh> mesh = nullptr) {
  GameObject* go = GameObject::New(name);
  if (parent) go->transform()->SetParent(parent->transform(), false);
  go->transform()->localPosition(at);
  go->AddComponent<engine::MeshFilter>()->sharedMesh =
      mesh ? std::move(mesh) : engine::Primitives::Quad(Vector2(4));
  return go->AddComponent<engine::MeshRenderer>();
}

/// A paintable quad, 4 units across, facing the camera, with the box collider
/// an author would give it (the part swaps it for a mesh collider).
inline PartTouch* MakePart(const std::string& name, Vector3 at = {0, 0, 0},
                           GameObject* parent = nullptr) {
  engine::MeshRenderer* r = MakeRenderer(name, at, parent);
  r->gameObject()->AddComponent<engine::BoxCollider>();
  return r->gameObject()->AddComponent<PartTouch>();
}

/// A colourable object with the given number of parts side by side.
inline ObjectColor* MakeObject(const std::string& name, int idActivation, int parts = 1,
                               Vector3 at = {0, 0, 0}) {
  GameObject* go = GameObject::New(name);
  go->transform()->position(at);
  for (int i = 0; i < parts; ++i)
    MakePart(name + ".part" + std::to_string(i), Vector3(static_cast<float>(i) * 5.0f, 0, 0), go);
  auto* o = go->AddComponent<ObjectColor>();
  o->idActivation = idActivation;
  return o;
}

/// Painter, camera, manager and coordinator: what every painting level has.
inline void MakeLevel() {
  MakePainter();
  MakeCamera();
  MakeManager();
  GameObject::New("Coordinator")->AddComponent<Coordinator>();
}

inline void EnterPaint(World& world) {
  world.Step(2);  // the coordinator's first switch to Camera
  GameMode::Instance()->ChangeState(GameMode::States::Paint);
  world.Step();
}

/// Finger down one frame, up the next: the release reaches the part at the
/// end of the second frame.
inline void Tap(World& world, Vector2 at, int finger = 0) {
  world.TouchDown(finger, at);
  world.Step();
  world.TouchUp(finger, at);
  world.Step();
}

inline engine::MaterialPropertyBlock Block(const engine::Renderer* r) {
  engine::MaterialPropertyBlock b;
  r->GetPropertyBlock(b, 0);
  return b;
}

inline engine::Renderer* RendererOf(PartTouch* p) {
  return p->gameObject()->GetComponent<engine::Renderer>();
}

inline bool Near(const Color& a, const Color& b, float eps = 1e-4f) {
  return std::abs(a.r - b.r) < eps && std::abs(a.g - b.g) < eps && std::abs(a.b - b.b) < eps &&
         std::abs(a.a - b.a) < eps;
}

}  // namespace colourtest
