/*
 * Creates sprites from a texture and a pixel rectangle, filling in usable defaults, and turns that
 * rectangle into texture coordinates.
 */
#include "engine/render/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float ppu) {
  auto s = std::shared_ptr<Sprite>(new Sprite());
  s->texture_ = texture ? std::move(texture) : Texture2D::whiteTexture();
  s->name(s->texture_->name());
  // A rect without a positive width and height selects the whole texture, so uvRect then gives 0,
  // 0, 1, 1.
  if (rect.width <= 0 || rect.height <= 0)
    rect = Rect(0, 0, static_cast<float>(s->texture_->width()),
                static_cast<float>(s->texture_->height()));
  s->rect_ = rect;
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = ppu > 0 ? ppu : 100.0f;
  return s;
}

Rect Sprite::uvRect() const {
  float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace engine
