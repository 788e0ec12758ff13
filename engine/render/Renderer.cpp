/*
 * Keeps the list of enabled renderers and each renderer's materials and property blocks. OnEnable
 * appends the renderer to a shared list and stores its position in slot_, which OnDisable uses to
 * remove it; -1 means not listed. The list holds raw pointers, so it must never outlive an entry's
 * renderer.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
std::vector<Renderer*>& Enabled() {
  static std::vector<Renderer*> list;
  return list;
}
}  // namespace

Renderer::Renderer() = default;
// A copy (Instantiate) shares the materials, keeps its own blocks, and is not
// on the enabled list until its own OnEnable.
Renderer::Renderer(const Renderer& o)
    : Behaviour(o),
      sortingOrder(o.sortingOrder),
      materials_(o.materials_),
      instance_(o.instance_),
      blocks_(o.blocks_) {}

Renderer::~Renderer() {
  // Without this the list would keep a dangling pointer. In a destructor the call reaches
  // Renderer's own OnDisable, not a subclass override.
  if (slot_ >= 0) OnDisable();
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_[0];
}
void Renderer::sharedMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty())
    materials_.push_back(std::move(m));
  else
    materials_[0] = std::move(m);
}

std::shared_ptr<Material> Renderer::material() {
  if (materials_.empty() || !materials_[0]) return nullptr;
  // True on the first call and again after slot 0 was given another material, which then gets a
  // fresh copy.
  if (instance_ != materials_[0]) {
    instance_ = std::make_shared<Material>(*materials_[0]);
    instance_->name(materials_[0]->name() + " (Instance)");
    materials_[0] = instance_;
  }
  return instance_;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block, int index) const {
  if (index >= 0 && index < static_cast<int>(blocks_.size()))
    block = blocks_[static_cast<std::size_t>(index)];
  else
    block.Clear();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int index) {
  if (index < 0) return;
  if (index >= static_cast<int>(blocks_.size())) {
    // Clearing an index that was never set needs no storage. A non-empty block at index 3 of an
    // empty list grows it to 4, with empty blocks before it.
    if (block.isEmpty()) return;
    blocks_.resize(static_cast<std::size_t>(index) + 1);
  }
  blocks_[static_cast<std::size_t>(index)] = block;
}

bool Renderer::HasPropertyBlock() const {
  for (auto& b : blocks_)
    if (!b.isEmpty()) return true;
  return false;
}

// The result belongs to the stored block, so do not keep it across SetPropertyBlock, which may
// move the blocks.
const PropertySheet* Renderer::PropertyBlockSheet(int index) const {
  if (index < 0 || index >= static_cast<int>(blocks_.size())) return nullptr;
  auto& b = blocks_[static_cast<std::size_t>(index)];
  return b.isEmpty() ? nullptr : &b.sheet();
}

Matrix4x4 Renderer::ObjectToWorld() const {
  return transform()->localToWorldMatrix();
}

Bounds Renderer::bounds() const {
  const Mesh* m = BoundsMesh();
  return TransformBounds(m ? m->bounds() : Bounds{}, ObjectToWorld());
}

const std::vector<Renderer*>& Renderer::enabledRenderers() {
  return Enabled();
}

void Renderer::OnEnable() {
  if (slot_ >= 0) return;
  auto& list = Enabled();
  slot_ = static_cast<int>(list.size());
  list.push_back(this);
}

void Renderer::OnDisable() {
  if (slot_ < 0) return;
  auto& list = Enabled();
  // Keeps enabling order, so draws of equal keys stay in a stable order.
  list.erase(list.begin() + slot_);
  // Later entries moved down by one: after B leaves [A, B, C], C's slot goes from 2 to 1.
  for (std::size_t i = static_cast<std::size_t>(slot_); i < list.size(); ++i)
    list[i]->slot_ = static_cast<int>(i);
  slot_ = -1;
}

}  // namespace engine
