#pragma once
// Transform: position, rotation and scale of a scene object, relative to its
// parent, and the parent/children links. World values are computed from the
// parent chain and cached until something above changes.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Transform : public Component {
 public:
  Transform() = default;

  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  Transform* root() const;

  /// Reparents. worldPositionStays keeps the world pose; otherwise the local
  /// values stay. Parenting under itself or a descendant is refused with an
  /// error line. Moves the subtree into the new parent's scene.
  void SetParent(Transform* p, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Transform* other) const;  // true for itself too
  /// A direct child by name, or a path of names separated by '/'.
  Transform* Find(const std::string& path) const;

  const Vector3& localPosition() const { return localPosition_; }
  void localPosition(const Vector3& v);
  const Quaternion& localRotation() const { return localRotation_; }
  void localRotation(const Quaternion& q);
  const Vector3& localScale() const { return localScale_; }
  void localScale(const Vector3& v);
  Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void localEulerAngles(const Vector3& e) { localRotation(Euler(e)); }

  Vector3 position() const;
  void position(const Vector3& v);
  Quaternion rotation() const;
  void rotation(const Quaternion& q);
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  void eulerAngles(const Vector3& e) { rotation(Euler(e)); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const { return rotation() * vec3::forward; }
  Vector3 up() const { return rotation() * vec3::up; }
  Vector3 right() const { return rotation() * vec3::right; }
  void forward(const Vector3& f) { rotation(LookRotation(f)); }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const;

  void Translate(const Vector3& d, bool worldSpace = false);
  void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& target, const Vector3& worldUp = vec3::up);

  /// Bumped whenever this transform's world pose may have changed.
  unsigned version() const { return version_; }

 private:
  friend class GameObject;
  friend class Engine;
  void MarkDirty();
  void DetachFromParent();

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1};
  mutable Matrix4x4 world_{1};
  mutable bool dirty_ = true;
  unsigned version_ = 0;
};

}  // namespace engine
