#pragma once
// FPSDisplay: a developer's read-out in the top right corner of the screen:
// frames per second and CPU milliseconds per frame (this thread), both over
// the last second. Developer mode only (--dev): elsewhere it switches itself
// off and shows nothing.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace Corvale::Utils {

class FPSDisplay : public engine::Behaviour {
 public:
  FPSDisplay() = default;
  FPSDisplay(const FPSDisplay& o) : Behaviour(o), updateInterval(o.updateInterval) {}

  /// Makes the canvas and the label (once), or switches off outside --dev.
  void OnEnable() override;
  void OnUpdate() override;

  /// The last line shown ("" before the first second has passed).
  const std::string& line() const { return line_; }
  float fps() const { return fps_; }
  float cpuMilliseconds() const { return cpuMs_; }

  // Authored.
  float updateInterval = 1.0f;

 private:
  engine::Ref<engine::Text> label_;
  std::string line_;
  float fps_ = 0, cpuMs_ = 0;
  int frames_ = 0;
  double since_ = -1, cpuSince_ = 0;
};

}  // namespace Corvale::Utils
