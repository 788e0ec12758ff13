#pragma once
// Extension operations on lists (any indexable container with size()).
// Find/FindIndex/Contains use each element's own equality; Shuffle takes the
// generator to draw from (anything with Range(int lo, int hiExclusive)).
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Random.h"
#include "src/foundation/extensions/ValueExtensions.h"

namespace Corvale::Tools::Extensions {

/// The first element for which toMatch holds; the default value when none or
/// when toMatch is empty.
template <class L, class P>
auto Find(const L& list, const P& toMatch) -> std::decay_t<decltype(list[0])> {
  using T = std::decay_t<decltype(list[0])>;
  if constexpr (std::is_constructible_v<bool, const P&>) {
    if (!toMatch) return T{};
  }
  for (const auto& e : list)
    if (toMatch(e)) return e;
  return T{};
}

/// Index of the first element for which toMatch holds (a predicate), or that
/// equals toMatch (a value); -1 when none, or when toMatch is empty/null.
template <class L, class P>
int FindIndex(const L& list, const P& toMatch) {
  using T = std::decay_t<decltype(list[0])>;
  if constexpr (std::is_invocable_r_v<bool, const P&, const T&>) {
    if constexpr (std::is_constructible_v<bool, const P&>) {
      if (!toMatch) return -1;
    }
    for (std::size_t i = 0; i < list.size(); ++i)
      if (toMatch(list[i])) return static_cast<int>(i);
  } else {
    if (IsNull(toMatch)) return -1;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i] == toMatch) return static_cast<int>(i);
  }
  return -1;
}

template <class L, class V>
bool Contains(const L& list, const V& toFind) {
  for (const auto& e : list)
    if (e == toFind) return true;
  return false;
}

/// An element at a uniformly random index from the engine's shared generator;
/// the default value for an empty list.
template <class L>
auto GetRandom(const L& list) -> std::decay_t<decltype(list[0])> {
  using T = std::decay_t<decltype(list[0])>;
  if (list.size() == 0) return T{};
  return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

template <class L>
void Swap(L& list, int i, int j) {
  using std::swap;
  swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
}

/// For i from 0 to count - 2, swaps element i with one drawn from [i, count).
template <class L, class R>
void Shuffle(L& list, R& rand) {
  const int n = static_cast<int>(list.size());
  for (int i = 0; i + 1 < n; ++i) {
    int j = rand.Range(i, n);
    if (j < i || j >= n) j = i;  // a generator out of range must not write out of bounds
    Swap(list, i, j);
  }
}

template <class L, class A>
void ForEach(L& list, const A& action) {
  if constexpr (std::is_constructible_v<bool, const A&>) {
    if (!action) return;
  }
  for (auto& e : list) action(e);
}

}  // namespace Corvale::Tools::Extensions
