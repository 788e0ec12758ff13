#pragma once
// Sprite: a rectangle of a texture with a pivot, drawn by SpriteRenderer and
// by UI images. rect is in texture pixels (origin bottom-left); border holds
// the 9-slice margins in pixels (left, bottom, right, top) for UI.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite : public Object {
 public:
  /// A sprite of rect of texture; null texture gives a 1x1 white sprite.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect = {},
                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  Vector4 border() const { return border_; }
  void border(Vector4 b) { border_ = b; }
  /// rect in texture coordinates (0..1).
  Rect uvRect() const;
  /// Size in world units (rect / pixelsPerUnit).
  Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

 private:
  Sprite() : Object("Sprite") {}
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_{0.5f};
  float pixelsPerUnit_ = 100;
  Vector4 border_{0};
};

}  // namespace engine
