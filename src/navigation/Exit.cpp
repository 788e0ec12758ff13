/*
 * Keeps a stack of registrants and lets each back press resolve the newest one that still exists.
 * Registrants enter through Add and leave by a press in OnUpdate, by UnRegister or
 * ClickAutoResolve, or, once destroyed, when they reach the top. The frame of the last resolving
 * press is remembered, so ButtonHome sees the key as taken whichever of the two updates first.
 */
#include "src/navigation/Exit.h"

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/services/Application.h"
#include "src/navigation/ButtonHome.h"
#include "src/navigation/IBackButtonRegister.h"

namespace Corvale::Tools {

void Exit::Add(IBackButtonRegister* toRegister) {
  if (toRegister) toInterract.emplace_back(toRegister);
}

void Exit::UnRegister(IBackButtonRegister* toUnRegister) {
  DropDestroyedOnTop();
  if (!toInterract.empty() && toUnRegister && toInterract.back().get() == toUnRegister)
    toInterract.pop_back();
}

void Exit::ClickAutoResolve(IBackButtonRegister* toUnRegister) {
  DropDestroyedOnTop();
  if (toInterract.empty() || !toUnRegister || toInterract.back().get() != toUnRegister) return;
  toInterract.pop_back();
  toUnRegister->ToResolve();
}

void Exit::DropDestroyedOnTop() {
  while (!toInterract.empty() && !toInterract.back()) toInterract.pop_back();
}

bool Exit::TakesBackThisFrame() const {
  if (resolvedFrame == engine::Time::frameCount()) return true;
  // Destroyed entries can still lie below the top, so the whole stack is searched for a live one.
  for (const auto& r : toInterract)
    if (r) return true;
  return false;
}

void Exit::OnUpdate() {
  const bool pressed = engine::Input::GetKeyDown(engine::KeyCode::Escape) ||
                       engine::Input::GetButtonDown("Cancel") ||
                       engine::Input::GetKeyDown("escape");
  if (!pressed) return;
  DropDestroyedOnTop();
  if (!toInterract.empty()) {
    engine::Ref<IBackButtonRegister> top = toInterract.back();
    toInterract.pop_back();
    // Popped and stamped before ToResolve: a registrant enabled by that call stays on top, and the
    // emptied stack does not send the same press home.
    resolvedFrame = engine::Time::frameCount();
    top->ToResolve();
    return;
  }
  // In a level the back key goes home: the home button takes it, the game stays.
  if (engine::FindObjectOfType<Corvale::Fablewick::ButtonHome>()) return;
  engine::Debug::Log("Exit application");
  engine::Application::Quit();
}

}  // namespace Corvale::Tools
