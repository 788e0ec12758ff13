#pragma once
// Camera: renders the renderers on its culling mask's layers into its target
// render texture, or the screen when it has none. Every enabled camera renders
// once per frame, by depth (lower first); Render() renders one now.
//
// Screen points are pixels of the camera's target with the origin at the
// bottom-left; z of a screen point is the distance along the view axis.
// main() is the first enabled camera tagged "MainCamera".
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
 public:
  Camera() = default;
  Camera(const Camera& o);
  ~Camera() override;

  // Authored values.
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  float depth = 0;
  /// Bit n draws layer n; -1 (every bit) draws all.
  int cullingMask = -1;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  /// Where this camera draws; null draws to the screen.
  std::shared_ptr<RenderTexture> targetTexture;
  /// The part of the target drawn to, in 0..1 of its size.
  Rect rect{0, 0, 1, 1};

  static Camera* main();
  /// Enabled cameras on active objects, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  int pixelWidth() const;
  int pixelHeight() const;
  Rect pixelRect() const;
  float aspect() const;
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  /// The ray from the near plane through a screen point.
  Ray ScreenPointToRay(Vector3 position) const;
  Ray ScreenPointToRay(Vector2 position) const { return ScreenPointToRay(Vector3(position, 0)); }
  Ray ViewportPointToRay(Vector3 position) const;
  /// x, y in pixels, z the view depth in world units.
  Vector3 WorldToScreenPoint(Vector3 position) const;
  Vector3 ScreenToWorldPoint(Vector3 position) const;
  Vector3 WorldToViewportPoint(Vector3 position) const;

  /// Renders this camera now, into its target; nothing without a renderer.
  void Render();

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool listed_ = false;
};

}  // namespace engine
