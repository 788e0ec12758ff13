/*
 * Watches for a key press and then renders the main camera into an off-screen target of the
 * screen's size, reads the pixels back and writes them as a PNG. The camera's settings and the
 * active render target are borrowed and put back before the file is written, so a failed save
 * leaves them restored. Capture can also be called directly, without the key.
 */
#include "src/dev/TransparentScreenshot.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/services/Application.h"

namespace Corvale::Utils {

namespace fs = std::filesystem;

void TransparentScreenshot::OnEnable() {
  if (!engine::Application::isEditor()) enabled(false);
}

void TransparentScreenshot::OnUpdate() {
  if (engine::Input::GetKeyDown(key)) Capture();
}

std::string TransparentScreenshot::Capture() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) {
    engine::Debug::LogError("Screenshot: there is no main camera to take a picture with");
    return "";
  }
  // At least one pixel each way, so a zero-sized screen never asks for an empty target.
  const int w = std::max(1, engine::Screen::width()), h = std::max(1, engine::Screen::height());
  auto target = std::make_shared<engine::RenderTexture>(w, h, 24, "Transparent screenshot");
  // The camera draws once into the picture with a see-through sky, then as before.
  const auto oldTarget = cam->targetTexture;
  const auto oldFlags = cam->clearFlags;
  const engine::Color oldClear = cam->backgroundColor;
  cam->targetTexture = target;
  cam->clearFlags = engine::CameraClearFlags::SolidColor;
  cam->backgroundColor.a = 0;
  cam->Render();
  cam->targetTexture = oldTarget;
  cam->clearFlags = oldFlags;
  cam->backgroundColor = oldClear;

  // ReadPixels is given no source, so the picture is made the active target around the call.
  engine::RenderTexture* before = engine::RenderTexture::active();
  engine::RenderTexture::active(target);
  engine::Texture2D shot(w, h, "Transparent screenshot");
  shot.ReadPixels(engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), 0, 0);
  engine::RenderTexture::active(before);

  std::error_code ec;
  const fs::path folder = fs::path(engine::Application::persistentDataPath()) / kFolder;
  // With an error_code this reports failure without throwing; a folder that could not be made is
  // left to surface through SavePNG.
  fs::create_directories(folder, ec);
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // The stamp only resolves seconds, so the counter keeps two shots in one second apart, ending in
  // -1 and -2.
  const fs::path file =
      folder / ("screenshot-" + std::string(stamp) + "-" + std::to_string(++taken_) + ".png");
  std::string why;
  if (!shot.SavePNG(file.string(), why)) {
    engine::Debug::LogError("Screenshot: could not write " + file.string() + ": " + why);
    return "";
  }
  engine::Debug::Log("Screenshot saved to " + file.string());
  return file.string();
}

}  // namespace Corvale::Utils
