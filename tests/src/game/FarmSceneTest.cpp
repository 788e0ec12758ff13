#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/assets/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/game/GameMode.h"
#include "src/game/RandomStartAnimation.h"
#include "src/game/ShadowFollow.h"

using engine::GameObject;
using engine::Transform;
using engine::testing::World;

namespace {

// The renderers a part paints: every mesh renderer under it not tagged "NonFill".
std::vector<engine::MeshRenderer*> PaintedRenderers(GameObject* part) {
  std::vector<engine::MeshRenderer*> out;
  for (auto* r : part->GetComponentsInChildren<engine::MeshRenderer>())
    if (!r->gameObject()->CompareTag("NonFill")) out.push_back(r);
  return out;
}

// Parts are an object's children but its shadow and the camera's target.
std::vector<GameObject*> Parts(GameObject* object) {
  std::vector<GameObject*> out;
  for (Transform* t : object->transform()->children()) {
    const std::string& name = t->gameObject()->name();
    if (name != "Shadow" && name != "Target") out.push_back(t->gameObject());
  }
  return out;
}

class FarmScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Corvale::RegisterAllTypes();
    engine::Scene& scene = world.LoadScene("Farm", nullptr);
    Corvale::Fablewick::GameMode::Instance()->EventsTransition(nullptr, 1);
    ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/Farm.scene.json", scene));
    ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();
    colourables = world.Find("Colourables");
    ASSERT_NE(colourables, nullptr);
  }

  World world;
  GameObject* colourables = nullptr;
};

// Seven objects of three to six parts; every painted piece carries its outline hull.
TEST_F(FarmScene, ObjectsAreMadeOfOutlinedPaintableParts) {
  ASSERT_EQ(colourables->transform()->childCount(), 7);
  for (Transform* t : colourables->transform()->children()) {
    GameObject* object = t->gameObject();
    auto parts = Parts(object);
    EXPECT_GE(parts.size(), 3u) << object->name();
    EXPECT_LE(parts.size(), 6u) << object->name();
    for (GameObject* part : parts) {
      auto painted = PaintedRenderers(part);
      EXPECT_FALSE(painted.empty()) << object->name() << "/" << part->name();
      for (auto* r : painted) {
        bool outlined = false;
        for (Transform* c : r->transform()->children())
          outlined |= c->gameObject()->CompareTag("NonFill") &&
                      c->gameObject()->GetComponent<engine::MeshRenderer>() != nullptr;
        EXPECT_TRUE(outlined) << part->name() << "/" << r->gameObject()->name();
      }
    }
  }
}

// Seen from its waypoint, every part of an object is on screen and at least
// 6 % of the screen's height, big enough for a small finger.
TEST_F(FarmScene, EveryPartIsBigEnoughFromItsView) {
  GameObject* camObject = world.Find("Main Camera");
  ASSERT_NE(camObject, nullptr);
  auto* cam = camObject->GetComponent<engine::Camera>();
  ASSERT_NE(cam, nullptr);
  const float height = static_cast<float>(engine::Screen::height());
  const float width = static_cast<float>(engine::Screen::width());
  for (Transform* t : colourables->transform()->children()) {
    GameObject* object = t->gameObject();
    std::string view = "View " + object->name();
    GameObject* pose = world.Find(view);
    ASSERT_NE(pose, nullptr) << view;
    camObject->transform()->position(pose->transform()->position());
    camObject->transform()->rotation(pose->transform()->rotation());
    for (GameObject* part : Parts(object)) {
      float lo = 1e9f, hi = -1e9f;
      float left = 1e9f, right = -1e9f;
      for (auto* r : PaintedRenderers(part)) {
        engine::Bounds b = r->bounds();
        for (int i = 0; i < 8; ++i) {
          engine::Vector3 corner =
              b.center +
              b.extents * engine::Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
          engine::Vector3 s = cam->WorldToScreenPoint(corner);
          lo = std::min(lo, s.y);
          hi = std::max(hi, s.y);
          left = std::min(left, s.x);
          right = std::max(right, s.x);
        }
      }
      // Axis-aligned bounds overstate thin tilted pieces a little; the margin is the rule's.
      EXPECT_GE(std::max(hi - lo, right - left), 0.06f * height)
          << object->name() << "/" << part->name();
      float cx = (left + right) * 0.5f, cy = (lo + hi) * 0.5f;
      EXPECT_TRUE(cx > 0 && cx < width && cy > 0 && cy < height)
          << object->name() << "/" << part->name() << " at " << cx << ", " << cy;
    }
  }
}

// The animals idle out of step on their own controller and every object's
// shadow stays on the ground under it while it hops.
TEST_F(FarmScene, AnimalsIdleAndShadowsFollowOnTheGround) {
  for (const char* name : {"Cow", "Pig", "Chicken"}) {
    GameObject* animal = colourables->transform()->Find(name)->gameObject();
    auto* animator = animal->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr) << name;
    ASSERT_NE(animator->runtimeAnimatorController(), nullptr) << name;
    EXPECT_NE(animal->GetComponent<Corvale::Tools::RandomStartAnimation>(), nullptr) << name;
  }
  world.StepSeconds(1.0f);
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
  for (Transform* t : colourables->transform()->children()) {
    GameObject* shadow = t->Find("Shadow") ? t->Find("Shadow")->gameObject() : nullptr;
    ASSERT_NE(shadow, nullptr) << t->gameObject()->name();
    ASSERT_NE(shadow->GetComponent<Corvale::Fablewick::ShadowFollow>(), nullptr);
    t->localPosition(t->localPosition() + engine::Vector3(0, 0.6f, 0));  // a hop
    world.Step();
    EXPECT_NEAR(shadow->transform()->position().y, 0.02f, 1e-3f) << t->gameObject()->name();
    EXPECT_NEAR(shadow->transform()->position().x, t->position().x, 1e-3f);
    t->localPosition(t->localPosition() - engine::Vector3(0, 0.6f, 0));
  }
  // The windmill's sails turn.
  GameObject* sails = world.Find("Sails");
  ASSERT_NE(sails, nullptr);
  ASSERT_NE(sails->GetComponent<engine::Animation>(), nullptr);
  const float before = sails->transform()->localEulerAngles().z;
  world.StepSeconds(0.5f);
  EXPECT_GT(std::abs(sails->transform()->localEulerAngles().z - before), 5.0f);
}

}  // namespace
