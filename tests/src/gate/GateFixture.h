#pragma once
// Shared builders for gate, link and rating tests: a world whose scene holds
// an event system and the parental gate template, and small readers.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/assets/Json.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Registration.h"
#include "src/gate/ParentalCheckManager.h"

namespace gatetest {

using Corvale::Tools::ParentalCheckManager;

/// A scene with an event system, the gate template and extra objects (JSON
/// object nodes, comma-separated, may be empty).
inline std::string GateScene(const std::string& extra = "") {
  return R"({"objects": [
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"template": "templates/ParentalGate.template.json"})" +
         (extra.empty() ? std::string() : ",\n" + extra) + "]}";
}

inline void LoadGate(engine::testing::World& world, const std::string& extra = "") {
  Corvale::RegisterAllTypes();
  world.LoadSceneJson("Gate", GateScene(extra));
  world.Step();
}

/// The first object named name below from (pre-order, inactive ones too).
inline engine::GameObject* FindBelow(engine::Transform* from, const std::string& name) {
  if (!from) return nullptr;
  if (from->gameObject()->name() == name) return from->gameObject();
  for (engine::Transform* c : from->children())
    if (auto* go = FindBelow(c, name)) return go;
  return nullptr;
}

/// An object of the scene's gate by name.
inline engine::GameObject* Find(const std::string& name) {
  ParentalCheckManager* gate = ParentalCheckManager::Instance();
  return gate ? FindBelow(gate->transform(), name) : nullptr;
}

inline engine::GameObject* Panel() {
  ParentalCheckManager* gate = ParentalCheckManager::Instance();
  return gate ? gate->transform()->GetChild(0)->gameObject() : nullptr;
}

inline std::string TextOf(const std::string& object) {
  engine::GameObject* go = Find(object);
  auto* t = go ? go->GetComponentInChildren<engine::Text>(true) : nullptr;
  return t ? t->text() : "<none>";
}

/// The screen centre of a UI object.
inline engine::Vector2 CentreOf(const std::string& object) {
  engine::Vector3 c[4];
  engine::RectTransform::Of(Find(object))->GetWorldCorners(c);
  return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

inline void Tap(engine::testing::World& world, engine::Vector2 p) {
  world.TouchDown(0, p);
  world.Step();
  world.TouchUp(0, p);
  world.Step();
}

/// The settings file on disk as JSON (null when missing).
inline engine::Json SettingsOnDisk(const engine::testing::World& world) {
  std::ifstream in(world.dataPath() / "playerprefs.json");
  if (!in) return engine::Json();
  return engine::Json::parse(in, nullptr, false);
}

}  // namespace gatetest
