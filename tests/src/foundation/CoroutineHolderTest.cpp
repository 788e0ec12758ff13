/*
 * Drives small coroutine tasks frame by frame to pin down when a held FrameTask advances, ends or
 * drops out. Calls without a second argument return a handle and run the first step inside the
 * call; calls with the bool put the task in a static list that a pump walks once per frame. Tasks
 * append to a shared log, and a frame empties that log before it steps, so the order of the
 * entries proves the order of resumption. The list, unlike the pump, outlives the holder object,
 * which is what the last test depends on.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testing/World.h"
#include "src/foundation/CoroutineHolder.h"

using Corvale::Tools::CoroutineHolder;
using engine::FrameTask;
using engine::GameObject;
using engine::testing::World;

namespace {

// Notes "<name><step>" each time it is resumed, yielding wait as it goes.
FrameTask Steps(std::vector<std::string>* log, std::string name, int steps,
                engine::WaitInstruction wait = {}) {
  // The closing "end" entry comes after the last yield, so a task of n steps needs n + 1 resumes.
  // With steps = 2 the log gets a0, a1 and then aend on the third.
  for (int i = 0; i < steps; ++i) {
    log->push_back(name + std::to_string(i));
    // Only a wait in seconds is passed on. Anything else, the default argument included, becomes a
    // one-frame wait.
    if (wait.is<engine::WaitForSeconds>()) {
      co_yield engine::WaitForSeconds{wait.as<engine::WaitForSeconds>().seconds};
    } else {
      co_yield engine::NextFrame{};
    }
  }
  log->push_back(name + "end");
}

struct HolderWorld {
  World world;
  std::vector<std::string> log;
  HolderWorld() {
    world.LoadScene("S", [](engine::Scene&) {});
  }
  std::vector<std::string> Frame() {
    // Clearing first limits the result to this frame. Entries written inside a HoldCoroutine call
    // are lost here unless the test checks them beforehand.
    log.clear();
    world.Step();
    return log;
  }
};

}  // namespace

TEST(CoroutineHolder, RunsTheFirstStepAtOnceOnAPersistentHolder) {
  HolderWorld w;
  auto handle = CoroutineHolder::HoldCoroutine(Steps(&w.log, "a", 2));
  EXPECT_TRUE(handle);
  EXPECT_EQ(w.log, (std::vector<std::string>{"a0"}));
  CoroutineHolder* holder = CoroutineHolder::Instance();
  EXPECT_EQ(holder->gameObject()->name(), "[SINGLETON]Corvale.Tools.CoroutineHolder");
  // The object sits in the persistent scene, so loading "Next" below leaves both it and its task
  // alive.
  EXPECT_EQ(holder->gameObject()->scene(), &w.world.engine().persistentScene());
  // A scene load does not stop it.
  w.world.LoadScene("Next", [](engine::Scene&) {});
  EXPECT_EQ(w.Frame(), (std::vector<std::string>{"a1"}));
  EXPECT_EQ(w.Frame(), (std::vector<std::string>{"aend"}));
}

TEST(CoroutineHolder, EmptyTaskChangesNothing) {
  HolderWorld w;
  EXPECT_FALSE(CoroutineHolder::HoldCoroutine(FrameTask()));
  // Even launchDirect has nothing to run here, and the empty task must not leave an entry in the
  // list.
  CoroutineHolder::HoldCoroutine(FrameTask(), true);
  EXPECT_TRUE(CoroutineHolder::enumerators().empty());
  EXPECT_FALSE(CoroutineHolder::ReleaseCoroutine(FrameTask()));
}

TEST(CoroutinePump, AdvancesEachTaskOncePerFrameWhateverItYields) {
  HolderWorld w;
  // The pump ignores the yielded two seconds. "slow" has to keep level with "fast", which yields
  // plain frames.
  CoroutineHolder::HoldCoroutine(
      Steps(&w.log, "slow", 3, engine::WaitInstruction{engine::WaitForSeconds{2}}), false);
  CoroutineHolder::HoldCoroutine(Steps(&w.log, "fast", 3), false);
  EXPECT_TRUE(w.log.empty());  // without launchDirect nothing runs inside the call
  EXPECT_TRUE(CoroutineHolder::running());
  EXPECT_EQ(w.Frame(), (std::vector<std::string>{"slow0", "fast0"}));
  EXPECT_EQ(w.Frame(), (std::vector<std::string>{"slow1", "fast1"}));
  EXPECT_EQ(w.Frame(), (std::vector<std::string>{"slow2", "fast2"}));
  // Three yields and the final resume make four frames, after which both bodies have ended and the
  // list is empty.
  EXPECT_EQ(w.Frame(), (std::vector<std::string>{"slowend", "fastend"}));
  EXPECT_TRUE(CoroutineHolder::enumerators().empty());
}

TEST(CoroutinePump, TaskAddedDuringAPassRunsInThatPass) {
  HolderWorld w;
  // The log is a parameter because a coroutine copies its parameters into its own frame. A capture
  // would stay in the lambda object and dangle if the task outlived it.
  auto adder = [](std::vector<std::string>* log) -> FrameTask {
    log->push_back("adder");
    CoroutineHolder::HoldCoroutine(Steps(log, "late", 1), false);
    co_return;
  };
  CoroutineHolder::HoldCoroutine(adder(&w.log), false);
  // "late" joins the list while the pass is still walking it, and the walk reaches the new entry
  // in the same frame instead of one frame later.
  EXPECT_EQ(w.Frame(), (std::vector<std::string>{"adder", "late0"}));
  EXPECT_EQ(w.Frame(), (std::vector<std::string>{"lateend"}));
}

TEST(CoroutinePump, LaunchDirectTaskThatEndsAtOnceIsNeverListed) {
  HolderWorld w;
  auto once = [](std::vector<std::string>* log) -> FrameTask {
    log->push_back("whole body");
    co_return;
  };
  CoroutineHolder::HoldCoroutine(once(&w.log), true);
  EXPECT_EQ(w.log, (std::vector<std::string>{"whole body"}));
  EXPECT_TRUE(CoroutineHolder::enumerators().empty());
  // A longer one takes its first step now and the rest from the pump.
  CoroutineHolder::HoldCoroutine(Steps(&w.log, "d", 1), true);
  // d0 ran inside the call, so the entry left in the list needs just one more resume, the one that
  // logs dend.
  EXPECT_EQ(CoroutineHolder::enumerators().size(), 1u);
  EXPECT_EQ(w.Frame(), (std::vector<std::string>{"dend"}));
}

TEST(CoroutinePump, ThrowingTaskIsDroppedAndTheOthersGoOn) {
  HolderWorld w;
  auto bad = [](std::vector<std::string>* log) -> FrameTask {
    log->push_back("bad");
    // The yield puts the throw into the second pass, after both tasks have run once.
    co_yield nullptr;
    throw std::runtime_error("boom");
  };
  CoroutineHolder::HoldCoroutine(bad(&w.log), false);
  CoroutineHolder::HoldCoroutine(Steps(&w.log, "ok", 3), false);
  w.Frame();
  // The throw happens earlier in this same pass, yet ok1 still appears: the exception ends one
  // task, is recorded as one error, and the walk goes on.
  EXPECT_EQ(w.Frame(), (std::vector<std::string>{"ok1"}));
  EXPECT_EQ(w.world.Errors().size(), 1u);
  EXPECT_EQ(CoroutineHolder::enumerators().size(), 1u);
  EXPECT_EQ(w.Frame(), (std::vector<std::string>{"ok2"}));
}

TEST(CoroutinePump, ReleasedTaskIsNotAdvancedAgain) {
  HolderWorld w;
  FrameTask a = Steps(&w.log, "a", 5);
  // The task is held through a copy, and ReleaseCoroutine still finds it by the original.
  CoroutineHolder::HoldCoroutine(a, false);
  CoroutineHolder::HoldCoroutine(Steps(&w.log, "b", 5), false);
  w.Frame();
  EXPECT_TRUE(CoroutineHolder::ReleaseCoroutine(a));
  EXPECT_FALSE(CoroutineHolder::ReleaseCoroutine(a));
  EXPECT_EQ(w.Frame(), (std::vector<std::string>{"b1"}));
}

TEST(CoroutinePump, TaskReleasingItselfMidPassLeavesTheOthersInPlace) {
  HolderWorld w;
  FrameTask self;
  auto quitter = [](std::vector<std::string>* log, FrameTask* me) -> FrameTask {
    log->push_back("quitter");
    CoroutineHolder::ReleaseCoroutine(*me);
    co_yield nullptr;
    log->push_back("quitter again");
  };
  // The task gets the address of the variable that will hold it. This works because its body does
  // not start until the pump resumes it, when self is already assigned.
  self = quitter(&w.log, &self);
  CoroutineHolder::HoldCoroutine(self, false);
  CoroutineHolder::HoldCoroutine(Steps(&w.log, "b", 3), false);
  CoroutineHolder::HoldCoroutine(Steps(&w.log, "c", 3), false);
  // Here the first entry is removed during the walk. If that moved the later entries down under
  // the running index, b0 would be skipped in this frame.
  EXPECT_EQ(w.Frame(), (std::vector<std::string>{"quitter", "b0", "c0"}));
  EXPECT_EQ(w.Frame(), (std::vector<std::string>{"b1", "c1"}));
}

TEST(CoroutinePump, ANewHolderRestartsThePumpAfterTheOldOneIsGone) {
  HolderWorld w;
  CoroutineHolder::HoldCoroutine(Steps(&w.log, "a", 1), false);
  engine::DestroyImmediate(CoroutineHolder::Instance()->gameObject());
  EXPECT_FALSE(CoroutineHolder::running());
  // Destroying the holder stopped the pump but kept "a" listed. This call brings up a new holder,
  // and the next frame advances both tasks in their old order.
  CoroutineHolder::HoldCoroutine(Steps(&w.log, "b", 1), false);
  EXPECT_EQ(w.Frame(), (std::vector<std::string>{"a0", "b0"}));
}
