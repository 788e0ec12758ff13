/*
 * Keeps one shared list of the projectors that are switched on and draws a camera's opaque items
 * again with each one's material. OnEnable and OnDisable maintain the list, with listed_ guarding
 * against double entries, and the destructor takes out an object still in it. DrawAll walks the
 * list, writes each projector's matrix and axis into its sheet_, then filters items by queue,
 * layer and Overlaps. Both the shader values and the box test come from worldToProjector, so they
 * describe the same volume.
 */
#include "engine/render/Projector.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// Holds plain pointers and owns none of them, so an entry must leave before its object dies.
std::vector<Projector*>& Projectors() {
  static std::vector<Projector*> p;
  return p;
}
}  // namespace

// Leaves listed_ false and sheet_ empty: a copy of a listed projector joins the list only through
// its own OnEnable.
Projector::Projector(const Projector& o)
    : Behaviour(o),
      nearClipPlane(o.nearClipPlane),
      farClipPlane(o.farClipPlane),
      fieldOfView(o.fieldOfView),
      aspectRatio(o.aspectRatio),
      orthographic(o.orthographic),
      orthographicSize(o.orthographicSize),
      ignoreLayers(o.ignoreLayers),
      material(o.material) {}

Projector::~Projector() {
  if (listed_) OnDisable();
}

const std::vector<Projector*>& Projector::enabledProjectors() {
  return Projectors();
}

void Projector::OnEnable() {
  if (listed_) return;
  Projectors().push_back(this);
  listed_ = true;
}

void Projector::OnDisable() {
  if (!listed_) return;
  std::erase(Projectors(), this);
  listed_ = false;
}

Matrix4x4 Projector::worldToProjector() const {
  // Built from rotation and position alone, so the object's scale does not stretch the volume.
  Matrix4x4 view = glm::mat4_cast(transform()->rotation());
  view[3] = Vector4(transform()->position(), 1);
  view = glm::inverse(view);
  // Near 0 and far 0, for example, become 0.0001 and 0.0011, which keeps the depth range from
  // collapsing.
  const float n = std::max(1e-4f, nearClipPlane);
  const float f = std::max(n + 1e-3f, farClipPlane);
  const float aspect = std::max(1e-4f, aspectRatio);
  Matrix4x4 proj;
  if (orthographic) {
    const float h = std::max(1e-4f, orthographicSize), w = h * aspect;
    proj = glm::orthoLH_NO(-w, w, -h, h, n, f);
  } else {
    proj =
        glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspect, n, f);
  }
  // Clip space [-1,1]^3 to [0,1]^3.
  Matrix4x4 bias =
      glm::translate(Matrix4x4(1), Vector3(0.5f)) * glm::scale(Matrix4x4(1), Vector3(0.5f));
  return bias * proj * view;
}

bool Projector::Overlaps(const Bounds& b) const {
  // The volume's eight corners, back in world space, give a box to test against.
  const Matrix4x4 inv = glm::inverse(worldToProjector());
  Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (int i = 0; i < 8; ++i) {
    // Each bit of i picks one axis: i = 5 gives the corner (1, 0, 1). The divide by w below undoes
    // the perspective.
    Vector4 c = inv * Vector4(i & 1 ? 1 : 0, i & 2 ? 1 : 0, i & 4 ? 1 : 0, 1);
    Vector3 p = Vector3(c) / c.w;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return glm::all(glm::lessThanEqual(lo, b.max())) && glm::all(glm::lessThanEqual(b.min(), hi));
}

void Projector::DrawAll(RenderDevice& device, const FrameUniforms& frame,
                        const std::vector<DrawItem>& items,
                        const std::vector<Renderer*>& renderers) {
  if (Projectors().empty()) return;
  // Snapshot: drawing never changes the list, but keep the walk obviously safe.
  const std::vector<Projector*> projectors = Projectors();
  for (Projector* p : projectors) {
    GameObject* go = p->gameObject();
    if (!go || !go->activeInHierarchy() || !p->enabled() || !p->material) continue;
    const Matrix4x4 m = p->worldToProjector();
    for (int c = 0; c < 4; ++c)
      p->sheet_.SetVector(std::string("_ProjectorC") + static_cast<char>('0' + c), m[c]);
    p->sheet_.SetVector("_ProjectorDir", Vector4(p->transform()->forward(), 0));
    for (const DrawItem& item : items) {
      if (item.queue > 2500 || !item.mesh) continue;  // opaque receivers only
      // Orders count from 1; an order of 0 wraps to a huge index and fails the range check.
      const std::size_t index = static_cast<std::size_t>(item.order - 1);
      if (index >= renderers.size()) continue;
      GameObject* receiver = renderers[index]->gameObject();
      if (!receiver || ((static_cast<unsigned>(p->ignoreLayers) >> receiver->layer()) & 1u))
        continue;
      if (!p->Overlaps(TransformBounds(item.mesh->bounds(), item.objectToWorld))) continue;
      DrawItem d = item;
      d.material = p->material.get();
      d.builtin = &p->sheet_;
      // The receiver's own property block must not override the projector's material.
      d.block = nullptr;
      device.Draw(d, frame);
    }
  }
}

}  // namespace engine
