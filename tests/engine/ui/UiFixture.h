#pragma once
// Small builders for UI tests: a canvas filling the world's screen (1280 x 720
// by default) with an event system, and elements placed by their bottom-left
// corner in canvas units.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"

namespace uitest {

using engine::GameObject;
using engine::Vector2;

inline GameObject* NewCanvas(const std::string& name, int sortingOrder = 0) {
  GameObject* go = GameObject::New(name);
  go->layer(engine::kUILayer);
  go->AddComponent<engine::Canvas>()->sortingOrder(sortingOrder);
  return go;
}

inline GameObject* NewEventSystem() {
  GameObject* go = GameObject::New("EventSystem");
  go->AddComponent<engine::EventSystem>();
  return go;
}

/// A child of parent anchored at its bottom-left, spanning (x, y) .. (x + w, y + h).
inline GameObject* NewElement(const std::string& name, GameObject* parent, float x, float y,
                              float w, float h) {
  GameObject* go = GameObject::New(name);
  go->layer(engine::kUILayer);
  go->transform()->SetParent(parent->transform(), false);
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->anchorMin({0, 0});
  rt->anchorMax({0, 0});
  rt->pivot({0, 0});
  rt->sizeDelta({w, h});
  rt->anchoredPosition({x, y});
  return go;
}

/// A button: an image with a Button whose clicks are counted in clicks.
inline engine::Button* NewButton(const std::string& name, GameObject* parent, float x, float y,
                                 float w, float h, int* clicks) {
  GameObject* go = NewElement(name, parent, x, y, w, h);
  go->AddComponent<engine::Image>();
  auto* b = go->AddComponent<engine::Button>();
  if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
  return b;
}

/// A finger tap at p: down in one frame, up in the next.
inline void Tap(engine::testing::World& world, Vector2 p, int finger = 0) {
  world.TouchDown(finger, p);
  world.Step();
  world.TouchUp(finger, p);
  world.Step();
}

}  // namespace uitest
