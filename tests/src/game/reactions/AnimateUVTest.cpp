/*
 * Runs AnimateUV in small JSON-built scenes and checks which cell of a texture sheet the material
 * offset shows as simulated time passes. Sheet wraps the fields under test in an object with a
 * mesh and a material, and Offset reads the result from the component's own material, so it can be
 * called only once materialCopy is set. The timed checks first move half a cell in and then
 * advance by whole cells, so a frame of rounding cannot tip a reading into the neighbouring cell.
 */
#include "src/game/reactions/AnimateUV.h"

#include "engine/render/Renderer.h"
#include "tests/src/game/reactions/SceneBehaviourFixture.h"

using namespace scenetest;

namespace {

std::string Sheet(const std::string& fields) {
  return R"({"name": "Sheet", "components": [
      {"type": "MeshFilter", "fields": {"sharedMesh": "meshes/DemoBox.mesh.json"}},
      {"type": "MeshRenderer", "fields": {"sharedMaterials": ["materials/DemoBlue.material.json"]}},
      {"type": "AnimateUV", "fields": )" +
         fields + "}]}";
}

Vector2 Offset(World& world) {
  return Get<AnimateUV>(world, "Sheet")->materialCopy->mainTextureOffset();
}

}  // namespace

TEST(AnimateUV, TwoByTwoAtFourFramesPerSecondWalksTheCellsTopRowFirstAndStops) {
  World world;
  Load(world, Sheet(R"({"Columns": 2, "Rows": 2, "FramesPerSecond": 4})"));
  auto* uv = Get<AnimateUV>(world, "Sheet");
  // Four cells at 4 frames per second: 2 * 2 / 4 = 1 second.
  EXPECT_FLOAT_EQ(uv->RunTimeInSeconds(), 1.0f);
  world.Step();
  ASSERT_NE(uv->materialCopy, nullptr);
  // A private copy, tiled to one cell; the shared material is untouched.
  auto* renderer = uv->gameObject()->GetComponent<engine::Renderer>();
  EXPECT_EQ(renderer->sharedMaterial(), uv->materialCopy);
  EXPECT_EQ(uv->materialCopy->mainTextureScale(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(engine::Material::Load("materials/DemoBlue.material.json")->mainTextureScale(),
            Vector2(1, 1));
  // Offset v grows upwards, so the top row is v = 0.5 and comes first, left to right, before the
  // row at v = 0.
  const Vector2 expected[] = {{0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0.5f, 0}};
  world.StepSeconds(0.125f);  // read in the middle of each cell's quarter second
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(Offset(world), expected[step]);
    world.StepSeconds(0.25f);
  }
  // RunOnce: it stays on the last cell.
  world.StepSeconds(1.0f);
  // The loop has already gone past the 1 second run, and this reading is a further second on; a
  // looping sheet would have moved by now.
  EXPECT_EQ(Offset(world), Vector2(0.5f, 0));
}

TEST(AnimateUV, LoopsWithoutRunOnceAndReEnablingRunsOneTaskOnly) {
  World world;
  Load(world, Sheet(R"({"Columns": 2, "Rows": 1, "FramesPerSecond": 2, "RunOnce": false})"));
  auto* uv = Get<AnimateUV>(world, "Sheet");
  world.StepSeconds(0.25f);  // read in the middle of each cell's half second
  EXPECT_EQ(Offset(world), Vector2(0, 0));
  world.StepSeconds(0.5f);
  EXPECT_EQ(Offset(world), Vector2(0.5f, 0));
  world.StepSeconds(0.5f);
  EXPECT_EQ(Offset(world), Vector2(0, 0));  // round again
  // Enabled again: it restarts from the first cell, and only one task moves the cells.
  uv->enabled(false);
  // A task left over from before the disable would move the offset as well, so sixteen readings
  // half a second apart would not keep to the strict alternation.
  uv->enabled(true);
  world.StepSeconds(0.25f);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Offset(world), Vector2(0, 0)) << i;
    world.StepSeconds(0.5f);
    EXPECT_EQ(Offset(world), Vector2(0.5f, 0)) << i;
    world.StepSeconds(0.5f);
  }
}

TEST(AnimateUV, ASheetWithoutCellsOrFrameRateOrRendererDoesNothing) {
  for (const char* fields : {R"({"Columns": 0})", R"({"FramesPerSecond": 0})"}) {
    SCOPED_TRACE(fields);
    World world;
    Load(world, Sheet(fields));
    world.StepSeconds(1.0f);
    // Offset dereferences materialCopy, so the copy has to exist even when there is nothing to
    // animate.
    EXPECT_EQ(Offset(world), Vector2(0, 0));
    EXPECT_TRUE(world.Errors().empty());
  }
  World world;
  Load(world, R"({"name": "Bare", "components": [{"type": "AnimateUV"}]})");
  world.StepSeconds(1.0f);
  // Without a renderer there is no material to copy, so the pointer itself is checked rather than
  // Offset.
  EXPECT_EQ(Get<AnimateUV>(world, "Bare")->materialCopy, nullptr);
  EXPECT_TRUE(world.Errors().empty());
}
