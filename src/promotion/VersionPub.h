#pragma once
// VersionPub: the promotion module's version number (nothing reads it).
#include <cstdint>

namespace Corvale::Lumora {

class VersionPub {
 public:
  static constexpr std::int32_t version = 0;
};

}  // namespace Corvale::Lumora
