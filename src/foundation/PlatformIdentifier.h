#pragma once
// The build's platform identity. Nothing in the game reads it.
#include <cstdint>

namespace Corvale::Tools {

enum class Platform : std::int32_t {
  NONE = 0,
  PC_WINDOWS = 1,
  IOS = 2,
  ANDROID = 4,
  AMAZON = 8,
};

class PlatformIdentifier {
 public:
  /// This build's platform; set before first use.
  static Platform platform;
};

}  // namespace Corvale::Tools
