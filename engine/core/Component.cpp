/*
 * Forwards component queries to the owning object and gives behaviours their enabled switch and
 * frame task control. Enabling and disabling go through GameObject, tasks through the current
 * Engine.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::Component() : Object("") {}

// A copy carries the authored state only; the engine's bookkeeping starts afresh.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform* Component::transform() const {
  return gameObject_ ? gameObject_->transform() : nullptr;
}
const std::string& Component::tag() const {
  // The result is a reference, so a component without an object needs a string that outlives the
  // call.
  static const std::string none;
  return gameObject_ ? gameObject_->tag() : none;
}
bool Component::CompareTag(const std::string& t) const {
  return gameObject_ && gameObject_->CompareTag(t);
}

Behaviour::Behaviour() {
  isBehaviour_ = true;
}
Behaviour::Behaviour(const Behaviour& other) : Component(other) {
  // The Component copy constructor does not carry this flag over, so it is set again.
  isBehaviour_ = true;
}

void Behaviour::enabled(bool on) {
  if (Component::enabled_ == on) return;
  // Stored before the early return, so a change made while the object is inactive is remembered
  // although no callback runs.
  Component::enabled_ = on;
  if (!created() || tornDown_ || !gameObject() || !gameObject()->activeInHierarchy()) return;
  if (on) {
    GameObject::EnableComponent(*this);
  } else {
    GameObject::DisableComponent(*this);
  }
}

bool Behaviour::isActiveAndEnabled() const {
  return enableCalled_;
}

CoroutineHandle Behaviour::StartCoroutine(FrameTask task) {
  return Engine::Current().StartTask(std::move(task), this);
}

void Behaviour::StopCoroutine(const CoroutineHandle& h) {
  Engine::Current().StopTask(h);
}

void Behaviour::StopAllCoroutines() {
  StopTasks();
}

void Behaviour::StopTasks() {
  ++taskEpoch_;
  // Only an owner that ever ran a task makes the scheduler sweep.
  if (hasTasks_ && Engine::HasCurrent()) {
    // Cleared so that a repeated stop does not notify the engine again.
    hasTasks_ = false;
    Engine::Current().TasksStopped();
  }
}

}  // namespace engine
