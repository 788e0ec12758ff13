/*
 * Tests how GameMode keeps one list of registrants per phase and calls them when the phase
 * changes. Probes write each call into a shared journal, so a test can compare who was called, in
 * which order and with which phase as argument. Probes register during the first world step, which
 * itself adds journal entries; tests that look at a later change clear the journal in between.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testing/World.h"
#include "src/game/flow/GameMode.h"
#include "src/game/flow/GameState.h"

using Corvale::Fablewick::GameMode;
using Corvale::Fablewick::GameState;
using Corvale::Fablewick::StateBit;
using engine::GameObject;
using engine::testing::World;
using Phase = GameMode::States;

namespace {

using Journal = std::vector<std::string>;

// Values outside the six phases come out as plain numbers, so a wrong argument shows in the
// journal instead of reading past the table.
std::string Name(Phase s) {
  static const char* names[] = {"MainMenu", "Transition", "Camera", "Paint", "End", "EndStatic"};
  const int i = static_cast<int>(s);
  return i >= 0 && i < 6 ? names[i] : std::to_string(i);
}

// A registrant that notes "<id>+<arg>" / "<id>-<arg>" and can be told to fail.
class Probe : public GameState {
 public:
  Journal* journal = nullptr;
  std::string id;
  std::vector<Phase> mask;
  // Either flag makes its hook throw after the journal entry and before the base call, so the call
  // is still recorded but the base class never does its part.
  bool failDisable = false;
  bool failEnable = false;

  void OnStart() override {
    SetStates(mask);
    GameState::OnStart();
  }
  void OnStateEnable(Phase previous) override {
    journal->push_back(id + "+" + Name(previous));
    if (failEnable) throw std::runtime_error("enable failed");
    GameState::OnStateEnable(previous);
  }
  void OnStateDisable(Phase next) override {
    journal->push_back(id + "-" + Name(next));
    if (failDisable) throw std::runtime_error("disable failed");
    GameState::OnStateDisable(next);
  }
  // Writes the mask directly, past SetStates: it can hold bits that belong to no phase, or be
  // zeroed so that destruction unregisters from no list.
  void RawMask(std::int32_t m) { _st = m; }
};

struct ModeWorld {
  // Declared before the world and so destroyed after it, as probes keep a pointer to it for as
  // long as they live.
  Journal j;
  World world;
  ModeWorld() {
    world.LoadScene("Level", [](engine::Scene&) {});
  }
  // The fields may be filled in after AddComponent because the probe first uses them in its
  // first-frame hook, during the next step.
  Probe* Add(const std::string& id, std::vector<Phase> mask) {
    auto* p = GameObject::New(id)->AddComponent<Probe>();
    p->journal = &j;
    p->id = id;
    p->mask = std::move(mask);
    return p;
  }
  GameMode& mode() { return *GameMode::Instance(); }
};

bool Listed(const GameMode& m, Phase st, Probe* p) {
  for (auto& r : m.linkObjects(st))
    if (r.get() == p) return true;
  return false;
}

}  // namespace

TEST(GameMode, StartsInMainMenuWithEmptyLists) {
  ModeWorld w;
  EXPECT_EQ(w.mode().currentState(), Phase::MainMenu);
  for (int s = 0; s < 6; ++s) EXPECT_TRUE(w.mode().linkObjects(static_cast<Phase>(s)).empty());
}

TEST(GameMode, RegistrantJoiningMidPhaseIsSwitchedAtOnce) {
  ModeWorld w;
  w.mode().ChangeState(Phase::Camera);
  Probe* p = w.Add("p", {Phase::Paint, Phase::EndStatic});
  w.world.Step();  // registers in its first-frame hook
  // Paint and EndStatic do not include the current Camera, so joining switches the probe off at
  // once, with the current phase as argument.
  EXPECT_EQ(w.j, (Journal{"p-Camera"}));
  EXPECT_FALSE(p->enabled());
  w.j.clear();
  w.mode().ChangeState(Phase::Paint);
  EXPECT_EQ(w.j, (Journal{"p+Camera"}));
  EXPECT_TRUE(p->enabled());
  // Phase n is bit n: Paint is 1 << 3 = 8 and EndStatic 1 << 5 = 32, together 40.
  EXPECT_EQ(p->States(), 40);
}

TEST(GameMode, ChangeToTheCurrentPhaseNotifiesNobody) {
  ModeWorld w;
  w.Add("p", {Phase::Camera});
  w.world.Step();
  w.mode().ChangeState(Phase::Camera);
  w.j.clear();
  w.mode().ChangeState(Phase::Camera);
  EXPECT_TRUE(w.j.empty());
}

// Count and anything else outside 0..5 is no phase: nobody hears of it and
// the phase stays, with one error line each.
TEST(GameMode, ValuesOutsideThePhasesAreRefused) {
  ModeWorld w;
  w.Add("cam", {Phase::Camera});
  w.Add("end", {Phase::EndStatic});
  w.world.Step();
  w.mode().ChangeState(Phase::Camera);
  w.j.clear();
  for (int value : {6, 7, 31, -1}) {
    SCOPED_TRACE(value);
    // Cleared for each value, so the count of one error below belongs to this value alone.
    w.world.ClearLog();
    w.mode().ChangeState(static_cast<Phase>(value));
    EXPECT_TRUE(w.j.empty());
    EXPECT_EQ(w.mode().currentState(), Phase::Camera);
    EXPECT_EQ(w.world.Errors().size(), 1u);
  }
  w.mode().ChangeState(Phase::EndStatic);
  EXPECT_EQ(w.j, (Journal{"cam-EndStatic", "end+Camera"})) << "real phases still change";
}

TEST(GameMode, ChangeNotifiesTheLeftPhaseThenTheEnteredOne) {
  ModeWorld w;
  w.Add("cam", {Phase::Camera, Phase::End});
  w.Add("paint", {Phase::Paint});
  w.Add("both", {Phase::Camera, Phase::Paint});
  w.world.Step();
  w.mode().ChangeState(Phase::Camera);
  w.j.clear();
  w.mode().ChangeState(Phase::Paint);
  // The whole list of the left phase is called before the list of the entered one, each in
  // registration order. "both" is in the two lists, so it is switched off and then on again and
  // ends up enabled.
  EXPECT_EQ(w.j, (Journal{"cam-Paint", "both-Paint", "paint+Camera", "both+Camera"}));
}

TEST(GameMode, FailingRegistrantLeavesOnlyThatPhasesList) {
  ModeWorld w;
  Probe* bad = w.Add("bad", {Phase::Camera, Phase::Paint});
  w.Add("next", {Phase::Camera});
  w.world.Step();
  w.mode().ChangeState(Phase::Camera);
  // Set only once Camera is current: registering in MainMenu already called the disable hook, and
  // a throw there would spoil the setup.
  bad->failDisable = true;
  w.j.clear();
  w.mode().ChangeState(Phase::End);
  // The walk went on to the entry that moved into the failed one's place.
  EXPECT_EQ(w.j, (Journal{"bad-End", "next-End"}));
  EXPECT_FALSE(Listed(w.mode(), Phase::Camera, bad));
  EXPECT_TRUE(Listed(w.mode(), Phase::Paint, bad));
  EXPECT_TRUE(w.world.Errors().empty());  // neither logged nor passed on
}

TEST(GameMode, FailingEnableIsDroppedToo) {
  ModeWorld w;
  Probe* bad = w.Add("bad", {Phase::Paint});
  w.Add("ok", {Phase::Paint});
  w.world.Step();
  bad->failEnable = true;
  w.j.clear();
  w.mode().ChangeState(Phase::Paint);
  // The exception stops at the failing entry; the one behind it is still called.
  EXPECT_EQ(w.j, (Journal{"bad+MainMenu", "ok+MainMenu"}));
  EXPECT_FALSE(Listed(w.mode(), Phase::Paint, bad));
}

TEST(GameMode, DestroyedEntryIsSkippedAndKept) {
  ModeWorld w;
  Probe* gone = w.Add("gone", {Phase::Paint});
  w.Add("ok", {Phase::Paint});
  w.world.Step();
  // Taken away without its destruction hook reaching the game mode.
  gone->mask.clear();
  gone->RawMask(0);
  engine::DestroyImmediate(gone->gameObject());
  w.j.clear();
  w.mode().ChangeState(Phase::Paint);
  EXPECT_EQ(w.j, (Journal{"ok+MainMenu"}));
  // A phase change skips the dead entry without removing it, so both entries are still counted.
  EXPECT_EQ(w.mode().linkObjects(Phase::Paint).size(), 2u);
}

// Visit after visit, registrants whose destruction never reached the game mode
// are dropped by the next registration: the lists hold the live level only.
TEST(GameMode, DestroyedEntriesDoNotPileUpVisitAfterVisit) {
  ModeWorld w;
  for (int visit = 0; visit < 5; ++visit) {
    Probe* gone = w.Add("gone", {Phase::Paint, Phase::EndStatic});
    Probe* ok = w.Add("ok", {Phase::Paint});
    w.world.Step();
    // From the second visit on, the dead entry of the visit before would make this 3 if
    // registering did not clear it out.
    EXPECT_EQ(w.mode().linkObjects(Phase::Paint).size(), 2u) << "visit " << visit + 1;
    EXPECT_EQ(w.mode().linkObjects(Phase::EndStatic).size(), 1u) << "visit " << visit + 1;
    gone->RawMask(0);  // its destruction hook unregisters from no list
    engine::DestroyImmediate(gone->gameObject());
    engine::DestroyImmediate(ok->gameObject());
  }
  // No registration follows the last visit. What empties the lists here is the destruction of
  // "ok": its unregistering also clears dead entries, even from EndStatic, a list it was never in.
  EXPECT_TRUE(w.mode().linkObjects(Phase::Paint).empty());
  EXPECT_TRUE(w.mode().linkObjects(Phase::EndStatic).empty());
}

TEST(GameMode, RegisteringTwiceListsOnceButRefreshesTwice) {
  ModeWorld w;
  Probe* p = w.Add("p", {Phase::Camera, Phase::Paint});
  w.world.Step();
  w.j.clear();
  // The second call adds no list entry but still applies the current phase to the probe, hence the
  // one new journal line.
  w.mode().Register(p);
  EXPECT_EQ(w.j, (Journal{"p-MainMenu"}));
  EXPECT_EQ(w.mode().linkObjects(Phase::Camera).size(), 1u);
  EXPECT_EQ(w.mode().linkObjects(Phase::Paint).size(), 1u);
}

TEST(GameMode, MaskBitsBeyondEndStaticAreNeverRegistered) {
  ModeWorld w;
  Probe* p = w.Add("p", {});
  p->enabled(false);  // keeps its first-frame hook from registering
  // Only bit 3 stands for a phase here; bits 6 and 31 lie beyond EndStatic, so the six lists
  // together hold one entry.
  p->RawMask(StateBit(Phase::Paint) | (1 << 6) | (1 << 31));
  w.mode().Register(p);
  std::size_t total = 0;
  for (int s = 0; s < 6; ++s) total += w.mode().linkObjects(static_cast<Phase>(s)).size();
  EXPECT_EQ(total, 1u);
  EXPECT_TRUE(Listed(w.mode(), Phase::Paint, p));
}

TEST(GameMode, DestructionUnregistersFromTheCurrentMask) {
  ModeWorld w;
  Probe* p = w.Add("p", {Phase::Camera, Phase::Paint});
  w.world.Step();
  // Unlike DestroyImmediate this takes effect later, so a step is needed before the lists are
  // looked at.
  engine::Destroy(p->gameObject());
  w.world.Step();
  EXPECT_TRUE(w.mode().linkObjects(Phase::Camera).empty());
  EXPECT_TRUE(w.mode().linkObjects(Phase::Paint).empty());
}

TEST(GameMode, EmptyArgumentsAreIgnored) {
  ModeWorld w;
  w.mode().Register(nullptr);
  w.mode().Unregister(nullptr);
  w.mode().Refresh(nullptr);
  w.mode().RefreshObject(nullptr);
  // An object without any GameState on it, as opposed to the null pointers above.
  w.mode().RefreshObject(GameObject::New("plain"));
  EXPECT_TRUE(w.world.Errors().empty());
}

TEST(GameMode, TransitionReportsSetThePhaseSilently) {
  ModeWorld w;
  w.Add("cam", {Phase::Camera});
  w.world.Step();
  w.j.clear();
  w.mode().EventsTransition(nullptr, 1);  // Closing
  EXPECT_EQ(w.mode().currentState(), Phase::Transition);
  w.mode().EventsTransition(nullptr, 2);  // Loaded: ignored
  EXPECT_EQ(w.mode().currentState(), Phase::Transition);
  w.mode().EventsTransition(nullptr, 3);  // Open
  EXPECT_EQ(w.mode().currentState(), Phase::Camera);
  // "cam" is in the Camera list and yet hears nothing: these reports only set the current phase
  // and do not walk the lists.
  EXPECT_TRUE(w.j.empty());
  // The coordinator's later switch to Camera then does nothing.
  w.mode().ChangeState(Phase::Camera);
  EXPECT_TRUE(w.j.empty());
}

TEST(GameMode, EachWorldHasAFreshGameMode) {
  {
    ModeWorld w;
    w.mode().ChangeState(Phase::End);
  }
  // Created after the first world's scope has closed, so a phase left over in shared state would
  // show up here as End.
  ModeWorld w;
  EXPECT_EQ(w.mode().currentState(), Phase::MainMenu);
}

TEST(GameState, AddStatesHelpers) {
  EXPECT_EQ(GameState::AddStates(0, {Phase::Paint, Phase::EndStatic}), 40);
  EXPECT_EQ(GameState::AddStates(1, {}), 1);
  GameState plain;
  // Bits 1 and 2, so 2 + 4 = 6.
  EXPECT_EQ(plain.States(), 6);  // Transition and Camera until set
}
