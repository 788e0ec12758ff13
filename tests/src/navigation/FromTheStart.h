#pragma once
// A test world that starts the game as `./run` does, from the first scene, at
// 30 frames a second, with the steps and names the navigation tests share.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "src/Registration.h"
#include "src/game/flow/GameMode.h"
#include "src/navigation/Transition.h"

namespace navtest {

using Corvale::Fablewick::GameMode;
using Corvale::Tools::Transition;
using Corvale::Tools::TransitionEvent;
using Corvale::Tools::TransitionState;
using engine::GameObject;
using engine::Vector2;
using engine::testing::World;
using Phase = GameMode::States;

constexpr int kRate = 30;

// Taps the middle of a UI object, as a finger would.
inline void TapMiddle(World& world, const std::string& name) {
  GameObject* go = world.Find(name);
  ASSERT_NE(go, nullptr) << name;
  engine::Vector3 c[4];
  engine::RectTransform::Of(go)->GetWorldCorners(c);
  const Vector2 at((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
  world.TouchDown(0, at);
  world.Step();
  world.TouchUp(0, at);
  world.Step();
}

class FromTheStart : public ::testing::Test {
 protected:
  FromTheStart() : world(Opts()) {}

  static World::Options Opts() {
    World::Options o;
    o.deltaTime = 1.0f / kRate;
    return o;
  }

  // The first scene as the game loads it; nothing else is made up front.
  void LoadStart() {
    Corvale::RegisterAllTypes();
    engine::Scene& scene = world.LoadScene("Start", nullptr);
    ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/Start.scene.json", scene));
  }

  bool StepUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * kRate) && !done(); ++i) world.Step();
    return done();
  }

  // A scene load parses its file on a worker thread: frames alone may outrun
  // it, so this also gives the worker real time (at most 20 s).
  bool StepUntilLoaded(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < end) {
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  // The overlay has finished opening on the scene it brought in.
  bool TransitionDone() {
    return StepUntil([] { return !Transition::Instance()->loading; }, 4);
  }

  // A level's first flight has reached its first object.
  bool Painting() {
    return StepUntil([] { return GameMode::Instance()->currentState() == Phase::Paint; }, 6);
  }

  // Home again: the menu is active and the overlay has finished with it.
  // The menu loads on a worker: wait for it in real time, as on the way in, so
  // a busy machine does not run the frames out before it is read.
  bool BackInTheMenu() {
    return StepUntilLoaded([&] { return Active() == "Menu" && !Transition::Instance()->loading; });
  }

  std::string Active() {
    engine::Scene* s = world.engine().activeScene();
    return s ? s->name() : "";
  }

  void Tap(const std::string& name) { TapMiddle(world, name); }

  World world;
};

}  // namespace navtest
