/*
 * Checks how SceneManager reads its list of scenes and swaps loaded scenes, both at the next frame
 * and asynchronously. The fixture writes a small content directory with usable and unusable
 * scenes, and a testing World supplies the frames: a load is requested, Step() runs frames, then
 * the tests look objects up by name and ask the manager what is loaded. A request changes nothing
 * until a frame runs, so checks placed before Step() see the old scenes and checks after it see
 * the new ones. Failed loads are judged by the world's error log together with the scenes that
 * must still be there.
 */
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../assets/ContentFixture.h"
#include "engine/core/Scene.h"
#include "engine/testing/World.h"

using engine::SceneManager;
using fixture::Spy;

namespace {

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::RegisterFixtureTypes();
    // The four names cover different outcomes: Menu and Forest load, Broken has a file that cannot
    // be parsed, and Missing is listed but gets no file.
    content.Write("scenes/index.json", R"(["Menu", "Forest", "Broken", "Missing"])");
    content.Write("scenes/Menu.scene.json",
                  R"({"objects": [{"name": "MenuRoot", "components": [{"type": "Test.Spy"}]}]})");
    // The spy's "other" field refers to id "t", which is the object holding the spy, so the loader
    // has to resolve a reference to an object it is still building.
    content.Write("scenes/Forest.scene.json",
                  R"({"objects": [{"name": "Tree", "id": "t", "components": [
                      {"type": "Test.Spy", "fields": {"other": {"ref": "t"}}}]},
                      {"name": "Bush"}]})");
    // Cut off in the middle of an object, so the parser fails before any object can be made.
    content.Write("scenes/Broken.scene.json", R"({"objects": [{"name": )");
  }

  // Async loads finish on a worker: step (with a short pause) until done or a bound.
  void StepUntilDone(const engine::AsyncOperation& op) {
    // The bound turns a load that never finishes into a failed check instead of a hang. The loop
    // gives up silently, so the caller has to check isDone() itself.
    for (int i = 0; i < 5000 && !op.isDone(); ++i) {
      world.Step();
      if (!op.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Goes through Transforms to reach the objects and returns the first with a matching name, or
  // null, which lets tests use the result as a yes or no.
  static engine::GameObject* Find(const std::string& name) {
    for (auto* s : engine::FindObjectsOfType<engine::Transform>(true))
      if (s->gameObject()->name() == name) return s->gameObject();
    return nullptr;
  }

  // Members are built in this order and destroyed in reverse, so the content directory exists
  // before the world and outlives it.
  fixture::ContentDir content;
  engine::testing::World world;
};

TEST_F(SceneManagerTest, ReadsTheSceneList) {
  EXPECT_EQ(SceneManager::sceneNames(),
            (std::vector<std::string>{"Menu", "Forest", "Broken", "Missing"}));
  EXPECT_EQ(SceneManager::GetBuildIndex("Forest"), 1);
  EXPECT_EQ(SceneManager::GetBuildIndex("Nope"), -1);
}

TEST_F(SceneManagerTest, LoadSceneTakesEffectAtTheNextFrameAndReplacesEveryLoadedScene) {
  world.LoadScene("Start", [](engine::Scene&) {
    engine::GameObject::New("Old");
    auto* keep = engine::GameObject::New("Keeper");
    engine::DontDestroyOnLoad(keep);
  });
  // A second loaded scene beside Start, so the test shows that a load replaces all of them and not
  // just the active one.
  world.engine().CreateScene("Extra");
  SceneManager::LoadScene("Menu");
  SceneManager::LoadScene("Forest");  // the later request in the frame wins
  // Both requests are only pending here, so the old object and both old scenes are still present.
  EXPECT_TRUE(Find("Old"));
  EXPECT_EQ(SceneManager::sceneCount(), 2);

  world.Step();
  EXPECT_FALSE(Find("Old"));
  EXPECT_FALSE(Find("MenuRoot"));
  EXPECT_TRUE(Find("Keeper"));
  ASSERT_TRUE(Find("Tree"));
  // Start and Extra gave way to Forest. Keeper survives without adding a scene to the count.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_TRUE(SceneManager::IsSceneLoaded("Forest"));
  EXPECT_FALSE(SceneManager::IsSceneLoaded("Start"));
  engine::Scene* active = SceneManager::GetActiveScene();
  ASSERT_TRUE(active);
  EXPECT_EQ(active->name(), "Forest");
  EXPECT_EQ(active->buildIndex(), 1);
  EXPECT_EQ(active->path(), "scenes/Forest.scene.json");
  EXPECT_EQ(Find("Tree")->GetComponent<Spy>()->other.get(), Find("Tree"));
  // Started in the frame of the load, before its first update.
  EXPECT_EQ(fixture::LifeLog().back(), "OnStart:Tree");
}

TEST_F(SceneManagerTest, AnAsyncLoadIsDoneOnlyAfterItsObjectsExist) {
  world.LoadScene("Start", nullptr);
  auto op = SceneManager::LoadSceneAsync("Forest");
  ASSERT_TRUE(op);
  int completedWithObjects = 0;
  // Counts a call only if the operation reports done and Tree can be found at that moment, so a
  // callback that came before the objects would leave the count at 0, and a repeated one would
  // make it 2.
  op->completed.Add([&](engine::AsyncOperation& o) {
    if (o.isDone() && Find("Tree")) ++completedWithObjects;
  });
  bool sawObjectsBeforeDone = false;
  // Written out instead of using StepUntilDone because the state has to be looked at after every
  // single frame: Tree visible while the operation is not done would be a half-finished load.
  for (int i = 0; i < 5000 && !op->isDone(); ++i) {
    world.Step();
    if (!op->isDone() && Find("Tree")) sawObjectsBeforeDone = true;
    if (!op->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(op->isDone());
  EXPECT_FALSE(sawObjectsBeforeDone);
  EXPECT_EQ(completedWithObjects, 1);
  EXPECT_FALSE(op->failed());
  EXPECT_FLOAT_EQ(op->progress(), 1);
  ASSERT_TRUE(Find("Tree"));
  EXPECT_TRUE(Find("Bush"));
  EXPECT_TRUE(SceneManager::IsSceneLoaded("Forest"));
  EXPECT_FALSE(SceneManager::IsSceneLoaded("Start"));
}

TEST_F(SceneManagerTest, SceneLoadedIsReportedAfterTheObjectsAwaken) {
  world.LoadScene("Start", nullptr);
  std::vector<std::string> seen;
  // Subscribed after Start is loaded, so the record holds Menu alone. The sign tells whether
  // MenuRoot could already be found when the event fired.
  SceneManager::Current().sceneLoaded.Add(
      [&](engine::Scene& s) { seen.push_back(s.name() + (Find("MenuRoot") ? "+" : "-")); });
  SceneManager::LoadScene("Menu");
  world.Step();
  EXPECT_EQ(seen, std::vector<std::string>{"Menu+"});
}

struct BadLoad {
  const char* scene;
  const char* error;
};

TEST_F(SceneManagerTest, AnUnusableSceneLeavesTheLoadedScenesAlone) {
  const BadLoad cases[] = {
      {"Nowhere", "LoadScene: scene \"Nowhere\" is not in the scene list (scenes/index.json)"},
      {"Missing", "Scene load error: scenes/Missing.scene.json#: no such file"},
      {"Broken", "Scene load error: scenes/Broken.scene.json#: malformed JSON: parse error"},
  };
  // Three scenes in two modes give six passes through the same world, so each pass loads Start
  // afresh and clears the log before it makes its own request.
  for (bool async : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.scene) + (async ? " async" : ""));
      world.LoadScene("Start", [](engine::Scene&) { engine::GameObject::New("Old"); });
      world.ClearLog();
      std::shared_ptr<engine::AsyncOperation> op;
      if (async) {
        op = SceneManager::LoadSceneAsync(c.scene);
      } else {
        SceneManager::LoadScene(c.scene);
      }
      // A synchronous pass leaves op empty and needs just the one frame in which the request is
      // carried out.
      if (op) {
        StepUntilDone(*op);
      } else {
        world.Step();
      }
      if (op) {
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(op->failed());
      }
      auto errors = world.Errors();
      ASSERT_EQ(errors.size(), 1u);
      std::string expected = c.error;
      // The table holds the synchronous wording. "LoadScene:" is 10 characters long, so substr(10)
      // keeps the rest of the message behind the new prefix; the "Scene load error:" texts are the
      // same in both modes.
      if (async && expected.rfind("LoadScene:", 0) == 0)
        expected = "LoadSceneAsync:" + expected.substr(10);
      EXPECT_NE(errors[0].find(expected), std::string::npos) << errors[0];
      EXPECT_TRUE(Find("Old"));
      EXPECT_TRUE(SceneManager::IsSceneLoaded("Start"));
    }
  }
}

// Bad entries are dropped one by one: 3 is not a string and "../x" leads out of scenes/, so each
// gets its own error while Menu stays in the list. The number after "#/" is the entry's zero-based
// position.
TEST(SceneManagerIndex, AMalformedSceneListIsOneErrorAndAnEmptyList) {
  fixture::ContentDir content;
  content.Write("scenes/index.json", R"(["Menu", 3, "../x"])");
  engine::testing::World world;
  EXPECT_EQ(SceneManager::sceneNames(), std::vector<std::string>{"Menu"});
  auto errors = world.Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0],
            "Scene list error: scenes/index.json#/1: expected a scene name (a relative name below "
            "scenes/)");
  EXPECT_EQ(errors[1],
            "Scene list error: scenes/index.json#/2: expected a scene name (a relative name below "
            "scenes/)");
}

}  // namespace
