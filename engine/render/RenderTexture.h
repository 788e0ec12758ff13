#pragma once
// RenderTexture: a GPU colour (RGBA 8) + depth target a camera renders into.
// With antiAliasing > 1 it draws into a multisampled buffer that is resolved
// after each render. The GPU objects are made by the backend on first use.
//
// active(): where ReadPixels reads from (null: the screen).
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depth = 24, std::string name = "RenderTexture");
  RenderTexture(const RenderTexture&) = default;

  int depth() const { return depth_; }
  /// 1 (none), 2, 4 or 8 samples; the backend lowers it to what the GPU has.
  int antiAliasing() const { return antiAliasing_; }
  void antiAliasing(int samples);
  /// Resizing drops the contents.
  void width(int w);
  void height(int h);
  using Texture::height;
  using Texture::width;

  static RenderTexture* active();
  static void active(RenderTexture* rt);
  static void active(const std::shared_ptr<RenderTexture>& rt) { active(rt.get()); }

 private:
  int depth_;
  int antiAliasing_ = 1;
};

}  // namespace engine
