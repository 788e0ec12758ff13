// The album's save button: the shown picture leaves the game only through the
// parental gate's right answer.
#include "src/game/album/SavePicture.h"

#include <gtest/gtest.h>

#include "engine/services/Application.h"
#include "tests/src/game/album/AlbumFixture.h"
#include "tests/src/gate/GateFixture.h"

using albumtest::Album;
using albumtest::MakeAlbum;
using Corvale::Fablewick::SavePicture;
using engine::Application;

namespace {

// The save button at the bottom-left of the screen, on a canvas below the gate's.
const char* kSaveButton = R"({"name": "Canvas", "layer": 5,
  "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
  "children": [{"name": "Save", "layer": 5, "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                         "sizeDelta": [120, 120], "anchoredPosition": [0, 0]}},
    {"type": "Image"}, {"type": "Button"}, {"type": "Corvale.Fablewick.SavePicture"}]}]})";

// A gate scene with the save button over an album of `pictures`.
SavePicture* SaveOver(engine::testing::World& world, int pictures, Album& album,
                      bool withGate = true) {
  if (withGate) {
    gatetest::LoadGate(world, kSaveButton);
  } else {
    Corvale::RegisterAllTypes();
    world.LoadSceneJson("NoGate", std::string(R"({"objects": [
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]}, )") +
                                      kSaveButton + "]}");
    world.Step();
  }
  album = MakeAlbum(pictures);
  world.Step();
  auto* save = world.Find("Save")->GetComponent<SavePicture>();
  save->galerie = album.galerie;
  // What the album's fixture says about itself is not the button's.
  world.ClearLog();
  return save;
}

}  // namespace

TEST(SavePicture, HandsTheShownPictureOverOnlyAfterTheRightAnswer) {
  for (bool right : {false, true}) {
    SCOPED_TRACE(right ? "right answer" : "wrong answer");
    engine::testing::World world;
    Album album;
    SaveOver(world, 3, album);
    album.galerie->Next();
    const std::string shown = album.galerie->Images()[1].imgPath;
    gatetest::Tap(world, {60, 60});
    auto* gate = gatetest::ParentalCheckManager::Instance();
    ASSERT_EQ(gate->type(), gatetest::ParentalCheckManager::TypeCheck::Simple)
        << "the tap opened the gate";
    // Paging on while the gate asks does not change what is handed over.
    album.galerie->Next();
    const int good = gate->idGoodAnswers();
    gatetest::Tap(world,
                  gatetest::CentreOf("Answer" + std::to_string(right ? good : (good + 1) % 4)));
    EXPECT_EQ(Application::sharedPictures(),
              right ? std::vector<std::string>{shown} : std::vector<std::string>{});
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
  }
}

TEST(SavePicture, AnEmptyAlbumOrAMissingGateHandsNothingOver) {
  {
    SCOPED_TRACE("empty album");
    engine::testing::World world;
    Album album;
    SaveOver(world, 0, album);
    gatetest::Tap(world, {60, 60});
    EXPECT_NE(gatetest::ParentalCheckManager::Instance()->type(),
              gatetest::ParentalCheckManager::TypeCheck::Simple)
        << "the gate opened for nothing to save";
    EXPECT_TRUE(Application::sharedPictures().empty());
  }
  {
    SCOPED_TRACE("no gate in the scene");
    engine::testing::World world;
    Album album;
    SaveOver(world, 2, album, false);
    gatetest::Tap(world, {60, 60});
    EXPECT_TRUE(Application::sharedPictures().empty());
    ASSERT_EQ(world.Errors().size(), 1u);
    EXPECT_NE(world.Errors().front().find("no parental gate"), std::string::npos);
  }
}
