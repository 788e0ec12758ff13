#pragma once
// RenderDevice: the backend the renderer module draws through. Two exist:
// GLRenderDevice (GL 3.3 core / GLES 3.0, in a window or offscreen) and
// NullRenderDevice (no GPU: counts what it is asked to do, for logic tests).
// The module is the only caller; calls come in this order each frame:
// BeginFrame, then per camera BeginTarget / Draw... / EndTarget, then
// DrawOverlay, then EndFrame. ReadPixels may come at any time; BeginCapture
// between targets (the module takes a camera's picture right after its pass).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class Material;
class PropertySheet;
class RenderTexture;
class OverlayDrawList;

struct FrameUniforms {
  Matrix4x4 view{1};
  Matrix4x4 projection{1};
  Matrix4x4 viewProjection{1};
  Vector3 cameraPosition{0};
  Vector3 lightDirection{0, -1, 0};
  Color lightColor = Color::black();
  Color ambient = Color::black();
  float time = 0;
};

struct DrawItem {
  const Mesh* mesh = nullptr;
  int subMesh = 0;
  const Material* material = nullptr;
  const PropertySheet* builtin = nullptr;  // renderer's own values (sprite texture)
  const PropertySheet* block = nullptr;    // the property block, over the material
  Matrix4x4 objectToWorld{1};
  float distance = 0;  // view depth, for sorting
  int queue = 2000;
  int sortingOrder = 0;
  int order = 0;  // enabling order, the last tie-break
};

struct TargetDesc {
  RenderTexture* texture = nullptr;  // null: the screen
  int width = 0, height = 0;         // of the target
  int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
  int samples = 1;
  bool clearColor = true;
  bool clearDepth = true;
  Color clear = Color::black();
};

struct RenderStats {
  long long frames = 0;  // frames presented
  long long drawCalls = 0;
  long long triangles = 0;
  long long targets = 0;  // camera renders
  long long overlayBatches = 0;
  long long readbacks = 0;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual std::string name() const = 0;
  virtual bool isNull() const { return false; }
  /// False when the device could not start (the module then falls back to null).
  virtual bool ok() const { return true; }

  virtual void BeginFrame(int screenWidth, int screenHeight, int samples) = 0;
  virtual void BeginTarget(const TargetDesc& target) = 0;
  virtual void Draw(const DrawItem& item, const FrameUniforms& frame) = 0;
  virtual void EndTarget() = 0;
  virtual void DrawOverlay(const OverlayDrawList& list, int screenWidth, int screenHeight) = 0;
  /// Resolves the screen and shows it (the platform swaps after this).
  virtual void EndFrame() = 0;
  /// RGBA bytes of a rectangle of src (null: the screen), rows bottom to top.
  virtual void ReadPixels(RenderTexture* src, int x, int y, int w, int h, std::uint8_t* out) = 0;
  /// Starts a copy of what src (null: the screen) holds now, w x h from the
  /// corner, to be read a frame or more later without waiting for the GPU;
  /// returns its id. This default reads at once.
  virtual std::uint64_t BeginCapture(RenderTexture* src, int w, int h) {
    std::vector<std::uint8_t>& px = captured_[++lastCapture_];
    px.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    ReadPixels(src, 0, 0, w, h, px.data());
    return lastCapture_;
  }
  /// 1: capture id is read (out has its RGBA rows, bottom to top, and the id
  /// is done), 0: still on its way, -1: unknown id.
  virtual int PollCapture(std::uint64_t id, std::vector<std::uint8_t>& out) {
    auto it = captured_.find(id);
    if (it == captured_.end()) return -1;
    out = std::move(it->second);
    captured_.erase(it);
    return 1;
  }
  /// Waits for the GPU (benchmarks).
  virtual void Finish() {}
  virtual int maxSamples() const { return 8; }

  const RenderStats& stats() const { return stats_; }

 protected:
  RenderStats stats_;

 private:
  std::uint64_t lastCapture_ = 0;
  std::map<std::uint64_t, std::vector<std::uint8_t>> captured_;
};

}  // namespace engine
