#pragma once
// FillTargets: the renderers a colour fill draws on and how it draws on them,
// shared by everything that floods with an animated fill. Each renderer has
// its own property block of material 0, so shared materials never change.
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"

namespace engine {
class Transform;
}

namespace Corvale::Fablewick {

class FillTargets {
 public:
  /// The renderers under root, root's own included, except those tagged "NonFill".
  static std::vector<engine::Ref<engine::Renderer>> Collect(const engine::Transform* root);
  /// Gives every mesh renderer of rs a mesh collider in place of the primitive
  /// colliders on its own object (they are disabled).
  static void ChangeColliders(const std::vector<engine::Ref<engine::Renderer>>& rs);
  /// Reads renderer i's block, lets write change it, writes it back; a
  /// missing or failing renderer is skipped and the others still draw.
  template <class F>
  static void Write(const std::vector<engine::Ref<engine::Renderer>>& rs,
                    std::vector<engine::MaterialPropertyBlock>& blocks, const F& write) {
    for (std::size_t i = 0; i < rs.size() && i < blocks.size(); ++i) {
      try {
        engine::Renderer* r = rs[i].get();
        if (!r) continue;
        r->GetPropertyBlock(blocks[i], 0);
        write(blocks[i]);
        r->SetPropertyBlock(blocks[i], 0);
      } catch (...) {
        // A renderer that fails is skipped; the others still draw.
      }
    }
  }
};

}  // namespace Corvale::Fablewick
