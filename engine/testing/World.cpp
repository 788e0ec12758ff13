/*
 * Builds an engine with the game's modules around a test's options, and takes it down again. The
 * constructor first points the process-wide services, log and random generator at this world, then
 * creates the engine and its modules; the destructor goes the other way, engine first. In between,
 * tests load scenes, push input events into the engine's queue and step frames, while a log sink
 * collects lines for the query methods. Because that outer state is process-wide, two worlds alive
 * at once would share it.
 */
#include "engine/testing/World.h"

#include <atomic>
#include <random>

#include "engine/animation/AnimationModule.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/app/AppLifecycle.h"
#include "engine/app/StandardModules.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFile.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/JsonValue.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleModule.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/Physics2DWorld.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/GLRenderDevice.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Application.h"
#include "engine/services/BackgroundWriter.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UiTypes.h"

namespace engine::testing {
namespace {
// The random number keeps processes apart and the counter keeps worlds within one process apart,
// so parallel test runs do not share a folder.
std::filesystem::path MakeDataFolder() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() /
             ("fablewick-world-" + std::to_string(rd()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(dir);
  return dir;
}
}  // namespace

World::World() : World(Options{}) {}

// Ownership is decided from the option, since dataPath_ is never empty once it is initialized.
// Only a folder made here is removed by the destructor.
World::World(Options options)
    : options_(options),
      dataPath_(options.dataPath.empty() ? MakeDataFolder() : options.dataPath),
      ownsDataPath_(options.dataPath.empty()) {
  std::filesystem::create_directories(dataPath_);
  Debug::EchoToStderr(options_.echoLog);
  // Added before the engine exists, so lines logged while it is set up are caught too. The sink
  // holds this, so it must be removed before the world is gone.
  sink_ = Debug::AddSink([this](LogLevel level, std::string_view line) {
    log_.push_back({level, std::string(line)});
  });
  Application::persistentDataPath(dataPath_);
  Application::ResetServices();
  // Opened links and shared pictures are recorded, never handed to the desktop.
  Application::urlHandler([](const std::string&) {});
  Application::pictureHandler([](const std::string&) {});
  // The generator is shared by the process; seeding it for each world keeps a test's random
  // numbers independent of the tests run before it.
  Random::InitState(options_.seed);
  engine_ = std::make_unique<Engine>();
  RegisterPhysicsTypes();
  RegisterAnimationTypes();
  RegisterParticleTypes();
  RegisterAudioTypes();
  RegisterRenderTypes();
  RegisterUiTypes();
  // The game's modules in the game's order; audio on the silent device.
  StandardModules modules;
  // Must come before hasGL_ is read below, because MakeDevice sets it.
  modules.device = MakeDevice();
  // As the game's headless runs: each frame is finished, so the driver never
  // piles up frames it has not drawn yet.
  if (hasGL_) modules.present = [device = modules.device.get()] { device->Finish(); };
  modules.screenWidth = options_.screenWidth;
  modules.screenHeight = options_.screenHeight;
  modules.antiAliasing = 4;  // the game's picture
  modules.AddTo(*engine_);
  const auto& in = options_.safeInsets;
  Screen::SetSafeInsets(in.left, in.top, in.right, in.bottom);
}

// Returns null when GL was not asked for or could not be had, which leaves drawing to the null
// renderer. A GL device that reports not ok is dropped and ends in the same error line as a
// missing context, so a test goes on without pixels and can check hasGL().
std::unique_ptr<RenderDevice> World::MakeDevice() {
  std::unique_ptr<RenderDevice> device;
  if (options_.gl) {
    SdlPlatform* p = SdlPlatform::SharedOffscreen(options_.gles);
    if (p->ok()) {
      p->MakeCurrent();
      auto gl = std::make_unique<GLRenderDevice>(options_.gles, false);
      if (gl->ok()) device = std::move(gl);
    }
    if (!device) Debug::LogError("World: no offscreen GL context; drawing with the null renderer");
  }
  hasGL_ = device != nullptr;
  return device;
}

World::~World() {
  // GL calls act on whichever context is current, and another world may have switched contexts
  // since. This world's context is made current again before the engine and its device are
  // released.
  if (hasGL_) SdlPlatform::SharedOffscreen(options_.gles)->MakeCurrent();
  engine_.reset();
  // Writes still queued for this world's folder land before it goes.
  BackgroundWriter::Flush();
  Application::ResetServices();
  // Removed only after the engine is gone, so lines logged during its teardown still have a live
  // log_ to go to.
  Debug::RemoveSink(sink_);
  Debug::EchoToStderr(true);
  std::error_code ec;
  // The error_code form does not throw when the folder cannot be removed, as a throw from a
  // destructor would end the process.
  if (ownsDataPath_) std::filesystem::remove_all(dataPath_, ec);
}

// Old scenes are unloaded before the new one is created, so references to their objects must not
// be kept across this call. The new scene is already active while build runs, and an empty build
// function gives an empty scene.
Scene& World::LoadScene(const std::string& name, const std::function<void(Scene&)>& build) {
  for (Scene* s : engine_->loadedScenes()) engine_->UnloadScene(*s);
  Scene& scene = engine_->CreateScene(name);
  engine_->SetActiveScene(scene);
  engine_->BeginBuild(scene);
  if (build) build(scene);
  engine_->EndBuild(scene);
  return scene;
}

Scene& World::LoadSceneJson(const std::string& name, std::string_view json) {
  ContentReader reader(name, "Scene load error");
  reader.assets(engine_->GetModule<AssetDatabase>());
  JsonDocument doc;
  std::string error;
  const bool parsed = doc.Parse(json, error);
  if (!parsed) reader.Error(error);
  // Runs even when the text did not parse, so the previous scenes are replaced either way. The
  // lambda may capture doc and reader by reference because LoadScene calls it before returning.
  return LoadScene(name, [&](Scene& scene) {
    if (parsed) SceneLoader::BuildScene(doc.root(), scene, reader);
  });
}

void World::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Frame(options_.deltaTime);
}

// The loop ends only as the engine's clock advances, so it needs a positive deltaTime and a world
// in the foreground. The small tolerance absorbs rounding: for 0.5 seconds at 1/60, thirty frames
// that sum to 0.4999999 are enough, and no extra frame runs.
void World::StepSeconds(float seconds) {
  double end = engine_->time().time + seconds;
  while (engine_->time().time + 1e-6 < end) Step();
}

// Touches tell their state by the phase and leave the flag after it false; mouse buttons and keys
// leave the phase empty and use that flag for down or up. The number before the phase is the
// finger, the button or the key code.
void World::TouchDown(int f, Vector2 p) {
  engine_->input().Push({InputState::Event::TouchEv, f, TouchPhase::Began, false, p});
}
void World::TouchMove(int f, Vector2 p) {
  engine_->input().Push({InputState::Event::TouchEv, f, TouchPhase::Moved, false, p});
}
void World::TouchUp(int f, Vector2 p) {
  engine_->input().Push({InputState::Event::TouchEv, f, TouchPhase::Ended, false, p});
}
void World::TouchCancel(int f, Vector2 p) {
  engine_->input().Push({InputState::Event::TouchEv, f, TouchPhase::Canceled, false, p});
}
void World::MouseMove(Vector2 p) {
  engine_->input().Push({InputState::Event::MouseMove, 0, {}, false, p});
}
void World::MouseDown(Vector2 p, int b) {
  engine_->input().Push({InputState::Event::MouseButton, b, {}, true, p});
}
void World::MouseUp(Vector2 p, int b) {
  engine_->input().Push({InputState::Event::MouseButton, b, {}, false, p});
}
void World::KeyDown(KeyCode k) {
  engine_->input().Push({InputState::Event::Key, static_cast<int>(k), {}, true, {}});
}
void World::KeyUp(KeyCode k) {
  engine_->input().Push({InputState::Event::Key, static_cast<int>(k), {}, false, {}});
}
void World::PressKey(KeyCode k) {
  KeyDown(k);
  KeyUp(k);
}

void World::EnterBackground() {
  AppLifecycle::EnterBackground();
}
void World::EnterForeground() {
  AppLifecycle::EnterForeground();
}
void World::LowMemory() {
  AppLifecycle::LowMemory();
}

void World::DeviceLanguage(const std::string& localeCode) {
  Application::systemLanguage(localeCode);
}

GameObject* World::Find(const std::string& name) const {
  GameObject* found = nullptr;
  engine_->ForEachObject([&](GameObject* go) {
    // The walk goes on after a match, so the check on found is what keeps the first object rather
    // than the last.
    if (!found && go->name() == name) found = go;
  });
  return found;
}

bool World::LogContains(std::string_view text) const {
  return LogCount(text) > 0;
}

// Counts lines, not occurrences: a line holding the text twice counts once. An empty text matches
// every line.
int World::LogCount(std::string_view text) const {
  int n = 0;
  for (auto& l : log_)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

// Returns copies, so the result stays valid after ClearLog or further logging.
std::vector<std::string> World::Errors() const {
  std::vector<std::string> out;
  for (auto& l : log_)
    if (l.level == LogLevel::Error) out.push_back(l.text);
  return out;
}

}  // namespace engine::testing
