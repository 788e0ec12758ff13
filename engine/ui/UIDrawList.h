#pragma once
// UIDrawList: what one canvas draws this frame, independent of GL. Vertices
// are in screen pixels (origin bottom-left), indexed as triangles; commands
// are runs of indices that share a texture and a clip rectangle, in drawing
// order (later on top). The renderer's 2D pass draws the lists of all
// canvases in ascending sorting order after the cameras.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Rect.h"

namespace engine {

class Texture;
class GlyphAtlas;

struct UIVertex {
  Vector2 position{0};  // pixels
  Vector2 uv{0};
  Color color{1, 1, 1, 1};  // straight (not premultiplied) alpha
};

struct UIDrawCommand {
  /// Sampled texture; null means plain white (untextured quads).
  std::shared_ptr<Texture> texture;
  /// Set for text: the glyph atlas, an alpha-only image that tints the colour.
  const GlyphAtlas* atlas = nullptr;
  Rect clip;  // pixels; everything outside is not drawn
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

struct UIDrawList {
  int sortingOrder = 0;
  std::vector<UIVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UIDrawCommand> commands;

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
  /// Appends a quad (corners bottom-left, top-left, top-right, bottom-right),
  /// merging it into the last command when texture and clip match.
  void AddQuad(const UIVertex (&v)[4], const std::shared_ptr<Texture>& texture,
               const GlyphAtlas* atlas, const Rect& clip);
};

}  // namespace engine
