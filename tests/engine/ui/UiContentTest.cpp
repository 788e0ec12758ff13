/*
 * Builds a whole menu from authored JSON and uses it as a player would: the text is parsed,
 * SceneLoader turns it into objects, a Step lets the layout run, and a tap goes through the event
 * system to the button. Position, click count and label text together show that the fields reached
 * their components.
 */
#include <gtest/gtest.h>

#include "engine/assets/ContentReader.h"
#include "engine/assets/SceneLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

using namespace uitest;

TEST(UiContent, AnAuthoredCanvasLoadsAndItsButtonClicks) {
  const char* scene = R"({"objects": [
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Canvas", "layer": 5, "components": [
       {"type": "RectTransform"},
       {"type": "Canvas", "fields": {"sortingOrder": 3}}],
     "children": [
       {"name": "Menu", "layer": 5, "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                                               "pivot": [0, 0], "sizeDelta": [200, 300],
                                               "anchoredPosition": [100, 100]}},
          {"type": "VerticalLayoutGroup", "fields": {
             "padding": {"left": 10, "right": 10, "top": 20, "bottom": 0}, "spacing": 5,
             "childAlignment": "UpperCenter"}}],
        "children": [
          {"name": "Play", "layer": 5, "components": [
             {"type": "RectTransform", "fields": {"sizeDelta": [100, 50]}},
             {"type": "Image", "fields": {"color": [1, 0.5, 0, 1]}},
             {"type": "Button", "id": "play", "fields": {"interactable": true}}],
           "children": [
             {"name": "Label", "layer": 5, "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                     "sizeDelta": [0, 0]}},
                {"type": "Text", "fields": {"text": "Play 开始", "fontSize": 20,
                                            "alignment": "MiddleCenter",
                                            "raycastTarget": false}}]}]}]}]}]})";
  engine::testing::World world;
  engine::Button* play = nullptr;
  world.LoadScene("Authored", [&](engine::Scene& s) {
    engine::ContentReader reader("ui.scene.json");
    // A failed ASSERT leaves only this lambda, so the null check on the button further down is
    // what stops the test.
    ASSERT_TRUE(engine::SceneLoader::BuildScene(engine::Json::parse(scene), s, reader));
  });
  world.Step();
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
  play = engine::FindObjectOfType<engine::Button>();
  ASSERT_NE(play, nullptr);
  int clicks = 0;
  play->onClick.AddListener([&] { ++clicks; });
  // The layout puts Play at the top centre of the menu: x 150..250, y 330..380.
  engine::Vector3 c[4];
  play->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
  // The menu spans x 100 to 300 and y 100 to 400. Centring 100 units between the paddings gives x
  // = 150, and 400 - 20 - 50 gives y = 330.
  EXPECT_EQ(engine::Vector2(c[0]), engine::Vector2(150, 330));
  // The label covers the whole button, but its raycastTarget is false, so the tap reaches the
  // button.
  Tap(world, {200, 350});
  EXPECT_EQ(clicks, 1);
  auto* label = engine::FindObjectOfType<engine::Text>();
  EXPECT_EQ(label->text(), "Play 开始");
  // Six visible characters need more than five quads, so the Chinese ones must be laid out too.
  EXPECT_GT(label->mesh().quads.size(), 5u);
}
