#pragma once
// GateText: writes one text of the translation store, named by category and
// entry, into the UI text on its object each time it is enabled, in the
// device's language. The gate's and the rating prompt's own words use it
// (by name, so the store may be re-ordered). When the store, the category or
// the entry is missing, the authored text stays.
#include <string>

#include "engine/core/Component.h"

namespace Corvale::Tools {

class GateText : public engine::Behaviour {
 public:
  GateText() = default;
  GateText(const GateText&) = default;

  std::string category;
  std::string entry;

  void OnEnable() override;
};

}  // namespace Corvale::Tools
