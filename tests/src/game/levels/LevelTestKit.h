#pragma once
// Steps the level tests share as a child plays: stepping until something
// holds, a tap, where a finger meets a part on the screen, and whether a
// part's fill has landed on a colour.
#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "src/game/colouring/PartTouch.h"

namespace leveltest {

using Corvale::Fablewick::PartTouch;
using engine::Vector2;
using engine::Vector3;
using engine::testing::World;

// Steps until done() holds, at most frames times; whether it holds.
inline bool StepUntil(World& world, const std::function<bool()>& done, int frames) {
  for (int i = 0; i < frames && !done(); ++i) world.Step();
  return done();
}

// One finger down for a frame and up for the next.
inline void Tap(World& world, Vector2 at) {
  world.TouchDown(0, at);
  world.Step();
  world.TouchUp(0, at);
  world.Step();
}

// The screen rectangle of a part's drawn bounds, its "NonFill" renderers aside.
struct DrawnBox {
  DrawnBox(PartTouch* part, engine::Camera* cam) {
    for (auto* r : part->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
      if (r->gameObject()->CompareTag("NonFill")) continue;
      engine::Bounds b = r->bounds();
      for (int i = 0; i < 8; ++i) {
        Vector3 c = b.center + b.extents * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        Vector3 s = cam->WorldToScreenPoint(c);
        for (int k = 0; k < 2; ++k) {
          lo[k] = std::min(lo[k], s[k]);
          hi[k] = std::max(hi[k], s[k]);
        }
      }
    }
  }

  Vector2 Centre() const { return Vector2((lo[0] + hi[0]) * 0.5f, (lo[1] + hi[1]) * 0.5f); }
  // Point (i, j) of a grid of 12 by 12 cells over the rectangle.
  Vector2 Grid(int i, int j) const {
    return Vector2(lo[0] + (hi[0] - lo[0]) * i / 12.0f, lo[1] + (hi[1] - lo[1]) * j / 12.0f);
  }

  float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
};

// Whether a finger at p, at least a pixel inside a w by h screen, meets the
// part first.
inline bool Reaches(PartTouch* part, engine::Camera* cam, Vector2 p, int w, int h) {
  if (p.x < 1 || p.y < 1 || p.x > w - 1 || p.y > h - 1) return false;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(cam->ScreenPointToRay(p), hit)) return false;
  auto* t = hit.transform();
  return t && t->gameObject()->GetComponentInParent<PartTouch>() == part;
}

// The middle of a UI object's rectangle on the screen.
inline Vector2 UiMiddle(engine::GameObject* go) {
  Vector3 c[4];
  engine::RectTransform::Of(go->transform())->GetWorldCorners(c);
  return Vector2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
}

// The part's fill has settled on colour.
inline bool FillLanded(PartTouch* part, const std::string& colour) {
  return !part->Running() && part->CurrentColor() == colour;
}

}  // namespace leveltest
