/*
 * Stores a texture and a uv rectangle, marks the mesh dirty on a write to either, and emits one
 * quad pairing their corners in the order bottom-left, top-left, top-right, bottom-right.
 */
#include "engine/ui/RawImage.h"

namespace engine {

void RawImage::texture(std::shared_ptr<Texture> t) {
  texture_ = std::move(t);
  SetVerticesDirty();
}

void RawImage::uvRect(const Rect& r) {
  uvRect_ = r;
  SetVerticesDirty();
}

void RawImage::OnPopulateMesh(UIMesh& mesh, const Rect& r) {
  // An empty rectangle adds no quad and leaves the mesh's texture untouched.
  if (r.width <= 0 || r.height <= 0) return;
  mesh.texture = texture_;
  UIMesh::Quad q;
  q.position[0] = {r.xMin(), r.yMin()};
  q.position[1] = {r.xMin(), r.yMax()};
  q.position[2] = {r.xMax(), r.yMax()};
  q.position[3] = {r.xMax(), r.yMin()};
  q.uv[0] = {uvRect_.xMin(), uvRect_.yMin()};
  q.uv[1] = {uvRect_.xMin(), uvRect_.yMax()};
  q.uv[2] = {uvRect_.xMax(), uvRect_.yMax()};
  q.uv[3] = {uvRect_.xMax(), uvRect_.yMin()};
  mesh.quads.push_back(q);
}

}  // namespace engine
