#include "engine/render/Texture.h"

#include <atomic>

namespace engine {
namespace {
// Unique across textures, like mesh versions: a backend cache keyed by address
// can never take a new texture for an old one.
std::uint64_t NextVersion() {
  static std::atomic<std::uint64_t> v{1};
  return v++;
}
}  // namespace

Texture::Texture(std::string name) : Object(std::move(name)), version_(NextVersion()) {}
Texture::Texture(const Texture& o)
    : Object(o),
      width_(o.width_),
      height_(o.height_),
      filterMode_(o.filterMode_),
      wrapMode_(o.wrapMode_),
      version_(NextVersion()) {}
void Texture::Changed() {
  version_ = NextVersion();
}

}  // namespace engine
