#pragma once
// ColorResult: one mixing recipe: iprimary with isecondary gives iresult, in
// either order (authored on the painter).
#include <string>

namespace Corvale::Fablewick {

struct ColorResult {
  std::string iresult;
  std::string iprimary;
  std::string isecondary;
};

}  // namespace Corvale::Fablewick
