#pragma once
// Sprite: a rectangle of a texture to draw in the UI, with an optional
// nine-slice border (pixels from the left, bottom, right and top edges that
// keep their size when the image is stretched).
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Rect.h"

namespace engine {

class Texture;

class Sprite : public Object {
 public:
  /// rect and border in pixels of a texture of textureSize pixels. A rect
  /// outside the texture is clipped to it; a border too large for the rect is
  /// clamped to it.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vector2 textureSize,
                                        Rect rect, Vector2 pivot = Vector2(0.5f),
                                        float pixelsPerUnit = 100, Vector4 border = Vector4(0));

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  /// left, bottom, right, top in pixels.
  Vector4 border() const { return border_; }
  /// The rect in texture coordinates (0..1).
  Vector2 uvMin() const { return uvMin_; }
  Vector2 uvMax() const { return uvMax_; }

  explicit Sprite(std::string name) : Object(std::move(name)) {}

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector2 pivot_{0.5f};
  float pixelsPerUnit_ = 100;
  Vector4 border_{0};
  Vector2 uvMin_{0}, uvMax_{1};
};

}  // namespace engine
