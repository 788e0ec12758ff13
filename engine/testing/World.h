#pragma once
// World: a whole engine, headless, for tests. It steps frames with a fixed
// delta, takes injected touches, mouse and keys, captures the log lines, and
// has a data folder of its own (removed with the world).
//
//   engine::testing::World world;
//   world.LoadScene("Level", [](engine::Scene&) { /* build objects */ });
//   world.Step(3);
//   EXPECT_TRUE(world.LogContains("Start Camera movement"));
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {
class RenderDevice;
}

namespace engine::testing {

struct LogLine {
  LogLevel level;
  std::string text;
};

class World {
 public:
  struct Options {
    float deltaTime = 1.0f / 60.0f;
    bool echoLog = false;  // also print log lines to stderr
    unsigned seed = 12345;
    // Rendering: a null renderer unless gl asks for the shared offscreen GL
    // context (pixel tests; gles for OpenGL ES 3.0). Screen size in pixels.
    bool gl = false;
    bool gles = false;
    int screenWidth = 1280;
    int screenHeight = 720;
    // The screen's safe-area insets in pixels (Screen::SetSafeInsets); none
    // by default, whatever an earlier world set.
    struct Insets {
      float left = 0, top = 0, right = 0, bottom = 0;
    } safeInsets;
    // A data folder to use and leave in place (a second world reopening what
    // the first one saved); empty: a fresh temporary one, removed with the world.
    std::filesystem::path dataPath;
  };

  World();
  explicit World(Options options);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Engine& engine() { return *engine_; }

  /// Replaces every loaded scene with a new one built by build; the objects are
  /// awakened in creation order once build returns, as a scene load does.
  Scene& LoadScene(const std::string& name, const std::function<void(Scene&)>& build);

  /// Replaces every loaded scene with one built from scene JSON (the content
  /// format of SceneLoader), awakened as a scene load does. Bad pieces give error
  /// lines (see Errors()); a text that is no scene leaves an empty scene.
  Scene& LoadSceneJson(const std::string& name, std::string_view json);

  /// Runs n frames of deltaTime each.
  void Step(int frames = 1);
  /// Runs frames until at least seconds of game time have passed.
  void StepSeconds(float seconds);
  float deltaTime() const { return options_.deltaTime; }

  // Input, applied at the start of the next frame. Positions in pixels, origin bottom-left.
  void TouchDown(int finger, Vector2 pos);
  void TouchMove(int finger, Vector2 pos);
  void TouchUp(int finger, Vector2 pos);
  void TouchCancel(int finger, Vector2 pos);
  void MouseMove(Vector2 pos);
  void MouseDown(Vector2 pos, int button = 0);
  void MouseUp(Vector2 pos, int button = 0);
  void KeyDown(KeyCode k);
  void KeyUp(KeyCode k);
  /// Key down this frame, up the next.
  void PressKey(KeyCode k);

  /// The device language as a locale code ("fr", "zh_TW"); "" for the machine's.
  void DeviceLanguage(const std::string& localeCode);

  /// The platform's application events, at once, as the game gets them
  /// (AppLifecycle): while in the background Step runs no frames.
  void EnterBackground();
  void EnterForeground();
  void LowMemory();

  const std::vector<LogLine>& log() const { return log_; }
  bool LogContains(std::string_view text) const;
  int LogCount(std::string_view text) const;
  std::vector<std::string> Errors() const;
  void ClearLog() { log_.clear(); }

  /// The first object named name in scene then creation order (persistent scene
  /// included), or null.
  GameObject* Find(const std::string& name) const;

  const std::filesystem::path& dataPath() const { return dataPath_; }
  /// Whether the world draws with GL (false also when gl was asked but no
  /// context could be made: one error line says why).
  bool hasGL() const { return hasGL_; }

 private:
  std::unique_ptr<RenderDevice> MakeDevice();
  Options options_;
  std::filesystem::path dataPath_;
  bool ownsDataPath_ = true;
  std::vector<LogLine> log_;
  int sink_ = 0;
  std::unique_ptr<Engine> engine_;
  bool hasGL_ = false;
};

}  // namespace engine::testing
