/*
 * Drives paintable parts with simulated fingers and reads the outcome from the renderer's property
 * block, the part's own state and the log. Most tests start from LoadOnePart, which builds a level
 * with one white part, enters paint mode and selects red; a touch then launches a fill that
 * advances with each World step. Because "_Fill" grows during a fill and starts again for the next
 * one, a drop in its value is how the tests see a queued fill begin. The collider test builds a
 * hierarchy of its own instead, since it looks at the set-up of a part and not at its painting.
 */
#include "src/game/colouring/PartTouch.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "src/game/colouring/ColorButton.h"
#include "tests/src/game/colouring/ColouringFixture.h"

using namespace colourtest;

namespace {

/// One object of one part at the centre of the screen, painted in red.
struct OnePart {
  ObjectColor* object = nullptr;
  PartTouch* part = nullptr;
  engine::Renderer* renderer = nullptr;
};

// `extra` runs inside the scene-building callback, after the object is made, so whatever it adds
// belongs to the level by the time LoadScene returns. The part and its renderer are looked up
// after that. Red is selected last, so a test that wants another colour has to select it after
// this call.
OnePart LoadOnePart(World& world, const std::function<void(GameObject*)>& extra = {}) {
  OnePart s;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeLevel();
    s.object = MakeObject("Mushroom", 0);
    if (extra) extra(s.object->gameObject());
  });
  s.part = s.object->Touches().at(0).get();
  s.renderer = RendererOf(s.part);
  EnterPaint(world);
  Painter::Instance()->SelectColor("red");
  return s;
}

float Fill(const OnePart& s) {
  return Block(s.renderer).GetFloat("_Fill");
}

/// A screen point on the centre quad at the given texture coordinate.
Vector2 AtUV(float u, float v) {
  // The quad is 4 units across at the origin, uv (0, 0) at its bottom-left.
  return kCentre + Vector2((u - 0.5f) * 4.0f, (v - 0.5f) * 4.0f) * kPixelsPerUnit;
}

}  // namespace

TEST(PartTouch, ATouchFloodsThePartOverOneSecondFromTheTouchedPoint) {
  World world;
  OnePart s = LoadOnePart(world);
  EXPECT_TRUE(Near(Block(s.renderer).GetColor("_Color"), kWhite));
  // The point lies one world unit left of and one above the centre: (0.25 - 0.5) x 4 = -1 and
  // (0.75 - 0.5) x 4 = 1. Unequal coordinates make a swapped or mirrored axis show up in "_Touch".
  Tap(world, AtUV(0.25f, 0.75f));
  ASSERT_TRUE(s.part->Running());
  EXPECT_TRUE(world.LogContains("HIT : Mushroom.part0"));
  const auto b = Block(s.renderer);
  EXPECT_NEAR(b.GetFloat("_Fill"), world.deltaTime(), 1e-5) << "the first step runs at release";
  EXPECT_TRUE(Near(b.GetColor("_FillColor"), kRed));
  EXPECT_TRUE(Near(b.GetColor("_FinalColor"), kRed));
  EXPECT_TRUE(Near(b.GetColor("_Color"), kWhite)) << "settles only at the end";
  EXPECT_NEAR(b.GetVector("_Touch").x, 0.25f, 0.02f);
  EXPECT_NEAR(b.GetVector("_Touch").y, 0.75f, 0.02f);
  EXPECT_EQ(s.part->CurrentColor(), "red");

  float last = 0;
  int frames = 0;
  // The cap of 200 frames turns a fill that never ends into a failed check instead of a hang.
  while (s.part->Running() && frames < 200) {
    // Read before the step, so after the loop it holds the value of the last frame in which the
    // fill was still running.
    last = Fill(s);
    world.Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 60, 1);
  EXPECT_GE(last, 1.0f) << "the last fill frame shows the whole part";
  EXPECT_TRUE(Near(Block(s.renderer).GetColor("_Color"), kRed));
}

TEST(PartTouch, ASecondTouchHurriesTheFillAndQueuesOneFullFill) {
  World world;
  OnePart s = LoadOnePart(world);
  Tap(world, AtUV(0.5f, 0.5f));  // fill at 1/60 s
  // The release gave 1/60 s and these frames bring the fill to 28/60 s; the frames of the next tap
  // make up the rest of the half second.
  world.Step(27);
  Painter::Instance()->SelectColor("yellow");
  Tap(world, AtUV(0.7f, 0.5f));  // released at 0.5 s of fill
  EXPECT_NEAR(Fill(s), 0.5f, 0.01f);
  EXPECT_TRUE(s.part->FastForward());

  // The first fill ends when "_Fill" starts again from one frame's worth.
  int toEnd = 0;
  float previous = Fill(s);
  // Ends on the frame where the queued fill takes over, which is why the checks below see the
  // settled colour of the first fill and the target colour of the second side by side.
  while (toEnd < 100) {
    world.Step();
    ++toEnd;
    if (Fill(s) < previous) break;
    previous = Fill(s);
  }
  // Half of the fill was left, which takes 0.5 s at normal speed; 0.25 s means it ran twice as
  // fast. The tolerance of two and a half frames allows for the frame that restarts "_Fill".
  EXPECT_NEAR(toEnd * world.deltaTime(), 0.25f, 2.5f * world.deltaTime());
  EXPECT_TRUE(Near(Block(s.renderer).GetColor("_Color"), kRed)) << "the first fill settled";
  EXPECT_TRUE(Near(Block(s.renderer).GetColor("_FinalColor"), kOrange)) << "red + yellow";
  EXPECT_FALSE(s.part->FastForward());

  int second = 0;
  while (s.part->Running() && second < 200) {
    world.Step();
    ++second;
  }
  EXPECT_NEAR(second * world.deltaTime(), 1.0f, 1.5f * world.deltaTime()) << "normal speed";
  EXPECT_TRUE(Near(Block(s.renderer).GetColor("_Color"), kOrange));
  EXPECT_EQ(s.part->CurrentColor(), "orange");
}

TEST(PartTouch, ThreeTouchesDuringAFillQueueExactlyOneFromTheLast) {
  World world;
  OnePart s = LoadOnePart(world);
  // The four taps use different texture coordinates, so "_Touch" tells which of them a later fill
  // came from.
  Tap(world, AtUV(0.5f, 0.5f));
  Tap(world, AtUV(0.2f, 0.2f));
  Tap(world, AtUV(0.8f, 0.2f));
  Tap(world, AtUV(0.3f, 0.9f));
  int launches = 0;
  float previous = Fill(s);
  for (int i = 0; i < 200 && s.part->Running(); ++i) {
    world.Step();
    // Each drop counts as one launch. Its origin must be (0.3, 0.9), the last tap; the taps at
    // (0.2, 0.2) and (0.8, 0.2) were replaced while waiting.
    if (Fill(s) < previous) {
      ++launches;
      EXPECT_NEAR(Block(s.renderer).GetVector("_Touch").x, 0.3f, 0.02f);
      EXPECT_NEAR(Block(s.renderer).GetVector("_Touch").y, 0.9f, 0.02f);
    }
    previous = Fill(s);
  }
  EXPECT_EQ(launches, 1);
  EXPECT_FALSE(s.part->Running());
  // One mix for the first fill and one for the queued fill. If the replaced touches mixed too,
  // there would be four.
  EXPECT_EQ(world.LogCount("Mix : "), 2);
}

// A copy (Instantiate) made while a fill runs with one queued has no task of
// its own: it starts idle and fills on its own touch.
TEST(PartTouch, ACopyMadeDuringAFillStartsIdleAndFillsWhenTouched) {
  World world;
  OnePart s = LoadOnePart(world);
  Tap(world, AtUV(0.5f, 0.5f));
  Tap(world, AtUV(0.2f, 0.2f));
  ASSERT_TRUE(s.part->Running());
  ASSERT_TRUE(s.part->FastForward());
  ObjectColor* copy = engine::Instantiate(s.object);
  // The quad is 4 units wide, so the original covers x from -2 to 2 and the copy from 4.5 to 8.5.
  // They don't overlap, and the later tap can hit only the copy.
  copy->transform()->position(Vector3(6.5f, 0, 0));
  PartTouch* part = copy->Touches().at(0).get();
  EXPECT_FALSE(part->Running());
  EXPECT_FALSE(part->FastForward());
  EXPECT_EQ(part->IdInterraction(), -1);
  world.Step();
  Tap(world, kCentre + Vector2(6.5f * kPixelsPerUnit, 0));
  EXPECT_TRUE(part->Running());
  // Slightly longer than the one second a fill takes at normal speed.
  world.StepSeconds(1.1f);
  EXPECT_FALSE(part->Running());
  EXPECT_EQ(part->CurrentColor(), "red");
  EXPECT_TRUE(Near(Block(RendererOf(part)).GetColor("_Color"), kRed));
}

TEST(PartTouch, ANonFillRendererGetsNoneOfTheProperties) {
  World world;
  engine::MeshRenderer* outline = nullptr;
  OnePart s = LoadOnePart(world, [&](GameObject* object) {
    // The outline is hung below the part itself, where it would count as one of the part's
    // renderers if its tag did not exclude it.
    GameObject* part = object->transform()->children().at(0)->gameObject();
    outline = MakeRenderer("Outline", {0, 0, 0.01f}, part);
    outline->gameObject()->tag("NonFill");
  });
  EXPECT_EQ(s.part->Renderers().size(), 1u);
  Tap(world, AtUV(0.5f, 0.5f));
  world.StepSeconds(1.2f);
  EXPECT_TRUE(Near(Block(s.renderer).GetColor("_Color"), kRed));
  // An empty block after a complete fill shows that no property was written at any stage, not even
  // the starting colour.
  EXPECT_TRUE(Block(outline).isEmpty());
}

TEST(PartTouch, ACancelDuringAPressLeavesTheColourAndFreesThePart) {
  World world;
  OnePart s = LoadOnePart(world);
  world.TouchDown(0, kCentre);
  world.Step();
  EXPECT_EQ(s.part->IdInterraction(), 0);
  TouchEventManager::Instance()->ReleaseAll();  // as a palette button does
  // No step lies between the cancel and this check: the part must let go of the finger within the
  // ReleaseAll call.
  EXPECT_EQ(s.part->IdInterraction(), -1);
  // The finger really lifts only now. As the press was cancelled, this release must neither mix
  // nor fill.
  world.TouchUp(0, kCentre);
  world.Step(3);
  EXPECT_FALSE(s.part->Running());
  EXPECT_EQ(s.part->CurrentColor(), "white");
  EXPECT_FALSE(world.LogContains("Mix : "));
  Tap(world, kCentre);
  EXPECT_TRUE(s.part->Running()) << "the next press fills";
}

TEST(PartTouch, ASecondFingerIsIgnoredAndItsReleaseDoesNotEndTheFirstPress) {
  World world;
  OnePart s = LoadOnePart(world);
  // Allows two fingers at once, so that the part has to tell them apart by id.
  TouchEventManager::Instance()->multipleTouch = true;
  world.TouchDown(1, kCentre);
  world.Step();
  world.TouchDown(2, kCentre + Vector2(50, 0));
  world.Step();
  EXPECT_EQ(s.part->IdInterraction(), 1);
  world.TouchUp(2, kCentre + Vector2(50, 0));
  world.Step();
  // Finger 2 has lifted over the part, yet finger 1 still holds it; only the release of the
  // holding id may launch the fill.
  EXPECT_EQ(s.part->IdInterraction(), 1);
  EXPECT_FALSE(s.part->Running());
  world.TouchUp(1, kCentre);
  world.Step();
  EXPECT_TRUE(s.part->Running());
  EXPECT_EQ(TouchEventManager::Instance()->OnRelease.Count(), 0u) << "no subscription is left";
}

TEST(PartTouch, APressThatMissesThePartOnReleaseDoesNothing) {
  World world;
  OnePart s = LoadOnePart(world);
  world.TouchDown(0, kCentre);
  world.Step();
  // Moved between press and release, so the press is accepted but the release finds nothing under
  // the finger. The part must still drop the finger id, or it would stay held.
  s.object->transform()->position(Vector3(100, 0, 0));  // the part moves away under the finger
  world.TouchUp(0, kCentre);
  world.Step();
  EXPECT_FALSE(s.part->Running());
  EXPECT_EQ(s.part->IdInterraction(), -1);
  EXPECT_FALSE(world.LogContains("Mix : "));
}

TEST(PartTouch, CollidersAreSwappedForMeshCollidersOfTheirOwnRenderer) {
  World world;
  GameObject *boxed = nullptr, *meshed = nullptr, *child = nullptr, *bare = nullptr,
             *meshless = nullptr;
  PartTouch* part = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakePainter();
    boxed = MakeRenderer("Boxed", {0, 0, 0})->gameObject();
    boxed->AddComponent<engine::BoxCollider>();
    meshed = MakeRenderer("Meshed", {5, 0, 0}, boxed)->gameObject();
    meshed->AddComponent<engine::MeshCollider>();
    child = MakeRenderer("Child", {-5, 0, 0}, boxed, engine::Primitives::Box())->gameObject();
    child->AddComponent<engine::BoxCollider>();
    bare = GameObject::New("Bare");
    bare->transform()->SetParent(boxed->transform(), false);
    bare->AddComponent<engine::BoxCollider>();
    // A renderer without a mesh: there is no shape to give a mesh collider.
    meshless = MakeRenderer("Meshless", {0, 5, 0}, boxed)->gameObject();
    meshless->GetComponent<engine::MeshFilter>()->sharedMesh = nullptr;
    meshless->AddComponent<engine::BoxCollider>();
    // Added once the whole hierarchy stands, so this one component on the root deals with the
    // colliders of all its descendants.
    part = boxed->AddComponent<PartTouch>();
    auto* o = boxed->AddComponent<ObjectColor>();
    o->idActivation = 0;
  });
  auto mesh = [](GameObject* go) { return go->GetComponent<engine::MeshFilter>()->sharedMesh; };
  auto meshColliders = [](GameObject* go) { return go->GetComponents<engine::MeshCollider>(); };

  // The replaced box stays on the object, switched off, so the checks look at its enabled flag and
  // not for its absence.
  EXPECT_FALSE(boxed->GetComponent<engine::BoxCollider>()->enabled());
  ASSERT_EQ(meshColliders(boxed).size(), 1u);
  EXPECT_EQ(meshColliders(boxed)[0]->sharedMesh(), mesh(boxed));
  EXPECT_EQ(meshColliders(meshed).size(), 1u) << "a mesh collider is kept as it is";
  EXPECT_FALSE(child->GetComponent<engine::BoxCollider>()->enabled());
  ASSERT_EQ(meshColliders(child).size(), 1u);
  EXPECT_EQ(meshColliders(child)[0]->sharedMesh(), mesh(child)) << "the child's own mesh";
  EXPECT_TRUE(bare->GetComponent<engine::BoxCollider>()->enabled()) << "no renderer: kept";
  EXPECT_TRUE(meshColliders(bare).empty());
  EXPECT_TRUE(meshless->GetComponent<engine::BoxCollider>()->enabled()) << "no mesh: kept";
  EXPECT_TRUE(meshColliders(meshless).empty());
  // Mesh colliders on Boxed, Meshed and Child, and boxes on Bare and Meshless; the two boxes
  // switched off are left out.
  EXPECT_EQ(part->Colliders().size(), 5u) << "the enabled colliders: three mesh, two boxes";
}
