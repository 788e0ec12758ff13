/*
 * Gives each object its own id and a life record that refs hold weakly, and lists the refs copied
 * while a RefCopyScope is open so that Retarget can point them elsewhere.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {
std::atomic<int> nextInstanceId{1};
}

namespace detail {
// Per thread, so copies on other threads are not recorded; scopes nest and must close in reverse
// order.
thread_local RefCopyScope* RefCopyScope::current = nullptr;
RefCopyScope::RefCopyScope() : previous(current) {
  current = this;
}
RefCopyScope::~RefCopyScope() {
  current = previous;
}
}  // namespace detail

Object::Object(std::string name)
    : name_(std::move(name)),
      id_(nextInstanceId++),
      life_(std::make_shared<detail::Life>(detail::Life{this})) {}

// Only the name is carried over; refs to the original keep following the original.
Object::Object(const Object& other)
    : name_(other.name_),
      id_(nextInstanceId++),
      life_(std::make_shared<detail::Life>(detail::Life{this})) {}

Object::~Object() = default;

RefBase::RefBase(Object* o, void* p, void* (*cast)(Object*))
    : object_(o), ptr_(o ? p : nullptr), cast_(cast) {
  if (o) life_ = o->life();
}

RefBase::RefBase(const RefBase& o)
    : object_(o.object_), ptr_(o.ptr_), life_(o.life_), cast_(o.cast_) {
  if (auto* scope = detail::RefCopyScope::current) scope->refs.push_back(this);
}

RefBase& RefBase::operator=(const RefBase& o) {
  object_ = o.object_;
  ptr_ = o.ptr_;
  life_ = o.life_;
  cast_ = o.cast_;
  if (auto* scope = detail::RefCopyScope::current) scope->refs.push_back(this);
  return *this;
}

RefBase::~RefBase() {
  // A temporary copied and dropped inside a copy scope must not be remapped later.
  if (auto* scope = detail::RefCopyScope::current) {
    auto& v = scope->refs;
    auto it = std::find(v.rbegin(), v.rend(), this);
    // Nulled rather than erased, so readers of the list must skip null entries.
    if (it != v.rend()) *it = nullptr;
  }
}

void RefBase::Retarget(Object* o) {
  object_ = o;
  ptr_ = (o && cast_) ? cast_(o) : nullptr;
  life_ = o ? o->life() : std::weak_ptr<detail::Life>();
  // A failed cast leaves the ref fully empty, with no object of the wrong type behind it.
  if (!ptr_) {
    object_ = nullptr;
    life_.reset();
  }
}

}  // namespace engine
