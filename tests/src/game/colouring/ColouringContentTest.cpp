/*
 * Takes a level written as JSON through the scene loader and then plays it to its end. The first
 * half checks that fields, object references and the button's authored call arrive in the
 * components. The second half enters the Paint state, colours the one part of the main object and
 * clicks Done, which must finish that object and leave its spawn coloured too. Registration,
 * loading and the first step have to come in that order before anything is looked up.
 */
#include <gtest/gtest.h>

#include "engine/assets/ContentReader.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "src/Registration.h"
#include "src/game/colouring/PaintEnd.h"
#include "tests/src/game/colouring/ColouringFixture.h"

using namespace colourtest;
using Corvale::Fablewick::PaintEnd;

TEST(ColouringContent, AnAuthoredLevelLoadsItsPaletteObjectsAndDoneButton) {
  // References go by id, not by name: the small mushroom names "mushroom" as its spawner, and the
  // Done button's click targets the PaintEnd on its own object. Crimson serves both as the result
  // of red with red and as the only variant of red.
  const char* scene = R"({"objects": [
    {"name": "Painter", "components": [{"type": "Corvale.Fablewick.Painter", "fields": {
       "bColor": "white",
       "enumeration": [{"color": [1, 1, 1, 1], "name": "white"},
                       {"color": [1, 0, 0, 1], "name": "red"},
                       {"color": [0.8, 0, 0.1, 1], "name": "crimson"}],
       "result": [{"iresult": "crimson", "iprimary": "red", "isecondary": "red"}],
       "variations": [{"main": "red", "variants": ["crimson"]}],
       "offsetParticle": [0, 0, 0.5], "onPaintSound": [0], "onPaintParticle": [1]}}]},
    {"name": "Mushroom", "id": "mushroom", "components": [
       {"type": "Corvale.Fablewick.ObjectColor", "fields": {"idActivation": 0}}],
     "children": [{"name": "Cap", "id": "cap", "components": [
       {"type": "MeshFilter", "fields": {"sharedMesh": "meshes/DemoBox.mesh.json"}},
       {"type": "MeshRenderer", "fields": {"sharedMaterials": ["materials/Fill.material.json"]}},
       {"type": "BoxCollider"},
       {"type": "Corvale.Fablewick.PartTouch", "fields": {"time": 0.5, "timeMultiplier": 3}}]}]},
    {"name": "Small mushroom", "components": [
       {"type": "Corvale.Fablewick.ObjectColor",
        "fields": {"isSpawn": true, "spawner": {"ref": "mushroom"}}}],
     "children": [{"name": "Small cap", "components": [
       {"type": "MeshFilter", "fields": {"sharedMesh": "meshes/DemoBox.mesh.json"}},
       {"type": "MeshRenderer"}, {"type": "Corvale.Fablewick.PartTouch"}]}]},
    {"name": "Done", "id": "done", "components": [{"type": "Corvale.Fablewick.PaintEnd"},
       {"type": "Button", "fields": {"onClick": [{"target": {"ref": "done",
          "component": "Corvale.Fablewick.PaintEnd"}, "method": "SwitchToCamera"}]}}]}]})";
  World world;
  // The loader finds components by the type names in the JSON, so they must be registered before
  // the scene is built.
  Corvale::RegisterAllTypes();
  world.LoadScene("Authored", [&](engine::Scene& s) {
    engine::ContentReader reader("colouring.scene.json");
    // A failed ASSERT returns from this lambda only, not from the test, so the checks after the
    // step still run and the null check on the painter has to stop the test itself.
    ASSERT_TRUE(engine::SceneLoader::BuildScene(engine::Json::parse(scene), s, reader));
  });
  world.Step();
  ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();
  Painter* p = Painter::Instance();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Result().size(), 1u);
  EXPECT_TRUE(Near(p->GetColor("crimson"), Color(0.8f, 0, 0.1f, 1)));
  // Red has a single variant, so the answer is fixed however a variant is picked.
  EXPECT_EQ(p->GetVariantColor("red"), "crimson");
  ObjectColor* first = ObjectColor::Current();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->name(), "Mushroom");
  // The link is authored on the spawn alone; the main object's list is filled from it by the time
  // the first frame is over.
  ASSERT_EQ(first->Spawns().size(), 1u);
  PartTouch* cap = first->Touches().at(0).get();
  // 0.5 and 3 are exact in binary and can be compared with ==, while 0.8 and 0.1 above are not and
  // need Near.
  EXPECT_EQ(cap->time, 0.5f);
  EXPECT_EQ(cap->timeMultiplier, 3.0f);
  EXPECT_EQ(cap->Colliders().size(), 1u) << "the authored box swapped for a mesh collider";

  GameMode::Instance()->ChangeState(GameMode::States::Paint);
  cap->SetColor("red");
  auto* done = engine::FindObjectOfType<PaintEnd>();
  ASSERT_NE(done, nullptr);
  auto* button = done->gameObject()->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(button->onClick.GetPersistentEventCount(), 1);
  // The click runs the authored call through the registered method.
  button->onClick.Invoke();
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
  EXPECT_TRUE(first->Finished());
  EXPECT_EQ(world.LogCount("Finishing Mushroom"), 1);
  // Only the first mushroom's cap was given red, yet the spawn's cap ends up crimson, the variant
  // of red and not red itself.
  EXPECT_EQ(first->Spawns()[0]->Touches().at(0)->CurrentColor(), "crimson");
}
