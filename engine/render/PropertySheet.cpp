/*
 * Stores each named value in one map entry whose type follows the latest setter. Setters go
 * through Slot, which creates or retypes the entry; getters go through Find and fall back when the
 * name is absent or holds the wrong kind. Numbers share one Vector4, so a float, vector or colour
 * can be read as one another, while textures are kept apart from them.
 */
#include "engine/render/PropertySheet.h"

#include "engine/render/Texture.h"

namespace engine {

MaterialProperty& PropertySheet::Slot(std::string_view name, MaterialProperty::Type type) {
  // The map's std::less<> lets a string_view search without building a string; one is built only
  // for a new name.
  auto it = values_.find(name);
  if (it == values_.end()) it = values_.emplace(std::string(name), MaterialProperty{}).first;
  MaterialProperty& p = it->second;
  // A texture's scale/offset may be set before the texture: keep st when retyping.
  if (p.type != type && !(type == MaterialProperty::Type::Texture)) p.texture.reset();
  p.type = type;
  return p;
}

void PropertySheet::SetFloat(std::string_view name, float v) {
  Slot(name, MaterialProperty::Type::Float).value = Vector4(v, 0, 0, 0);
}
void PropertySheet::SetVector(std::string_view name, const Vector4& v) {
  Slot(name, MaterialProperty::Type::Vector).value = v;
}
void PropertySheet::SetColor(std::string_view name, const Color& c) {
  Slot(name, MaterialProperty::Type::Color).value = c.ToVector();
}
void PropertySheet::SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
  Slot(name, MaterialProperty::Type::Texture).texture = std::move(t);
}
// Makes the entry a texture even if none is set yet. After SetFloat on the same name, GetFloat
// then returns its fallback.
void PropertySheet::SetTextureScale(std::string_view name, Vector2 s) {
  auto& p = Slot(name, MaterialProperty::Type::Texture);
  p.st.x = s.x;
  p.st.y = s.y;
}
void PropertySheet::SetTextureOffset(std::string_view name, Vector2 o) {
  auto& p = Slot(name, MaterialProperty::Type::Texture);
  p.st.z = o.x;
  p.st.w = o.y;
}

const MaterialProperty* PropertySheet::Find(std::string_view name) const {
  auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}
// A vector or colour read as a float gives its x.
float PropertySheet::GetFloat(std::string_view name, float fallback) const {
  auto* p = Find(name);
  return p && p->type != MaterialProperty::Type::Texture ? p->value.x : fallback;
}
Vector4 PropertySheet::GetVector(std::string_view name, const Vector4& fallback) const {
  auto* p = Find(name);
  return p && p->type != MaterialProperty::Type::Texture ? p->value : fallback;
}
Color PropertySheet::GetColor(std::string_view name, const Color& fallback) const {
  auto* p = Find(name);
  if (!p || p->type == MaterialProperty::Type::Texture) return fallback;
  return {p->value.x, p->value.y, p->value.z, p->value.w};
}
std::shared_ptr<Texture> PropertySheet::GetTexture(std::string_view name) const {
  // An entry with only a scale or offset also gives null.
  auto* p = Find(name);
  return p ? p->texture : nullptr;
}

Vector4 PropertySheet::GetTextureST(std::string_view name) const {
  auto* p = Find(name);
  return p && p->type == MaterialProperty::Type::Texture ? p->st : Vector4(1, 1, 0, 0);
}

}  // namespace engine
