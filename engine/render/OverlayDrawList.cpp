/*
 * Collects 2D quads and triangles into one shared vertex list and one index list, cut into batches
 * that differ in texture or clip rectangle. Both add paths first ask BatchFor for the batch to
 * extend, then append vertices and indices and raise that batch's count. The clip in force is the
 * top of a stack and is copied into a batch when it opens, so a clip must be pushed before the
 * draws it limits.
 */
#include "engine/render/OverlayDrawList.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace engine {

OverlayBatch& OverlayDrawList::BatchFor(const std::shared_ptr<Texture>& texture) {
  bool clipped = !clips_.empty();
  // With no clip pushed, an empty Rect is stored and the clipped flag alone tells that it does not
  // count.
  Rect clip = clipped ? clips_.back() : Rect();
  // Consecutive draws with the same texture and clip share one batch.
  if (!batches_.empty()) {
    auto& b = batches_.back();
    if (b.texture == texture && b.clipped == clipped && (!clipped || b.clip == clip)) return b;
  }
  OverlayBatch b;
  b.texture = texture;
  b.clipped = clipped;
  b.clip = clip;
  // A batch is a contiguous run of the index list. Only the last batch may grow, otherwise its run
  // would overlap the next one.
  b.firstIndex = static_cast<std::uint32_t>(indices_.size());
  batches_.push_back(b);
  return batches_.back();
}

void OverlayDrawList::AddQuad(const Rect& r, const Color& c, std::shared_ptr<Texture> t,
                              const Rect& uv) {
  const Vector2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
  const Vector2 uvs[4] = {
      {uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
  AddQuad(corners, uvs, c, std::move(t));
}

void OverlayDrawList::AddQuad(const Vector2 corners[4], const Vector2 uvs[4], const Color& c,
                              std::shared_ptr<Texture> t) {
  auto& b = BatchFor(t);
  // Taken before the vertices go in, since indices refer to the whole list: with 8 vertices
  // present the quad uses 8, 9, 10 and 8, 10, 11.
  auto base = static_cast<std::uint32_t>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], c});
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  b.indexCount += 6;
}

void OverlayDrawList::AddTriangles(const std::vector<OverlayVertex>& v,
                                   const std::vector<std::uint32_t>& idx,
                                   std::shared_ptr<Texture> t) {
  auto& b = BatchFor(t);
  auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), v.begin(), v.end());
  std::uint32_t added = 0;
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    // Drops a triangle that points outside v, which would otherwise reach vertices of other draws
    // or run past the list. One or two leftover indices at the end are ignored too.
    if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
    indices_.insert(indices_.end(), {base + idx[i], base + idx[i + 1], base + idx[i + 2]});
    added += 3;
  }
  b.indexCount += added;
}

void OverlayDrawList::PushClip(const Rect& r) {
  Rect c = r;
  if (!clips_.empty()) {
    const Rect& o = clips_.back();
    float x0 = std::max(o.x, r.x), y0 = std::max(o.y, r.y);
    float x1 = std::min(o.xMax(), r.xMax()), y1 = std::min(o.yMax(), r.yMax());
    // Clips (0, 0, 100, 100) and (80, 50, 50, 20) give (80, 50, 20, 20). Without overlap the size
    // becomes 0, not negative.
    c = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
  }
  clips_.push_back(c);
}

void OverlayDrawList::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

void OverlayDrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  // Drops clips still pushed, so they cannot limit the next round of draws.
  clips_.clear();
}

}  // namespace engine
