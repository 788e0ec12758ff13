/*
 * Keeps counters and clear colours in place of drawing, so that ReadPixels can answer with the
 * colour a target was last cleared to.
 */
#include "engine/render/NullRenderDevice.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/render/OverlayDrawList.h"
#include "engine/render/RenderTexture.h"

namespace engine {

void NullRenderDevice::BeginFrame(int, int, int) {
  screenClear_ = Color::black();
}

void NullRenderDevice::BeginTarget(const TargetDesc& t) {
  ++stats_.targets;
  // A target that does not clear keeps the colour remembered from before.
  if (!t.clearColor) return;
  if (t.texture)
    cleared_[t.texture] = {t.texture->life(), t.clear};
  else
    screenClear_ = t.clear;
}

void NullRenderDevice::Draw(const DrawItem& item, const FrameUniforms&) {
  ++stats_.drawCalls;
  // A draw without a mesh still counts as a draw call.
  if (item.mesh)
    stats_.triangles += static_cast<long long>(item.mesh->GetTriangles(item.subMesh).size() / 3);
}

void NullRenderDevice::DrawOverlay(const OverlayDrawList& list, int, int) {
  stats_.overlayBatches += static_cast<long long>(list.batches().size());
}

void NullRenderDevice::ReadPixels(RenderTexture* src, int, int, int w, int h, std::uint8_t* out) {
  ++stats_.readbacks;
  Color c = screenClear_;
  if (src) {
    auto it = cleared_.find(src);
    // The map is keyed by address, so the expired life check stops a new texture at a reused
    // address from inheriting the old colour.
    c = it != cleared_.end() && !it->second.life.expired() ? it->second.color : Color::clear();
  }
  if (failReads) {
    Debug::LogError("Render device: reading pixels failed");
    c = Color::clear();
  }
  auto b = [](float v) {
    // Clamps to 0..1 and rounds: 0.5 gives 127.5, stored as 128.
    return static_cast<std::uint8_t>(std::lround(std::fmin(1, std::fmax(0, v)) * 255));
  };
  const std::uint8_t px[4] = {b(c.r), b(c.g), b(c.b), b(c.a)};
  // Every pixel gets the same colour; out must hold w * h * 4 bytes.
  for (long i = 0; i < static_cast<long>(w) * h; ++i)
    for (int k = 0; k < 4; ++k) out[i * 4 + k] = px[k];
}

}  // namespace engine
