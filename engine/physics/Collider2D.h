#pragma once
// Collider2D: the base of the 2D collider shapes, used for 2D ray casts. The
// shape lies in the xy plane of its transform: position x and y, the turn
// about z, and the x and y scale. While enabled on an active object it is part
// of the engine's Physics2DWorld; it follows its transform.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class b2Body;

namespace engine {

struct Collider2DState;

class Collider2D : public Behaviour {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void isTrigger(bool on);
  const Vector2& offset() const { return offset_; }
  void offset(const Vector2& o);

  void OnEnable() override;
  void OnDisable() override;

  // --- Engine use (Physics2DWorld) -----------------------------------------
  /// Adds this shape to body for the given (absolute) scale; false when the
  /// shape is degenerate.
  virtual bool MakeFixture(b2Body& body, const Vector2& scale) const = 0;

 protected:
  Collider2D();
  Collider2D(const Collider2D& other);
  void ShapeChanged();

 private:
  friend class Physics2DWorld;
  bool isTrigger_ = false;
  Vector2 offset_{0};
  std::unique_ptr<Collider2DState> state_;  // runtime only, never copied
};

}  // namespace engine
