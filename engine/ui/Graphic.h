#pragma once
// Graphic: the base of everything a canvas draws (Image, RawImage, Text).
// A graphic builds its geometry in its own rectangle's local space (UIMesh)
// when something that shapes it changed, and the UI pass turns it into
// pixels each frame, multiplied by color and by the tint a Selectable sets.
// With raycastTarget it catches pointers over its rectangle.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Rect.h"

namespace engine {

class Canvas;
class RectTransform;
class Texture;
class GlyphAtlas;
struct UIDrawList;

/// Local-space geometry of one graphic: quads with corners bottom-left,
/// top-left, top-right, bottom-right.
struct UIMesh {
  struct Quad {
    Vector2 position[4];
    Vector2 uv[4];
    Color color{1, 1, 1, 1};
  };
  std::vector<Quad> quads;
  std::shared_ptr<Texture> texture;
  const GlyphAtlas* atlas = nullptr;
};

class Graphic : public Behaviour {
 public:
  Graphic() = default;
  Graphic(const Graphic& o);

  const Color& color() const { return color_; }
  void color(const Color& c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void raycastTarget(bool on) { raycastTarget_ = on; }

  /// The rectangle (added on creation when the object has none).
  RectTransform* rectTransform() const;
  /// The canvas this graphic draws with (the nearest one above), or null.
  Canvas* canvas() const;
  /// Position in its canvas's drawing order (0 first), -1 when not drawn.
  int depth() const { return depth_; }

  /// Whether the graphic takes a pointer at this screen point (inside its rectangle).
  virtual bool Raycast(Vector2 screenPoint) const;

  /// Geometry must be rebuilt before the next draw.
  void SetVerticesDirty() { verticesDirty_ = true; }

  /// Fades the tint towards target (duration in seconds of unscaled time).
  void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
  /// The tint now (white unless a Selectable set one).
  Color tint() const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Appends this graphic, in pixels, to a canvas's draw list (UI pass).
  void Emit(UIDrawList& list, const Rect& clip);
  /// The geometry for the current rectangle (rebuilt when dirty).
  const UIMesh& mesh();

  /// Pixels per unit of its canvas (as of the latest UI pass).
  float canvasScale() const;

  // UI pass bookkeeping.
  void depth(int d) { depth_ = d; }
  void passScale(float s) { passScale_ = s; }
  /// Screen rectangle a RectMask2D above confines it to (the whole screen otherwise).
  const Rect& clip() const { return clip_; }
  void clip(const Rect& r) { clip_ = r; }

 protected:
  /// Builds the geometry in local space for rectangle r.
  virtual void OnPopulateMesh(UIMesh& mesh, const Rect& r) = 0;
  /// Whether the cached geometry is stale for other reasons (text atlas, scale).
  virtual bool NeedsRebuild() const { return false; }

 private:
  Color color_{1, 1, 1, 1};
  bool raycastTarget_ = true;
  int depth_ = -1;
  float passScale_ = 0;
  Rect clip_{-1e9f, -1e9f, 2e9f, 2e9f};
  bool verticesDirty_ = true;
  Rect builtFor_;
  UIMesh mesh_;
  // Tint cross-fade.
  Color tintFrom_{1, 1, 1, 1};
  Color tintTo_{1, 1, 1, 1};
  double tintStart_ = 0;
  float tintDuration_ = 0;
};

}  // namespace engine
