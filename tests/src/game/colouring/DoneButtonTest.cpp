// A component's authored sound is heard where its object is, whether the
// sound hangs under the object or plays on its own in the world: the done
// button's click, and the other components that play at their object.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "src/Registration.h"
#include "src/audio/RemoteSoundEmmiter.h"
#include "src/game/album/AlbumBin.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Looks at one AudioSource for each object and takes only those playing at the moment of the call,
// so the world must have been stepped after the sound was triggered. The result is empty, not
// null, when nothing plays.
std::vector<engine::AudioSource*> Playing(engine::testing::World& world) {
  std::vector<engine::AudioSource*> out;
  world.engine().ForEachObject([&](GameObject* go) {
    if (auto* s = go->GetComponent<engine::AudioSource>(); s && s->isPlaying()) out.push_back(s);
  });
  return out;
}

struct Player {
  const char* type;
  const char* field;
  std::function<void(GameObject*)> play;
};

// The type and field strings are pasted into the scene JSON below, so they must match the
// registered names exactly. The sound value has the same shape in every row; only the call that
// sets it off differs.
const Player kPlayers[] = {
    {"Corvale.Fablewick.DoneButton", "sound",
     [](GameObject* go) { go->GetComponent<engine::Button>()->onClick.Invoke(); }},
    {"Corvale.Fablewick.AlbumBin", "armSound",
     [](GameObject* go) { go->GetComponent<Corvale::Fablewick::AlbumBin>()->Tap(); }},
    {"Corvale.Tools.RemoteSoundEmmiter", "resource",
     [](GameObject* go) {
       go->GetComponent<Corvale::Tools::RemoteSoundEmmiter>()->PlayAudioBank();
     }},
};

TEST(DoneButton, ItsClickSoundPlaysAtTheButtonAsOtherSoundsDoAtTheirObjects) {
  for (const Player& p : kPlayers)
    for (bool attached : {true, false}) {
      SCOPED_TRACE(std::string(p.type) + (attached ? ", attached" : ", in the world"));
      // A fresh world for each pairing keeps a sound still playing from an earlier one out of the
      // count.
      engine::testing::World world;
      Corvale::RegisterAllTypes();
      // Under a moved parent, so its local and world positions differ.
      world.LoadSceneJson("Done", R"({"objects": [
        {"name": "Panel", "transform": {"position": [1, 0, 0]}, "children": [
          {"name": "Done", "transform": {"position": [1, 1, 0]}, "components": [
            {"type": "Button"},
            {"type": ")" + std::string(p.type) +
                                      R"(", "fields": {")" + p.field + R"(": {
              "play": {"item": "audio/Feedback.json", "trigger": "chime", "index": 4},
              "attachToObject": )" + (attached ? "true" : "false") +
                                      "}}}]}]}]}");
      ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();
      world.Step();
      GameObject* done = world.Find("Done");
      ASSERT_NE(done, nullptr);
      p.play(done);
      world.Step();
      const auto playing = Playing(world);
      // More than one source would mean the sound was started twice, and with none the index below
      // would be out of range.
      ASSERT_EQ(playing.size(), 1u);
      // Panel at (1, 0, 0) plus the button's local (1, 1, 0) gives (2, 1, 0). A sound placed by
      // the local position would be 1 unit off and fail.
      EXPECT_NEAR(glm::distance(playing[0]->transform()->position(), Vector3(2, 1, 0)), 0, 1e-4f);
      EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
    }
}

}  // namespace
