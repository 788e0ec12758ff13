#pragma once
// UIModule: the UI's part of the frame. At step 5 it lays out every canvas
// (scalers, layout groups, rectangles) and lets the current EventSystem
// deliver pointer events; at step 11 it lays out again and builds one draw
// list per drawing canvas for the renderer's 2D pass. Ray casts between
// those points use the drawing order of the latest pass, refreshed when a
// canvas or graphic was enabled or disabled since.
//
// Cost: a pass walks the canvas hierarchies once; geometry is rebuilt only
// for graphics whose shape changed (text layouts are cached).
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/OverlayDrawList.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class Canvas;
class Graphic;
struct RaycastResult;

class UIModule : public EngineModule {
 public:
  /// The UI module of the current engine, or null.
  static UIModule* Current();

  /// Screen size in pixels that canvases fill (the renderer's Screen).
  Vector2 screenSize() const;

  void UIEvents() override;
  void Render() override;
  void SceneUnloaded(Scene&) override { structureDirty_ = true; }

  /// Lays out every canvas now and refreshes the drawing order.
  void Layout();
  /// Graphics under a screen point that catch pointers, topmost first.
  void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results);
  /// Builds the draw lists (ascending sorting order) for what the UI shows now.
  const std::vector<UIDrawList>& BuildDrawLists();
  const std::vector<UIDrawList>& drawLists() const { return lists_; }
  /// Appends canvas's draw list to the renderer's overlay list (building this
  /// frame's lists first if the render step has not yet).
  void DrawCanvas(const Canvas& canvas, OverlayDrawList& out);

  // Bookkeeping from canvases and graphics.
  void CanvasChanged(Canvas* canvas, bool enabled);
  void SetStructureDirty() { structureDirty_ = true; }

 private:
  enum class Kind { Rect, Graphic, Layout, Canvas, Mask, Safe, Other };
  Kind KindOf(const Component* c);

  struct Batch {
    Ref<Canvas> canvas;
    float scale = 1;
    int sortingOrder = 0;
    int enableOrder = 0;
    std::vector<Ref<Graphic>> graphics;  // drawing order
  };
  void EnsureCurrent();
  void Walk(GameObject* go, Batch& batch, bool isBatchRoot, Rect clip);

  struct Entry {
    Ref<Canvas> canvas;
    int order;
  };
  std::vector<Entry> canvases_;
  int nextOrder_ = 0;
  std::vector<Batch> batches_;
  std::vector<UIDrawList> lists_;
  std::vector<std::pair<const ComponentOps*, Kind>> kinds_;
  bool structureDirty_ = true;
  int passFrame_ = -1;
  int listsFrame_ = -1;
  std::vector<OverlayVertex> scratch_;
  std::vector<std::uint32_t> scratchIndices_;
};

}  // namespace engine
