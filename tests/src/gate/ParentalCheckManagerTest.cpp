/*
 * Drives the parental gate by direct calls and, in the template tests, by taps and the back key,
 * reading the question and answers from the texts on the panel. Each test builds its own world,
 * loads the gate and only then fetches it through Instance(). NewControl draws a question and
 * keeps the callback, a press reports to that callback, and hiding the panel or disabling the
 * manager brings type() back to None. A loop that draws again must go through that reset first,
 * because an open gate ignores new requests.
 */
#include "src/gate/ParentalCheckManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <set>
#include <sstream>

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "src/navigation/Exit.h"
#include "tests/src/gate/GateFixture.h"

using namespace gatetest;
using Corvale::Tools::Exit;
using TypeCheck = ParentalCheckManager::TypeCheck;

namespace {

// Result() takes every sign other than + and - as a multiplication, even the default '?', so the
// sign has to be checked apart from it. For example 5 x 3 gives 15 and 8 - 3 gives 5.
struct Question {
  int a = 0, b = 0;
  char sign = '?';
  int Result() const { return sign == '+' ? a + b : sign == '-' ? a - b : a * b; }
};

// Extraction splits at whitespace: "3 + 3 ?" gives a = 3, sign '+', b = 3 and mark "?". A text of
// another shape leaves a different mark, which is recorded as a failure, but q is still returned
// and the test goes on.
Question Parse(const std::string& text) {
  Question q;
  std::istringstream in(text);
  std::string mark;
  in >> q.a >> q.sign >> q.b >> mark;
  EXPECT_EQ(mark, "?") << text;
  return q;
}

// The index in the result is the slot number that idGoodAnswers() and ButtonAnswer() use. A label
// that doesn't begin with a number makes std::stoi throw, so an empty label can't pass for 0.
std::vector<int> Answers() {
  std::vector<int> v;
  for (int i = 0; i < 4; ++i) v.push_back(std::stoi(TextOf("Answer" + std::to_string(i))));
  return v;
}

// Keeps the results in the order of the calls, so a test can check both their number and their
// order. The callback holds a pointer to this object, which must therefore stay in place for as
// long as the gate may call it.
struct Calls {
  std::vector<bool> passes;
  ParentalCheckManager::ControlCheck Callback() {
    return [this](bool pass) { passes.push_back(pass); };
  }
};

}  // namespace

// Every draw over many seeds keeps the rules a grown-up relies on: small
// numbers, subtraction never negative, multiplication only by 2 or 5, four
// different answers with exactly one right one, all in 1..44.
TEST(ParentalGate, EveryDrawFollowsTheQuestionRules) {
  engine::testing::World world;
  LoadGate(world);
  ParentalCheckManager* gate = ParentalCheckManager::Instance();
  ASSERT_NE(gate, nullptr);
  // 5 and 3 allow all three signs: 5 is larger than 3, and 5 is also a permitted factor. With 64
  // possible pairs, an even spread over 1500 draws gives each pair about 23 draws, enough to
  // expect every sign.
  std::set<char> signsFor53;
  int threePlusThree = 0, oneAndEight = 0;
  for (int draw = 0; draw < 1500; ++draw) {
    gate->NewControl([](bool) {});
    ASSERT_EQ(gate->type(), TypeCheck::Simple);
    const std::string text = TextOf("Question");
    Question q = Parse(text);
    ASSERT_GE(q.a, 1);
    ASSERT_LE(q.a, 8);
    ASSERT_GE(q.b, 1);
    ASSERT_LE(q.b, 8);
    const bool twoOrFive = q.a == 2 || q.a == 5 || q.b == 2 || q.b == 5;
    // Strictly greater, because equal numbers would give 0, which lies outside the range of
    // answers.
    if (q.sign == '-') EXPECT_GT(q.a, q.b) << text;
    if (q.sign == 'x') EXPECT_TRUE(twoOrFive) << text;
    ASSERT_TRUE(q.sign == '+' || q.sign == '-' || q.sign == 'x') << text;
    // With subtraction and multiplication both ruled out, only addition is left. 3 and 3 is such a
    // pair, and so is 1 and 8.
    if (q.a <= q.b && !twoOrFive) EXPECT_EQ(q.sign, '+') << text;
    if (q.a == 3 && q.b == 3) {
      EXPECT_EQ(text, "3 + 3 ?");
      ++threePlusThree;
    }
    if (q.a == 1 && q.b == 8) {
      EXPECT_EQ(q.sign, '+') << text;
      ++oneAndEight;
    }
    if (q.a == 5 && q.b == 3) signsFor53.insert(q.sign);

    std::vector<int> answers = Answers();
    // A set drops duplicates, so a size of 4 means that no two buttons show the same number.
    EXPECT_EQ(std::set<int>(answers.begin(), answers.end()).size(), 4u) << text;
    int right = 0;
    for (int i = 0; i < 4; ++i) {
      EXPECT_GE(answers[i], 1);
      // The largest right result under these rules is 5 x 8 = 40, so wrong answers can also lie
      // above it.
      EXPECT_LE(answers[i], 44);
      if (answers[i] == q.Result()) {
        ++right;
        EXPECT_EQ(i, gate->idGoodAnswers()) << text;
      }
    }
    EXPECT_EQ(right, 1) << text;

    // Closes the question for the next round. The gate notices the hidden panel during the step;
    // without both lines the next NewControl would be ignored and the same question read again.
    Panel()->SetActive(false);
    world.Step();
    ASSERT_EQ(gate->type(), TypeCheck::None);
  }
  EXPECT_GT(threePlusThree, 0);
  EXPECT_GT(oneAndEight, 0);
  EXPECT_EQ(signsFor53, (std::set<char>{'+', '-', 'x'}));
}

// Nothing about the four numbers tells the right one: over many draws the
// right answer sits in each slot, and at each rank from smallest to largest,
// about one time in four (the smallest number once passed more than half).
TEST(ParentalGate, TheRightAnswersSlotAndRankAreEachOneInFour) {
  engine::testing::World world;
  LoadGate(world);
  ParentalCheckManager* gate = ParentalCheckManager::Instance();
  ASSERT_NE(gate, nullptr);
  // For a share of 0.25 over 4000 draws the standard deviation is about 0.007, so the tolerance of
  // 0.035 below is some five deviations wide and chance alone will hardly fail the test.
  constexpr int kDraws = 4000;
  int slots[4] = {}, ranks[4] = {};
  for (int draw = 0; draw < kDraws; ++draw) {
    gate->NewControl([](bool) {});
    const int right = Parse(TextOf("Question")).Result();
    const std::vector<int> answers = Answers();
    const int slot = gate->idGoodAnswers();
    ASSERT_EQ(answers[static_cast<std::size_t>(slot)], right);
    ++slots[slot];
    // The rank is the number of answers smaller than the right one: for 7, 3, 12, 9 with 9 right
    // it is 2. This relies on the four answers being different.
    ++ranks[std::count_if(answers.begin(), answers.end(), [&](int v) { return v < right; })];
    // Switching the manager off resets it at once, without a frame.
    gate->enabled(false);
    gate->enabled(true);
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(slots[i] / double(kDraws), 0.25, 0.035) << "slot " << i;
    EXPECT_NEAR(ranks[i] / double(kDraws), 0.25, 0.035) << "rank " << i;
  }
}

// ButtonAnswer reports the press but neither hides the panel nor ends the check, so three direct
// calls give three callbacks.
TEST(ParentalGate, EachPressCallsBackUntilThePanelHides) {
  engine::testing::World world;
  LoadGate(world);
  ParentalCheckManager* gate = ParentalCheckManager::Instance();
  Calls calls;
  gate->NewControl(calls.Callback());
  EXPECT_TRUE(Panel()->activeSelf());
  // Kept in a variable because the reset sets idGoodAnswers() to -1, and the last press below
  // still needs a real slot.
  const int good = gate->idGoodAnswers();
  gate->ButtonAnswer(good);
  gate->ButtonAnswer((good + 1) % 4);
  gate->ButtonAnswer(good);
  EXPECT_EQ(calls.passes, (std::vector<bool>{true, false, true}));

  // Hidden by something else than the gate: reset by the next frame, then deaf.
  Panel()->SetActive(false);
  world.Step();
  EXPECT_EQ(gate->type(), TypeCheck::None);
  EXPECT_EQ(gate->idGoodAnswers(), -1);
  gate->ButtonAnswer(good);
  EXPECT_EQ(calls.passes.size(), 3u);
}

// The second request is dropped, not queued: its callback is never called and the question on the
// panel stays the same.
TEST(ParentalGate, ASecondRequestWhileOpenIsIgnored) {
  engine::testing::World world;
  LoadGate(world);
  ParentalCheckManager* gate = ParentalCheckManager::Instance();
  Calls first, second;
  gate->NewControl(first.Callback());
  const std::string question = TextOf("Question");
  gate->NewControl(second.Callback());
  EXPECT_EQ(TextOf("Question"), question) << "no new draw either";
  gate->ButtonAnswer(gate->idGoodAnswers());
  EXPECT_EQ(first.passes, std::vector<bool>{true});
  EXPECT_TRUE(second.passes.empty());
}

TEST(ParentalGate, TheDatasFormHandsTheCallersArrayBack) {
  engine::testing::World world;
  LoadGate(world);
  ParentalCheckManager* gate = ParentalCheckManager::Instance();
  std::vector<std::pair<bool, std::string>> got;
  gate->NewControl(
      [&](bool pass, const ParentalCheckManager::Datas& d) {
        // any_cast throws unless the stored type is exactly std::string. That is why the caller
        // wraps its literal, which would otherwise be stored as a const char*.
        got.emplace_back(pass, std::any_cast<std::string>(d.at(0)));
      },
      {std::any(std::string("https://store.example/app"))});
  EXPECT_EQ(gate->type(), TypeCheck::Datas);
  // Adding 2 modulo 4 gives a wrong slot whatever the right one is: 3 becomes 1.
  gate->ButtonAnswer((gate->idGoodAnswers() + 2) % 4);
  gate->ButtonAnswer(gate->idGoodAnswers());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], std::make_pair(false, std::string("https://store.example/app")));
  EXPECT_EQ(got[1], std::make_pair(true, std::string("https://store.example/app")));
}

TEST(ParentalGate, DisablingTheManagerResetsAtOnce) {
  engine::testing::World world;
  LoadGate(world);
  ParentalCheckManager* gate = ParentalCheckManager::Instance();
  Calls calls;
  gate->NewControl(calls.Callback());
  // No frame is stepped after this, so the reset has to come from the disabling itself.
  gate->enabled(false);
  EXPECT_EQ(gate->type(), TypeCheck::None);
  gate->ButtonAnswer(0);
  gate->ButtonAnswer(1);
  EXPECT_TRUE(calls.passes.empty());
}

TEST(ParentalGate, ASecondGateInTheSceneDestroysItsOwnObject) {
  engine::testing::World world;
  LoadGate(world, R"({"template": "templates/ParentalGate.template.json", "name": "Second"})");
  // Gives the second gate a frame to remove itself before the remaining ones are counted.
  world.Step();
  auto gates = engine::FindObjectsOfType<ParentalCheckManager>(true);
  ASSERT_EQ(gates.size(), 1u);
  EXPECT_EQ(gates[0]->gameObject()->name(), "ParentalGate");
  EXPECT_EQ(ParentalCheckManager::Instance(), gates[0]);
  EXPECT_FALSE(Panel()->activeSelf()) << "the gate starts hidden";
  // The streamed message is evaluated only when the check fails, so front() isn't called on an
  // empty list.
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST(ParentalGate, NoGateInTheSceneGivesNone) {
  engine::testing::World world;
  world.LoadSceneJson("Empty", R"({"objects": [{"name": "Nothing"}]})");
  world.Step();
  EXPECT_EQ(ParentalCheckManager::Instance(), nullptr);
}

// Through the template as a grown-up uses it: the gate draws above all other
// UI, and any answer hides the panel, so tapping at random passes one time in
// four at most.
TEST(ParentalGateTemplate, AnyAnswerTappedCallsBackOnceAndClosesThePanel) {
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "right answer" : "wrong answer");
    engine::testing::World world;
    LoadGate(world);
    ParentalCheckManager* gate = ParentalCheckManager::Instance();
    EXPECT_EQ(gate->GetComponent<engine::Canvas>()->sortingOrder(), 32767);
    Calls calls;
    gate->NewControl(calls.Callback());
    world.Step();
    const int good = gate->idGoodAnswers();
    const int slot = right ? good : (good + 3) % 4;
    Tap(world, CentreOf("Answer" + std::to_string(slot)));
    EXPECT_EQ(calls.passes, std::vector<bool>{right});
    EXPECT_FALSE(Panel()->activeSelf());
    // The tap hides the panel right away, but type() returns to None only after a further frame.
    world.Step();
    EXPECT_EQ(gate->type(), TypeCheck::None);
    // The hidden buttons take no more taps.
    Tap(world, CentreOf("Answer" + std::to_string(good)));
    EXPECT_EQ(calls.passes.size(), 1u);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
  }
}

TEST(ParentalGateTemplate, TheCloseButtonAndTheBackKeyHideThePanel) {
  engine::testing::World world;
  LoadGate(world);
  ParentalCheckManager* gate = ParentalCheckManager::Instance();
  Calls calls;
  gate->NewControl(calls.Callback());
  world.Step();
  Tap(world, CentreOf("Close"));
  EXPECT_FALSE(Panel()->activeSelf());
  world.Step();
  EXPECT_EQ(gate->type(), TypeCheck::None);
  EXPECT_TRUE(Exit::Instance()->stack().empty()) << "closing takes it off the back key's stack";

  // Can open again because the step after the close button has already reset the gate.
  gate->NewControl(calls.Callback());
  world.Step();
  world.PressKey(engine::KeyCode::Escape);
  world.Step(2);
  EXPECT_FALSE(Panel()->activeSelf());
  EXPECT_EQ(gate->type(), TypeCheck::None);
  EXPECT_FALSE(world.LogContains("Exit application")) << "the back key closed the gate only";
  // Closing isn't reported as a wrong answer. A caller gets no callback at all, so it can't wait
  // for one to learn that the gate has closed.
  EXPECT_TRUE(calls.passes.empty());
}

TEST(ParentalGateTemplate, TheGrownUpLineFollowsTheDeviceLanguage) {
  struct Case {
    const char* locale;
    const char* title;
    const char* ask;
  };
  for (const Case& c : {Case{"en_GB", "For grown-ups", "Please ask a grown-up for help!"},
                        Case{"zh_CN", "家长专区", "请找大人来帮忙哦！"},
                        Case{"zh_TW", "家長專區", "請找大人來幫忙喔！"}}) {
    SCOPED_TRACE(c.locale);
    engine::testing::World world;
    // Set before the gate is loaded, in a world of its own for each case. The two Chinese cases
    // differ only in region, so the region has to choose between simplified and traditional
    // characters.
    world.DeviceLanguage(c.locale);
    LoadGate(world);
    ParentalCheckManager::Instance()->NewControl([](bool) {});
    EXPECT_EQ(TextOf("Title"), c.title);
    EXPECT_EQ(TextOf("AskGrownUp"), c.ask);
  }
}
