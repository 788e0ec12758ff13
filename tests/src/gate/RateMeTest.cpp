/*
 * Takes the rating prompt from StartRateMe to each of its ends and checks which page shows, what
 * is opened and what is stored. EnjoyResponse answers the first page, where "no" leads to the
 * feedback page and its FeedBackResponse. A "yes" on either page opens the parental gate first,
 * and the store page or the mail follows only a right answer. Touch stays paused while the prompt
 * is open, and "shown" is stored only when it closes.
 */
#include "src/gate/RateMe.h"

#include <gtest/gtest.h>

#include "engine/BuildSettings.h"
#include "engine/services/Application.h"
#include "src/gate/SendMail.h"
#include "src/input/TouchEventManager.h"
#include "tests/src/gate/GateFixture.h"

using namespace gatetest;
using Corvale::Tools::RateMe;
using Corvale::Tools::TouchEventManager;
using engine::Application;

namespace {

// The prompt's container with its two pages, and the RateMe that drives them.
const char* kPrompt = R"({"name": "Prompt", "id": "container", "active": false,
   "components": [{"type": "Corvale.Tools.RateMe", "fields": {
     "container": {"ref": "container"}, "enjoy": {"ref": "enjoy"}, "feedback": {"ref": "feedback"},
     "storePageGoogle": "https://store.example/fablewick", "emailAddress": "ideas@x.example",
     "subject": "My ideas", "text": "Hello!"}}],
   "children": [{"name": "Enjoy", "id": "enjoy"}, {"name": "Feedback", "id": "feedback"}]})";

// Starts each test with the prompt open on its first page. The world is declared first, so it
// exists before the constructor body loads the scene into it.
struct Fixture {
  engine::testing::World world;
  RateMe* rate = nullptr;
  Fixture() {
    LoadGate(world, kPrompt);
    // The component sits on the container, which is inactive in the scene, so the search has to
    // include inactive objects.
    rate = engine::FindObjectsOfType<RateMe>(true).at(0);
    rate->StartRateMe();
  }
  bool Shown() const { return rate->container->activeSelf(); }
  // Checks both pages, since showing one without hiding the other would leave the two on screen
  // together.
  bool OnEnjoy() const { return rate->enjoy->activeSelf() && !rate->feedback->activeSelf(); }
  bool OnFeedback() const { return rate->feedback->activeSelf() && !rate->enjoy->activeSelf(); }
  // Needs a gate already opened by a "yes". A failed ASSERT returns from this helper only, and the
  // calling test continues. The wrong slot is two further on, modulo 4: for 3 it is 1.
  void Answer(bool right) {
    ParentalCheckManager* gate = ParentalCheckManager::Instance();
    ASSERT_EQ(gate->type(), ParentalCheckManager::TypeCheck::Simple);
    world.Step();
    const int good = gate->idGoodAnswers();
    Tap(world, CentreOf("Answer" + std::to_string(right ? good : (good + 2) % 4)));
  }
};

}  // namespace

TEST(RateMe, ShowingPausesTouchAndMarksThePrompt) {
  Fixture f;
  EXPECT_TRUE(f.Shown());
  EXPECT_TRUE(f.OnEnjoy());
  EXPECT_TRUE(TouchEventManager::Instance()->paused());
  // Stored as soon as the prompt shows, before any response.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("rateme"), 1);
  f.rate->EnjoyResponse("quit");
  EXPECT_FALSE(TouchEventManager::Instance()->paused());
}

// Each way out of the prompt stores its outcome in the settings file on disk.
TEST(RateMe, EveryWayOutStoresItsOutcomeOnDisk) {
  struct Case {
    const char* name;
    std::vector<std::pair<bool, const char*>> responses;  // {enjoy page?, response}
    bool passGate;
    // The expected "shown" value: 1 after "quit" on either page, 2 after a second "no" or after a
    // "yes" that passed the gate.
    int shown;
    std::vector<std::string> opened;
  };
  // The subject and body are encoded for the address: the space in "My ideas" becomes + and the
  // exclamation mark becomes %21.
  const std::string mail = "mailto:ideas@x.example?subject=My+ideas&body=Hello%21";
  const Case cases[] = {
      {"quit on the first page", {{true, "quit"}}, false, 1, {}},
      {"no, then no", {{true, "no"}, {false, "no"}}, false, 2, {}},
      {"no, then quit", {{true, "no"}, {false, "quit"}}, false, 1, {}},
      {"yes and the gate passed", {{true, "yes"}}, true, 2, {"https://store.example/fablewick"}},
      {"no, then yes and the gate passed", {{true, "no"}, {false, "yes"}}, true, 2, {mail}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    for (auto& [enjoy, response] : c.responses)
      enjoy ? f.rate->EnjoyResponse(response) : f.rate->FeedBackResponse(response);
    if (c.passGate) f.Answer(true);
    EXPECT_FALSE(f.Shown());
    EXPECT_EQ(Application::openedURLs(), c.opened);
    // Read from the file, so a value that is only in memory doesn't count. The fallback of -1
    // matches no expected value, which makes a missing key fail the check.
    engine::Json disk = SettingsOnDisk(f.world);
    EXPECT_EQ(disk.value("shown", -1), c.shown) << disk.dump();
    EXPECT_EQ(disk.value("rateme", -1), 1) << disk.dump();
    EXPECT_TRUE(f.world.Errors().empty()) << f.world.Errors().front();
  }
}

TEST(RateMe, OnlyTheExactLowerCaseWordsCount) {
  Fixture f;
  // Each word goes to both handlers, so neither page may ignore case, trim spaces or react to an
  // empty string.
  for (const char* word : {"Yes", "NO", "Quit", " yes", ""}) {
    f.rate->EnjoyResponse(word);
    f.rate->FeedBackResponse(word);
  }
  EXPECT_TRUE(f.Shown());
  EXPECT_TRUE(f.OnEnjoy());
  EXPECT_EQ(ParentalCheckManager::Instance()->type(), ParentalCheckManager::TypeCheck::None);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("shown"));
}

// Nothing opened, nothing done: a wrong gate answer, or a right one for a mail
// address that is refused, leaves the prompt open on its page and unmarked.
TEST(RateMe, AWrongGateAnswerOrARefusedAddressLeavesThePromptOnItsPage) {
  struct Case {
    const char* name;
    bool rightAnswer;
    const char* address;
    // A wrong answer is ordinary use and logs nothing, while a refused address logs one error.
    std::size_t errors;
  };
  const Case cases[] = {
      {"a wrong gate answer", false, "ideas@x.example", 0},
      {"an address that would add fields of its own", true, "ideas@x.example?cc=all@x.example", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.rate->emailAddress = c.address;
    f.rate->EnjoyResponse("no");
    f.rate->FeedBackResponse("yes");
    f.Answer(c.rightAnswer);
    EXPECT_TRUE(f.Shown());
    EXPECT_TRUE(f.OnFeedback());
    // Touch is still paused because the prompt is still open.
    EXPECT_TRUE(TouchEventManager::Instance()->paused());
    EXPECT_TRUE(Application::openedURLs().empty());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("shown"));
    EXPECT_EQ(f.world.Errors().size(), c.errors);
  }
}

TEST(RateMe, TheStorePageAndTheMailDefaultToTheBuildSettings) {
  engine::testing::World world;
  // Built directly and not from a scene, so the values are the members' own defaults and not the
  // fields set in kPrompt.
  RateMe r;
  EXPECT_EQ(r.storePageGoogle, engine::build::kStoreUrl);
  EXPECT_EQ(r.emailAddress, engine::build::kSupportMail);
  EXPECT_EQ(r.firstPopUp, 7);
  EXPECT_EQ(r.delayedPopUp, 5);
}
