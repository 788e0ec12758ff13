#pragma once
// Extension operations on plain values and collections of objects.
//  - IsNull(obj): empty by the type's own notion (null pointer, empty Ref or
//    handle, a value equal to its default), or a hash code of 0 (a type's
//    GetHashCode(), or std::hash). Only a non-empty value has its hash asked.
//  - IsOf<T>(objects): whether some element has exactly the runtime type T.
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>

#include "engine/core/Object.h"

namespace Corvale::Tools::Extensions {

namespace detail {
template <class T>
concept HasGetHashCode = requires(const T& t) {
  { t.GetHashCode() } -> std::convertible_to<long long>;
};
template <class T>
concept StdHashable = requires(const T& t) {
  { std::hash<T>{}(t) } -> std::convertible_to<std::size_t>;
};
template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<engine::Ref<U>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};

template <class P>
bool HashIsZero(const P* p) {
  if constexpr (HasGetHashCode<P>) return p->GetHashCode() == 0;
  return false;
}
}  // namespace detail

template <class T>
bool IsNull(const T& obj) {
  if constexpr (std::is_pointer_v<T>) {
    if (obj == nullptr) return true;
    return detail::HashIsZero(obj);
  } else if constexpr (detail::IsRef<T>::value) {
    auto* p = obj.get();
    if (p == nullptr) return true;
    return detail::HashIsZero(p);
  } else if constexpr (detail::IsSharedPtr<T>::value) {
    if (!obj) return true;
    return detail::HashIsZero(obj.get());
  } else {
    if constexpr (std::default_initializable<T> && std::equality_comparable<T>) {
      if (obj == T{}) return true;
    }
    if constexpr (detail::HasGetHashCode<T>) {
      return obj.GetHashCode() == 0;
    } else if constexpr (detail::StdHashable<T>) {
      return std::hash<T>{}(obj) == 0;
    }
    return false;
  }
}

/// True when at least one element (pointers or Refs to polymorphic objects) has
/// exactly the runtime type T; empty elements never match.
template <class T, class C>
bool IsOf(const C& objects) {
  for (const auto& e : objects) {
    if (!e) continue;
    const auto& object = *e;
    if (typeid(object) == typeid(T)) return true;
  }
  return false;
}

}  // namespace Corvale::Tools::Extensions
