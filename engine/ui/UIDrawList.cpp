/*
 * Appends quads to a canvas's draw list, opening a new command only when the texture, atlas or
 * clip differs from the last command's.
 */
#include "engine/ui/UIDrawList.h"

namespace engine {

void UIDrawList::AddQuad(const UIVertex (&v)[4], const std::shared_ptr<Texture>& texture,
                         const GlyphAtlas* atlas, const Rect& clip) {
  auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), v, v + 4);
  if (commands.empty() || commands.back().texture != texture || commands.back().atlas != atlas ||
      !(commands.back().clip == clip)) {
    commands.push_back({texture, atlas, clip, static_cast<std::uint32_t>(indices.size()), 0});
  }
  // Two triangles share the diagonal: base 4 gives 4,5,6 and 4,6,7.
  const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
  indices.insert(indices.end(), quad, quad + 6);
  commands.back().indexCount += 6;
}

}  // namespace engine
