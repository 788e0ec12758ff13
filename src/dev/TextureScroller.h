#pragma once
// TextureScroller: slides the "_MainTex" of its renderer's own material copy
// at a set speed (texture widths per second), for running water, clouds and
// other content tests. Developer mode only (--dev): elsewhere it switches
// itself off and leaves the material alone.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace Corvale::Utils {

class TextureScroller : public engine::Behaviour {
 public:
  TextureScroller() = default;
  TextureScroller(const TextureScroller& o) : Behaviour(o), speed(o.speed) {}

  void OnEnable() override;
  void OnUpdate() override;

  /// The offset now, each coordinate in [0, 1).
  engine::Vector2 offset() const { return offset_; }

  // Authored.
  engine::Vector2 speed{0.1f, 0};

 private:
  std::shared_ptr<engine::Material> material_;
  engine::Vector2 offset_{0};
};

}  // namespace Corvale::Utils
