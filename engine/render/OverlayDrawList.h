#pragma once
// OverlayDrawList: screen-space 2D drawing for UI, drawn after every camera,
// straight onto the screen (never into a camera's render texture, so photos
// leave the UI out). Positions are screen pixels, origin bottom-left.
// Batches keep their order; each has a texture (null: white) and an optional
// clip rectangle (a scissor in screen pixels). Alpha-blended, no depth.
//
// To draw, implement IOverlayDrawer (e.g. a canvas), register it with
// RenderModule::AddOverlay in OnEnable and remove it in OnDisable. Drawers
// are called each frame in overlaySortingOrder() order (ties: registration
// order) with one list to append to.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Rect.h"

namespace engine {

class Texture;

struct OverlayVertex {
  Vector2 position;
  Vector2 uv;
  Color color;
};

struct OverlayBatch {
  std::shared_ptr<Texture> texture;
  bool clipped = false;
  Rect clip;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

class OverlayDrawList {
 public:
  /// An axis-aligned quad; uv is the rectangle of the texture (0..1) drawn.
  void AddQuad(const Rect& rect, const Color& color, std::shared_ptr<Texture> texture = nullptr,
               const Rect& uv = Rect(0, 0, 1, 1));
  /// Any quad: corners bottom-left, bottom-right, top-right, top-left.
  void AddQuad(const Vector2 corners[4], const Vector2 uvs[4], const Color& color,
               std::shared_ptr<Texture> texture = nullptr);
  /// Triangles (indices into vertices, three per triangle).
  void AddTriangles(const std::vector<OverlayVertex>& vertices,
                    const std::vector<std::uint32_t>& indices,
                    std::shared_ptr<Texture> texture = nullptr);
  /// Clips what follows to rect (intersected with the current clip).
  void PushClip(const Rect& rect);
  void PopClip();

  const std::vector<OverlayVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<OverlayBatch>& batches() const { return batches_; }
  bool empty() const { return indices_.empty(); }
  void Clear();

 private:
  OverlayBatch& BatchFor(const std::shared_ptr<Texture>& texture);
  std::vector<OverlayVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<OverlayBatch> batches_;
  std::vector<Rect> clips_;
};

class IOverlayDrawer {
 public:
  virtual ~IOverlayDrawer() = default;
  virtual int overlaySortingOrder() const = 0;
  virtual void DrawOverlay(OverlayDrawList& list) = 0;
};

}  // namespace engine
