#pragma once
// JsonObject: the object type of engine::Json. A vector of members kept sorted
// by key, so members iterate in exactly the order std::map gives (the writer's
// output and the order of error lines stay the same) while an object is one
// allocation instead of one per member. Written files list keys in order, so
// building one appends; lookups are a binary search.
//
// As with any vector, adding a member moves the others: a reference to a
// member does not survive adding another member to the same object.
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class Key, class T, class IgnoredLess = std::less<Key>, class IgnoredAllocator = void>
class JsonObject : public std::vector<std::pair<Key, T>> {
 public:
  using Container = std::vector<std::pair<Key, T>>;
  using key_type = Key;
  using mapped_type = T;
  using value_type = typename Container::value_type;
  using size_type = typename Container::size_type;
  using iterator = typename Container::iterator;
  using const_iterator = typename Container::const_iterator;
  using key_compare = std::less<>;

  JsonObject() = default;
  template <class It>
  JsonObject(It first, It last) {
    for (; first != last; ++first) insert(*first);
  }
  JsonObject(std::initializer_list<value_type> init) : JsonObject(init.begin(), init.end()) {}

  template <class K>
  iterator find(const K& key) {
    auto it = LowerBound(key);
    return it != this->end() && !Less(key, it->first) ? it : this->end();
  }
  template <class K>
  const_iterator find(const K& key) const {
    return const_cast<JsonObject*>(this)->find(key);
  }
  template <class K>
  size_type count(const K& key) const {
    return find(key) == this->end() ? 0 : 1;
  }

  /// Adds key with a value made of args unless the key is there (std::map's rule).
  template <class K, class... Args>
  std::pair<iterator, bool> emplace(K&& key, Args&&... args) {
    if (this->empty() || Less(this->back().first, key)) {
      Container::emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<K>(key)),
                              std::forward_as_tuple(std::forward<Args>(args)...));
      return {std::prev(this->end()), true};
    }
    auto it = LowerBound(key);
    if (!Less(key, it->first)) return {it, false};
    it = Container::emplace(it, std::piecewise_construct,
                            std::forward_as_tuple(std::forward<K>(key)),
                            std::forward_as_tuple(std::forward<Args>(args)...));
    return {it, true};
  }
  std::pair<iterator, bool> insert(const value_type& v) { return emplace(v.first, v.second); }
  std::pair<iterator, bool> insert(value_type&& v) {
    return emplace(std::move(v.first), std::move(v.second));
  }
  template <class P, class = std::enable_if_t<!std::is_same_v<std::decay_t<P>, value_type>>>
  std::pair<iterator, bool> insert(P&& v) {
    return emplace(std::forward<P>(v).first, std::forward<P>(v).second);
  }
  template <class It>
  void insert(It first, It last) {
    for (; first != last; ++first) insert(*first);
  }

  template <class K>
  T& operator[](K&& key) {
    return emplace(std::forward<K>(key)).first->second;
  }
  template <class K>
  const T& operator[](const K& key) const {
    return at(key);
  }
  template <class K>
  T& at(const K& key) {
    auto it = find(key);
    if (it == this->end()) throw std::out_of_range("key not found");
    return it->second;
  }
  template <class K>
  const T& at(const K& key) const {
    return const_cast<JsonObject*>(this)->at(key);
  }

  iterator erase(iterator pos) { return Container::erase(pos); }
  iterator erase(const_iterator pos) { return Container::erase(pos); }
  iterator erase(iterator first, iterator last) { return Container::erase(first, last); }
  iterator erase(const_iterator first, const_iterator last) {
    return Container::erase(first, last);
  }
  template <class K, class = std::enable_if_t<!std::is_convertible_v<const K&, const_iterator>>>
  size_type erase(const K& key) {
    auto it = find(key);
    if (it == this->end()) return 0;
    Container::erase(it);
    return 1;
  }

 private:
  // std::less<std::string>'s order (bytes compared unsigned), with the first
  // byte tried before a full compare: keys mostly differ there.
  template <class A, class B>
  static bool Less(const A& a, const B& b) {
    if constexpr (std::is_convertible_v<const A&, std::string_view> &&
                  std::is_convertible_v<const B&, std::string_view>) {
      const std::string_view x(a), y(b);
      if (!x.empty() && !y.empty() && x[0] != y[0])
        return static_cast<unsigned char>(x[0]) < static_cast<unsigned char>(y[0]);
      return x < y;
    } else {
      return std::less<>{}(a, b);
    }
  }
  template <class K>
  iterator LowerBound(const K& key) {
    return std::lower_bound(this->begin(), this->end(), key,
                            [](const value_type& v, const K& k) { return Less(v.first, k); });
  }
};

}  // namespace engine
