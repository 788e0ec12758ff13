#pragma once
// PropertySheet: named shader values (colours, vectors, floats, textures with
// scale and offset), the storage behind Material and MaterialPropertyBlock.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace engine {

class Texture;

struct MaterialProperty {
  enum class Type { Float, Vector, Color, Texture };
  Type type = Type::Float;
  Vector4 value{0};                  // float in x; colour/vector in xyzw
  std::shared_ptr<Texture> texture;  // Type::Texture
  Vector4 st{1, 1, 0, 0};            // texture scale (xy) and offset (zw)
};

class PropertySheet {
 public:
  using Map = std::map<std::string, MaterialProperty, std::less<>>;

  void SetFloat(std::string_view name, float v);
  void SetVector(std::string_view name, const Vector4& v);
  void SetColor(std::string_view name, const Color& c);
  void SetTexture(std::string_view name, std::shared_ptr<Texture> t);
  void SetTextureScale(std::string_view name, Vector2 s);
  void SetTextureOffset(std::string_view name, Vector2 o);

  const MaterialProperty* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  float GetFloat(std::string_view name, float fallback = 0) const;
  Vector4 GetVector(std::string_view name, const Vector4& fallback = Vector4(0)) const;
  Color GetColor(std::string_view name, const Color& fallback = Color(0, 0, 0, 0)) const;
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  /// A texture's scale (xy) and offset (zw); (1, 1, 0, 0) when it has none set.
  Vector4 GetTextureST(std::string_view name) const;

  const Map& values() const { return values_; }
  bool empty() const { return values_.empty(); }
  void Clear() { values_.clear(); }

 private:
  MaterialProperty& Slot(std::string_view name, MaterialProperty::Type type);
  Map values_;
};

}  // namespace engine
