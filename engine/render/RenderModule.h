#pragma once
// RenderModule: the renderer as an engine module. At the render step of each
// frame it renders every enabled camera by depth (each into its target render
// texture or the screen), then the overlay drawers (UI) by sorting order onto
// the screen, then presents. Camera::Render() renders one camera on demand.
//
// Per camera: renderers whose layer is on the culling mask and whose bounds
// meet the view are drawn; opaque queues (<= 2500) by queue, then shader,
// then near to far; transparent queues back to front. Lighting: the first
// enabled directional light and RenderSettings::ambientLight().
//
// CaptureCamera(): the picture a camera draws in the next frame, copied right
// after its own pass (before later cameras and the UI overlay) and read back a
// frame or more later, so taking a photo costs no second render and the frame
// never waits for the GPU.
//
// Backends: a GL device (window or offscreen) or the null device. Starting a
// module resets RenderSettings and QualitySettings to their defaults.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/OverlayDrawList.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;

/// A camera's picture on its way back from the GPU: done once read (pixels:
/// RGBA rows bottom to top, width x height), failed when the camera did not
/// draw in the frame it was asked for (pixels then empty).
struct CameraCapture {
  bool done = false;
  bool failed = false;
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
};

/// CPU time of the calling thread, in seconds.
double ThreadCpuSeconds();

class RenderModule : public EngineModule {
 public:
  /// Takes the device; present (may be empty) shows the frame (swaps the window).
  RenderModule(std::unique_ptr<RenderDevice> device, int screenWidth, int screenHeight,
               std::function<void()> present = {});
  ~RenderModule() override;

  /// The current engine's renderer, or null.
  static RenderModule* Current();

  void Render() override;
  void RenderCamera(Camera& camera);

  /// Screen size in pixels (also Screen::width/height).
  void Resize(int width, int height);
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

  /// Overlay drawers (UI canvases); see OverlayDrawList.h.
  void AddOverlay(IOverlayDrawer* drawer);
  void RemoveOverlay(IOverlayDrawer* drawer);

  /// The picture camera draws in the next Render(), at its target's size.
  std::shared_ptr<CameraCapture> CaptureCamera(Camera& camera);

  RenderDevice& device() { return *device_; }
  /// CPU seconds of this thread in the last Render() (cameras, overlays, present).
  double lastRenderSeconds() const { return lastSeconds_; }

 private:
  std::unique_ptr<RenderDevice> device_;
  std::function<void()> present_;
  int width_, height_;
  std::vector<IOverlayDrawer*> overlays_;
  OverlayDrawList overlayList_;
  std::vector<DrawItem> items_;
  double lastSeconds_ = 0;
  struct PendingCapture {
    Ref<Camera> camera;
    std::shared_ptr<CameraCapture> capture;
    std::uint64_t id = 0;  // 0: not copied yet
  };
  std::vector<PendingCapture> captures_;
  void PollCaptures();
};

}  // namespace engine
