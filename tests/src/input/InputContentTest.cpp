/*
 * Builds a scene from JSON text and checks that the authored field values arrive in the touch
 * manager and the repeatable button; the layout widget is checked for presence alone. The order
 * matters: types are registered, the scene is built, and one frame is run before the values are
 * read. After that frame the manager must be running.
 */
#include <gtest/gtest.h>

#include "engine/assets/ContentReader.h"
#include "engine/assets/SceneLoader.h"
#include "engine/physics/Physics.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/input/ButtonRepeatable.h"
#include "src/input/TouchEventManager.h"
#include "src/input/VerticalLayoutExpand.h"

using Corvale::Tools::ButtonRepeatable;
using Corvale::Tools::TouchEventManager;

TEST(InputContent, AuthoredManagerAndWidgetsLoadWithTheirValues) {
  const char* scene = R"({"objects": [
    {"name": "Touch", "components": [{"type": "Corvale.Tools.TouchEventManager", "fields": {
       "range": "D2_D3", "multipleTouch": true, "bubbleTouch": true, "triggerTouchable": true,
       "UIBlockRaycast": false, "deadZone": 5, "backFace": true}}]},
    {"name": "Canvas", "layer": 5, "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
     "children": [
       {"name": "List", "layer": 5, "components": [
          {"type": "RectTransform"}, {"type": "VerticalLayoutGroup"},
          {"type": "Corvale.Tools.VerticalLayoutExpand"}]},
       {"name": "Hold", "layer": 5, "components": [
          {"type": "RectTransform"}, {"type": "Image"},
          {"type": "Corvale.Tools.ButtonRepeatable",
           "fields": {"hoverIsPress": true, "interactable": false}}]}]}]})";
  engine::testing::World world;
  // The JSON names its components by type string, so the types have to be known before the scene
  // is built.
  Corvale::RegisterAllTypes();
  world.LoadScene("Authored", [&](engine::Scene& s) {
    engine::ContentReader reader("input.scene.json");
    // This assertion returns from the lambda alone and the test goes on. The assertions after the
    // step are what keep a failed build from reaching a null manager.
    ASSERT_TRUE(engine::SceneLoader::BuildScene(engine::Json::parse(scene), s, reader));
  });
  world.Step();
  ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();
  TouchEventManager* m = TouchEventManager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->range, TouchEventManager::TouchRange::D2_D3);
  EXPECT_TRUE(m->multipleTouch && m->bubbleTouch && m->triggerTouchable && m->backFace);
  EXPECT_FALSE(m->UIBlockRaycast);
  EXPECT_EQ(m->deadZone, 5);
  EXPECT_TRUE(m->started());
  // backFace is a field of the manager, but it takes effect through this global physics setting.
  EXPECT_TRUE(engine::Physics::queriesHitBackfaces());
  auto* hold = engine::FindObjectOfType<ButtonRepeatable>();
  ASSERT_NE(hold, nullptr);
  EXPECT_TRUE(hold->hoverIsPress());
  EXPECT_FALSE(hold->interactable());  // the button's own fields come through the base
  EXPECT_NE(engine::FindObjectOfType<Corvale::Tools::VerticalLayoutExpand>(), nullptr);
}
