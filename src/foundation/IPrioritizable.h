#pragma once
// IPrioritizable<T>: an element that ranks itself against another of its kind.
namespace Corvale::Tools {

template <class T>
class IPrioritizable {
 public:
  virtual ~IPrioritizable() = default;
  /// Positive when this element must come after toCompare; zero or negative otherwise.
  virtual int Prioritize(T* toCompare) = 0;
};

}  // namespace Corvale::Tools
