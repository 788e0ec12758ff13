// SDL's application events, and a minimised and restored window on the
// desktop, reach the game as the platform's application events.
#include "engine/platform/SdlPlatform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

using engine::Platform;
using engine::SdlPlatform;

namespace {
void Push(Uint32 type, Uint8 windowEvent = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_WINDOWEVENT) e.window.event = windowEvent;
  SDL_PushEvent(&e);
}
}  // namespace

TEST(SdlPlatform, ApplicationAndWindowEventsBecomeAppEvents) {
  SdlPlatform* p = SdlPlatform::SharedOffscreen();
  if (!p->ok()) GTEST_SKIP() << "no offscreen SDL window";
  p->PollEvents([](const engine::InputState::Event&) {});
  p->TakeAppEvents();

  using E = Platform::AppEvent;
  Push(SDL_APP_WILLENTERBACKGROUND);
  Push(SDL_APP_DIDENTERBACKGROUND);
  Push(SDL_APP_LOWMEMORY);
  Push(SDL_APP_WILLENTERFOREGROUND);  // nothing yet: the app is not back
  Push(SDL_APP_DIDENTERFOREGROUND);
  // The desktop: restored only counts after minimised (a maximised window
  // restored is no return from the background).
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
  p->PollEvents([](const engine::InputState::Event&) {});
  EXPECT_EQ(p->TakeAppEvents(),
            (std::vector<E>{E::EnterBackground, E::EnterBackground, E::LowMemory,
                            E::EnterForeground, E::EnterBackground, E::EnterForeground}));
  EXPECT_TRUE(p->TakeAppEvents().empty());
}
