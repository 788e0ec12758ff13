/*
 * Keeps a render texture's size and sample count in range, calls Changed() after edits, and tracks
 * the active texture.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {
namespace {
// Held as the life token so a destroyed texture reads as no active one.
std::weak_ptr<detail::Life> activeLife;
RenderTexture* activeTexture = nullptr;
}  // namespace

RenderTexture::RenderTexture(int w, int h, int depth, std::string name)
    : Texture(std::move(name)), depth_(depth) {
  width_ = std::max(1, w);
  height_ = std::max(1, h);
  wrapMode_ = TextureWrapMode::Clamp;
}

void RenderTexture::antiAliasing(int samples) {
  // Rounds down to a supported count: 6 gives 4, 3 gives 2, and 0 or less gives 1.
  int s = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 1;
  if (s != antiAliasing_) {
    antiAliasing_ = s;
    Changed();
  }
}
void RenderTexture::width(int w) {
  width_ = std::max(1, w);
  Changed();
}
void RenderTexture::height(int h) {
  height_ = std::max(1, h);
  Changed();
}

RenderTexture* RenderTexture::active() {
  // The raw pointer is not cleared on destruction, so the token must be checked first.
  return activeLife.expired() ? nullptr : activeTexture;
}
void RenderTexture::active(RenderTexture* rt) {
  activeTexture = rt;
  activeLife = rt ? rt->life() : std::weak_ptr<detail::Life>();
}

}  // namespace engine
