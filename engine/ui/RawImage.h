#pragma once
// RawImage: a texture drawn over the rectangle, through uvRect (the part of
// the texture shown, in 0..1). Without a texture it draws its colour.
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  RawImage() = default;
  RawImage(const RawImage&) = default;

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void texture(std::shared_ptr<Texture> t);
  Rect uvRect() const { return uvRect_; }
  void uvRect(const Rect& r);

 protected:
  void OnPopulateMesh(UIMesh& mesh, const Rect& r) override;

 private:
  std::shared_ptr<Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
