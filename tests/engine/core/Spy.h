#pragma once
// A behaviour that records each lifecycle call as "<name>.<Event>" in a shared journal.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace enginetest {

using Journal = std::vector<std::string>;

class Spy : public engine::Behaviour {
 public:
  Spy() = default;
  Spy(Journal* j, std::string n) : journal(j), tagName(std::move(n)) {}

  void OnCreate() override { Note("Create"); }
  void OnEnable() override { Note("Enable"); }
  void OnStart() override { Note("Start"); }
  void OnUpdate() override {
    if (logUpdates) Note("Update");
  }
  void OnLateUpdate() override {
    if (logUpdates) Note("LateUpdate");
  }
  void OnDisable() override { Note("Disable"); }
  void OnDestroy() override { Note("Destroy"); }

  void Note(const std::string& what) {
    if (journal) journal->push_back(tagName + "." + what);
  }

  Journal* journal = nullptr;
  std::string tagName;
  bool logUpdates = true;
};

/// A module that notes the frame phases it sees.
class PhaseSpy : public engine::EngineModule {
 public:
  explicit PhaseSpy(Journal* j) : journal(j) {}
  void Render() override { journal->push_back("render"); }
  void Animate(float) override { journal->push_back("animate"); }
  Journal* journal;
};

}  // namespace enginetest
