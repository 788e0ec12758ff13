/*
 * Checks that link and mail buttons open a URL only through the parental gate, and how mail URLs
 * are built. The click tests load the gate with a button beside the component, tap the button and
 * then an answer, and read the result from Application::openedURLs and the world's error lines.
 * The escaping and address tests call SendMail's functions directly, without a gate.
 */
#include <gtest/gtest.h>

#include "engine/BuildSettings.h"
#include "engine/services/Application.h"
#include "src/gate/LaunchLink.h"
#include "src/gate/SendMail.h"
#include "tests/src/gate/GateFixture.h"

using namespace gatetest;
using Corvale::Tools::SendMail;
using engine::Application;

namespace {

// A button with a link or mail component, at the bottom-left of the screen,
// on a canvas below the gate's.
std::string LinkButton(const std::string& component) {
  // Anchors and pivot at (0, 0) with a size of 120 by 120 put the button's centre at (60, 60), the
  // point the tests tap. The component text is inserted after the Button on the same object, so it
  // must be a complete JSON node.
  return R"({"name": "Canvas", "layer": 5, "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
     "children": [{"name": "LinkButton", "layer": 5, "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                            "sizeDelta": [120, 120], "anchoredPosition": [0, 0]}},
       {"type": "Image"}, {"type": "Button"}, )" +
         component + "]}]}";
}

// Taps the link button, then the right or a wrong answer of the gate.
void ClickAndAnswer(engine::testing::World& world, bool right) {
  Tap(world, {60, 60});
  ParentalCheckManager* gate = ParentalCheckManager::Instance();
  // In a helper this assertion leaves only the helper; the calling test goes on to its own checks.
  ASSERT_EQ(gate->type(), ParentalCheckManager::TypeCheck::Simple) << "the click opened the gate";
  const int good = gate->idGoodAnswers();
  // The good answer is read after the gate has opened. Adding one modulo 4 picks a wrong one that
  // still exists: with 3 as the good answer, it taps 0.
  Tap(world, CentreOf("Answer" + std::to_string(right ? good : (good + 1) % 4)));
}

}  // namespace

// Each pass has its own world and gate. The wrong answer must leave the list empty, and the right
// one must add the link exactly once.
TEST(LaunchLink, OpensItsLinkOnlyAfterTheRightAnswer) {
  for (bool right : {false, true}) {
    SCOPED_TRACE(right ? "right" : "wrong");
    engine::testing::World world;
    LoadGate(world, LinkButton(R"({"type": "Corvale.Tools.LaunchLink",
                                   "fields": {"link": "https://store.example/fablewick"}})"));
    ClickAndAnswer(world, right);
    EXPECT_EQ(Application::openedURLs(),
              right ? std::vector<std::string>{"https://store.example/fablewick"}
                    : std::vector<std::string>{});
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
  }
}

TEST(LaunchLink, ARefusedSchemeOpensNothing) {
  engine::testing::World world;
  LoadGate(world, LinkButton(R"js({"type": "Corvale.Tools.LaunchLink",
                                   "fields": {"link": "javascript:alert(1)"}})js"));
  // The right answer is given, so the empty list comes from the refusal of the link and not from
  // the gate. The refusal logs one error line.
  ClickAndAnswer(world, true);
  EXPECT_TRUE(Application::openedURLs().empty());
  EXPECT_EQ(world.Errors().size(), 1u);
}

TEST(LaunchLink, WithoutAButtonItSaysSoAndStaysInert) {
  struct Case {
    const char* type;
    const char* error;
  };
  for (const Case& c : {Case{"Corvale.Tools.LaunchLink", "No Button Component to launch."},
                        Case{"Corvale.Tools.SendMail", "No Button Component to send."}}) {
    engine::testing::World world;
    LoadGate(world,
             std::string(R"({"name": "Plain", "components": [{"type": ")") + c.type + R"("}]})");
    // The error is logged while the scene loads and takes its first step, without any tap.
    // Comparing the whole list also rules out further lines.
    EXPECT_EQ(world.Errors(), std::vector<std::string>{c.error});
  }
}

// No fields are set, so the component's own defaults are used. The empty body still leaves its
// "body=" key in the URL.
TEST(SendMail, TheDefaultMailGoesToTheSupportAddressAsABugReport) {
  engine::testing::World world;
  LoadGate(world, LinkButton(R"({"type": "Corvale.Tools.SendMail"})"));
  ClickAndAnswer(world, true);
  EXPECT_EQ(Application::openedURLs(),
            std::vector<std::string>{std::string("mailto:") + engine::build::kSupportMail +
                                     "?subject=Bug+report&body="});
}

// A space becomes a plus, and other escaped characters are written byte by byte in UTF-8: "é" is
// two bytes and gives %c3%a9, while "中" is three and gives %e4%b8%ad.
TEST(SendMail, EscapingIsFormEncodingWithLowercaseHex) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  const Case cases[] = {
      {"Bug report", "Bug+report"},
      {"a&b", "a%26b"},
      {"why?", "why%3f"},
      {"@;:<>=\"'/\\!#%+$,{}|^[]`",
       "%40%3b%3a%3c%3e%3d%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
      {"keep-_.~*()09AZaz", "keep-_.~*()09AZaz"},
      {"line\nnext\ttab", "line%0anext%09tab"},
      {"été 中", "%c3%a9t%c3%a9+%e4%b8%ad"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SendMail::Escape(c.text), c.escaped) << c.text;
  // Subject and body are escaped while this address appears as it was given. The plus in "1+1"
  // must become %2b, since a bare plus stands for a space.
  EXPECT_EQ(SendMail::MailUrl("help@x.example", "Hi & bye?", "1+1"),
            "mailto:help@x.example?subject=Hi+%26+bye%3f&body=1%2b1");
}

// The three addresses contain a question mark, an ampersand and a space. Each is refused with one
// error line, hence the count of 3.
TEST(SendMail, AnAddressThatWouldAddFieldsOfItsOwnIsRefused) {
  engine::testing::World world;
  for (const char* bad : {"a@x.example?bcc=all@y.example", "a@x.example&cc=b", "a @x.example"})
    SendMail::OpenMail(bad, "s", "b");
  EXPECT_TRUE(Application::openedURLs().empty());
  EXPECT_EQ(world.Errors().size(), 3u);
}

TEST(OutboundLinks, AComponentDestroyedBesideItsButtonNoLongerOpensTheGate) {
  for (const char* type : {"Corvale.Tools.LaunchLink", "Corvale.Tools.SendMail"}) {
    SCOPED_TRACE(type);
    engine::testing::World world;
    LoadGate(world, LinkButton(std::string(R"({"type": ")") + type + R"(", "fields": {}})"));
    engine::GameObject* button = world.Find("LinkButton");
    ASSERT_NE(button, nullptr);
    // One loop body serves both types: the first lookup finds nothing when the object carries
    // SendMail, and the second one then does.
    engine::Component* link = button->GetComponent<Corvale::Tools::LaunchLink>();
    if (!link) link = button->GetComponent<SendMail>();
    ASSERT_NE(link, nullptr);
    engine::Destroy(link);
    // Lets the destruction take effect before the tap. The Button itself remains and can still be
    // clicked, so the test shows that the component's listener is gone from it.
    world.Step();
    Tap(world, {60, 60});
    EXPECT_FALSE(Panel()->activeSelf()) << "the click opened the gate for a component that is gone";
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
  }
}
