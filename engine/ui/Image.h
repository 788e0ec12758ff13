#pragma once
// Image: a coloured rectangle, or a sprite stretched over the rectangle.
// Sliced draws a sprite with a border as nine pieces: corners keep their
// size, edges stretch along one axis, the centre along both (fillCenter
// leaves it out when false). preserveAspect fits a Simple sprite inside the
// rectangle without distortion.
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1 };

  Image() = default;
  Image(const Image&) = default;

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void sprite(std::shared_ptr<Sprite> s);
  Type type() const { return type_; }
  void type(Type t);
  bool preserveAspect() const { return preserveAspect_; }
  void preserveAspect(bool on);
  bool fillCenter() const { return fillCenter_; }
  void fillCenter(bool on);
  float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
  void pixelsPerUnitMultiplier(float m);

 protected:
  void OnPopulateMesh(UIMesh& mesh, const Rect& r) override;

 private:
  std::shared_ptr<Sprite> sprite_;
  Type type_ = Type::Simple;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
  float pixelsPerUnitMultiplier_ = 1;
};

}  // namespace engine
