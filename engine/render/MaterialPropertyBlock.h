#pragma once
// MaterialPropertyBlock: per-renderer values that override a material's for
// one renderer and material index, without touching the shared material.
// Read a renderer's block with Renderer::GetPropertyBlock, change it, and
// write it back with SetPropertyBlock (the renderer keeps a copy).
#include <memory>
#include <string_view>

#include "engine/render/PropertySheet.h"

namespace engine {

class Texture;

class MaterialPropertyBlock {
 public:
  void SetFloat(std::string_view name, float v) { sheet_.SetFloat(name, v); }
  void SetInt(std::string_view name, int v) { sheet_.SetFloat(name, static_cast<float>(v)); }
  void SetVector(std::string_view name, const Vector4& v) { sheet_.SetVector(name, v); }
  void SetColor(std::string_view name, const Color& c) { sheet_.SetColor(name, c); }
  void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
    sheet_.SetTexture(name, std::move(t));
  }
  float GetFloat(std::string_view name) const { return sheet_.GetFloat(name); }
  int GetInt(std::string_view name) const { return static_cast<int>(sheet_.GetFloat(name)); }
  Vector4 GetVector(std::string_view name) const { return sheet_.GetVector(name); }
  Color GetColor(std::string_view name) const { return sheet_.GetColor(name); }
  std::shared_ptr<Texture> GetTexture(std::string_view name) const {
    return sheet_.GetTexture(name);
  }
  bool HasProperty(std::string_view name) const { return sheet_.Has(name); }
  bool isEmpty() const { return sheet_.empty(); }
  void Clear() { sheet_.Clear(); }

  const PropertySheet& sheet() const { return sheet_; }

 private:
  PropertySheet sheet_;
};

}  // namespace engine
