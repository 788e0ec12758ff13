#pragma once
// Canvas: the root of a screen-space UI. Every Graphic below it (down to a
// nested canvas that overrides sorting) is drawn with it; canvases draw after
// the cameras in ascending sortingOrder (equal orders in scene order), and
// ray casts see the topmost first. A root canvas places its object so that
// world positions below it are screen pixels: its Transform sits at the
// screen centre, scaled by scaleFactor, and its rectangle is the screen
// divided by scaleFactor. A canvas whose object is inactive, or that is
// disabled, draws nothing and takes no pointer. Each enabled canvas is one of
// the renderer's overlay drawers.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/OverlayDrawList.h"

namespace engine {

class RectTransform;

class Canvas : public Behaviour, public IOverlayDrawer {
 public:
  enum class RenderMode { ScreenSpaceOverlay = 0 };

  Canvas() = default;
  Canvas(const Canvas&) = default;

  int sortingOrder() const;
  void sortingOrder(int order);
  /// A nested canvas with overrideSorting draws on its own at its own order.
  bool overrideSorting() const { return overrideSorting_; }
  void overrideSorting(bool on);
  RenderMode renderMode() const { return RenderMode::ScreenSpaceOverlay; }

  /// Pixels per canvas unit (set by a CanvasScaler, 1 without one).
  float scaleFactor() const;
  void scaleFactor(float s) { scaleFactor_ = s > 0 ? s : 1.0f; }
  float referencePixelsPerUnit = 100;

  /// No canvas above this one.
  bool isRootCanvas() const;
  /// The topmost canvas of this hierarchy (itself when root).
  Canvas* rootCanvas() const;
  /// Whether this canvas starts its own drawing batch (root, or nested with overrideSorting).
  bool drawsOnItsOwn() const { return isRootCanvas() || overrideSorting_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  // The renderer's overlay pass: this canvas's draw list, if it draws on its own.
  int overlaySortingOrder() const override { return sortingOrder(); }
  void DrawOverlay(OverlayDrawList& list) override;

  /// Places a root canvas on a screen of the given pixel size (layout pass).
  void FitScreen(Vector2 screenPixels);

 private:
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  float scaleFactor_ = 1;
};

}  // namespace engine
