#pragma once
// Renderer: draws a mesh with materials, one material per sub-mesh. The base
// of MeshRenderer, SkinnedMeshRenderer, SpriteRenderer and the particle
// renderer. Enabled renderers on active objects are drawn by every camera
// whose culling mask holds the object's layer.
//
// Materials are shared (a write changes every user); material() makes this
// renderer's own copy on first call. Per-renderer values go in property
// blocks, one per material index: SetPropertyBlock keeps a copy, and the
// shared material is never changed.
//
// Subclasses (e.g. particles) draw something of their own by overriding
// MeshForCamera (called once per camera per frame; may rebuild a dynamic
// mesh of camera-facing quads) and ObjectToWorld (identity for world-space
// vertices).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;

class Renderer : public Behaviour {
 public:
  Renderer();
  Renderer(const Renderer& o);
  ~Renderer() override;

  std::shared_ptr<Material> sharedMaterial() const;
  void sharedMaterial(std::shared_ptr<Material> m);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void sharedMaterials(std::vector<std::shared_ptr<Material>> m) { materials_ = std::move(m); }
  /// This renderer's own copy of its first material (made on first call).
  std::shared_ptr<Material> material();

  /// Fills block with this renderer's values for materialIndex (empty if none
  /// were set); a bad index gives an empty block.
  void GetPropertyBlock(MaterialPropertyBlock& block, int materialIndex = 0) const;
  /// Stores a copy of block for materialIndex; an empty block removes it.
  void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex = 0);
  bool HasPropertyBlock() const;
  /// The block for a material index, or null (used by the renderer module).
  const PropertySheet* PropertyBlockSheet(int materialIndex) const;

  /// Order among renderers of the same queue (sprites), lower first.
  int sortingOrder = 0;

  /// World-space bounds of what this renderer draws.
  Bounds bounds() const;

  /// The mesh to draw for cam, or null for nothing.
  virtual const Mesh* MeshForCamera(const Camera& cam) { return nullptr; }
  virtual Matrix4x4 ObjectToWorld() const;
  /// Values applied under the property block (e.g. a sprite's texture).
  virtual const PropertySheet* BuiltinProperties() const { return nullptr; }

  /// Enabled renderers on active objects, in the order they were enabled.
  static const std::vector<Renderer*>& enabledRenderers();

  // Put the renderer on (and take it off) the drawn list; subclasses that
  // override them call these too.
  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// The mesh used for bounds (the drawn one for most renderers).
  virtual const Mesh* BoundsMesh() const { return nullptr; }

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  std::shared_ptr<Material> instance_;
  std::vector<MaterialPropertyBlock> blocks_;
  int slot_ = -1;
};

}  // namespace engine
