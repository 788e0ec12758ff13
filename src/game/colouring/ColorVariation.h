#pragma once
// ColorVariation: the colours that may stand in for main on spawned copies.
#include <string>
#include <vector>

namespace Corvale::Fablewick {

struct ColorVariation {
  std::string main;
  std::vector<std::string> variants;
};

}  // namespace Corvale::Fablewick
