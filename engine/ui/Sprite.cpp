/*
 * Builds a sprite in one step: clips the rect to the texture, fits the border into the clipped
 * rect and derives the uvs from the same clipped corners.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vector2 textureSize,
                                       Rect rect, Vector2 pivot, float pixelsPerUnit,
                                       Vector4 border) {
  auto s = std::make_shared<Sprite>("Sprite");
  s->texture_ = std::move(texture);
  // At least 1 per axis, because the uvs divide by it.
  Vector2 ts = glm::max(textureSize, Vector2(1));
  float x0 = std::clamp(rect.x, 0.0f, ts.x), y0 = std::clamp(rect.y, 0.0f, ts.y);
  // Clamping from x0 and y0 upwards gives a rect wholly outside size 0, not a negative one.
  float x1 = std::clamp(rect.xMax(), x0, ts.x), y1 = std::clamp(rect.yMax(), y0, ts.y);
  s->rect_ = {x0, y0, x1 - x0, y1 - y0};
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  border = glm::max(border, Vector4(0));
  // Opposite borders together never exceed the rect.
  float w = s->rect_.width, h = s->rect_.height;
  if (border.x + border.z > w && border.x + border.z > 0) {
    // Shrinks both sides in proportion: 30 and 10 in a width of 20 become 15 and 5.
    float k = w / (border.x + border.z);
    border.x *= k, border.z *= k;
  }
  if (border.y + border.w > h && border.y + border.w > 0) {
    float k = h / (border.y + border.w);
    border.y *= k, border.w *= k;
  }
  s->border_ = border;
  s->uvMin_ = {x0 / ts.x, y0 / ts.y};
  s->uvMax_ = {x1 / ts.x, y1 / ts.y};
  return s;
}

}  // namespace engine
