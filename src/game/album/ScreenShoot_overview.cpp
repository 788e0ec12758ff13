#include "src/game/album/ScreenShoot_overview.h"

#include <cstdio>
#include <filesystem>
#include <future>
#include <random>
#include <system_error>

#include "engine/core/Async.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture2D.h"
#include "engine/services/Application.h"
#include "engine/services/SafeFile.h"
#include "src/game/album/Galerie.h"

namespace Corvale::Fablewick {

namespace fs = std::filesystem;

namespace {
// Rows of a photo encoded a frame where there is no worker: some 6 ms of a
// 1280-pixel-wide picture in the browser (about 0.2 ms a row).
constexpr int kRowsPerFrame = 32;
}  // namespace

ScreenShoot_overview::ScreenShoot_overview(const ScreenShoot_overview& o)
    : engine::Behaviour(o),
      useMainCamera(o.useMainCamera),
      toscreenshoot(o.toscreenshoot),
      galerie(o.galerie) {}

std::string ScreenShoot_overview::NewGuid() {
  static thread_local std::mt19937_64 gen{std::random_device{}()};
  std::uniform_int_distribution<unsigned> byte(0, 255);
  unsigned char b[16];
  for (unsigned char& c : b) c = static_cast<unsigned char>(byte(gen));
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4: random
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  char out[37];
  std::snprintf(out, sizeof out,
                "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
                b[15]);
  return out;
}

void ScreenShoot_overview::OnStart() {
  _isScreenShootReady = true;
}

engine::Camera* ScreenShoot_overview::ChooseCamera() const {
  if (useMainCamera) return engine::Camera::main();
  engine::Camera* chosen = nullptr;
  for (const auto& c : toscreenshoot)
    if (c && c->enabled() && c->gameObject()->activeInHierarchy()) chosen = c.get();
  return chosen;
}

void ScreenShoot_overview::CharacterPicture() {
  const std::string folder = engine::Application::persistentDataPath() + "/album/";
  if (!_isScreenShootReady) {
    // A child's second tap waits its turn; two calls in one frame are one tap.
    if (engine::Time::frameCount() != startedFrame_) queued_ = true;
    return;
  }
  engine::Camera* cam = ChooseCamera();
  if (!cam) {
    engine::Debug::LogError("ScreenShoot_overview: no active camera to take the picture with");
    return;
  }
  _isScreenShootReady = false;
  startedFrame_ = engine::Time::frameCount();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    engine::Debug::LogError("ScreenShoot_overview: cannot make the album folder " + folder + ": " +
                            ec.message());
    _isScreenShootReady = true;
    return;
  }
  StartCoroutine(TakePictures(folder + NewGuid() + ".png", engine::Ref<engine::Camera>(cam)));
}

engine::FrameTask ScreenShoot_overview::TakePictures(std::string pathDestination,
                                                     engine::Ref<engine::Camera> cam) {
  co_yield engine::EndOfFrame{};
  engine::RenderModule* renderer = engine::RenderModule::Current();
  if (!cam || !renderer) {
    CaptureEnded();
    co_return;
  }
  // The camera's own picture of the next frame, taken before the UI overlay
  // is drawn over it: no second render, and the read-back never stalls a frame.
  cam->cullingMask = 2147483647 - (1 << engine::LayerMask::NameToLayer("UI"));
  std::shared_ptr<engine::CameraCapture> capture = renderer->CaptureCamera(*cam);
  engine::WaitUntil read{[capture] { return capture->done; }};
  co_yield read;
  if (capture->failed || capture->pixels.empty()) {
    engine::Debug::LogError("ScreenShoot_overview: the camera drew nothing; no picture was taken");
    CaptureEnded();
    co_return;
  }

  // The temporary file sits in the data folder, on the album's file system
  // but outside the folder the gallery lists.
  const fs::path final = pathDestination;
  const fs::path temporary =
      fs::path(engine::Application::persistentDataPath()) / (final.filename().string() + ".part");
  std::string error;
  if constexpr (engine::kWorkerThreads) {
    // The encoder works on its own copy of the pixels, beside the frames.
    auto job = std::make_shared<std::future<std::string>>(
        engine::RunBeside([w = capture->width, h = capture->height,
                           pixels = std::move(capture->pixels), temporary, final] {
          // Behind the frames: the renderer's threads come first.
          engine::LowerWorkerPriority();
          std::vector<std::uint8_t> png = engine::Texture2D::EncodePNG(w, h, pixels);
          if (png.empty()) return std::string("the picture could not be encoded");
          return engine::SafeFile::WriteNew(temporary, final, png);
        }));
    engine::WaitUntil ready{[job] { return engine::IsReady(*job); }};
    co_yield ready;
    error = job->get();
  } else {
    // No worker: a slice of rows a frame, so no frame waits for the whole picture.
    engine::Texture2D::PngEncoding encoding(capture->width, capture->height, capture->pixels);
    while (!encoding.Step(kRowsPerFrame)) co_yield engine::NextFrame{};
    const std::vector<std::uint8_t> png = encoding.Take();
    error = png.empty() ? std::string("the picture could not be encoded")
                        : engine::SafeFile::WriteNew(temporary, final, png);
  }
  if (!error.empty()) {
    engine::Debug::LogError("ScreenShoot_overview: the picture was not saved: " + error);
    CaptureEnded();
    co_return;
  }
  engine::Debug::Log("New screenshot at: \n" + pathDestination);
  if (galerie) StartCoroutine(galerie->UpdateImage(pathDestination));
  CaptureEnded();
}

void ScreenShoot_overview::CaptureEnded() {
  _isScreenShootReady = true;
  if (!queued_) return;
  queued_ = false;
  CharacterPicture();
}

}  // namespace Corvale::Fablewick
