/*
 * Takes small levels through the painting cycle and checks which object is current, whose parts
 * accept touches and which objects get finished. Each test builds its scene inside the LoadScene
 * callback, setting order numbers and spawner links there, and then enters Paint. The done button
 * finishes the current object, and the coordinator's switch back to painting starts the next one,
 * until the state becomes End. The order of events is read from the world's log, while the current
 * object is read from a static slot that the objects share.
 */
#include "src/game/colouring/ObjectColor.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/physics/Collider.h"
#include "src/game/colouring/PaintEnd.h"
#include "tests/src/game/colouring/ColouringFixture.h"

using namespace colourtest;
using Corvale::Fablewick::PaintEnd;

namespace {

PaintEnd* MakeDoneButton() {
  return GameObject::New("Done")->AddComponent<PaintEnd>();
}

/// The names of the "Start Painting " lines, in order.
std::vector<std::string> Painted(const World& world) {
  std::vector<std::string> out;
  const std::string prefix = "Start Painting ";
  // Searching backwards from position 0 can only match at the very start, so this is a "starts
  // with" test. "Start Painting one-a" gives "one-a", and a line that merely contains the phrase
  // is left out.
  for (const auto& l : world.log())
    if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text.substr(prefix.size()));
  return out;
}

/// Done, then the flight back to Paint.
void FinishAndFly(World& world, PaintEnd* done) {
  done->SwitchToCamera();
  world.Step();
  // After the last object the state is End rather than Camera, and there is no flight to make. The
  // check lets callers run more rounds than there are objects.
  if (GameMode::Instance()->currentState() == GameMode::States::Camera) {
    Coordinator::Instance()->SwitchToPainting();
    world.Step();
  }
}

}  // namespace

TEST(ObjectColor, ObjectsAreColouredInAscendingOrderEqualOnesInCreationOrder) {
  World world;
  PaintEnd* done = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeLevel();
    done = MakeDoneButton();
    // Created out of order on purpose, so that creation order alone can't give the expected
    // result. The two objects numbered 1 show how ties are settled, and -1 keeps an object out of
    // the queue.
    MakeObject("three", 3);
    MakeObject("one-a", 1);
    MakeObject("zero", 0);
    MakeObject("two", 2);
    MakeObject("one-b", 1);
    MakeObject("never", -1);
  });
  EnterPaint(world);
  // Five rounds finish the five numbered objects. The sixth presses done when the level has
  // already ended, and the count of five below shows that it finishes nothing more.
  for (int i = 0; i < 6; ++i) FinishAndFly(world, done);
  EXPECT_EQ(Painted(world), (std::vector<std::string>{"zero", "one-a", "one-b", "two", "three"}));
  EXPECT_EQ(GameMode::Instance()->currentState(), GameMode::States::End);
  EXPECT_EQ(world.LogCount("Finishing "), 5);
  EXPECT_EQ(ObjectColor::Current(), nullptr);
}

TEST(ObjectColor, OnlyTheCurrentObjectsPartsAcceptTouchesAndOnlyInPaint) {
  World world;
  ObjectColor *first = nullptr, *second = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeLevel();
    first = MakeObject("first", 0);
    second = MakeObject("second", 1, 1, {0, 10, 0});
  });
  world.Step(2);
  EXPECT_FALSE(first->Touches()[0]->Enabled()) << "Camera phase";
  // No step follows the state changes from here on, so the parts must be switched during the
  // ChangeState call itself.
  GameMode::Instance()->ChangeState(GameMode::States::Paint);
  EXPECT_TRUE(first->Touches()[0]->Enabled());
  EXPECT_FALSE(second->Touches()[0]->Enabled());
  GameMode::Instance()->ChangeState(GameMode::States::Camera);
  EXPECT_FALSE(first->Touches()[0]->Enabled());
}

// Two objects with idActivation 0: both are made current and painted, the one
// made last holds the current slot, and only it is ever finished.
TEST(ObjectColor, TwoFirstObjectsArePaintedButOnlyTheLastMadeIsFinished) {
  World world;
  PaintEnd* done = nullptr;
  ObjectColor *a = nullptr, *b = nullptr, *next = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeLevel();
    done = MakeDoneButton();
    a = MakeObject("first-a", 0);
    b = MakeObject("first-b", 0, 1, {0, 10, 0});
    next = MakeObject("next", 1, 1, {0, 20, 0});
  });
  EnterPaint(world);
  EXPECT_EQ(Painted(world), (std::vector<std::string>{"first-a", "first-b"}));
  EXPECT_TRUE(a->Touches()[0]->Enabled());
  EXPECT_TRUE(b->Touches()[0]->Enabled());
  EXPECT_EQ(ObjectColor::Current(), b);
  // This round finishes b, which holds the current slot, and flies on to the next object. Nothing
  // returns to a, although its parts were accepting touches.
  FinishAndFly(world, done);
  EXPECT_TRUE(b->Finished());
  EXPECT_FALSE(a->Finished());
  EXPECT_EQ(ObjectColor::Current(), next);
  // The checks follow without a step, so finishing has to happen inside this call. It also ends
  // the level, as a is not waiting in the queue.
  done->SwitchToCamera();
  EXPECT_TRUE(next->Finished());
  EXPECT_FALSE(a->Finished());
  EXPECT_EQ(world.LogCount("Finishing first-a"), 0);
  EXPECT_EQ(world.LogCount("Finishing "), 2);
  EXPECT_EQ(GameMode::Instance()->currentState(), GameMode::States::End);
}

TEST(ObjectColor, TheDoneButtonTwiceFinishesOneObject) {
  World world;
  PaintEnd* done = nullptr;
  ObjectColor *first = nullptr, *second = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeLevel();
    done = MakeDoneButton();
    first = MakeObject("first", 0);
    second = MakeObject("second", 1);
  });
  EnterPaint(world);
  done->SwitchToCamera();
  // There is no step between the two presses, as when the button is hit twice in one frame. The
  // second must not finish the next object, whose painting hasn't begun.
  done->SwitchToCamera();
  world.Step();
  EXPECT_EQ(world.LogCount("Finishing "), 1);
  EXPECT_TRUE(first->Finished());
  EXPECT_EQ(ObjectColor::Current(), second);
  EXPECT_FALSE(second->WasActivated()) << "its flight comes first";
  EXPECT_EQ(GameMode::Instance()->currentState(), GameMode::States::Camera);
  EXPECT_TRUE(first->Touches()[0]->Colliders().empty()) << "touch colliders reverted";
}

TEST(ObjectColor, WithoutAFirstObjectNothingIsPaintedAndDoneDoesNothing) {
  World world;
  PaintEnd* done = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeLevel();
    done = MakeDoneButton();
    MakeObject("one", 1);
    MakeObject("two", 2);
  });
  // Painting starts from the object numbered 0. Without one the objects numbered 1 and 2 are never
  // reached, so done finds nothing to finish and the state stays at Paint.
  EnterPaint(world);
  done->SwitchToCamera();
  world.Step();
  EXPECT_TRUE(Painted(world).empty());
  EXPECT_EQ(GameMode::Instance()->currentState(), GameMode::States::Paint);
}

TEST(ObjectColor, CopiesTakeIndependentVariantsOfTheSpawnersColours) {
  World world;
  PaintEnd* done = nullptr;
  ObjectColor* spawner = nullptr;
  std::vector<ObjectColor*> copies;
  // The list includes red itself, so a copy may rightly end up in the same colour as its spawner.
  const std::set<std::string> reds = {"red", "orange", "brown", "purple"};
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeCamera();
    MakeManager();
    GameObject::New("Coordinator")->AddComponent<Coordinator>();
    MakePainter({}, {{"red", {"red", "orange", "brown", "purple"}}});
    done = MakeDoneButton();
    spawner = MakeObject("tree", 0, 2);
    for (int i = 0; i < 8; ++i) {
      // The -1 keeps the copies out of the painting queue; they get their colours through the
      // spawner link when the spawner is finished.
      ObjectColor* c = MakeObject("tree copy " + std::to_string(i), -1, 2, {0, 20, 0});
      c->isSpawn = true;
      c->spawner = spawner;
      copies.push_back(c);
    }
  });
  EXPECT_EQ(spawner->Spawns().size(), 8u);
  EXPECT_TRUE(copies[0]->Touches()[0]->Colliders().empty());
  // Passes both when the part has no collider and when it has a disabled one, since either way it
  // can't be hit.
  EXPECT_FALSE(copies[0]->Touches()[0]->gameObject()->GetComponent<engine::Collider>() &&
               copies[0]->Touches()[0]->gameObject()->GetComponent<engine::Collider>()->enabled());
  EnterPaint(world);
  // The colours are set on the parts directly, so the test needs no touches and no palette
  // selection.
  spawner->Touches()[0]->SetColor("red");
  spawner->Touches()[1]->SetColor("blue");  // no variants: stays blue
  done->SwitchToCamera();
  world.Step();
  std::set<std::string> seen;
  for (ObjectColor* c : copies) {
    const std::string v = c->Touches()[0]->CurrentColor();
    EXPECT_TRUE(reds.count(v)) << v;
    seen.insert(v);
    EXPECT_EQ(c->Touches()[1]->CurrentColor(), "blue");
    // The colour name and the colour actually drawn are kept in different places, so the
    // renderer's property block is checked against the painter's table as well.
    EXPECT_TRUE(Near(Block(RendererOf(c->Touches()[0].get())).GetColor("_Color"),
                     Painter::Instance()->GetColor(v)));
  }
  // If the four variants are equally likely, eight independent draws all agree with a chance of 4
  // / 4^8, or 1 in 16384. A single draw shared by all the copies would leave just one entry here.
  EXPECT_GT(seen.size(), 1u) << "each copy draws its own variant";
  EXPECT_EQ(world.LogCount("Spawning tree copy"), 8);
  EXPECT_EQ(GameMode::Instance()->currentState(), GameMode::States::End);
}

// A copy (Instantiate) of the object being painted is a new object: it carries
// neither its original's progress nor its original's list of copies.
TEST(ObjectColor, ACopyStartsAfreshWithoutItsOriginalsStateOrCopies) {
  World world;
  PaintEnd* done = nullptr;
  ObjectColor *tree = nullptr, *sapling = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeLevel();
    done = MakeDoneButton();
    // The copy is created before its spawner: it still registers with it.
    sapling = MakeObject("sapling", -1, 1, {0, 20, 0});
    sapling->isSpawn = true;
    tree = MakeObject("tree", 0);
    sapling->spawner = tree;
  });
  EnterPaint(world);
  ASSERT_TRUE(tree->WasActivated());
  ASSERT_EQ(tree->Spawns().size(), 1u);
  tree->IdOrder(-1);  // so the copy is never coloured
  // The order number has to be lowered on the original before this call, so that the copy is made
  // with -1 and doesn't compete for the current slot.
  ObjectColor* copy = engine::Instantiate(tree);
  copy->transform()->position(Vector3(0, -20, 0));
  world.Step();
  EXPECT_TRUE(copy->Spawns().empty());
  EXPECT_FALSE(copy->WasActivated());
  EXPECT_FALSE(copy->Finished());
  EXPECT_FALSE(copy->Touches().at(0)->Enabled()) << "its parts stay off";
  EXPECT_EQ(ObjectColor::Current(), tree);
  EXPECT_EQ(Painted(world), (std::vector<std::string>{"tree"}));
  // The original still finishes as usual and colours its single sapling once, so making the copy
  // didn't disturb its list.
  done->SwitchToCamera();
  EXPECT_EQ(world.LogCount("Spawning sapling"), 1);
}

TEST(ObjectColor, ADestroyedObjectLeavesTheQueueTheCurrentSlotAndItsSpawner) {
  World world;
  PaintEnd* done = nullptr;
  ObjectColor *first = nullptr, *waiting = nullptr, *copy = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeLevel();
    done = MakeDoneButton();
    first = MakeObject("first", 0);
    waiting = MakeObject("waiting", 1);
    MakeObject("last", 2);
    copy = MakeObject("copy", -1);
    copy->isSpawn = true;
    copy->spawner = first;
  });
  EnterPaint(world);
  engine::Destroy(waiting->gameObject());
  engine::Destroy(copy->gameObject());
  // The step lets the destruction run its course before the spawner's list and the queue are
  // looked at.
  world.Step();
  EXPECT_TRUE(first->Spawns().empty());
  // With the waiting object gone the queue goes straight from 0 to 2, so gaps in the numbering
  // must not stop it.
  FinishAndFly(world, done);
  EXPECT_EQ(Painted(world), (std::vector<std::string>{"first", "last"}));
  // This destroys the last object while it is being painted. The slot must become null rather than
  // keep a dangling pointer, because done uses it just below.
  engine::Destroy(ObjectColor::Current()->gameObject());
  world.Step();
  EXPECT_EQ(ObjectColor::Current(), nullptr);
  done->SwitchToCamera();
  // The one line comes from the first object; pressing done with an empty slot adds none.
  EXPECT_EQ(world.LogCount("Finishing "), 1);
  EXPECT_TRUE(world.Errors().empty());
}

TEST(ObjectColor, InTheLastPhaseEveryObjectAcceptsTouchesWithItsColliders) {
  World world;
  PaintEnd* done = nullptr;
  ObjectColor *only = nullptr, *copy = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeLevel();
    done = MakeDoneButton();
    only = MakeObject("only", 0);
    copy = MakeObject("copy", -1, 1, {0, 10, 0});
    copy->isSpawn = true;
    copy->spawner = only;
  });
  EnterPaint(world);
  done->SwitchToCamera();
  world.Step();
  Coordinator::Instance()->SwitchToStatic();
  // The copy was never in the queue, yet in this phase it has to accept touches just like the
  // object that was painted.
  for (ObjectColor* o : {only, copy}) {
    EXPECT_TRUE(o->Enabled());
    for (auto* col : o->Touches()[0]->gameObject()->GetComponents<engine::Collider>())
      EXPECT_TRUE(col->enabled());
  }
}
