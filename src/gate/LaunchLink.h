#pragma once
// LaunchLink: a button that opens an authored link (web or store page) once
// the parental gate has been passed. A wrong answer does nothing. Without a
// UI button on its object it logs one error line at creation and stays inert.
#include <string>

#include "engine/core/Component.h"

namespace Corvale::Tools {

class LaunchLink : public engine::Behaviour {
 public:
  LaunchLink() = default;
  LaunchLink(const LaunchLink&) = default;

  /// The URL to open.
  std::string link;

  /// Opens the gate with ControlResult as its callback (click listener).
  void OnClick();
  /// On pass opens link; on fail nothing.
  void ControlResult(bool pass);

  void OnCreate() override;
};

}  // namespace Corvale::Tools
