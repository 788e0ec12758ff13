/*
 * Turns a sprite into a four-vertex mesh that is kept between calls. Drawing and bounds both end
 * in BoundsMesh, which yields null without a sprite and otherwise lets Rebuild refresh the quad
 * when the sprite, color or flips differ from the last build.
 */
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {
std::shared_ptr<Material> DefaultSpriteMaterial() {
  // Held weakly: renderers share one material while any of them keeps it, and a call after the
  // last owner is gone makes a new one.
  static std::weak_ptr<Material> cached;
  if (auto m = cached.lock()) return m;
  auto m = std::make_shared<Material>(Shader::Find("Sprite"), "Sprite-Default");
  m->blend(BlendMode::Alpha);
  m->renderQueue(Material::kTransparentQueue);
  m->cull(CullMode::Off);
  m->zWrite(false);
  cached = m;
  return m;
}
}  // namespace

// The quad is rebuilt for the copy on first draw.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& o)
    : Renderer(o), sprite(o.sprite), color(o.color), flipX(o.flipX), flipY(o.flipY) {}

void SpriteRenderer::OnCreate() {
  if (!sharedMaterial()) sharedMaterial(DefaultSpriteMaterial());
}

void SpriteRenderer::Rebuild() const {
  if (quad_ && builtFor_ == sprite && builtColor_ == color && builtFlipX_ == flipX &&
      builtFlipY_ == flipY)
    return;
  if (!quad_) quad_ = std::make_shared<Mesh>("SpriteQuad");
  Vector2 size = sprite->size();
  // A 100x50 pixel rect at 100 pixels per unit with pivot 0.5, 0.5 spans -0.5 to 0.5 in x and
  // -0.25 to 0.25 in y.
  Vector2 lo = -sprite->pivot() * size, hi = lo + size;
  Rect uv = sprite->uvRect();
  float u0 = uv.x, u1 = uv.xMax(), v0 = uv.y, v1 = uv.yMax();
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(v0, v1);
  quad_->Clear();
  quad_->vertices({{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}});
  quad_->normals(std::vector<Vector3>(4, Vector3(0, 0, -1)));
  quad_->uv({{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
  quad_->colors(std::vector<Color>(4, color));
  quad_->SetTriangles({0, 3, 2, 0, 2, 1});
  builtin_.SetTexture("_MainTex", sprite->texture());
  builtFor_ = sprite;
  builtColor_ = color;
  builtFlipX_ = flipX;
  builtFlipY_ = flipY;
}

const Mesh* SpriteRenderer::MeshForCamera(const Camera&) {
  return BoundsMesh();
}

const Mesh* SpriteRenderer::BoundsMesh() const {
  if (!sprite) return nullptr;
  Rebuild();
  return quad_.get();
}

}  // namespace engine
