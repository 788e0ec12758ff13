/*
 * Runs coroutine tasks inside a stepped world and checks the frame, and the place within the
 * frame, where they resume. A task is started through a behaviour, runs to its first yield at
 * once, and continues when a later step finds its wait satisfied. Tests observe this through a
 * journal shared with the spies, or through counters that the tasks reach by pointer. Those
 * outlive the world, since tasks and spies may still write to them while it runs. The later tests
 * cover what ends a task early: an exception, its owner stopping, or a handle.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/testing/World.h"
#include "tests/engine/core/Spy.h"

using engine::FrameTask;
using engine::GameObject;
using engine::testing::World;
using enginetest::Journal;
using enginetest::PhaseSpy;
using enginetest::Spy;

namespace {

// A world with one updating spy "s" and a phase spy, so a journal shows where
// in the frame a task resumed.
struct TaskWorld {
  Journal j;  // outlives the world, whose teardown still reports
  World world;
  Spy* spy = nullptr;
  // The first step uses up the spy's start and one full frame, and the clear drops those entries
  // with the creation ones. Tests therefore begin with an empty journal and a spy that has already
  // started.
  TaskWorld() {
    world.engine().AddModule<PhaseSpy>(&j);
    world.LoadScene(
        "Tasks", [&](engine::Scene&) { spy = GameObject::New("s")->AddComponent<Spy>(&j, "s"); });
    world.Step();
    j.clear();
  }
  // The journal entries of one frame.
  Journal Frame() {
    // Clearing first also drops what was written between frames, such as the "yield" that
    // StartCoroutine logs, so the result holds this frame only.
    j.clear();
    world.Step();
    return j;
  }
};

// Yields the kind of instruction that w holds, logging on both sides of the suspension. Only
// NextFrame, EndOfFrame and an empty instruction are handled; with another kind the loop would not
// suspend and "resume" would follow "yield" at once.
FrameTask Resumes(Journal* j, engine::WaitInstruction w, int times = 1) {
  for (int i = 0; i < times; ++i) {
    j->push_back("yield");
    if (w.is<engine::NextFrame>()) co_yield engine::NextFrame{};
    if (w.is<engine::EndOfFrame>()) co_yield engine::EndOfFrame{};
    if (w.none()) co_yield nullptr;
    j->push_back("resume");
  }
}

}  // namespace

struct PhaseCase {
  const char* name;
  engine::WaitInstruction wait;
  // Full journal of the first frame after the start. The place of "resume" among the other entries
  // is what tells the phases apart.
  Journal nextFrame;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const PhaseCase& c, std::ostream* os) {
  *os << c.name;
}

class TaskPhases : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(TaskPhases, ResumeInTheRightPhaseOfTheRightFrame) {
  TaskWorld w;
  w.spy->StartCoroutine(Resumes(&w.j, GetParam().wait));
  EXPECT_EQ(w.j, (Journal{"yield"}));  // the first step runs inside StartCoroutine
  EXPECT_EQ(w.Frame(), GetParam().nextFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TaskPhases,
    ::testing::Values(
        // Started outside a frame: the next frame resumes after updates, before late updates.
        PhaseCase{"NextFrame",
                  engine::WaitInstruction{engine::NextFrame{}},
                  {"s.Update", "resume", "animate", "s.LateUpdate", "render"}},
        PhaseCase{"NoInstruction",
                  engine::WaitInstruction{},
                  {"s.Update", "resume", "animate", "s.LateUpdate", "render"}},
        PhaseCase{"EndOfFrame",
                  engine::WaitInstruction{engine::EndOfFrame{}},
                  {"s.Update", "animate", "s.LateUpdate", "render", "resume"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameTasks, NextFrameYieldedDuringUpdateWaitsAWholeFrame) {
  class Starter : public engine::Behaviour {
   public:
    void OnUpdate() override {
      if (!started) {
        started = true;
        // This runs during the update pass, before the same frame's task pass. The new task must
        // not be picked up by that pass, so the first step logs "yield" alone and "resume" comes
        // with the second.
        StartCoroutine(Resumes(journal, engine::WaitInstruction{engine::NextFrame{}}));
      }
    }
    Journal* journal = nullptr;
    bool started = false;
  };
  Journal j;  // outlives the world, whose teardown still reports
  World world;
  world.LoadScene(
      "T", [&](engine::Scene&) { GameObject::New("a")->AddComponent<Starter>()->journal = &j; });
  world.Step();
  EXPECT_EQ(j, (Journal{"yield"}));
  world.Step();
  EXPECT_EQ(j, (Journal{"yield", "resume"}));
}

TEST(FrameTasks, ConditionIsFirstTestedInTheNextFramesTaskPass) {
  TaskWorld w;
  int tests = 0;
  bool done = false;
  // The lambda captures nothing and takes pointers as parameters. Parameters are copied into the
  // coroutine frame, while captures stay in the closure object, which has to outlive the task.
  auto task = [](int* tests, bool* done) -> FrameTask {
    co_yield engine::WaitUntil{[tests] {
      ++*tests;
      return true;
    }};
    *done = true;
  };
  w.spy->StartCoroutine(task(&tests, &done));
  // The condition would return true at once, yet starting the task does not test it. One step then
  // tests it once and finishes the task in the same pass.
  EXPECT_EQ(tests, 0);
  w.world.Step();
  EXPECT_EQ(tests, 1);
  EXPECT_TRUE(done);
}

TEST(FrameTasks, WaitWhileAndWaitForSecondsUseGameTime) {
  TaskWorld w;
  bool busy = true;
  // -1 marks a task that has not resumed yet, as game time is not negative here.
  float resumedAt = -1, whileDone = -1;
  auto sleeper = [](float* at) -> FrameTask {
    co_yield engine::WaitForSeconds{0.5f};
    *at = engine::Time::time();
  };
  auto waiter = [](bool* busy, float* at) -> FrameTask {
    co_yield engine::WaitWhile{[busy] { return *busy; }};
    *at = engine::Time::time();
  };
  float start = engine::Time::time();
  w.spy->StartCoroutine(sleeper(&resumedAt));
  w.spy->StartCoroutine(waiter(&busy, &whileDone));
  // 0.4 s is short of the 0.5 s wait, so the sleeper must still be suspended. The next 0.2 s
  // brings the total to about 0.6 s, which passes the deadline.
  w.world.StepSeconds(0.4f);
  EXPECT_LT(resumedAt, 0);
  busy = false;
  w.world.StepSeconds(0.2f);
  // The sleeper resumes on the first frame at or after the deadline, so it may be late by less
  // than one frame. The small tolerance below 0.5 absorbs rounding from summing frame times.
  EXPECT_GE(resumedAt - start, 0.5f - 1e-4f);
  EXPECT_LT(resumedAt - start, 0.5f + w.world.deltaTime());
  EXPECT_GT(whileDone, 0);
}

TEST(FrameTasks, NestedTaskResumesItsParentWhenItEnds) {
  TaskWorld w;
  Journal& j = w.j;
  auto child = [](Journal* j) -> FrameTask {
    j->push_back("child.1");
    co_yield nullptr;
    j->push_back("child.2");
  };
  // child is a capture, so it is read from the closure. The local variable parent keeps that
  // closure alive for as long as the task runs.
  auto parent = [child](Journal* j) -> FrameTask {
    j->push_back("parent.1");
    // Yielding a task runs it up to its own first yield straight away, which is why "child.1" is
    // logged inside StartCoroutine. When the child ends, the parent goes on in the same task pass,
    // without waiting for another frame.
    co_yield child(j);
    j->push_back("parent.2");
  };
  w.spy->StartCoroutine(parent(&j));
  EXPECT_EQ(j, (Journal{"parent.1", "child.1"}));
  j.clear();
  w.world.Step();
  EXPECT_EQ(j, (Journal{"s.Update", "child.2", "parent.2", "animate", "s.LateUpdate", "render"}));
}

TEST(FrameTasks, AThrowingTaskEndsAloneAndIsLogged) {
  TaskWorld w;
  int ticks = 0;
  auto bad = []() -> FrameTask {
    co_yield nullptr;
    throw std::runtime_error("task broke");
  };
  auto good = [](int* ticks) -> FrameTask {
    for (;;) {
      ++*ticks;
      co_yield nullptr;
    }
  };
  w.spy->StartCoroutine(bad());
  w.spy->StartCoroutine(good(&ticks));
  // The good task ticks once inside StartCoroutine and once in each of three frames, making 4. The
  // bad one throws in the first of these frames, is logged once and leaves the running count at 1.
  w.world.Step(3);
  EXPECT_EQ(w.world.LogCount("task broke"), 1);
  EXPECT_EQ(w.world.Errors().size(), 1u);
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(w.world.engine().runningTaskCount(), 1u);
}

TEST(FrameTasks, StopWithTheirOwnerButNotWhenOnlyDisabled) {
  struct Case {
    const char* name;
    std::function<void(Spy*)> act;
    // Total count, including the one tick made before act runs. A task that keeps running reaches
    // 1 + 2 = 3, and one stopped at once stays at 1.
    int ticksAfterTwoFrames;
  };
  const Case cases[] = {
      {"disable", [](Spy* s) { s->enabled(false); }, 3},
      {"deactivate", [](Spy* s) { s->gameObject()->SetActive(false); }, 1},
      {"deactivate and reactivate",
       [](Spy* s) {
         s->gameObject()->SetActive(false);
         // Deactivation ends the task for good, so reactivating the object does not bring it back
         // and the count stays at 1.
         s->gameObject()->SetActive(true);
       },
       1},
      // Destroy is deferred: the task still runs in this frame, then stops.
      {"destroy", [](Spy* s) { engine::Destroy(s->gameObject()); }, 2},
      {"destroy immediately", [](Spy* s) { engine::DestroyImmediate(s->gameObject()); }, 1},
      {"stop all", [](Spy* s) { s->StopAllCoroutines(); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TaskWorld w;
    int ticks = 0;
    // The tick comes after the yield, so starting the task counts nothing and the first step
    // brings the count to 1.
    auto counter = [](int* ticks) -> FrameTask {
      for (;;) {
        co_yield nullptr;
        ++*ticks;
      }
    };
    w.spy->StartCoroutine(counter(&ticks));
    w.world.Step();
    EXPECT_EQ(ticks, 1);
    c.act(w.spy);
    w.world.Step(2);
    EXPECT_EQ(ticks, c.ticksAfterTwoFrames);
  }
}

TEST(FrameTasks, StopCoroutineByHandleAndStepInterface) {
  TaskWorld w;
  int ticks = 0;
  auto counter = [](int* ticks) -> FrameTask {
    for (int i = 0; i < 3; ++i) {
      ++*ticks;
      co_yield engine::WaitForSeconds{10};
    }
  };
  auto h = w.spy->StartCoroutine(counter(&ticks));
  EXPECT_TRUE(h);
  w.spy->StopCoroutine(h);
  w.world.Step();
  // The handle turns false once its task is stopped; it is tested here after a frame has passed.
  EXPECT_FALSE(h);

  // Stepped by hand: the instruction is exposed but not honoured.
  FrameTask t = counter(&ticks);
  // Creating t did not run its body, so started() is still false and resetting the counter here
  // loses no tick of t.
  ticks = 0;
  EXPECT_FALSE(t.started());
  EXPECT_TRUE(t.MoveNext());
  EXPECT_TRUE(t.Current().is<engine::WaitForSeconds>());
  EXPECT_FLOAT_EQ(t.Current().as<engine::WaitForSeconds>().seconds, 10.0f);
  // Three calls enter the loop for i = 0, 1 and 2 and stop at the yield, without waiting the 10
  // seconds. The fourth leaves the loop and returns false, and a further call on the finished task
  // is harmless and returns false again. The count is therefore 3.
  EXPECT_TRUE(t.MoveNext());
  EXPECT_TRUE(t.MoveNext());
  EXPECT_FALSE(t.MoveNext());
  EXPECT_TRUE(t.done());
  EXPECT_FALSE(t.MoveNext());
  EXPECT_EQ(ticks, 3);

  // A task that ends in its first step gives an empty handle.
  auto once = []() -> FrameTask { co_return; };
  EXPECT_FALSE(w.spy->StartCoroutine(once()));
}

TEST(FrameTasks, StartingOnAnInactiveObjectIsRefused) {
  TaskWorld w;
  w.spy->gameObject()->SetActive(false);
  auto forever = []() -> FrameTask {
    for (;;) co_yield nullptr;
  };
  // A refused start returns an empty handle and logs one error. The task's endless loop does not
  // matter, as it yields on each turn.
  EXPECT_FALSE(w.spy->StartCoroutine(forever()));
  EXPECT_EQ(w.world.Errors().size(), 1u);
}

TEST(FrameTasks, ReadyTasksResumeInStartOrderWhateverTheyWaitFor) {
  TaskWorld w;
  // The name and the instruction are taken by value because the callers pass temporaries. The
  // copies in the coroutine frame are still there when the task resumes in a later frame, after
  // those temporaries are gone.
  auto task = [](Journal* j, std::string name, engine::WaitInstruction wait) -> FrameTask {
    // Named, not a temporary: see FrameTask.h.
    engine::WaitInstruction instruction = wait;
    if (instruction.is<engine::WaitForSeconds>()) {
      co_yield instruction.as<engine::WaitForSeconds>();
    } else if (instruction.is<engine::WaitUntil>()) {
      co_yield instruction.as<engine::WaitUntil>();
    } else {
      co_yield nullptr;
    }
    j->push_back(name);
  };
  bool go = false;
  w.spy->StartCoroutine(
      task(&w.j, "until", engine::WaitInstruction{engine::WaitUntil{[&go] { return go; }}}));
  w.spy->StartCoroutine(task(&w.j, "seconds", engine::WaitInstruction{engine::WaitForSeconds{0}}));
  w.spy->StartCoroutine(task(&w.j, "next", engine::WaitInstruction{}));
  w.spy->StartCoroutine(task(&w.j, "later", engine::WaitInstruction{engine::WaitForSeconds{1000}}));
  // Set after the start and before the frame, so the condition first passes in the same pass as
  // the zero-second wait and the plain yield. Their order must then be the order of starting.
  // "later" waits 1000 seconds and must be absent from the journal.
  go = true;
  EXPECT_EQ(w.Frame(),
            (Journal{"s.Update", "until", "seconds", "next", "animate", "s.LateUpdate", "render"}));
}

TEST(FrameTasks, ASleepingTaskOfAStoppedOwnerIsFreedAtTheNextFrame) {
  // A task waiting far ahead holds what it captured until its owner stops it.
  const std::function<void(Spy*)> stops[] = {
      [](Spy* s) { engine::Destroy(s->gameObject()); },
      [](Spy* s) { s->gameObject()->SetActive(false); },
      [](Spy* s) { s->StopAllCoroutines(); },
  };
  for (const auto& stop : stops) {
    TaskWorld w;
    auto held = std::make_shared<int>(0);
    // The pointer is a by-value parameter, so the coroutine frame owns a reference. The use count
    // thus shows whether the frame still exists: 2 while the task sleeps, 1 once it has been
    // freed.
    auto sleeper = [](std::shared_ptr<int> keep) -> FrameTask {
      for (;;) co_yield engine::WaitForSeconds{1.0e6f};
    };
    w.spy->StartCoroutine(sleeper(held));
    w.world.Step();
    EXPECT_EQ(held.use_count(), 2);
    stop(w.spy);
    // The wake-up time is a million seconds away, so the task cannot be released by finishing its
    // wait. The cleanup has to find it by its stopped owner.
    w.world.Step(2);
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(w.world.engine().runningTaskCount(), 0u);
  }
}
