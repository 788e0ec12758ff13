#pragma once
// Orientation: compass directions as flags. The low bits give north/south,
// bits 4 and 5 west/east; GameActions::GetOrientation combines one of each.
#include <cstdint>

namespace Corvale::Tools {

enum class Orientation : std::int32_t {
  NONE = 0,
  NORTH = 1,
  SOUTH = 2,
  WEST = 16,
  EAST = 32,
  NORTH_WEST = 17,
  NORTH_EAST = 33,
  SOUTH_WEST = 18,
  SOUTH_EAST = 34,
};

constexpr Orientation operator|(Orientation a, Orientation b) {
  return static_cast<Orientation>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr Orientation operator&(Orientation a, Orientation b) {
  return static_cast<Orientation>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

}  // namespace Corvale::Tools
