#include "engine/ui/UIModule.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

UIModule* UIModule::Current() {
  return Engine::HasCurrent() ? Engine::Current().GetModule<UIModule>() : nullptr;
}

void UIModule::screenSize(Vector2 s) {
  if (s.x < 1 || s.y < 1) return;  // a minimised window reports 0x0: keep the last layout
  if (s != screenSize_) {
    screenSize_ = s;
    RectTransform::Touch();
  }
}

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
  BuildDrawLists();
  if (present) present(lists_);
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
                                                         : Kind::Other;
  if (ops) kinds_.emplace_back(ops, k);
  return k;
}

void UIModule::Walk(GameObject* go, Batch& batch, bool isBatchRoot) {
  if (!go->activeInHierarchy()) return;
  VerticalLayoutGroup* layout = nullptr;
  RectTransform* rect = nullptr;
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
          batch.graphics.resize(firstGraphic);
          return;
        }
        break;
      }
      case Kind::Other:
        break;
    }
  }
  if (rect) rect->Sync();
  if (layout) layout->SetLayout();
  // Children may be reordered or destroyed by nothing here: the walk only reads.
  for (Transform* child : go->transform()->children()) Walk(child->gameObject(), batch, false);
}

void UIModule::Layout() {
  passFrame_ = Time::frameCount();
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
        canvas->scaleFactor(scaler->ComputeScaleFactor(screenSize_));
      canvas->FitScreen(screenSize_);
    }
    Batch b;
    b.canvas = e.canvas;
    b.scale = canvas->scaleFactor();
    b.sortingOrder = canvas->sortingOrder();
    b.enableOrder = e.order;
    Walk(canvas->gameObject(), b, true);
    batches_.push_back(std::move(b));
  }
  std::stable_sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                            : a.enableOrder < b.enableOrder;
  });
}

void UIModule::Raycast(Vector2 p, std::vector<RaycastResult>& results) {
  EnsureCurrent();
  for (auto b = batches_.rbegin(); b != batches_.rend(); ++b) {
    for (auto g = b->graphics.rbegin(); g != b->graphics.rend(); ++g) {
      Graphic* graphic = g->get();
      if (!graphic || !graphic->raycastTarget() || !graphic->isActiveAndEnabled()) continue;
      if (!graphic->Raycast(p)) continue;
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
  Layout();
  lists_.resize(batches_.size());
  Rect screen{0, 0, screenSize_.x, screenSize_.y};
  for (std::size_t i = 0; i < batches_.size(); ++i) {
    UIDrawList& list = lists_[i];
    list.Clear();
    list.sortingOrder = batches_[i].sortingOrder;
    for (auto& g : batches_[i].graphics)
      if (Graphic* graphic = g.get()) graphic->Emit(list, screen);
  }
  return lists_;
}

}  // namespace engine
