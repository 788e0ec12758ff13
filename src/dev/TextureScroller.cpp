/*
 * Takes the renderer's material and its starting offset on the first enable that finds one, then
 * advances that offset each update and writes it back.
 */
#include "src/dev/TextureScroller.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/services/Application.h"

namespace Corvale::Utils {

void TextureScroller::OnEnable() {
  if (!engine::Application::isEditor()) {
    enabled(false);
    return;
  }
  if (!material_)
    if (auto* r = gameObject()->GetComponent<engine::Renderer>()) {
      material_ = r->material();
      if (material_) offset_ = material_->mainTextureOffset();
    }
}

void TextureScroller::OnUpdate() {
  if (!material_) return;
  // Wrapped, so the offset keeps its precision however long it runs.
  offset_ += speed * engine::Time::deltaTime();
  // Subtracting the floor also wraps negative speeds: 1.25 becomes 0.25 and -0.1 becomes 0.9.
  offset_ = {offset_.x - std::floor(offset_.x), offset_.y - std::floor(offset_.y)};
  material_->mainTextureOffset(offset_);
}

}  // namespace Corvale::Utils
