#pragma once
// TransparentScreenshot: saves what the main camera sees as a PNG whose sky
// is transparent (the camera's clear colour drawn with alpha 0), for cutting
// scene art out in content work. The key named by key takes one; files go to
// the data folder's "screenshots" folder, written to a temporary file and
// renamed. Developer mode only (--dev): elsewhere it switches itself off.
#include <string>

#include "engine/core/Component.h"

namespace Corvale::Utils {

class TransparentScreenshot : public engine::Behaviour {
 public:
  static constexpr const char* kFolder = "screenshots";

  TransparentScreenshot() = default;
  TransparentScreenshot(const TransparentScreenshot&) = default;

  void OnEnable() override;
  void OnUpdate() override;

  /// Renders the main camera now and writes the picture; returns the file's
  /// path, or "" with one error line (no camera, no folder, write failed).
  std::string Capture();

  // Authored: the key name that takes a picture ("f12", "p", ...).
  std::string key = "f12";

 private:
  int taken_ = 0;
};

}  // namespace Corvale::Utils
