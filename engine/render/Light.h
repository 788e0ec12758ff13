#pragma once
// Light: a directional light shining along its transform's forward. The
// renderer lights with the first enabled directional light (plus the ambient
// of RenderSettings); other types are kept for content but not drawn yet.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Behaviour {
 public:
  Light() = default;
  Light(const Light& o) : Behaviour(o), type(o.type), color(o.color), intensity(o.intensity) {}
  ~Light() override;

  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;

  /// The light the renderer uses: the first enabled directional light, or null.
  static Light* main();

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool listed_ = false;
};

}  // namespace engine
