#pragma once
// Texture: what materials sample. Pixel sizes, filtering and wrapping; the GPU
// copy is made and refreshed by the render backend (version() tells it when).
#include <cstdint>
#include <string>

#include "engine/core/Object.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class Texture : public Object {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode() const { return filterMode_; }
  void filterMode(FilterMode m) { filterMode_ = m, Changed(); }
  TextureWrapMode wrapMode() const { return wrapMode_; }
  void wrapMode(TextureWrapMode m) { wrapMode_ = m, Changed(); }
  /// Bumped when the GPU copy must be refreshed.
  std::uint64_t version() const { return version_; }

 protected:
  explicit Texture(std::string name);
  Texture(const Texture& o);
  void Changed();

  int width_ = 0;
  int height_ = 0;
  FilterMode filterMode_ = FilterMode::Bilinear;
  TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;

 private:
  std::uint64_t version_;
};

}  // namespace engine
