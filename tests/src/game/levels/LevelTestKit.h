#pragma once
// Steps the level tests share as a child plays: stepping until something
// holds, a tap, where a finger meets a part on the screen, whether a part's
// fill has landed on a colour, and Hands, which colours parts as a child does
// (a colour from the palette, a touch on the part, the fill waited for, done).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "src/game/colouring/ColorButton.h"
#include "src/game/colouring/PaintEnd.h"
#include "src/game/colouring/Painter.h"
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
// Photos are written beside the frames: steps in real time (up to 20 s) until
// count of them are saved.
inline bool WaitForPhotos(World& world, int count) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (world.LogCount("New screenshot at") < count && std::chrono::steady_clock::now() < until) {
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return world.LogCount("New screenshot at") >= count;
}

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

// A child's hands on a level shown on a w by h screen and stepped at rate
// frames a second of game time.
class Hands {
 public:
  Hands(World& world, int w, int h, int rate) : world_(world), w_(w), h_(h), rate_(rate) {}

  /// Told of every tap and its kind before it lands (a replay keeps them).
  std::function<void(Vector2, const char* what)> onTap;

  void Tap(Vector2 at, const char* what = "tap") {
    if (onTap) onTap(at, what);
    leveltest::Tap(world_, at);
  }

  /// Steps until done() holds; false after seconds of game time.
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    return leveltest::StepUntil(world_, done, static_cast<int>(seconds * rate_));
  }

  /// A screen point where the part itself is what a finger meets first: the
  /// centre of its drawn bounds if nothing covers it there, else the first
  /// point of a grid over them that reaches it.
  bool PointOn(PartTouch* part, Vector2& out) const {
    engine::Camera* cam = engine::Camera::main();
    const DrawnBox box(part, cam);
    auto reaches = [&](Vector2 p) { return Reaches(part, cam, p, w_, h_); };
    if (reaches(box.Centre())) return out = box.Centre(), true;
    for (int j = 1; j < 12; ++j)
      for (int i = 1; i < 12; ++i)
        if (reaches(box.Grid(i, j))) return out = box.Grid(i, j), true;
    return false;
  }

  /// Taps the palette's button of colour; the painter then holds it.
  void PickColour(const std::string& colour) {
    Vector2 at(-1);
    world_.engine().ForEachObject([&](engine::GameObject* go) {
      if (auto* b = go->GetComponent<Corvale::Fablewick::ColorButton>();
          b && b->colorToUse == colour)
        at = UiMiddle(go);
    });
    ASSERT_GE(at.x, 0) << "no palette button for " << colour;
    Tap(at, "colour");
    ASSERT_EQ(Corvale::Fablewick::Painter::Instance()->CurrentColorRaw(), colour);
  }

  /// Taps the part where it is drawn.
  void TouchPart(PartTouch* part) {
    Vector2 at;
    ASSERT_TRUE(PointOn(part, at)) << part->gameObject()->name() << " is nowhere to be touched";
    Tap(at, "part");
  }

  /// Waits (three seconds at most) for the part's fill to land on colour.
  void WaitForFill(PartTouch* part, const std::string& colour) {
    ASSERT_TRUE(StepUntil([&] { return FillLanded(part, colour); }, 3))
        << part->gameObject()->name() << " is " << part->CurrentColor() << ", not " << colour;
  }

  /// Picks colour, touches the part and waits for its fill.
  void Paint(PartTouch* part, const std::string& colour) {
    PickColour(colour);
    TouchPart(part);
    WaitForFill(part, colour);
  }

  /// Where the done button is (-1 when there is none).
  Vector2 DoneAt() const {
    Vector2 at(-1);
    world_.engine().ForEachObject([&](engine::GameObject* go) {
      if (go->GetComponent<Corvale::Fablewick::PaintEnd>()) at = UiMiddle(go);
    });
    return at;
  }

  void PressDone() { Tap(DoneAt(), "done"); }

 private:
  World& world_;
  int w_, h_, rate_;
};

}  // namespace leveltest
