#pragma once
// SpriteRenderer: draws a sprite as a quad in the object's xy plane, sized by
// the sprite's rect and pixels per unit, around its pivot, tinted by color
// (vertex colour). Without a material it uses the "Sprite" shader from the
// content folder, alpha-blended in the transparent queue.
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() = default;
  SpriteRenderer(const SpriteRenderer& o);

  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;

  const Mesh* MeshForCamera(const Camera& cam) override;
  const PropertySheet* BuiltinProperties() const override { return &builtin_; }
  void OnCreate() override;

 protected:
  const Mesh* BoundsMesh() const override;

 private:
  void Rebuild() const;
  mutable std::shared_ptr<Mesh> quad_;
  mutable PropertySheet builtin_;
  mutable std::shared_ptr<Sprite> builtFor_;
  mutable Color builtColor_;
  mutable bool builtFlipX_ = false, builtFlipY_ = false;
};

}  // namespace engine
