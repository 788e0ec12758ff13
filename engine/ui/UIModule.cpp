/*
 * Turns the enabled canvases into sorted batches of graphics, then into draw lists and ray cast
 * results. Canvases register through CanvasChanged; Layout walks each drawing canvas's hierarchy,
 * placing rectangles, narrowing clips and collecting graphics in drawing order. BuildDrawLists
 * runs Layout and has the graphics emit their geometry, filling lists_ so that entry i belongs to
 * batch i, while Raycast reads the same batches backwards. The frame numbers passFrame_ and
 * listsFrame_, together with structureDirty_, decide whether an earlier result can be reused.
 */
#include "engine/ui/UIModule.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {
// Larger than any screen: graphics without a mask.
constexpr Rect kNoClip{-1e9f, -1e9f, 2e9f, 2e9f};
}  // namespace

UIModule* UIModule::Current() {
  return Engine::HasCurrent() ? Engine::Current().GetModule<UIModule>() : nullptr;
}

Vector2 UIModule::screenSize() const {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// Erasing the canvas's old entry before adding the new one keeps at most one entry per canvas,
// even if it is reported enabled twice. The new entry takes a fresh order number, so a canvas that
// is disabled and enabled again moves above others of equal sortingOrder.
void UIModule::CanvasChanged(Canvas* canvas, bool enabled) {
  structureDirty_ = true;
  std::erase_if(canvases_, [&](const Entry& e) { return !e.canvas || e.canvas == canvas; });
  if (enabled) canvases_.push_back({Ref<Canvas>(canvas), nextOrder_++});
}

void UIModule::UIEvents() {
  Layout();
  if (auto* es = EventSystem::current()) es->Process();
}

void UIModule::Render() {
  // The renderer has pulled this frame's lists already when it runs first.
  if (listsFrame_ != Time::frameCount() || structureDirty_) BuildDrawLists();
}

void UIModule::DrawCanvas(const Canvas& canvas, OverlayDrawList& out) {
  if (listsFrame_ != Time::frameCount() || structureDirty_) BuildDrawLists();
  for (std::size_t i = 0; i < batches_.size() && i < lists_.size(); ++i) {
    if (batches_[i].canvas.get() != &canvas) continue;
    const UIDrawList& list = lists_[i];
    for (const UIDrawCommand& cmd : list.commands) {
      if (cmd.indexCount == 0) continue;
      // Quads are appended whole, so a command's vertices are one contiguous run.
      std::uint32_t lo = UINT32_MAX, hi = 0;
      // Rebases the command's indices to a vertex array of its own. With indices 8, 9, 10, 10, 11,
      // 8 the loop finds lo = 8 and hi = 11, vertices 8 to 11 are copied, and the indices go out
      // as 0, 1, 2, 2, 3, 0.
      for (std::uint32_t k = cmd.firstIndex; k < cmd.firstIndex + cmd.indexCount; ++k)
        lo = std::min(lo, list.indices[k]), hi = std::max(hi, list.indices[k]);
      scratch_.clear();
      for (std::uint32_t v = lo; v <= hi; ++v) {
        const UIVertex& u = list.vertices[v];
        scratch_.push_back({u.position, u.uv, u.color});
      }
      scratchIndices_.clear();
      for (std::uint32_t k = cmd.firstIndex; k < cmd.firstIndex + cmd.indexCount; ++k)
        scratchIndices_.push_back(list.indices[k] - lo);
      std::shared_ptr<Texture> texture = cmd.texture;
      if (cmd.atlas) texture = const_cast<GlyphAtlas*>(cmd.atlas)->texture();
      // Exact comparison is enough, since Walk hands kNoClip down unchanged until an active mask
      // replaces it.
      bool clipped = !(cmd.clip == kNoClip);
      if (clipped) out.PushClip(cmd.clip);
      out.AddTriangles(scratch_, scratchIndices_, texture);
      if (clipped) out.PopClip();
    }
    return;
  }
}

void UIModule::EnsureCurrent() {
  if (structureDirty_ || passFrame_ != Time::frameCount()) Layout();
}

UIModule::Kind UIModule::KindOf(const Component* c) {
  // One dynamic_cast per concrete class, not per component per pass: the walk
  // visits every component of every UI object twice a frame.
  const ComponentOps* ops = c->ops();
  for (auto& [o, k] : kinds_)
    if (o == ops) return k;
  Kind k = dynamic_cast<const RectTransform*>(c)         ? Kind::Rect
           : dynamic_cast<const Graphic*>(c)             ? Kind::Graphic
           : dynamic_cast<const VerticalLayoutGroup*>(c) ? Kind::Layout
           : dynamic_cast<const Canvas*>(c)              ? Kind::Canvas
           : dynamic_cast<const RectMask2D*>(c)          ? Kind::Mask
           : dynamic_cast<const SafeArea*>(c)            ? Kind::Safe
                                                         : Kind::Other;
  // A null ops is not cached: it would become one key shared by unrelated classes, and the first
  // one's kind would be returned for the rest.
  if (ops) kinds_.emplace_back(ops, k);
  return k;
}

void UIModule::Walk(GameObject* go, Batch& batch, bool isBatchRoot, Rect clip) {
  if (!go->activeInHierarchy()) return;
  VerticalLayoutGroup* layout = nullptr;
  RectTransform* rect = nullptr;
  SafeArea* safe = nullptr;
  bool masks = false;
  std::size_t firstGraphic = batch.graphics.size();
  for (auto& c : go->components()) {
    Component* comp = c.get();
    switch (KindOf(comp)) {
      case Kind::Rect:
        rect = static_cast<RectTransform*>(comp);
        break;
      case Kind::Graphic: {
        auto* g = static_cast<Graphic*>(comp);
        if (g->isActiveAndEnabled()) {
          g->depth(static_cast<int>(batch.graphics.size()));
          g->passScale(batch.scale);
          batch.graphics.emplace_back(g);
        }
        break;
      }
      case Kind::Layout:
        if (static_cast<VerticalLayoutGroup*>(comp)->isActiveAndEnabled())
          layout = static_cast<VerticalLayoutGroup*>(comp);
        break;
      case Kind::Canvas: {
        // A nested canvas with its own sorting is a batch of its own.
        auto* cv = static_cast<Canvas*>(comp);
        if (!isBatchRoot && cv->enabled() && cv->overrideSorting()) {
          // Graphics of this object that stood before the Canvas in the component list are already
          // in the batch, so they are taken out. The whole subtree is left to the walk Layout
          // starts at that canvas.
          batch.graphics.resize(firstGraphic);
          return;
        }
        break;
      }
      case Kind::Mask:
        masks = masks || static_cast<RectMask2D*>(comp)->isActiveAndEnabled();
        break;
      case Kind::Safe:
        safe = static_cast<SafeArea*>(comp);
        break;
      case Kind::Other:
        break;
    }
  }
  if (rect && safe) safe->Place(*rect);
  if (rect) rect->Sync();
  if (rect && safe) safe->Fit(*rect);
  if (masks && rect) {
    // The mask's screen bounds, met with any mask above.
    Vector3 c[4];
    rect->GetWorldCorners(c);
    float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
          x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
          y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    // Intersects the two rectangles. A mask over x 100 to 300 under a clip of 200 to 500 gives 200
    // to 300, width 100; a mask over 100 to 150 gives x0 = 200 and x1 = 150, and the width is held
    // at 0 instead of going negative.
    x0 = std::max(x0, clip.xMin()), y0 = std::max(y0, clip.yMin());
    x1 = std::min(x1, clip.xMax()), y1 = std::min(y1, clip.yMax());
    clip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
  }
  // Done after the component loop because the mask may come later in the list than the graphic,
  // and an object's own graphics are cut by its own mask too.
  for (std::size_t i = firstGraphic; i < batch.graphics.size(); ++i)
    if (Graphic* g = batch.graphics[i].get()) g->clip(clip);
  // Has to precede the recursion, in which each child's Sync runs.
  if (layout) layout->SetLayout();
  // Children may be reordered or destroyed by nothing here: the walk only reads.
  for (Transform* child : go->transform()->children())
    Walk(child->gameObject(), batch, false, clip);
}

void UIModule::Layout() {
  passFrame_ = Time::frameCount();
  // Cleared before the walk, so a change reported while the walk runs sets the flag again and
  // leads to another pass.
  structureDirty_ = false;
  std::erase_if(canvases_, [](const Entry& e) { return !e.canvas; });
  batches_.clear();
  // Root canvases first, so nested ones see their parents laid out.
  std::vector<Entry> order = canvases_;
  std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
    return a.canvas->isRootCanvas() && !b.canvas->isRootCanvas();
  });
  for (auto& e : order) {
    Canvas* canvas = e.canvas.get();
    if (!canvas || !canvas->isActiveAndEnabled() || !canvas->drawsOnItsOwn()) continue;
    if (canvas->isRootCanvas()) {
      if (auto* scaler = canvas->gameObject()->GetComponent<CanvasScaler>();
          scaler && scaler->isActiveAndEnabled())
        canvas->scaleFactor(scaler->ComputeScaleFactor(screenSize()));
      canvas->FitScreen(screenSize());
    }
    Batch b;
    b.canvas = e.canvas;
    b.scale = canvas->scaleFactor();
    b.sortingOrder = canvas->sortingOrder();
    b.enableOrder = e.order;
    // Passing true keeps a nested canvas with overrideSorting from dropping its own batch at the
    // check in Walk.
    Walk(canvas->gameObject(), b, true, kNoClip);
    batches_.push_back(std::move(b));
  }
  // Ascending, so later batches lie on top: sortingOrder 0 with enable order 3, then 0 with 5,
  // then 10 with 1.
  std::stable_sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                            : a.enableOrder < b.enableOrder;
  });
}

// Goes backwards through the drawing order, so the topmost hit comes first. Hits are appended
// without clearing results, and index continues from what the vector already holds. A graphic
// whose clip excludes p is not hit even if its shape contains p.
void UIModule::Raycast(Vector2 p, std::vector<RaycastResult>& results) {
  EnsureCurrent();
  for (auto b = batches_.rbegin(); b != batches_.rend(); ++b) {
    for (auto g = b->graphics.rbegin(); g != b->graphics.rend(); ++g) {
      Graphic* graphic = g->get();
      if (!graphic || !graphic->raycastTarget() || !graphic->isActiveAndEnabled()) continue;
      if (!graphic->clip().Contains(p) || !graphic->Raycast(p)) continue;
      RaycastResult r;
      r.gameObject = Ref<GameObject>(graphic->gameObject());
      r.graphic = Ref<Graphic>(graphic);
      r.depth = graphic->depth();
      r.sortingOrder = b->sortingOrder;
      r.screenPosition = p;
      r.index = static_cast<int>(results.size());
      results.push_back(r);
    }
  }
}

const std::vector<UIDrawList>& UIModule::BuildDrawLists() {
  // Runs even if UIEvents already laid out this frame, so changes made in between are drawn.
  Layout();
  listsFrame_ = Time::frameCount();
  lists_.resize(batches_.size());
  for (std::size_t i = 0; i < batches_.size(); ++i) {
    UIDrawList& list = lists_[i];
    list.Clear();
    list.sortingOrder = batches_[i].sortingOrder;
    for (auto& g : batches_[i].graphics)
      if (Graphic* graphic = g.get()) graphic->Emit(list, graphic->clip());
  }
  return lists_;
}

}  // namespace engine
