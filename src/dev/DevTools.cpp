/*
 * Builds the developer's object once and then toggles the free-flying camera from its update. The
 * read-out and the screenshot component are added at install, while FreeFlyCamera is added to the
 * main camera on the first F2 press.
 */
#include "src/dev/DevTools.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/services/Application.h"
#include "src/dev/FPSDisplay.h"
#include "src/dev/FreeFlyCamera.h"
#include "src/dev/TransparentScreenshot.h"

namespace Corvale::Utils {

DevTools* DevTools::Install() {
  if (!engine::Application::isEditor()) return nullptr;
  auto* go = engine::GameObject::New("DevTools");
  engine::DontDestroyOnLoad(go);
  go->AddComponent<FPSDisplay>();
  go->AddComponent<TransparentScreenshot>();
  engine::Debug::Log("Developer tools: F2 free-flying camera, F12 transparent screenshot");
  return go->AddComponent<DevTools>();
}

void DevTools::OnUpdate() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::F2)) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  // Looked up again on each press, so a different main camera gets a component of its own.
  auto* fly = cam->gameObject()->GetComponent<FreeFlyCamera>();
  if (!fly) {
    cam->gameObject()->AddComponent<FreeFlyCamera>();
    engine::Debug::Log("Free-flying camera on");
    // Leaves here because the new component counts as on; falling through would toggle it off in
    // the same press.
    return;
  }
  fly->enabled(!fly->enabled());
  engine::Debug::Log(fly->enabled() ? "Free-flying camera on" : "Free-flying camera off");
}

}  // namespace Corvale::Utils
