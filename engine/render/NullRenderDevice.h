#pragma once
// NullRenderDevice: the renderer with no GPU, for logic-only tests and tools.
// It draws nothing but stays coherent: it counts frames, draws and targets,
// remembers the last clear colour of each target (ReadPixels returns it), and
// can be told to fail reads (failReads: ReadPixels gives transparent black and
// logs one error line).
#include <map>
#include <memory>

#include "engine/core/Object.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class NullRenderDevice : public RenderDevice {
 public:
  std::string name() const override { return "null"; }
  bool isNull() const override { return true; }
  void BeginFrame(int w, int h, int samples) override;
  void BeginTarget(const TargetDesc& target) override;
  void Draw(const DrawItem& item, const FrameUniforms& frame) override;
  void EndTarget() override {}
  void DrawOverlay(const OverlayDrawList& list, int w, int h) override;
  void EndFrame() override { ++stats_.frames; }
  void ReadPixels(RenderTexture* src, int x, int y, int w, int h, std::uint8_t* out) override;

  bool failReads = false;

 private:
  struct Cleared {
    std::weak_ptr<detail::Life> life;
    Color color;
  };
  Color screenClear_ = Color::black();
  std::map<const RenderTexture*, Cleared> cleared_;
};

}  // namespace engine
