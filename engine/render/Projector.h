#pragma once
// Projector: projects its material onto the opaque geometry inside its view
// volume, like a slide projector (caustics on a sea floor, a blob shadow).
// It looks along its object's forward axis; the volume is a perspective
// frustum (fieldOfView, aspectRatio) or, when orthographic, a box of half
// height orthographicSize. Receivers on ignoreLayers are left alone.
//
// The GL renderer draws each enabled projector after a camera's opaque
// geometry and before its transparent one: every opaque receiver the camera
// drew is drawn again with the projector's material (use blend additive or
// alpha, zWrite false). The null device skips the pass. Shaders read the projection as four vec4
// columns _ProjectorC0..3 (world to [0,1]^3: uv in xy, depth in z) and the
// projector's forward axis in _ProjectorDir; see content/shaders/Projector.*.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Material;
class Renderer;

class Projector : public Behaviour {
 public:
  Projector() = default;
  Projector(const Projector& o);
  ~Projector() override;

  // Authored values.
  float nearClipPlane = 0.1f;
  float farClipPlane = 100.0f;
  float fieldOfView = 60.0f;  // vertical, degrees
  float aspectRatio = 1.0f;
  bool orthographic = false;
  float orthographicSize = 10.0f;
  /// Bit n: layer n receives nothing.
  int ignoreLayers = 0;
  /// Shared, as a renderer's: a write (a texture swap) shows at once.
  std::shared_ptr<Material> material;

  /// World position to [0,1]^3 of the volume (x, y: texture; z: near to far).
  Matrix4x4 worldToProjector() const;
  /// Whether a world-space box meets the view volume (a box test, generous).
  bool Overlaps(const Bounds& worldBounds) const;

  /// Enabled projectors on active objects, in the order they were enabled.
  static const std::vector<Projector*>& enabledProjectors();

  /// The renderer module's pass: draws every projector onto the receivers of
  /// one camera's items (renderers: the snapshot the items' order indexes).
  static void DrawAll(RenderDevice& device, const FrameUniforms& frame,
                      const std::vector<DrawItem>& items, const std::vector<Renderer*>& renderers);

  void OnEnable() override;
  void OnDisable() override;

 private:
  PropertySheet sheet_;  // the projection, rebuilt for each pass
  bool listed_ = false;
};

}  // namespace engine
