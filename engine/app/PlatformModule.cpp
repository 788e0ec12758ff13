/*
 * Connects the platform to the engine: input goes to the recorder and the engine, sizes to the
 * renderer, and app events to AppLifecycle. App events arrive both through the installed handler
 * and through the queue drained in PollEvents, and both end in HandleAppEvent.
 */
#include "engine/app/PlatformModule.h"

#include "engine/app/AppLifecycle.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Screen.h"
#include "engine/services/Application.h"

namespace engine {

namespace {
void HandleAppEvent(Platform::AppEvent a) {
  switch (a) {
    case Platform::AppEvent::EnterBackground:
      AppLifecycle::EnterBackground();
      break;
    case Platform::AppEvent::EnterForeground:
      AppLifecycle::EnterForeground();
      break;
    case Platform::AppEvent::LowMemory:
      AppLifecycle::LowMemory();
      break;
  }
}
}  // namespace

PlatformModule::PlatformModule(Platform& platform, InputRecorder* recorder)
    : platform_(platform), recorder_(recorder) {
  // A plain function: it holds nothing that could outlive this module.
  platform_.appEventHandler(HandleAppEvent);
}

void PlatformModule::PollEvents() {
  Engine& e = Engine::Current();
  // Events are recorded under the next frame number: with frameCount 41 they are stored for frame
  // 42.
  const int frame = e.time().frameCount + 1;
  platform_.PollEvents([&](const InputState::Event& ev) {
    if (recorder_) recorder_->Record(frame, ev);
    e.input().Push(ev);
  });
  if (platform_.TakeResized()) {
    if (auto* rm = e.GetModule<RenderModule>())
      rm->Resize(platform_.drawableWidth(), platform_.drawableHeight());
  }
  for (Platform::AppEvent a : platform_.TakeAppEvents()) HandleAppEvent(a);
  // The platform is called only when the wish changes, not on each poll.
  if (Application::keepScreenOn() != screenOn_) {
    screenOn_ = Application::keepScreenOn();
    platform_.KeepScreenOn(screenOn_);
  }
  if (platform_.quitRequested() && !e.quitRequested()) Application::Quit();
}

}  // namespace engine
