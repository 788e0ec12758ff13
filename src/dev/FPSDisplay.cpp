/*
 * Shows frame rate and CPU time per frame, averaged over a span of at least updateInterval.
 * OnEnable builds the label once, and OnUpdate counts frames, then writes the text and starts a
 * new span.
 */
#include "src/dev/FPSDisplay.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderModule.h"
#include "engine/services/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace Corvale::Utils {

void FPSDisplay::OnEnable() {
  if (!engine::Application::isEditor()) {
    enabled(false);
    return;
  }
  // Enabling can happen repeatedly; an existing label is kept rather than building a second
  // canvas.
  if (label_) return;
  // A canvas of its own, above everything, with one right-aligned label.
  auto* canvasRect = engine::RectTransform::NewUIObject("FPS Canvas", transform());
  auto* canvas = canvasRect->gameObject()->AddComponent<engine::Canvas>();
  canvas->sortingOrder(32000);
  auto* rect = engine::RectTransform::NewUIObject("FPS", canvasRect->transform());
  rect->anchorMin({1, 1});
  rect->anchorMax({1, 1});
  rect->pivot({1, 1});
  rect->sizeDelta({360, 40});
  // Anchors and pivot are all the top right corner, so this sits 10 units left of it and 6 below.
  rect->anchoredPosition({-10, -6});
  auto* text = rect->gameObject()->AddComponent<engine::Text>();
  text->fontSize(24);
  text->alignment(engine::TextAnchor::UpperRight);
  text->color({1, 1, 0.6f, 1});
  text->raycastTarget(false);
  label_ = engine::Ref<engine::Text>(text);
}

void FPSDisplay::OnUpdate() {
  const double now = engine::Time::unscaledTime();
  const double cpu = engine::ThreadCpuSeconds();
  // A negative since_ means no span has begun: this frame only sets the starting point and is not
  // counted.
  if (since_ < 0) {
    since_ = now;
    cpuSince_ = cpu;
    frames_ = 0;
    return;
  }
  ++frames_;
  const double span = now - since_;
  // The second test keeps the division below from a zero span when updateInterval is 0.
  if (span < updateInterval || span <= 0) return;
  fps_ = static_cast<float>(frames_ / span);
  // For example, 30 frames in 0.5 s that used 0.06 s of CPU time give 60 FPS and 2.00 ms.
  cpuMs_ = static_cast<float>((cpu - cpuSince_) * 1000.0 / frames_);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f FPS  %.2f ms CPU", fps_, cpuMs_);
  line_ = buf;
  if (label_) label_->text(line_);
  since_ = now;
  cpuSince_ = cpu;
  frames_ = 0;
}

}  // namespace Corvale::Utils
