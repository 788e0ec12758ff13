#pragma once
// The generic authored-record chain. A record says what it is about (item), and
// the derived records add a name used with it, a position inside it, or when it
// applies. Records are authored values held by value in their owners; they have
// no behaviour beyond their constructor defaults.
#include <cstdint>
#include <string>

namespace Corvale::Tools {

/// When, relative to an event, a record applies.
enum class EventTime : std::int32_t { None = 0 };

template <class T>
struct Data {
  /// The thing the record is about (a scene object, a particle system, a clip, a bank).
  T item{};
};

template <class T>
struct Data_Named : Data<T> {
  /// An animation parameter, a clip or source name in a bank, or a keyword.
  std::string trigger;
};

template <class T>
struct DataEnum : Data_Named<T> {
  /// Position of the named entry inside item, where the concrete type resolves one.
  std::int32_t index = 0;
};

template <class T>
struct DataEvent : Data<T> {
  EventTime time = EventTime::None;
};

}  // namespace Corvale::Tools
