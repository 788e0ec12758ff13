/*
 * Keeps the process-wide app settings in one static, made on first use, that the paired getters
 * and setters share; only Quit reaches into the running engine.
 */
#include "engine/app/Application.h"

#include <cstdlib>
#include <system_error>

#include "engine/BuildSettings.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {
struct AppState {
  std::filesystem::path dataPath;
  std::filesystem::path contentPath = build::kContentDir;
  bool editor = false;
  int targetFrameRate = 60;
};
AppState& A() {
  static AppState s;
  return s;
}
}  // namespace

std::string Application::persistentDataPath() {
  auto& a = A();
  // Resolved once, unless a path was set before: XDG_DATA_HOME=/data gives a folder under /data,
  // and an unset or empty variable falls back to the temp folder.
  if (a.dataPath.empty()) {
    const char* home = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base = home && *home ? home : std::filesystem::temp_directory_path();
    a.dataPath = base / "fablewick";
  }
  // Runs on each call, so a folder deleted meanwhile comes back; errors are ignored and the path
  // is returned regardless.
  std::error_code ec;
  std::filesystem::create_directories(a.dataPath, ec);
  return a.dataPath.string();
}
void Application::persistentDataPath(const std::filesystem::path& p) {
  A().dataPath = p;
}
std::string Application::contentPath() {
  return A().contentPath.string();
}
void Application::contentPath(const std::filesystem::path& p) {
  A().contentPath = p;
}
void Application::Quit() {
  if (Engine::HasCurrent()) Engine::Current().Quit();
}
bool Application::isEditor() {
  return A().editor;
}
void Application::isEditor(bool on) {
  A().editor = on;
}
int Application::targetFrameRate() {
  return A().targetFrameRate;
}
void Application::targetFrameRate(int fps) {
  A().targetFrameRate = fps;
}

}  // namespace engine
