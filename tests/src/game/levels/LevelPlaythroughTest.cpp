#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"
#include "engine/ui/RawImage.h"
#include "src/Registration.h"
#include "src/game/album/Galerie.h"
#include "src/game/colouring/ObjectColor.h"
#include "src/game/colouring/Painter.h"
#include "src/game/colouring/PartTouch.h"
#include "src/game/flow/GameMode.h"
#include "src/game/reactions/PushPaper.h"
#include "src/game/reactions/ReactionButton.h"
#include "src/game/reactions/Reactions.h"
#include "src/navigation/ButtonHome.h"
#include "tests/src/game/levels/LevelTestKit.h"

using Corvale::Fablewick::GameMode;
using Corvale::Fablewick::ObjectColor;
using Corvale::Fablewick::Painter;
using Corvale::Fablewick::PartTouch;
using Corvale::Fablewick::PushPaper;
using Corvale::Fablewick::ReactionButton;
using Corvale::Fablewick::Reactions;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::testing::World;
using Phase = GameMode::States;

namespace {

constexpr int kW = 480;
constexpr int kH = 270;
// Frames per second of game time: flights, fills and hops run on game time, and
// drawing each frame is what the visit costs, so it steps coarsely.
constexpr int kRate = 10;

// A level as a child plays it: its objects in order, the colours tapped in
// turn, the one mix (first, then second on it, makes result), and the objects
// touched and hit with the ball in free play.
struct LevelCase {
  std::string scene;
  std::vector<std::string> order;
  std::vector<std::string> colours;
  std::string first, second, result;
  std::string touched, thrownAt;
};

std::ostream& operator<<(std::ostream& out, const LevelCase& c) {
  return out << c.scene;
}

const LevelCase kLevels[] = {
    {"Forest",
     {"Mushroom", "Apple Tree", "Flower", "Hedgehog", "Owl", "Little House"},
     {"red", "yellow", "blue", "green", "brown", "orange"},
     "yellow",
     "red",
     "orange",
     "Flower",
     "Little House"},
    {"Underwater",
     {"Fish", "Starfish", "Crab", "Octopus", "Seashell", "Treasure Chest", "Submarine"},
     {"red", "blue", "yellow", "turquoise", "orange", "pink", "green"},
     "blue",
     "green",
     "turquoise",
     "Starfish",
     "Crab"},
    {"Candy",
     {"Cupcake", "Lollipop", "Ice Cream", "Candy Cane", "Doughnut", "Gingerbread House"},
     {"pink", "green", "yellow", "blue", "red", "brown", "orange"},
     "green",
     "white",
     "mint",
     "Cupcake",
     "Gingerbread House"},
    {"Farm",
     {"Cow", "Pig", "Chicken", "Sunflower", "Haystack", "Tractor", "Barn"},
     {"red", "yellow", "blue", "green", "pink", "orange", "black"},
     "black",
     "white",
     "grey",
     "Pig",
     "Barn"},
};

class LevelPlaythrough : public ::testing::TestWithParam<LevelCase> {
 protected:
  LevelPlaythrough() : world(Opts()), hands(world, kW, kH, kRate) {
    hands.onTap = [this](Vector2 at, const char* what) {
      taps.push_back({engine::Time::frameCount(), at});
      tapKinds.push_back(what);
    };
  }

  static World::Options Opts() {
    World::Options o;
    o.gl = true;
    // Flights and fills run on game time; coarse steps keep the visit short.
    o.deltaTime = 1.0f / kRate;
    o.screenWidth = kW;
    o.screenHeight = kH;
    return o;
  }

  void SetUp() override {
    Corvale::RegisterAllTypes();
    const std::string& name = GetParam().scene;
    engine::Scene& scene = world.LoadScene(name, nullptr);
    GameMode::Instance()->EventsTransition(nullptr, 1);
    ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/" + name + ".scene.json", scene));
    ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();
  }

  Phase Now() { return GameMode::Instance()->currentState(); }

  bool StepUntil(const std::function<bool()>& done, float seconds) {
    return hands.StepUntil(done, seconds);
  }

  // what: the kind of tap, for the replay's list of taps.
  void Tap(Vector2 at, const char* what) { hands.Tap(at, what); }

  // With FABLEWICK_TEST_REPLAY=FILE set, the taps so far as a session the game
  // can replay in a 1280x720 window (--replay), at 60 frames a second; each
  // level's in its own file, the level's name before FILE's extension, and
  // beside it (".taps") each tap's frame there and kind, a line each.
  void WriteReplay() {
    const char* env = std::getenv("FABLEWICK_TEST_REPLAY");
    if (!env) return;
    std::filesystem::path file(env);
    file.replace_filename(file.stem().string() + "_" + GetParam().scene +
                          file.extension().string());
    const float scale = 1280.0f / kW;
    const int per = 60 / kRate;
    std::ofstream out(file);
    // With the world's seed, so every replay of the file draws the same numbers.
    out << "{\"version\": 1, \"screen\": [1280, 720], \"seed\": " << Opts().seed
        << ", \"events\": [";
    for (std::size_t i = 0; i < taps.size(); ++i) {
      const auto& [frame, at] = taps[i];
      for (int k = 0; k < 2; ++k)
        out << (i || k ? ",\n" : "\n") << "{\"frame\": " << (frame + k) * per
            << ", \"type\": \"touch\", \"finger\": 0, \"phase\": \"" << (k ? "ended" : "began")
            << "\", \"x\": " << at.x * scale << ", \"y\": " << at.y * scale << "}";
    }
    out << "]}\n";
    std::ofstream kinds(file.string() + ".taps");
    for (std::size_t i = 0; i < taps.size(); ++i)
      kinds << taps[i].first * per << " " << tapKinds[i] << "\n";
  }

  Vector2 UiAt(const std::string& name) {
    GameObject* go = world.Find(name);
    if (!go || !go->activeInHierarchy()) return Vector2(-1);
    return leveltest::UiMiddle(go);
  }

  Vector2 ReactionAt(Reactions::Actions action) {
    Vector2 at(-1);
    world.engine().ForEachObject([&](GameObject* go) {
      if (auto* b = go->GetComponent<ReactionButton>();
          b && b->action == action && go->activeInHierarchy())
        at = UiAt(go->name());
    });
    return at;
  }

  void PickReaction(Reactions::Actions action) {
    Vector2 at = ReactionAt(action);
    ASSERT_GE(at.x, 0) << Reactions::Name(action);
    Tap(at, "mode");
    ASSERT_EQ(Reactions::Instance()->CurrentAction(), action);
  }

  std::vector<std::filesystem::path> AlbumFiles() {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(world.dataPath() / "album", ec), end;
         !ec && it != end; it.increment(ec))
      out.push_back(it->path());
    return out;
  }

  // The screen now; also written as LEVEL_NAME under FABLEWICK_TEST_PICTURES when set.
  engine::Texture2D Shot(const std::string& what) {
    std::string name = GetParam().scene + "_" + what;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    engine::Texture2D shot(kW, kH);
    shot.ReadPixels(engine::Rect(0, 0, kW, kH), 0, 0);
    if (const char* dir = std::getenv("FABLEWICK_TEST_PICTURES")) {
      std::filesystem::create_directories(dir);
      const auto png = shot.EncodeToPNG();
      std::ofstream(std::filesystem::path(dir) / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()),
                 static_cast<std::streamsize>(png.size()));
    }
    return shot;
  }

  // Taps the part where it is drawn and waits for its fill to land.
  void Paint(PartTouch* part, const std::string& expected) {
    hands.TouchPart(part);
    if (!shotMidFill) {
      world.Step(kRate / 2);
      Shot("midfill.png");
      shotMidFill = true;
    }
    hands.WaitForFill(part, expected);
  }

  void PlayFreely();

  std::vector<std::pair<int, Vector2>> taps;
  std::vector<std::string> tapKinds;
  World world;
  leveltest::Hands hands;
  bool shotMidFill = false;
};

}  // namespace

// A child's whole visit: each flight, a colour per part from the palette, one
// mix (red on yellow makes orange in the Forest, green on blue turquoise under
// water, white on green mint in Candy, white on black grey on the farm), done, and at the end
// free play with every part in its
// colour and a picture on the screen.
TEST_P(LevelPlaythrough, AChildColoursEveryObjectAndReachesFreePlay) {
  if (!world.hasGL()) GTEST_SKIP() << "no GL context";
  const LevelCase& level = GetParam();
  const std::vector<std::string>& colours = level.colours;
  std::map<std::string, std::string> expected;
  std::vector<std::string> order;
  bool mixed = false, touchedAgain = false;
  int n = 0;
  for (std::size_t object = 0; object < level.order.size(); ++object) {
    ASSERT_TRUE(StepUntil([&] { return Now() == Phase::Paint; }, 12)) << "flight " << object;
    ObjectColor* current = ObjectColor::Current();
    ASSERT_NE(current, nullptr);
    order.push_back(current->gameObject()->name());
    world.Step(kRate / 2);  // the steered camera settles on its target
    for (const auto& ref : current->Touches()) {
      PartTouch* part = ref.get();
      std::string colour = colours[n++ % colours.size()];
      if (!mixed && colour == level.first) {
        hands.PickColour(level.first);
        Paint(part, level.first);
        hands.PickColour(level.second);
        Paint(part, level.result);
        mixed = true;
        colour = level.result;
      } else {
        hands.PickColour(colour);
        Paint(part, colour);
        Painter* painter = Painter::Instance();
        if (!touchedAgain && colour != painter->BaseColorRaw() &&
            painter->MixOf(colour) == colour) {
          // The same colour again mixes nothing: no fill (a boop and a wobble instead).
          hands.TouchPart(part);
          EXPECT_FALSE(part->Running()) << "a touch that mixes nothing fills nothing";
          EXPECT_EQ(part->CurrentColor(), colour);
          touchedAgain = true;
        }
      }
      expected[current->gameObject()->name() + "/" + part->gameObject()->name()] = colour;
    }
    hands.PressDone();
    ASSERT_TRUE(StepUntil([&] { return Now() != Phase::Paint; }, 2)) << "done " << object;
  }
  EXPECT_EQ(order, level.order);
  EXPECT_TRUE(mixed);
  EXPECT_TRUE(touchedAgain);
  ASSERT_TRUE(StepUntil([&] { return Now() == Phase::EndStatic; }, 12));

  world.engine().ForEachObject([&](GameObject* go) {
    auto* object = go->GetComponent<ObjectColor>();
    if (!object || object->IsSpawn()) return;
    for (const auto& ref : object->Touches()) {
      std::string key = go->name() + "/" + ref->gameObject()->name();
      EXPECT_EQ(ref->CurrentColor(), expected[key]) << key;
    }
  });

  world.Step(kRate / 2);
  engine::Texture2D shot = Shot("final.png");
  // Not blank: many different colours across the picture.
  std::map<int, int> seen;
  for (int y = 0; y < kH; y += 6)
    for (int x = 0; x < kW; x += 6) {
      engine::Color c = shot.GetPixel(x, y);
      seen[static_cast<int>(c.r * 15) * 256 + static_cast<int>(c.g * 15) * 16 +
           static_cast<int>(c.b * 15)]++;
    }
  EXPECT_GT(seen.size(), 20u);
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();

  WriteReplay();
  PlayFreely();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPlaythrough, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return info.param.scene; });

// Free play as a child finds it: the row of reactions with the hand chosen, a
// touch that makes an object react, a ball thrown at one, two photos, and the
// album paged through and one photo binned.
void LevelPlaythrough::PlayFreely() {
  const LevelCase& level = GetParam();
  Reactions* reactions = Reactions::Instance();
  ASSERT_NE(reactions, nullptr);
  EXPECT_EQ(reactions->CurrentAction(), Reactions::Actions::Touch) << "the hand is the default";
  ASSERT_GE(ReactionAt(Reactions::Actions::Viewer).x, 0) << "the row is on the screen";
  Shot("freeplay_row.png");

  // Touch: an object (the Forest's flower) wobbles, sounds and sparkles.
  ObjectColor* touched = nullptr;
  world.engine().ForEachObject([&](GameObject* go) {
    if (go->name() == level.touched && go->GetComponent<ObjectColor>())
      touched = go->GetComponent<ObjectColor>();
  });
  ASSERT_NE(touched, nullptr);
  Vector2 at;
  ASSERT_TRUE(hands.PointOn(touched->Touches()[0].get(), at));
  Tap(at, "touch");
  world.Step();
  EXPECT_EQ(world.LogCount("Reaction : Touch On " + level.touched), 1);
  Shot("touch.png");

  // Throw: a ball flies at an object (the Forest's house) and makes it hop.
  PickReaction(Reactions::Actions::Throw);
  ObjectColor* target = nullptr;
  world.engine().ForEachObject([&](GameObject* go) {
    if (go->name() == level.thrownAt && go->GetComponent<ObjectColor>())
      target = go->GetComponent<ObjectColor>();
  });
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(hands.PointOn(target->Touches()[0].get(), at));
  Tap(at, "throw");
  bool flying = false, hit = false;
  float hop = 0;
  int inFlight = 0;
  for (int i = 0; i < 3 * kRate && !(hit && hop > 0.1f); ++i) {
    world.Step();
    world.engine().ForEachObject([&](GameObject* go) {
      auto* ball = go->GetComponent<PushPaper>();
      if (!ball || !go->activeInHierarchy()) return;
      flying = true;
      hit |= ball->Done();
    });
    if (flying && ++inFlight == 2) Shot("ball.png");  // well on its way
    world.engine().ForEachObject([&](GameObject* go) {
      if (auto* o = go->GetComponent<ObjectColor>(); o && !o->IsSpawn())
        hop = std::max(hop, go->transform()->localPosition().y);
    });
  }
  EXPECT_TRUE(flying);
  EXPECT_TRUE(hit) << "the ball reached an object";
  EXPECT_GT(hop, 0.1f) << "a hit object hops";

  // Camera: the photo panel, its shutter, two photos of the screen's size
  // without the UI.
  PickReaction(Reactions::Actions::Camera);
  Vector2 shutter = UiAt("Shutter");
  ASSERT_GE(shutter.x, 0);
  engine::Texture2D screen = Shot("photo_panel.png");
  Tap(shutter, "shutter");
  GameObject* flash = world.Find("Flash");
  ASSERT_NE(flash, nullptr);
  EXPECT_TRUE(flash->activeInHierarchy()) << "the shutter flashes";
  Shot("flash.png");
  ASSERT_TRUE(leveltest::WaitForPhotos(world, 1));
  world.Step(kRate / 2);
  EXPECT_FALSE(flash->activeInHierarchy()) << "and the flash is short";
  Tap(shutter, "shutter");
  ASSERT_TRUE(leveltest::WaitForPhotos(world, 2));
  auto files = AlbumFiles();
  ASSERT_EQ(files.size(), 2u);
  std::ifstream in(files[0], std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  engine::Texture2D photo(1, 1);
  ASSERT_TRUE(photo.LoadImage(bytes));
  EXPECT_EQ(photo.width(), kW);
  EXPECT_EQ(photo.height(), kH);
  // Where the screen shows the shutter's red, the photo shows the scene. Its
  // white centre is no test: sand in bright caustics is nearly white too.
  auto red = [](const engine::Color& c) { return c.r > 0.75f && c.g < 0.45f && c.b < 0.45f; };
  int onScreen = 0, inPhoto = 0;
  const int sx = static_cast<int>(shutter.x), sy = static_cast<int>(shutter.y);
  for (int y = std::max(0, sy - 30); y <= std::min(kH - 1, sy + 30); ++y)
    for (int x = std::max(0, sx - 30); x <= std::min(kW - 1, sx + 30); ++x) {
      if (!red(screen.GetPixel(x, y))) continue;
      ++onScreen;
      if (red(photo.GetPixel(x, y))) ++inPhoto;
    }
  ASSERT_GT(onScreen, 20) << "the shutter's red ring is on the screen";
  EXPECT_LT(inPhoto, onScreen / 10) << "the shutter is not in the photo";

  // Viewer: the album shows a photo, pages, and the bin takes one away.
  PickReaction(Reactions::Actions::Viewer);
  GameObject* photoView = world.Find("Photo");
  ASSERT_NE(photoView, nullptr);
  auto* raw = photoView->GetComponent<engine::RawImage>();
  ASSERT_NE(raw, nullptr);
  world.Step(2);
  ASSERT_NE(raw->texture(), nullptr) << "the album shows the first photo";
  EXPECT_EQ(raw->texture()->width(), kW);
  Shot("album.png");
  auto* galerie = world.Find("Free Play UI")->GetComponent<Corvale::Fablewick::Galerie>();
  ASSERT_NE(galerie, nullptr);
  Tap(UiAt("Next"), "album");
  EXPECT_EQ(galerie->CurrentID(), 1);
  Tap(UiAt("Previous"), "album");
  EXPECT_EQ(galerie->CurrentID(), 0);
  // One tap only arms the bin; the second takes the photo away.
  Tap(UiAt("Bin"), "album");
  EXPECT_EQ(galerie->Images().size(), 2u) << "one stray tap keeps the photo";
  world.Step();
  Shot("album_bin_armed.png");
  Tap(UiAt("Bin"), "album");
  EXPECT_EQ(galerie->Images().size(), 1u);
  EXPECT_EQ(AlbumFiles().size(), 1u);
  EXPECT_NE(raw->texture(), nullptr) << "the other photo shows";
  WriteReplay();  // the whole visit, free play too

  // The back key closes the album, back to touching; only the next one goes home.
  engine::Ref<GameObject> album(world.Find("Album Panel"));
  ASSERT_TRUE(album);
  engine::Ref<Corvale::Fablewick::ButtonHome> home(
      engine::FindObjectOfType<Corvale::Fablewick::ButtonHome>());
  ASSERT_TRUE(home);
  world.PressKey(engine::KeyCode::Escape);
  world.Step(2);
  ASSERT_TRUE(album && home) << "the level is gone";
  EXPECT_FALSE(album->activeInHierarchy());
  EXPECT_EQ(Reactions::Instance()->CurrentAction(), Reactions::Actions::Touch);
  EXPECT_FALSE(home->isLock) << "the level stays";
  world.PressKey(engine::KeyCode::Escape);
  world.Step(2);
  // Without the overlay of the way in, home opens at once.
  EXPECT_TRUE(!home || home->isLock) << "on its way home";
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}
