/*
 * Derives view and projection matrices from a camera's lens settings and its object's pose, and
 * uses them to convert points between world, viewport and screen pixels and to cast rays. The
 * matrices are rebuilt on each call from the current fields and transform, so changing a field
 * needs no update step. Pixel conversions go through the clamped viewport rectangle, which also
 * gives the projection its aspect ratio. Enabling and disabling maintain one shared list of
 * cameras, which the lookup of the main camera walks in order. Rendering is handed to the current
 * render module, if there is one.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> c;
  return c;
}
}  // namespace

// listed_ is left out and starts false: a copied true would make the copy's OnEnable return early
// and keep it off the list. The target texture is shared with the source, not duplicated.
Camera::Camera(const Camera& o)
    : Behaviour(o),
      fieldOfView(o.fieldOfView),
      nearClipPlane(o.nearClipPlane),
      farClipPlane(o.farClipPlane),
      orthographic(o.orthographic),
      orthographicSize(o.orthographicSize),
      depth(o.depth),
      cullingMask(o.cullingMask),
      clearFlags(o.clearFlags),
      backgroundColor(o.backgroundColor),
      targetTexture(o.targetTexture),
      rect(o.rect) {}

Camera::~Camera() {
  if (listed_) OnDisable();
}

Camera* Camera::main() {
  for (Camera* c : Cameras())
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
  return Cameras();
}

void Camera::OnEnable() {
  if (listed_) return;
  Cameras().push_back(this);
  listed_ = true;
}

void Camera::OnDisable() {
  if (!listed_) return;
  std::erase(Cameras(), this);
  listed_ = false;
}

// The rectangle is cut to the target before scaling: x 0.75 and width 0.5 on 800 pixels give x 600
// and width 200. The minimum of one pixel keeps aspect() from dividing by zero.
Rect Camera::pixelRect() const {
  float w = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
  float h = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
  Rect r(std::clamp(rect.x, 0.0f, 1.0f), std::clamp(rect.y, 0.0f, 1.0f), 0, 0);
  r.width = std::clamp(rect.width, 0.0f, 1.0f - r.x);
  r.height = std::clamp(rect.height, 0.0f, 1.0f - r.y);
  return {r.x * w, r.y * h, std::max(1.0f, r.width * w), std::max(1.0f, r.height * h)};
}

int Camera::pixelWidth() const {
  return static_cast<int>(pixelRect().width);
}
int Camera::pixelHeight() const {
  return static_cast<int>(pixelRect().height);
}
float Camera::aspect() const {
  Rect r = pixelRect();
  return r.width / r.height;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // Camera space is the camera's own left-handed frame (+z ahead); scale is ignored.
  Matrix4x4 m = glm::mat4_cast(transform()->rotation());
  m[3] = Vector4(transform()->position(), 1);
  return glm::inverse(m);
}

Matrix4x4 Camera::projectionMatrix() const {
  float n = std::max(1e-4f, nearClipPlane);
  float f = std::max(n + 1e-3f, farClipPlane);
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspect(), n,
                               f);
}

// Unprojects the same point at NDC depth -1 and 1, the near and far planes; p.z is not used.
Ray Camera::ViewportPointToRay(Vector3 p) const {
  Matrix4x4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
  Vector2 ndc(p.x * 2 - 1, p.y * 2 - 1);
  Vector4 a = inv * Vector4(ndc, -1, 1);
  Vector4 b = inv * Vector4(ndc, 1, 1);
  Vector3 na = Vector3(a) / a.w, nb = Vector3(b) / b.w;
  return Ray(na, nb - na);
}

Ray Camera::ScreenPointToRay(Vector3 p) const {
  Rect r = pixelRect();
  return ViewportPointToRay({(p.x - r.x) / r.width, (p.y - r.y) / r.height, 0});
}

Vector3 Camera::WorldToViewportPoint(Vector3 p) const {
  Vector4 view = worldToCameraMatrix() * Vector4(p, 1);
  Vector4 clip = projectionMatrix() * view;
  if (std::fabs(clip.w) < 1e-9f) clip.w = 1e-9f;
  return {(clip.x / clip.w + 1) * 0.5f, (clip.y / clip.w + 1) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const {
  Rect r = pixelRect();
  Vector3 v = WorldToViewportPoint(p);
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 p) const {
  Ray ray = ScreenPointToRay(p);
  // z is depth along the view axis, not along the ray.
  Vector3 fwd = transform()->forward();
  float along = glm::dot(ray.direction, fwd);
  Vector3 camPos = transform()->position();
  float startDepth = glm::dot(ray.origin - camPos, fwd);
  // Turns view depth into a distance along the ray: depth 10, start 0.3 and along 0.97 give t =
  // 10.
  float t = along > 1e-6f ? (p.z - startDepth) / along : 0;
  return ray.GetPoint(t);
}

void Camera::Render() {
  if (RenderModule* rm = RenderModule::Current()) rm->RenderCamera(*this);
}

}  // namespace engine
