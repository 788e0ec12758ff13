/*
 * Builds an image's quads: one for a plain rectangle or simple sprite, up to nine for a sliced
 * one. The setters only store a value and mark the geometry dirty; OnPopulateMesh does the work at
 * the next mesh(). For slices it keeps two sets of borders, in sprite pixels for the UVs and in
 * canvas units for the positions.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"

namespace engine {

void Image::sprite(std::shared_ptr<Sprite> s) {
  if (s == sprite_) return;
  sprite_ = std::move(s);
  SetVerticesDirty();
}
void Image::type(Type t) {
  type_ = t;
  SetVerticesDirty();
}
void Image::preserveAspect(bool on) {
  preserveAspect_ = on;
  SetVerticesDirty();
}
void Image::fillCenter(bool on) {
  fillCenter_ = on;
  SetVerticesDirty();
}
void Image::pixelsPerUnitMultiplier(float m) {
  // Used as a divisor later, so zero and negative values become 1.
  pixelsPerUnitMultiplier_ = m > 0 ? m : 1;
  SetVerticesDirty();
}

namespace {
UIMesh::Quad MakeQuad(Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1) {
  UIMesh::Quad q;
  q.position[0] = {p0.x, p0.y};
  q.position[1] = {p0.x, p1.y};
  q.position[2] = {p1.x, p1.y};
  q.position[3] = {p1.x, p0.y};
  q.uv[0] = {uv0.x, uv0.y};
  q.uv[1] = {uv0.x, uv1.y};
  q.uv[2] = {uv1.x, uv1.y};
  q.uv[3] = {uv1.x, uv0.y};
  return q;
}
}  // namespace

void Image::OnPopulateMesh(UIMesh& mesh, const Rect& r) {
  // The mesh arrives already cleared, so returning here draws nothing.
  if (r.width <= 0 || r.height <= 0) return;
  Sprite* s = sprite_.get();
  if (s) mesh.texture = s->texture();
  Vector2 p0(r.xMin(), r.yMin()), p1(r.xMax(), r.yMax());
  Rect uvr = s ? s->uvRect() : Rect(0, 0, 1, 1);
  Vector2 uv0(uvr.xMin(), uvr.yMin()), uv1(uvr.xMax(), uvr.yMax());

  // Sprite borders wider than the sprite (bad data) shrink to fit it.
  Vector4 sb = s ? glm::max(s->border(), Vector4(0)) : Vector4(0);
  if (s && sb.x + sb.z > s->rect().width && sb.x + sb.z > 0) {
    // Borders of 30 and 30 on a sprite 40 wide give k = 2/3 and become 20 and 20, leaving no
    // centre.
    float k = s->rect().width / (sb.x + sb.z);
    sb.x *= k, sb.z *= k;
  }
  if (s && sb.y + sb.w > s->rect().height && sb.y + sb.w > 0) {
    float k = s->rect().height / (sb.y + sb.w);
    sb.y *= k, sb.w *= k;
  }
  // A sliced image without sprite or border is drawn as a single quad, and preserveAspect then
  // applies to it too.
  bool sliced =
      type_ == Type::Sliced && s && sb != Vector4(0) && s->rect().width > 0 && s->rect().height > 0;
  if (!sliced) {
    if (preserveAspect_ && s && s->rect().width > 0 && s->rect().height > 0) {
      float spriteAspect = s->rect().width / s->rect().height;
      float rectAspect = r.width / r.height;
      Vector2 size(r.width, r.height);
      // The tighter side sets the size: a 200 x 100 sprite in a 100 x 100 rectangle has aspect 2 >
      // 1, so it keeps width 100 and gets height 50, centred.
      if (spriteAspect > rectAspect)
        size.y = r.width / spriteAspect;
      else
        size.x = r.height * spriteAspect;
      Vector2 centre = (p0 + p1) * 0.5f;
      p0 = centre - size * 0.5f;
      p1 = centre + size * 0.5f;
    }
    mesh.quads.push_back(MakeQuad(p0, p1, uv0, uv1));
    return;
  }

  // Border pixels into canvas units: sprite pixels per unit against the canvas reference.
  Canvas* c = canvas();
  float reference = c ? c->referencePixelsPerUnit : 100;
  // With a reference of 100 and a sprite of 50 pixels per unit this is 2, so a 10 pixel border is
  // 20 units wide.
  float unitsPerPixel = reference / (s->pixelsPerUnit() * pixelsPerUnitMultiplier_);
  Vector4 b = sb * unitsPerPixel;  // l, b, r, t
  // A rectangle smaller than its borders shrinks them in proportion.
  if (b.x + b.z > r.width) {
    // Borders of 20 and 20 in a width of 30 give k = 0.75, so each becomes 15 and they meet
    // without overlapping.
    float k = r.width / (b.x + b.z);
    b.x *= k, b.z *= k;
  }
  if (b.y + b.w > r.height) {
    float k = r.height / (b.y + b.w);
    b.y *= k, b.w *= k;
  }

  // UV distance per sprite pixel. The UV cuts use sb, not the shrunken b, so a squeezed corner
  // still shows its whole border.
  Vector2 texel = (uv1 - uv0) / Vector2(s->rect().width, s->rect().height);
  const float xs[4] = {p0.x, p0.x + b.x, p1.x - b.z, p1.x};
  const float ys[4] = {p0.y, p0.y + b.y, p1.y - b.w, p1.y};
  const float us[4] = {uv0.x, uv0.x + sb.x * texel.x, uv1.x - sb.z * texel.x, uv1.x};
  const float vs[4] = {uv0.y, uv0.y + sb.y * texel.y, uv1.y - sb.w * texel.y, uv1.y};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1 && !fillCenter_) continue;
      // Drops pieces without area: a sprite with only a left border yields two quads, not nine.
      if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
      mesh.quads.push_back(
          MakeQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}));
    }
  }
}

}  // namespace engine
