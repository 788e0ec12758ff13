#pragma once
// Material: a shader, named property values and render state. Materials are
// shared assets (std::shared_ptr): a write changes every renderer using it.
// Per-renderer values go through MaterialPropertyBlock instead.
//
// JSON form (content/materials/NAME.material.json, loaded with Load):
//   { "shader": "Standard",
//     "renderQueue": 2000,              // optional; above 2500 draws after opaque, back to front
//     "blend": "opaque"|"alpha"|"additive",  "cull": "back"|"front"|"off",  "zWrite": true,
//     "properties": { "_Color": [1, 0.5, 0, 1],            // colour or vector: 3 or 4 numbers
//                     "_Glossiness": 0.4,                   // float
//                     "_MainTex": {"texture": "textures/a.png", "scale": [1, 1], "offset": [0, 0]}
//                     } }
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/Shader.h"

namespace engine {

class Texture;

enum class BlendMode { Opaque = 0, Alpha = 1, Additive = 2 };
enum class CullMode { Back = 0, Front = 1, Off = 2 };

class Material : public Object {
 public:
  static constexpr int kGeometryQueue = 2000;
  static constexpr int kTransparentQueue = 3000;

  explicit Material(std::shared_ptr<Shader> shader, std::string name = "Material");
  Material(const Material& other);

  /// Loads a material JSON file (relative: under the content folder), cached
  /// by path so every user shares one instance. A bad file gives one error
  /// line and null; a bad property is skipped with one error line.
  static std::shared_ptr<Material> Load(const std::string& path);
  /// Builds a material from parsed JSON; source names the file in error lines.
  static std::shared_ptr<Material> FromJson(const std::string& json, const std::string& source);
  static void ClearCache();

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void shader(std::shared_ptr<Shader> s) { shader_ = std::move(s); }

  int renderQueue() const { return renderQueue_; }
  void renderQueue(int q) { renderQueue_ = q; }
  /// Queues above 2500 draw after opaque geometry, sorted back to front.
  bool transparent() const { return renderQueue_ > 2500; }
  BlendMode blend() const { return blend_; }
  void blend(BlendMode b) { blend_ = b; }
  CullMode cull() const { return cull_; }
  void cull(CullMode c) { cull_ = c; }
  bool zWrite() const { return zWrite_; }
  void zWrite(bool on) { zWrite_ = on; }

  void SetFloat(std::string_view name, float v) { props_.SetFloat(name, v); }
  void SetInt(std::string_view name, int v) { props_.SetFloat(name, static_cast<float>(v)); }
  void SetVector(std::string_view name, const Vector4& v) { props_.SetVector(name, v); }
  void SetColor(std::string_view name, const Color& c) { props_.SetColor(name, c); }
  void SetTexture(std::string_view name, std::shared_ptr<Texture> t);
  void SetTextureScale(std::string_view name, Vector2 s) { props_.SetTextureScale(name, s); }
  void SetTextureOffset(std::string_view name, Vector2 o) { props_.SetTextureOffset(name, o); }
  float GetFloat(std::string_view name) const { return props_.GetFloat(name); }
  int GetInt(std::string_view name) const { return static_cast<int>(props_.GetFloat(name)); }
  Vector4 GetVector(std::string_view name) const { return props_.GetVector(name); }
  Color GetColor(std::string_view name) const { return props_.GetColor(name); }
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  /// A texture's scale and offset: (1, 1) and (0, 0) until set.
  Vector2 GetTextureScale(std::string_view name) const {
    return Vector2(props_.GetTextureST(name));
  }
  Vector2 GetTextureOffset(std::string_view name) const {
    Vector4 st = props_.GetTextureST(name);
    return {st.z, st.w};
  }
  bool HasProperty(std::string_view name) const { return props_.Has(name); }

  /// "_Color" and "_MainTex", the usual names.
  Color color() const { return GetColor("_Color"); }
  void color(const Color& c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void mainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
  /// "_MainTex" tiling and offset, as shaders read them in _MainTex_ST.
  Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
  void mainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void mainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }

  const PropertySheet& properties() const { return props_; }

 private:
  std::shared_ptr<Shader> shader_;
  PropertySheet props_;
  int renderQueue_ = kGeometryQueue;
  BlendMode blend_ = BlendMode::Opaque;
  CullMode cull_ = CullMode::Back;
  bool zWrite_ = true;
};

}  // namespace engine
