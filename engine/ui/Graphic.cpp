/*
 * Caches a graphic's geometry in local space and applies transform, colour and tint only in Emit,
 * so moving or fading a graphic needs no rebuild. Emit gets the quads from mesh(), which calls the
 * subclass's OnPopulateMesh when the graphic is dirty, its rectangle changed or NeedsRebuild says
 * so.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIModule.h"

namespace engine {

// A copy made during a fade starts at the fade's target, with no fade running; geometry and depth
// are not copied.
Graphic::Graphic(const Graphic& o)
    : Behaviour(o),
      color_(o.color_),
      raycastTarget_(o.raycastTarget_),
      tintFrom_(o.tintTo_),
      tintTo_(o.tintTo_) {}

RectTransform* Graphic::rectTransform() const {
  return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const {
  return gameObject()->GetComponentInParent<Canvas>();
}

bool Graphic::Raycast(Vector2 p) const {
  RectTransform* rt = rectTransform();
  return rt && rt->ContainsScreenPoint(p);
}

float Graphic::canvasScale() const {
  // The scale from the UI pass saves the search up the hierarchy; before one is set the canvas is
  // asked, and a scale of 0 or less counts as 1.
  if (passScale_ > 0) return passScale_;
  Canvas* c = canvas();
  float s = c ? c->scaleFactor() : 1.0f;
  return s > 0 ? s : 1.0f;
}

void Graphic::OnCreate() {
  if (!RectTransform::Of(gameObject())) gameObject()->AddComponent<RectTransform>();
}

void Graphic::OnEnable() {
  verticesDirty_ = true;
  if (auto* ui = UIModule::Current()) ui->SetStructureDirty();
}

void Graphic::OnDisable() {
  depth_ = -1;
  if (auto* ui = UIModule::Current()) ui->SetStructureDirty();
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale,
                             bool useAlpha) {
  Color to = target;
  if (!useAlpha) to.a = tintTo_.a;
  // Repeating the current target lets a running fade go on instead of restarting it.
  if (to == tintTo_) return;
  // Must precede the change of tintTo_: it starts the new fade from the colour now showing, so an
  // interrupted fade does not jump.
  tintFrom_ = tint();
  tintTo_ = to;
  tintStart_ = Time::unscaledTime();
  tintDuration_ = duration;
  (void)ignoreTimeScale;  // fades always run on unscaled time: a paused game still shows presses
}

Color Graphic::tint() const {
  // Also keeps a zero duration out of the division below.
  if (tintDuration_ <= 0) return tintTo_;
  float t = static_cast<float>((Time::unscaledTime() - tintStart_) / tintDuration_);
  if (t >= 1) return tintTo_;
  return Color::Lerp(tintFrom_, tintTo_, t);
}

const UIMesh& Graphic::mesh() {
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  if (verticesDirty_ || !(r == builtFor_) || NeedsRebuild()) {
    mesh_.quads.clear();
    mesh_.texture.reset();
    mesh_.atlas = nullptr;
    OnPopulateMesh(mesh_, r);
    builtFor_ = r;
    verticesDirty_ = false;
  }
  return mesh_;
}

void Graphic::Emit(UIDrawList& list, const Rect& clip) {
  const UIMesh& m = mesh();
  if (m.quads.empty()) return;
  Color c = color_ * tint();
  if (c.a <= 0) return;
  const Matrix4x4& toWorld = transform()->localToWorldMatrix();
  for (const auto& q : m.quads) {
    UIVertex v[4];
    for (int i = 0; i < 4; ++i) {
      // The 1 in w makes the matrix's translation apply.
      Vector4 p = toWorld * Vector4(q.position[i], 0, 1);
      v[i].position = {p.x, p.y};
      v[i].uv = q.uv[i];
      v[i].color = q.color * c;
    }
    list.AddQuad(v, m.texture, m.atlas, clip);
  }
}

}  // namespace engine
