/*
 * Keeps the hierarchy links and converts between local and world poses. Only local values are
 * stored as truth: world setters convert through the parent and end in the local setters, which
 * mark the subtree dirty, and localToWorldMatrix rebuilds its cache when next asked. World
 * rotation and scale are multiplied up the parent chain on each call. A transform in a scene is
 * listed in its parent's children or, without a parent, in the scene's roots, so relinking must
 * update both the list and the pointer.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::GetChild(int i) const {
  return (i >= 0 && i < childCount()) ? children_[i] : nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::MarkDirty() {
  // Children first dirty means the whole subtree is already dirty.
  std::vector<Transform*> stack{this};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    ++t->version_;
    // The walk can stop here because localToWorldMatrix cleans the parent before the child, so
    // nothing below a dirty transform is clean.
    if (t->dirty_ && t != this) continue;
    t->dirty_ = true;
    for (Transform* c : t->children_) stack.push_back(c);
  }
}

// Unlinks only. The caller must enter the transform in a new list and mark it dirty, since the
// cached matrix still includes the old parent.
void Transform::DetachFromParent() {
  GameObject* go = gameObject();
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    parent_ = nullptr;
  } else if (go && go->scene_) {
    auto& r = go->scene_->roots_;
    r.erase(std::remove(r.begin(), r.end(), go), r.end());
  }
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_) return;
  if (p && p->IsChildOf(this)) {
    Debug::LogError("Can't make '" + gameObject()->name() +
                    "' a child of itself or of its own child");
    return;
  }
  // Read before unlinking, because all three depend on the old parent chain.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  DetachFromParent();
  GameObject* go = gameObject();
  if (p) {
    // Parent first: MoveToScene treats an object without a parent as a root of the new scene.
    parent_ = p;
    if (p->gameObject()->scene_ != go->scene_) Engine::MoveToScene(*go, *p->gameObject()->scene_);
    p->children_.push_back(this);
  } else if (go->scene_) {
    go->scene_->roots_.push_back(go);
  }
  if (worldPositionStays) {
    // Exact for rotation and position; scale is exact without skew.
    position(wp);
    rotation(wr);
    // Divides out the parent's scale: a world scale of 6 under a parent scaled by 2 becomes 3. On
    // an axis where the parent's scale is 0 the world value is kept, which avoids dividing by
    // zero.
    Vector3 ps = p ? p->lossyScale() : Vector3(1);
    localScale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                ps.z != 0 ? ws.z / ps.z : ws.z});
  }
  // Needed even when the local values stay, because the new parent alone changes the world matrix.
  MarkDirty();
  go->RefreshActivation();
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  if (!gameObject()->scene_) return 0;
  auto& r = gameObject()->scene_->roots_;
  auto it = std::find(r.begin(), r.end(), gameObject());
  return it == r.end() ? 0 : static_cast<int>(it - r.begin());
}

// The index counts places after the item has been taken out: moving A to 2 in A, B, C gives B, C,
// A. Values out of range are clamped, which is how SetAsLastSibling gets by with a huge number.
void Transform::SetSiblingIndex(int index) {
  auto move = [index](auto& v, auto* item) {
    auto it = std::find(v.begin(), v.end(), item);
    if (it == v.end()) return;
    v.erase(it);
    int i = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + i, item);
  };
  if (parent_) {
    move(parent_->children_, this);
  } else if (gameObject()->scene_) {
    move(gameObject()->scene_->roots_, gameObject());
  }
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
  SetSiblingIndex(0);
}

// For "Arm/Hand" the first round takes "Arm" and moves start to 4, the second takes "Hand". The
// first child with a matching name is followed and there is no backtracking to a later namesake. A
// missing name gives null; an empty path looks for a child with an empty name.
Transform* Transform::Find(const std::string& path) const {
  const Transform* t = this;
  std::size_t start = 0;
  while (t && start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    t = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(t);
}

void Transform::localPosition(const Vector3& v) {
  localPosition_ = v;
  MarkDirty();
}
void Transform::localRotation(const Quaternion& q) {
  // Kept at unit length, so the matrix built from it holds no extra scale.
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::localScale(const Vector3& v) {
  localScale_ = v;
  MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    Matrix4x4 local = glm::translate(Matrix4x4(1), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(Matrix4x4(1), localScale_);
    // The recursion refreshes dirty ancestors first. A point is scaled, then rotated, then moved,
    // and then goes through the parent.
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
  return Vector3(localToWorldMatrix()[3]);
}

void Transform::position(const Vector3& v) {
  localPosition(parent_ ? parent_->InverseTransformPoint(v) : v);
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  // Each ancestor goes on the left, so the local rotation applies first and the root's last.
  for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

void Transform::rotation(const Quaternion& q) {
  localRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// Multiplies axis by axis and ignores rotations in between, so skew from a rotated child under an
// uneven scale isn't represented.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  position(p);
  rotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return Vector3(localToWorldMatrix() * Vector4(p, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1));
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  // Uses the rotation alone, so the length of d is kept, unlike InverseTransformPoint, which also
  // undoes scale and position.
  return glm::inverse(rotation()) * d;
}

void Transform::Translate(const Vector3& d, bool worldSpace) {
  // A local d is turned but not scaled: a length of 1 moves one world unit whatever the scale.
  position(position() + (worldSpace ? d : TransformDirection(d)));
}

void Transform::Rotate(const Vector3& e, bool worldSpace) {
  Quaternion q = Euler(e);
  if (worldSpace) {
    // On the left q turns about the world axes; on the right, below, about the transform's own.
    rotation(q * rotation());
  } else {
    localRotation(localRotation_ * q);
  }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion q = AngleAxis(degrees, axis);
  // Swings the offset from the point: turning (1, 0, 0) by 180 degrees about the up axis through
  // the origin gives (-1, 0, 0). The next line turns the object by the same amount.
  position(point + q * (position() - point));
  rotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  Vector3 d = target - position();
  // A target at the own position gives no direction, so the rotation is left as it is.
  if (glm::length(d) < 1e-9f) return;
  rotation(LookRotation(d, worldUp));
}

}  // namespace engine
