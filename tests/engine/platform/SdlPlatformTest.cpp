// SDL's application events, and a minimised and restored window on the
// desktop, reach the game as the platform's application events.
#include "engine/platform/SdlPlatform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"

using engine::Platform;
using engine::SdlPlatform;

namespace {
void Push(Uint32 type, Uint8 windowEvent = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_WINDOWEVENT) e.window.event = windowEvent;
  SDL_PushEvent(&e);
}
// What a GL world's camera clears its target to, read back; nothing without GL.
engine::Color ClearedOnGL(engine::Color colour) {
  engine::testing::World::Options o;
  o.gl = true;
  engine::testing::World world(o);
  if (!world.hasGL()) return {};
  engine::Camera* cam = nullptr;
  world.LoadScene("S", [&](engine::Scene&) {
    cam = engine::GameObject::New("Cam")->AddComponent<engine::Camera>();
  });
  cam->backgroundColor = colour;
  auto rt = std::make_shared<engine::RenderTexture>(8, 8);
  cam->targetTexture = rt;
  cam->Render();
  engine::RenderTexture::active(rt);
  engine::Texture2D t(8, 8);
  t.ReadPixels(engine::Rect(0, 0, 8, 8), 0, 0);
  engine::RenderTexture::active(nullptr);
  cam->targetTexture = nullptr;
  return t.GetPixel(3, 3);
}
}  // namespace

// A test program closes the shared context before it exits, so the driver
// frees what its last frames held; a world made after that draws on a new one.
TEST(SdlPlatform, TheSharedContextClosesAndANewOneDraws) {
  if (!SdlPlatform::SharedOffscreen()->ok()) GTEST_SKIP() << "no offscreen GL context";
  EXPECT_EQ(ClearedOnGL(engine::Color(1, 0, 0, 1)), engine::Color(1, 0, 0, 1));
  SdlPlatform::ReleaseSharedOffscreen();
  ASSERT_TRUE(SdlPlatform::SharedOffscreen()->ok());
  EXPECT_EQ(ClearedOnGL(engine::Color(0, 0, 1, 1)), engine::Color(0, 0, 1, 1));
}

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
