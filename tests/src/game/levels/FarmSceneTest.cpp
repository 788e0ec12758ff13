// The Farm's own scene behaviours; its objects are checked with every level's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/game/flow/GameMode.h"
#include "src/game/reactions/RandomStartAnimation.h"
#include "src/game/reactions/ShadowFollow.h"
#include "src/input/TouchCovfefe.h"

using engine::GameObject;
using engine::Transform;
using engine::testing::World;

namespace {

// Loads the real Farm scene file for each test and keeps the parent of its colourable objects,
// through which the tests reach the animals by name or path.
class FarmScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Corvale::RegisterAllTypes();
    engine::Scene& scene = world.LoadScene("Farm", nullptr);
    // Sets the Transition phase before loading, so objects that follow the phases do not start out
    // in MainMenu.
    Corvale::Fablewick::GameMode::Instance()->EventsTransition(nullptr, 1);
    ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/Farm.scene.json", scene));
    ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();
    colourables = world.Find("Colourables");
    ASSERT_NE(colourables, nullptr);
  }

  World world;
  GameObject* colourables = nullptr;
};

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
  // Over one loop each joint moves: the cow nods and swishes, the pig's tail
  // swishes, the hen nods and flaps.
  const std::vector<std::string> joints{"Cow/Head/Neck", "Cow/Body/Tail Pivot",
                                        "Pig/Tail/Tail Pivot", "Chicken/Beak/Neck",
                                        "Chicken/Wings/Wing Pivot Near"};
  // The largest deflection seen so far for each joint, in the order of the names above. Keeping
  // the maximum makes the result independent of where in its loop an animal happens to start.
  std::vector<float> most(joints.size(), 0.0f);
  for (int frame = 0; frame < 200; ++frame) {  // more than the longest loop
    world.Step();
    for (std::size_t j = 0; j < joints.size(); ++j) {
      Transform* joint = colourables->transform()->Find(joints[j]);
      ASSERT_NE(joint, nullptr) << joints[j];
      const engine::Vector3 e = joint->localEulerAngles();
      for (float a : {e.x, e.z}) {
        // Measures the distance from rest in either direction: 350 becomes min(350, 10) = 10, the
        // same as a turn of 10. Without this a tiny backward swing of 1 degree would count as 359.
        a = std::fmod(std::abs(a), 360.0f);
        most[j] = std::max(most[j], std::min(a, 360.0f - a));
      }
    }
  }
  for (std::size_t j = 0; j < joints.size(); ++j)
    EXPECT_GT(most[j], 5.0f) << joints[j] << " stays still";
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
  for (Transform* t : colourables->transform()->children()) {
    GameObject* shadow = t->Find("Shadow") ? t->Find("Shadow")->gameObject() : nullptr;
    ASSERT_NE(shadow, nullptr) << t->gameObject()->name();
    ASSERT_NE(shadow->GetComponent<Corvale::Fablewick::ShadowFollow>(), nullptr);
    // The shadow is a child of the object and would rise with it by 0.6; only ShadowFollow brings
    // it back to the ground, and it needs the step below to run.
    t->localPosition(t->localPosition() + engine::Vector3(0, 0.6f, 0));  // a hop
    world.Step();
    EXPECT_NEAR(shadow->transform()->position().y, 0.02f, 1e-3f) << t->gameObject()->name();
    EXPECT_NEAR(shadow->transform()->position().x, t->position().x, 1e-3f);
    // Takes the hop back relative to the present position, so movement made during the step is
    // kept.
    t->localPosition(t->localPosition() - engine::Vector3(0, 0.6f, 0));
  }
  // The windmill's sails turn.
  GameObject* sails = world.Find("Sails");
  ASSERT_NE(sails, nullptr);
  ASSERT_NE(sails->GetComponent<engine::Animation>(), nullptr);
  // Going past 360 does not hide the turn: from 350 to 10 the difference is 340, still well above
  // the threshold.
  const float before = sails->transform()->localEulerAngles().z;
  world.StepSeconds(0.5f);
  EXPECT_GT(std::abs(sails->transform()->localEulerAngles().z - before), 5.0f);
}

// A touched animal calls: a moo, an oink, a cluck, each short and normalised.
TEST_F(FarmScene, AnimalsCallWhenTouched) {
  world.Step();
  // The second word is looked for in the name of the clip that plays, so the clip names in the
  // scene have to contain it.
  for (auto [name, call] : {std::pair{"Cow", "moo"}, {"Pig", "oink"}, {"Chicken", "cluck"}}) {
    GameObject* animal = colourables->transform()->Find(name)->gameObject();
    auto* feedback = animal->GetComponent<Corvale::Tools::TouchCovfefe>();
    ASSERT_NE(feedback, nullptr) << name;
    // Calls the feedback directly instead of sending a touch, so this covers the sound and not the
    // hit test.
    feedback->StartAudio(0);
    std::shared_ptr<const engine::AudioClip> heard;
    // All objects are searched, because the source that plays need not sit on the animal. Looping
    // sources are left out, and the name tells this call from an earlier animal's that may still
    // be sounding.
    world.engine().ForEachObject([&](GameObject* go) {
      auto* source = go->GetComponent<engine::AudioSource>();
      if (source && source->isPlaying() && source->clip() && !source->loop)
        if (source->clip()->name().find(call) != std::string::npos) heard = source->clip();
    });
    ASSERT_NE(heard, nullptr) << name << " did not " << call;
    EXPECT_LT(heard->length(), 1.5f) << call;
    // samples() counts per channel and GetData fills the channels interleaved, so 1000 samples in
    // stereo need room for 2000 floats.
    std::vector<float> data(static_cast<std::size_t>(heard->samples() * heard->channels()));
    ASSERT_TRUE(heard->GetData(data.data(), heard->samples()));
    float peak = 0;
    for (float v : data) peak = std::max(peak, std::abs(v));
    // The peak has to lie between 0.8 and 0.99: loud enough to be normalised, with headroom left
    // below full scale.
    EXPECT_GT(peak, 0.8f) << call << " is normalised";
    EXPECT_LT(peak, 0.99f) << call << " does not clip";
  }
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

}  // namespace
