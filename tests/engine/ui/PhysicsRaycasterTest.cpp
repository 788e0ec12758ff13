// Pointer events on scene objects with colliders, through a camera's PhysicsRaycaster.
#include "engine/ui/PhysicsRaycaster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "tests/engine/ui/UiFixture.h"

using engine::GameObject;
using engine::Vector2;
using engine::testing::World;

namespace {

// Records the pointer calls that reach the box in the order they arrive, and the world position
// the last press hit.
class PointerSpy : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler {
 public:
  std::vector<std::string> calls;
  engine::Vector3 lastPoint{0};
  void OnPointerDown(engine::PointerEventData& e) override {
    calls.push_back("down");
    lastPoint = e.pointerCurrentRaycast.worldPosition;
  }
  void OnPointerUp(engine::PointerEventData&) override { calls.push_back("up"); }
  void OnPointerClick(engine::PointerEventData&) override { calls.push_back("click"); }
};

// Plain pointers into objects that belong to the world, valid only while those objects live. The
// raycaster stays null when the scene is built without one.
struct Scene {
  PointerSpy* spy = nullptr;
  engine::PhysicsRaycaster* raycaster = nullptr;
  GameObject* box = nullptr;
};

// A camera at z = -10 looking at a unit box at the origin (the screen centre).
Scene Build(World& world, bool withRaycaster, bool uiOverCentre = false) {
  Scene s;
  world.LoadScene("Scene", [&](engine::Scene&) {
    uitest::NewEventSystem();
    GameObject* cam = GameObject::New("Camera");
    cam->tag("MainCamera");
    cam->transform()->position({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    if (withRaycaster) s.raycaster = cam->AddComponent<engine::PhysicsRaycaster>();
    s.box = GameObject::New("Box");
    s.box->AddComponent<engine::BoxCollider>();
    GameObject* child = GameObject::New("Mark");
    child->transform()->SetParent(s.box->transform(), false);
    // Has a collider but no handler, so an event that hits it has to travel up to the box. Its
    // near face is at z = -0.6 - 0.1 = -0.7, in front of the box's own face at -0.5.
    child->AddComponent<engine::BoxCollider>()->size({0.2f, 0.2f, 0.2f});
    child->transform()->localPosition({0, 0, -0.6f});  // in front of the box
    s.spy = s.box->AddComponent<PointerSpy>();
    if (uiOverCentre) {
      GameObject* canvas = uitest::NewCanvas("Canvas");
      // Spans x 540 to 740 and y 260 to 460, which puts it over the box as seen on screen.
      uitest::NewElement("Panel", canvas, 540, 260, 200, 200)->AddComponent<engine::Image>();
    }
  });
  world.Step();
  return s;
}

// The press and the lift go into separate frames, so the event system sees a finger held down
// before it is released.
void Tap(World& world, Vector2 at) {
  world.TouchDown(0, at);
  world.Step();
  world.TouchUp(0, at);
  world.Step();
}

}  // namespace

TEST(PhysicsRaycaster, ATapOnAColliderReachesTheHandlersOfItsObject) {
  World world;
  Scene s = Build(world, true);
  Tap(world, {640, 360});
  EXPECT_EQ(s.spy->calls, (std::vector<std::string>{"down", "up", "click"}));
  // The child's collider was hit first; the event went up to the handler.
  EXPECT_NEAR(s.spy->lastPoint.z, -0.7f, 1e-3f);
  // The scene is not "UI": code that skips touches over the UI still sees this one.
  world.TouchDown(0, {640, 360});
  world.Step();
  EXPECT_FALSE(engine::EventSystem::current()->IsPointerOverGameObject(0));
  EXPECT_TRUE(world.Errors().empty());
}

TEST(PhysicsRaycaster, NothingArrivesBesideTheObjectUnderUiWithoutARaycasterOrOffLayer) {
  struct Case {
    const char* name;
    bool raycaster;
    bool ui;
    int eventMask;
    Vector2 at;
  };
  // Each row takes away a single condition of the tap that works above. A mask of -1 lets all
  // layers through, while ~1 clears only bit 0, the layer of these objects, which set none of
  // their own.
  const Case cases[] = {
      {"beside the box", true, false, -1, {100, 100}},
      {"under a UI panel", true, true, -1, {640, 360}},
      {"without a raycaster", false, false, -1, {640, 360}},
      {"layer off the event mask", true, false, ~1, {640, 360}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Scene s = Build(world, c.raycaster, c.ui);
    // The mask can be set only after Build has returned, and only if there is a raycaster to set
    // it on.
    if (s.raycaster) s.raycaster->eventMask = c.eventMask;
    Tap(world, c.at);
    EXPECT_TRUE(s.spy->calls.empty());
  }
}

TEST(PhysicsRaycaster, ADestroyedTargetOrCameraIsSkipped) {
  World world;
  Scene s = Build(world, true);
  // Takes the camera away together with its raycaster. The box and its spy remain, so the empty
  // call list shows that nothing casts into the scene any more.
  engine::Destroy(s.raycaster->gameObject());
  // Lets the requested destruction take effect before the tap.
  world.Step();
  Tap(world, {640, 360});
  EXPECT_TRUE(s.spy->calls.empty());
  // Asked directly, with no raycaster left, the cast has to return an invalid result and not touch
  // the destroyed camera.
  EXPECT_FALSE(engine::PhysicsRaycaster::RaycastAll({640, 360}).isValid());
  EXPECT_TRUE(world.Errors().empty());
}
