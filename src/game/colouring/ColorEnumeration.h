#pragma once
// ColorEnumeration: one named colour of a level's palette (authored on the painter).
#include <string>

#include "engine/math/Math.h"

namespace Corvale::Fablewick {

struct ColorEnumeration {
  engine::Color color{1, 1, 1, 1};
  std::string name;
};

}  // namespace Corvale::Fablewick
