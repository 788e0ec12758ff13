/*
 * Prepares the renderers that an animated fill works on. Collect picks them once, and its result
 * is what ChangeColliders expects, so objects tagged "NonFill" keep their own colliders. The list
 * holds Refs, so an entry may have become null by the time it is used.
 */
#include "src/game/colouring/FillTargets.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "src/foundation/GameActions.h"

namespace Corvale::Fablewick {

using Corvale::Tools::GameActions;

namespace {
// A skinned renderer carries its mesh itself, while a plain one takes it from the MeshFilter
// beside it. Null means there is no mesh to build a collider from.
std::shared_ptr<engine::Mesh> MeshOf(engine::Renderer* r) {
  if (auto* s = dynamic_cast<engine::SkinnedMeshRenderer*>(r)) return s->sharedMesh;
  if (!dynamic_cast<engine::MeshRenderer*>(r)) return nullptr;  // sprites, particles
  auto* f = r->gameObject()->GetComponent<engine::MeshFilter>();
  return f ? f->sharedMesh : nullptr;
}
}  // namespace

std::vector<engine::Ref<engine::Renderer>> FillTargets::Collect(const engine::Transform* root) {
  std::vector<engine::Ref<engine::Renderer>> rs;
  for (engine::Renderer* r : GameActions::GetComponentsHierarchy<engine::Renderer>(root))
    if (!r->gameObject()->CompareTag("NonFill")) rs.emplace_back(r);
  return rs;
}

void FillTargets::ChangeColliders(const std::vector<engine::Ref<engine::Renderer>>& rs) {
  for (const engine::Ref<engine::Renderer>& ref : rs) {
    engine::Renderer* r = ref.get();
    if (!r) continue;
    std::shared_ptr<engine::Mesh> mesh = MeshOf(r);
    // Without a mesh the primitive colliders stay enabled, so the object can still be hit.
    if (!mesh) continue;
    // A snapshot: the swap adds colliders to the hierarchy being walked.
    const std::vector<engine::Collider*> cols =
        GameActions::GetComponentsHierarchy<engine::Collider>(r->transform());
    for (engine::Collider* col : cols) {
      if (dynamic_cast<engine::MeshCollider*>(col)) continue;
      // Only the collider of this renderer's own object: a child with its own
      // renderer is swapped for that renderer.
      if (col->gameObject()->GetComponent<engine::Renderer>() != r) continue;
      // Disabled rather than removed, so the primitive stays on the object beside its replacement.
      col->enabled(false);
      auto* mc = col->gameObject()->AddComponent<engine::MeshCollider>();
      mc->sharedMesh(mesh);
    }
  }
}

}  // namespace Corvale::Fablewick
