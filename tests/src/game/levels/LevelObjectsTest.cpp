#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/Screen.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Registration.h"
#include "src/game/colouring/ObjectColor.h"
#include "src/game/colouring/PartTouch.h"
#include "src/game/flow/GameMode.h"
#include "src/game/progress/LevelProgress.h"
#include "src/game/reactions/PushPaper.h"
#include "src/game/reactions/Reactions.h"
#include "src/game/reactions/TestFishMovement.h"
#include "src/game/reactions/WaterEffect.h"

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

// A colouring level and how many objects it has.
struct LevelCase {
  std::string scene;
  int objects;
};

std::ostream& operator<<(std::ostream& out, const LevelCase& c) {
  return out << c.scene;
}

class LevelObjects : public ::testing::TestWithParam<LevelCase> {
 protected:
  void SetUp() override {
    Corvale::RegisterAllTypes();
    const std::string& name = GetParam().scene;
    engine::Scene& scene = world.LoadScene(name, nullptr);
    Corvale::Fablewick::GameMode::Instance()->EventsTransition(nullptr, 1);
    ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/" + name + ".scene.json", scene));
    ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();
    colourables = world.Find("Colourables");
    ASSERT_NE(colourables, nullptr);
  }

  World world;
  GameObject* colourables = nullptr;
};

// Six objects (seven under water) of three to six parts; every painted piece
// carries its outline hull.
TEST_P(LevelObjects, ObjectsAreMadeOfOutlinedPaintableParts) {
  ASSERT_EQ(colourables->transform()->childCount(), GetParam().objects);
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
TEST_P(LevelObjects, EveryPartIsBigEnoughFromItsView) {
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

// Where a ray first meets the drawn meshes of an object's painted pieces: the
// distance along it, or a negative one when it misses them all.
float NearestDrawn(const std::vector<engine::MeshRenderer*>& pieces, const engine::Ray& ray,
                   engine::MeshRenderer** which) {
  float best = -1;
  for (auto* r : pieces) {
    auto* filter = r->gameObject()->GetComponent<engine::MeshFilter>();
    if (!filter || !filter->sharedMesh) continue;
    const engine::Mesh& mesh = *filter->sharedMesh;
    const std::vector<engine::Vector3>& v = mesh.vertices();
    const std::vector<std::uint32_t> tri = mesh.triangles();
    Transform* t = r->transform();
    for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
      // Moller-Trumbore, both faces: a finger meets a shell from either side.
      const engine::Vector3 p0 = t->TransformPoint(v[tri[i]]);
      const engine::Vector3 e1 = t->TransformPoint(v[tri[i + 1]]) - p0;
      const engine::Vector3 e2 = t->TransformPoint(v[tri[i + 2]]) - p0;
      const engine::Vector3 h = glm::cross(ray.direction, e2);
      const float det = glm::dot(e1, h);
      if (std::abs(det) < 1e-9f) continue;
      const engine::Vector3 s = ray.origin - p0;
      const float u = glm::dot(s, h) / det;
      if (u < 0 || u > 1) continue;
      const engine::Vector3 q = glm::cross(s, e1);
      const float w = glm::dot(ray.direction, q) / det;
      if (w < 0 || u + w > 1) continue;
      const float d = glm::dot(e2, q) / det;
      if (d > 0 && (best < 0 || d < best)) best = d, *which = r;
    }
  }
  return best;
}

// Once every object is done, free play's touches and balls meet the pieces'
// box colliders. Seen from its object's view, a ray through the middle of a
// piece's drawn bounds meets that piece's own box there, inside what is drawn;
// and where a part is what is drawn at its middle, the first collider the ray
// meets is of the same object, not the ground or a neighbour.
TEST_P(LevelObjects, FinishedPiecesAnswerWhereTheyAreDrawn) {
  world.Step(2);
  std::vector<Corvale::Fablewick::ObjectColor*> objects;
  world.engine().ForEachObject([&](GameObject* go) {
    if (auto* o = go->GetComponent<Corvale::Fablewick::ObjectColor>(); o && !o->IsSpawn())
      objects.push_back(o);
  });
  ASSERT_EQ(static_cast<int>(objects.size()), GetParam().objects);
  for (auto* o : objects) o->RestoreFinished();
  Corvale::Fablewick::GameMode::Instance()->ChangeState(
      Corvale::Fablewick::GameMode::States::EndStatic);
  world.Step(2);
  int visible = 0, own = 0;
  for (auto* object : objects) {
    GameObject* pose = world.Find("View " + object->gameObject()->name());
    ASSERT_NE(pose, nullptr) << object->gameObject()->name();
    const engine::Vector3 eye = pose->transform()->position();
    std::vector<engine::MeshRenderer*> drawn;
    std::map<engine::MeshRenderer*, Corvale::Fablewick::PartTouch*> partOf;
    for (const auto& ref : object->Touches())
      for (auto* r : PaintedRenderers(ref->gameObject())) {
        drawn.push_back(r);
        partOf[r] = ref.get();
      }
    for (auto* r : drawn) {
      const std::string what = object->gameObject()->name() + "/" +
                               partOf[r]->gameObject()->name() + "/" + r->gameObject()->name();
      auto* box = r->gameObject()->GetComponent<engine::BoxCollider>();
      ASSERT_NE(box, nullptr) << what;
      EXPECT_TRUE(box->enabled()) << what;
      const engine::Bounds b = r->bounds();
      const engine::Ray ray(eye, glm::normalize(b.center - eye));
      engine::RaycastHit hit;
      ASSERT_TRUE(box->Raycast(ray, hit, 1e6f)) << what << " misses its own box";
      const engine::Vector3 slack(0.02f);
      EXPECT_TRUE(glm::all(glm::greaterThanEqual(hit.point, b.min() - slack)) &&
                  glm::all(glm::lessThanEqual(hit.point, b.max() + slack)))
          << what << " meets its box outside what is drawn";
    }
    for (const auto& ref : object->Touches()) {
      GameObject* part = ref->gameObject();
      engine::Vector3 lo(1e9f), hi(-1e9f);
      for (auto* r : PaintedRenderers(part)) {
        lo = glm::min(lo, r->bounds().min());
        hi = glm::max(hi, r->bounds().max());
      }
      const engine::Ray ray(eye, glm::normalize((lo + hi) * 0.5f - eye));
      engine::MeshRenderer* seen = nullptr;
      if (NearestDrawn(drawn, ray, &seen) < 0 || partOf[seen] != ref.get()) continue;  // hidden
      ++visible;
      const std::string what = object->gameObject()->name() + "/" + part->name();
      engine::RaycastHit hit;
      ASSERT_TRUE(engine::Physics::Raycast(ray, hit)) << what;
      auto* t = hit.transform();
      ASSERT_NE(t, nullptr) << what;
      auto* met = t->gameObject()->GetComponentInParent<Corvale::Fablewick::PartTouch>();
      EXPECT_TRUE(met && met->transform()->IsChildOf(object->transform()))
          << what << " meets " << t->gameObject()->name();
      own += met == ref.get();
    }
  }
  // Boxes of pieces that touch overlap a little (a snout's on a head), but
  // most parts take their own touches.
  EXPECT_GE(own * 4, visible * 3) << own << " of " << visible;
}

// Free play's buttons are wordless pictures a small finger can hit (at least
// 64 px at 720p), and the top-left corner stays free for the home button.
TEST_P(LevelObjects, FreePlayButtonsAreBigWordlessAndLeaveTheTopLeftFree) {
  GameObject* ui = world.Find("Free Play UI");
  ASSERT_NE(ui, nullptr);
  world.Step();  // the reaction service hides it outside free play
  ui->SetActive(true);
  world.Step();  // an empty album hides its panel
  for (const char* panel : {"Photo Panel", "Album Panel"}) world.Find(panel)->SetActive(true);
  world.Step();
  const auto buttons = ui->GetComponentsInChildren<engine::Button>();
  EXPECT_GE(buttons.size(), 8u) << "four reactions, the shutter, previous, next and the bin";
  for (engine::Button* b : buttons) {
    engine::Vector3 c[4];
    engine::RectTransform::Of(b->transform())->GetWorldCorners(c);
    const std::string name = b->gameObject()->name();
    EXPECT_GE(c[2].x - c[0].x, 64.0f) << name;
    EXPECT_GE(c[2].y - c[0].y, 64.0f) << name;
    EXPECT_FALSE(c[0].x < 200 && c[2].y > 720 - 200) << name << " sits in the top-left corner";
    auto* picture = b->gameObject()->GetComponent<engine::Image>();
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_NE(picture->sprite(), nullptr) << name;
  }
  EXPECT_TRUE(ui->GetComponentsInChildren<engine::Text>().empty()) << "no words";
}

// The sea floor is alive under water: caustics run over the sand through the
// projector's frames, the fish swim, bubbles rise, the ambience loops, and the
// level keeps its own saved progress.
TEST(UnderwaterScene, TheSeaFloorIsAlive) {
  Corvale::RegisterAllTypes();
  World world;
  engine::Scene& scene = world.LoadScene("Underwater", nullptr);
  Corvale::Fablewick::GameMode::Instance()->EventsTransition(nullptr, 1);
  ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/Underwater.scene.json", scene));
  auto* water = world.Find("Caustics");
  ASSERT_NE(water, nullptr);
  auto* effect = water->GetComponent<WaterEffect>();
  auto* projector = water->GetComponent<engine::Projector>();
  ASSERT_TRUE(effect && projector && projector->material);
  EXPECT_EQ(effect->frames.size(), 8u);
  std::vector<std::pair<GameObject*, engine::Vector3>> fish;
  world.engine().ForEachObject([&](GameObject* go) {
    if (go->GetComponent<TestFishMovement>()) fish.emplace_back(go, go->transform()->position());
  });
  EXPECT_GE(fish.size(), 4u);
  const auto first = projector->material->GetTexture("_ShadowTex");
  world.StepSeconds(2.0f);
  EXPECT_NE(projector->material->GetTexture("_ShadowTex"), first) << "the caustics move";
  for (auto& [go, was] : fish)
    EXPECT_GT(glm::length(go->transform()->position() - was), 0.05f) << go->name() << " swims";
  int bubbles = 0;
  world.engine().ForEachObject([&](GameObject* go) {
    if (auto* ps = go->GetComponent<engine::ParticleSystem>(); ps && ps->particleCount() > 0)
      ++bubbles;
  });
  EXPECT_GE(bubbles, 3);
  auto* ambience = world.Find("Ambience")->GetComponent<engine::AudioSource>();
  ASSERT_NE(ambience, nullptr);
  EXPECT_TRUE(ambience->loop && ambience->isPlaying());
  auto* progress = world.Find("Level Progress")->GetComponent<Corvale::Fablewick::LevelProgress>();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->level, "Underwater");
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// The paper ball is light and bouncy, and thrown about as fast as ever.
TEST_P(LevelObjects, ThePaperBallIsLightAndBouncy) {
  GameObject* service = world.Find("Reactions");
  ASSERT_NE(service, nullptr);
  auto* reactions = service->GetComponent<Corvale::Fablewick::Reactions>();
  ASSERT_NE(reactions, nullptr);
  ASSERT_TRUE(reactions->ball);
  GameObject* ball = engine::Instantiate(reactions->ball, nullptr);
  ASSERT_NE(ball, nullptr);
  auto* collider = ball->GetComponent<engine::Collider>();
  auto* body = ball->GetComponent<engine::Rigidbody>();
  auto* paper = ball->GetComponent<Corvale::Fablewick::PushPaper>();
  ASSERT_TRUE(collider && body && paper);
  EXPECT_GE(collider->bounciness(), 0.5f);
  EXPECT_LE(body->mass(), 0.2f);
  EXPECT_NEAR(paper->force / body->mass(), 28, 4) << "throw speed, m/s";
}

// The shutter's flash fades out rather than switching off.
TEST_P(LevelObjects, TheFlashFadesOut) {
  world.Step();  // the reaction service hides the free-play UI outside free play
  world.Find("Free Play UI")->SetActive(true);
  world.Step();
  GameObject* panel = world.Find("Photo Panel");
  ASSERT_NE(panel, nullptr);
  panel->SetActive(true);
  world.Step();
  ASSERT_TRUE(panel->activeInHierarchy());
  GameObject* flash = world.Find("Flash");
  ASSERT_NE(flash, nullptr);
  auto* image = flash->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  panel->GetComponent<engine::Animator>()->SetTrigger("Flash");
  std::vector<float> alphas;
  for (int i = 0; i < 40 && (alphas.empty() || flash->activeInHierarchy()); ++i) {
    world.Step();
    if (flash->activeInHierarchy()) alphas.push_back(image->color().a);
  }
  ASSERT_GE(alphas.size(), 3u) << "the flash shows for a few frames";
  EXPECT_GT(alphas.front(), 0.6f) << "bright at first";
  EXPECT_LT(alphas.back(), 0.2f) << "nearly gone when it goes";
  int between = 0;
  for (std::size_t i = 0; i < alphas.size(); ++i) {
    if (i > 0) EXPECT_LE(alphas[i], alphas[i - 1] + 1e-4f) << "frame " << i;
    if (alphas[i] > 0.2f && alphas[i] < 0.6f) ++between;
  }
  EXPECT_GE(between, 2) << "it fades through the frames between";
  EXPECT_FALSE(flash->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelObjects,
                         ::testing::Values(LevelCase{"Forest", 6}, LevelCase{"Underwater", 7},
                                           LevelCase{"Candy", 6}, LevelCase{"Farm", 7}),
                         [](const auto& info) { return info.param.scene; });

}  // namespace
